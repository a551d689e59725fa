#pragma once

#include <QSerialPort>
#include <QString>

// The framing of a serial line beyond its rate: parity, stop bits and flow control. 8 data bits
// always. The defaults (no parity, one stop bit, no flow control) are the devices' own 8N1.
struct SerialLine
{
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;

    bool operator==(const SerialLine &o) const
    {
        return parity == o.parity && stopBits == o.stopBits && flow == o.flow;
    }

    // Reads the three texts as the settings and the command line write them: parity "none",
    // "even", "odd", "mark" or "space"; stop bits "1", "1.5" or "2"; flow control "none",
    // "hardware" (RTS/CTS) or "software" (XON/XOFF); any case, blanks ignored. An empty text
    // keeps the default. Returns the error naming the value it refuses, empty when all are good.
    static QString Parse(const QString &parity, const QString &stopBits, const QString &flow,
                         SerialLine *out);
    // The line as "8N1, no flow control" and the like.
    QString Describe() const;
};

// The settings keys of the line (text values, defaults "none", "1", "none").
namespace SerialLineKeys {
inline const char *const kParity = "Sercial/Parity";
inline const char *const kStopBits = "Sercial/StopBits";
inline const char *const kFlowControl = "Sercial/FlowControl";
} // namespace SerialLineKeys
