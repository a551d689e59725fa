/*
 * Tests the test scripts: Parse turning text into send and wait steps or refusing it with a line
 * number, SleptMs, loading and saving the script file, the CWndAutoTest dialog running scripts on
 * a CCommunProc link, the CTestThread runner's timing and cycling, and the wallctl run-script
 * command against a recording simulator and under signals. Wire tests hang a WirePeer on the link
 * that counts commands by their end byte kEnd and times their arrival, and m_data gives the whole
 * class its own data folder, whose path is also handed to wallctl.
 */
#include "autotest/TestScript.h"
#include "autotest/TestThread.h"
#include "autotest/ui/WndAutoTest.h"
#include "common/SimRecord.h"
#include "common/TestUtil.h"
#include "common/WirePeer.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"

#include <QElapsedTimer>
#include <QFile>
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
        // toHex writes lowercase digits without separators, so the bytes 0a 05 read "S:0a05".
        out.append(s.kind == Step::Wait ? QStringLiteral("W:%1").arg(s.waitMs)
                                        : QStringLiteral("S:%1").arg(QString::fromLatin1(s.bytes.toHex())));
    }
    return out;
}

// Every command of these scripts ends in this byte, so the far end counts them.
constexpr char kEnd = '\xaa';

} // namespace

class TestTestScript : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

private slots:
    // The folder is entered once for all tests and left at the end; its path is what wallctl gets
    // through --data-dir.
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    void parse_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("steps"); // empty with a line: refused
        QTest::addColumn<int>("errorLine");
        QTest::newRow("command") << QStringLiteral("d5 11 ff 10 01 aa")
                                 << QStringList {QStringLiteral("S:d511ff1001aa")} << 0;
        // Everything from the first "[" to the last "]" is dropped, so "[a]d5 11[b] ff" leaves
        // only ff to send.
        QTest::newRow("greedy comment")
            << QStringLiteral("[a]d5 11[b] ff") << QStringList {QStringLiteral("S:ff")} << 0;
        // A full-width colon and any letter case are both accepted in a wait line.
        QTest::newRow("full-width colon, mixed case")
            << QStringLiteral("Wait：1000") << QStringList {QStringLiteral("W:1000")} << 0;
        QTest::newRow("wait with blanks and comment")
            << QStringLiteral("  [pause] wait:25  ") << QStringList {QStringLiteral("W:25")} << 0;
        // A single hex digit counts as a whole byte: "a 5" sends 0a 05.
        QTest::newRow("one-digit bytes")
            << QStringLiteral("a 5") << QStringList {QStringLiteral("S:0a05")} << 0;
        QTest::newRow("empty lines send nothing")
            << QStringLiteral("\n[only a note]\n01\n") << QStringList {QStringLiteral("S:01")} << 0;
        // One bad line refuses the whole script, so even the valid send and wait before it give no
        // steps; errorLine is the 1-based number of the bad line.
        QTest::newRow("typo refuses the script")
            << QStringLiteral("01\nwait:10\nd5 1g ff") << QStringList() << 3;
        // Three digits in one group are refused rather than split into bytes.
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
        // ok() holds exactly when errorLine is 0, and a refusal's text names its line as "Line N".
        QCOMPARE(p.ok(), errorLine == 0);
        if (errorLine)
            QVERIFY2(p.error.contains(QStringLiteral("Line %1").arg(errorLine)), qPrintable(p.error));
    }

    void waitSteps_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("slept");
        // The sleep is the wait less 10 ms, and waits of 10 ms or less do not sleep: 25 gives 20,
        // 11 gives 10, 10 and 5 give 0.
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
        // The built-in script parses cleanly into five sends, each followed by a wait.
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
        // A missing file is no error: the text is empty and found is set to false.
        QCOMPARE(TestScript::Load(path, &found), QString());
        QVERIFY(!found);
        // A note with non-ASCII text checks that Save and Load give the text back unchanged.
        const QString text = QStringLiteral("[开机]01 02\nwait:5");
        QCOMPARE(TestScript::Save(path, text), QString());
        QCOMPARE(TestScript::Load(path, &found), text);
        QVERIFY(found);
        // A save that cannot be done is reported and leaves nothing half written.
        QVERIFY(
            !TestScript::Save(dir.filePath(QStringLiteral("no/such/folder/autotest.data")), text).isEmpty());
    }

    // The dialog runs the editor's text on the link; Stop cancels the pass being sent at once.
    void dialogLoadsRunsAndSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(TestScript::FileName());
        CCommunProc link;
        // Control system mode with a 20 ms gap between commands, and a peer on the link to count
        // what leaves.
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(20);
        WirePeer peer(kEnd);
        QVERIFY(peer.connect(link));
        CWndAutoTest dlg(&link, path);
        // With no file yet, the editor starts from the default script and opening the dialog
        // writes no file.
        QCOMPARE(dlg.Editor()->toPlainText(), TestScript::DefaultScript());
        QVERIFY(!QFile::exists(path));

        // A refused script: a toast naming the line, the buttons stay.
        dlg.Editor()->setPlainText(QStringLiteral("01\nwait:20\nnot hex"));
        dlg.OnceButton()->click();
        QVERIFY(dlg.LastMessage().contains(QStringLiteral("Line 3")));
        QVERIFY(!dlg.OnceButton()->isHidden());
        QVERIFY(dlg.StopButton()->isHidden());

        const QString script = QStringLiteral("01 aa\nwait:3000\n03 aa");
        dlg.Editor()->setPlainText(script);
        dlg.CyclicButton()->click();
        QVERIFY(dlg.OnceButton()->isHidden());
        QVERIFY(dlg.CyclicButton()->isHidden());
        QVERIFY(!dlg.StopButton()->isHidden());
        // Waits for the first command, so Stop lands inside the 3000 ms wait and "03 aa" must
        // never arrive.
        QCOMPARE(peer.readUntil(1, 3000), 1);
        dlg.StopButton()->click();
        // Stopped inside the wait: the command after it never reaches the line. (The runner
        // ends its thread after its finish signal; waiting on the thread is what is safe here.)
        QVERIFY(dlg.Thread()->wait(2000));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.OnceButton()->isHidden(), 1000);
        QVERIFY(dlg.StopButton()->isHidden());
        // Another 300 ms on the line still shows one command, and the link queue is empty, so the
        // rest of the pass was dropped rather than left pending.
        QCOMPARE(peer.readFor(300), 1);
        QCOMPARE(peer.bytes, QByteArray("\x01\xaa"));
        QCOMPARE(link.QueuedItems(), size_t(0));

        // Save writes the editor's text to the dialog's path, and a second dialog on that path
        // opens with it.
        dlg.SaveButton()->click();
        bool found = false;
        QCOMPARE(TestScript::Load(path, &found), script);
        CWndAutoTest again(&link, path);
        QCOMPARE(again.Editor()->toPlainText(), script);
    }

    // A run on a link that is down does not spin through passes: it ends, saying what was
    // not sent.
    void deadLinkEndsTheRun()
    {
        CCommunProc link; // never connected
        CWndAutoTest dlg(&link, m_data.filePath(QStringLiteral("dead.data")));
        dlg.Editor()->setPlainText(QStringLiteral("01\nwait:50\n02"));
        dlg.CyclicButton()->click();
        QVERIFY(dlg.Thread()->wait(3000));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.OnceButton()->isHidden(), 1000);
        // A cyclic run on a link that never connected stops after one pass and reports both
        // commands as not sent.
        QVERIFY2(dlg.LastMessage().contains(QStringLiteral("2 of 2")), qPrintable(dlg.LastMessage()));
        QCOMPARE(dlg.Thread()->passes(), 1);
        QCOMPARE(dlg.Thread()->notSent(), 2);
    }

    // Each wait of a script is measured at the wire: from the moment the command before it
    // left the line to the moment the next one does, never shorter than the command gap.
    void waitsAreMeasuredAtTheWire_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("expectedMs");
        // In control mode the measured time is the larger of the wait and the gap: wait 300 with
        // gap 100 gives 300, wait 25 with gap 150 gives 150.
        const int control = CCommunProc::ModeControlSystem;
        QTest::newRow("control, wait longer than the gap")
            << control << 100 << "01 aa\nwait:300\n02 aa" << 300;
        QTest::newRow("control, wait shorter than the gap")
            << control << 150 << "01 aa\nwait:25\n02 aa" << 150;
        QTest::newRow("processor, the wait itself")
            << int(CCommunProc::ModeProcessor) << 150 << "01 aa\n[on]wait:250\n02 aa" << 250;
        // Both waits count: 100 plus 150 is 250, above the 100 ms gap.
        QTest::newRow("two waits add up") << control << 100 << "01 aa\nwait:100\nWAIT：150\n02 aa" << 250;
        // The command before the wait left the line late, behind another one and its gap.
        QTest::newRow("behind a queued command") << control << 100 << "00 aa\n01 aa\nwait:300\n02 aa" << 300;
    }
    void waitsAreMeasuredAtTheWire()
    {
        QFETCH(int, mode);
        QFETCH(int, gap);
        QFETCH(QString, script);
        QFETCH(int, expectedMs);
        CCommunProc link;
        link.SetDeviceMode(mode);
        link.SetGapOverride(gap);
        WirePeer peer(kEnd);
        QVERIFY(peer.connect(link));
        CTestThread t(&link);
        QVERIFY(t.start(false, script));
        // Every command in these scripts ends in " aa", so this counts them: "00 aa\n01
        // aa\nwait:300\n02 aa" gives 3.
        const int commands = static_cast<int>(script.count(QStringLiteral(" aa")));
        QCOMPARE(peer.readUntil(commands, 5000), commands);
        // The last two commands are always 01 aa and 02 aa, so the gap between the last two
        // arrivals is the wait being checked.
        QVERIFY(peer.bytes.endsWith("\x01\xaa\x02\xaa"));
        const double measured = peer.gapMs(commands - 2, commands - 1);
        // The measured time may be 1 ms short, to allow for timer rounding, or up to 50 ms long.
        QVERIFY2(measured >= expectedMs - 1 && measured <= expectedMs + 50,
                 qPrintable(QStringLiteral("%1 ms between the commands").arg(measured)));
        QVERIFY(t.wait(2000));
        QCOMPARE(t.passes(), 1);
        QVERIFY(t.failure().isEmpty());
    }

    // A cycle queues one pass at a time, so a script without waits never builds a backlog,
    // and a stop takes effect in the middle of a pass.
    void cycleHoldsOnePassAtATime()
    {
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(15);
        WirePeer peer(kEnd);
        QVERIFY(peer.connect(link));
        CTestThread t(&link);
        QVERIFY(t.start(true, QStringLiteral("01 aa\n02 aa\n03 aa")));
        size_t most = 0;
        QElapsedTimer running;
        running.start();
        // Samples the link queue while reading in 2 ms slices until ten commands arrive or five
        // seconds pass; at most three queued items means never more than one pass of three.
        while (peer.count() < 10 && running.elapsed() < 5000) {
            most = qMax(most, link.QueuedItems());
            peer.readFor(2);
        }
        QVERIFY2(most <= 3, qPrintable(QStringLiteral("%1 items queued").arg(most)));
        t.stop();
        QVERIFY(t.wait(1000));
        QCOMPARE(link.QueuedItems(), size_t(0));
        const int atStop = peer.count();
        // At most one command may still arrive after the stop, and the queue is empty at once.
        QVERIFY(peer.readFor(200) - atStop <= 1);
        QVERIFY(t.passes() >= 3);
        // Each command is two bytes, so the first bytes at even offsets must cycle 1, 2, 3,
        // showing every pass went out whole and in order.
        for (int i = 0; i + 1 < peer.bytes.size(); i += 2)
            QCOMPARE(int(peer.bytes.at(i)), 1 + (i / 2) % 3);
    }

    void commandsReachTheSimulatorInOrderAndSpaced()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("s.data"));
        // A send, a 300 ms wait, a send, a 150 ms wait with a full-width colon and upper case, and
        // a last send that the simulator records as text.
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
        // The simulator records asynchronously, so the test polls until three records are in, then
        // checks that no more came.
        QTRY_VERIFY_WITH_TIMEOUT((rec = sim.records()).size() >= 3, 5000);
        QCOMPARE(rec.size(), 3);
        QCOMPARE(rec[0].value(QStringLiteral("hex")).toString(), QStringLiteral("d511ff1001aa"));
        QCOMPARE(rec[1].value(QStringLiteral("hex")).toString(), QStringLiteral("d511ff1000aa"));
        QCOMPARE(rec[2].value(QStringLiteral("text")).toString(), QStringLiteral("<com>"));
        const qint64 t0 = rec[0].value(QStringLiteral("t_us")).toInteger();
        const qint64 t1 = rec[1].value(QStringLiteral("t_us")).toInteger();
        const qint64 t2 = rec[2].value(QStringLiteral("t_us")).toInteger();
        // Timestamps are in microseconds; 280000 and 130000 leave 20 ms slack below the 300 and
        // 150 ms waits.
        QVERIFY2(t1 - t0 >= 280000, qPrintable(QString::number(t1 - t0)));
        QVERIFY2(t2 - t1 >= 130000, qPrintable(QString::number(t2 - t1)));

        // A refused script: exit 1, the line named, nothing sent.
        QVERIFY(TestScript::Save(script, QStringLiteral("01\nwait:10\nff 1x")).isEmpty());
        const TestUtil::RunResult bad =
            TestUtil::Run(ctl, base + QStringList {script, QStringLiteral("--tcp"), sim.tcp()}, 20000);
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.err.contains("Line 3"), bad.err.constData());
        QTest::qWait(200);
        // After 200 ms the simulator still has only the three earlier records, so even the valid
        // first line of the refused script was not sent.
        QCOMPARE(sim.records().size(), 3);
    }

    // Ctrl+C or TERM ends a cyclic run with the pass being sent dropped from the queue, and the
    // exit code says which signal it was.
    void interruptStopsACyclicRun_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<int>("exitCode");
        // The expected exit codes are 128 plus the signal number: 2 for SIGINT gives 130, 15 for
        // SIGTERM gives 143.
        QTest::newRow("Ctrl+C") << int(SIGINT) << 130;
        QTest::newRow("TERM") << int(SIGTERM) << 143;
    }
    void interruptStopsACyclicRun()
    {
        QFETCH(int, sig);
        QFETCH(int, exitCode);
        // 20 commands 100 ms apart: a pass is two seconds on the line.
        CLocalConfig::Instance()->SetCmdDelay(100);
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("loop.data"));
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("%1 aa").arg(i, 2, 16, QLatin1Char('0'));
        QVERIFY(TestScript::Save(script, lines.join(QLatin1Char('\n'))).isEmpty());
        WirePeer peer(kEnd);
        QProcess p;
        p.start(TestUtil::Program(QStringLiteral("wallctl")),
                {QStringLiteral("--data-dir"), m_data.path(), QStringLiteral("run-script"), script,
                 QStringLiteral("--cycle"), QStringLiteral("--tcp"),
                 QStringLiteral("127.0.0.1:%1").arg(peer.port())});
        QVERIFY(p.waitForStarted(5000));
        QVERIFY(peer.accept(5000));
        // Three commands in means the run is in the middle of a pass when the signal arrives.
        QCOMPARE(peer.readUntil(3, 5000), 3);
        ::kill(static_cast<pid_t>(p.processId()), sig);
        const int atSignal = peer.count();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        // The process exits normally rather than by the signal, with its own exit code and
        // "stopped" on stdout.
        QVERIFY(p.readAllStandardOutput().contains("stopped"));
        // The rest of the pass was dropped, not sent before the end.
        const int atEnd = peer.readFor(300);
        // At most one command may arrive after the signal, so the rest of the pass was not sent
        // before the exit.
        QVERIFY2(atEnd - atSignal <= 1,
                 qPrintable(QStringLiteral("%1 after the signal").arg(atEnd - atSignal)));
        CLocalConfig::Instance()->SetCmdDelay(150);
    }
};

QTEST_MAIN(TestTestScript)
#include "tst_testscript.moc"
