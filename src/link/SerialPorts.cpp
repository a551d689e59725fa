#include "link/SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SerialPorts {

namespace {

QString devicePath(const QString &device)
{
    return device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device;
}

// The owning group's name when this user lacks read-write access to path, else empty.
QString deniedGroup(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (access(p.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return QString();
    struct stat st
    {
    };
    if (stat(p.constData(), &st) != 0)
        return QString();
    const struct group *g = getgrgid(st.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
}

} // namespace

QList<QPair<QString, QString>> ByIdLinks(const QString &folder)
{
    QList<QPair<QString, QString>> out;
    const QDir dir(folder);
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!link.isSymLink())
            continue;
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
        for (const auto &link : links)
            if (link.first == canonical || link.first == p.path)
                p.byId = link.second;
        p.group = deniedGroup(p.path);
        p.openable = p.group.isEmpty();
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
    if (!port.openable)
        line += QStringLiteral("  [no access: group %1]").arg(port.group);
    return line;
}

QString PermissionHint(const QString &device)
{
    const QString path = devicePath(device);
    const QString group = deniedGroup(path);
    if (group.isEmpty())
        return QString();
    return QStringLiteral("%1 belongs to the group %2, which you are not in: add yourself to the %2 group "
                          "(sudo usermod -aG %2 $USER) and log in again")
        .arg(path, group);
}

} // namespace SerialPorts
