// Reply framing under hostile input: 100 MB of bare ">" bytes and 100 MB of random bytes, fed
// in 64 KB reads as the link reads a socket, against 100 MB of well-formed replies in the same
// run. Prints time, throughput and the peak memory of each stream (the process's resident peak,
// reset before each stream, and the most the framer itself held between two reads).
#include "link/ReplyFramer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kTotal = 100LL * 1024 * 1024;
constexpr int kRead = 64 * 1024;

// Resets the kernel's resident-set peak of this process (VmHWM); false where that is not allowed.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

struct Figures
{
    double seconds = 0;
    qint64 replies = 0;
    qint64 heldBytes = 0; // the most the framer and one read's replies held
    qint64 peakKb = 0;
};

// One read's worth of a stream, repeated: the framer sees the same 64 KB again and again.
Figures run(const QByteArray &read)
{
    Figures f;
    resetPeak();
    ReplyFramer framer(ReplyFramer::Line::Serial);
    QStringList out;
    QElapsedTimer clock;
    clock.start();
    for (qint64 done = 0; done < kTotal; done += read.size()) {
        out.clear();
        framer.feed(read, out);
        qint64 held = framer.accumulator().size();
        for (const QString &r : std::as_const(out))
            held += r.size() * 2;
        f.heldBytes = std::max(f.heldBytes, held);
        f.replies += out.size();
    }
    f.seconds = clock.nsecsElapsed() / 1e9;
    f.peakKb = peakKb();
    return f;
}

void print(const char *name, const Figures &f, const Figures &base)
{
    std::printf("%-18s %7.3f s %8.1f MB/s  time x%5.2f  replies %10lld  framer held %8lld B  "
                "peak RSS %7lld KB (x%.2f)\n",
                name, f.seconds, kTotal / 1048576.0 / f.seconds, f.seconds / base.seconds,
                static_cast<long long>(f.replies), static_cast<long long>(f.heldBytes),
                static_cast<long long>(f.peakKb), base.peakKb > 0 ? double(f.peakKb) / base.peakKb : 0.0);
}

} // namespace

int main()
{
    QByteArray wellFormed;
    while (wellFormed.size() + 40 <= kRead)
        wellFormed += "<win_sync,12,1,1920,1080,1920,1080>\r\n";
    const QByteArray closes(kRead, '>');
    QByteArray random(kRead, '\0');
    QRandomGenerator gen(20261213);
    for (char &c : random)
        c = static_cast<char>(gen.bounded(256));

    const Figures base = run(wellFormed);
    const Figures bare = run(closes);
    const Figures noise = run(random);
    std::printf("100 MB through the reply framer in %d KB reads (baseline: well-formed replies)\n",
                kRead / 1024);
    print("well-formed", base, base);
    print("bare \">\"", bare, base);
    print("random bytes", noise, base);
    return 0;
}
