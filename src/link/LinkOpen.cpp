/*
 * Helpers for tools that open a link directly. They describe a target, read HOST:PORT text, read
 * the serial line settings from the local config, and open a link and wait for the outcome. For a
 * serial port the wait is the blocking OpenSerial itself. For TCP, OpenLinkAndWait runs a local
 * event loop until SigTcpConnect, SigTcpError or its timer ends it, whichever comes first.
 */
#include "link/LinkOpen.h"

#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/SerialPorts.h"

#include <QEventLoop>
#include <QTimer>

QString LinkTarget::Describe() const
{
    if (serial)
        return QStringLiteral("%1 at %2 baud").arg(device, QString::number(baud));
    return QStringLiteral("%1:%2").arg(host, QString::number(port));
}

QString ParseHostPort(const QString &text, QString *host, quint16 *port)
{
    // The last colon splits the text, so "[::1]:80" gives host "[::1]" and port "80". A colon at
    // the start (or none at all) means there is no host.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return QStringLiteral("\"%1\" is not HOST:PORT").arg(text);
    QString h = text.left(colon);
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    bool ok = false;
    // Text after the colon that does not convert to a number (an empty port, say), or that
    // converts to 0 or to more than 65535, is refused. On refusal host and port are left
    // untouched.
    const uint p = text.mid(colon + 1).toUInt(&ok);
    if (h.isEmpty() || !ok || p == 0 || p > 65535)
        return QStringLiteral("\"%1\" is not HOST:PORT").arg(text);
    *host = h;
    *port = static_cast<quint16>(p);
    return QString();
}

QString SerialLineFromSettings(SerialLine *line)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    const QString error =
        SerialLine::Parse(cfg->textValue(QLatin1String(SerialLineKeys::kParity)),
                          cfg->textValue(QLatin1String(SerialLineKeys::kStopBits)),
                          cfg->textValue(QLatin1String(SerialLineKeys::kFlowControl)), line);
    // The prefix is added only to a real error, so success stays an empty string.
    return error.isEmpty() ? error : QStringLiteral("settings file: ") + error;
}

QString OpenLinkAndWait(CCommunProc *link, const LinkTarget &target, int timeoutMs)
{
    if (target.serial) {
        // The line settings apply to the next open, so they must be set before OpenSerial.
        link->SetSerialLine(target.line);
        if (!link->OpenSerial(target.device, target.baud)) {
            QString error =
                QStringLiteral("cannot open %1 (%2)").arg(target.device, link->SerialErrorString());
            const QString hint = SerialPorts::PermissionHint(target.device);
            if (!hint.isEmpty())
                error += QStringLiteral("; ") + hint;
            return error;
        }
        return QString();
    }
    QEventLoop loop;
    QString error =
        QStringLiteral("no connection to %1 within %2 ms").arg(target.Describe(), QString::number(timeoutMs));
    // The loop is the context object, so these lambdas, which capture locals by reference, are
    // disconnected when the loop is destroyed on return.
    QObject::connect(link, &CCommunProc::SigTcpConnect, &loop, [&] {
        error.clear();
        loop.quit();
    });
    QObject::connect(link, &CCommunProc::SigTcpError, &loop, [&](const QString &why) {
        error = QStringLiteral("cannot connect to %1 (%2)").arg(target.Describe(), why);
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Both handlers and the timer are in place before the attempt starts.
    link->ConnectTcp(target.host, target.port);
    loop.exec();
    return error;
}
