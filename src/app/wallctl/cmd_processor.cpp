/*
 * Implements `wallctl processor`. TakeProcessorAction takes the link options and the action word.
 * Each action then builds its command text through ProcessorSetup or ProcessorProtocol.
 * sendOrPrint either prints the text when no link was given or sends it with ExchangeCommands.
 * Only version reads replies: it listens kListenMs, adds each reply to a VersionList and prints
 * one line for each slot record.
 */
#include "Command.h"
#include "ProcessorSession.h"

#include "processor/ProcessorSetup.h"

namespace wallctl {
namespace {

const QString kName = QStringLiteral("processor");
namespace PP = ProcessorProtocol;

// How long a command waits for the processor's answers once it has gone out.
constexpr int kListenMs = 2000;

int usage(const QString &why)
{
    return Fail(kName, why, Usage);
}

// Without a link, each command is printed on its own line. With one, the commands are sent with a
// 300 ms listen, any replies are dropped and only a link error fails the command.
int sendOrPrint(const QStringList &commands, bool hasLink, const LinkTarget &target)
{
    if (!hasLink) {
        for (const QString &c : commands)
            Out(c);
        return Ok;
    }
    const Exchange ex = ExchangeCommands(target, commands, 300, {});
    if (!ex.error.isEmpty())
        return Fail(kName, ex.error);
    return Ok;
}

int runProcessor(const QStringList &argsIn)
{
    QStringList args = argsIn;
    LinkTarget target;
    bool hasLink = false;
    QString what;
    // The listed action names appear in that function's error text. The remaining arguments stay
    // in args for the action to parse.
    const QString startError = TakeProcessorAction(
        args, QStringLiteral("network, baud, reset-ip, version or gap"), &target, &hasLink, &what);
    if (!startError.isEmpty())
        return usage(startError);

    if (what == QLatin1String("network")) {
        ProcessorSetup::Network n;
        // Every network option is optional here. NetworkSet decides whether the values given form
        // a command, and its refusal gets no Usage code.
        TakeOption(args, QStringLiteral("--ip"), &n.ip);
        TakeOption(args, QStringLiteral("--mask"), &n.mask);
        TakeOption(args, QStringLiteral("--gateway"), &n.gateway);
        TakeOption(args, QStringLiteral("--port"), &n.port);
        if (!args.isEmpty())
            return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        const PP::Built cmd = ProcessorSetup::NetworkSet(n);
        if (!cmd.ok())
            return Fail(kName, cmd.error);
        return sendOrPrint({cmd.text}, hasLink, target);
    }
    if (what == QLatin1String("baud")) {
        // Exactly one rate is taken; its error lists the rates ProcessorSetup accepts.
        if (args.size() != 1)
            return usage(QStringLiteral("baud takes one RATE (%1)")
                             .arg(ProcessorSetup::BaudRates().join(QLatin1Char(' '))));
        const PP::Built cmd = ProcessorSetup::BaudSet(args.first());
        if (!cmd.ok())
            return Fail(kName, cmd.error);
        return sendOrPrint({cmd.text}, hasLink, target);
    }
    if (what == QLatin1String("reset-ip")) {
        if (!args.isEmpty())
            return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        return sendOrPrint({PP::ResetIp()}, hasLink, target);
    }
    if (what == QLatin1String("gap")) {
        // "on" and "off" count only as the sole argument. Anything else needs both --horizontal
        // and --vertical, with nothing left over.
        if (args.size() == 1 && (args.first() == QLatin1String("on") || args.first() == QLatin1String("off")))
            return sendOrPrint({args.first() == QLatin1String("on") ? PP::GapOn() : PP::GapOff()}, hasLink,
                               target);
        QString h, v;
        const bool hasH = TakeOption(args, QStringLiteral("--horizontal"), &h);
        const bool hasV = TakeOption(args, QStringLiteral("--vertical"), &v);
        if (!hasH || !hasV || !args.isEmpty())
            return usage(QStringLiteral("gap takes on, off, or --horizontal H --vertical V"));
        bool okH = false, okV = false;
        // Only the parse is checked here: "-1" parses and is left for GapSet to reject, while
        // "abc" fails here with the 0 to kGapMax hint.
        const int hv = h.toInt(&okH);
        const int vv = v.toInt(&okV);
        if (!okH || !okV)
            return Fail(kName, QStringLiteral("--horizontal and --vertical need numbers from 0 to %1")
                                   .arg(ProcessorSetup::kGapMax));
        const PP::Built cmd = ProcessorSetup::GapSet(hv, vv);
        if (!cmd.ok())
            return Fail(kName, cmd.error);
        return sendOrPrint({cmd.text}, hasLink, target);
    }
    if (what == QLatin1String("version")) {
        if (!args.isEmpty())
            return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        // Without a link, the version query is printed like any other command.
        if (!hasLink)
            return sendOrPrint({PP::ReadVer()}, false, target);
        ProcessorSetup::VersionList versions;
        // Listen the full time for the first answer, then until the line has been quiet.
        const Exchange ex = ExchangeCommands(target, {PP::ReadVer()}, kListenMs, {});
        // Unlike sendOrPrint, this exchange listens kListenMs and keeps the replies.
        if (!ex.error.isEmpty())
            return Fail(kName, ex.error);
        for (const QString &r : ex.replies)
            versions.Add(r);
        // Replies that yield no slot record count as no answer. The message gives kListenMs in
        // seconds, 2000 / 1000 = 2.
        if (versions.Records().isEmpty())
            return Fail(
                kName,
                QStringLiteral("the processor reported no board version within %1 s").arg(kListenMs / 1000));
        for (const auto &rec : versions.Records())
            Out(QStringLiteral("slot %1: %2").arg(rec.slot, rec.version));
        return Ok;
    }
    // An action word that matched no branch above is a usage error naming that word.
    return usage(QStringLiteral("unknown processor command %1").arg(what));
}

Registrar
    reg({kName,
         QStringLiteral("processor (network --ip A --mask M --gateway G --port P | baud RATE | reset-ip | "
                        "version | gap (--horizontal H --vertical V | on | off)) "
                        "[--serial DEV [--baud N] | --tcp HOST:PORT]"),
         QStringLiteral("Set the processor's network, serial rate or frame effect, reset its IP settings, "
                        "or list its board versions (one line per slot). Addresses are checked as IPv4 "
                        "and the port as 1-65535 before anything is sent; without a link the command "
                        "is printed."),
         runProcessor});

} // namespace
} // namespace wallctl
