/*
 * Tests CProcessorLinkUp. On transport up it sends "<com>" and waits one test interval for a
 * "<com,...>" answer. The answer confirms the link and sends four queries, and silence times it
 * out. Most tests give it a send callback that records each command, so the order of sends is
 * checked without a device; the last test wires it to a CCommunProc over a local TCP server. On a
 * confirmed link, the traffic clocks also drive an idle probe that resends "<com>" and reports a
 * loss if no answer comes in time.
 */
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ProcessorLinkUp.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using State = CProcessorLinkUp::State;

class TestLinkUp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // The queries in the order they follow a confirmed answer; overARealLink joins them into the
    // exact bytes expected on the wire.
    const QStringList kQueries {"<readcard>", "<readconfig>", "<res_get>", "<win_sync>"};

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(m_dir.path())); }

    void answerRunsTheQueries_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("isCom");
        QTest::newRow("com answer") << "<com,1>" << true;
        // By these rows, a com answer counts even after leading text, but a bare "<com>" echo and
        // a "<com," nested in another reply do not.
        QTest::newRow("com inside other text") << "xx<com,2,abc>" << true;
        QTest::newRow("bare com echo") << "<com>" << false;
        QTest::newRow("card reply naming com") << "<readcard,<com,1>" << false;
        QTest::newRow("other reply") << "<readconfig,1,4,3,0>" << false;
    }
    void answerRunsTheQueries()
    {
        QFETCH(QString, reply);
        QFETCH(bool, isCom);
        QStringList sent;
        CProcessorLinkUp up([&sent](const QString &cmd) {
            sent << cmd;
            return true;
        });
        QStringList sentWhenConfirmed;
        // Copying the sent list at confirmation shows that SigLinkConfirmed fires before any query
        // goes out.
        connect(&up, &CProcessorLinkUp::SigLinkConfirmed, this, [&] { sentWhenConfirmed = sent; });
        QSignalSpy queries(&up, &CProcessorLinkUp::SigQueriesSent);

        QCOMPARE(up.GetState(), State::NotConnected);
        up.SlotTransportUp();
        QCOMPARE(sent, QStringList {"<com>"});
        QCOMPARE(up.GetState(), State::WaitingForCom);

        // SlotReply returns whether the reply was taken as the com answer; any other reply leaves
        // the state waiting and sends nothing.
        QCOMPARE(up.SlotReply(reply), isCom);
        if (!isCom) {
            QCOMPARE(sent, QStringList {"<com>"});
            QCOMPARE(up.GetState(), State::WaitingForCom);
            return;
        }
        QCOMPARE(up.GetState(), State::Confirmed);
        // The window resets its canvas and tree before the first query goes out.
        QCOMPARE(sentWhenConfirmed, QStringList {"<com>"});
        QCOMPARE(sent, QStringList {"<com>"} + kQueries);
        QCOMPARE(queries.count(), 1);
    }

    void noAnswerTimesOut()
    {
        QStringList sent;
        CProcessorLinkUp up([&sent](const QString &cmd) {
            sent << cmd;
            return true;
        });
        QCOMPARE(up.TestInterval(), 2000);
        // The 2000 ms default is cut to 60 ms; the 59 ms bound below allows for millisecond
        // rounding.
        up.SetTestInterval(60);
        QSignalSpy timeouts(&up, &CProcessorLinkUp::SigTimeout);
        QElapsedTimer clock;
        clock.start();
        up.SlotTransportUp();
        QVERIFY(timeouts.wait(3000));
        QVERIFY(clock.elapsed() >= 59);
        QCOMPARE(up.GetState(), State::NotConnected);
        // A late answer after the time-out starts nothing.
        QVERIFY(up.SlotReply(QStringLiteral("<com,1>")));
        QCOMPARE(sent, QStringList {"<com>"});
        QCOMPARE(CProcessorLinkUp::TimeoutText(),
                 QStringLiteral("The processor did not answer in time; please check the settings"));
    }

    void answerOrDisconnectStopsTheTimer_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered") << true;
        QTest::newRow("transport went down") << false;
    }
    void answerOrDisconnectStopsTheTimer()
    {
        QFETCH(bool, answered);
        CProcessorLinkUp up([](const QString &) { return true; });
        up.SetTestInterval(50);
        QSignalSpy timeouts(&up, &CProcessorLinkUp::SigTimeout);
        up.SlotTransportUp();
        if (answered)
            up.SlotReply(QStringLiteral("<com,1>"));
        else
            up.SlotTransportDown();
        QTest::qWait(200);
        QCOMPARE(timeouts.count(), 0);
        // Either way the single-shot timer stops, so no time-out comes within 200 ms, four times
        // the interval.
        QCOMPARE(up.GetState(), answered ? State::Confirmed : State::NotConnected);
    }

    void restartAfterReconnect()
    {
        // Each transport-up restarts the single-shot test from the full interval.
        CProcessorLinkUp up([](const QString &) { return true; });
        up.SetTestInterval(150);
        QSignalSpy timeouts(&up, &CProcessorLinkUp::SigTimeout);
        up.SlotTransportUp();
        QTest::qWait(100);
        // This second transport-up at 100 ms restarts the 150 ms timer, so nothing fires by 200 ms
        // and exactly one time-out follows at about 250 ms.
        up.SlotTransportUp();
        QTest::qWait(100);
        QCOMPARE(timeouts.count(), 0);
        QVERIFY(timeouts.wait(2000));
        QCOMPARE(timeouts.count(), 1);
    }

    // A confirmed link that stays quiet gets one "<com>"; bytes from the processor within the
    // answer time keep it, silence loses it. The answer does not run the queries again.
    void idleProbe_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("busy");
        QTest::newRow("answered") << true << false;
        QTest::newRow("silent") << false << false;
        // The operator keeps sending to a processor that has hung: sending is no sign of life.
        QTest::newRow("silent while the operator sends") << false << true;
    }
    void idleProbe()
    {
        QFETCH(bool, answered);
        QFETCH(bool, busy);
        QStringList sent;
        qint64 lastRx = CCommunProc::NowMs();
        qint64 lastTx = lastRx;
        qint64 probeAt = 0;
        CProcessorLinkUp up([&](const QString &cmd) {
            sent << cmd;
            lastTx = CCommunProc::NowMs();
            if (cmd == QLatin1String("<com>"))
                probeAt = lastTx;
            return true;
        });
        QCOMPARE(up.IdleProbeMs(), 10000);
        QCOMPARE(up.ProbeAnswerMs(), 2000);
        // The first clock returns the last receive time and the second the later of the last
        // receive and last send.
        up.SetTrafficClocks([&] { return lastRx; }, [&] { return qMax(lastRx, lastTx); });
        // Probe after 200 ms of quiet and allow 100 ms for the answer, in place of the 10000 and
        // 2000 ms defaults.
        up.SetIdleProbe(200, 100);
        QSignalSpy lost(&up, &CProcessorLinkUp::SigProbeLost);
        up.SlotTransportUp();
        up.SlotReply(QStringLiteral("<com,1>"));
        // The com answer counts as received traffic, so the quiet spell starts from here.
        lastRx = CCommunProc::NowMs();
        QTimer operatorSends;
        connect(&operatorSends, &QTimer::timeout, [&] { lastTx = CCommunProc::NowMs(); });
        if (busy)
            operatorSends.start(20);
        const qint64 quietFrom = CCommunProc::NowMs();
        // The five sends so far are "<com>" and the four queries, so the sixth must be the probe.
        QCOMPARE(sent.size(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 6, 2000);
        QCOMPARE(sent.last(), QStringLiteral("<com>"));
        QVERIFY(CCommunProc::NowMs() - quietFrom >= 199);
        QVERIFY(up.IsProbing());
        if (answered) {
            lastRx = CCommunProc::NowMs();
            QVERIFY(up.SlotReply(QStringLiteral("<com,1>")));
            QTest::qWait(150);
            QCOMPARE(lost.count(), 0);
            QCOMPARE(up.GetState(), State::Confirmed);
            // Only another probe after the next quiet spell, never the queries.
            for (const QString &c : sent.mid(5))
                QCOMPARE(c, QStringLiteral("<com>"));
            return;
        }
        QVERIFY(lost.wait(2000));
        // The loss may come no sooner than the 100 ms answer time after the probe, less 10 ms for
        // rounding.
        QVERIFY(CCommunProc::NowMs() - probeAt >= 90);
        QCOMPARE(up.GetState(), State::NotConnected);
        // Once the link is lost, no further probe or query is sent.
        QCOMPARE(sent.size(), 6);
    }

    void overARealLink()
    {
        CLocalConfig::Instance()->LoadConfig();
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        CProcessorLinkUp up(&link);
        connect(&link, &CCommunProc::SigTcpConnect, &up, &CProcessorLinkUp::SlotTransportUp);
        connect(&link, &CCommunProc::SigRecvRsp, &up, &CProcessorLinkUp::SlotReply);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket *device = server.nextPendingConnection();

        QByteArray got;
        // Bytes build up across reads; the first payload must be "<com>" alone, with no query sent
        // before the answer.
        QTRY_VERIFY_WITH_TIMEOUT((got += device->readAll()).contains("<com>"), 3000);
        QCOMPARE(got, QByteArray("<com>"));
        device->write("<com,1>");
        const QByteArray all = "<com>" + kQueries.join(QString()).toLatin1();
        // After "<com,1>", the device must receive the four queries in order, straight after
        // "<com>".
        QTRY_COMPARE_WITH_TIMEOUT(got += device->readAll(), all, 3000);
        QCOMPARE(up.GetState(), State::Confirmed);
    }
};

QTEST_GUILESS_MAIN(TestLinkUp)
#include "tst_linkup.moc"
