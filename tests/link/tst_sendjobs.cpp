#include "common/TestUtil.h"
#include "common/WirePeer.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

namespace {

// The far end of either transport, counting items at their closing ">".
struct FarEnd
{
    std::unique_ptr<WirePeer> tcp;
    std::unique_ptr<TestUtil::Pty> pty;
    QByteArray ptyBytes;

    bool open(CCommunProc &link, bool serial)
    {
        if (!serial) {
            tcp = std::make_unique<WirePeer>();
            return tcp->connect(link);
        }
        pty = std::make_unique<TestUtil::Pty>();
        return pty->isValid() && link.OpenSerial(pty->slavePath(), 115200);
    }
    int count() const { return tcp ? tcp->count() : static_cast<int>(ptyBytes.count('>')); }
    int readUntil(int total, int timeoutMs)
    {
        if (tcp)
            return tcp->readUntil(total, timeoutMs);
        QElapsedTimer t;
        t.start();
        while (count() < total && t.elapsed() < timeoutMs)
            ptyBytes += pty->read(static_cast<int>(timeoutMs - t.elapsed()));
        return count();
    }
    int readFor(int ms)
    {
        if (tcp)
            return tcp->readFor(ms);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            ptyBytes += pty->read(static_cast<int>(ms - t.elapsed()));
        return count();
    }
};

// Queues n commands "<i>" as one job; a pause of pauseMs after the first when pauseMs > 0.
quint64 queueJob(CCommunProc &link, const QString &owner, int n, int pauseMs = 0)
{
    CSendJob job(&link, owner);
    for (int i = 0; i < n; ++i) {
        link.SendCmd(QStringLiteral("<%1>").arg(i));
        if (i == 0 && pauseMs > 0)
            link.SendPause(pauseMs);
    }
    return job.Commit() ? job.Id() : 0;
}

} // namespace

class TestSendJobs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
    }

    // Stop in the middle of a long job: its waiting items leave the queue at once, at most the
    // item already on the line still reaches the far end, and the job's end tells the truth.
    void stopLeavesAtMostTheItemOnTheLine_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("pauseMs"); // a pause of the job after its first item
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<int>("stopDelayMs"); // after the stopAfter-th item arrived
        QTest::newRow("tcp, in the gaps") << false << 0 << 5 << 0;
        QTest::newRow("pty, in the gaps") << true << 0 << 5 << 0;
        QTest::newRow("tcp, pause still queued") << false << 5000 << 1 << 0;
        QTest::newRow("tcp, pause running") << false << 5000 << 1 << 200;
    }
    void stopLeavesAtMostTheItemOnTheLine()
    {
        QFETCH(bool, serial);
        QFETCH(int, pauseMs);
        QFETCH(int, stopAfter);
        QFETCH(int, stopDelayMs);
        constexpr int kItems = 129;
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(60);
        FarEnd far;
        QVERIFY(far.open(link, serial));
        QSignalSpy done(&link, &CCommunProc::SigJobDone);

        const quint64 id = queueJob(link, QStringLiteral("recall"), kItems, pauseMs);
        QVERIFY(id != 0);
        QCOMPARE(far.readUntil(stopAfter, 5000), stopAfter);
        if (stopDelayMs > 0)
            QCOMPARE(far.readFor(stopDelayMs), stopAfter);
        QVERIFY(link.CancelJob(id));
        const int atStop = far.count();
        QCOMPARE(link.QueuedItems(), size_t(0));

        // Well past a gap (and the pause would still run): nothing more than one item.
        const int atEnd = far.readFor(600);
        QVERIFY2(atEnd - atStop <= 1, qPrintable(QStringLiteral("%1 items after stop").arg(atEnd - atStop)));
        QVERIFY(done.count() == 1 || done.wait(1000));
        QCOMPARE(done.first().at(0).toULongLong(), id);
        const int sent = done.first().at(1).toInt();
        const int dropped = done.first().at(2).toInt();
        const int cancelled = done.first().at(3).toInt();
        // A pause of the job counts as sent once served, and as cancelled when cut short.
        QCOMPARE(sent - (pauseMs > 0 && atEnd > 1 ? 1 : 0), atEnd);
        QCOMPARE(dropped, 0);
        QCOMPARE(sent + cancelled, kItems + (pauseMs > 0 ? 1 : 0));
        QVERIFY(!link.JobPending(id));
        QVERIFY(!link.CancelJob(id));
    }

    // The queue holds at most 10,000 items; a job that does not fit is refused whole with a
    // message naming it and the bound, and a lone item finding the queue full is refused.
    void queueBoundRefusesWholeJobs_data()
    {
        // A job queued first: its first item goes out and the line stays in the gap after it.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("lone");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10,001 on an empty queue") << 1 << 10001 << false << false;
        QTest::newRow("10,000 on an empty queue") << 1 << 10000 << false << true;
        QTest::newRow("fits after others") << 5001 << 5000 << false << true;
        QTest::newRow("one too many after others") << 5001 << 5001 << false << false;
        QTest::newRow("lone item, room for it") << 10000 << 1 << true << true;
        QTest::newRow("lone items beyond the bound") << 10000 << 2 << true << false;
    }
    void queueBoundRefusesWholeJobs()
    {
        QFETCH(int, before);
        QFETCH(int, size);
        QFETCH(bool, lone);
        QFETCH(bool, accepted);
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        // The line stays in the gap after the first item, so the rest waits in the queue.
        link.SetGapOverride(60000);
        WirePeer peer;
        QVERIFY(peer.connect(link));
        QVERIFY(queueJob(link, QStringLiteral("first"), before) != 0);
        QCOMPARE(peer.readUntil(1, 5000), 1);
        const size_t queued = link.QueuedItems();
        QCOMPARE(queued, size_t(before - 1));
        QSignalSpy refused(&link, &CCommunProc::SigJobRefused);

        bool ok = false;
        QString error;
        quint64 id = 0;
        if (lone) {
            int taken = 0;
            for (int i = 0; i < size; ++i)
                taken += link.SendCmd(QStringLiteral("<lone>")) ? 1 : 0;
            ok = taken == size;
        } else {
            CSendJob job(&link, QStringLiteral("bulk recall"));
            for (int i = 0; i < size; ++i)
                link.SendCmd(QStringLiteral("<b>"));
            QCOMPARE(link.QueuedItems(), queued); // collected, not queued, while the scope is open
            ok = job.Commit();
            error = job.Error();
            id = job.Id();
        }
        QCOMPARE(ok, accepted);
        // Lone items are taken until the queue is full; a job is all or nothing.
        const size_t expected =
            accepted ? queued + size_t(size) : (lone ? CCommunProc::kQueueCapacity : queued);
        QCOMPARE(link.QueuedItems(), expected);
        if (!lone)
            QCOMPARE(link.JobPending(id), accepted);
        if (accepted) {
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(refused.count() == 1 || refused.wait(1000));
            const QString message = refused.first().first().toString();
            QVERIFY2(message.contains(QStringLiteral("10000")), qPrintable(message));
            if (!lone) {
                QCOMPARE(message, error);
                QVERIFY2(error.contains(QStringLiteral("bulk recall")), qPrintable(error));
            }
        }
        // Nothing of a refused job reached the line either.
        QCOMPARE(peer.readFor(100), 1);
    }

    // A wait inside a job ends its time after the item before it left the line: the gap that
    // follows that item counts towards it, and it adds no gap of its own. A pause of its own
    // keeps the gap before and after it.
    void jobWaitIsADeadlineFromTheWire_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("pauses");
        QTest::addColumn<bool>("inJob");
        QTest::addColumn<int>("expectedMs");
        const int control = CCommunProc::ModeControlSystem;
        const int processor = CCommunProc::ModeProcessor;
        QTest::newRow("control, wait longer than the gap")
            << control << 100 << QList<int> {300} << true << 300;
        QTest::newRow("control, wait shorter than the gap")
            << control << 150 << QList<int> {25} << true << 150;
        QTest::newRow("processor, the wait exactly") << processor << 150 << QList<int> {250} << true << 250;
        QTest::newRow("two waits add up") << control << 100 << QList<int> {150, 200} << true << 350;
        QTest::newRow("lone pause: gap, pause, gap") << control << 100 << QList<int> {300} << false << 500;
    }
    void jobWaitIsADeadlineFromTheWire()
    {
        QFETCH(int, mode);
        QFETCH(int, gap);
        QFETCH(QList<int>, pauses);
        QFETCH(bool, inJob);
        QFETCH(int, expectedMs);
        CCommunProc link;
        link.SetDeviceMode(mode);
        link.SetGapOverride(gap);
        WirePeer peer;
        QVERIFY(peer.connect(link));
        {
            std::unique_ptr<CSendJob> job(inJob ? new CSendJob(&link, QStringLiteral("script")) : nullptr);
            link.SendCmd(QStringLiteral("<a>"));
            for (int p : pauses)
                link.SendPause(p);
            link.SendCmd(QStringLiteral("<b>"));
        }
        QCOMPARE(peer.readUntil(2, 5000), 2);
        const double measured = peer.gapMs(0, 1);
        // Never early (a little for the two stamps), late only by scheduling.
        QVERIFY2(measured >= expectedMs - 1 && measured <= expectedMs + 50,
                 qPrintable(QStringLiteral("%1 ms between the items").arg(measured)));
    }

    // Progress and end of a job, sent or dropped; scopes opened inside a scope join it, items
    // other threads queue meanwhile stay lone items.
    void progressAndEnd_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected: all sent") << true;
        QTest::newRow("not connected: all dropped") << false;
    }
    void progressAndEnd()
    {
        QFETCH(bool, connected);
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        WirePeer peer;
        if (connected)
            QVERIFY(peer.connect(link));
        QSignalSpy progress(&link, &CCommunProc::SigJobProgress);
        QSignalSpy done(&link, &CCommunProc::SigJobDone);
        quint64 id = 0;
        {
            CSendJob outer(&link, QStringLiteral("outer"));
            id = outer.Id();
            link.SendCmd(QStringLiteral("<1>"));
            {
                CSendJob inner(&link, QStringLiteral("inner"));
                QCOMPARE(inner.Id(), id);
                link.SendCmd(QStringLiteral("<2>"));
                QVERIFY(inner.Commit());
                QVERIFY(!link.JobPending(id)); // the outer scope decides
            }
            std::thread other([&link] { link.SendCmd(QStringLiteral("<lone>")); });
            other.join();
            link.SendCmd(QStringLiteral("<3>"));
        }
        QVERIFY(done.wait(3000));
        QCOMPARE(done.count(), 1);
        const QList<QVariant> end = done.first();
        QCOMPARE(end.at(0).toULongLong(), id);
        QCOMPARE(end.at(1).toInt(), connected ? 3 : 0);
        QCOMPARE(end.at(2).toInt(), connected ? 0 : 3);
        QCOMPARE(end.at(3).toInt(), 0);
        QVERIFY(!progress.isEmpty());
        int last = 0;
        for (const QList<QVariant> &p : std::as_const(progress)) {
            QCOMPARE(p.at(0).toULongLong(), id);
            QVERIFY(p.at(1).toInt() >= last);
            last = p.at(1).toInt();
            QCOMPARE(p.at(2).toInt(), 3);
        }
        QCOMPARE(last, 3);
        if (connected) {
            QCOMPARE(peer.readUntil(4, 3000), 4);
            QVERIFY(peer.bytes.contains("<lone>"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSendJobs)
#include "tst_sendjobs.moc"
