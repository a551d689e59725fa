/*
 * Converts the three framing texts from the settings or the command line into a SerialLine, and
 * renders one back as short text. Parse checks parity, then stop bits, then flow, and returns at
 * the first value it refuses; Describe gives the display form.
 */
#include "link/SerialLine.h"

#include <QStringList>

QString SerialLine::Parse(const QString &parity, const QString &stopBits, const QString &flow,
                          SerialLine *out)
{
    // Built in a local copy so *out is written only when all three texts are accepted; a refusal
    // leaves it untouched.
    SerialLine line;
    const QString p = parity.trimmed().toLower();
    // Both full names and one-letter forms are taken, so " E " reads as even parity.
    if (p.isEmpty() || p == QLatin1String("none") || p == QLatin1String("n"))
        line.parity = QSerialPort::NoParity;
    else if (p == QLatin1String("even") || p == QLatin1String("e"))
        line.parity = QSerialPort::EvenParity;
    else if (p == QLatin1String("odd") || p == QLatin1String("o"))
        line.parity = QSerialPort::OddParity;
    else if (p == QLatin1String("mark") || p == QLatin1String("m"))
        line.parity = QSerialPort::MarkParity;
    else if (p == QLatin1String("space") || p == QLatin1String("s"))
        line.parity = QSerialPort::SpaceParity;
    else
        return QStringLiteral("parity \"%1\" is not none, even, odd, mark or space").arg(parity);

    // Stop bits are not lower-cased: only the exact digits match, after trimming.
    const QString s = stopBits.trimmed();
    if (s.isEmpty() || s == QLatin1String("1"))
        line.stopBits = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        line.stopBits = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        line.stopBits = QSerialPort::TwoStop;
    else
        return QStringLiteral("stop bits \"%1\" is not 1, 1.5 or 2").arg(stopBits);

    const QString f = flow.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("none"))
        line.flow = QSerialPort::NoFlowControl;
    else if (f == QLatin1String("hardware") || f == QLatin1String("rtscts"))
        line.flow = QSerialPort::HardwareControl;
    else if (f == QLatin1String("software") || f == QLatin1String("xonxoff"))
        line.flow = QSerialPort::SoftwareControl;
    else
        return QStringLiteral("flow control \"%1\" is not none, hardware or software").arg(flow);
    *out = line;
    return QString();
}

QString SerialLine::Describe() const
{
    // Indexed by the Parity enum value; a value with no entry, or one outside the table, shows as
    // '?'.
    static const char parityLetter[] = {'N', '?', 'E', 'O', 'S', 'M'};
    const int pi = static_cast<int>(parity);
    const QChar letter = QLatin1Char(pi >= 0 && pi < 6 ? parityLetter[pi] : '?');
    const QString stop = stopBits == QSerialPort::OneAndHalfStop ? QStringLiteral("1.5")
                         : stopBits == QSerialPort::TwoStop      ? QStringLiteral("2")
                                                                 : QStringLiteral("1");
    const QString flowText = flow == QSerialPort::HardwareControl   ? QStringLiteral("hardware flow control")
                             : flow == QSerialPort::SoftwareControl ? QStringLiteral("software flow control")
                                                                    : QStringLiteral("no flow control");
    // Example: even parity, two stop bits and hardware flow give "8E2, hardware flow control".
    return QStringLiteral("8%1%2, %3").arg(letter, stop, flowText);
}
