#include "common/SimRecord.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "processor/ui/ProcessorDialogs.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndAdvancePwd.h"
#include "shell/ui/WndMain.h"
#include "sources/ContactModel.h"
#include "sources/ui/UserTree.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The processor maintenance as the main window offers it: the board-version entry of the help
// menu, the frame-effect button once connected, and the processor setup button and the EDID
// menu entries once maintenance is unlocked.
class TestProcessorMain : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

    static QAction *entry(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    void entriesFollowLinkAndUnlock()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetSerialOpen(0);
        cfg->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg->SetNetPort(sim.port());
        CMainFrame::Instance()->SetDevMode(CMainFrame::ModeProcessor);
        CWndMain *main = CMainFrame::Instance()->GetWndMain();
        main->ApplyRights(true, false);
        main->ApplyMode(CMainFrame::ModeProcessor);
        main->show();

        // Not connected: no processor entries.
        QVERIFY(!main->ToolbarButton(MainWindowRules::Control::FrameSetProcessor)->isVisibleTo(main));
        QVERIFY(!entry(main->BuildHelpMenu(), QStringLiteral("Processor board version")));

        main->SlotBtnConnectClicked();
        QTRY_VERIFY_WITH_TIMEOUT(main->IsConnected(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!main->Cards().isEmpty(), 5000);

        // The help menu's board versions.
        QAction *versions = entry(main->BuildHelpMenu(), QStringLiteral("Processor board version"));
        QVERIFY(versions);
        versions->trigger();
        QVERIFY(main->CardVersionDialog()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(main->CardVersionDialog()->TextArea()->blockCount(), 4, 5000);

        // The frame effect is there once connected.
        QPushButton *frame = main->ToolbarButton(MainWindowRules::Control::FrameSetProcessor);
        QVERIFY(frame->isVisibleTo(main));
        frame->click();
        QVERIFY(main->ProcessorFrameEffectDialog()->isVisible());

        // Processor setup and EDID entries wait for the maintenance unlock.
        QPushButton *setup = main->ToolbarButton(MainWindowRules::Control::UnderMachine);
        QVERIFY(!setup->isVisibleTo(main));
        CUserTree *tree = main->ProcessorTree();
        const QModelIndex leaf = tree->Model()->index(0, 0, tree->Model()->index(0, 0));
        QVERIFY(leaf.isValid());
        QVERIFY(!tree->FillMenu(leaf)->actions().contains(tree->EdidMenu()->menuAction()));
        emit main->AdvancePwdDialog()->SigConfirm();
        QVERIFY(setup->isVisibleTo(main));
        QVERIFY(tree->FillMenu(leaf)->actions().contains(tree->EdidMenu()->menuAction()));
        setup->click();
        QVERIFY(main->UnderMachineDialog()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!main->UnderMachineDialog()->Edit(CWndUnderMachineSet::Ip)->text().isEmpty(),
                                 5000);
        QVERIFY(sim.texts().contains(QStringLiteral("<network_read>")));

        // A disconnect locks maintenance again: the EDID entries go with it.
        main->SlotBtnDisconnectClicked();
        QVERIFY(!setup->isVisibleTo(main));
        QVERIFY(!tree->IsEdidAllowed());
    }
};

QTEST_MAIN(TestProcessorMain)
#include "tst_processor_main.moc"
