#pragma once

#include <QSerialPort>
#include <QString>

// What went wrong on a serial line. errno read after the fact names whatever call ran last
// (the same unplugged pseudo-terminal gave 5 and then 25). QSerialPort's own text is no better
// for the commonest failure: a hung-up line makes read() return 0, which sets no errno, so the
// port words the error with a stale errno (often "Inappropriate ioctl for device"). The line is
// therefore asked itself at the moment of the failure (tcgetattr, whose errno is its own: EIO
// for a hung-up line, ENXIO or ENODEV for an adapter that is gone); only a line that still
// answers falls back to the port's text.
namespace SerialFault {

// Codes above this are QSerialPort's own error kinds (kQtCodeBase + the enum value), used when
// the text is not one of the system's.
constexpr int kQtCodeBase = 1000;

// The system error number whose text is message; 0 when none is.
int SystemCode(const QString &message);
// The code reported for a line error: the system's when known, else kQtCodeBase + error.
int Code(QSerialPort::SerialPortError error, const QString &message);

struct Fault
{
    int code = 0;
    QString message;
};
// The failure of the line open on fd (-1: not known), as reported by the port.
Fault Describe(QSerialPort::SerialPortError error, const QString &portMessage, int fd);
// The errno of asking the line on fd for its settings; 0 while the line answers.
int LineError(int fd);

} // namespace SerialFault
