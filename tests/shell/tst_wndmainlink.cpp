// The console against a simulator that goes away and comes back: the link state on the
// status line, automatic reconnection, the rebuilt canvas, dropped commands reported, the
// idle query catching a processor that stops answering, and the traffic log.
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"
#include "link/ProcessorProtocol.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "sim/SimHarness.h"
#include "wall/ui/MixCanvas.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace PP = ProcessorProtocol;
using State = CLinkSupervisor::State;

class TestWndMainLink : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWndMain *m_main = nullptr;
    CCommunProc *m_link = nullptr;
    std::unique_ptr<SimProcess> m_sim;
    quint16 m_port = 0;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }

    std::unique_ptr<SimProcess> startSim(const QStringList &extra = {})
    {
        const QString at = m_port == 0 ? QStringLiteral("0") : QStringLiteral("127.0.0.1:%1").arg(m_port);
        auto sim = std::make_unique<SimProcess>(QStringList {QStringLiteral("--tcp"), at} + extra);
        if (m_port == 0)
            m_port = sim->port();
        return sim;
    }

    // The simulator's own window list, as numbers and wall rectangles.
    static QStringList simWindows(quint16 port)
    {
        SimClient c;
        if (!c.connectTo(port))
            return {QStringLiteral("no connection")};
        QStringList out;
        for (const QString &r : c.exchange(PP::WinSync().toLatin1())) {
            if (auto w = PP::ParseWinSync(r))
                out << QStringLiteral("%1:%2,%3,%4,%5")
                           .arg(w->window)
                           .arg(w->x)
                           .arg(w->y)
                           .arg(w->width)
                           .arg(w->height);
        }
        out.sort();
        return out;
    }
    QStringList canvasWindows() const
    {
        QStringList out;
        for (const Wall::WindowRecord &w : m_main->Canvas()->Model().Windows()) {
            const QRect r = w.wallRect;
            out << QStringLiteral("%1:%2,%3,%4,%5")
                       .arg(w.number)
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
        out.sort();
        return out;
    }
    void waitConfirmed()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_main->Supervisor()->GetState(), State::Connected, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->LinkUp()->GetState(), CProcessorLinkUp::State::Confirmed, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        cfg()->LoadConfig();
        cfg()->LoadClockTimes();
        cfg()->SetAutoReconnect(1);
        Language::Apply(Language::ConfiguredLocale());
        m_sim = startSim();
        QVERIFY(m_port != 0);
        cfg()->SetSerialOpen(0);
        cfg()->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg()->SetNetPort(m_port);
        m_main = CMainFrame::Instance()->GetWndMain();
        m_link = CCommunProc::Instance();
        // Logs in as an administrator in processor mode; the login connects.
        CWndLogin *login = CMainFrame::Instance()->GetWndLogin();
        login->findChild<QComboBox *>(QStringLiteral("CBLoginUser"))->setCurrentIndex(1);
        login->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->setText(QStringLiteral("admin"));
        login->SlotBtnLoginClicked();
        QVERIFY(m_main->isVisible());
        waitConfirmed();
    }

    void cleanupTestCase()
    {
        m_main->SlotBtnDisconnectClicked();
        m_sim.reset();
    }

    // Killed with windows open, restarted with windows of its own: the console notices at
    // once, keeps the old picture greyed, reconnects by itself and shows the new state.
    void simulatorRestartRebuildsTheCanvas()
    {
        {
            SimClient direct;
            QVERIFY(direct.connectTo(m_port));
            direct.exchange("<new,1,1,1,0,0,1920,1080><new,2,1,1,1920,0,1920,1080>");
        }
        m_main->SlotBtnSyncClicked();
        QTRY_COMPARE_WITH_TIMEOUT(canvasWindows(), simWindows(m_port), 5000);
        const QStringList before = canvasWindows();
        QCOMPARE(before.size(), 2);

        m_sim.reset(); // killed
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsReconnecting(), 3000);
        QVERIFY(!m_main->IsConnected());
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("秒后重新连接")));
        // The last known windows stay, greyed.
        QCOMPARE(canvasWindows(), before);
        QVERIFY(m_main->WallArea()->graphicsEffect() != nullptr);
        QVERIFY(m_main->ToolbarButton(MainWindowRules::Control::Disconnect)->isVisibleTo(m_main));

        // The first retry finds nobody (refused): the next waits longer.
        QTRY_VERIFY_WITH_TIMEOUT(m_main->Supervisor()->Attempt() >= 1 &&
                                     m_main->Supervisor()->GetState() == State::Reconnecting,
                                 5000);
        QCOMPARE(m_main->Supervisor()->Reason(), QStringLiteral("连接被拒绝"));
        m_sim = startSim();
        QVERIFY(m_sim->port() == m_port);
        {
            SimClient direct;
            QVERIFY(direct.connectTo(m_port));
            direct.exchange("<new,5,1,1,960,540,1920,1080>");
        }
        waitConfirmed();
        QTRY_COMPARE_WITH_TIMEOUT(canvasWindows(), simWindows(m_port), 5000);
        QCOMPARE(canvasWindows().size(), 1);
        QVERIFY(!m_main->IsReconnecting());
        QVERIFY(m_main->WallArea()->graphicsEffect() == nullptr);
        QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("已连接")));

        // Each change was logged with its time, in the pane and the traffic log.
        const QString pane = m_main->CommandLog()->toPlainText();
        QVERIFY(pane.contains(
            QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} link: \\d+秒后重新连接"))));
        QDir logs(QStringLiteral("Log"));
        const QStringList files = logs.entryList({QStringLiteral("traffic-*.log")});
        QCOMPARE(files.size(), 1);
        QFile f(logs.filePath(files.first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        QVERIFY(log.contains(" TX <win_sync>"));
        QVERIFY(log.contains(" RX <com,1>"));
        QVERIFY(log.contains(" -- link: "));
    }

    // Commands given while the link is down are dropped at once, counted and reported; the
    // warning stays until a command goes out again, and none of them arrives late.
    void commandsWhileDownAreReported()
    {
        const QString record = m_dir.filePath(QStringLiteral("down.jsonl"));
        m_sim.reset();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsReconnecting(), 3000);
        QSignalSpy dropped(m_link, &CCommunProc::SigItemsDropped);
        for (int i = 0; i < 7; ++i) {
            m_main->CommandLine()->setText(QStringLiteral("<load,%1>").arg(i + 1));
            m_main->SlotBtnCmdSendClicked();
        }
        QTRY_COMPARE_WITH_TIMEOUT(dropped.count(), 1, 3000);
        QCOMPARE(dropped.first().first().toInt(), 7);
        const QString warning = m_main->DropWarning();
        QCOMPARE(warning, QStringLiteral("7 条命令未发送：未连接"));
        QVERIFY(m_main->StatusLine()->text().contains(warning));
        QVERIFY(m_main->CommandLog()->toPlainText().contains(warning));

        m_sim = startSim({QStringLiteral("--record"), record});
        waitConfirmed();
        // The link-up's own commands went out: the warning is gone.
        QTRY_VERIFY_WITH_TIMEOUT(m_main->DropWarning().isEmpty(), 3000);
        QVERIFY(!m_main->StatusLine()->text().contains(warning));
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("load"));
    }

    // A processor that stops answering with its socket open is found by the idle query:
    // 10 s of quiet, then 2 s for an answer.
    void silentProcessorIsFoundInTime()
    {
        m_main->SlotBtnDisconnectClicked();
        m_sim.reset();
        m_sim = startSim({QStringLiteral("--freeze-after"), QStringLiteral("5")});
        m_main->SlotBtnConnectClicked();
        waitConfirmed();
        QTRY_VERIFY_WITH_TIMEOUT(m_link->LastReceiveMs() > 0, 3000);
        QTest::qWait(300); // the last of the link-up's replies
        const qint64 lastRx = m_link->LastReceiveMs();
        QTRY_VERIFY_WITH_TIMEOUT(m_main->IsReconnecting(), 16000);
        const qint64 found = CCommunProc::NowMs() - lastRx;
        QVERIFY2(found >= 11900 && found <= 13500, qPrintable(QString::number(found)));
        QCOMPARE(m_main->Supervisor()->Reason(), QStringLiteral("空闲查询无应答"));
        // The operator's Disconnect stops the attempts.
        m_main->SlotBtnDisconnectClicked();
        QCOMPARE(m_main->Supervisor()->GetState(), State::NotConnected);
        QVERIFY(!m_main->IsReconnecting());
        QTest::qWait(1500);
        QVERIFY(!m_main->IsConnected());
        QCOMPARE(m_main->Supervisor()->GetState(), State::NotConnected);
    }

    // The simulator's pseudo-terminal closed three times in a row behind one device name:
    // three reports, three reconnections, and never a false "recovered" toast.
    void serialClosedThreeTimes()
    {
        m_main->SlotBtnDisconnectClicked();
        const QString device = m_dir.filePath(QStringLiteral("ttyWALL"));
        auto serialSim = std::make_unique<SimProcess>(QStringList {QStringLiteral("--serial")});
        QVERIFY(!serialSim->serial().isEmpty());
        QVERIFY(::symlink(serialSim->serial().toLocal8Bit().constData(), device.toLocal8Bit().constData()) ==
                0);
        cfg()->SetSerialOpen(1);
        cfg()->SetSerialName(device);
        QSignalSpy errors(m_link, &CCommunProc::SigComErr);
        QStringList toasts;
        connect(m_link, &CCommunProc::SigComErr, this,
                [&] { QTimer::singleShot(0, this, [&] { toasts << CLucencyMsg::Instance()->Text(); }); });
        m_main->SlotBtnConnectClicked();
        waitConfirmed();
        for (int round = 1; round <= 3; ++round) {
            serialSim.reset(); // the line goes
            QTRY_COMPARE_WITH_TIMEOUT(errors.count(), round, 5000);
            QVERIFY(errors.last().first().toInt() != 0);
            QTRY_VERIFY_WITH_TIMEOUT(m_main->IsReconnecting(), 3000);
            serialSim = std::make_unique<SimProcess>(QStringList {QStringLiteral("--serial")});
            QVERIFY(!serialSim->serial().isEmpty());
            QFile::remove(device);
            QVERIFY(::symlink(serialSim->serial().toLocal8Bit().constData(),
                              device.toLocal8Bit().constData()) == 0);
            waitConfirmed();
            QVERIFY(m_main->StatusLine()->text().contains(QStringLiteral("已连接")));
        }
        QTest::qWait(200);
        QCOMPARE(errors.count(), 3);
        for (const QString &t : toasts)
            QVERIFY2(t.startsWith(QStringLiteral("串口连接错误[")), qPrintable(t));
        m_main->SlotBtnDisconnectClicked();
        cfg()->SetSerialOpen(0);
    }

    void logPaneIsSaved()
    {
        const QString path = m_dir.filePath(QStringLiteral("pane.log"));
        QVERIFY(m_main->SaveCommandLog(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(f.readAll());
        QCOMPARE(saved.trimmed(), m_main->CommandLog()->toPlainText().trimmed());
        // Administrators see both directions with their times.
        QVERIFY(saved.contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} TX <com>"))));
        QVERIFY(
            saved.contains(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d{3} RX <com,1>"))));
        QVERIFY(!m_main->SaveCommandLog(QStringLiteral("/proc/no-such/pane.log")));
    }
};

QTEST_MAIN(TestWndMainLink)
#include "tst_wndmainlink.moc"
