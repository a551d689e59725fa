/*
 * The edid subcommand manages the files of the EDID store folder and sends transfer or reset
 * commands to a processor. TakeProcessorAction supplies the action word, and each action then
 * checks its own remaining arguments. With a link, ExchangeCommands waits up to 2 s for a reply
 * classified as the expected OK kind. Without a link the command text is printed instead.
 */
#include "Command.h"
#include "ProcessorSession.h"

#include "sources/EdidStore.h"

namespace wallctl {
namespace {

const QString kName = QStringLiteral("edid");
namespace PP = ProcessorProtocol;

// The listen window in milliseconds; the timeout message divides it by 1000 for seconds.
constexpr int kReplyMs = 2000;

int usage(const QString &why)
{
    return Fail(kName, why, Usage);
}

// "--port N" or "--port all" (every input, "0").
QString takePort(QStringList &args, QString *port)
{
    QString text;
    // A missing --port and an empty "--port=" are both refused.
    if (!TakeOption(args, QStringLiteral("--port"), &text) || text.isEmpty())
        return QStringLiteral("give --port N or --port all");
    *port = text == QLatin1String("all") ? QStringLiteral("0") : text;
    return QString();
}

// Sends one EDID command and prints the processor's OK reply when it comes within 2 s.
int sendEdid(const QString &command, PP::ReplyKind okKind, bool hasLink, const LinkTarget &target)
{
    if (!hasLink) {
        Out(command);
        return Ok;
    }
    const Exchange ex = ExchangeCommands(target, {command}, kReplyMs, [okKind](const QStringList &replies) {
        // Only the newest reply is checked, so an unrelated reply does not end the wait early.
        return PP::Classify(replies.constLast()) == okKind;
    });
    if (!ex.error.isEmpty())
        return Fail(kName, ex.error);
    // No matching reply within the window exits 1.
    if (!ex.enough)
        return Fail(kName, QStringLiteral("the processor did not confirm within %1 s").arg(kReplyMs / 1000));
    Out(PP::EdidToast(okKind));
    return Ok;
}

int runEdid(const QStringList &argsIn)
{
    QStringList args = argsIn;
    LinkTarget target;
    bool hasLink = false;
    QString what;
    const QString startError = TakeProcessorAction(
        args, QStringLiteral("list, send, reset, import or delete"), &target, &hasLink, &what);
    if (!startError.isEmpty())
        return usage(startError);
    // The folder is resolved once and used by every action.
    const QString folder = EdidStore::Folder();

    if (what == QLatin1String("list")) {
        if (!args.isEmpty())
            return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        for (const EdidStore::Entry &e : EdidStore::List(folder))
            Out(e.fileName);
        return Ok;
    }
    if (what == QLatin1String("send") || what == QLatin1String("reset")) {
        QString port;
        const QString portError = takePort(args, &port);
        if (!portError.isEmpty())
            return usage(portError);
        // reset takes nothing after --port.
        if (what == QLatin1String("reset")) {
            if (!args.isEmpty())
                return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
            const PP::Built cmd = PP::EdidReset(port);
            if (!cmd.ok())
                return Fail(kName, cmd.error);
            return sendEdid(cmd.text, PP::ReplyKind::EdidResetOk, hasLink, target);
        }
        // send needs exactly one file name from the folder.
        if (args.size() != 1)
            return usage(QStringLiteral("send takes one FILE of the EDID folder"));
        const PP::Built cmd = EdidStore::TransCommand(folder, port, args.first());
        if (!cmd.ok())
            return Fail(kName, cmd.error);
        return sendEdid(cmd.text, PP::ReplyKind::EdidTransOk, hasLink, target);
    }
    if (what == QLatin1String("import")) {
        if (args.size() != 1)
            return usage(QStringLiteral("import takes one FILE"));
        const EdidStore::Imported imported = EdidStore::Import(folder, args.first());
        if (!imported.ok())
            return Fail(kName, imported.error);
        // A file already present is kept and reported; both outcomes exit 0.
        if (imported.existed)
            Out(QStringLiteral("%1 is already in the EDID folder and was kept").arg(imported.fileName));
        else
            Out(QStringLiteral("imported %1").arg(imported.fileName));
        return Ok;
    }
    if (what == QLatin1String("delete")) {
        if (args.size() != 1)
            return usage(QStringLiteral("delete takes one FILE of the EDID folder"));
        const QString error = EdidStore::Remove(folder, args.first());
        if (!error.isEmpty())
            return Fail(kName, error);
        return Ok;
    }
    // An unknown action word is reported only after the link options have been parsed.
    return usage(QStringLiteral("unknown edid command %1").arg(what));
}

Registrar reg(
    {kName,
     QStringLiteral("edid (list | send FILE --port N|all | reset --port N|all | import FILE | delete FILE) "
                    "[--serial DEV [--baud N] | --tcp HOST:PORT]"),
     QStringLiteral("Manage the EDID folder of the data folder and send an EDID file to a processor "
                    "input (or all) or restore its factory EDID; prints the processor's confirmation "
                    "when it comes within 2 s, else exits 1. Without a link the command is printed."),
     runEdid});

} // namespace
} // namespace wallctl
