#include "link/LinkSettings.h"

#include "config/ConfigKeys.h"

#include <QCoreApplication>

namespace LinkSettings {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("CWndCommunSet", text);
}
} // namespace

// The rules are the settings table's, so the dialog, wallctl config and the store agree.
QString CheckAddress(const QString &text)
{
    return ConfigKeys::Read(QStringLiteral("Net/IP"), text, tr("IP")).error;
}

QString CheckPort(const QString &text, int *port)
{
    const ConfigKeys::Typed t = ConfigKeys::Read(QStringLiteral("Net/Port"), text, tr("Port"));
    if (t.ok() && port)
        *port = t.number;
    return t.error;
}

} // namespace LinkSettings
