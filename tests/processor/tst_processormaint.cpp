/*
 * Exercises the processor maintenance commands at three levels: the ProcessorSetup builders that
 * check fields and format the bracketed command text, the setup, version and frame-effect dialogs
 * driven over a real TCP link to a RecordingSim, and the wallctl command-line program. Dialog and
 * program checks compare what the simulator recorded, so refused input must leave no trace there.
 * The receivedSince helper fences each check by sending a "<com>" sentinel and waiting for it to
 * be recorded. Each test slot builds its own simulator and link; they share only the temporary
 * data directory entered in initTestCase.
 */
#include "common/SimRecord.h"
#include "common/TestUtil.h"
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "processor/ProcessorSetup.h"
#include "processor/ui/ProcessorDialogs.h"
#include "shell/ui/LucencyMsg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace PP = ProcessorProtocol;

class TestProcessorMaint : public QObject
{
    Q_OBJECT

    TempDataDir m_dir;

    // Waits until the simulator has taken every command sent so far ("<com>" as a sentinel)
    // and returns the processor commands it received since `from`.
    static QStringList receivedSince(CCommunProc &link, RecordingSim &sim, int from)
    {
        // The sentinel goes out after every earlier command on the same link, so once it is
        // recorded everything sent before it has been recorded too.
        link.SendCmd(PP::Com());
        QStringList texts;
        const bool arrived = QTest::qWaitFor(
            [&] {
                texts = sim.texts();
                return texts.mid(from).contains(QStringLiteral("<com>"));
            },
            5000);
        // A single marker entry makes any comparison against an expected list fail with a readable
        // message instead of a silently short list.
        if (!arrived)
            return {QStringLiteral("(the simulator did not answer)")};
        texts = texts.mid(from);
        // removeAll drops every sentinel in the range, so only the commands under test remain.
        texts.removeAll(QStringLiteral("<com>"));
        return texts;
    }

    static bool connectTo(CCommunProc &link, const RecordingSim &sim)
    {
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(QStringLiteral("127.0.0.1"), sim.port());
        // If SigTcpConnect is emitted before wait starts, wait times out and returns false
        // although the spy has already counted the signal; the size check accepts that case.
        return up.wait(5000) || up.size() == 1;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.enter()); }
    void cleanupTestCase() { m_dir.leave(); }

    void networkSet_data()
    {
        QTest::addColumn<QStringList>("fields"); // ip, mask, gateway, port
        QTest::addColumn<QString>("command");    // empty: refused
        QTest::addColumn<QString>("named");      // what the refusal names
        QTest::newRow("good, trimmed")
            << QStringList {QStringLiteral(" 192.168.1.50 "), QStringLiteral("255.255.255.0"),
                            QStringLiteral("192.168.1.1"), QStringLiteral(" 5000 ")}
            << QStringLiteral("<network_set,192.168.1.50,255.255.255.0,192.168.1.1,5000>") << QString();
        QTest::newRow("address with a comma")
            << QStringList {QStringLiteral("1,2.3.4"), QStringLiteral("255.0.0.0"), QStringLiteral("1.1.1.1"),
                            QStringLiteral("80")}
            << QString() << QStringLiteral("1,2.3.4");
        QTest::newRow("octet above 255")
            << QStringList {QStringLiteral("10.0.0.256"), QStringLiteral("255.0.0.0"),
                            QStringLiteral("10.0.0.1"), QStringLiteral("80")}
            << QString() << QStringLiteral("10.0.0.256");
        QTest::newRow("bad mask") << QStringList {QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0"),
                                                  QStringLiteral("10.0.0.1"), QStringLiteral("80")}
                                  << QString() << QStringLiteral("255.0.0");
        // A gateway carrying "><" would otherwise close the command early and start a second
        // "<reset" command inside the same text.
        QTest::newRow("gateway injection")
            << QStringList {QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"),
                            QStringLiteral("1.1.1.1><reset"), QStringLiteral("80")}
            << QString() << QStringLiteral("1.1.1.1><reset");
        // The expected text is quoted because a bare "0" would match a zero anywhere in the
        // message; the refusal has to quote the port value itself.
        QTest::newRow("port 0") << QStringList {QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"),
                                                QStringLiteral("10.0.0.1"), QStringLiteral("0")}
                                << QString() << QStringLiteral("\"0\"");
        QTest::newRow("port 65536") << QStringList {QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"),
                                                    QStringLiteral("10.0.0.1"), QStringLiteral("65536")}
                                    << QString() << QStringLiteral("65536");
        QTest::newRow("port not a number")
            << QStringList {QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"),
                            QStringLiteral("10.0.0.1"), QStringLiteral("http")}
            << QString() << QStringLiteral("http");
        // Boundary row: 65535 is still accepted, and all-zero addresses pass the octet check.
        QTest::newRow("port 65535") << QStringList {QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0"),
                                                    QStringLiteral("0.0.0.0"), QStringLiteral("65535")}
                                    << QStringLiteral("<network_set,0.0.0.0,0.0.0.0,0.0.0.0,65535>")
                                    << QString();
    }
    void networkSet()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, command);
        QFETCH(QString, named);
        const PP::Built b = ProcessorSetup::NetworkSet({fields[0], fields[1], fields[2], fields[3]});
        QCOMPARE(b.text, command);
        // ok() must agree with the text: in these rows a build is ok exactly when it produced a
        // command.
        QCOMPARE(b.ok(), !command.isEmpty());
        if (!named.isEmpty())
            QVERIFY2(b.error.contains(named), qPrintable(b.error));
    }

    void rulesOfTheOtherCommands()
    {
        // The vertical amount goes first.
        QCOMPARE(ProcessorSetup::GapSet(10, 20).text, QStringLiteral("<gap_set,20,10>"));
        // 256 is one above the 0 to 255 range, the same as the frame-effect slider maximum checked
        // below.
        QVERIFY(!ProcessorSetup::GapSet(256, 0).ok());
        QCOMPARE(ProcessorSetup::BaudSet(QStringLiteral("9600")).text, QStringLiteral("<baud_set,9600>"));
        // A trailing ">" would end the command early, so the rate is refused even though it starts
        // with a valid number.
        QVERIFY(!ProcessorSetup::BaudSet(QStringLiteral("9600>")).ok());
        // 300 is refused although numeric, so a well-formed rate alone is not enough.
        QVERIFY(!ProcessorSetup::BaudSet(QStringLiteral("300")).ok());

        ProcessorSetup::VersionList v;
        QVERIFY(v.Add(QStringLiteral("<readver,1,V1.0>")));
        QVERIFY(!v.Add(QStringLiteral("<readver,1,V9.9>"))); // the same slot again
        QVERIFY(!v.Add(QStringLiteral("<readver,2>")));      // two fields
        QVERIFY(v.Add(QStringLiteral("<readver,2,V2.0>")));
        // Text gives one line per record in the order added, two tabs between slot and version,
        // and no trailing newline.
        QCOMPARE(v.Text(), QStringLiteral("Slot: 1\t\tVersion: V1.0\nSlot: 2\t\tVersion: V2.0"));
        // 200 distinct slots "s0" to "s199" overflow the list; Add stops storing once kMaxSlots
        // records exist, whatever the slot names.
        for (int i = 0; i < 200; ++i)
            v.Add(QStringLiteral("<readver,s%1,V>").arg(i));
        QCOMPARE(v.Records().size(), ProcessorSetup::VersionList::kMaxSlots);
    }

    void setupDialogAtTheSimulator()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CCommunProc link;
        QVERIFY(connectTo(link, sim));
        CWndUnderMachineSet dlg(&link);
        // Only network_read replies reach the dialog; other replies on the link are ignored by it.
        connect(&link, &CCommunProc::SigRecvRsp, &dlg, [&](const QString &r) {
            if (PP::Classify(r) == PP::ReplyKind::NetworkRead)
                dlg.TakeNetworkReply(r);
        });
        // The spy records every reply; its first entry is the answer to the request Open sends,
        // since nothing else has been sent.
        QSignalSpy replies(&link, &CCommunProc::SigRecvRsp);

        // Opening asks for the network; the five-field answer fills the four edits.
        dlg.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.Edit(CWndUnderMachineSet::Ip)->text().isEmpty(), 5000);
        // Expected values come from the raw reply rather than being hard-coded, so the check
        // follows whatever the simulator reports.
        const auto shown = PP::ParseNetworkRead(replies.first().first().toString());
        QVERIFY(shown);
        QCOMPARE(dlg.Edit(CWndUnderMachineSet::Mask)->text(), shown->mask);
        QCOMPARE(dlg.Edit(CWndUnderMachineSet::Port)->text(), shown->port);
        // A reply with four fields changes nothing.
        dlg.TakeNetworkReply(QStringLiteral("<network_read,1.2.3.4,255.0.0.0,1.2.3.1>"));
        QCOMPARE(dlg.Edit(CWndUnderMachineSet::Ip)->text(), shown->ip);
        // The simulator has seen only the request from Open: the malformed reply fed by hand
        // caused nothing to be sent.
        QCOMPARE(sim.texts(), QStringList {QStringLiteral("<network_read>")});

        // A port out of range: a toast naming it, nothing sent, the dialog stays.
        int seen = sim.texts().size();
        // The rate is set too, so the failed confirm below shows that a bad port blocks the whole
        // confirm, rate included.
        dlg.BaudBox()->setCurrentText(QStringLiteral("9600"));
        dlg.Edit(CWndUnderMachineSet::Ip)->setText(QStringLiteral("192.168.5.9"));
        dlg.Edit(CWndUnderMachineSet::Port)->setText(QStringLiteral("70000"));
        dlg.ConfirmButton()->click();
        QVERIFY(CLucencyMsg::Instance()->Text().contains(QStringLiteral("70000")));
        QVERIFY(dlg.isVisible());
        // An empty list means not even baud_set went out: all fields are checked before anything
        // is sent.
        QCOMPARE(receivedSince(link, sim, seen), QStringList());

        // Good fields: the rate, then the network.
        seen = sim.texts().size();
        dlg.Edit(CWndUnderMachineSet::Port)->setText(QStringLiteral("6000"));
        dlg.ConfirmButton()->click();
        QVERIFY(!dlg.isVisible());
        // The rate goes first, then the network; mask and gateway are the values the dialog filled
        // from the simulator's reply, untouched by the user.
        QCOMPARE(
            receivedSince(link, sim, seen),
            (QStringList {
                QStringLiteral("<baud_set,9600>"),
                QStringLiteral("<network_set,192.168.5.9,%1,%2,6000>").arg(shown->mask, shown->gateway)}));
        // The processor took them: asking again shows the new address.
        dlg.Edit(CWndUnderMachineSet::Ip)->clear();
        // Open sends network_read again, and the simulator answers with the address it stored from
        // the network_set, so the edit refills with 192.168.5.9.
        dlg.Open();
        QTRY_COMPARE_WITH_TIMEOUT(dlg.Edit(CWndUnderMachineSet::Ip)->text(), QStringLiteral("192.168.5.9"),
                                  5000);

        // Without an address only the rate goes out; the IP reset is confirmed by a toast.
        seen = sim.texts().size();
        // With the address empty the network command is skipped, so the unusable port text does
        // not block the rate change.
        dlg.Edit(CWndUnderMachineSet::Ip)->clear();
        dlg.Edit(CWndUnderMachineSet::Port)->setText(QStringLiteral("not a port"));
        dlg.BaudBox()->setCurrentText(QStringLiteral("115200"));
        dlg.ConfirmButton()->click();
        dlg.ResetIpButton()->click();
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("The IP reset has been sent"));
        QCOMPARE(receivedSince(link, sim, seen),
                 (QStringList {QStringLiteral("<baud_set,115200>"), QStringLiteral("<reset,ip>")}));
        link.DisconnectTcp();
    }

    void versionAndFrameDialogsAtTheSimulator()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        CCommunProc link;
        QVERIFY(connectTo(link, sim));
        CWndCardVersion versions(&link);
        connect(&link, &CCommunProc::SigRecvRsp, &versions, [&](const QString &r) {
            if (PP::Classify(r) == PP::ReplyKind::ReadVer)
                versions.TakeVersionReply(r);
        });
        versions.Open();
        // Four blocks is one line per slot in the simulator's answer to "<readver>", the first
        // being main.
        QTRY_COMPARE_WITH_TIMEOUT(versions.TextArea()->blockCount(), 4, 5000);
        QCOMPARE(versions.TextArea()->toPlainText().split(QLatin1Char('\n')).first(),
                 QStringLiteral("Slot: main\t\tVersion: V2.3.1"));
        // A repeated slot adds nothing; Refresh starts over.
        versions.TakeVersionReply(QStringLiteral("<readver,main,V0>"));
        QCOMPARE(versions.TextArea()->blockCount(), 4);
        // The confirm button refreshes: the list is cleared and a second "<readver>" goes out, so
        // the same four slots fill it again rather than eight.
        versions.ConfirmButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(versions.TextArea()->blockCount(), 4, 5000);
        QCOMPARE(sim.texts().count(QStringLiteral("<readver>")), 2);

        CWndProcessorFrameEffect frame(&link);
        // The sliders cover the 0 to 255 range GapSet accepts, and a page step moves them by 5.
        QCOMPARE(frame.HorizontalSlider()->maximum(), 255);
        QCOMPARE(frame.VerticalSlider()->pageStep(), 5);
        frame.HorizontalSlider()->setValue(10);
        frame.VerticalSlider()->setValue(20);
        QCOMPARE(frame.HorizontalLabel()->text(), QStringLiteral("Horizontal [10]"));
        QCOMPARE(frame.VerticalLabel()->text(), QStringLiteral("Vertical [20]"));
        frame.show();
        const int seen = sim.texts().size();
        // Confirm sends gap_set but keeps the dialog open so start and stop can follow.
        frame.ConfirmButton()->click();
        QVERIFY(frame.isVisible());
        frame.StartButton()->click();
        frame.StopButton()->click();
        // As with GapSet(10, 20), the vertical 20 precedes the horizontal 10 in the sent command.
        QCOMPARE(receivedSince(link, sim, seen),
                 (QStringList {QStringLiteral("<gap_set,20,10>"), QStringLiteral("<gap_on>"),
                               QStringLiteral("<gap_off>")}));
        frame.CloseButton()->click();
        QVERIFY(!frame.isVisible());
        link.DisconnectTcp();
    }

    void wallctlProcessor()
    {
        RecordingSim sim;
        QVERIFY(sim.isRunning());
        // Each run passes the shared data directory and the simulator's TCP address to the wallctl
        // program, with a 20 second limit.
        const QString ctl = TestUtil::Program(QStringLiteral("wallctl"));
        const QStringList data {QStringLiteral("--data-dir"), m_dir.path()};
        const QStringList link {QStringLiteral("--tcp"), sim.tcp()};
        auto run = [&](const QStringList &args) { return TestUtil::Run(ctl, data + args + link, 20000); };

        TestUtil::RunResult r =
            run({QStringLiteral("processor"), QStringLiteral("network"), QStringLiteral("--ip"),
                 QStringLiteral("10.1.2.3"), QStringLiteral("--mask"), QStringLiteral("255.255.0.0"),
                 QStringLiteral("--gateway"), QStringLiteral("10.1.0.1"), QStringLiteral("--port"),
                 QStringLiteral("4001")});
        QCOMPARE(r.exitCode, 0);
        // A bad address or port: exit 1, nothing sent.
        r = run({QStringLiteral("processor"), QStringLiteral("network"), QStringLiteral("--ip"),
                 QStringLiteral("10.1.2"), QStringLiteral("--mask"), QStringLiteral("255.255.0.0"),
                 QStringLiteral("--gateway"), QStringLiteral("10.1.0.1"), QStringLiteral("--port"),
                 QStringLiteral("4001")});
        // Refused input gives exit code 1, and the error output names the bad address.
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("10.1.2"));
        r = run({QStringLiteral("processor"), QStringLiteral("network"), QStringLiteral("--ip"),
                 QStringLiteral("10.1.2.3"), QStringLiteral("--mask"), QStringLiteral("255.255.0.0"),
                 QStringLiteral("--gateway"), QStringLiteral("10.1.0.1"), QStringLiteral("--port"),
                 QStringLiteral("0")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(run({QStringLiteral("processor"), QStringLiteral("baud"), QStringLiteral("19200")}).exitCode,
                 0);
        QCOMPARE(run({QStringLiteral("processor"), QStringLiteral("reset-ip")}).exitCode, 0);
        QCOMPARE(run({QStringLiteral("processor"), QStringLiteral("gap"), QStringLiteral("--horizontal"),
                      QStringLiteral("10"), QStringLiteral("--vertical"), QStringLiteral("20")})
                     .exitCode,
                 0);
        QCOMPARE(run({QStringLiteral("processor"), QStringLiteral("gap"), QStringLiteral("on")}).exitCode, 0);
        r = run({QStringLiteral("processor"), QStringLiteral("version")});
        QCOMPARE(r.exitCode, 0);
        // Only lines containing "slot " are compared, so any other output is ignored; the program
        // prints "slot <name>: <version>", not the dialog's tabbed form.
        const QStringList lines =
            QString::fromUtf8(r.out).split(QLatin1Char('\n')).filter(QStringLiteral("slot "));
        QCOMPARE(lines, (QStringList {QStringLiteral("slot main: V2.3.1"), QStringLiteral("slot 1: V1.4.0"),
                                      QStringLiteral("slot 2: V1.4.0"), QStringLiteral("slot out: V1.2.7")}));

        // The two refused network commands are absent, and each accepted run appears once, in run
        // order, so every run sent exactly its one command.
        QCOMPARE(sim.texts(),
                 (QStringList {QStringLiteral("<network_set,10.1.2.3,255.255.0.0,10.1.0.1,4001>"),
                               QStringLiteral("<baud_set,19200>"), QStringLiteral("<reset,ip>"),
                               QStringLiteral("<gap_set,20,10>"), QStringLiteral("<gap_on>"),
                               QStringLiteral("<readver>")}));

        // Without a link the command is printed.
        r = TestUtil::Run(ctl, data + QStringList {QStringLiteral("processor"), QStringLiteral("gap"),
                                                   QStringLiteral("off")});
        // The printed text is the same bracketed form a link would carry; trimmed drops the
        // surrounding whitespace before the comparison.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QByteArray("<gap_off>"));
    }
};

QTEST_MAIN(TestProcessorMaint)
#include "tst_processormaint.moc"
