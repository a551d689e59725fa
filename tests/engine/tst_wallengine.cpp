// The wall engine with no window at all, against the simulator on loopback: what the processor
// reports becomes state, each operation reaches the wire and changes the state, and the link's
// states are told truthfully, in the status text and in the application log.
#include "common/SimRecord.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "engine/WallEngine.h"
#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ProcessorLinkUp.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <mutex>

namespace PP = ProcessorProtocol;

namespace {
// The application log as the engine writes it, for the cases that read it. The link's own
// thread logs too, so the list is guarded.
QStringList g_lines;
std::mutex g_lock;
QtMessageHandler g_previous = nullptr;
void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category).startsWith("wall.")) {
        std::lock_guard<std::mutex> lock(g_lock);
        g_lines.append(QStringLiteral("%1: %2").arg(QLatin1String(context.category), text));
    }
    if (g_previous)
        g_previous(type, context, text);
}
QStringList logLines()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_lines;
}
void clearLog()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_lines.clear();
}

int count(const QStringList &list, const QString &text)
{
    return int(std::count(list.begin(), list.end(), text));
}
} // namespace

class TestWallEngine : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

    CLocalConfig *cfg() { return CLocalConfig::Instance(); }

    // A simulator with a 2 x 3 wall, so its "<readconfig>" answer differs from the 4 x 4 default.
    static QString wallConfig(QTemporaryFile &file)
    {
        file.open();
        file.write("[wall]\nrows=2\ncols=3\n");
        file.close();
        return file.fileName();
    }

    void connectTo(CWallEngine &engine, quint16 port)
    {
        cfg()->SetSerialOpen(0);
        cfg()->SetNetIP(QStringLiteral("127.0.0.1"));
        cfg()->SetNetPort(port);
        engine.SetMode(CLinkController::Mode::Processor);
        engine.Controller()->Connect();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.enter());
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        m_data.leave();
    }

    void linkUpBuildsTheStateFromTheProcessor()
    {
        QTemporaryFile conf;
        SimProcess sim(
            {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--config"), wallConfig(conf)});
        QVERIFY(sim.port() != 0);
        cfg()->SetWallRow(CLocalConfig::WallMain, 4);
        cfg()->SetWallCol(CLocalConfig::WallMain, 4);
        CCommunProc link;
        CWallEngine engine(&link);
        QSignalSpy layout(&engine, &CWallEngine::SigWallLayoutChanged);
        connectTo(engine, sim.port());

        QTRY_COMPARE_WITH_TIMEOUT(engine.Controller()->Supervisor()->GetState(),
                                  CLinkSupervisor::State::Connected, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Cards().size(), 2, 5000);
        QCOMPARE(engine.Cards().at(0).cardId, QStringLiteral("1"));
        // The processor's wall size is stored and published, with the device as its cause.
        QTRY_VERIFY_WITH_TIMEOUT(!layout.isEmpty(), 5000);
        QCOMPARE(layout.last().at(0).toInt(), 2);
        QCOMPARE(layout.last().at(1).toInt(), 3);
        QCOMPARE(layout.last().at(2).value<CWallEngine::Actor>(), CWallEngine::Actor::Device);
        QCOMPARE(cfg()->GetWallRow(CLocalConfig::WallMain), 2);
        QCOMPARE(cfg()->GetWallCol(CLocalConfig::WallMain), 3);
        engine.Controller()->Disconnect();
        // What the processor said belongs to the link that is gone.
        QVERIFY(engine.Cards().isEmpty());
        QVERIFY(!engine.IsConnected());
    }

    void operationsReachTheWireAndChangeTheState()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CCommunProc link;
        CWallEngine engine(&link);
        connectTo(engine, sim.port());
        QTRY_COMPARE_WITH_TIMEOUT(engine.Cards().size(), 2, 5000);

        // Two windows opened behind the engine's back come in with the next sync.
        PP::WindowArgs a;
        a.window = 1;
        a.pid = QStringLiteral("1");
        a.width = 1920;
        a.height = 1080;
        link.SendCmd(PP::New(a).text);
        a.window = 2;
        a.pid = QStringLiteral("3");
        a.x = 1920;
        link.SendCmd(PP::New(a).text);
        QSignalSpy cleared(&engine, &CWallEngine::SigWindowsCleared);
        engine.Sync();
        QCOMPARE(cleared.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Windows().size(), 2, 5000);
        QCOMPARE(engine.Windows().at(1).pid, QStringLiteral("3"));

        // Clear screen: the state forgets the windows at once and "<clear>" reaches the processor.
        engine.ClearScreen();
        QVERIFY(engine.Windows().isEmpty());
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(cleared.last().at(0).value<CWallEngine::Actor>(), CWallEngine::Actor::Operator);
        QTRY_VERIFY_WITH_TIMEOUT(sim.texts().contains(QStringLiteral("<clear>")), 5000);
        engine.Sync(CWallEngine::Actor::Timer);
        QTRY_COMPARE_WITH_TIMEOUT(count(sim.texts(), QStringLiteral("<win_sync>")), 3, 5000);
        QTest::qWait(200);
        QVERIFY(engine.Windows().isEmpty());

        // A remark reset erases the remarks and reads the cards again.
        cfg()->SetRemark(QStringLiteral("1"), QStringLiteral("Lectern"));
        const int readsBefore = count(sim.texts(), QStringLiteral("<readcard>"));
        QSignalSpy cardsCleared(&engine, &CWallEngine::SigCardsCleared);
        engine.ResetRemarks();
        QVERIFY(cfg()->GetRemark(QStringLiteral("1")).isEmpty());
        QCOMPARE(cardsCleared.size(), 1);
        QVERIFY(engine.Cards().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(count(sim.texts(), QStringLiteral("<readcard>")), readsBefore + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Cards().size(), 2, 5000);

        // The factory reset forgets the processor's plan names with it.
        QVERIFY(cfg()->SetProcessorPlanName(3, QStringLiteral("Morning")));
        engine.FactoryReset();
        QVERIFY(cfg()->GetProcessorPlanNames().value(3).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(sim.texts().contains(QStringLiteral("<reset>")), 5000);
        engine.Controller()->Disconnect();
    }

    // A refused reply goes into the application log as one line, its control characters shown
    // escaped, so a device cannot forge log lines or drive the terminal that shows them.
    void refusedRepliesAreLoggedEscaped_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("forged line in a window")
            << QStringLiteral("<win_sync,6\n2026-01-01 info wall.app: ok,1,0,0,1920,1080>")
            << QStringLiteral("6\\n2026-01-01 info wall.app: ok");
        QTest::newRow("terminal escape in the rows")
            << QStringLiteral("<readconfig,1,4\x1b[2J\x07,4,0>") << QStringLiteral("4\\x1b[2J\\x07");
        QTest::newRow("del and carriage return in a card")
            << QStringLiteral("<readcard,1,13\x7f\r1,1,1,2,0>") << QStringLiteral("13\\x7f\\r1");
    }
    void refusedRepliesAreLoggedEscaped()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        CCommunProc link;
        CWallEngine engine(&link);
        QSignalSpy refused(&engine, &CWallEngine::SigReplyRefused);
        clearLog();
        engine.Dispatch(reply);
        QCOMPARE(refused.size(), 1);
        const QStringList lines = logLines().filter(QStringLiteral("wall.link: "));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(shown), qPrintable(lines.first()));
        for (const QChar c : lines.first())
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(lines.first()));
    }

    void repliesOutOfBoundsChangeNothing()
    {
        CCommunProc link;
        CWallEngine engine(&link);
        QSignalSpy refused(&engine, &CWallEngine::SigReplyRefused);
        QSignalSpy layout(&engine, &CWallEngine::SigWallLayoutChanged);
        cfg()->SetWallRow(CLocalConfig::WallMain, 4);
        engine.Dispatch(QStringLiteral("<readconfig,1,100000,100000,0>"));
        QVERIFY(layout.isEmpty());
        QCOMPARE(cfg()->GetWallRow(CLocalConfig::WallMain), 4);
        engine.Dispatch(QStringLiteral("<win_sync,65,1,0,0,1920,1080>"));
        QVERIFY(engine.Windows().isEmpty());
        QVERIFY(refused.size() >= 1);
        // A device that repeats cards without end cannot grow the list past its bound.
        for (int i = 1; i <= CWallEngine::kMaxCards + 40; ++i)
            engine.Dispatch(QStringLiteral("<readcard,%1,131,1,1,2,0>").arg(i % 60 + 1));
        QCOMPARE(engine.Cards().size(), CWallEngine::kMaxCards);
        // A window reported twice is one window, on top.
        engine.Dispatch(QStringLiteral("<win_sync,1,1,0,0,1920,1080>"));
        engine.Dispatch(QStringLiteral("<win_sync,2,3,0,0,1920,1080>"));
        engine.Dispatch(QStringLiteral("<win_sync,1,1,10,10,960,540>"));
        QCOMPARE(engine.Windows().size(), 2);
        QCOMPARE(engine.Windows().last().window, 1);
        QCOMPARE(engine.Windows().last().width, 960);
    }

    void refusedConnectionIsToldAsRefused()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        clearLog();
        CCommunProc link;
        CWallEngine engine(&link);
        QSignalSpy toasts(&engine, &CWallEngine::SigToast);
        connectTo(engine, port);
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 4000);
        const QString toast = toasts.first().at(0).toString();
        QVERIFY2(toast.contains(QLatin1String("refused")), qPrintable(toast));
        QVERIFY2(!toast.contains(QLatin1String("timed out")), qPrintable(toast));
        QVERIFY(engine.Controller()->StatusText(true).contains(QLatin1String("connection refused")));
        QVERIFY(!engine.IsConnected());
        engine.Controller()->Disconnect();

        // Every change of state is in the application log, with the endpoint, once.
        const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
        const QStringList link_lines = logLines().filter(QStringLiteral("wall.link: link:"));
        QVERIFY2(link_lines.filter(QStringLiteral("connecting (attempt 1) - ") + endpoint).size() == 1,
                 qPrintable(link_lines.join('\n')));
        QVERIFY2(!link_lines.filter(QStringLiteral("last attempt: connection refused")).isEmpty(),
                 qPrintable(link_lines.join('\n')));
        QVERIFY2(!link_lines.filter(QStringLiteral("not connected")).isEmpty(),
                 qPrintable(link_lines.join('\n')));
    }

    void hungProcessorIsNoticedWhileTheOperatorSends()
    {
        // The processor stops answering after the link-up; the operator keeps sending. Sending is
        // no sign of life: the idle query goes out anyway and the loss is told, with what was
        // sent meanwhile.
        SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--freeze-after"),
                        QStringLiteral("6")});
        QVERIFY(sim.port() != 0);
        cfg()->SetAutoReconnect(0);
        CCommunProc link;
        CWallEngine engine(&link);
        engine.Controller()->LinkUp()->SetIdleProbe(400, 300);
        QSignalSpy lines(engine.Controller(), &CLinkController::SigLogLine);
        connectTo(engine, sim.port());
        QTRY_COMPARE_WITH_TIMEOUT(engine.Cards().size(), 2, 5000);
        QTimer operatorSends;
        connect(&operatorSends, &QTimer::timeout, &engine,
                [&engine] { engine.SendConsoleLine(QStringLiteral("<readver>"), false); });
        operatorSends.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.IsConnected(), 3000);
        operatorSends.stop();
        QStringList texts;
        for (const QList<QVariant> &l : lines)
            texts << l.at(0).toString();
        QVERIFY2(!texts.filter(QStringLiteral("may not have been carried out")).isEmpty(),
                 qPrintable(texts.join('\n')));
        QVERIFY(engine.Controller()->Supervisor()->Reason().contains(QLatin1String("idle query")));
    }

    void lostLinkReconnectsAndIsLogged()
    {
        // A processor that goes away is reconnected with the growing interval, each step logged.
        auto sim = std::make_unique<SimProcess>(QStringList {QStringLiteral("--tcp"), QStringLiteral("0")});
        const quint16 port = sim->port();
        QVERIFY(port != 0);
        clearLog();
        cfg()->SetAutoReconnect(1);
        CCommunProc link;
        CWallEngine engine(&link);
        engine.Controller()->Supervisor()->SetSecondMs(50);
        QSignalSpy lost(engine.Controller(), &CLinkController::SigLost);
        connectTo(engine, port);
        QTRY_COMPARE_WITH_TIMEOUT(engine.Cards().size(), 2, 5000);
        sim.reset();
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
        QVERIFY(engine.Controller()->IsReconnecting());
        QTRY_VERIFY_WITH_TIMEOUT(!logLines().filter(QStringLiteral("reconnecting in")).isEmpty(), 3000);
        engine.Controller()->Disconnect();
        QVERIFY(!engine.Controller()->IsReconnecting());
        QCOMPARE(engine.Controller()->Supervisor()->GetState(), CLinkSupervisor::State::NotConnected);
    }
};

QTEST_GUILESS_MAIN(TestWallEngine)
#include "tst_wallengine.moc"
