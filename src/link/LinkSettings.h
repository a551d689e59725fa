#pragma once

#include <QString>

// Checks of the link fields an operator types, done when the settings are confirmed so a
// mistyped address shows at once instead of as a failed connection later.
namespace LinkSettings {

// Empty when text is an IPv4 address or a host name; otherwise the message to show.
QString CheckAddress(const QString &text);
// Empty when text is a port number 1..65535 (port receives it); otherwise the message.
QString CheckPort(const QString &text, int *port = nullptr);

} // namespace LinkSettings
