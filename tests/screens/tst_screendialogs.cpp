// The screen maintenance dialogs offscreen: what each control sends, the questions, the
// subtitle edit's limit, the ID dialog's refusals, the timer dialog and the access-code lock.
#include "config/LocalConfig.h"
#include "screens/ScreenIds.h"
#include "screens/ui/WndAdvanceSet.h"
#include "screens/ui/WndClockTime.h"
#include "screens/ui/WndScreenIDSet.h"
#include "screens/ui/WndScreenPicSet.h"
#include "screens/ui/WndScreenText.h"
#include "base/Passwords.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/WndAdvancePwd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

namespace {

// What a dialog sent: frames as hex, pauses as "pause N".
struct Wire
{
    // Frames and pauses share one list in the order the dialog produced them, so a comparison also
    // checks their order and the pause lengths between frames.
    QStringList items;
    // Left empty, the sink reports no selection, which the dialogs answer with a toast and no
    // frame; tests set it before the controls that need one.
    std::optional<ScreenCommands::Selection> selection;
    // The callbacks capture this Wire by pointer, so the Wire has to outlive the dialog's use of
    // the sink; each test keeps both in the same scope.
    ScreenSink sink()
    {
        ScreenSink s;
        // Hex with a space between bytes, matching the expected strings written in the tests.
        s.raw = [this](const QByteArray &f) { items << QString::fromLatin1(f.toHex(' ')); };
        s.pause = [this](int ms) { items << QStringLiteral("pause %1").arg(ms); };
        // Reads the field at each call, so changing wire.selection later in a test changes what
        // the next click sees.
        s.selection = [this] { return selection; };
        return s;
    }
};

// Empty while the toast is hidden, so text left from an earlier toast does not count.
QString toast()
{
    return CLucencyMsg::Instance()->isVisible() ? CLucencyMsg::Instance()->Text() : QString();
}

// Called before an action whose toast is checked, so toast() only sees a message that action
// raised.
void hideToast()
{
    CLucencyMsg::Instance()->hide();
}

} // namespace

// Runs the dialogs without a main window, handing them sinks, senders, clocks and answer callbacks
// so each check reads what they emit instead of a live link.
class TstScreenDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Works in a fresh temporary directory, so the settings the tests write stay out of the real
    // configuration; the expected texts depend on the language set here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Instance()->LoadConfig();
        CLocalConfig::Instance()->SetLanguage(1);
    }

    void advancedRadiosAndSteps()
    {
        CWndAdvanceSet dlg;
        Wire wire;
        dlg.SetSink(wire.sink());
        // Control looks a button up by group and label; a null result means no such control, and
        // the check stops before click uses it.
        QAbstractButton *bit8 = dlg.Control(QStringLiteral("LVDS Bit"), QStringLiteral("8Bit"));
        QVERIFY(bit8);
        // Without a selection: the toast, nothing sent.
        hideToast();
        bit8->click();
        QVERIFY(wire.items.isEmpty());
        QCOMPARE(toast(), QStringLiteral("Please select the screen you want to configure"));

        wire.selection = ScreenCommands::Selection {0, 0, 2, 1};
        bit8->click();
        // A frame goes out on every click, not only when the checked state changes, so two clicks
        // give two identical frames.
        bit8->click(); // already checked: the frame goes again
        QCOMPARE(wire.items, (QStringList {"d5 11 32 e4 01 aa", "d5 11 32 e4 01 aa"}));
        wire.items.clear();
        QAbstractButton *plus = dlg.Control(QStringLiteral("OverScanVPos"), QStringLiteral("+"));
        // The plus step button carries the object name BtnPlus, which this check pins.
        QCOMPARE(plus->objectName(), QStringLiteral("BtnPlus"));
        for (int i = 0; i < 3; ++i)
            plus->click();
        // Three clicks give three equal frames: a step is sent the same way each time rather than
        // as a running value.
        QCOMPARE(wire.items, QStringList(3, QStringLiteral("d5 11 32 bb 01 aa")));
        // A selection past column 15 cannot be addressed: refused with a toast.
        wire.items.clear();
        wire.selection = ScreenCommands::Selection {0, 0, 16, 0};
        plus->click();
        QVERIFY(wire.items.isEmpty());
        // Only the limit 15 is looked for in the toast, not its full wording.
        QVERIFY(toast().contains(QLatin1String("15")));
    }

    void advancedQuestions()
    {
        CWndAdvanceSet dlg;
        Wire wire;
        wire.selection = ScreenCommands::Selection {0, 0, 0, 0};
        dlg.SetSink(wire.sink());
        QStringList asked;
        bool answer = false;
        // Stands in for the question box: each call records title, text and yes label joined by
        // '|' and returns answer, so the test picks Cancel or OK without a modal window; the
        // fourth argument is ignored.
        dlg.SetAsk([&](const QString &title, const QString &text, const QString &yes, const QString &) {
            asked << title + QLatin1Char('|') + text + QLatin1Char('|') + yes;
            return answer;
        });
        // answer is still false, so this reset is declined.
        dlg.SlotAllResetClk();
        QVERIFY(wire.items.isEmpty()); // "Cancel" sends nothing
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith(QLatin1String("TIPS|Are you sure you want to restore")));
        answer = true;
        // The same question, now accepted: exactly one frame goes out.
        dlg.SlotAllResetClk();
        QCOMPARE(wire.items, QStringList {"d5 11 11 ef 11 aa"});
        wire.items.clear();
        // answer is still true, so the update question is accepted and three frames go out with
        // pauses of 500 and 6000 ms between them.
        dlg.SlotUpdateClk();
        QVERIFY(asked.last().startsWith(QStringLiteral("提示|请确认携带")));
        QCOMPARE(wire.items, (QStringList {"d5 11 11 c0 00 aa", "pause 500", "d5 11 11 c0 01 aa",
                                           "pause 6000", "d5 11 11 c0 02 aa"}));
        // Without a selection the question is not even asked.
        wire.selection.reset();
        wire.items.clear();
        // Counts the questions so far, so the comparison below proves no new one was asked.
        const int questions = asked.size();
        dlg.SlotUpdateClk();
        QCOMPARE(asked.size(), questions);
        QVERIFY(wire.items.isEmpty());
    }

    void pictureColours()
    {
        CWndScreenPicSet dlg;
        Wire wire;
        wire.selection = ScreenCommands::Selection {0, 0, 0, 0};
        dlg.SetSink(wire.sink());
        // The first of the seven radios is RadioPicHuang and is checked at construction.
        QCOMPARE(dlg.ColourRadios().size(), 7);
        QVERIFY(dlg.ColourRadios().first()->isChecked()); // yellow at start
        QCOMPARE(dlg.ColourRadios().first()->objectName(), QStringLiteral("RadioPicHuang"));
        // Four frames in order: Color0 with the first radio, Color0 and then Color1 with the last
        // radio checked, then the brightness step.
        dlg.SlotColor0Clk();
        dlg.ColourRadios().last()->click(); // gray
        dlg.SlotColor0Clk();
        dlg.SlotColor1Clk();
        dlg.Control(QStringLiteral("Brightness"), QStringLiteral("+"))->click();
        QCOMPARE(wire.items, (QStringList {"d5 11 11 94 01 aa", "d5 11 11 94 00 aa", "d5 11 11 94 07 aa",
                                           "d5 11 11 31 01 aa"}));
    }

    void subtitleLimitAndTransfer()
    {
        CWndScreenText dlg;
        Wire wire;
        dlg.SetSink(wire.sink());
        // The counter follows the text as length over the limit of 60.
        dlg.TextEdit()->setPlainText(QStringLiteral("AB"));
        QCOMPARE(dlg.Counter()->text(), QStringLiteral("2/60"));
        // The transfer needs no selection.
        dlg.SlotApplyClk();
        QCOMPARE(wire.items, (QStringList {"37 00 41 00 42 00 00 00 00 00 00 00 00 00 83",
                                           "37 ff 83 00 00 00 00 00 00 00 00 00 04 00 86"}));
        // Typing past 60 characters stops at 60; the counter says so.
        dlg.TextEdit()->clear();
        dlg.TextEdit()->setFocus();
        // Sixty-five key presses leave 60 characters: typing stops at the limit.
        QTest::keyClicks(dlg.TextEdit(), QString(65, QLatin1Char('x')));
        QCOMPARE(dlg.TextEdit()->toPlainText().size(), 60);
        QCOMPARE(dlg.Counter()->text(), QStringLiteral("60/60"));
        // Text set in code is cut to 60 as well, not only typed text.
        dlg.TextEdit()->setPlainText(QString(70, QLatin1Char('y')));
        QCOMPARE(dlg.TextEdit()->toPlainText(), QString(60, QLatin1Char('y')));
        // Pasting past the limit never leaves half of a character in the edit.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        dlg.TextEdit()->setPlainText(QString(59, QLatin1Char('z')) + emoji + QStringLiteral("tail"));
        QCOMPARE(dlg.TextEdit()->toPlainText(), QString(59, QLatin1Char('z')));
        QCOMPARE(dlg.Counter()->text(), QStringLiteral("59/60"));
        // A second line is refused with a toast; nothing goes out.
        wire.items.clear();
        dlg.TextEdit()->setPlainText(QStringLiteral("Line 1\nLine 2"));
        hideToast();
        dlg.SlotApplyClk();
        QVERIFY(wire.items.isEmpty());
        QVERIFY2(toast().contains(QLatin1String("one line")), qPrintable(toast()));
        wire.items.clear();
        // Sync sends its fixed frame even though the selection is still empty.
        dlg.SlotSyncClk();
        QCOMPARE(wire.items, QStringList {"d5 55 55 55 ff 55"});
        // A setting radio needs the selection.
        wire.items.clear();
        wire.selection = ScreenCommands::Selection {0, 0, 1, 0};
        // Unlike transfer and sync, the ShowMode radio sends only with a selection set.
        dlg.Control(QStringLiteral("ShowMode"), QStringLiteral("Rolling"))->click();
        QCOMPARE(wire.items, QStringList {"d5 11 21 66 01 aa"});
    }

    void idDialogRefusesPositionsOutsideTheWall_data()
    {
        // message is matched as a substring, so the WB and RU rows only check which field is
        // named.
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        // The wall has 2 rows and 3 columns.
        QTest::newRow("NEV column 4") << "NEV"
                                      << "1"
                                      << "4"
                                      << "ScreenCol: \"4\" is not a number in the range 1..3";
        QTest::newRow("NEV row 5 column 9") << "NEV"
                                            << "5"
                                            << "9"
                                            << "ScreenRow: \"5\" is not a number in the range 1..2";
        QTest::newRow("WB row 3") << "WB"
                                  << "3"
                                  << "1"
                                  << "ScreenRow";
        QTest::newRow("RU column 0") << "RU"
                                     << "1"
                                     << "0"
                                     << "ScreenCol";
    }

    void idDialogRefusesPositionsOutsideTheWall()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QString, message);
        CWndScreenIDSet dlg;
        QStringList sent;
        dlg.SetSender([&sent](const QByteArray &f) { sent << QString::fromLatin1(f.toHex(' ')); });
        // Fill sets the protocol and a wall of 2 rows by 3 columns, which bound the row and column
        // the dialog accepts.
        dlg.Fill(protocol, 2, 3);
        dlg.Edit(ScreenIds::Field::Id1)->setText(QStringLiteral("1234"));
        dlg.Edit(ScreenIds::Field::Row)->setText(row);
        dlg.Edit(ScreenIds::Field::Column)->setText(column);
        hideToast();
        // The refusal sends nothing and names the field and its range.
        dlg.SlotSetIDClk();
        QVERIFY(sent.isEmpty());
        QVERIFY2(toast().contains(message), qPrintable(toast()));
        // The last screen of the wall is reachable.
        dlg.Edit(ScreenIds::Field::Row)->setText(QStringLiteral("2"));
        dlg.Edit(ScreenIds::Field::Column)->setText(QStringLiteral("3"));
        dlg.SlotSetIDClk();
        QCOMPARE(sent.size(), 1);
    }

    void idDialog()
    {
        CWndScreenIDSet dlg;
        QStringList sent;
        dlg.SetSender([&sent](const QByteArray &f) { sent << QString::fromLatin1(f.toHex(' ')); });
        dlg.Fill(QStringLiteral("VOQ"), 2, 3);
        dlg.show();
        // For VOQ the second ID edit is shown and the first asks for a five-digit serial.
        QVERIFY(dlg.Edit(ScreenIds::Field::Id2)->isVisible());
        QCOMPARE(dlg.Edit(ScreenIds::Field::Id1)->placeholderText(), QStringLiteral("请输入5位数序列号"));
        QVERIFY(!dlg.QueryButton()->isVisible()); // VOQ has no query command
        // 70000 is above the range 0..65535 that the toast names.
        dlg.Edit(ScreenIds::Field::Id1)->setText(QStringLiteral("70000"));
        dlg.Edit(ScreenIds::Field::Row)->setText(QStringLiteral("1"));
        dlg.Edit(ScreenIds::Field::Column)->setText(QStringLiteral("1"));
        hideToast();
        dlg.SlotSetIDClk();
        QVERIFY(sent.isEmpty());
        QVERIFY2(toast().contains(QLatin1String("0..65535")), qPrintable(toast()));
        // 4660 lies in range; for VOQ a set sends three frames.
        dlg.Edit(ScreenIds::Field::Id1)->setText(QStringLiteral("4660"));
        dlg.SlotSetIDClk();
        QCOMPARE(sent.size(), 3);

        // Opening again empties the edits and hides what the protocol does not use.
        dlg.Fill(QStringLiteral("KX"), 2, 3);
        QVERIFY(dlg.Edit(ScreenIds::Field::Id1)->text().isEmpty());
        QVERIFY(!dlg.Edit(ScreenIds::Field::Id2)->isVisible());
        QVERIFY(dlg.CloseIdButton()->isVisible());
        sent.clear();
        // The KX close sends one fixed frame.
        dlg.SlotCloseIDClk();
        QCOMPARE(sent, QStringList {"d5 11 ff 2d 01 aa"});
        // For ZP a five-digit ID is refused with the protocol's own message, which asks for a
        // six-digit address code.
        dlg.Fill(QStringLiteral("ZP"), 2, 3);
        dlg.Edit(ScreenIds::Field::Id1)->setText(QStringLiteral("12345"));
        dlg.Edit(ScreenIds::Field::Row)->setText(QStringLiteral("1"));
        dlg.Edit(ScreenIds::Field::Column)->setText(QStringLiteral("1"));
        sent.clear();
        dlg.SlotSetIDClk();
        QVERIFY(sent.isEmpty());
        QCOMPARE(toast(), QStringLiteral("地址码错误，地址码为6位数字"));
    }

    // A stored time that does not parse is shown as invalid and kept as stored; the dialog
    // names the next switching time.
    void clockDialog()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        // Slot 3, on, is stored without a leading zero on the hour; Confirm writes it back as
        // 08:00:00.
        cfg->SetClockTime(3, 1, QStringLiteral("8:00:00"), QStringLiteral("18:00:00"));
        // Slot 5 is on with an open time that does not parse.
        cfg->SetClockTime(5, 1, QStringLiteral("bad"), QStringLiteral("17:00:00"));
        CWndClockTime dlg;
        // At noon on a Wednesday with slot 3 on from 08:00 to 18:00, the next switching time is
        // that slot's close at 18:00 the same day.
        CManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(12, 0))); // a Wednesday
        // The injected clock makes the next-time label independent of the real time.
        dlg.SetClock(&clock);
        dlg.Fill();
        dlg.show();
        QVERIFY(dlg.StartBox(3)->isChecked());
        QCOMPARE(dlg.OpenEdit(3)->time(), QTime(8, 0));
        QVERIFY(!dlg.InvalidLabel(3)->isVisible());
        // The invalid label quotes the stored text.
        QVERIFY(dlg.InvalidLabel(5)->isVisible());
        QVERIFY(dlg.InvalidLabel(5)->text().contains(QLatin1String("\"bad\"")));
        QVERIFY2(dlg.NextLabel()->text().contains(QLatin1String("2026-12-16 18:00:00")),
                 qPrintable(dlg.NextLabel()->text()));
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        // Confirm goes through despite the invalid slot and rewrites only the times that parse.
        dlg.SlotConfirmClk();
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(cfg->GetClockOpenTime(5), QStringLiteral("bad")); // not turned into midnight
        QCOMPARE(cfg->GetClockOpenTime(3), QStringLiteral("08:00:00"));
        // Setting a time replaces the invalid one.
        dlg.OpenEdit(5)->setTime(QTime(9, 15));
        QVERIFY(!dlg.InvalidLabel(5)->isVisible());
        // With slot 3 off, the next switching time becomes slot 5's new open, Friday at 09:15, two
        // days later.
        dlg.StartBox(3)->setChecked(false);
        QVERIFY(dlg.NextLabel()->text().contains(QLatin1String("2026-12-18 09:15:00")));
        dlg.SlotConfirmClk();
        QCOMPARE(cfg->GetClockOpenTime(5), QStringLiteral("09:15:00"));
        // The cleared box is stored as start 0.
        QCOMPARE(cfg->GetClockStart(3), 0);
    }

    // The title promises at least a minute between a day's two times: Confirm refuses less,
    // names the day, and stores nothing.
    void clockDialogRefusesTimesTooClose_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QTime>("open");
        QTest::addColumn<QTime>("close");
        QTest::addColumn<QString>("refusedDay"); // empty: stored
        // 59 seconds is below the one-minute minimum.
        QTest::newRow("59 s apart") << 2 << true << QTime(8, 0) << QTime(8, 0, 59) << "Tuesday";
        // Order does not matter: a close one second before the open is refused too.
        QTest::newRow("off before on, 1 s apart") << 7 << true << QTime(8, 0, 1) << QTime(8, 0) << "Sunday";
        QTest::newRow("the same time") << 4 << true << QTime(23, 59, 59) << QTime(23, 59, 59) << "Thursday";
        QTest::newRow("a minute apart") << 2 << true << QTime(8, 0) << QTime(8, 1) << QString();
        // A day that is off is not checked, so 30 seconds apart is stored.
        QTest::newRow("a day that is off") << 2 << false << QTime(8, 0) << QTime(8, 0, 30) << QString();
    }
    void clockDialogRefusesTimesTooClose()
    {
        QFETCH(int, slot);
        QFETCH(bool, active);
        QFETCH(QTime, open);
        QFETCH(QTime, close);
        QFETCH(QString, refusedDay);
        CLocalConfig *cfg = CLocalConfig::Instance();
        // All seven slots start off at 07:00 to 19:00, so refused rows can check that the old
        // values survive.
        for (int n = 1; n <= 7; ++n)
            cfg->SetClockTime(n, 0, QStringLiteral("07:00:00"), QStringLiteral("19:00:00"));
        CWndClockTime dlg;
        dlg.Fill();
        dlg.show();
        dlg.StartBox(slot)->setChecked(active);
        dlg.OpenEdit(slot)->setTime(open);
        dlg.CloseEdit(slot)->setTime(close);
        hideToast();
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.SlotConfirmClk();
        if (refusedDay.isEmpty()) {
            QCOMPARE(confirmed.count(), 1);
            QCOMPARE(cfg->GetClockOpenTime(slot), open.toString(QStringLiteral("hh:mm:ss")));
            QCOMPARE(cfg->GetClockStart(slot), active ? 1 : 0);
        } else {
            QCOMPARE(confirmed.count(), 0);
            // The toast starts with the day's name and a colon.
            QVERIFY2(toast().startsWith(refusedDay + QLatin1Char(':')), qPrintable(toast()));
            QCOMPARE(cfg->GetClockOpenTime(slot), QStringLiteral("07:00:00"));
            // On refusal the stored start stays 0 even when the row asked for the day to be on.
            QCOMPARE(cfg->GetClockStart(slot), 0);
        }
        // Hidden again so the next row starts without a toast.
        hideToast();
    }

    // Five wrong access codes in a row lock the dialog for 30 s, the right code included.
    void accessCodeLock()
    {
        // Slot 1's code is stored as a hash; the dialog compares the entered code with it.
        CLocalConfig::Instance()->SetAccessCodeHash(1, Passwords::Hash(QStringLiteral("246810")));
        qint64 now = 1000;
        CWndAdvancePwd dlg;
        // The lock reads time from this callback, starting at 1000 ms, so the test moves time by
        // changing now.
        dlg.Gate().SetClock([&now] { return now; });
        QSignalSpy unlocked(&dlg, &CWndAdvancePwd::SigConfirm);
        // Every confirm clears the edit, whether the code was right, wrong or met the lock.
        auto enter = [&dlg](const QString &code) {
            dlg.CodeEdit()->setText(code);
            dlg.SlotConfirmClk();
            QVERIFY(dlg.CodeEdit()->text().isEmpty());
        };
        for (int i = 0; i < 5; ++i)
            enter(QStringLiteral("000000"));
        QCOMPARE(toast(), QStringLiteral("wrong password"));
        // Five wrong codes started the lock, so even the right code is refused and the toast names
        // the 30 s.
        enter(QStringLiteral("246810")); // the right code
        QCOMPARE(unlocked.count(), 0);
        QVERIFY2(toast().contains(QLatin1String("30 s")), qPrintable(toast()));
        // 29 s after the lock began it still holds.
        now += 29000;
        enter(QStringLiteral("246810"));
        QCOMPARE(unlocked.count(), 0);
        // With the full 30 s elapsed, the right code unlocks.
        now += 1000;
        enter(QStringLiteral("246810"));
        QCOMPARE(unlocked.count(), 1);
        // Four wrong codes and a right one start the count afresh.
        for (int i = 0; i < 4; ++i)
            enter(QStringLiteral("111111"));
        enter(QStringLiteral("246810"));
        enter(QStringLiteral("111111"));
        enter(QStringLiteral("246810"));
        // Three unlocks in all: one after the lock ended, one after the four wrong codes, one
        // after the single wrong code.
        QCOMPARE(unlocked.count(), 3);
    }
};

QTEST_MAIN(TstScreenDialogs)
#include "tst_screendialogs.moc"
