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
    QString group;            // the device's group when this user may not open it
    QString owner;            // the device's owner when this user may not open it
    bool groupMayOpen = true; // whether the device's mode lets its group read and write
};

// What is known of a device this user was refused: the fix depends on the mode bits, not only
// on the group.
struct Refusal
{
    QString path;
    unsigned mode = 0; // permission bits, e.g. 0660
    QString owner;
    QString group;
    // The group database lists this user in the group, but this login session started before
    // that, so the process does not hold it yet.
    bool memberNotYetActive = false;
};

// The ports of this machine (pseudo-terminals are never listed; they are opened by path).
QList<Port> List();
// One line for a list: "ttyUSB0  FT232R USB UART  (usb-FTDI_...)", with " [no access: group
// dialout]" for a port that cannot be opened (" [no access: owner root only]" when the group may
// not open it either).
QString Describe(const Port &port);

// Why device (a name or a path) cannot be opened by this user, with the fix (see Advice); empty
// when access is not the problem.
QString PermissionHint(const QString &device);
// The advice for a refusal: join the group only where the group may read and write; otherwise
// the port is closed to all but its owner, and the udev rule that made it so is what to change.
QString Advice(const Refusal &refusal);

// The by-id links found in folder (normally /dev/serial/by-id): device path -> link path.
QList<QPair<QString, QString>> ByIdLinks(const QString &folder = QStringLiteral("/dev/serial/by-id"));

} // namespace SerialPorts
