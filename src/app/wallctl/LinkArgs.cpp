#include "LinkArgs.h"

#include "Command.h"

namespace wallctl {

QString TakeLinkTarget(QStringList &args, int defaultBaud, LinkTarget *target)
{
    QString serial, tcp, baudText;
    const bool hasSerial = TakeOption(args, QStringLiteral("--serial"), &serial);
    const bool hasTcp = TakeOption(args, QStringLiteral("--tcp"), &tcp);
    const bool hasBaud = TakeOption(args, QStringLiteral("--baud"), &baudText);
    if (hasSerial == hasTcp)
        return QStringLiteral("give exactly one of --serial DEV and --tcp HOST:PORT");
    if (hasBaud && !hasSerial)
        return QStringLiteral("--baud only applies to --serial");
    target->serial = hasSerial;
    if (!hasSerial)
        return ParseHostPort(tcp, &target->host, &target->port);
    if (serial.isEmpty())
        return QStringLiteral("--serial needs a device");
    target->device = serial;
    target->baud = defaultBaud;
    if (hasBaud) {
        bool ok = false;
        target->baud = baudText.toInt(&ok);
        if (!ok || target->baud <= 0)
            return QStringLiteral("--baud needs a positive rate");
    }
    return QString();
}

QString TakeListen(QStringList &args, double maxSeconds, double *listen)
{
    QString text;
    if (!TakeOption(args, QStringLiteral("--listen"), &text))
        return QString();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < 0 || v > maxSeconds)
        return QStringLiteral("--listen needs seconds (0 to %1)").arg(maxSeconds);
    *listen = v;
    return QString();
}

} // namespace wallctl
