/*
 * Covers how the settings store reads and writes its file. It checks defaults when no file exists
 * and setters that write at once while leaving other groups alone. It also covers bad values,
 * garbled and damaged files, quoting, commas, escaped non-ASCII text, unique plan names, the
 * 64-entry port map, remarks read live, write-failure reports and default marks. init gives each
 * case a new temporary folder as working directory, and cleanup restores the old one and drops the
 * singleton. reload() rebuilds the store from disk so each check sees what a later start would
 * see.
 */
#include "config/LocalConfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The store works on LocalConfig.ini in the working directory: every case runs in a fresh
// temporary folder and reloads the singleton.
class TestLocalConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Restored in cleanup before the temporary folder is deleted, so the process never stands in a
    // removed directory.
    QString m_oldCwd;

    CLocalConfig *reload()
    {
        CLocalConfig::Release();
        CLocalConfig *c = CLocalConfig::Instance();
        c->LoadConfig();
        c->LoadClockTimes();
        return c;
    }
    // Replaces the whole file; a failed QVERIFY here returns only from this helper, not from the
    // calling test.
    void writeFile(const QByteArray &content)
    {
        QFile f(CLocalConfig::FileName());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private slots:
    void init()
    {
        m_oldCwd = QDir::currentPath();
        // Allocated per case so each case's files vanish with its folder in cleanup.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        // Released after the folder is gone so the next case's Instance starts without this case's
        // state.
        CLocalConfig::Release();
    }

    void freshStartGivesDefaultsAndWritesNothing()
    {
        CLocalConfig *c = reload();
        QCOMPARE(c->GetWallRow(CLocalConfig::WallMain), 4);
        QCOMPARE(c->GetWallCol(CLocalConfig::WallMain), 4);
        QCOMPARE(c->GetWallRow(CLocalConfig::WallLeft), 2);
        QCOMPARE(c->GetWallCol(CLocalConfig::WallRight), 2);
        QCOMPARE(c->GetWallOpen(CLocalConfig::WallMain), 0);
        QCOMPARE(c->GetScreenWidth(), 1920);
        QCOMPARE(c->GetScreenHeight(), 1080);
        QCOMPARE(c->GetResolution(), 15);
        QCOMPARE(c->GetNetIP(), QStringLiteral("192.168.1.192"));
        QCOMPARE(c->GetNetPort(), 23);
        // The two baud rates have different defaults: 9600 for index 0 and 115200 for index 1.
        QCOMPARE(c->GetBaudRate(0), 9600);
        QCOMPARE(c->GetBaudRate(1), 115200);
        QCOMPARE(c->GetCmdDelay(), 150);
        for (int n = 1; n <= 7; ++n) {
            QCOMPARE(c->GetClockStart(n), 0);
            QCOMPARE(c->GetClockOpenTime(n), QStringLiteral("8:00:00"));
            QCOMPARE(c->GetClockCloseTime(n), QStringLiteral("18:00:00"));
        }
        QCOMPARE(c->GetPlanNames().size(), 16);
        QCOMPARE(c->GetProcessorPlanNames().size(), 16);
        const QMap<int, int> ports = c->GetAllPortMappings();
        QCOMPARE(ports.size(), 64);
        for (int v : ports)
            QCOMPARE(v, -1);
        // Loading alone must not create the file: defaults stay in memory until a setter writes.
        QVERIFY(!QFile::exists(CLocalConfig::FileName()));
    }

    void settersWriteAtOnceAndUnknownKeysSurvive()
    {
        // Custom/Keep is in a group no setter touches; it must still be in the file after the
        // setters rewrite it.
        writeFile("[Custom]\nKeep=yes\n[Net]\nPort=8000\n");
        CLocalConfig *c = reload();
        QCOMPARE(c->GetNetPort(), 8000);
        c->SetNetIP(QStringLiteral("10.0.0.5"));
        c->SetBaudRate(1, 9600);
        c->SetScreenSize(3840, 2160);
        c->SetClockTime(3, 1, QStringLiteral("7:30:00"), QStringLiteral("22:00:00"));
        c->SetLoginDev(1);
        c->SetWallCol(CLocalConfig::WallRight, 6);
        c->SetMatrixInput(CLocalConfig::MatrixHDMI, 12);

        c = reload();
        QCOMPARE(c->GetNetIP(), QStringLiteral("10.0.0.5"));
        QCOMPARE(c->GetBaudRate(1), 9600);
        QCOMPARE(c->GetBaudRate(0), 9600);
        QCOMPARE(c->GetScreenWidth(), 3840);
        QCOMPARE(c->GetScreenHeight(), 2160);
        QCOMPARE(c->GetClockStart(3), 1);
        QCOMPARE(c->GetClockOpenTime(3), QStringLiteral("7:30:00"));
        QCOMPARE(c->GetClockCloseTime(3), QStringLiteral("22:00:00"));
        QCOMPARE(c->GetLoginDev(), 1);
        QCOMPARE(c->GetWallCol(CLocalConfig::WallRight), 6);
        QCOMPARE(c->GetMatrixInput(CLocalConfig::MatrixHDMI), 12);
        QCOMPARE(c->GetNetPort(), 8000);
        QSettings s(CLocalConfig::FileName(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Custom/Keep")).toString(), QStringLiteral("yes"));
        // Only the changed baud rate reaches the file, under Sercial/ProcessorCBR; the untouched
        // one reads as its default but is never written.
        QCOMPARE(s.value(QStringLiteral("Sercial/ProcessorCBR")).toInt(), 9600);
        QVERIFY(!s.contains(QStringLiteral("Sercial/MixCBR")));
    }

    void nonIntegerReadsZeroGarbledFileGivesDefaults()
    {
        // Port=abc is no integer, so the port reads as its default; an empty Delay reads as 0, a
        // valid pause that stays. The bytes after it must not stop the rest of the file from
        // loading.
        writeFile("[Net]\nPort=abc\n[CmdDelay]\nDelay=\n\x01\x02\xff garbage [[[\n=\n");
        CLocalConfig *c = reload();
        QCOMPARE(c->GetNetPort(), 23); // 0 is no port: the default
        QCOMPARE(c->GetCmdDelay(), 0);
        QCOMPARE(c->GetWallRow(CLocalConfig::WallMain), 4);
    }

    void passwordsLoseDoubleQuotes()
    {
        // \" is the settings file's escape for a literal double quote.
        writeFile("[Login]\nPassward1=\\\"ab\\\"c\\\"\nPassward2=\"x\"\n");
        CLocalConfig *c = reload();
        // Both forms lose their quotes: the escaped ones inside the text and the plain pair around
        // "x".
        QCOMPARE(c->GetPassword1(), QStringLiteral("abc"));
        QCOMPARE(c->GetPassword2(), QStringLiteral("x"));
    }

    void planNamesAreUniquePerMap()
    {
        CLocalConfig *c = reload();
        QVERIFY(c->SetPlanName(3, QStringLiteral("Morning")));
        QVERIFY(!c->SetPlanName(3, QStringLiteral("Morning"))); // same slot, same name
        QVERIFY(!c->SetPlanName(5, QStringLiteral("Morning")));
        QVERIFY(c->SetPlanName(5, QStringLiteral("morning")));          // case-sensitive
        QVERIFY(c->SetProcessorPlanName(5, QStringLiteral("Morning"))); // other map
        // Emptying a slot is accepted, even for slot 4, which was never named.
        QVERIFY(c->SetPlanName(3, QString()));
        QVERIFY(c->SetPlanName(4, QString()));
        c = reload();
        QCOMPARE(c->GetPlanNames().value(3), QString());
        QCOMPARE(c->GetPlanNames().value(5), QStringLiteral("morning"));
        QCOMPARE(c->GetProcessorPlanNames().value(5), QStringLiteral("Morning"));
        // Clearing the processor map reaches the file, as the reload shows.
        c->ClearProcessorPlanNames();
        QCOMPARE(reload()->GetProcessorPlanNames().value(5), QString());
    }

    void portMapKeepsOnlyKeys0To63()
    {
        // Keys 64 and 70 are outside the map and are dropped on load.
        writeFile("[OutPortMapping]\n0=5\n63=7\n64=9\n70=1\n");
        CLocalConfig *c = reload();
        QCOMPARE(c->GetPortMapping(0), 5);
        QCOMPARE(c->GetPortMapping(63), 7);
        QCOMPARE(c->GetPortMapping(64), -1);
        QCOMPARE(c->GetAllPortMappings().size(), 64);
        c->SetPortMapping(70, 3); // kept for the run only
        QCOMPARE(c->GetPortMapping(70), 3);
        QCOMPARE(reload()->GetPortMapping(70), -1);
        c = reload();
        // After clearing, the map holds no entries at all, yet each lookup still answers -1, and
        // the cleared state also reaches the file.
        c->ClearPortMappings();
        QCOMPARE(c->GetPortMapping(0), -1);
        QCOMPARE(c->GetAllPortMappings().size(), 0);
        QCOMPARE(reload()->GetPortMapping(63), -1);
    }

    void remarksAreReadFromTheFile()
    {
        CLocalConfig *c = reload();
        c->SetRemark(QStringLiteral("ID_SIGNAL_1_2"), QStringLiteral("大厅摄像机"));
        QCOMPARE(c->GetRemark(QStringLiteral("ID_SIGNAL_1_2")), QStringLiteral("大厅摄像机"));
        {
            QSettings s(CLocalConfig::FileName(), QSettings::IniFormat);
            s.setValue(QStringLiteral("Remark/HDMI1"), QStringLiteral("by hand"));
        }
        // No reload: GetRemark must read the file, so the hand-made edit shows at once.
        QCOMPARE(c->GetRemark(QStringLiteral("HDMI1")), QStringLiteral("by hand"));
        c->ClearRemarks();
        QCOMPARE(c->GetRemark(QStringLiteral("HDMI1")), QString());
    }

    void textKeysKeepTheirCommas()
    {
        // Plain QSettings reads unquoted commas as a string list; each text key must come back as
        // the exact line, and the quoted protocol name without its quotes.
        writeFile("[Company]\nContent=Wall, Console\n[Program]\nName=a,b\n[YuAn]\n1=x, y\n"
                  "[Remark]\nHDMI1=one, two\n[Mix_Protocol]\nName=\"P, Q\"\n");
        CLocalConfig *c = reload();
        QCOMPARE(c->GetCompany(), QStringLiteral("Wall, Console"));
        QCOMPARE(c->GetProgramName(), QStringLiteral("a,b"));
        QCOMPARE(c->GetPlanNames().value(1), QStringLiteral("x, y"));
        QCOMPARE(c->GetRemark(QStringLiteral("HDMI1")), QStringLiteral("one, two"));
        QCOMPARE(c->GetScreenProtocolName(), QStringLiteral("P, Q"));
        // What the store writes itself reads back the same.
        c->SetNetIP(QStringLiteral("1, 2"));
        c->SetRemark(QStringLiteral("VGA1"), QStringLiteral("left, right"));
        c = reload();
        QCOMPARE(c->GetNetIP(), QStringLiteral("1, 2"));
        QCOMPARE(c->GetRemark(QStringLiteral("VGA1")), QStringLiteral("left, right"));
    }

    void textOutsideAsciiIsWrittenEscaped()
    {
        // Existing files hold such text as \xHHHH escapes; what the store writes keeps that form.
        writeFile("[Program]\nName=\\x5927\\x5385\n");
        CLocalConfig *c = reload();
        QCOMPARE(c->GetProgramName(), QStringLiteral("大厅"));
        c->SetScreenProtocolName(QStringLiteral("屏幕1a"));
        c->SetRemark(QStringLiteral("HDMI2"), QStringLiteral("摄像机 B"));
        QFile f(CLocalConfig::FileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Every byte written must be ASCII, the remark with its space included.
        for (char b : bytes)
            QVERIFY2(uchar(b) < 0x80, bytes.constData());
        // The protocol name set above must be stored in this escaped form.
        QVERIFY2(bytes.contains("\\x5c4f\\x5e55\\x31\\x61"), bytes.constData());
        c = reload();
        QCOMPARE(c->GetProgramName(), QStringLiteral("大厅"));
        QCOMPARE(c->GetScreenProtocolName(), QStringLiteral("屏幕1a"));
        QCOMPARE(c->GetRemark(QStringLiteral("HDMI2")), QStringLiteral("摄像机 B"));
    }

    void failedWriteIsReported()
    {
        // Something that cannot be replaced by a file stands where the settings file goes.
        CLocalConfig *c = reload();
        QVERIFY(QDir().mkdir(CLocalConfig::FileName()));
        QStringList told;
        // The handler captures a local list by reference, so the guard removes it before the list
        // goes out of scope, even when a check returns early.
        CLocalConfig::SetWriteFailureHandler([&](const QString &why) { told << why; });
        auto unset = qScopeGuard([] { CLocalConfig::SetWriteFailureHandler(nullptr); });
        c->SetNetPort(2323);
        QVERIFY(!c->LastWriteError().isEmpty());
        // One report per failed write, naming the file; a setter of another kind reports again.
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(CLocalConfig::FileName()));
        c->SetReferenceHash(1, QStringLiteral("x"));
        QCOMPARE(told.size(), 2);
        QVERIFY(QDir().rmdir(CLocalConfig::FileName()));
        // Once the folder is gone the write succeeds, the error clears and the handler is not
        // called.
        c->SetNetPort(2323);
        QVERIFY(c->LastWriteError().isEmpty());
        QCOMPARE(told.size(), 2);
    }

    void damagedFileIsKeptAndReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The explicit length keeps the three NULs, giving 16 bytes of text plus 3 = 19; the plain
        // constructor would stop at the first NUL.
        QTest::newRow("a NUL") << QByteArray("[Net]\nPort=8000\n\0\0\0", 19);
        QByteArray noise;
        // A fixed seed gives the same 600 bytes on each run, each taken from bits 16..23 of the
        // state.
        quint32 x = 12345;
        for (int i = 0; i < 600; ++i) {
            x = x * 1103515245u + 12345u;
            noise += char(x >> 16);
        }
        QTest::newRow("random bytes") << noise;
    }
    void damagedFileIsKeptAndReported()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        CLocalConfig *c = reload();
        // Loading must report the damage and set the file aside under a LocalConfig.ini.bad-* name
        // with its exact bytes. The report must name that copy, and values fall back to defaults.
        QVERIFY(!c->LoadProblem().isEmpty());
        const QStringList copies = QDir().entryList({QStringLiteral("LocalConfig.ini.bad-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY(c->LoadProblem().contains(copies.first()));
        QFile kept(copies.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QCOMPARE(c->GetWallRow(CLocalConfig::WallMain), 4);

        // A sound file says nothing.
        writeFile("[Net]\nPort=8000\n");
        // The copy left by the first part stays in the folder but does not count as a problem.
        QVERIFY(reload()->LoadProblem().isEmpty());
    }

    void allEntriesMarkDefaults()
    {
        CLocalConfig *c = reload();
        // After a set, the entry shows the stored text "40" and is no longer marked default, while
        // an untouched key still is.
        c->SetCmdDelay(40);
        bool sawDelay = false;
        bool sawIp = false;
        for (const CLocalConfig::Entry &e : c->AllEntries()) {
            if (e.key == QLatin1String("CmdDelay/Delay")) {
                sawDelay = true;
                QCOMPARE(e.value, QStringLiteral("40"));
                QVERIFY(!e.isDefault);
            }
            if (e.key == QLatin1String("Net/IP")) {
                sawIp = true;
                QVERIFY(e.isDefault);
            }
        }
        QVERIFY(sawDelay && sawIp);
    }
};

QTEST_GUILESS_MAIN(TestLocalConfig)
#include "tst_localconfig.moc"
