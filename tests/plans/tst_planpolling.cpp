/*
 * Unit tests for CPlanPolling and its dialog CWndYuanCyclic, which cycle through chosen plan slots
 * at a typed interval. Most tests replace the timer with ManualTicker, so each tick is fired by
 * hand. Output is captured in m_sent, which both CPlanCore's text outlet and the protocol sender's
 * sink append to. In control-system mode each tick sends a matrix recall string and a screen
 * packet for the next slot; in processor mode one loop command is sent at start and a stop command
 * on stop or close. One test drives a real CCommunProc link and WirePeer to check that only one
 * recall job is in flight at a time.
 */
#include "common/WirePeer.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "plans/PlanCore.h"
#include "plans/PlanFile.h"
#include "plans/PlanNames.h"
#include "plans/PlanPolling.h"
#include "plans/ui/WndYuanCyclic.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A ticker the test fires by hand.
class ManualTicker : public CPlanTicker
{
public:
    // Besides marking the ticker active, this records the interval and counts starts, so a test
    // can see when the polling code restarts the ticker, for example after a recall has left the
    // line.
    void Start(int ms) override
    {
        interval = ms;
        active = true;
        ++starts;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    // Returns the fixed remaining value while active and -1 once stopped; the tests expect
    // MsToNext to pass both through unchanged.
    int RemainingMs() const override { return active ? remaining : -1; }
    // The signal is emitted directly, so the polling object's reaction has already run when fire
    // returns and the next check sees its effect.
    void fire() { emit SigTick(); }

    // Stays -1 until Start is called; afterwards it holds milliseconds, for example 4000 for a
    // typed interval of 4.
    int interval = -1;
    int starts = 0;
    // Fixed countdown reported while active; the round-robin test expects MsToNext to return
    // exactly 2400.
    int remaining = 2400;
    bool active = false;
};

} // namespace

class TestPlanPolling : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every outgoing command in textual form and in send order; init clears it before each test.
    QStringList m_sent;
    std::unique_ptr<CProtocolSender> m_sender;
    // Built once in initTestCase and shared by every test that does not build its own link and
    // core.
    std::unique_ptr<CPlanCore> m_core;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }

    static QString toast()
    {
        // A hidden leftover message reads as empty, so only a toast still on screen counts.
        return CLucencyMsg::Instance()->isVisible() ? CLucencyMsg::Instance()->Text() : QString();
    }

    // A polling object with a manual ticker, in the given mode.
    std::unique_ptr<CPlanPolling> polling(int mode, ManualTicker **ticker)
    {
        // The raw pointer is taken before ownership moves into CPlanPolling, so the test can fire
        // the ticker and read its fields while the returned object lives.
        auto t = std::make_unique<ManualTicker>();
        *ticker = t.get();
        return std::make_unique<CPlanPolling>(mode, m_core.get(), std::move(t));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Config and plan files written by the tests land in the temporary directory and vanish
        // with it.
        QDir::setCurrent(m_dir.path());
        // Release before LoadConfig forces a fresh config instance that reads from the new current
        // directory.
        CLocalConfig::Release();
        cfg()->LoadConfig();
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        mgr->SetScreenFactory(QStringLiteral("TEMB"));
        // With slot 2 the screen template "E5,num" becomes the packet echoed as "e5 02", and the
        // matrix template below gives "Recall2.", which the round-robin test expects.
        mgr->SetScreenExecYuan(QStringLiteral("E5,num"));
        mgr->SetMatrixExecYuan(QStringLiteral("Recall[NO1]."));
        CProtocolSender::Sink sink;
        sink.queue = [this](const QByteArray &b, quint32) {
            // Bytes starting with 'R' are kept as Latin-1 text and anything else is stored as a
            // trimmed hex echo, so m_sent holds "Recall2." and "e5 02" side by side.
            m_sent << (b.startsWith('R') ? QString::fromLatin1(b) : TemplateEngine::EchoHex(b).trimmed());
        };
        m_sender = std::make_unique<CProtocolSender>(
            sink, mgr, [] { return 0; }, [](int o) { return o; });
        CPlanCore::Outlets out;
        out.sendCmd = [this](const QString &c) { m_sent << c; };
        out.sender = m_sender.get();
        out.screenFactory = [mgr] { return mgr->GetScreenFactory(); };
        m_core = std::make_unique<CPlanCore>(out);
        // Control mode gets slots 2, 5 and 9 and processor mode gets 1, 4 and 7, so each dialog
        // shows three check boxes with labels such as Cam2 or Lobby4.
        for (int s : {2, 5, 9})
            Plans::StoreName(Plans::ControlSystem, s, QStringLiteral("Cam%1").arg(s));
        for (int s : {1, 4, 7})
            Plans::StoreName(Plans::Processor, s, QStringLiteral("Lobby%1").arg(s));
    }
    // Keeps each test's assertions on m_sent independent of earlier tests.
    void init() { m_sent.clear(); }

    void intervalRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        using E = CPlanPolling::StartError;
        // The rows pin the bounds: 3 seconds is the least accepted interval, 86400 the most, and
        // 86401 is too long.
        QTest::newRow("2 s") << "2" << int(E::IntervalTooShort);
        QTest::newRow("3 s") << "3" << int(E::None);
        QTest::newRow("letters read as 0") << "abc" << int(E::IntervalTooShort);
        QTest::newRow("empty") << "" << int(E::IntervalTooShort);
        QTest::newRow("negative") << "-5" << int(E::IntervalTooShort);
        QTest::newRow("a day") << "86400" << int(E::None);
        QTest::newRow("more than a day") << "86401" << int(E::IntervalTooLong);
        // A number past the int range is expected to be refused as too short, not as too long.
        QTest::newRow("past int") << "99999999999" << int(E::IntervalTooShort);
    }
    void intervalRules()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        ManualTicker *ticker = nullptr;
        auto p = polling(Plans::ControlSystem, &ticker);
        // The checks below treat a result of 0 as success, so they depend on None converting to 0.
        QCOMPARE(int(p->Start(CPlanPolling::ParseInterval(typed), {2, 5})), expected);
        QCOMPARE(p->IsRunning(), expected == 0);
        QCOMPARE(ticker->active, expected == 0);
        if (expected != 0)
            QVERIFY(m_sent.isEmpty());
    }

    void atLeastTwoPlans()
    {
        ManualTicker *ticker = nullptr;
        auto p = polling(Plans::ControlSystem, &ticker);
        // A single slot and an empty list are both refused before anything is sent.
        QCOMPARE(p->Start(3, {2}), CPlanPolling::StartError::TooFewPlans);
        QCOMPARE(p->Start(3, {}), CPlanPolling::StartError::TooFewPlans);
        QVERIFY(m_sent.isEmpty());
        QCOMPARE(p->Start(3, {2, 5}), CPlanPolling::StartError::None);
    }

    void controlPollingRunsRoundRobin()
    {
        ManualTicker *ticker = nullptr;
        auto p = polling(Plans::ControlSystem, &ticker);
        // The interval is given in seconds and reaches the ticker in milliseconds.
        QCOMPARE(p->Start(4, {2, 5}), CPlanPolling::StartError::None);
        QCOMPARE(ticker->interval, 4000);
        // The first recall comes at once, without waiting for the timer.
        QCOMPARE(m_sent, (QStringList {"Recall2.", "e5 02"}));
        QCOMPARE(p->CurrentSlot(), 2);
        QCOMPARE(p->NextSlot(), 5);
        QCOMPARE(p->MsToNext(), 2400);
        // Three ticks show slots 5, 2 and 5: the list wraps round, and with the first recall that
        // makes four recalls of two commands each.
        ticker->fire();
        ticker->fire();
        ticker->fire();
        QCOMPARE(m_sent, (QStringList {"Recall2.", "e5 02", "Recall5.", "e5 05", "Recall2.", "e5 02",
                                       "Recall5.", "e5 05"}));
        QCOMPARE(p->CurrentSlot(), 5);
        // The late tick below is delivered even though the ticker is stopped, so the polling
        // object itself must ignore it.
        p->Stop();
        QVERIFY(!ticker->active);
        ticker->fire(); // a late tick after stop does nothing
        QCOMPARE(m_sent.size(), 8);
    }

    void processorPollingIsOneLoopCommand()
    {
        ManualTicker *ticker = nullptr;
        auto p = polling(Plans::Processor, &ticker);
        QCOMPARE(p->Start(3, {1, 4, 7}), CPlanPolling::StartError::None);
        // The loop command holds the interval, the number of slots and the slots themselves: 3
        // seconds, 3 slots, then 1, 4, 7.
        QCOMPARE(m_sent, QStringList {"<loop,3,3,1,4,7>"});
        // The processor cycles by itself; the ticker only follows it for the display.
        QCOMPARE(p->CurrentSlot(), 1);
        // A tick only moves the displayed slot forward; the unchanged size below shows that
        // nothing is sent.
        ticker->fire();
        QCOMPARE(p->CurrentSlot(), 4);
        QCOMPARE(p->NextSlot(), 7);
        QCOMPARE(m_sent.size(), 1);
        p.reset(); // closing stops it
        QCOMPARE(m_sent, (QStringList {"<loop,3,3,1,4,7>", "<loop,0>"}));
    }

    void timerTickerCountsDown()
    {
        // No ticker is passed here, and the checks below expect a countdown in real time.
        CPlanPolling p(Plans::ControlSystem, m_core.get());
        QCOMPARE(p.Start(3, {2, 5}), CPlanPolling::StartError::None);
        // The window allows for the time spent between Start and this check, just below 3000 ms.
        QVERIFY(p.MsToNext() > 2500 && p.MsToNext() <= 3000);
        QTest::qWait(700);
        // After about 700 ms roughly 2300 ms should remain; the wider window tolerates scheduling
        // delays.
        QVERIFY2(p.MsToNext() > 1500 && p.MsToNext() <= 2400, qPrintable(QString::number(p.MsToNext())));
        p.Stop();
        QCOMPARE(p.MsToNext(), -1);
        // The dialog's line counts down with it.
        CWndYuanCyclic dlg(Plans::ControlSystem, m_core.get());
        dlg.CheckBoxes()[0]->setChecked(true);
        dlg.CheckBoxes()[1]->setChecked(true);
        dlg.IntervalEdit()->setText(QStringLiteral("3"));
        dlg.PollingButton()->click();
        // The label reads "3 s" right after start and must drop to "2 s" within 1900 ms with no
        // tick, so it is refreshed during the countdown and not only on ticks.
        QCOMPARE(dlg.StateLabel()->text(), QStringLiteral("On the wall: Cam2. Next: Cam5 in 3 s"));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.StateLabel()->text(),
                                  QStringLiteral("On the wall: Cam2. Next: Cam5 in 2 s"), 1900);
    }

    void dialogPollsAndStops()
    {
        auto t = std::make_unique<ManualTicker>();
        ManualTicker *ticker = t.get();
        // The dialog takes ownership of the ticker; the raw pointer above is what the test fires.
        CWndYuanCyclic dlg(Plans::ControlSystem, m_core.get(), std::move(t));
        dlg.show();
        QVERIFY(dlg.isModal());
        const QList<QCheckBox *> boxes = dlg.CheckBoxes();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0]->text(), QStringLiteral("Cam2"));
        QCOMPARE(boxes[2]->text(), QStringLiteral("Cam9"));
        for (QCheckBox *b : boxes)
            QCOMPARE(b->objectName(), QStringLiteral("CheckCommYuan"));
        QCOMPARE(dlg.IntervalEdit()->objectName(), QStringLiteral("EdtYuan"));
        QCOMPARE(dlg.IntervalEdit()->placeholderText(),
                 QStringLiteral("The polling interval must not be less than 3 seconds"));
        // The Stop button stays hidden until polling starts.
        QVERIFY(!dlg.StopButton()->isVisible());

        // Refusals leave it idle with their toasts.
        dlg.IntervalEdit()->setText(QStringLiteral("2"));
        boxes[0]->setChecked(true);
        boxes[2]->setChecked(true);
        dlg.PollingButton()->click();
        // Slots 2 and 9 are checked, so only the 2-second interval is at fault.
        QCOMPARE(toast(), QStringLiteral("The polling interval must not be less than 3 seconds"));
        dlg.IntervalEdit()->setText(QStringLiteral("3"));
        boxes[2]->setChecked(false);
        // The interval is now accepted, but with one box left the plan-count rule refuses.
        dlg.PollingButton()->click();
        QCOMPARE(toast(), QStringLiteral("At least 2 schemes should be selected for polling"));
        QVERIFY(m_sent.isEmpty());

        boxes[1]->setChecked(true);
        // CheckedSlots returns slot numbers, not box positions: boxes 0 and 1 map to slots 2 and
        // 5.
        QCOMPARE(dlg.CheckedSlots(), (QList<int> {2, 5}));
        dlg.PollingButton()->click();
        // While polling, Stop replaces Polling and Cancel and the boxes are disabled, so the
        // selection cannot change during a run.
        QVERIFY(dlg.StopButton()->isVisible());
        QVERIFY(!dlg.PollingButton()->isVisible());
        QVERIFY(!dlg.CancelButton()->isVisible());
        QVERIFY(!boxes[0]->isEnabled());
        QCOMPARE(dlg.StateLabel()->text(), QStringLiteral("On the wall: Cam2. Next: Cam5 in 3 s"));
        ticker->fire();
        // One tick swaps current and next; ManualTicker's 2400 ms still shows as 3 s.
        QCOMPARE(dlg.StateLabel()->text(), QStringLiteral("On the wall: Cam5. Next: Cam2 in 3 s"));

        dlg.StopButton()->click();
        QVERIFY(!ticker->active);
        QVERIFY(dlg.PollingButton()->isVisible());
        QVERIFY(dlg.CancelButton()->isVisible());
        QCOMPARE(dlg.StateLabel()->text(), QStringLiteral("Not polling"));

        // Closing while polling stops the timer.
        dlg.PollingButton()->click();
        QVERIFY(ticker->active);
        // Rejecting the dialog stops both the ticker and the polling object.
        dlg.reject();
        QVERIFY(!ticker->active);
        QVERIFY(!dlg.Polling()->IsRunning());
    }

    void processorDialogSendsLoopStopOnClose()
    {
        {
            CWndYuanCyclic dlg(Plans::Processor, m_core.get(), std::make_unique<ManualTicker>());
            dlg.show();
            QCOMPARE(dlg.CheckBoxes().size(), 3);
            for (QCheckBox *b : dlg.CheckBoxes())
                b->setChecked(true);
            dlg.IntervalEdit()->setText(QStringLiteral("3"));
            dlg.PollingButton()->click();
            // Starting sends only the loop command; processor mode sends nothing per tick.
            QCOMPARE(m_sent, QStringList {"<loop,3,3,1,4,7>"});
            dlg.StopButton()->click();
            QCOMPARE(m_sent, (QStringList {"<loop,3,3,1,4,7>", "<loop,0>"}));
            m_sent.clear();
            // Cancel stops a loop the processor may still run from before.
            dlg.CancelButton()->click();
            // Cancel sends "<loop,0>" again even though polling was already stopped.
            QCOMPARE(m_sent, QStringList {"<loop,0>"});
            QVERIFY(!dlg.isVisible());
        }
        m_sent.clear();
        // Closed in any other way while polling: stopped too.
        CWndYuanCyclic dlg(Plans::Processor, m_core.get(), std::make_unique<ManualTicker>());
        dlg.show();
        dlg.CheckBoxes()[0]->setChecked(true);
        dlg.CheckBoxes()[1]->setChecked(true);
        dlg.IntervalEdit()->setText(QStringLiteral("5"));
        dlg.PollingButton()->click();
        dlg.close();
        // Two slots at 5 seconds give "<loop,5,2,1,4>", and close() adds the stop command.
        QCOMPARE(m_sent, (QStringList {"<loop,5,2,1,4>", "<loop,0>"}));
    }

    // Control-mode polling of two 64-window NEV plans over a slow line: a recall is one job of
    // 129 items; a tick while it is still being sent queues nothing and the dialog says it
    // waits; once it is out the plan gets its whole interval; Stop cancels the recall being
    // sent, leaving at most the item on the line.
    void pollingHoldsOneRecallAtATime()
    {
        CProtocolMgr *mgr = CProtocolMgr::Instance();
        // The NEV factory holds for this test only; the last statement restores TEMB so later
        // tests see the setup from initTestCase.
        mgr->SetScreenFactory(CPlanCore::NevFactory());
        // Two packets a window, each ending in AA (no screen number in them, so no other AA).
        mgr->SetMixScreen(QStringLiteral("D5,1x,1y,AA;D6,2x,2y,AA"));
        QList<PlanFile::Item> windows;
        // The 64 windows fill an 8 by 8 grid: window n sits at column n%8 and row n/8 with output
        // n+1, so n=10 is at (2,1) on output 11.
        for (int n = 0; n < 64; ++n) {
            PlanFile::Item i;
            i.startOutNo = i.endOutNo = n + 1;
            i.startX = i.endX = n % 8;
            i.startY = i.endY = n / 8;
            i.uri = QStringLiteral("HDMI1");
            i.row = i.col = 8;
            windows << i;
        }
        // Both plan files go into the temporary directory, which baseDir below points the core at.
        for (int slot : {2, 5})
            QVERIFY(PlanFile::Write(m_dir.path(), slot, windows).ok());
        constexpr int kRecallItems = 1 + 64 * 2;
        // The peer counts only the packets, 128 per recall, while the link's queue may hold the
        // full 129-item job.
        constexpr int kPacketsPerRecall = 64 * 2;

        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeControlSystem);
        link.SetGapOverride(4);
        WirePeer peer('\xaa');
        QVERIFY(peer.connect(link));
        CProtocolSender sender(
            ProtocolLink::SinkFor(&link), mgr, [] { return 0; }, [](int o) { return o; });
        CPlanCore::Outlets out;
        out.sendCmd = [&link](const QString &c) { link.SendCmd(c); };
        out.sender = &sender;
        out.screenFactory = [mgr] { return mgr->GetScreenFactory(); };
        // Only this core gets baseDir and a link; the shared m_core has neither.
        out.baseDir = m_dir.path();
        out.link = &link;
        CPlanCore core(out);

        auto t = std::make_unique<ManualTicker>();
        ManualTicker *ticker = t.get();
        CWndYuanCyclic dlg(Plans::ControlSystem, &core, std::move(t));
        CPlanPolling *polling = dlg.Polling();
        QSignalSpy waiting(polling, &CPlanPolling::SigWaitingChanged);
        QSignalSpy done(&link, &CCommunProc::SigJobDone);
        dlg.CheckBoxes()[0]->setChecked(true);
        dlg.CheckBoxes()[1]->setChecked(true);
        dlg.IntervalEdit()->setText(QStringLiteral("3"));
        dlg.PollingButton()->click();
        const quint64 first = polling->Job();
        // A nonzero job id means a recall is in flight.
        QVERIFY(first != 0);
        QVERIFY(link.QueuedItems() <= size_t(kRecallItems));

        // Ticks while plan 2 is still on its way: nothing more is queued.
        for (int i = 0; i < 3; ++i) {
            ticker->fire();
            QVERIFY(link.QueuedItems() <= size_t(kRecallItems));
        }
        QVERIFY(polling->IsWaiting());
        QCOMPARE(polling->CurrentSlot(), 2);
        QCOMPARE(polling->Job(), first);
        QVERIFY2(dlg.StateLabel()->text().startsWith(QStringLiteral("Waiting: Cam2 is still being sent")),
                 qPrintable(dlg.StateLabel()->text()));
        // Ticks during the wait do not restart the ticker; it still shows only its first start.
        QCOMPARE(ticker->starts, 1);

        // Out on the line: the wait ends and plan 2 gets a whole interval from now.
        QVERIFY(waiting.wait(10000));
        // The last SigWaitingChanged carries false once plan 2 has left the line.
        QCOMPARE(waiting.last().first().toBool(), false);
        QCOMPARE(peer.readUntil(kPacketsPerRecall, 2000), kPacketsPerRecall);
        // The single restart gives plan 2 a full interval counted from the end of sending.
        QCOMPARE(ticker->starts, 2);
        // A job id of 0 means no recall is in flight.
        QCOMPARE(polling->Job(), quint64(0));
        QCOMPARE(dlg.StateLabel()->text(), QStringLiteral("On the wall: Cam2. Next: Cam5 in 3 s"));

        ticker->fire();
        QCOMPARE(polling->CurrentSlot(), 5);
        const quint64 second = polling->Job();
        QVERIFY(second != 0 && second != first);
        // The count is cumulative: waiting for 134 packets means 6 of plan 5's packets are out, so
        // Stop lands in the middle of that recall.
        QCOMPARE(peer.readUntil(kPacketsPerRecall + 6, 3000), kPacketsPerRecall + 6);
        dlg.StopButton()->click();
        // Stop removes everything still queued for the cancelled recall.
        QCOMPARE(link.QueuedItems(), size_t(0));
        const int atStop = peer.count();
        // At most one more packet may arrive after Stop: the item that was already on the line.
        QVERIFY2(peer.readFor(300) - atStop <= 1, qPrintable(QString::number(peer.count() - atStop)));
        // The cancelled job still reports SigJobDone with its own id.
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty() && done.last().first().toULongLong() == second, 2000);
        QVERIFY(done.last().at(3).toInt() > 0);
        QVERIFY(!link.JobPending(second));

        mgr->SetScreenFactory(QStringLiteral("TEMB"));
    }

    void dialogSpeaksChinese()
    {
        // Switching the language at run time retranslates the dialog; the end of the test switches
        // back to English.
        Language::Apply(QStringLiteral("zh_CN"));
        CWndYuanCyclic dlg(Plans::ControlSystem, m_core.get(), std::make_unique<ManualTicker>());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("预案设置"));
        QCOMPARE(dlg.PollingButton()->text(), QStringLiteral("轮询"));
        QCOMPARE(dlg.StopButton()->text(), QStringLiteral("停止轮询"));
        QCOMPARE(dlg.CancelButton()->text(), QStringLiteral("关闭"));
        QCOMPARE(dlg.IntervalEdit()->placeholderText(), QStringLiteral("轮询间隔时间不得小于3秒"));
        dlg.IntervalEdit()->setText(QStringLiteral("3"));
        dlg.PollingButton()->click();
        // The interval is valid but no box is checked, so the plan-count toast appears in Chinese.
        QCOMPARE(toast(), QStringLiteral("轮询至少需要选择2个预案"));
        Language::Apply(QStringLiteral("en"));
        // The text is polled here rather than compared once.
        QTRY_COMPARE(dlg.PollingButton()->text(), QStringLiteral("Polling"));
    }
};

QTEST_MAIN(TestPlanPolling)
#include "tst_planpolling.moc"
