/*
 * Drives the screen and matrix protocol editors through their widgets, against protocol files kept
 * under a temporary working directory, and checks both the widgets and what the protocol store
 * reads back. initTestCase moves into the temporary folder and loads the local config once. init
 * then wipes both protocol folders, writes the screen protocols Alpha and Beta through the store
 * and empties the toast, so every test starts from those two files and no message. The tests
 * observe refusals and confirmations through the shared toast text. They prove that a refused
 * action wrote nothing by comparing file bytes before and after the click.
 */
#include "config/LocalConfig.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ui/WndCustomMatrixProto.h"
#include "protocols/ui/WndCustomProto.h"
#include "base/TextScrambler.h"
#include "shell/ui/LucencyMsg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The two protocol editors driven through their controls, on real files in a temporary data
// folder (the working directory).
class TestWndCustomProto : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The text last shown by the message singleton; every refusal and confirmation below is
    // checked through it.
    static QString toast() { return CLucencyMsg::Instance()->Text(); }
    // Shows an empty message, so a toast left by an earlier test cannot satisfy a later
    // comparison.
    static void resetToast() { CLucencyMsg::Instance()->ShowMsg(QString(), nullptr, 1); }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, so a missing file compares as
        // empty instead of failing here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // The folder must exist before it becomes the working directory; the config is loaded only
        // after the switch.
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        CLocalConfig::Instance()->LoadConfig();
    }

    void init()
    {
        // Both protocol folders are removed, so files left by earlier tests (Partial, Gamma, M, a
        // deleted Beta) cannot leak into this one.
        QDir(m_dir.filePath("Protocol")).removeRecursively();
        QDir(m_dir.filePath("ProtocolMatrix")).removeRecursively();
        // Writing through the store gives each file every element the store writes, not only the
        // two fields passed here.
        CProtocolStore(ProtocolKind::Screen).Save("Alpha", {{"factory", "TEMB"}, {"mix_screen", "AA,1out"}});
        CProtocolStore(ProtocolKind::Screen).Save("Beta", {{"factory", "NEV"}, {"open_screen", "BB"}});
        resetToast();
    }

    void controls()
    {
        CWndCustomProto screen;
        QCOMPARE(screen.findChild<QLabel *>("LabDlgTitle")->text(), QStringLiteral("Custom screen protocol"));
        // Seven edits against the eight labels checked below: one label more than edits.
        QCOMPARE(screen.findChildren<QLineEdit *>("EdtCustomProto").size(), 7);
        QStringList labels;
        for (QLabel *l : screen.findChildren<QLabel *>("LabCommDlg"))
            labels << l->text();
        QCOMPARE(labels, (QStringList {"Protocols", "Protocol name", "Manufacturer", "Join screens",
                                       "Screens on", "Screens off", "Save plan", "Recall plan"}));
        QStringList buttons;
        for (QPushButton *b : screen.findChildren<QPushButton *>("LoginBtn"))
            buttons << b->text();
        // The refusal rows further down press button 0 for export, 1 for save as, 2 for delete and
        // 4 for confirm, the positions in this list.
        QCOMPARE(buttons, (QStringList {"Export", "Save as", "Delete", "Close", "Confirm"}));
        QCOMPARE(screen.ProtoList()->objectName(), QStringLiteral("CBCustomProto"));
        QStringList items;
        for (int i = 0; i < screen.ProtoList()->count(); ++i)
            items << screen.ProtoList()->itemText(i);
        // Index 0 is the new-protocol entry; the stored names follow it in the order the store
        // lists them.
        QCOMPARE(items, (QStringList {"New protocol", "Alpha", "Beta"}));
        // The screen help is only checked for a fragment, while the matrix help below is compared
        // whole.
        QVERIFY(screen.HelpLabel()->text().contains("sum-1~n"));

        CWndCustomMatrixProto matrix;
        QCOMPARE(matrix.findChild<QLabel *>("LabDlgTitle")->text(), QStringLiteral("Custom matrix protocol"));
        QCOMPARE(matrix.findChildren<QLineEdit *>("EdtCustomProto").size(), 9);
        QCOMPARE(matrix.HelpLabel()->text(),
                 QStringLiteral(
                     "Wildcards of a custom matrix protocol: two digits by default (channel 1 is 01); for "
                     "one digit use [ID1]\n[ID] [ID1]    matrix number\n[IN] [IN1]    matrix input\n"
                     "[OUT] [OUT1]  matrix output\n[NO] [NO1]    plan number\n"));
    }

    void selectingFillsAndNewEmpties()
    {
        CWndCustomProto w;
        // Choosing an entry fills the name edit and each field edit from that protocol's file.
        w.ProtoList()->setCurrentText("Alpha");
        QCOMPARE(w.NameEdit()->text(), QStringLiteral("Alpha"));
        QCOMPARE(w.FieldEdit("mix_screen")->text(), QStringLiteral("AA,1out"));
        // Beta's file has every element (written by the store), so every edit follows it.
        w.ProtoList()->setCurrentText("Beta");
        QCOMPARE(w.FieldEdit("factory")->text(), QStringLiteral("NEV"));
        QCOMPARE(w.FieldEdit("mix_screen")->text(), QString());
        // Index 0, the new-protocol entry, empties the name and the fields instead of keeping
        // Beta's values.
        w.ProtoList()->setCurrentIndex(0);
        QCOMPARE(w.NameEdit()->text(), QString());
        QCOMPARE(w.FieldEdit("open_screen")->text(), QString());
    }

    void selectingAFileWithoutAnElementClearsItsEdit()
    {
        // A file of the old writer may lack elements; the previous protocol's text must not stay.
        QFile partial(m_dir.filePath("Protocol/Partial.data"));
        QVERIFY(partial.open(QIODevice::WriteOnly));
        // The file is scrambled with TextScrambler and stored as Latin-1, and it carries only a
        // type and a factory.
        partial.write(TextScrambler::Scramble("<protocol><type>screen</type><factory>X</factory></protocol>")
                          .toLatin1());
        partial.close();
        CWndCustomProto w;
        w.RefillList();
        // Alpha is chosen first so that mix_screen holds text that Partial lacks; choosing Partial
        // must blank it.
        w.ProtoList()->setCurrentText("Alpha");
        QCOMPARE(w.FieldEdit("mix_screen")->text(), QStringLiteral("AA,1out"));
        w.ProtoList()->setCurrentText("Partial");
        QCOMPARE(w.FieldEdit("factory")->text(), QStringLiteral("X"));
        QCOMPARE(w.FieldEdit("mix_screen")->text(), QString());
        w.show();
        // Confirm writes Partial back. The reloaded mix_screen is empty, so Alpha's earlier text
        // was not carried into the saved file.
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        ProtocolFile::Fields fields;
        QVERIFY(CProtocolStore(ProtocolKind::Screen).Load("Partial", &fields).ok());
        QCOMPARE(fields.value("mix_screen"), QString());
    }

    void renamingOntoAnotherIsRefused()
    {
        // Beta's bytes are captured before the attempt, to prove that the refused rename wrote
        // nothing over them.
        const QByteArray beta = readAll(m_dir.filePath("Protocol/Beta.data"));
        CWndCustomProto w;
        w.show();
        w.ProtoList()->setCurrentText("Alpha");
        w.NameEdit()->setText("Beta");
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        QCOMPARE(toast(), QStringLiteral("This agreement already exists, please confirm and save as"));
        // The refusal keeps the window open and leaves the store with its original two names.
        QVERIFY(w.isVisible());
        QCOMPARE(readAll(m_dir.filePath("Protocol/Beta.data")), beta);
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), (QStringList {"Alpha", "Beta"}));
    }

    void deletingTheProtocolInUseAsksFirst()
    {
        // Marking Beta as the configured screen protocol is what makes deleting it ask first.
        CLocalConfig::Instance()->SetScreenProtocolName("Beta");
        CWndCustomProto w;
        QStringList asked;
        bool answer = false;
        // The injected question records each prompt and returns the current value of answer, so
        // the same window can first refuse and then accept.
        w.SetDeleteQuestion([&](const QString &q) {
            asked << q;
            return answer;
        });
        w.ProtoList()->setCurrentText("Beta");
        QTest::mouseClick(w.Button(2), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains("Beta"));
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), (QStringList {"Alpha", "Beta"}));
        QCOMPARE(CLocalConfig::Instance()->GetScreenProtocolName(), QStringLiteral("Beta"));

        // Beta is chosen again before the second press.
        answer = true;
        w.ProtoList()->setCurrentText("Beta");
        QTest::mouseClick(w.Button(2), Qt::LeftButton);
        // Accepting deletes Beta, clears the configured name and raises the toast that no screen
        // protocol is configured.
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), QStringList {"Alpha"});
        QCOMPARE(CLocalConfig::Instance()->GetScreenProtocolName(), QString());
        QVERIFY(toast().startsWith("It has been detected that you have not configured the screen protocol"));

        // Another protocol goes without a question.
        w.ProtoList()->setCurrentText("Alpha");
        QTest::mouseClick(w.Button(2), Qt::LeftButton);
        // The count stays at 2 after Alpha is deleted: only the protocol in use prompted a
        // question.
        QCOMPARE(asked.size(), 2);
        QVERIFY(CProtocolStore(ProtocolKind::Screen).List().isEmpty());
    }

    void exportNeverReplacesAFile()
    {
        CWndCustomProto w;
        w.ProtoList()->setCurrentText("Beta");
        const QString target = m_dir.filePath("usb2");
        QVERIFY(QDir().mkpath(target));
        QFile old(target + "/Beta.data");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("someone's copy");
        old.close();
        // A file of that name already sits in the target, so the export must refuse and leave that
        // file's bytes as they were.
        w.ExportTo(target);
        QCOMPARE(toast(),
                 QStringLiteral("A file of this name is in that folder already; nothing was exported"));
        QCOMPARE(readAll(target + "/Beta.data"), QByteArray("someone's copy"));
    }

    void confirmRenamesReloadsAndHides()
    {
        // Gamma is set as the configured name before the rename, so after confirm the manager
        // holds the new file's mix_screen.
        CLocalConfig::Instance()->SetScreenProtocolName("Gamma");
        CWndCustomProto w;
        w.show();
        w.ProtoList()->setCurrentText("Alpha");
        // The surrounding spaces are trimmed: the file is stored under Gamma.
        w.NameEdit()->setText(" Gamma ");
        w.FieldEdit("mix_screen")->setText("CC,2out");
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        // Success hides the window, Alpha's file is gone and Gamma carries the edited field.
        QVERIFY(!w.isVisible());
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), (QStringList {"Beta", "Gamma"}));
        QCOMPARE(CProtocolMgr::Instance()->GetMixScreen(), QStringLiteral("CC,2out"));
        // The configured name is cleared again, so no later test sees Gamma as the protocol in
        // use.
        CLocalConfig::Instance()->SetScreenProtocolName(QString());
    }

    void refusals_data()
    {
        // Each row gives a button position, the text for the name edit and the start of the toast
        // that refusal must show.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Two spaces count as no name.
        QTest::newRow("confirm, no name") << 4 << "  "
                                          << "Please enter a protocol name";
        QTest::newRow("save as, no name") << 1 << ""
                                          << "Please enter a protocol name";
        QTest::newRow("save as, existing") << 1 << "Beta"
                                           << "This agreement already exists, please confirm and save as";
        // A name with path characters is refused, so it cannot reach Beta's file through "../".
        QTest::newRow("confirm, path in name") << 4 << "../Beta"
                                               << "A protocol name cannot contain";
        // The export and delete rows leave the list on the new-protocol entry, so a typed name
        // Alpha does not count as a selection.
        QTest::newRow("export, new entry") << 0 << "Alpha"
                                           << "Select the protocol you want to export";
        QTest::newRow("delete, new entry") << 2 << "Alpha"
                                           << "Select the protocol you want to delete";
    }
    void refusals()
    {
        QFETCH(int, button);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QByteArray beta = readAll(m_dir.filePath("Protocol/Beta.data"));
        CWndCustomProto w;
        w.show();
        w.NameEdit()->setText(name);
        // The changed factory makes any save that slipped through alter a file, which the byte
        // comparison below would catch.
        w.FieldEdit("factory")->setText("changed");
        QTest::mouseClick(w.Button(button), Qt::LeftButton);
        // The refusal may carry more text after the checked start; the full toast is printed on
        // failure.
        QVERIFY2(toast().startsWith(message), qPrintable(toast()));
        QVERIFY(w.isVisible());
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), (QStringList {"Alpha", "Beta"}));
        QCOMPARE(readAll(m_dir.filePath("Protocol/Beta.data")), beta);
    }

    void exportAndDelete()
    {
        CWndCustomProto w;
        w.ProtoList()->setCurrentText("Beta");
        const QString target = m_dir.filePath("usb");
        QVERIFY(QDir().mkpath(target));
        w.ExportTo(target);
        QCOMPARE(toast(), QStringLiteral("Protocol export successful"));
        // The exported file is a byte-for-byte copy of the stored one.
        QCOMPARE(readAll(target + "/Beta.data"), readAll(m_dir.filePath("Protocol/Beta.data")));

        // Deleting Beta leaves the new-protocol entry and Alpha in the list, with the selection
        // back at index 0.
        QTest::mouseClick(w.Button(2), Qt::LeftButton);
        QCOMPARE(CProtocolStore(ProtocolKind::Screen).List(), QStringList {"Alpha"});
        QCOMPARE(w.ProtoList()->count(), 2);
        QCOMPARE(w.ProtoList()->currentIndex(), 0);
    }

    void livePreview()
    {
        CWndCustomProto screen;
        // keyClicks types each character, so the preview follows the edit as it changes. Commands
        // split by ';' show in the preview split by ' | '.
        QTest::keyClicks(screen.FieldEdit("mix_screen"), "AA,1out,2out,sum1;BB,rows");
        QVERIFY2(screen.PreviewLabel()->text().contains("Join screens: aa 01 04 af | bb 02"),
                 qPrintable(screen.PreviewLabel()->text()));
        QTest::keyClicks(screen.FieldEdit("factory"), "NEV");
        QTest::keyClicks(screen.FieldEdit("open_screen"), "D5,rows,cols");
        QVERIFY(screen.PreviewLabel()->text().contains("Screens on: d5 02 02"));

        CWndCustomMatrixProto matrix;
        // In the preview, [IN] became 01 and [OUT] became 02, the two-digit form the matrix help
        // describes.
        QTest::keyClicks(matrix.FieldEdit("change_over"), "[IN]V[OUT].");
        QVERIFY2(matrix.PreviewLabel()->text().contains("Matrix switch: 01V02."),
                 qPrintable(matrix.PreviewLabel()->text()));
    }

    void matrixConfirmWritesMatrixFolder()
    {
        CWndCustomMatrixProto w;
        w.show();
        w.NameEdit()->setText("M");
        w.FieldEdit("change")->setText("1V3&");
        // Confirming a new matrix entry writes to the matrix store, not the screen one, and hides
        // the window.
        QTest::mouseClick(w.Button(4), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        ProtocolFile::Fields fields;
        QVERIFY(CProtocolStore(ProtocolKind::Matrix).Load("M", &fields).ok());
        QCOMPARE(fields.value("change"), QStringLiteral("1V3&"));
    }
};

// QTEST_MAIN sets up the application object that these widgets need.
QTEST_MAIN(TestWndCustomProto)
#include "tst_wndcustomproto.moc"
