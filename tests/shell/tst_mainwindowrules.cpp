/*
 * Tests the rules behind the main window without any widgets: which toolbar controls ToolbarState
 * shows for mode, rights, transport and language; how connecting, the maintenance unlock and
 * disconnecting change them; status-line translation both ways; help-menu entries and manual
 * paths; and per-protocol support messages. Each state is built in the same order: constructed
 * with the processor flag, then ApplyRights, ApplyMode, and only after that Connected,
 * MaintenanceUnlocked or Disconnected. Lists of controls are compared as sorted object names, so
 * order never matters.
 */
#include "base/Language.h"
#include "shell/MainWindowRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace MainWindowRules;
using C = Control;

// Lets a data-driven column hold a list of controls.
Q_DECLARE_METATYPE(QList<MainWindowRules::Control>)

namespace {
// Turns controls into sorted object-name strings so lists compare regardless of order, and a
// failure prints readable names.
QStringList names(const QList<Control> &cs)
{
    QStringList out;
    for (Control c : cs)
        out << ObjectName(c) + (c == C::FrameSetProcessor ? QStringLiteral("(processor)") : QString());
    out.sort();
    return out;
}
} // namespace

class TestMainWindowRules : public QObject
{
    Q_OBJECT
private slots:
    void visibility_data()
    {
        QTest::addColumn<bool>("processor");
        QTest::addColumn<int>("transport"); // -1 = never connected, 0 serial, 1 tcp
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("super");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QList<Control>>("visible");

        // Rows with transport -1 check the toolbar right after login, before any connection.
        QTest::newRow("processor operator, after login")
            << true << -1 << false << false << false
            << QList<Control> {C::Connect, C::Commun, C::User, C::Help};
        QTest::newRow("processor admin, after login: command line")
            << true << -1 << true << false << false
            << QList<Control> {C::Connect, C::Commun, C::User, C::Help, C::LogPane, C::CmdSend};
        // Not in processor mode, with admin and super rights: AutoTest takes the place of Help.
        QTest::newRow("control factory, after login: auto test instead of help")
            << false << -1 << true << true << false
            << QList<Control> {C::Connect, C::Commun, C::User, C::MixWall, C::AutoTest, C::LogPane};
        QTest::newRow("processor operator, serial")
            << true << 0 << false << false << false << QList<Control> {C::Disconnect, C::FuncSeparators,
                                                                       C::OpenScreen, C::CloseScreen,
                                                                       C::User,       C::Help,
                                                                       C::YuAn,       C::SaveAs,
                                                                       C::Cyclic,     C::Change,
                                                                       C::Download,   C::ClearScreen,
                                                                       C::MixWall,    C::FrameSetProcessor,
                                                                       C::WndSelect};
        QTest::newRow("processor operator, tcp: matrix too")
            << true << 1 << false << false << false
            << QList<Control> {
                   C::Disconnect, C::FuncSeparators, C::OpenScreen,  C::CloseScreen, C::User,
                   C::Help,       C::YuAn,           C::SaveAs,      C::Cyclic,      C::Change,
                   C::Matrix,     C::Download,       C::ClearScreen, C::MixWall,     C::FrameSetProcessor,
                   C::WndSelect};
        QTest::newRow("control operator, serial, Chinese")
            << false << 0 << false << false << false
            << QList<Control> {C::Disconnect, C::FuncSeparators, C::OpenScreen, C::CloseScreen, C::User,
                               C::Help,       C::MixWall,        C::YuAn,       C::SaveAs,      C::Cyclic,
                               C::Change,     C::Matrix,         C::ScreenText, C::Advance};
        QTest::newRow("control factory, serial, English: no plans, no subtitles")
            << false << 0 << true << true << true
            << QList<Control> {C::Disconnect, C::FuncSeparators, C::OpenScreen, C::CloseScreen, C::User,
                               C::AutoTest,   C::LogPane,        C::MixWall,    C::Advance};
        QTest::newRow("control operator, tcp, English")
            << false << 1 << false << false << true
            << QList<Control> {C::Disconnect, C::FuncSeparators, C::OpenScreen, C::CloseScreen, C::User,
                               C::Help,       C::MixWall,        C::YuAn,       C::SaveAs,      C::Cyclic,
                               C::Change,     C::Matrix,         C::ScreenText, C::Advance};
    }
    void visibility()
    {
        QFETCH(bool, processor);
        QFETCH(int, transport);
        QFETCH(bool, admin);
        QFETCH(bool, super);
        QFETCH(bool, english);
        QFETCH(QList<Control>, visible);

        // The same call order the main window uses: rights and mode first, then the connection.
        ToolbarState s(processor);
        s.ApplyRights(admin, super);
        s.ApplyMode();
        // Transport 0 connects by serial and 1 by TCP; -1 leaves the state offline.
        if (transport >= 0)
            s.Connected(transport == 0 ? Transport::Serial : Transport::Tcp, super, english);
        QCOMPARE(names(s.visibleControls()), names(visible));
    }

    void disconnectReturnsToTheOfflineToolbar()
    {
        ToolbarState s(true);
        s.ApplyRights(true, false);
        s.ApplyMode();
        // Offline toolbar of a processor administrator, used as the baseline at the end.
        const QStringList offline = names(s.visibleControls());
        s.Connected(Transport::Tcp, false, false);
        // After the unlock, UnderMachine shows in processor mode.
        s.MaintenanceUnlocked();
        QVERIFY(s.isVisible(C::UnderMachine));
        // Disconnecting hides the maintenance control, MixWall and the command line together.
        s.Disconnected();
        QVERIFY(!s.isVisible(C::UnderMachine));
        QVERIFY(!s.isVisible(C::MixWall));
        QVERIFY(!s.isVisible(C::CmdSend));
        // Reconnecting gives the administrator the command line back.
        s.Connected(Transport::Tcp, false, false);
        QVERIFY(s.isVisible(C::CmdSend));
        s.Disconnected();
        // The only difference from the baseline is EdtCmdSend, which stays hidden after
        // disconnecting; adding it back must give the offline list exactly.
        QStringList back = names(s.visibleControls());
        back << QStringLiteral("EdtCmdSend");
        back.sort();
        QCOMPARE(back, offline);
    }

    void controlSystemUnlockShowsScreenMaintenance()
    {
        // Control system, operator rights, connected by serial.
        ToolbarState s(false);
        s.ApplyRights(false, false);
        s.ApplyMode();
        s.Connected(Transport::Serial, false, false);
        s.MaintenanceUnlocked();
        for (C c :
             {C::ClockScreen, C::IDSetScreen, C::FrameSetScreens, C::ScreenPic, C::CmdSend, C::HexChange})
            QVERIFY2(s.isVisible(c), qPrintable(ObjectName(c)));
        // UnderMachine stays hidden in the control system even after the unlock.
        QVERIFY(!s.isVisible(C::UnderMachine));
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        QTest::newRow("serial ok") << QStringLiteral("串口状态: [/dev/ttyUSB0]已连接")
                                   << QStringLiteral("Serial Status: [/dev/ttyUSB0]connected");
        QTest::newRow("serial fail") << QStringLiteral("串口状态: [COM3]打开失败")
                                     << QStringLiteral("Serial Status: [COM3]open failed");
        QTest::newRow("tcp down") << QStringLiteral("网络状态: [TCP]未连接")
                                  << QStringLiteral("Network Status: [TCP]not connected");
        QTest::newRow("ready") << QStringLiteral("状态: 准备就绪") << QStringLiteral("Status: ready to go");
    }
    void statusLine()
    {
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        // Translation works in both directions for each row.
        QCOMPARE(TranslateStatus(chinese, true), english);
        QCOMPARE(TranslateStatus(english, false), chinese);
        // Translating text that is already English with true must leave it unchanged.
        QCOMPARE(TranslateStatus(TranslateStatus(chinese, true), true), english);
        // The initial text with its full-width colon translates as well.
        QCOMPARE(TranslateStatus(QStringLiteral("状态：准备就绪"), true),
                 QStringLiteral("Status: ready to go"));
    }

    void helpMenu()
    {
        using H = HelpEntry;
        // The tail every menu ends with.
        const QList<H> common {H::UserManual, H::OpenLogFolder, H::Language, H::Separator, H::Version};
        // With the second argument false, the first makes no difference to the menu.
        QCOMPARE(HelpMenu(true, false, false), common);
        QCOMPARE(HelpMenu(false, false, false), common);
        // The control system offers the maintenance unlock too, until it is given.
        QCOMPARE(HelpMenu(false, true, false), (QList<H> {H::AllowMaintenance, H::Separator} + common));
        // The third argument set drops AllowMaintenance and its separator.
        QCOMPARE(HelpMenu(false, true, true), common);
        // With the first two arguments true, the board entries and their separator come first.
        QCOMPARE(HelpMenu(true, true, false), (QList<H> {H::BoardVersion, H::FactoryReset, H::ResetRemarks,
                                                         H::Separator, H::AllowMaintenance, H::Separator} +
                                               common));
        QCOMPARE(HelpMenu(true, true, true),
                 (QList<H> {H::BoardVersion, H::FactoryReset, H::ResetRemarks, H::Separator} + common));
        // The first and last arguments pick the file: (true, true) gives ProcesserHelpEng.pdf and
        // (false, false) gives MixHelp.pdf.
        QCOMPARE(ManualUrl(QStringLiteral("/data"), true, true),
                 QUrl(QStringLiteral("file:///data/ProcesserHelpEng.pdf")));
        QCOMPARE(ManualUrl(QStringLiteral("/data"), false, false).toLocalFile(),
                 QStringLiteral("/data/MixHelp.pdf"));
        // Characters that mean something in URL text stay part of the folder's name.
        QCOMPARE(ManualUrl(QStringLiteral("/opt/wall #2/100%25"), false, true).toLocalFile(),
                 QStringLiteral("/opt/wall #2/100%25/MixHelpEng.pdf"));
    }

    void manualIsFoundInTheFirstFolderHoldingIt()
    {
        QTemporaryDir data, installed;
        // Folders are searched in order; the second does not exist yet, so nothing is found.
        const QStringList folders {data.path(), installed.path() + QStringLiteral("/share")};
        QCOMPARE(FindManual(folders, true, false), QString());
        QDir().mkpath(installed.path() + QStringLiteral("/share"));
        for (const QString &path : {installed.path() + QStringLiteral("/share/ProcesserHelp.pdf"),
                                    installed.path() + QStringLiteral("/share/MixHelpEng.pdf"),
                                    data.path() + QStringLiteral("/MixHelpEng.pdf")}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The processor manual exists only in the second folder and is found there.
        QCOMPARE(FindManual(folders, true, false),
                 installed.path() + QStringLiteral("/share/ProcesserHelp.pdf"));
        // MixHelpEng.pdf is in both folders and the first folder wins.
        QCOMPARE(FindManual(folders, false, true), data.path() + QStringLiteral("/MixHelpEng.pdf"));
        // No folder holds ProcesserHelpEng.pdf, so the result is empty.
        QCOMPARE(FindManual(folders, true, true), QString());
    }

    void manufacturerSupport()
    {
        // Support depends on both the control and the protocol name.
        QVERIFY(IsSupported(C::IDSetScreen, QStringLiteral("VOQ")));
        QVERIFY(!IsSupported(C::ScreenText, QStringLiteral("VOQ")));
        QVERIFY(IsSupported(C::ScreenText, QStringLiteral("TEMB")));
        // The protocol match is case-sensitive: the lower-case name is not supported.
        QVERIFY(!IsSupported(C::IDSetScreen, QStringLiteral("temb")));

        // Language switches change the message texts at once, with no restart.
        Language::Apply(QStringLiteral("en"));
        QCOMPARE(NotSupportedMessage(C::ScreenText, QStringLiteral("VOQ")),
                 QStringLiteral("Captioning of this manufacturer screen is not currently supported"));
        QCOMPARE(HelpEntryText(HelpEntry::Language), QStringLiteral("Chinese|English"));
        // Applying Chinese must report a result greater than zero.
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        // The Chinese message also names the current protocol after a blank line, which the
        // English one does not.
        QCOMPARE(NotSupportedMessage(C::ScreenText, QStringLiteral("VOQ")),
                 QStringLiteral("当前不支持对此厂家屏进行字幕设置\n\n当前协议：VOQ"));
        QCOMPARE(HelpEntryText(HelpEntry::Language), QStringLiteral("中文|英文"));
        // English is put back after this slot.
        Language::Apply(QStringLiteral("en"));
    }
};

// Only the rules are tested, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestMainWindowRules)
#include "tst_mainwindowrules.moc"
