/*
 * Checks the settings key table against the store that uses it. Every row's default must pass the
 * row's own check and be what a fresh store lists. Typed values must be refused with a message
 * naming the key or the field and the accepted range. Numbers already in the file out of range
 * must read back clamped or as their default. Each case starts with no settings file, and reload()
 * rebuilds the singleton so reads come only from disk.
 */
#include "config/ConfigKeys.h"
#include "config/LocalConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The table of settings keys, and the store that takes its defaults and bounds from it.
class TestConfigKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Drops the singleton and loads a new one, so what is read is what the file holds, not what an
    // earlier case left in memory.
    CLocalConfig *reload()
    {
        CLocalConfig::Release();
        CLocalConfig *c = CLocalConfig::Instance();
        c->LoadConfig();
        c->LoadClockTimes();
        return c;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The store finds its file through the working directory; removing it gives every case and
        // every data row a store built from defaults only.
        QDir::setCurrent(m_dir.path());
        QFile::remove(CLocalConfig::FileName());
    }
    void cleanupTestCase() { CLocalConfig::Release(); }

    // Every row's default is a value the row itself accepts, and a fresh store reads exactly it.
    void everyDefaultIsInsideItsRange_data()
    {
        QTest::addColumn<QString>("key");
        // One row per table entry, tagged with the key itself, so a failing key is named in the
        // test output.
        for (const ConfigKeys::Key &k : ConfigKeys::Table())
            QTest::newRow(qPrintable(k.name)) << k.name;
    }
    void everyDefaultIsInsideItsRange()
    {
        QFETCH(QString, key);
        const ConfigKeys::Key *k = ConfigKeys::Find(key);
        QVERIFY(k);
        QVERIFY(!k->meaning.isEmpty());
        // An empty problem string means accepted: the default must pass the same check as typed
        // input.
        QCOMPARE(ConfigKeys::Problem(key, k->def), QString());
        bool listed = false;
        // The range expression, and so the reload, is evaluated once; with no file, the key must
        // be listed with exactly its default text and marked as default.
        for (const CLocalConfig::Entry &e : reload()->AllEntries()) {
            if (e.key != key)
                continue;
            listed = true;
            QCOMPARE(e.value, k->def);
            QVERIFY(e.isDefault);
        }
        QVERIFY(listed);
    }

    // What is typed is checked by one rule wherever it is typed: tools get the key and its
    // range, dialogs the field's label and its range.
    void outOfRangeIsRefusedByName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("range"); // empty: accepted
        QTest::newRow("pause, a word") << "CmdDelay/Delay"
                                       << "fast"
                                       << "0..60000";
        QTest::newRow("pause, negative") << "CmdDelay/Delay"
                                         << "-40"
                                         << "0..60000";
        QTest::newRow("pause, too long") << "CmdDelay/Delay"
                                         << "900000"
                                         << "0..60000";
        QTest::newRow("pause, the longest") << "CmdDelay/Delay"
                                            << "60000"
                                            << "";
        // Surrounding spaces are accepted; the test expects them trimmed from both the text and
        // the number.
        QTest::newRow("pause, none") << "CmdDelay/Delay"
                                     << " 0 "
                                     << "";
        QTest::newRow("port zero") << "Net/Port"
                                   << "0"
                                   << "1..65535";
        // Hex notation is refused although the value would be a port in range.
        QTest::newRow("port in hex") << "Net/Port"
                                     << "0x17"
                                     << "1..65535";
        QTest::newRow("address, octet 300") << "Net/IP"
                                            << "192.168.1.300"
                                            << "IPv4 address or host name";
        // A host name is accepted where an address goes; its number is expected as toInt of the
        // text, which is 0.
        QTest::newRow("address, host") << "Net/IP"
                                       << "proc-1.example.net"
                                       << "";
        QTest::newRow("wall of 65 rows") << "Mix_Left/Row"
                                         << "65"
                                         << "1..64";
        QTest::newRow("screen too wide") << "DstScreen/WidthOne"
                                         << "16385"
                                         << "1..16384";
        QTest::newRow("matrix inputs") << "Matrix_HDMI/Input"
                                       << "257"
                                       << "0..256";
        QTest::newRow("port map below -1") << "OutPortMapping/63"
                                           << "-2"
                                           << "-1..65535";
        QTest::newRow("timer at 24 o'clock") << "ClockTime7/CloseTime"
                                             << "24:00:00"
                                             << "H:MM:SS";
        QTest::newRow("parity") << "Sercial/Parity"
                                << "maybe"
                                << "one of none even odd mark space";
    }
    void outOfRangeIsRefusedByName()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, range);
        const QString problem = ConfigKeys::Problem(key, value);
        const ConfigKeys::Typed typed = ConfigKeys::Read(key, value, QStringLiteral("The Field"));
        // Accepted input comes back trimmed as text and as the integer toInt makes of it, e.g. " 0
        // " gives text "0" and number 0.
        if (range.isEmpty()) {
            QCOMPARE(problem, QString());
            QVERIFY(typed.ok());
            QCOMPARE(typed.text, value.trimmed());
            QCOMPARE(typed.number, value.trimmed().toInt());
            return;
        }
        // The tool message starts with the key and holds the range; the dialog message starts with
        // the label passed to Read and holds the trimmed input, e.g. "The Field" and "-40".
        QVERIFY2(problem.startsWith(key) && problem.contains(range), qPrintable(problem));
        QVERIFY(!typed.ok());
        QVERIFY2(typed.error.startsWith(QStringLiteral("The Field")) && typed.error.contains(value.trimmed()),
                 qPrintable(typed.error));
        const ConfigKeys::Key *k = ConfigKeys::Find(key);
        // For integer keys the dialog message also spells out both bounds, e.g. 1 and 65535 for
        // Net/Port.
        if (k->kind == ConfigKeys::Kind::Int)
            QVERIFY2(typed.error.contains(QString::number(k->low)) &&
                         typed.error.contains(QString::number(k->high)),
                     qPrintable(typed.error));
    }

    // A number that got into the file out of range (by hand, or forced by a tool) never reads as
    // itself: a size, count or pause as its nearest bound, a code or flag as its default.
    void storedOutOfRangeReadsWithinRange_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("read");
        QTest::newRow("pause of 15 minutes")
            << QByteArray("[CmdDelay]\nDelay=900000\n") << "CmdDelay/Delay" << 60000;
        QTest::newRow("negative pause") << QByteArray("[CmdDelay]\nDelay=-40\n") << "CmdDelay/Delay" << 0;
        QTest::newRow("wall of 100000 rows")
            << QByteArray("[Mix_Left]\nRow=100000\n") << "Mix_Left/Row" << 64;
        QTest::newRow("a million matrix inputs")
            << QByteArray("[Matrix_DVI]\nInput=1000000\n") << "Matrix_DVI/Input" << 256;
        // Codes and flags have no nearest meaning: they read as their default.
        QTest::newRow("port past the last") << QByteArray("[Net]\nPort=70000\n") << "Net/Port" << 23;
        QTest::newRow("device choice 7") << QByteArray("[LinkCtrl]\nCtrl=7\n") << "LinkCtrl/Ctrl" << 0;
        QTest::newRow("login device -2") << QByteArray("[Login]\nDev=-2\n") << "Login/Dev" << 0;
        // A port map entry below -1 reads as -1, not as the bound -1 reached by clamping; both
        // give the same number here.
        QTest::newRow("port map -9") << QByteArray("[OutPortMapping]\n5=-9\n") << "OutPortMapping/5" << -1;
        // 8 is an accepted resolution code, so it reads as itself although it differs from the
        // default.
        QTest::newRow("resolution code stays")
            << QByteArray("[DstScreen]\nResolution=8\n") << "DstScreen/Resolution" << 8;
        QTest::newRow("in range stays") << QByteArray("[CmdDelay]\nDelay=40\n") << "CmdDelay/Delay" << 40;
    }
    void storedOutOfRangeReadsWithinRange()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(int, read);
        {
            QFile f(CLocalConfig::FileName());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        CLocalConfig *c = reload();
        // Port map keys are read by index, e.g. "OutPortMapping/5" gives GetPortMapping(5); every
        // other key goes through intValue.
        const int got = key.startsWith(QLatin1String("OutPortMapping/"))
                            ? c->GetPortMapping(key.section(QLatin1Char('/'), 1).toInt())
                            : c->intValue(key);
        QCOMPARE(got, read);
        // A tool forcing the value in during the run reads the same way.
        QVERIFY(c->WriteKeyText(key, QString::fromLatin1(file).section(QLatin1Char('='), 1).trimmed()));
        if (!key.startsWith(QLatin1String("OutPortMapping/")))
            QCOMPARE(c->intValue(key), read);
    }
};

QTEST_GUILESS_MAIN(TestConfigKeys)
#include "tst_configkeys.moc"
