#include "config/LocalConfig.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <thread>
#include <vector>

// The settings store read and written from several threads at once, as the GUI, the link and
// the command test do. Run under ThreadSanitizer (the tsan stage), a missing lock is a report;
// run plainly, what every thread saw and what the file keeps must still be consistent.
class TestConfigThreads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Plain threads: their join is one the thread checker sees, unlike a wait inside QtCore.
    static void runAll(const std::vector<std::function<void()>> &bodies)
    {
        std::vector<std::thread> threads;
        for (const auto &body : bodies)
            threads.emplace_back(body);
        for (auto &t : threads)
            t.join();
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        QFile::remove(CLocalConfig::FileName());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
        CLocalConfig::Instance()->LoadClockTimes();
    }
    void cleanupTestCase() { CLocalConfig::Release(); }

    // Each row: how many rounds every writer makes; readers run until the writers are done.
    void readersAndWritersAtOnce_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::newRow("short bursts") << 8;
        QTest::newRow("long run") << 40;
    }
    void readersAndWritersAtOnce()
    {
        QFETCH(int, rounds);
        CLocalConfig *cfg = CLocalConfig::Instance();
        QAtomicInt writersLeft = 3;
        QAtomicInt wrongReads = 0;
        QAtomicInt reads = 0;
        const int delayBase = 1000; // the pause writer stores delayBase + round
        auto writer = [&](const std::function<void(int)> &step) {
            return [&, step] {
                for (int i = 0; i < rounds; ++i)
                    step(i);
                writersLeft.fetchAndAddOrdered(-1);
            };
        };
        auto reader = [&] {
            while (writersLeft.loadAcquire() > 0) {
                const int delay = cfg->GetCmdDelay();
                if (delay != 150 && (delay < delayBase || delay >= delayBase + rounds))
                    wrongReads.fetchAndAddOrdered(1);
                if (cfg->GetPlanNames().size() != CLocalConfig::kPlanSlots)
                    wrongReads.fetchAndAddOrdered(1);
                const QString ip = cfg->GetNetIP();
                if (ip != QLatin1String("192.168.1.192") && !ip.startsWith(QLatin1String("10.0.0.")))
                    wrongReads.fetchAndAddOrdered(1);
                if (cfg->AllEntries().isEmpty() || cfg->GetPortMapping(7) < -1)
                    wrongReads.fetchAndAddOrdered(1);
                reads.fetchAndAddOrdered(1);
            }
        };
        runAll({
            writer([&](int i) { cfg->SetCmdDelay(delayBase + i); }),
            writer([&](int i) {
                cfg->SetNetIP(QStringLiteral("10.0.0.%1").arg(i % 250));
                cfg->SetPortMapping(7, i);
            }),
            writer([&](int i) {
                cfg->SetPlanName(1 + i % CLocalConfig::kPlanSlots, QStringLiteral("plan %1").arg(i));
                cfg->SetRemark(QStringLiteral("HDMI1"), QStringLiteral("note %1").arg(i));
            }),
            reader,
            reader,
        });
        QCOMPARE(wrongReads.loadRelaxed(), 0);
        QVERIFY(reads.loadRelaxed() > 0);

        // Memory and file agree on every key's last value: no write was lost or reordered.
        const int last = rounds - 1;
        auto check = [&](CLocalConfig *c) {
            QCOMPARE(c->GetCmdDelay(), delayBase + last);
            QCOMPARE(c->GetNetIP(), QStringLiteral("10.0.0.%1").arg(last % 250));
            QCOMPARE(c->GetPortMapping(7), last);
            QCOMPARE(c->GetPlanNames().value(1 + last % CLocalConfig::kPlanSlots),
                     QStringLiteral("plan %1").arg(last));
            QCOMPARE(c->GetRemark(QStringLiteral("HDMI1")), QStringLiteral("note %1").arg(last));
            QVERIFY(c->LastWriteError().isEmpty());
        };
        check(cfg);
        CLocalConfig::Release();
        CLocalConfig *again = CLocalConfig::Instance();
        again->LoadConfig();
        check(again);
    }

    // Two threads write one key at once: whichever value is last in memory is last in the file.
    void oneKeyTwoWriters()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        for (int attempt = 0; attempt < 10; ++attempt) {
            auto writer = [cfg](int base) {
                return [cfg, base] {
                    for (int i = 0; i < 20; ++i)
                        cfg->SetCmdDelay(base + i);
                };
            };
            runAll({writer(1000), writer(2000)});
            const int inMemory = cfg->GetCmdDelay();
            QVERIFY(inMemory == 1019 || inMemory == 2019);
            CLocalConfig::Release();
            cfg = CLocalConfig::Instance();
            cfg->LoadConfig();
            QCOMPARE(cfg->GetCmdDelay(), inMemory);
        }
    }

    // Two threads give the same names to slots of their own at the same moments: each name is
    // won exactly once.
    void oneNameOneSlot()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        const int names = CLocalConfig::kPlanSlots / 2;
        QAtomicInt wins = 0;
        auto contender = [&](int firstSlot) {
            return [&, firstSlot] {
                for (int n = 0; n < names; ++n)
                    if (cfg->SetPlanName(firstSlot + n, QStringLiteral("same %1").arg(n)))
                        wins.fetchAndAddOrdered(1);
            };
        };
        for (int round = 0; round < 5; ++round) {
            for (int slot = 1; slot <= CLocalConfig::kPlanSlots; ++slot)
                QVERIFY(cfg->SetPlanName(slot, QString()));
            wins = 0;
            runAll({contender(1), contender(1 + names)});
            QCOMPARE(wins.loadRelaxed(), names);
        }
    }
};

QTEST_GUILESS_MAIN(TestConfigThreads)
#include "tst_configthreads.moc"
