/*
 * Checks where a program keeps its data and settings, what entering that folder does, and what the
 * built command-line program creates in a temporary home. initTestCase points the XDG config and
 * data variables into m_home, so every per-user path lands inside it. choice() runs
 * DataFolder::Choose on each row's arguments and on files placed beside an executable folder, then
 * compares the kind, folder and settings file with three named places. The later cases change the
 * working directory and the CLocalConfig singleton, and put the directory back at the end.
 */
#include "common/TestUtil.h"

#include "config/LocalConfig.h"
#include "base/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

using DataFolder::Choice;

namespace {
// Creates the parent folders first, so a name containing a slash still gets its file; the file
// stays empty and closes when f goes out of scope.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

// Which folder a program keeps its data and settings in, and what running it leaves behind.
class TestDataFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    // Both paths sit inside m_home, which initTestCase exports as the XDG homes, so the
    // expectations built from them match what Choose computes.
    QString configHome() const { return m_home.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_home.path() + QStringLiteral("/data"); }

private slots:
    void initTestCase()
    {
        // Set once before any case runs, so no case reads or writes the real per-user folders.
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    }

    void choice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("besideProgram"); // a file put beside the executable
        QTest::addColumn<int>("kind");
        // Each value names one of three places; choice() maps it through its folders and
        // settingsFiles maps, so a row can give an expectation without knowing the temporary
        // paths.
        QTest::addColumn<QString>("folder");   // "exe", "given", "user"
        QTest::addColumn<QString>("settings"); // "exe", "given", "user"
        // Kinds are stored as int to fit the int column; choice() casts c.kind the same way before
        // comparing.
        const int given = int(Choice::Kind::Given), portable = int(Choice::Kind::Portable),
                  older = int(Choice::Kind::OlderPortable), user = int(Choice::Kind::PerUser);
        QTest::newRow("installed: per-user folders") << QStringList() << "" << user << "user"
                                                     << "user";
        // The inputs are the same as in the row above, so this row passes only if the choice does
        // not depend on which user runs the test.
        QTest::newRow("installed, run by root: still not the bin folder")
            << QStringList() << "" << user << "user"
            << "user";
        QTest::newRow("marker file") << QStringList() << "portable" << portable << "exe"
                                     << "exe";
        QTest::newRow("--portable") << QStringList {"--portable"} << "" << portable << "exe"
                                    << "exe";
        // An argument after "--" is not read as an option, so the per-user choice holds.
        QTest::newRow("--portable after --") << QStringList {"--", "--portable"} << "" << user << "user"
                                             << "user";
        // A settings file beside the executable, with no marker, selects OlderPortable, and the
        // folder and settings still stay with the executable.
        QTest::newRow("older portable install") << QStringList() << "LocalConfig.ini" << older << "exe"
                                                << "exe";
        // The marker file and --data-dir are both present, and the given folder takes precedence.
        QTest::newRow("--data-dir wins")
            << QStringList {"--data-dir", "GIVEN"} << "portable" << given << "given"
            << "given";
        QTest::newRow("--data-dir=") << QStringList {"--data-dir=GIVEN"} << "" << given << "given"
                                     << "given";
    }
    void choice()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, besideProgram);
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(QString, settings);
        QTemporaryDir exe;
        QTemporaryDir givenDir;
        // An empty value means nothing is placed next to the executable.
        if (!besideProgram.isEmpty())
            touch(exe.path() + QLatin1Char('/') + besideProgram);
        // Rows write GIVEN because the temporary folder's path is known only here;
        // replaceInStrings works inside each argument, so "--data-dir=GIVEN" becomes "--data-dir="
        // followed by that path.
        args.replaceInStrings(QStringLiteral("GIVEN"), givenDir.path());
        const Choice c = DataFolder::Choose(args, exe.path());
        QCOMPARE(int(c.kind), kind);
        const QMap<QString, QString> folders {
            {"exe", exe.path()}, {"given", givenDir.path()}, {"user", dataHome() + "/wallconsole"}};
        const QMap<QString, QString> settingsFiles {{"exe", exe.path() + "/LocalConfig.ini"},
                                                    {"given", givenDir.path() + "/LocalConfig.ini"},
                                                    {"user", configHome() + "/wallconsole/LocalConfig.ini"}};
        QCOMPARE(c.folder, folders.value(folder));
        QCOMPARE(c.settingsFile, settingsFiles.value(settings));
    }

    void perUserSettingsGoToTheConfigFolder()
    {
        // A nonexistent executable folder has no marker or settings file beside it, so with no
        // arguments the choice falls to per-user.
        const Choice c = DataFolder::Choose({}, QStringLiteral("/nonexistent/bin"));
        QString error;
        // Enter reports failure through the error string, which QVERIFY2 prints.
        QVERIFY2(DataFolder::Enter(c, &error), qPrintable(error));
        // Enter makes the chosen folder the working directory, which is why the case changes the
        // directory again before it ends.
        QCOMPARE(QDir::currentPath(), c.folder);
        // Seeded with the skin and samples, with a place for logs and crash reports.
        for (const char *f :
             {"styleSheet/default.css", "Protocol/TEMB.data", "ProtocolMatrix/TextMatrix.data"})
            QVERIFY2(QFileInfo::exists(c.folder + QLatin1Char('/') + QLatin1String(f)), f);
        QVERIFY(QFileInfo(c.folder + QStringLiteral("/Dump")).isDir());
        QVERIFY(QFileInfo(c.folder + QStringLiteral("/Log")).isDir());
        // Settings are loaded after Enter, and SetNetPort gives them something to store; the
        // checks below expect the file at settingsFile and not inside the data folder.
        CLocalConfig::Instance()->LoadConfig();
        CLocalConfig::Instance()->SetNetPort(2323);
        QVERIFY(QFileInfo::exists(c.settingsFile));
        QVERIFY(!QFileInfo::exists(c.folder + QStringLiteral("/LocalConfig.ini")));
        // A folder of its own again keeps the settings inside.
        QTemporaryDir own;
        // Enter also accepts a plain path; with one, the settings file lands inside that folder,
        // as the check after SetNetPort shows.
        QVERIFY(DataFolder::Enter(own.path(), &error));
        CLocalConfig::Instance()->SetNetPort(2324);
        QVERIFY(QFileInfo::exists(own.path() + QStringLiteral("/LocalConfig.ini")));
        // Leaves the temporary folders before they are removed, so no later case starts inside one
        // of them.
        QDir::setCurrent(QDir::tempPath());
    }

    // The programs themselves, with the per-user folders in a temporary home.
    void programsUseTheUserFolders()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // Removing the XDG variables set in initTestCase makes the child use the defaults under
        // HOME, which is why the checks look for .config and .local/share inside home.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        auto run = [&](const QStringList &args) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(TestUtil::Program(QStringLiteral("wallctl")), args);
            // Waits up to 20 seconds; the exit code is read whether or not the program finished in
            // that time.
            p.waitForFinished(20000);
            return p.exitCode();
        };
        // Listing ports needs no data folder and makes none.
        QCOMPARE(run({QStringLiteral("ports")}), 0);
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.local/share/wallconsole")));
        QCOMPARE(run({QStringLiteral("scramble"), QStringLiteral("x")}), 0);
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/.local/share/wallconsole")));

        // Setting a value is expected to set up the folders: the settings in the config home,
        // seeded data under .local/share, and nothing beside the executable.
        QCOMPARE(run({QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("Net/Port"),
                      QStringLiteral("2325")}),
                 0);
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/.config/wallconsole/LocalConfig.ini")));
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/.local/share/wallconsole/pics/logo.png")));
        QVERIFY(!QFileInfo::exists(QFileInfo(TestUtil::Program(QStringLiteral("wallctl"))).absolutePath() +
                                   QStringLiteral("/LocalConfig.ini")));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
