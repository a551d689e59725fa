/*
 * Checks how Language::LocaleOfDataFolder picks a locale. A folder's LocalConfig.ini with
 * English=1 gives "en", and other values or a missing key give "zh_CN". With no folder, or a
 * folder without the file, the system language decides. A last case runs the simulator's view once
 * per setting and requires the screenshots to differ.
 */
#include "common/TestUtil.h"
#include "base/Language.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {
bool writeIni(const QString &dir, const QByteArray &text)
{
    QFile f(dir + QStringLiteral("/LocalConfig.ini"));
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}
} // namespace

// The simulator's view speaks the language of the console whose data folder it is given.
class TestSimLanguage : public QObject
{
    Q_OBJECT

private slots:
    void localeOfDataFolder_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << QByteArray("[Language]\nEnglish=1\n") << "en";
        QTest::newRow("Chinese") << QByteArray("[Language]\nEnglish=0\n") << "zh_CN";
        QTest::newRow("no key: the console's default") << QByteArray("[Net]\nPort=23\n") << "zh_CN";
        // "yes" is not read as 1, so it falls back the same way as a missing key.
        QTest::newRow("junk value") << QByteArray("[Language]\nEnglish=yes\n") << "zh_CN";
    }
    void localeOfDataFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, locale);
        QTemporaryDir dir;
        QVERIFY(writeIni(dir.path(), ini));
        QCOMPARE(Language::LocaleOfDataFolder(dir.path()), locale);
    }

    void withoutAFolderTheSystemDecides()
    {
        // Only a Chinese system locale maps to zh_CN; every other language maps to en.
        const QString system =
            QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
        QCOMPARE(Language::LocaleOfDataFolder(QString()), system);
        QTemporaryDir empty;
        // A folder with no LocalConfig.ini behaves like no folder at all.
        QCOMPARE(Language::LocaleOfDataFolder(empty.path()), system);
    }

    void viewFollowsTheFolder()
    {
        // The same idle wall in two languages: only the texts differ, so the pictures do.
        QImage shots[2];
        for (int english = 0; english < 2; ++english) {
            QTemporaryDir dir;
            QVERIFY(writeIni(dir.path(),
                             QByteArray("[Language]\nEnglish=") + QByteArray::number(english) + "\n"));
            const QString shot = dir.filePath(QStringLiteral("view.png"));
            // "--tcp 0" lets the simulator choose its own port. The run may take up to 20 s to
            // render, save and exit.
            const TestUtil::RunResult r =
                TestUtil::Run(TestUtil::Program(QStringLiteral("wallsim")),
                              {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--view"),
                               QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--screenshot"), shot,
                               QStringLiteral("--exit-after-screenshot")},
                              20000);
            QCOMPARE(r.exitCode, 0);
            QVERIFY(shots[english].load(shot));
        }
        // Equal sizes make the pixel crop below compare the same region in both images.
        QCOMPARE(shots[0].size(), shots[1].size());
        // The state panel below its first line (the endpoint, whose port differs by run).
        const QRect panel(shots[0].width() - 270, 45, 250, 150);
        // Differing pixels in the panel show that the English and Chinese texts were drawn.
        QVERIFY(shots[0].copy(panel) != shots[1].copy(panel));
    }
};

QTEST_MAIN(TestSimLanguage)
#include "tst_simlanguage.moc"
