/*
 * Drives CLinkSupervisor by hand through Start, Up, Lost, Connecting, AttemptFailed and Stop, and
 * checks GetState, Text, Attempt and SecondsLeft after each step. SetSecondMs shrinks a backoff
 * second to 20 ms so the timed retries fire within the test's timeouts. Spies on SigRetry and
 * SigLog record the retries and the log lines. Without auto-reconnect, a loss ends in Failed and
 * no retry follows.
 */
#include "link/LinkSupervisor.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using State = CLinkSupervisor::State;

class TestLinkSupervisor : public QObject
{
    Q_OBJECT

private slots:
    void backoff_data()
    {
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("seconds");
        // The wait doubles from 1 s, so retry 5 waits 16 s; retry 6 would reach 32 but is held at
        // 30, as is every later retry.
        const int expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
        for (int i = 0; i < 8; ++i)
            QTest::addRow("retry %d", i + 1) << i + 1 << expected[i];
    }
    void backoff()
    {
        QFETCH(int, retry);
        QFETCH(int, seconds);
        QCOMPARE(CLinkSupervisor::BackoffSeconds(retry), seconds);
    }

    // A loss counts down, asks for a retry, and every failed retry waits longer; a confirmed
    // link starts the count again.
    void lossRetriesWithGrowingWaits()
    {
        CLinkSupervisor s;
        s.SetSecondMs(20);
        QSignalSpy retries(&s, &CLinkSupervisor::SigRetry);
        QSignalSpy logs(&s, &CLinkSupervisor::SigLog);
        // What the status line shows right after each failed retry.
        QStringList shown;
        // Each retry is answered at once by a failed attempt, so the supervisor schedules the
        // next, longer wait and Text shows the attempt number one higher.
        connect(&s, &CLinkSupervisor::SigRetry, &s, [&s, &shown] {
            s.Connecting();
            s.AttemptFailed(QStringLiteral("connection refused"));
            shown << s.Text();
        });
        s.Start();
        QCOMPARE(s.Text(), QStringLiteral("connecting (attempt 1)"));
        s.Up();
        QCOMPARE(s.Text(), QStringLiteral("connected"));
        QElapsedTimer t;
        t.start();
        s.Lost(QStringLiteral("serial line error 5"));
        QCOMPARE(s.GetState(), State::Reconnecting);
        QCOMPARE(s.Text(), QStringLiteral("reconnecting in 1 s (attempt 1)"));
        // Waits of 1, 2 and 4 "seconds" before the first three retries.
        QTRY_COMPARE_WITH_TIMEOUT(retries.count(), 3, 3000);
        // The three waits of 1, 2 and 4 units at 20 ms each add up to 140 ms, with 5 ms of slack
        // for timer rounding.
        QVERIFY2(t.elapsed() >= (1 + 2 + 4) * 20 - 5, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(retries.at(2).first().toInt(), 3);
        QCOMPARE(shown, (QStringList {QStringLiteral("reconnecting in 2 s (attempt 2)"),
                                      QStringLiteral("reconnecting in 4 s (attempt 3)"),
                                      QStringLiteral("reconnecting in 8 s (attempt 4)")}));
        QCOMPARE(s.GetState(), State::Reconnecting);

        // With the handler gone, the fourth retry fires unanswered after its 8-unit wait;
        // Connecting and Up must then reset the attempt count to zero.
        disconnect(&s, &CLinkSupervisor::SigRetry, &s, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(retries.count(), 4, 3000);
        s.Connecting();
        s.Up();
        QCOMPARE(s.Attempt(), 0);
        s.Lost(QStringLiteral("again"));
        // After that reset, the next loss starts again from the 1 s wait.
        QCOMPARE(s.SecondsLeft(), 1);

        // Every change is logged with a timestamp.
        const QRegularExpression line(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} link: "));
        QVERIFY(logs.count() >= 10);
        for (const QList<QVariant> &l : logs)
            QVERIFY2(line.match(l.first().toString()).hasMatch(), qPrintable(l.first().toString()));
    }

    void operatorStopEndsTheAttempts()
    {
        CLinkSupervisor s;
        s.SetSecondMs(20);
        QSignalSpy retries(&s, &CLinkSupervisor::SigRetry);
        s.Start();
        s.Up();
        s.Lost(QStringLiteral("peer reset"));
        // Stop during the first wait must cancel the pending retry; 100 ms is five units, well
        // past when the retry would have fired.
        s.Stop();
        QCOMPARE(s.GetState(), State::NotConnected);
        QCOMPARE(s.Text(), QStringLiteral("not connected"));
        QTest::qWait(100);
        QCOMPARE(retries.count(), 0);
    }

    void withoutAutoReconnectALossFails_data()
    {
        QTest::addColumn<bool>("afterUp");
        QTest::newRow("lost") << true;
        QTest::newRow("first attempt failed") << false;
    }
    void withoutAutoReconnectALossFails()
    {
        QFETCH(bool, afterUp);
        CLinkSupervisor s;
        s.SetSecondMs(20);
        s.SetAutoReconnect(false);
        QSignalSpy retries(&s, &CLinkSupervisor::SigRetry);
        s.Start();
        // A loss after Up and a failed first attempt straight after Start both end in Failed, with
        // the reason shown in the text.
        if (afterUp) {
            s.Up();
            s.Lost(QStringLiteral("connection refused"));
        } else {
            s.AttemptFailed(QStringLiteral("connection refused"));
        }
        QCOMPARE(s.GetState(), State::Failed);
        QCOMPARE(s.Text(), QStringLiteral("failed (connection refused)"));
        QTest::qWait(100);
        QCOMPARE(retries.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkSupervisor)
#include "tst_linksupervisor.moc"
