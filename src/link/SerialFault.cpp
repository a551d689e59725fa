/*
 * Turns a serial failure into a numeric code and a text, preferring the line's own tcgetattr errno
 * and otherwise mapping the port's message back to a system errno or to a kQtCodeBase code.
 */
#include "link/SerialFault.h"

#include <cerrno>
#include <cstring>

#include <termios.h>

namespace SerialFault {

int SystemCode(const QString &message)
{
    if (message.isEmpty())
        return 0;
    // Linux numbers its errors below 134; a few spare slots cover other C libraries.
    for (int code = 1; code < 160; ++code) {
        if (message == QString::fromLocal8Bit(std::strerror(code)))
            return code;
    }
    return 0;
}

int Code(QSerialPort::SerialPortError error, const QString &message)
{
    const int code = SystemCode(message);
    // Example: an unmatched message with error kind 5 gives 1005.
    return code != 0 ? code : kQtCodeBase + static_cast<int>(error);
}

int LineError(int fd)
{
    if (fd < 0)
        return 0;
    termios t {};
    // Only this call's own errno is read, right after it fails.
    return ::tcgetattr(fd, &t) == 0 ? 0 : errno;
}

Fault Describe(QSerialPort::SerialPortError error, const QString &portMessage, int fd)
{
    if (const int line = LineError(fd))
        return {line, QString::fromLocal8Bit(std::strerror(line))};
    return {Code(error, portMessage), portMessage};
}

} // namespace SerialFault
