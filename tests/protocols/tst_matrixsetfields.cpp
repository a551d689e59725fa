/*
 * Types one count into the matrix setup dialog, presses confirm, and checks the result. An
 * accepted count emits SigConfirm once. A refused count emits nothing, keeps the dialog open and
 * shows a toast naming the field and its range. Before every row the working directory moves to a
 * temporary folder, the settings file there is removed, the config singleton is rebuilt and
 * reloaded, and the toast is hidden. A refusal can then be confirmed by the settings file still
 * being absent.
 */
#include "config/LocalConfig.h"
#include "protocols/ui/WndMatrixSet.h"
#include "shell/ui/LucencyMsg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The matrix setup's count fields take what the settings table takes for them: a count out of
// range or not a number is refused with the field's name and range, and nothing is confirmed.
class TestMatrixSetFields : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        // Removing the file before Release and LoadConfig means the new config instance starts
        // without anything an earlier row confirmed.
        QFile::remove(CLocalConfig::FileName());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
        // Hides any toast left from an earlier row so each row starts without one visible.
        CLucencyMsg::Instance()->hide();
    }

    void countsAreCheckedAgainstTheTable_data()
    {
        QTest::addColumn<int>("kind");    // 0 VGA, 1 DVI, 2 HDMI
        QTest::addColumn<bool>("output"); // the output field, else the input field
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field"); // what the refusal names; empty: accepted
        // Refused rows give the text the toast must begin with: a word, a negative number and a
        // count above the range.
        QTest::newRow("VGA inputs, a word") << 0 << false << "abc"
                                            << "VGA Input Port Count: inputs";
        QTest::newRow("DVI outputs, negative") << 1 << true << "-3"
                                               << "DVI Input Port Count: outputs";
        QTest::newRow("HDMI inputs, a million") << 2 << false << "1000000"
                                                << "HDMI Input Port Count: inputs";
        // 256 is the top of the accepted range, so it still confirms.
        QTest::newRow("HDMI outputs, the most") << 2 << true << "256"
                                                << "";
        // A blank entry is accepted, as the toast check below compares against the trimmed text.
        QTest::newRow("VGA inputs, emptied") << 0 << false << " "
                                             << "";
    }
    void countsAreCheckedAgainstTheTable()
    {
        QFETCH(int, kind);
        QFETCH(bool, output);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        CWndMatrixSet dlg;
        // Refresh runs before the text is set, so the typed value is what the confirm button sees.
        dlg.Refresh();
        dlg.show();
        (output ? dlg.OutputEdit(kind) : dlg.InputEdit(kind))->setText(typed);
        // The spy is created after the edit and before the click, so it counts only the click's
        // emissions.
        QSignalSpy confirmed(&dlg, &CWndMatrixSet::SigConfirm);
        dlg.ConfirmButton()->click();
        // Accepted: exactly one emission, and CheckCounts reports nothing.
        if (field.isEmpty()) {
            QCOMPARE(confirmed.count(), 1);
            QVERIFY(dlg.CheckCounts().isEmpty());
            return;
        }
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(dlg.isVisible());
        const QString toast = CLucencyMsg::Instance()->Text();
        // For the "abc" row the toast must start with "VGA Input Port Count: inputs" and contain
        // "0", "256" and "abc".
        QVERIFY2(toast.startsWith(field) && toast.contains(QStringLiteral("0")) &&
                     toast.contains(QStringLiteral("256")) && toast.contains(typed.trimmed()),
                 qPrintable(toast));
        // init removed the settings file, so its absence shows a refused count wrote no settings.
        QVERIFY(!QFile::exists(CLocalConfig::FileName()));
    }
};

// QTEST_MAIN creates a full application object, which the dialog's widgets need.
QTEST_MAIN(TestMatrixSetFields)
#include "tst_matrixsetfields.moc"
