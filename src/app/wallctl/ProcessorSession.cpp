/*
 * Shared start and exchange of the processor subcommands. It reads the optional link and the
 * action word, sends commands through the CCommunProc singleton and runs the Qt event loop. The
 * loop ends when a reply meets the caller's condition, the link drops or a listen timer expires.
 * Before returning it removes its signal connections and closes the link, so repeated calls do not
 * stack handlers.
 */
#include "ProcessorSession.h"

#include "Command.h"
#include "LinkArgs.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QCoreApplication>
#include <QTimer>

namespace wallctl {

QString TakeOptionalLink(QStringList &args, int defaultBaud, LinkTarget *target, bool *hasLink)
{
    *hasLink = false;
    // Only detects a link option and scans every argument; TakeLinkTarget then takes it out.
    for (const QString &a : args) {
        if (a == QLatin1String("--serial") || a == QLatin1String("--tcp") ||
            a.startsWith(QLatin1String("--serial=")) || a.startsWith(QLatin1String("--tcp=")))
            *hasLink = true;
    }
    // Without a link a stray --baud is still refused; other line options are not checked here and
    // stay in args.
    if (!*hasLink)
        return args.contains(QStringLiteral("--baud")) ? QStringLiteral("--baud only applies to --serial")
                                                       : QString();
    return TakeLinkTarget(args, defaultBaud, target);
}

QString TakeProcessorAction(QStringList &args, const QString &actions, LinkTarget *target, bool *hasLink,
                            QString *action)
{
    const QString error = TakeOptionalLink(
        args, CLocalConfig::Instance()->GetBaudRate(CCommunProc::ModeProcessor), target, hasLink);
    if (!error.isEmpty())
        return error;
    // The message names the allowed actions, for example "give list, send, reset, import or
    // delete".
    if (args.isEmpty())
        return QStringLiteral("give %1").arg(actions);
    *action = args.takeFirst();
    return QString();
}

Exchange ExchangeCommands(const LinkTarget &target, const QStringList &commands, int listenMs,
                          const std::function<bool(const QStringList &replies)> &enough)
{
    Exchange out;
    CCommunProc *link = CCommunProc::Instance();
    link->SetDeviceMode(CCommunProc::ModeProcessor);
    out.error = OpenLinkAndWait(link, target);
    if (!out.error.isEmpty())
        return out;

    QTimer listen;
    listen.setSingleShot(true);
    QObject::connect(&listen, &QTimer::timeout, qApp, &QCoreApplication::quit);
    const QMetaObject::Connection replies =
        QObject::connect(link, &CCommunProc::SigRecvRsp, &listen, [&](const QString &r) {
            Out(QStringLiteral("recv:%1").arg(r));
            out.replies.append(r);
            // The condition is checked after each reply, with every reply so far.
            if (enough && enough(out.replies)) {
                out.enough = true;
                QCoreApplication::quit();
            }
        });
    const QMetaObject::Connection lost = QObject::connect(link, &CCommunProc::SigTcpDisConnect, &listen, [&] {
        out.error = QStringLiteral("the connection was closed by the other end");
        QCoreApplication::quit();
    });
    // Completions are counted from before queuing, so items finished before this call do not count
    // towards the commands sent now.
    const quint64 base = link->CompletedItems();
    for (const QString &c : commands)
        link->SendCmd(c);
    const quint64 queued = static_cast<quint64>(commands.size());
    // The timer starts only once every command of this call has completed: with base 5 and two
    // commands, it starts when CompletedItems reaches 7.
    auto startListening = [&] {
        if (!listen.isActive() && link->CompletedItems() - base >= queued)
            listen.start(listenMs);
    };
    const QMetaObject::Connection idle =
        QObject::connect(link, &CCommunProc::SigSendIdle, &listen, startListening);
    // Called once directly, for sends that completed before the idle signal could be connected.
    startListening();
    // A reply that already met the condition during sending skips the event loop.
    if (!out.enough)
        QCoreApplication::exec();
    // Disconnected before closing, so signals raised while closing no longer reach the lambdas,
    // whose captured locals end with this call.
    QObject::disconnect(replies);
    QObject::disconnect(lost);
    QObject::disconnect(idle);
    if (target.serial)
        link->CloseSerial();
    else
        link->DisconnectTcp();
    return out;
}

} // namespace wallctl
