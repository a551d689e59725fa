/*
 * Drives the shared CLucencyMsg toast through ShowLucencyMsg and ShowLucencyHint and checks what
 * appears and for how long. A Watch records the texts carried by SigShown and SigGone with elapsed
 * times, so a check can compare appearance order, the most toasts standing at once and how long
 * each stood. init hides the toast so each check starts with nothing shown, and waits use the QTRY
 * macros with timeouts longer than the toasts' own times. The last check points AppLog at a
 * temporary folder and counts the logged lines.
 */
#include "base/AppLog.h"
#include "shell/ui/LucencyMsg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// Toasts as the operator sees them: none hides another, each stands for its own time, a hint
// with a fix stays until it is dismissed, and each is written to the application log once.
class TestToasts : public QObject
{
    Q_OBJECT

    CLucencyMsg *toast() { return CLucencyMsg::Instance(); }

    // Appearance order and how long each toast stood, as the toast reports them.
    struct Watch
    {
        QStringList shown;
        QStringList gone;
        // Time of each text's latest showing; a text shown again overwrites its entry.
        QHash<QString, qint64> shownAt;
        // How long each text stood, from its latest showing to its SigGone.
        QHash<QString, qint64> stood;
        int most = 0; // most toasts standing at once
        QElapsedTimer clock;
        // Kept for the destructor: the connections use the toast as context, so without
        // disconnecting they would outlive the Watch and call into it.
        QList<QMetaObject::Connection> links;
        explicit Watch(CLucencyMsg *t)
        {
            clock.start();
            links << connect(t, &CLucencyMsg::SigShown, t, [this, t](const QString &text) {
                shown << text;
                shownAt[text] = clock.elapsed();
                // The count is taken as each toast appears, so most becomes the peak number
                // standing together.
                most = qMax(most, int(t->Texts().size()));
            });
            links << connect(t, &CLucencyMsg::SigGone, t, [this](const QString &text) {
                gone << text;
                // A text never shown counts from the Watch's start, because value() gives 0.
                stood[text] = clock.elapsed() - shownAt.value(text);
            });
        }
        ~Watch()
        {
            for (const auto &c : links)
                disconnect(c);
        }
    };

private slots:
    void init() { toast()->hide(); }

    void eachToastStandsForItsTimeInOrder_data()
    {
        QTest::addColumn<QStringList>("texts");  // asked 2 ms apart
        QTest::addColumn<QList<int>>("seconds"); // each one's time
        QTest::addColumn<QStringList>("order");  // the order they appear in
        QTest::newRow("two, 2 ms apart")
            << QStringList {"cannot open /dev/ttyUSB0", "connection failed"} << QList<int> {1, 1}
            << QStringList {"cannot open /dev/ttyUSB0", "connection failed"};
        QTest::newRow("the second shorter")
            << QStringList {"long", "short"} << QList<int> {2, 1} << QStringList {"long", "short"};
        QStringList many;
        // kMaxShown + 2 toasts overflow the stack, yet all must still appear in order.
        for (int i = 1; i <= CLucencyMsg::kMaxShown + 2; ++i)
            many << QStringLiteral("toast %1").arg(i);
        QTest::newRow("more than the stack holds") << many << QList<int>(many.size(), 1) << many;
        // The repeated text appears once; asked again while standing, it does not appear a second
        // time.
        QTest::newRow("the same text twice stands once")
            << QStringList {"again", "other", "again"} << QList<int> {1, 1, 1}
            << QStringList {"again", "other"};
    }
    void eachToastStandsForItsTimeInOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, seconds);
        QFETCH(QStringList, order);
        Watch watch(toast());
        for (int i = 0; i < texts.size(); ++i) {
            ShowLucencyMsg(texts[i], nullptr, seconds[i]);
            QTest::qWait(2);
        }
        QVERIFY(toast()->isVisible());
        // The last one asked for is the one Text() reports.
        QCOMPARE(toast()->Text(), texts.last());
        // 15 s covers every row's total time, so the wait ends only when all toasts are gone.
        QTRY_COMPARE_WITH_TIMEOUT(watch.gone.size(), order.size(), 15000);
        QCOMPARE(watch.shown, order);
        QVERIFY(watch.most <= CLucencyMsg::kMaxShown);
        for (const QString &t : order) {
            // Asked again while it stood, a toast's time starts over at the second asking.
            const int i = int(texts.lastIndexOf(t));
            // 5 ms of slack for timer jitter: a 1 s toast must stand at least 995 ms.
            QVERIFY2(watch.stood.value(t) >= seconds[i] * 1000 - 5,
                     qPrintable(QStringLiteral("%1 stood %2 ms").arg(t).arg(watch.stood.value(t))));
        }
        QVERIFY(!toast()->isVisible());
    }

    void hintWithAFixStaysUntilDismissed_data()
    {
        QTest::addColumn<bool>("byButton"); // closed with its button, else clicked
        QTest::newRow("clicked") << false;
        QTest::newRow("closed") << true;
    }
    void hintWithAFixStaysUntilDismissed()
    {
        QFETCH(bool, byButton);
        const QString hint =
            QStringLiteral("/dev/ttyUSB0 belongs to the group dialout, which you are not in");
        Watch watch(toast());
        ShowLucencyHint(hint, nullptr);
        QTest::qWait(2);
        ShowLucencyMsg(QStringLiteral("connection failed"), nullptr, 1);
        // The hint stands alongside the ordinary toast, listed first because it was asked for
        // first.
        QCOMPARE(toast()->Texts(), (QStringList {hint, QStringLiteral("connection failed")}));
        // Well past the ordinary toast's time the hint still stands, alone.
        QTRY_COMPARE_WITH_TIMEOUT(watch.gone, QStringList {QStringLiteral("connection failed")}, 5000);
        // A further 1.5 s shows that the hint is not on a timer of its own.
        QTest::qWait(1500);
        QCOMPARE(toast()->Texts(), QStringList {hint});
        QVERIFY(toast()->isVisible());

        QLabel *label = toast()->Label();
        QVERIFY(label);
        if (byButton) {
            // The close button is found by its object name; if it is missing, the check fails
            // instead of crashing.
            auto *close = toast()->findChild<QPushButton *>(QStringLiteral("LucencyMsgClose"));
            QVERIFY(close);
            // The accessible name lets screen readers announce the button.
            QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            // The click lands at the centre of the hint's label, inside the toast.
            QTest::mouseClick(toast(), Qt::LeftButton, {}, label->mapTo(toast(), label->rect().center()));
        }
        // Dismissal is immediate: SigGone fires during the click, with no wait.
        QCOMPARE(watch.gone.last(), hint);
        QVERIFY(toast()->Texts().isEmpty());
        QVERIFY(!toast()->isVisible());
    }

    void aClickTakesOnlyTheToastClicked()
    {
        ShowLucencyMsg(QStringLiteral("first"), nullptr, 5);
        ShowLucencyMsg(QStringLiteral("second"), nullptr, 5);
        // Label() here gives the label of the most recent toast, "second".
        QLabel *second = toast()->Label();
        QTest::mouseClick(toast(), Qt::LeftButton, {}, second->mapTo(toast(), second->rect().center()));
        // Only the clicked toast goes; the other keeps its 5 s time and stays visible.
        QCOMPARE(toast()->Texts(), QStringList {QStringLiteral("first")});
        QVERIFY(toast()->isVisible());
    }

    void toastFromAnotherThreadReachesTheScreen()
    {
        // The call runs on a worker thread, and the toast must still reach the GUI.
        QThread *worker =
            QThread::create([] { ShowLucencyMsg(QStringLiteral("from the link"), nullptr, 2); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        // QTRY lets the event loop run, so the toast requested from the worker thread can appear.
        QTRY_COMPARE(toast()->Texts(), QStringList {QStringLiteral("from the link")});
    }

    void eachToastIsLoggedOnce()
    {
        QTemporaryDir dir;
        // The log goes into the temporary folder, and the returned value must be true.
        QVERIFY(AppLog::Install({dir.path(), QStringLiteral("toasts")}));
        ShowLucencyMsg(QStringLiteral("one"), nullptr, 1);
        QTest::qWait(2);
        // The newline shows in the log as " / ", keeping the entry on one line.
        ShowLucencyMsg(QStringLiteral("two\nlines"), nullptr, 1);
        ShowLucencyHint(QStringLiteral("three"), nullptr);
        const QString file = AppLog::CurrentFile();
        AppLog::Uninstall();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        // Each is counted exactly once, and the hint is marked "(until closed)".
        for (const char *line : {"toast: one", "toast: two / lines", "toast (until closed): three"})
            QVERIFY2(log.count(QLatin1String(line)) == 1, qPrintable(log));
    }
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
