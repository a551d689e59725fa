#pragma once

#include <QList>
#include <QString>

// What an installer needs to pick a serial port: every port the system lists, with its stable
// /dev/serial/by-id name, its description, and whether this user may open it; and, when an
// open is refused, which group owns the device and how to join it.
namespace SerialPorts {

struct Port
{
    QString name;        // "ttyUSB0", what the settings store
    QString path;        // "/dev/ttyUSB0"
    QString byId;        // "/dev/serial/by-id/usb-FTDI_...-if00-port0", empty when none
    QString description; // the adapter's own text, e.g. "FT232R USB UART"
    bool openable = true;
    QString group; // the device's group when this user may not open it
};

// The ports of this machine (pseudo-terminals are never listed; they are opened by path).
QList<Port> List();
// One line for a list: "ttyUSB0  FT232R USB UART  (usb-FTDI_...)", with " [no access: group
// dialout]" for a port that cannot be opened.
QString Describe(const Port &port);

// Why device (a name or a path) cannot be opened by this user, with the fix, e.g.
// "/dev/ttyUSB0 belongs to the group dialout, which you are not in: add yourself to the dialout
// group (sudo usermod -aG dialout $USER) and log in again"; empty when access is not the
// problem.
QString PermissionHint(const QString &device);

// The by-id links found in folder (normally /dev/serial/by-id): device path -> link path.
QList<QPair<QString, QString>> ByIdLinks(const QString &folder = QStringLiteral("/dev/serial/by-id"));

} // namespace SerialPorts
