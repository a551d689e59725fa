#include "link/LinkSettings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace LinkSettings {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("CWndCommunSet", text);
}

bool isIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || p.isEmpty() || p.size() > 3 || v < 0 || v > 255 || !p.at(0).isDigit())
            return false;
    }
    return true;
}

bool isHostName(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    bool allNumeric = true;
    for (const QString &l : labels) {
        if (!label.match(l).hasMatch())
            return false;
        bool ok = false;
        l.toInt(&ok);
        allNumeric = allNumeric && ok;
    }
    // "192.168.1.300" is a mistyped address, not a host name.
    return !allNumeric;
}
} // namespace

QString CheckAddress(const QString &text)
{
    const QString t = text.trimmed();
    if (isIPv4(t) || isHostName(t))
        return QString();
    return tr("\"%1\" is neither an IPv4 address nor a host name").arg(t);
}

QString CheckPort(const QString &text, int *port)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 1 || v > 65535)
        return tr("The port must be a number from 1 to 65535");
    if (port)
        *port = v;
    return QString();
}

} // namespace LinkSettings
