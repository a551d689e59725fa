#pragma once

#include "link/LinkOpen.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace wallctl {

// Takes "--serial DEV [--baud N]" or "--tcp HOST:PORT" when one is given; hasLink says whether
// one was. Returns the usage error, empty when well formed.
QString TakeOptionalLink(QStringList &args, int defaultBaud, LinkTarget *target, bool *hasLink);

// A processor subcommand's start: the optional link (default rate of processor mode) and the
// action word. Returns the usage error, empty when well formed.
QString TakeProcessorAction(QStringList &args, const QString &actions, LinkTarget *target, bool *hasLink,
                            QString *action);

struct Exchange
{
    QString error;       // the link could not be opened or went down
    QStringList replies; // every reply, in order
    bool enough = false; // the caller's condition was met before the time ran out
};
// Opens the link in processor mode, queues the commands through the send queue, prints every
// reply as "recv:<...>" and listens until enough(replies) holds or listenMs have passed since
// the last command went out.
Exchange ExchangeCommands(const LinkTarget &target, const QStringList &commands, int listenMs,
                          const std::function<bool(const QStringList &replies)> &enough);

} // namespace wallctl
