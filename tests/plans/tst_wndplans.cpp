/*
 * Tests CWndMain's plan buttons for saving, deleting, recalling and polling, plus the wallctl
 * command-line tool, all working on one shared data directory. Before each test, setNames puts the
 * per-mode name store into the state that test needs, so tests do not depend on each other's
 * leftovers. Toasts are read from the single CLucencyMsg instance after resetToast blanks it. The
 * simulator tests start a SimProcess that records every frame it receives to a JSONL file, and
 * their assertions read that record back to check what was sent and in what order. Tests that
 * switch the language or the main window's mode switch it back at the end.
 */
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/ProcessorLinkUp.h"
#include "plans/PlanFile.h"
#include "plans/PlanNames.h"
#include "plans/PlanPolling.h"
#include "plans/ui/WndYuanCyclic.h"
#include "plans/ui/WndYuanSet.h"
#include "protocols/ProtocolMgr.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "sim/SimHarness.h"
#include "wall/ui/MixCanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The main window's plan buttons, their dialogs and toasts, and a processor plan saved and
// recalled at the simulator through the console and through wallctl.
class TestWndPlans : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Obtained from the CMainFrame instance in initTestCase; the test never deletes it.
    CWndMain *m_main = nullptr;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }
    // Unlike the polling test, this reads the text even when the message is hidden, so checks call
    // resetToast first.
    static QString toast() { return CLucencyMsg::Instance()->Text(); }

    // Only slots whose stored name differs are touched: each is cleared, then given the wanted
    // name if there is one. An empty map therefore clears every slot from kFirstSlot to kLastSlot,
    // and each store must return None.
    void setNames(int mode, const QMap<int, QString> &names)
    {
        for (int s = Plans::kFirstSlot; s <= Plans::kLastSlot; ++s) {
            const QString want = names.value(s);
            if (Plans::Names(mode).value(s) != want) {
                Plans::ClearName(mode, s);
                if (!want.isEmpty())
                    QCOMPARE(Plans::StoreName(mode, s, want), Plans::NameError::None);
            }
        }
    }
    // After this empty message, toast() returns an empty string until the code under test shows a
    // new one.
    void resetToast() { CLucencyMsg::Instance()->ShowMsg(QString(), nullptr, 1); }

    // Collects each recorded frame's "text" field; frames recorded only as "hex" contribute empty
    // strings.
    static QStringList recorded(const QString &record)
    {
        QStringList out;
        for (const QJsonObject &o : ReadRecord(record))
            out << o.value(QStringLiteral("text")).toString();
        return out;
    }
    // Every call gets the temporary directory as --data-dir plus the "plan" subcommand, so wallctl
    // sees the same config and names as the console.
    TestUtil::RunResult wallctl(const QStringList &args)
    {
        return TestUtil::Run(
            TestUtil::Program(QStringLiteral("wallctl")),
            QStringList {QStringLiteral("--data-dir"), m_dir.path(), QStringLiteral("plan")} + args);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        cfg()->LoadConfig();
        // Language 1 gives the English texts the tests expect; dialogInChinese uses 0 for Chinese.
        cfg()->SetLanguage(1);
        Language::Apply(Language::ConfiguredLocale());
        m_main = CMainFrame::Instance()->GetWndMain();
        m_main->LinkUp()->SetTestInterval(600);
        m_main->ApplyRights(true, false);
        m_main->ApplyMode(CMainFrame::ModeProcessor);
        m_main->show();
    }

    void saveProposesTheLowestFreeSlot()
    {
        setNames(Plans::Processor, {{1, QStringLiteral("Morning")}, {2, QStringLiteral("Noon")}});
        CWndYuanSet *dlg = m_main->YuanSetDialog();
        QSignalSpy confirmed(dlg, &CWndYuanSet::SigConfirm);
        m_main->SlotBtnSaveAsClicked();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->GetKind(), CWndYuanSet::SaveMode);
        // Slots 1 and 2 are taken, so the lowest free slot, 3, is proposed with the default name
        // Plan3.
        QCOMPARE(dlg->Slot(), 3);
        QCOMPARE(dlg->NameEdit()->text(), QStringLiteral("Plan3"));
        QCOMPARE(dlg->TitleLabel()->text(), QStringLiteral("Plan to save"));
        QVERIFY(dlg->NameEdit()->isVisibleTo(dlg));
        QVERIFY(!dlg->PlanCombo()->isVisibleTo(dlg));

        struct Case
        {
            QString typed;
            QString toast;
        };
        // A blank-only name gets the same toast as an empty one, while a duplicate gets its own.
        const Case refused[] = {{QStringLiteral("   "), QStringLiteral("Please enter the name of the plan")},
                                {QString(), QStringLiteral("Please enter the name of the plan")},
                                {QStringLiteral("Noon"), QStringLiteral("The plan name already exists")}};
        for (const Case &c : refused) {
            resetToast();
            dlg->NameEdit()->setText(c.typed);
            dlg->ConfirmButton()->click();
            QCOMPARE(toast(), c.toast);
            // Each refusal keeps the dialog open; the count below shows that SigConfirm was never
            // emitted.
            QVERIFY(dlg->isVisible());
        }
        QCOMPARE(confirmed.count(), 0);
        // Leading spaces pass the checks and are stored exactly as typed, as the comparison below
        // shows.
        dlg->NameEdit()->setText(QStringLiteral("  Evening"));
        dlg->ConfirmButton()->click();
        QVERIFY(!dlg->isVisible());
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(confirmed.first().first().toInt(), 3);
        QCOMPARE(cfg()->GetProcessorPlanNames().value(3), QStringLiteral("  Evening"));
        // The control system's map is another one.
        QVERIFY(cfg()->GetPlanNames().value(3).isEmpty());
    }

    void sixteenPlansAreTheLimit()
    {
        QMap<int, QString> all;
        for (int s = 1; s <= 16; ++s)
            all[s] = QStringLiteral("P%1").arg(s);
        // With all 16 slots named, saving is refused with a toast and the dialog never opens.
        setNames(Plans::Processor, all);
        resetToast();
        m_main->SlotBtnSaveAsClicked();
        QCOMPARE(toast(), QStringLiteral("The plan exceeded the upper limit by 16"));
        QVERIFY(!m_main->YuanSetDialog()->isVisible());
        // After deleting slot 2 the next save proposes Plan2.
        Plans::ClearName(Plans::Processor, 2);
        // Slot 2 is now the lowest free slot, so it is proposed even though slots 3 to 16 remain
        // taken.
        m_main->SlotBtnSaveAsClicked();
        QCOMPARE(m_main->YuanSetDialog()->Slot(), 2);
        QCOMPARE(m_main->YuanSetDialog()->NameEdit()->text(), QStringLiteral("Plan2"));
        m_main->YuanSetDialog()->CloseButton()->click();
        QVERIFY(!m_main->YuanSetDialog()->isVisible());
    }

    // Names with "&" read as typed in the recall menu and the polling check boxes: no letter is
    // underlined and no "&" vanishes. Qt's own stripping of mnemonics gives the shown text.
    void ampersandsShowAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("R&D") << "R&D";
        QTest::newRow("leading") << "&Start";
        QTest::newRow("trailing") << "Hall&";
        QTest::newRow("doubled") << "A&&B";
        QTest::newRow("spaced") << "Sales & Marketing";
        QTest::newRow("none") << "Lobby";
    }

    void ampersandsShowAsTyped()
    {
        QFETCH(QString, name);
        // A throwaway QAction gives Qt's display form of a label, with mnemonic ampersands
        // stripped; a box label passes only if it was escaped so that this form equals the typed
        // name.
        const auto shown = [](const QString &text) { return QAction(text).iconText(); };
        setNames(Plans::Processor, {{4, name}});
        QMenu *menu = m_main->BuildPlanMenu();
        QVERIFY(menu);
        // Only slot 4 is named, so the menu has one action, carrying the slot number in its data.
        QCOMPARE(menu->actions().size(), 1);
        QAction *a = menu->actions().first();
        QCOMPARE(a->data().toInt(), 4);
        QCOMPARE(a->iconText(), name);
        // An empty mnemonic means no letter of the label would be underlined.
        QVERIFY(QKeySequence::mnemonic(a->text()).isEmpty());
        // Only the check boxes are inspected; polling is never started.
        CWndYuanCyclic dlg(Plans::Processor, m_main->PlanCore());
        const QList<QCheckBox *> boxes = dlg.findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(shown(boxes.first()->text()), name);
        QVERIFY(QKeySequence::mnemonic(boxes.first()->text()).isEmpty());
    }

    // A name of two lines is refused by the dialog with a toast and by wallctl before anything
    // is sent.
    void lineBreakInANameIsRefused()
    {
        setNames(Plans::Processor, {});
        m_main->SlotBtnSaveAsClicked();
        CWndYuanSet *dlg = m_main->YuanSetDialog();
        QVERIFY(dlg->isVisible());
        dlg->NameEdit()->setText(QStringLiteral("Morning\nshift"));
        resetToast();
        dlg->ConfirmButton()->click();
        QCOMPARE(toast(), QStringLiteral("The plan name must be one line"));
        QVERIFY(Plans::NamedSlots(Plans::Names(Plans::Processor)).isEmpty());
        dlg->hide();
        // Exit code 2 is expected for refused arguments here and for slot 17 below, while refusals
        // checked against the store give 1.
        const TestUtil::RunResult r = wallctl({"save", "1", "Morning\nshift", "--tcp", "127.0.0.1:9"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("one line"), r.err.constData());
    }

    void recallMenuAndDeleteDialog()
    {
        setNames(Plans::Processor, {});
        resetToast();
        // With no names, BuildPlanMenu returns null and shows the toast.
        QVERIFY(!m_main->BuildPlanMenu());
        QCOMPARE(toast(), QStringLiteral("The plan is not currently configured！"));
        resetToast();
        m_main->SlotBtnChangeClicked();
        QCOMPARE(toast(), QStringLiteral("The plan is not currently configured！"));
        QVERIFY(!m_main->YuanSetDialog()->isVisible());
        resetToast();
        m_main->SlotBtnCyclicClicked();
        // The polling button's toast is pinned separately; its text differs from the recall and
        // delete toasts.
        QCOMPARE(toast(), QStringLiteral("The plan is not currently configured"));
        // No polling dialog is created when there are no plans.
        QVERIFY(!m_main->YuanCyclicDialog());

        // The names are given out of order, yet the menu lists the slots in ascending order, 2
        // then 5.
        setNames(Plans::Processor, {{5, QStringLiteral("Five")}, {2, QStringLiteral("Two")}});
        QMenu *menu = m_main->BuildPlanMenu();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("Two"));
        QCOMPARE(actions[0]->data().toInt(), 2);
        QCOMPARE(actions[1]->data().toInt(), 5);

        m_main->SlotBtnChangeClicked();
        CWndYuanSet *dlg = m_main->YuanSetDialog();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->GetKind(), CWndYuanSet::DeleteMode);
        QCOMPARE(dlg->TitleLabel()->text(), QStringLiteral("Plan to delete"));
        QCOMPARE(dlg->PlanCombo()->count(), 2);
        QCOMPARE(dlg->PlanCombo()->objectName(), QStringLiteral("CBYuan"));
        // Index 1 is slot 5, so deleting it leaves only slot 2.
        dlg->PlanCombo()->setCurrentIndex(1);
        dlg->ConfirmButton()->click();
        QVERIFY(!dlg->isVisible());
        QCOMPARE(Plans::NamedSlots(Plans::Names(Plans::Processor)), QList<int> {2});
    }

    void dialogInChinese()
    {
        cfg()->SetLanguage(0);
        Language::Apply(Language::ConfiguredLocale());
        setNames(Plans::Processor, {});
        m_main->SlotBtnSaveAsClicked();
        CWndYuanSet *dlg = m_main->YuanSetDialog();
        // The default name proposed for the new slot follows the current language.
        QCOMPARE(dlg->NameEdit()->text(), QStringLiteral("预案1"));
        QTRY_COMPARE(dlg->TitleLabel()->text(), QStringLiteral("预案保存"));
        QCOMPARE(dlg->CloseButton()->text(), QStringLiteral("关闭"));
        QCOMPARE(dlg->ConfirmButton()->text(), QStringLiteral("确认"));
        dlg->NameEdit()->clear();
        dlg->ConfirmButton()->click();
        QCOMPARE(toast(), QStringLiteral("请输入预案名称"));
        dlg->CloseButton()->click();
        resetToast();
        m_main->SlotBtnYuAnClicked();
        QCOMPARE(toast(), QStringLiteral("当前未配置预案！"));
        cfg()->SetLanguage(1);
        Language::Apply(Language::ConfiguredLocale());
        // The open dialog retranslates when the language is switched back.
        QTRY_COMPARE(dlg->TitleLabel()->text(), QStringLiteral("Plan to save"));
    }

    void damagedPlanFileIsReported()
    {
        m_main->ApplyMode(CMainFrame::ModeControlSystem);
        // Control-system mode with the NEV factory is where a plan's layout file is read on
        // recall.
        CProtocolMgr::Instance()->SetScreenFactory(QStringLiteral("NEV"));
        setNames(Plans::ControlSystem, {{4, QStringLiteral("Hall")}});
        QVERIFY(QDir().mkpath(QStringLiteral("Yuan")));
        QFile f(PlanFile::FilePath(QString(), 4));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The XML is cut off in the middle of an element, so the layout cannot be parsed.
        f.write("<?xml version=\"1.0\"?><yuan><item");
        f.close();
        QMenu *menu = m_main->BuildPlanMenu();
        QVERIFY(menu);
        m_main->SlotMenuYuanClick(menu->actions().first());
        // The toast shows the matrix part of the recall still went out while the layout failed.
        QCOMPARE(toast(),
                 QStringLiteral("The layout of plan 4 cannot be read; only the matrix was recalled"));
        // The command log names the file that could not be read.
        QVERIFY(m_main->CommandLog()->toPlainText().contains(QStringLiteral("TEMB-NEV-Yuan-4.xml")));
        // Factory, names and mode are reset so the later tests start from the processor setup.
        CProtocolMgr::Instance()->SetScreenFactory(QString());
        setNames(Plans::ControlSystem, {});
        m_main->ApplyMode(CMainFrame::ModeProcessor);
    }

    void wallctlInTheControlSystem()
    {
        const QString record = m_dir.filePath(QStringLiteral("ctl.jsonl"));
        // Port 0 lets the simulator take a free port, read back with port(); every frame it
        // receives is appended to the record file.
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        const QString ctl = TestUtil::Program(QStringLiteral("wallctl"));
        const QStringList data {QStringLiteral("--data-dir"), m_dir.path()};
        // The sample matrix protocol and a screen protocol with plan frames.
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"protocol", "new", "PlanScreens", "--factory", "TEMB",
                                                        "--save_yuan", "D5,11,11,E1,num,AA", "--exec_yuan",
                                                        "D5,11,11,E2,num,AA"})
                     .exitCode,
                 0);
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"protocol", "new", "NevScreens", "--factory", "NEV"})
                     .exitCode,
                 0);
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"config", "set", "Mix_Protocol/Name", "PlanScreens"})
                     .exitCode,
                 0);
        QCOMPARE(
            TestUtil::Run(ctl, data + QStringList {"config", "set", "Matrix_Protocol/Name", "TextMatrix"})
                .exitCode,
            0);
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"config", "set", "CmdDelay/Delay", "5"}).exitCode, 0);

        const QStringList link {QStringLiteral("--tcp"),    sim.tcp(),
                                QStringLiteral("--mode"),   QStringLiteral("control"),
                                QStringLiteral("--listen"), QStringLiteral("0")};
        // Save and recall of slot 4 each send a text matrix command and a screen packet.
        TestUtil::RunResult r = wallctl(QStringList {"save", "4", "Hall"} + link);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        r = wallctl(QStringList {"recall", "4"} + link);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // Four frames are expected: the text save, the save packet, the text recall and the recall
        // packet.
        QTRY_COMPARE_WITH_TIMEOUT(ReadRecord(record).size(), 4, 5000);
        const QList<QJsonObject> rec = ReadRecord(record);
        QCOMPARE(rec[0].value(QStringLiteral("text")).toString(), QStringLiteral("Save04."));
        // With slot 4, "num" in "D5,11,11,E1,num,AA" becomes 04, giving d51111e104aa; the exec
        // frame likewise gives d51111e204aa.
        QCOMPARE(rec[1].value(QStringLiteral("hex")).toString(), QStringLiteral("d51111e104aa"));
        QCOMPARE(rec[2].value(QStringLiteral("text")).toString(), QStringLiteral("Recall04."));
        QCOMPARE(rec[3].value(QStringLiteral("hex")).toString(), QStringLiteral("d51111e204aa"));
        r = wallctl({QStringLiteral("list"), QStringLiteral("--mode"), QStringLiteral("control")});
        QCOMPARE(r.out, QByteArray("4 Hall\n"));

        // NEV screens keep their layout in the console's wall: wallctl cannot save one.
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"config", "set", "Mix_Protocol/Name", "NevScreens"})
                     .exitCode,
                 0);
        r = wallctl(QStringList {"save", "5", "Lobby"} + link);
        // The NEV save is refused with exit 1; the list and the record below show nothing was
        // stored or sent.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("NEV"));
        r = wallctl({QStringLiteral("list"), QStringLiteral("--mode"), QStringLiteral("control")});
        QCOMPARE(r.out, QByteArray("4 Hall\n"));
        QCOMPARE(ReadRecord(record).size(), 4);
        // An empty protocol name clears the mix protocol setting again.
        QCOMPARE(TestUtil::Run(ctl, data + QStringList {"config", "set", "Mix_Protocol/Name", ""}).exitCode,
                 0);
        // Deleting slot 4 leaves the control-system names empty for later tests.
        QCOMPARE(wallctl({QStringLiteral("delete"), QStringLiteral("4"), QStringLiteral("--mode"),
                          QStringLiteral("control")})
                     .exitCode,
                 0);
        // The console's own store reads the file again, as at its next start.
        CLocalConfig::Release();
        cfg()->LoadConfig();
    }

    void processorPlanAtTheSimulator()
    {
        const QString record = m_dir.filePath(QStringLiteral("sim.jsonl"));
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--record"), record});
        QVERIFY(sim.port() != 0);
        // Serial is off and the network points at the simulator's port, so Connect reaches the
        // simulator.
        cfg()->SetSerialOpen(0);
        cfg()->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg()->SetNetPort(sim.port());
        setNames(Plans::Processor, {});
        SimClient direct;
        QVERIFY(direct.connectTo(sim.port()));
        // Two windows are created directly at the simulator, giving the console a layout to read
        // back and save.
        direct.exchange("<new,1,1,1,0,0,1920,1080><new,2,2,1,1920,1080,1920,1080>");

        m_main->SlotBtnConnectClicked();
        // The link must be confirmed first, then the canvas must show both windows read from the
        // wall.
        QTRY_COMPARE_WITH_TIMEOUT(m_main->LinkUp()->GetState(), CProcessorLinkUp::State::Confirmed, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->Canvas()->Model().Windows().size(), 2, 5000);
        // All four plan buttons must be visible once connected in processor mode.
        for (const char *name : {"BtnYuAn", "BtnSaveAs", "BtnChange", "BtnCyclic"}) {
            auto *b = m_main->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(b && b->isVisibleTo(m_main), name);
        }

        // Save the layout as plan 1 through the dialog.
        m_main->SlotBtnSaveAsClicked();
        m_main->YuanSetDialog()->NameEdit()->setText(QStringLiteral("Two windows"));
        m_main->YuanSetDialog()->ConfirmButton()->click();
        // All processor names were cleared, so the dialog proposes slot 1 and "<save,1>" is sent.
        QTRY_VERIFY_WITH_TIMEOUT(recorded(record).contains(QStringLiteral("<save,1>")), 5000);

        // Change the wall, then recall the plan from the menu.
        direct.exchange("<clear>");
        // Syncing reads back the cleared wall, so the canvas shows no windows before the recall.
        m_main->SlotBtnSyncClicked();
        QTRY_COMPARE_WITH_TIMEOUT(m_main->Canvas()->Model().Windows().size(), 0, 5000);
        QMenu *menu = m_main->BuildPlanMenu();
        QVERIFY(menu);
        m_main->SlotMenuYuanClick(menu->actions().first());
        QTRY_COMPARE_WITH_TIMEOUT(m_main->Canvas()->Model().Windows().size(), 2, 5000);
        QCOMPARE(direct.exchange("<win_sync>").size(), 2);
        const QStringList sent = recorded(record);
        // The frame recorded right after "<load,1>" must be "<win_sync>", so the console reads the
        // wall back immediately after recalling; load > 0 requires earlier frames.
        const int load = static_cast<int>(sent.indexOf(QStringLiteral("<load,1>")));
        QVERIFY(load > 0);
        QCOMPARE(sent.value(load + 1), QStringLiteral("<win_sync>"));

        // The same through wallctl, as a scheduled job runs it.
        direct.exchange("<clear>");
        QCOMPARE(direct.exchange("<win_sync>").size(), 0);
        TestUtil::RunResult r =
            wallctl({QStringLiteral("list"), QStringLiteral("--mode"), QStringLiteral("processor")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("1 Two windows\n"));
        r = wallctl({QStringLiteral("recall"), QStringLiteral("1"), QStringLiteral("--tcp"), sim.tcp(),
                     QStringLiteral("--mode"), QStringLiteral("processor"), QStringLiteral("--listen"),
                     QStringLiteral("0.3")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(r.out.contains("<load,1>"));
        // wallctl's output shows both what it sent and what it received.
        QVERIFY(r.out.contains("recv:<win_sync,1,"));
        QCOMPARE(direct.exchange("<win_sync>").size(), 2);

        // Refusals send nothing.
        const int before = static_cast<int>(recorded(record).size());
        // A duplicate name and a recall of the unnamed slot 9 are refused with 1, while slot 17,
        // past the 16-plan limit, is refused with 2; the unchanged record shows none reached the
        // simulator.
        r = wallctl({QStringLiteral("save"), QStringLiteral("2"), QStringLiteral("Two windows"),
                     QStringLiteral("--tcp"), sim.tcp(), QStringLiteral("--mode"),
                     QStringLiteral("processor")});
        QCOMPARE(r.exitCode, 1);
        r = wallctl({QStringLiteral("recall"), QStringLiteral("9"), QStringLiteral("--tcp"), sim.tcp(),
                     QStringLiteral("--mode"), QStringLiteral("processor")});
        QCOMPARE(r.exitCode, 1);
        r = wallctl({QStringLiteral("save"), QStringLiteral("17"), QStringLiteral("X"),
                     QStringLiteral("--tcp"), sim.tcp(), QStringLiteral("--mode"),
                     QStringLiteral("processor")});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(recorded(record).size(), before);
        r = wallctl({QStringLiteral("save"), QStringLiteral("2"), QStringLiteral("Night"),
                     QStringLiteral("--tcp"), sim.tcp(), QStringLiteral("--mode"),
                     QStringLiteral("processor"), QStringLiteral("--listen"), QStringLiteral("0")});
        QCOMPARE(r.exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(recorded(record).contains(QStringLiteral("<save,2>")), 5000);
        // Delete runs without a link and only edits the name store; the list below shows slot 2
        // gone.
        r = wallctl({QStringLiteral("delete"), QStringLiteral("2"), QStringLiteral("--mode"),
                     QStringLiteral("processor")});
        QCOMPARE(r.exitCode, 0);
        r = wallctl({QStringLiteral("list"), QStringLiteral("--mode"), QStringLiteral("processor")});
        QCOMPARE(r.out, QByteArray("1 Two windows\n"));

        // Polling from the console: once its dialog closes the canvas is read back.
        Plans::StoreName(Plans::Processor, 2, QStringLiteral("Other"));
        m_main->SlotBtnCyclicClicked();
        CWndYuanCyclic *dlg = m_main->YuanCyclicDialog();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->CheckBoxes().size(), 2);
        for (QCheckBox *b : dlg->CheckBoxes())
            b->setChecked(true);
        dlg->IntervalEdit()->setText(QStringLiteral("3"));
        dlg->PollingButton()->click();
        // Both slots at 3 seconds give the loop command "<loop,3,2,1,2>".
        QTRY_VERIFY_WITH_TIMEOUT(recorded(record).contains(QStringLiteral("<loop,3,2,1,2>")), 5000);
        const int syncs = static_cast<int>(recorded(record).count(QStringLiteral("<win_sync>")));
        dlg->StopButton()->click();
        dlg->CancelButton()->click();
        // The main window reports no polling dialog once it has closed.
        QTRY_VERIFY(!m_main->YuanCyclicDialog());
        // Closing the dialog causes exactly one more read-back of the wall, and a stop command was
        // sent.
        QTRY_COMPARE_WITH_TIMEOUT(recorded(record).count(QStringLiteral("<win_sync>")), syncs + 1, 5000);
        QVERIFY(recorded(record).contains(QStringLiteral("<loop,0>")));
        m_main->SlotBtnDisconnectClicked();
    }
};

QTEST_MAIN(TestWndPlans)
#include "tst_wndplans.moc"
