/*
 * Turns a command-test script into a list of send and wait steps, and reads and writes the script
 * file. Parse checks every line before it returns, so a caller gets either all the steps or none,
 * together with the first bad line. SleptMs tells how much of a wait the runner actually sleeps,
 * and Load and Save convert between the file's bytes and text through LocalCodec.
 */
#include "autotest/TestScript.h"

#include "link/ConsoleText.h"
#include "base/LocalCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace TestScript {

namespace {

// Uses the "TestScript" context, the same one the test thread translates its own messages under.
QString tr(const char *text)
{
    return QCoreApplication::translate("TestScript", text);
}

} // namespace

QString FileName()
{
    return QStringLiteral("autotest.data");
}

QString DefaultScript()
{
    return QStringLiteral("[开机]d5 11 ff 10 01 aa\n"
                          "wait:2000\n"
                          "[TI模式]d5 11 11 80 01 aa\n"
                          "wait:3000\n"
                          "[关机]d5 11 ff 10 00 aa\n"
                          "wait:3000\n"
                          "[开机]d5 11 ff 10 01 aa\n"
                          "wait:3000\n"
                          "[复位]d5 11 11 ef 11 aa\n"
                          "wait:6000");
}

Parsed Parse(const QString &script)
{
    static const QRegularExpression comment(QStringLiteral("\\[.*\\]"));
    Parsed out;
    // Empty lines are kept so that lineNo matches the line the user sees in the editor.
    const QStringList lines = script.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // Upper-casing makes "wait:" and the hex digits case-insensitive; the comment is removed
        // afterwards, so a wait written inside brackets does not count.
        QString line = lines[i].trimmed().toUpper();
        line.remove(comment);
        // A line counts as a wait if the marker appears anywhere in it; every marker is removed
        // and the rest must be a whole number, so "[x] wait: 25" gives 25 ms.
        const bool isWait = line.contains(QStringLiteral("WAIT:")) || line.contains(QStringLiteral("WAIT："));
        if (isWait) {
            line.remove(QStringLiteral("WAIT:"));
            line.remove(QStringLiteral("WAIT："));
            bool ok = false;
            const qlonglong ms = line.trimmed().toLongLong(&ok);
            // A bad line empties the steps, so a caller can never run part of a script.
            if (!ok || ms < 0 || ms > kMaxWaitMs) {
                out.error =
                    tr("Line %1: the wait \"%2\" is not a number of milliseconds from 0 to %3.")
                        .arg(QString::number(lineNo), lines[i].trimmed(), QString::number(kMaxWaitMs));
                out.errorLine = lineNo;
                out.steps.clear();
                return out;
            }
            out.steps.append({Step::Wait, QByteArray(), static_cast<int>(ms), lineNo});
            continue;
        }
        // A line with nothing left after its comment sends nothing.
        if (line.trimmed().isEmpty())
            continue;
        const ConsoleText::Parsed parsed = ConsoleText::ParseHex(line);
        if (!parsed.ok()) {
            out.error = tr("Line %1: \"%2\" is neither a wait nor hexadecimal bytes.")
                            .arg(QString::number(lineNo), lines[i].trimmed());
            out.errorLine = lineNo;
            out.steps.clear();
            return out;
        }
        out.steps.append({Step::Send, parsed.bytes, 0, lineNo});
    }
    return out;
}

int SleptMs(int ms)
{
    // Rounds down to whole steps and leaves the last step out: 20 gives (19/10)×10 = 10, and 11
    // gives 10.
    return ms > kWaitStepMs ? ((ms - 1) / kWaitStepMs) * kWaitStepMs : 0;
}

QString Load(const QString &path, bool *found, QString *error)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (found)
        *found = opened;
    if (!opened)
        return QString();
    // An oversized file also reports found as false, so callers fall back just as they do for a
    // missing file.
    if (f.size() > kMaxFileBytes) {
        if (found)
            *found = false;
        if (error)
            *error = tr("The script %1 is larger than %2 bytes and was not read.")
                         .arg(path, QString::number(kMaxFileBytes));
        return QString();
    }
    // The read is capped at kMaxFileBytes as well.
    return LocalCodec::toUnicode(f.read(kMaxFileBytes));
}

QString Save(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return tr("The script cannot be saved to %1: %2").arg(path, f.errorString());
    f.write(LocalCodec::fromUnicode(text));
    // A failed write shows up here: commit fails and the old file stays as it was.
    if (!f.commit())
        return tr("The script cannot be saved to %1: %2").arg(path, f.errorString());
    return QString();
}

} // namespace TestScript
