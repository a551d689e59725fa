/*
 * Turns the link options into a LinkTarget and the listen option into seconds, returning a usage
 * message rather than exiting. Every option is taken out of args before any check, so a rejected
 * call still consumes all of them. The serial line settings start from the settings file, and each
 * option given overrides only its own field.
 */
#include "LinkArgs.h"

#include "Command.h"

namespace wallctl {

QString TakeLinkTarget(QStringList &args, int defaultBaud, LinkTarget *target)
{
    QString serial, tcp, baudText;
    const bool hasSerial = TakeOption(args, QStringLiteral("--serial"), &serial);
    const bool hasTcp = TakeOption(args, QStringLiteral("--tcp"), &tcp);
    const bool hasBaud = TakeOption(args, QStringLiteral("--baud"), &baudText);
    QString parity, stopBits, flow;
    // Bitwise | rather than ||, so all three options are taken out even when an earlier one is
    // present.
    const bool hasLine = TakeOption(args, QStringLiteral("--parity"), &parity) |
                         TakeOption(args, QStringLiteral("--stop-bits"), &stopBits) |
                         TakeOption(args, QStringLiteral("--flow"), &flow);
    // Both given and neither given lead to the same message.
    if (hasSerial == hasTcp)
        return QStringLiteral("give exactly one of --serial DEV and --tcp HOST:PORT");
    if (hasBaud && !hasSerial)
        return QStringLiteral("--baud only applies to --serial");
    if (hasLine && !hasSerial)
        return QStringLiteral("--parity, --stop-bits and --flow only apply to --serial");
    if (hasSerial) {
        // The settings give the line; the options change it for this run.
        QString error = SerialLineFromSettings(&target->line);
        if (error.isEmpty() && hasLine) {
            // Parse fills given as a whole, so the settings copy puts back each field whose option
            // was absent: --parity even alone keeps the stop bits and flow from the settings.
            const SerialLine fromSettings = target->line;
            SerialLine given;
            // An error from Parse is returned, even though target->line is still assigned below.
            error = SerialLine::Parse(parity, stopBits, flow, &given);
            if (parity.isEmpty())
                given.parity = fromSettings.parity;
            if (stopBits.isEmpty())
                given.stopBits = fromSettings.stopBits;
            if (flow.isEmpty())
                given.flow = fromSettings.flow;
            target->line = given;
        }
        if (!error.isEmpty())
            return error;
    }
    target->serial = hasSerial;
    // For TCP, ParseHostPort fills host and port and its error string becomes the result.
    if (!hasSerial)
        return ParseHostPort(tcp, &target->host, &target->port);
    if (serial.isEmpty())
        return QStringLiteral("--serial needs a device");
    target->device = serial;
    target->baud = defaultBaud;
    if (hasBaud) {
        bool ok = false;
        // A value such as "9600x" fails toInt and is refused, and so are 0 and negative rates.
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
    // Example with maxSeconds 10: "10" is accepted, while "10.5" and "-1" are refused.
    if (!ok || v < 0 || v > maxSeconds)
        return QStringLiteral("--listen needs seconds (0 to %1)").arg(maxSeconds);
    *listen = v;
    return QString();
}

} // namespace wallctl
