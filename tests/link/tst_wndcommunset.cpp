/*
 * Drives the communication settings dialog, CWndCommunSet, against the CLocalConfig singleton and
 * its settings file in a temporary working folder. Each test sets stored values, calls Fill to
 * load them into the widgets and edits the widgets through the dialog's accessors. It then calls
 * SlotConfirmClk or SlotCloseClk and reloads the configuration from disk to see what was written.
 * Confirm either stores the fields and emits SigConfirm, or refuses, keeps the dialog open and
 * stores nothing. LinkSettings' address and port checks are also tested directly.
 */
#include "config/LocalConfig.h"
#include "link/LinkSettings.h"
#include "link/ui/WndCommunSet.h"
#include "shell/ui/LucencyMsg.h"
#include "base/Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestWndCommunSet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CLocalConfig *cfg() { return CLocalConfig::Instance(); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        QFile::remove(CLocalConfig::FileName());
        CLocalConfig::Release();
        cfg()->LoadConfig();
    }

    void fillShowsTheSettings()
    {
        cfg()->SetSerialOpen(1);
        cfg()->SetNetIP(QStringLiteral("10.1.2.3"));
        cfg()->SetNetPort(5000);
        cfg()->SetCmdDelay(80);
        cfg()->SetLinkCtrl(2);
        cfg()->SetBaudRate(0, 19200);
        CWndCommunSet dlg;
        // Device mode picks which stored baud rate the list shows. Mode 0 shows the 19200 set for
        // index 0, and mode 1 shows 115200, the untouched rate of index 1.
        dlg.SetDeviceMode(0);
        dlg.Fill();
        QVERIFY(dlg.SerialRadio()->isChecked());
        QVERIFY(!dlg.NetRadio()->isChecked());
        QCOMPARE(dlg.IpEdit()->text(), QStringLiteral("10.1.2.3"));
        QCOMPARE(dlg.PortEdit()->text(), QStringLiteral("5000"));
        QCOMPARE(dlg.DelayEdit()->text(), QStringLiteral("80"));
        QVERIFY(dlg.LinkRadio(2)->isChecked());
        QCOMPARE(dlg.BaudList()->currentText(), QStringLiteral("19200"));
        dlg.SetDeviceMode(1);
        dlg.Fill();
        QCOMPARE(dlg.BaudList()->currentText(), QStringLiteral("115200"));
    }

    void framingShowsAndStoresTheLine_data()
    {
        QTest::addColumn<QString>("stored");  // parity,stop bits in the file ("" none)
        QTest::addColumn<QString>("shown");   // the list's text after Fill
        QTest::addColumn<QString>("chosen");  // chosen before confirming ("" keeps)
        QTest::addColumn<QString>("written"); // parity,stop bits after confirming
        // Stored parity and stop bits combine into the list's text. Even with 2 shows as 8E2, and
        // a fresh file shows the default 8N1, which is written back as none,1.
        QTest::newRow("defaults are 8N1") << ""
                                          << "8N1"
                                          << ""
                                          << "none,1";
        QTest::newRow("stored even, two stop bits") << "even,2"
                                                    << "8E2"
                                                    << ""
                                                    << "even,2";
        QTest::newRow("choose odd parity") << ""
                                           << "8N1"
                                           << "8O1"
                                           << "odd,1";
        // Mark parity has no entry in the list, so currentText is empty. Confirming without a
        // choice must then write the stored mark,1 back unchanged and not a list default.
        QTest::newRow("mark parity is kept") << "mark,1"
                                             << ""
                                             << ""
                                             << "mark,1";
    }
    void framingShowsAndStoresTheLine()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // Only rows with stored framing write it; the others check the defaults of a fresh file.
        if (!stored.isEmpty()) {
            cfg()->SetSerialParity(stored.section(QLatin1Char(','), 0, 0));
            cfg()->SetSerialStopBits(stored.section(QLatin1Char(','), 1, 1));
        }
        CWndCommunSet dlg;
        dlg.Fill();
        QCOMPARE(dlg.FramingList()->currentText(), shown);
        // findText maps the chosen label to its index; an empty chosen value confirms the shown
        // selection as it is.
        if (!chosen.isEmpty())
            dlg.FramingList()->setCurrentIndex(dlg.FramingList()->findText(chosen));
        dlg.SlotConfirmClk();
        cfg()->LoadConfig();
        // The keys are read under the Sercial group as the dialog writes them; the two values are
        // joined with a comma to match the written column.
        QCOMPARE(cfg()->textValue(QStringLiteral("Sercial/Parity")) + QLatin1Char(',') +
                     cfg()->textValue(QStringLiteral("Sercial/StopBits")),
                 written);
    }

    void confirmStoresInOrderAndTouchesOnlyTheModesRate()
    {
        CWndCommunSet dlg;
        dlg.SetDeviceMode(1);
        dlg.Fill();
        // The dialog is shown first because confirming hides it, and the isVisible check needs it
        // visible before that.
        dlg.show();
        dlg.BaudList()->setCurrentText(QStringLiteral("9600"));
        dlg.NetRadio()->setChecked(true);
        // The address, port and delay carry blanks on both sides and are stored trimmed. A host
        // name is accepted in place of a dotted address.
        dlg.IpEdit()->setText(QStringLiteral("  wall-proc.local "));
        dlg.PortEdit()->setText(QStringLiteral(" 2323 "));
        dlg.DelayEdit()->setText(QStringLiteral(" 40 "));
        dlg.LinkRadio(1)->setChecked(true);
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.SlotConfirmClk();
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(!dlg.isVisible());

        CLocalConfig::Release();
        cfg()->LoadConfig();
        // Only the rate of the current device mode is written: mode 1 writes ProcessorCBR with
        // 9600 and no MixCBR key appears. Index 0 therefore reads its default, which is also 9600.
        QCOMPARE(cfg()->GetBaudRate(1), 9600);
        QCOMPARE(cfg()->GetBaudRate(0), 9600); // untouched default
        QVERIFY(QSettings(CLocalConfig::FileName(), QSettings::IniFormat)
                    .contains(QStringLiteral("Sercial/ProcessorCBR")));
        QVERIFY(!QSettings(CLocalConfig::FileName(), QSettings::IniFormat)
                     .contains(QStringLiteral("Sercial/MixCBR")));
        // Choosing the network radio stores NetOpen 1 and clears SerialOpen.
        QCOMPARE(cfg()->GetNetOpen(), 1);
        QCOMPARE(cfg()->GetSerialOpen(), 0);
        QCOMPARE(cfg()->GetNetIP(), QStringLiteral("wall-proc.local"));
        QCOMPARE(cfg()->GetNetPort(), 2323);
        QCOMPARE(cfg()->GetCmdDelay(), 40);
        QCOMPARE(cfg()->GetLinkCtrl(), 1);
    }

    void autoReconnectBox()
    {
        // Nothing has been written yet, so the 1 comes from the fresh configuration's default.
        QCOMPARE(cfg()->GetAutoReconnect(), 1); // on unless turned off
        // The Chinese translation is applied before the dialog is built, so the checkbox label
        // comes out translated. English is restored at the end.
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        CWndCommunSet dlg;
        dlg.Fill();
        QCheckBox *box = dlg.AutoReconnectBox();
        QCOMPARE(box->objectName(), QStringLiteral("CheckAutoReconnect"));
        QVERIFY(box->isChecked());
        QCOMPARE(box->text(), QStringLiteral("连接断开后自动重新连接"));
        box->setChecked(false);
        dlg.SlotConfirmClk();
        QCOMPARE(cfg()->GetAutoReconnect(), 0);
        // Written to the file at once.
        CLocalConfig::Release();
        cfg()->LoadConfig();
        QCOMPARE(cfg()->GetAutoReconnect(), 0);
        // Fill on the same dialog reads the stored 0 back into the box.
        dlg.Fill();
        QVERIFY(!box->isChecked());
        Language::Apply(QStringLiteral("en"));
    }

    void missingStoredPortStoresEmptyName()
    {
        cfg()->SetSerialName(QStringLiteral("ttyGONE42"));
        CWndCommunSet dlg;
        dlg.Fill();
        // A stored port name that is not in the list leaves no selection (index -1). Confirming
        // then stores an empty name instead of keeping the stale one.
        QCOMPARE(dlg.PortList()->currentIndex(), -1);
        dlg.SlotConfirmClk();
        QCOMPARE(cfg()->GetSerialName(), QString());
    }

    void badAddressOrPortIsRefused_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::newRow("octet too big") << QStringLiteral("192.168.1.300") << QStringLiteral("23");
        QTest::newRow("blank address") << QStringLiteral("  ") << QStringLiteral("23");
        QTest::newRow("spaces inside") << QStringLiteral("my host") << QStringLiteral("23");
        QTest::newRow("port zero") << QStringLiteral("192.168.1.5") << QStringLiteral("0");
        QTest::newRow("port too big") << QStringLiteral("192.168.1.5") << QStringLiteral("65536");
        QTest::newRow("port letters") << QStringLiteral("192.168.1.5") << QStringLiteral("ab");
    }
    void badAddressOrPortIsRefused()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        CWndCommunSet dlg;
        dlg.Fill();
        dlg.show();
        dlg.IpEdit()->setText(ip);
        dlg.PortEdit()->setText(port);
        // A valid delay is entered so that only the address or the port can cause the refusal.
        dlg.DelayEdit()->setText(QStringLiteral("5"));
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.SlotConfirmClk();
        // Refused: no SigConfirm is emitted, the dialog stays open and init's defaults are
        // unchanged, so not even the valid delay was written.
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(cfg()->GetCmdDelay(), 150); // nothing stored
        QCOMPARE(cfg()->GetNetIP(), QStringLiteral("192.168.1.192"));
    }

    // A pause the settings table refuses is refused here too, naming the field and its range,
    // whichever transport is chosen; nothing at all is stored, not even the fields that were fine.
    void pauseOutOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("field"); // the field as the refusal names it
        // The English field label that the refusal must start with; the Chinese row expects the
        // whole translated sentence at the start instead.
        const QString en = QStringLiteral("Intervals(ms)");
        QTest::newRow("a word") << QStringLiteral("fast") << false << QStringLiteral("en") << en;
        QTest::newRow("negative") << QStringLiteral("-40") << true << QStringLiteral("en") << en;
        QTest::newRow("15 minutes") << QStringLiteral("900000") << false << QStringLiteral("en") << en;
        QTest::newRow("blank") << QStringLiteral("  ") << true << QStringLiteral("en") << en;
        QTest::newRow("15 minutes, in Chinese")
            << QStringLiteral("900000") << false << QStringLiteral("zh_CN")
            << QStringLiteral("命令发送间隔必须是0到60000之间的整数");
    }
    void pauseOutOfRangeIsRefused()
    {
        QFETCH(QString, delay);
        QFETCH(bool, serial);
        QFETCH(QString, language);
        QFETCH(QString, field);
        Language::Apply(language);
        // Restores English when the test function leaves, even if a check fails midway.
        auto english = qScopeGuard([] { Language::Apply(QStringLiteral("en")); });
        CWndCommunSet dlg;
        dlg.Fill();
        dlg.show();
        (serial ? dlg.SerialRadio() : dlg.NetRadio())->setChecked(true);
        dlg.IpEdit()->setText(QStringLiteral("10.9.8.7"));
        dlg.LinkRadio(2)->setChecked(true);
        dlg.DelayEdit()->setText(delay);
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.SlotConfirmClk();
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(dlg.isVisible());
        const QString toast = CLucencyMsg::Instance()->Text();
        // The message must begin with the field, give both ends of the range 0 to 60000 and echo
        // the trimmed input. For the blank row the trimmed input is empty, which any text
        // contains.
        QVERIFY2(toast.startsWith(field) && toast.contains(QStringLiteral("0")) &&
                     toast.contains(QStringLiteral("60000")) && toast.contains(delay.trimmed()),
                 qPrintable(toast));
        // init removed the settings file, so its absence proves nothing was written, including the
        // valid address and link control.
        QVERIFY(!QFile::exists(CLocalConfig::FileName()));
        QCOMPARE(cfg()->GetCmdDelay(), 150);
        QCOMPARE(cfg()->GetNetIP(), QStringLiteral("192.168.1.192"));
        QCOMPARE(cfg()->GetLinkCtrl(), 0);

        // Corrected, the same confirm stores it.
        dlg.DelayEdit()->setText(QStringLiteral("60000"));
        dlg.SlotConfirmClk();
        QCOMPARE(confirmed.count(), 1);
        CLocalConfig::Release();
        cfg()->LoadConfig();
        // 60000 is accepted, so the upper end is inclusive. The link control chosen before the
        // refusal is stored along with it.
        QCOMPARE(cfg()->GetCmdDelay(), 60000);
        QCOMPARE(cfg()->GetLinkCtrl(), 2);
    }

    void rateOutsideTheListIsKept()
    {
        // 14400 is written straight into the file under mode 1's key; the dialog's list does not
        // offer this rate.
        QSettings(CLocalConfig::FileName(), QSettings::IniFormat)
            .setValue(QStringLiteral("Sercial/ProcessorCBR"), 14400);
        CLocalConfig::Release();
        cfg()->LoadConfig();
        CWndCommunSet dlg;
        dlg.SetDeviceMode(1);
        dlg.Fill();
        // The unlisted rate is still shown as the current text, and confirming writes it back
        // unchanged.
        QCOMPARE(dlg.BaudList()->currentText(), QStringLiteral("14400"));
        dlg.SlotConfirmClk();
        CLocalConfig::Release();
        cfg()->LoadConfig();
        QCOMPARE(cfg()->GetBaudRate(1), 14400);
    }

    void serialSettingsSaveWithoutAnAddress()
    {
        // An empty address is stored; with the serial transport chosen, confirming must still
        // succeed.
        cfg()->SetNetIP(QString());
        CWndCommunSet dlg;
        dlg.SetDeviceMode(0);
        dlg.Fill();
        dlg.show();
        dlg.SerialRadio()->setChecked(true);
        // A port path typed into the editable list is stored as typed.
        dlg.PortList()->setEditText(QStringLiteral("/dev/ttyS3"));
        dlg.BaudList()->setCurrentText(QStringLiteral("38400"));
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.SlotConfirmClk();
        QCOMPARE(confirmed.count(), 1);
        CLocalConfig::Release();
        cfg()->LoadConfig();
        QCOMPARE(cfg()->GetSerialOpen(), 1);
        QCOMPARE(cfg()->GetSerialName(), QStringLiteral("/dev/ttyS3"));
        QCOMPARE(cfg()->GetBaudRate(0), 38400);
        QCOMPARE(cfg()->GetNetIP(), QString()); // the empty address is neither checked nor changed
    }

    void cancelShowsTheStoredTransportAgain()
    {
        cfg()->SetSerialOpen(1);
        CWndCommunSet dlg;
        dlg.Fill();
        dlg.show();
        QVERIFY(dlg.SerialRadio()->isChecked());
        dlg.NetRadio()->setChecked(true);
        // Cancel discards the radio change, and the next Fill puts back the stored serial choice.
        dlg.SlotCloseClk();
        dlg.Fill();
        QVERIFY(dlg.SerialRadio()->isChecked());
        QVERIFY(!dlg.NetRadio()->isChecked());
        // And the other way round, with neither stored.
        cfg()->SetSerialOpen(0);
        dlg.SerialRadio()->setChecked(true);
        // With neither transport stored, Fill unchecks both radios instead of leaving the one set
        // by hand.
        dlg.Fill();
        QVERIFY(!dlg.SerialRadio()->isChecked());
        QVERIFY(!dlg.NetRadio()->isChecked());
    }

    void addressRules()
    {
        // CheckAddress returns an empty string for an accepted address and a message otherwise.
        // Dotted addresses, localhost and host names pass, while a label starting with a hyphen or
        // a three-part number is refused.
        QVERIFY(LinkSettings::CheckAddress(QStringLiteral("127.0.0.1")).isEmpty());
        QVERIFY(LinkSettings::CheckAddress(QStringLiteral("localhost")).isEmpty());
        QVERIFY(LinkSettings::CheckAddress(QStringLiteral("proc-1.example.net")).isEmpty());
        QVERIFY(!LinkSettings::CheckAddress(QStringLiteral("-bad.example")).isEmpty());
        QVERIFY(!LinkSettings::CheckAddress(QStringLiteral("1.2.3")).isEmpty());
        int port = 0;
        // CheckPort reports success with an empty message and writes the parsed value through the
        // pointer; 65535 is accepted as the top port.
        QVERIFY(LinkSettings::CheckPort(QStringLiteral("65535"), &port).isEmpty());
        QCOMPARE(port, 65535);
    }
};

QTEST_MAIN(TestWndCommunSet)
#include "tst_wndcommunset.moc"
