/*
 * Provides the scramble and unscramble commands: each reads one text, either its single argument
 * or the whole UTF-8 contents of a file given with -f, passes it through TextScrambler and prints
 * the result. Both use inputText, which on refusal writes the exit code to *code and returns
 * false.
 */
#include "Command.h"

#include "base/TextScrambler.h"

#include <QFile>

namespace wallctl {
namespace {

// Text from the single argument, or the whole of a file given with -f (UTF-8).
bool inputText(const QString &cmd, QStringList args, QString *text, int *code)
{
    QString file;
    // args is a copy taken by value, so taking -f here touches only this function's list; after -f
    // FILE nothing else may remain, so "-f a.txt extra" is refused.
    if (HasOption(args, QStringLiteral("-f"))) {
        if (!TakeOption(args, QStringLiteral("-f"), &file) || !args.isEmpty()) {
            *code = Fail(cmd, QStringLiteral("usage: wallctl %1 TEXT | -f FILE").arg(cmd), Usage);
            return false;
        }
        file = CallerPath(file);
        QFile f(file);
        // A file that cannot be opened fails without the Usage code, with Qt's error text.
        if (!f.open(QIODevice::ReadOnly)) {
            *code = Fail(cmd, QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
            return false;
        }
        *text = QString::fromUtf8(f.readAll());
        return true;
    }
    // Without -f exactly one word is needed.
    if (args.size() != 1) {
        *code = Fail(cmd, QStringLiteral("usage: wallctl %1 TEXT | -f FILE").arg(cmd), Usage);
        return false;
    }
    *text = args.first();
    return true;
}

int runScramble(const QStringList &args)
{
    QString text;
    // code is only written when inputText fails, so Ok is never returned from it by mistake.
    int code = Ok;
    if (!inputText(QStringLiteral("scramble"), args, &text, &code))
        return code;
    Out(TextScrambler::Scramble(text));
    return Ok;
}

int runUnscramble(const QStringList &args)
{
    QString text;
    int code = Ok;
    if (!inputText(QStringLiteral("unscramble"), args, &text, &code))
        return code;
    Out(TextScrambler::Unscramble(text));
    return Ok;
}

Registrar reg1({QStringLiteral("scramble"), QStringLiteral("scramble TEXT | -f FILE"),
                QStringLiteral("Scramble a text as the protocol files store it."), runScramble, false});
Registrar reg2({QStringLiteral("unscramble"), QStringLiteral("unscramble TEXT | -f FILE"),
                QStringLiteral("Unscramble a protocol file's text (or any scrambled text)."), runUnscramble,
                false});

} // namespace
} // namespace wallctl
