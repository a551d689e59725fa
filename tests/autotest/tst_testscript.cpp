#include "autotest/TestScript.h"
#include "autotest/TestThread.h"
#include "autotest/ui/WndAutoTest.h"
#include "common/SimRecord.h"
#include "common/TestUtil.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using TestScript::Step;

namespace {

// "S:hex" for a send, "W:ms" for a wait.
QStringList describe(const QList<Step> &steps)
{
    QStringList out;
    for (const Step &s : steps) {
        out.append(s.kind == Step::Wait ? QStringLiteral("W:%1").arg(s.waitMs)
                                        : QStringLiteral("S:%1").arg(QString::fromLatin1(s.bytes.toHex())));
    }
    return out;
}

// What the runner hands to the link, with the time it did.
struct Collector
{
    QMutex lock;
    QList<QByteArray> sent;
    QList<qint64> at;
    QElapsedTimer clock;
    CTestThread::SendFn fn()
    {
        clock.start();
        return [this](const QByteArray &b) {
            QMutexLocker l(&lock);
            sent.append(b);
            at.append(clock.elapsed());
        };
    }
    int count()
    {
        QMutexLocker l(&lock);
        return sent.size();
    }
};

} // namespace

class TestTestScript : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

private slots:
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    void parse_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("steps"); // empty with a line: refused
        QTest::addColumn<int>("errorLine");
        QTest::newRow("command") << QStringLiteral("d5 11 ff 10 01 aa")
                                 << QStringList {QStringLiteral("S:d511ff1001aa")} << 0;
        QTest::newRow("greedy comment")
            << QStringLiteral("[a]d5 11[b] ff") << QStringList {QStringLiteral("S:ff")} << 0;
        QTest::newRow("full-width colon, mixed case")
            << QStringLiteral("Wait：1000") << QStringList {QStringLiteral("W:1000")} << 0;
        QTest::newRow("wait with blanks and comment")
            << QStringLiteral("  [pause] wait:25  ") << QStringList {QStringLiteral("W:25")} << 0;
        QTest::newRow("one-digit bytes")
            << QStringLiteral("a 5") << QStringList {QStringLiteral("S:0a05")} << 0;
        QTest::newRow("empty lines send nothing")
            << QStringLiteral("\n[only a note]\n01\n") << QStringList {QStringLiteral("S:01")} << 0;
        QTest::newRow("typo refuses the script")
            << QStringLiteral("01\nwait:10\nd5 1g ff") << QStringList() << 3;
        QTest::newRow("three digits refuse") << QStringLiteral("d51") << QStringList() << 1;
        QTest::newRow("wait without a number") << QStringLiteral("01\nwait:soon") << QStringList() << 2;
        QTest::newRow("negative wait") << QStringLiteral("wait:-5") << QStringList() << 1;
    }
    void parse()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, steps);
        QFETCH(int, errorLine);
        const TestScript::Parsed p = TestScript::Parse(script);
        QCOMPARE(describe(p.steps), steps);
        QCOMPARE(p.errorLine, errorLine);
        QCOMPARE(p.ok(), errorLine == 0);
        if (errorLine)
            QVERIFY2(p.error.contains(QStringLiteral("Line %1").arg(errorLine)), qPrintable(p.error));
    }

    void waitSteps_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("slept");
        QTest::newRow("25 sleeps 20") << 25 << 20;
        QTest::newRow("10 does not sleep") << 10 << 0;
        QTest::newRow("5 does not sleep") << 5 << 0;
        QTest::newRow("11 sleeps 10") << 11 << 10;
        QTest::newRow("2000 sleeps 1990") << 2000 << 1990;
    }
    void waitSteps()
    {
        QFETCH(int, ms);
        QFETCH(int, slept);
        QCOMPARE(TestScript::SleptMs(ms), slept);
    }

    void defaultScriptAndFile()
    {
        const TestScript::Parsed p = TestScript::Parse(TestScript::DefaultScript());
        QVERIFY(p.ok());
        QCOMPARE(describe(p.steps),
                 (QStringList {QStringLiteral("S:d511ff1001aa"), QStringLiteral("W:2000"),
                               QStringLiteral("S:d511118001aa"), QStringLiteral("W:3000"),
                               QStringLiteral("S:d511ff1000aa"), QStringLiteral("W:3000"),
                               QStringLiteral("S:d511ff1001aa"), QStringLiteral("W:3000"),
                               QStringLiteral("S:d51111ef11aa"), QStringLiteral("W:6000")}));

        QTemporaryDir dir;
        const QString path = dir.filePath(TestScript::FileName());
        bool found = true;
        QCOMPARE(TestScript::Load(path, &found), QString());
        QVERIFY(!found);
        const QString text = QStringLiteral("[开机]01 02\nwait:5");
        QCOMPARE(TestScript::Save(path, text), QString());
        QCOMPARE(TestScript::Load(path, &found), text);
        QVERIFY(found);
        // A save that cannot be done is reported and leaves nothing half written.
        QVERIFY(
            !TestScript::Save(dir.filePath(QStringLiteral("no/such/folder/autotest.data")), text).isEmpty());
    }

    void dialogLoadsRunsAndSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(TestScript::FileName());
        CCommunProc link; // not connected: items are dropped, the run goes on
        CWndAutoTest dlg(&link, path);
        QCOMPARE(dlg.Editor()->toPlainText(), TestScript::DefaultScript());
        QVERIFY(!QFile::exists(path));

        // A refused script: a toast naming the line, the buttons stay.
        dlg.Editor()->setPlainText(QStringLiteral("01\nwait:20\nnot hex"));
        dlg.OnceButton()->click();
        QVERIFY(dlg.LastMessage().contains(QStringLiteral("Line 3")));
        QVERIFY(!dlg.OnceButton()->isHidden());
        QVERIFY(dlg.StopButton()->isHidden());

        QSignalSpy echo(&link, &CCommunProc::SigOutputCmd);
        QSignalSpy finished(dlg.Thread(), &CTestThread::SigFinish);
        dlg.Editor()->setPlainText(QStringLiteral("01 02\nwait:3000\n03"));
        dlg.CyclicButton()->click();
        QVERIFY(dlg.OnceButton()->isHidden());
        QVERIFY(dlg.CyclicButton()->isHidden());
        QVERIFY(!dlg.StopButton()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(echo.size(), 1, 2000);
        QCOMPARE(echo.first().first().toString(), QStringLiteral("01 02 "));
        dlg.StopButton()->click();
        // The stop lands in the wait: the command after it is not sent.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.OnceButton()->isHidden(), 1000);
        QVERIFY(dlg.StopButton()->isHidden());
        QCOMPARE(echo.size(), 1);

        dlg.SaveButton()->click();
        bool found = false;
        QCOMPARE(TestScript::Load(path, &found), QStringLiteral("01 02\nwait:3000\n03"));
        CWndAutoTest again(&link, path);
        QCOMPARE(again.Editor()->toPlainText(), QStringLiteral("01 02\nwait:3000\n03"));
    }

    void cyclicRunStopsAtAWait()
    {
        Collector c;
        CTestThread t(c.fn());
        QSignalSpy finished(&t, &CTestThread::SigFinish);
        QVERIFY(t.start(true, QStringLiteral("01\nwait:25\n02\nwait:25")));
        QTRY_VERIFY_WITH_TIMEOUT(c.count() >= 6, 3000);
        t.stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
        QVERIFY(t.wait(1000));
        // Commands alternate and each pair is spaced by a wait of 20 ms of sleep.
        QMutexLocker l(&c.lock);
        for (int i = 0; i < c.sent.size(); ++i)
            QCOMPARE(c.sent[i], QByteArray(1, static_cast<char>(i % 2 == 0 ? 1 : 2)));
        for (int i = 1; i < c.at.size(); ++i)
            QVERIFY2(c.at[i] - c.at[i - 1] >= 19, qPrintable(QString::number(c.at[i] - c.at[i - 1])));
        QVERIFY(t.passes() >= 2);
        // A refused script does not start.
        QString error;
        QVERIFY(!t.start(false, QStringLiteral("01\nzz"), &error));
        QVERIFY(error.contains(QStringLiteral("Line 2")));
    }

    void noWaitsStopsAtTheEndOfAPass()
    {
        Collector c;
        size_t backlog = 0;
        CTestThread t(c.fn(), [&backlog] { return backlog; });
        QSignalSpy finished(&t, &CTestThread::SigFinish);
        backlog = 1000; // a link that does not drain holds the next pass back
        QVERIFY(t.start(true, QStringLiteral("01\n02\n03")));
        QTRY_COMPARE_WITH_TIMEOUT(c.count(), 3, 1000);
        QTest::qWait(50);
        QCOMPARE(c.count(), 3);
        t.stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
        QCOMPARE(c.count() % 3, 0);
    }

    void commandsReachTheSimulatorInOrderAndSpaced()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("s.data"));
        QVERIFY(TestScript::Save(script,
                                 QStringLiteral("[on]d5 11 ff 10 01 aa\nwait:300\n[off]d5 11 ff 10 00 aa\n"
                                                "WAIT：150\n3c 63 6f 6d 3e"))
                    .isEmpty());
        const QString ctl = TestUtil::Program(QStringLiteral("wallctl"));
        const QStringList base {QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("run-script")};
        const TestUtil::RunResult r =
            TestUtil::Run(ctl, base + QStringList {script, QStringLiteral("--tcp"), sim.tcp()}, 20000);
        QCOMPARE(r.exitCode, 0);
        QList<QJsonObject> rec;
        QTRY_VERIFY_WITH_TIMEOUT((rec = sim.records()).size() >= 3, 5000);
        QCOMPARE(rec.size(), 3);
        QCOMPARE(rec[0].value(QStringLiteral("hex")).toString(), QStringLiteral("d511ff1001aa"));
        QCOMPARE(rec[1].value(QStringLiteral("hex")).toString(), QStringLiteral("d511ff1000aa"));
        QCOMPARE(rec[2].value(QStringLiteral("text")).toString(), QStringLiteral("<com>"));
        const qint64 t0 = rec[0].value(QStringLiteral("t_us")).toInteger();
        const qint64 t1 = rec[1].value(QStringLiteral("t_us")).toInteger();
        const qint64 t2 = rec[2].value(QStringLiteral("t_us")).toInteger();
        QVERIFY2(t1 - t0 >= 280000, qPrintable(QString::number(t1 - t0)));
        QVERIFY2(t2 - t1 >= 130000, qPrintable(QString::number(t2 - t1)));

        // A refused script: exit 1, the line named, nothing sent.
        QVERIFY(TestScript::Save(script, QStringLiteral("01\nwait:10\nff 1x")).isEmpty());
        const TestUtil::RunResult bad =
            TestUtil::Run(ctl, base + QStringList {script, QStringLiteral("--tcp"), sim.tcp()}, 20000);
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.err.contains("Line 3"), bad.err.constData());
        QTest::qWait(200);
        QCOMPARE(sim.records().size(), 3);
    }

    void interruptStopsACyclicRun()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("loop.data"));
        QVERIFY(TestScript::Save(script, QStringLiteral("0a 0b\nwait:100")).isEmpty());
        QProcess p;
        p.start(TestUtil::Program(QStringLiteral("wallctl")),
                {QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("run-script"), script,
                 QStringLiteral("--cycle"), QStringLiteral("--tcp"), sim.tcp()});
        QVERIFY(p.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(sim.records().size() >= 3, 10000);
        ::kill(static_cast<pid_t>(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("stopped"));
        const int count = sim.records().size();
        QTest::qWait(300);
        QCOMPARE(sim.records().size(), count);
    }
};

QTEST_MAIN(TestTestScript)
#include "tst_testscript.moc"
