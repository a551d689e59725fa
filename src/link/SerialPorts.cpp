/*
 * Lists the machine's serial ports with their by-id links and access state, and explains refused
 * opens. List joins QSerialPortInfo's ports with ByIdLinks and runs refusalOf on each path.
 * PermissionHint runs the same check on one device and passes any refusal to Advice, whose wording
 * depends on the mode bits and group membership that refusalOf gathered.
 */
#include "link/SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <pwd.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SerialPorts {

namespace {

QString devicePath(const QString &device)
{
    // A bare name such as "ttyUSB0" becomes "/dev/ttyUSB0"; an absolute path is kept.
    return device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device;
}

// What stands between this user and path, or nothing when the user may read and write it (or
// when the refusal is not about permissions, e.g. a missing device).
std::optional<Refusal> refusalOf(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    // Any failure other than EACCES, such as a missing device, is left for the open itself to
    // report.
    if (access(p.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return std::nullopt;
    struct stat st
    {
    };
    if (stat(p.constData(), &st) != 0)
        return std::nullopt;
    Refusal r;
    r.path = path;
    // Keeps the permission bits together with the set-id and sticky bits; the group and owner
    // below fall back to their numbers when the databases do not name them.
    r.mode = st.st_mode & 07777;
    const struct group *g = getgrgid(st.st_gid);
    r.group = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
    const struct passwd *owner = getpwuid(st.st_uid);
    r.owner = owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(st.st_uid);

    // Listed in the group database, but not among this process's groups: added after login.
    if (const struct passwd *me = getpwuid(getuid())) {
        gid_t groups[256];
        int count = 256;
        // With more than 256 groups the call fails and memberNotYetActive stays false.
        if (getgrouplist(me->pw_name, me->pw_gid, groups, &count) != -1) {
            const bool listed = std::find(groups, groups + count, st.st_gid) != groups + count;
            gid_t held[256];
            const int heldCount = getgroups(256, held);
            // The effective group counts as held too, since getgroups need not include it.
            const bool holding =
                st.st_gid == getegid() ||
                (heldCount > 0 && std::find(held, held + heldCount, st.st_gid) != held + heldCount);
            r.memberNotYetActive = listed && !holding;
        }
    }
    return r;
}

} // namespace

QList<QPair<QString, QString>> ByIdLinks(const QString &folder)
{
    QList<QPair<QString, QString>> out;
    const QDir dir(folder);
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!link.isSymLink())
            continue;
        // A dangling link has no canonical path, so its raw target is kept instead.
        const QString target = QFileInfo(link.symLinkTarget()).canonicalFilePath();
        out.append({target.isEmpty() ? link.symLinkTarget() : target, link.absoluteFilePath()});
    }
    return out;
}

QList<Port> List()
{
    const QList<QPair<QString, QString>> links = ByIdLinks();
    QList<Port> out;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        Port p;
        p.name = info.portName();
        p.path = info.systemLocation();
        p.description = info.description();
        const QString canonical = QFileInfo(p.path).canonicalFilePath();
        // Matched against both the resolved and the listed path; when several links match, the
        // last one found wins.
        for (const auto &link : links)
            if (link.first == canonical || link.first == p.path)
                p.byId = link.second;
        if (const std::optional<Refusal> r = refusalOf(p.path)) {
            p.openable = false;
            p.group = r->group;
            p.owner = r->owner;
            // Records whether the group bits allow both read and write, e.g. 0660 does and 0640
            // does not.
            p.groupMayOpen = (r->mode & 060) == 060;
        }
        out.append(p);
    }
    return out;
}

QString Describe(const Port &port)
{
    QString line = port.name;
    if (!port.description.isEmpty())
        line += QStringLiteral("  ") + port.description;
    if (!port.byId.isEmpty())
        line += QStringLiteral("  (%1)").arg(QFileInfo(port.byId).fileName());
    // groupMayOpen decides which of the two no-access notes is shown.
    if (!port.openable && port.groupMayOpen)
        line += QStringLiteral("  [no access: group %1]").arg(port.group);
    else if (!port.openable)
        line += QStringLiteral("  [no access: owner %1 only]").arg(port.owner);
    return line;
}

QString Advice(const Refusal &r)
{
    // Only the low nine bits, as at least three octal digits after a 0: mode 0660 prints as
    // "0660", 060 as "0060".
    const QString mode = QStringLiteral("0%1").arg(r.mode & 0777, 3, 8, QLatin1Char('0'));
    if ((r.mode & 060) == 060) {
        if (r.memberNotYetActive)
            return QStringLiteral("%1 belongs to the group %2 (mode %3); you were added to %2 after this "
                                  "login began: log out and in again (or run newgrp %2)")
                .arg(r.path, r.group, mode);
        return QStringLiteral("%1 belongs to the group %2 (mode %3), which you are not in: add yourself "
                              "to the %2 group (sudo usermod -aG %2 $USER) and log in again")
            .arg(r.path, r.group, mode);
    }
    // Joining the group would not help: its bits do not allow reading and writing.
    return QStringLiteral("%1 is closed to everyone but its owner %2 (mode %3), so joining a group does "
                          "not help. A udev rule or the driver set that mode: see which with "
                          "udevadm info --attribute-walk %1 and udevadm test $(udevadm info -q path -n %1); "
                          "a rule giving the group dialout read and write (MODE=\"0660\", "
                          "GROUP=\"dialout\") is the usual fix")
        .arg(r.path, r.owner, mode);
}

QString PermissionHint(const QString &device)
{
    const std::optional<Refusal> r = refusalOf(devicePath(device));
    // An empty hint also covers a device that is missing or could not be examined.
    return r ? Advice(*r) : QString();
}

} // namespace SerialPorts
