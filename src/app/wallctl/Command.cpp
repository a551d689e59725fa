/*
 * Shared plumbing of the wallctl subcommands: a registry that Registrar objects fill during static
 * initialisation, lookup by name, line output to stdout and stderr, help text wrapping and the
 * argument helpers. The option helpers share one file-level count of protected trailing arguments,
 * so SetProtectedTail has to run before a command takes its options. In the same way, the caller
 * directory must be set before CallerPath can resolve anything against it. Fail builds its usage
 * hint from the registry and Wrap.
 */
#include "Command.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace wallctl {

namespace {
// A function-local static, so Registrar constructors in other translation units can append safely
// whatever order the static objects of those units are initialised in.
QList<Command> &registry()
{
    static QList<Command> commands;
    return commands;
}

// The number of trailing arguments hidden from the option helpers; zero leaves every argument
// visible.
int g_protectedTail = 0;

// How many leading arguments the option helpers may look at.
int optionEnd(const QStringList &args)
{
    // Clamped at zero: with a protected tail of 3 and only 2 arguments the helpers get 0 and see
    // nothing, rather than a negative bound.
    return static_cast<int>(qMax<qsizetype>(0, args.size() - g_protectedTail));
}
} // namespace

void SetProtectedTail(int count)
{
    // A negative count is treated as zero.
    g_protectedTail = qMax(0, count);
}

const Command *FindCommand(const QString &name)
{
    // Returns the first command registered under that name; appending to the registry afterwards
    // may move the entries the pointer refers to.
    for (const Command &c : registry())
        if (c.name == name)
            return &c;
    return nullptr;
}

QString Wrap(const QString &text, int width, int indent)
{
    QStringList lines;
    QString line;
    const QString pad(indent, QLatin1Char(' '));
    // Splits on single spaces and skips empty parts, so runs of blanks collapse; a word longer
    // than width still stays whole on a line of its own.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The first output line has no pad, so its budget is the full width; later lines have
        // width minus indent.
        const int lead = lines.isEmpty() ? 0 : indent;
        // Example: width 10, indent 0, line "abc def" (7 chars), word "gh": 7+1+2 = 10 is not over
        // 10, so the word joins the line.
        if (!line.isEmpty() && lead + line.size() + 1 + word.size() > width) {
            lines << (lines.isEmpty() ? line : pad + line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // Empty text still yields one empty line, so Out prints a blank line for it.
    if (!line.isEmpty() || lines.isEmpty())
        lines << (lines.isEmpty() ? line : pad + line);
    return lines.join(QLatin1Char('\n'));
}

void HelpOut(const QString &line)
{
    // Short lines are printed unchanged.
    if (line.size() <= 80) {
        Out(line);
        return;
    }
    // Captures the leading blanks, the option text and the first gap of two or more spaces; the
    // lazy .*? makes the column start at the first such gap.
    static const QRegularExpression column(QStringLiteral("^(\\s+\\S.*?\\s{2,})\\S"));
    const QRegularExpressionMatch m = column.match(line);
    int indent = 0;
    // Example: "  --opt X   what it does" captures 12 characters, so the description wraps at 68.
    // A column at 50 or more falls back to the leading spaces alone.
    if (m.hasMatch() && m.capturedLength(1) < 50)
        indent = static_cast<int>(m.capturedLength(1));
    else
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
    // The description wrapped in its own column, the first line behind the original lead.
    QStringList lines = Wrap(line.mid(indent), 80 - indent).split(QLatin1Char('\n'));
    // The first line keeps the original prefix text; each continuation line gets the same number
    // of spaces.
    for (int i = 0; i < lines.size(); ++i)
        lines[i].prepend(i == 0 ? line.left(indent) : QString(indent, QLatin1Char(' ')));
    Out(lines.join(QLatin1Char('\n')));
}

bool ChineseLocale()
{
    // The order in which gettext looks; an empty variable does not count.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first non-empty variable decides: LANGUAGE=en with LANG=zh_CN gives false.
        const QByteArray v = qgetenv(name);
        if (!v.isEmpty())
            return v.startsWith("zh");
    }
    return false;
}

void PrintCommandHelp(const Command &command)
{
    // Continuation lines are indented by eight spaces.
    Out(Wrap(QStringLiteral("usage: wallctl [--data-dir DIR] ") + command.synopsis, 80, 8));
    Out(QString());
    Out(Wrap(command.summary));
}

Registrar::Registrar(Command command)
{
    registry().append(std::move(command));
}

const QList<Command> &Commands()
{
    return registry();
}

void Out(const QString &line)
{
    // Line and newline go out in one fwrite; the flush after every line keeps stdout and stderr in
    // order when both go to the same terminal or pipe.
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    fflush(stdout);
}

void Err(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    fflush(stderr);
}

int Fail(const QString &command, const QString &message, int code)
{
    // The message stays one line, for scripts that grep it.
    Err(QStringLiteral("wallctl %1: %2").arg(command, message));
    // Only usage errors add the usage line, and only for a registered name; the hint line is
    // printed either way.
    if (code == Usage) {
        if (const Command *c = FindCommand(command))
            Err(Wrap(QStringLiteral("usage: wallctl ") + c->synopsis, 80, 8));
        Err(QStringLiteral("Try 'wallctl --help' for more information."));
    }
    return code;
}

bool TakeOption(QStringList &args, const QString &name, QString *value)
{
    // The bound is evaluated again on each pass, because the removals below shrink args.
    for (int i = 0; i < optionEnd(args); ++i) {
        if (args[i] == name) {
            // A trailing "--name" with no value counts as absent, returns false and stays in args.
            // The check uses the full size, so the value may be the first protected argument.
            if (i + 1 >= args.size())
                return false;
            *value = args[i + 1];
            // The value is removed first, so index i still points at the name.
            args.removeAt(i + 1);
            args.removeAt(i);
            return true;
        }
        // The "--name=VALUE" form; "--name=" gives an empty value and true.
        if (args[i].startsWith(name + QLatin1Char('='))) {
            *value = args[i].mid(name.size() + 1);
            args.removeAt(i);
            return true;
        }
    }
    return false;
}

bool HasOption(const QStringList &args, const QString &name)
{
    return args.mid(0, optionEnd(args)).contains(name);
}

bool TakeFlag(QStringList &args, const QString &name)
{
    bool found = false;
    // Walks backwards so removals do not shift the indexes still to be visited; every occurrence
    // is removed.
    for (int i = optionEnd(args) - 1; i >= 0; --i) {
        if (args[i] == name) {
            args.removeAt(i);
            found = true;
        }
    }
    return found;
}

} // namespace wallctl

namespace wallctl {

namespace {
QString &callerDir()
{
    static QString dir;
    return dir;
}
} // namespace

void SetCallerDir(const QString &dir)
{
    callerDir() = dir;
}

QString CallerPath(const QString &path)
{
    // An empty path stays empty; without a caller directory the path is returned unchanged and
    // stays relative to the current directory.
    if (path.isEmpty() || callerDir().isEmpty())
        return path;
    // absoluteFilePath leaves absolute paths as they are, and cleanPath folds "." and "..": caller
    // "/home/u" and path "../x.bin" give "/home/x.bin".
    return QDir::cleanPath(QDir(callerDir()).absoluteFilePath(path));
}

} // namespace wallctl
