/*
 * Implements the `frame` command. It reads standard input in chunks of up to 64 KiB and feeds each
 * chunk to one ReplyFramer, which uses serial-line rules, or socket rules with --tcp. Every reply
 * the framer hands back is printed on its own line, escaped and capped at ReplyFramer::kMaxReply.
 */
#include "Command.h"

#include "base/SafeText.h"
#include "link/ReplyFramer.h"

#include <cstdio>

namespace wallctl {
namespace {

int runFrame(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const bool tcp = TakeFlag(args, QStringLiteral("--tcp"));
    if (!args.isEmpty())
        return Fail(QStringLiteral("frame"), QStringLiteral("unexpected argument %1").arg(args.first()),
                    Usage);
    ReplyFramer framer(tcp ? ReplyFramer::Line::Tcp : ReplyFramer::Line::Serial);
    char buf[65536];
    QStringList replies;
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, stdin)) > 0) {
        // The list is cleared before each chunk so that only replies handed back by this feed are
        // printed. The same framer is fed every chunk for the whole run.
        replies.clear();
        framer.feed(QByteArray::fromRawData(buf, static_cast<qsizetype>(n)), replies);
        for (const QString &r : replies)
            Out(SafeText::Escape(r, ReplyFramer::kMaxReply));
    }
    return Ok;
}

Registrar reg({QStringLiteral("frame"), QStringLiteral("frame [--tcp]"),
               QStringLiteral("Read bytes on standard input and print the framed replies, one a line, "
                              "with the serial line's rules (or the socket's with --tcp)."),
               runFrame, false});

} // namespace
} // namespace wallctl
