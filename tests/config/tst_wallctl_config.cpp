/*
 * Runs the wallctl program as a child process for the config, passwd, scramble and protocol
 * commands. It checks exit codes, standard output, standard error and the files left behind. Every
 * run passes --data-dir with a folder that init names afresh for each case inside one temporary
 * directory. wallctlIn also sets the child's working directory so relative paths can be checked
 * against it. The cases expect exit code 0 for done, 1 for a failed get or write and 2 for a
 * refused set.
 */
#include "common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// wallctl's settings, password and file commands as a user runs them, each case in a fresh
// data folder; some from a working directory of their own, where the user's paths are.
class TestWallctlConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;

    // Runs with a 30-second limit, feeding input to standard input when given.
    TestUtil::RunResult wallctl(const QStringList &args, const QByteArray &input = QByteArray())
    {
        return TestUtil::Run(TestUtil::Program(QStringLiteral("wallctl")),
                             QStringList {QStringLiteral("--data-dir"), m_data} + args, 30000, input);
    }
    // Runs wallctl in `cwd`, as a user standing in that folder.
    TestUtil::RunResult wallctlIn(const QString &cwd, const QStringList &args)
    {
        // A QProcess of its own because the child needs a working directory; no input is sent.
        QProcess p;
        p.setWorkingDirectory(cwd);
        p.start(TestUtil::Program(QStringLiteral("wallctl")),
                QStringList {QStringLiteral("--data-dir"), m_data} + args);
        TestUtil::RunResult r;
        // On timeout the result is returned as default-constructed.
        if (!p.waitForFinished(30000))
            return r;
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

private slots:
    void init()
    {
        // Counts across cases so data1, data2 and so on never meet; init only names the folder,
        // and creating it is left to wallctl or the case.
        static int n = 0;
        m_data = m_dir.filePath(QStringLiteral("data%1").arg(++n));
    }

    void setChecksKeyAndRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("known key in range") << "Net/Port"
                                            << "2323" << 0 << "";
        // A refused set exits 2 and names the key with its range on standard error.
        QTest::newRow("port out of range") << "Net/Port"
                                           << "70000" << 2 << "Net/Port takes 1..65535";
        QTest::newRow("port not a number") << "Net/Port"
                                           << "23a" << 2 << "Net/Port takes 1..65535";
        // The group is spelt Sercial, so Serial/Name is unknown while Sercial/Name is accepted.
        QTest::newRow("misspelt group") << "Serial/Name"
                                        << "/dev/ttyS0" << 2 << "unknown key Serial/Name";
        QTest::newRow("serial port name") << "Sercial/Name"
                                          << "/dev/ttyS0" << 0 << "";
        QTest::newRow("wall too large") << "Mix_Main/Row"
                                        << "65" << 2 << "Mix_Main/Row takes 1..64";
        QTest::newRow("resolution code") << "DstScreen/Resolution"
                                         << "8" << 0 << "";
        QTest::newRow("unknown resolution") << "DstScreen/Resolution"
                                            << "9" << 2 << "one of";
        QTest::newRow("timer time") << "ClockTime3/OpenTime"
                                    << "25:00:00" << 2 << "H:MM:SS";
        // Plan slots end at 16, so YuAn/17 is not a key.
        QTest::newRow("plan slot 17") << "YuAn/17"
                                      << "x" << 2 << "unknown key";
    }
    void setChecksKeyAndRange()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestUtil::RunResult r = wallctl({"config", "set", key, value});
        QCOMPARE(r.exitCode, code);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // After a success, get prints the value and a newline; after a refusal, the value must not
        // have been stored.
        r = wallctl({"config", "get", key});
        if (code == 0) {
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.out, value.toUtf8() + "\n");
        } else {
            QVERIFY(r.out.trimmed() != value.toUtf8());
        }
    }

    void forceWritesAnyway()
    {
        // --force is accepted before the key or after the value, and writes keys outside the table
        // too.
        TestUtil::RunResult r = wallctl({"config", "set", "--force", "Net/Port", "70000"});
        QCOMPARE(r.exitCode, 0);
        // The file keeps what was forced; the program reads no such port, so the default.
        r = wallctl({"config", "get", "Net/Port"});
        // The file holds 70000 but get prints 23, the Net/Port default.
        QCOMPARE(r.out, QByteArray("23\n"));
        r = wallctl({"config", "set", "Custom/Thing", "1", "--force"});
        QCOMPARE(r.exitCode, 0);
        QFile ini(m_data + "/LocalConfig.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray content = ini.readAll();
        QVERIFY(content.contains("[Custom]\nThing=1"));
        QVERIFY(content.contains("Port=70000"));
    }

    void listAndGet()
    {
        TestUtil::RunResult r = wallctl({"config"});
        QCOMPARE(r.exitCode, 0);
        // The listing prints key=value, then two spaces and "(default)" for untouched keys;
        // Sercial/Name's default is empty.
        QVERIFY(r.out.contains("\nSercial/Name=  (default)\n"));
        r = wallctl({"config", "get", "Net/IP"});
        QCOMPARE(r.out, QByteArray("192.168.1.192\n"));
        r = wallctl({"config", "get", "Net/Nothing"});
        // get on an unknown key exits 1, unlike set's 2.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("unknown key Net/Nothing"));
        r = wallctl({"config", "keys"});
        QVERIFY(r.out.contains("Net/Port  1..65535"));
    }

    void passwdFailsWhenTheFileCannotBeWritten()
    {
        QVERIFY(QDir().mkpath(m_data + "/LocalConfig.ini")); // a folder where the file should be
        // The password goes in on standard input; a folder stands where the file should be, so the
        // write must fail.
        const TestUtil::RunResult r = wallctl({"passwd", "operator"}, "Secret1\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.out.contains("changed"));
        QVERIFY2(r.err.contains("not changed") && r.err.contains("LocalConfig.ini"), r.err.constData());
    }

    void damagedSettingsFileIsReported()
    {
        QVERIFY(QDir().mkpath(m_data));
        QFile f(m_data + "/LocalConfig.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Length 15 is 12 bytes of text, the two written NULs and the literal's terminating NUL.
        f.write(QByteArray("[Net]\nPort=1\0\0", 15));
        f.close();
        const TestUtil::RunResult r = wallctl({"config", "get", "Net/Port"});
        // Damage is a warning, not a failure: get still exits 0.
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains("warning: LocalConfig.ini is damaged"), r.err.constData());
        QCOMPARE(QDir(m_data).entryList({"LocalConfig.ini.bad-*"}).size(), 1);
    }

    void pathsAreTheCallersPaths()
    {
        const QString here = m_dir.filePath(QStringLiteral("caller"));
        QVERIFY(QDir().mkpath(here));
        QFile t(here + "/t.txt");
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("plain text");
        t.close();
        // t.txt is found relative to the caller's folder; the result goes to standard output.
        TestUtil::RunResult r = wallctlIn(here, {"scramble", "-f", "t.txt"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.out.trimmed().isEmpty());

        // Export into ".", then import that file under another name from the same folder.
        r = wallctlIn(here, {"protocol", "export", "TEMB", "."});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(here + "/TEMB.data"));
        QVERIFY(QFile::rename(here + "/TEMB.data", here + "/Copy.data"));
        // Import copies the file into the data folder's Protocol directory under its own name.
        r = wallctlIn(here, {"protocol", "import", "Copy.data"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(m_data + "/Protocol/Copy.data"));
        QVERIFY(!QFile::exists(m_data + "/TEMB.data"));
    }

    void deletingTheProtocolInUseSaysSo()
    {
        TestUtil::RunResult r = wallctl({"config", "set", "Mix_Protocol/Name", "TEMB"});
        QCOMPARE(r.exitCode, 0);
        r = wallctl({"protocol", "delete", "TEMB"});
        QCOMPARE(r.exitCode, 0);
        // Deleting the protocol the settings name empties that key and says so on standard error.
        QVERIFY(r.err.contains("Mix_Protocol/Name is now empty"));
        r = wallctl({"config", "get", "Mix_Protocol/Name"});
        QCOMPARE(r.out, QByteArray("\n"));
    }
};

QTEST_GUILESS_MAIN(TestWallctlConfig)
#include "tst_wallctl_config.moc"
