/*
 * Feeds malformed processor replies to the main window's reply dispatcher and checks that wall
 * size, screen count, windows and cards stay within bounds while each refusal is reported. The
 * whole run shares one shown main window in a temporary working directory, so the relative
 * LocalConfig.ini path that config and QSettings use lands there. init resets the main wall to 4 x
 * 4 and empties the toast before every case. A refusal is checked by finding the toast text also
 * in the command log, and stored values are read back both from the config singleton and from the
 * ini file.
 */
#include "config/LocalConfig.h"
#include "link/ProcessorProtocol.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndMain.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixItem.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

// Processor replies a faulty device could send, fed to the main window's reply dispatcher as
// the link delivers them: nothing crashes, nothing out of bounds is stored or drawn, and the
// operator is told what was refused.
class TestHostileReplies : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Taken from the main frame in initTestCase and reused by every case; this class never deletes
    // it.
    CWndMain *m_main = nullptr;

    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }
    static QString toast() { return CLucencyMsg::Instance()->Text(); }
    // Showing an empty message clears the toast, so later toast() checks see only text raised by
    // the current case.
    static void resetToast() { CLucencyMsg::Instance()->ShowMsg(QString(), nullptr, 1); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before LoadConfig so the config file is read from and written to the temporary
        // directory.
        QDir::setCurrent(m_dir.path());
        cfg()->LoadConfig();
        m_main = CMainFrame::Instance()->GetWndMain();
        m_main->ApplyMode(1);
        m_main->resize(1280, 800);
        m_main->show();
        // The wait for exposure plus a short pause lets pending show and layout events run before
        // the first reply arrives.
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QTest::qWait(50);
    }

    void init()
    {
        // Only the in-memory size is reset; the canvas keeps its last layout, so the 16-screen
        // check relies on the refused rows running before wallSizeInRangeIsStored.
        cfg()->SetWallRow(CLocalConfig::WallMain, 4);
        cfg()->SetWallCol(CLocalConfig::WallMain, 4);
        resetToast();
    }

    // In readconfig the second field is the column count and the third the row count: 64 columns
    // are accepted and 65 refused, and zero rows are refused. "named" is the text the refusal must
    // quote; zero and junk values appear in quotes.
    void wallSizeOutOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("named");
        QTest::newRow("huge") << "<readconfig,1,100000,100000,0>"
                              << "100000";
        QTest::newRow("zero rows") << "<readconfig,1,4,0,0>"
                                   << "\"0\"";
        QTest::newRow("65 columns") << "<readconfig,1,65,2,0>"
                                    << "65";
        QTest::newRow("junk") << "<readconfig,1,x,2,0>"
                              << "\"x\"";
    }
    void wallSizeOutOfRangeIsRefused()
    {
        QFETCH(QString, reply);
        QFETCH(QString, named);
        m_main->SlotRecvResponse(reply);
        QCOMPARE(cfg()->GetWallRow(CLocalConfig::WallMain), 4);
        QCOMPARE(cfg()->GetWallCol(CLocalConfig::WallMain), 4);
        // 4 rows x 4 columns = 16 screens, so the canvas was not rebuilt.
        QCOMPARE(m_main->Canvas()->Model().Screens().size(), 16);
        QVERIFY2(toast().contains(named), qPrintable(toast()));
        QVERIFY(m_main->CommandLog()->toPlainText().contains(toast()));
        // Nothing was written to the file either.
        QSettings file(QStringLiteral("LocalConfig.ini"), QSettings::IniFormat);
        // The default of 4 makes an absent key pass as well; only a stored 100000, 0, 65 or
        // similar would fail.
        QCOMPARE(file.value(QStringLiteral("Mix_Main/Row"), 4).toInt(), 4);
    }

    void wallSizeInRangeIsStored()
    {
        m_main->SlotRecvResponse(QStringLiteral("<readconfig,1,64,2,0>"));
        QCOMPARE(cfg()->GetWallRow(CLocalConfig::WallMain), 2);
        QCOMPARE(cfg()->GetWallCol(CLocalConfig::WallMain), 64);
        // 64 columns x 2 rows = 128 screens, rebuilt from the accepted reply.
        QCOMPARE(m_main->Canvas()->Model().Screens().size(), 128);
        QVERIFY(toast().isEmpty());
    }

    // LoadConfig clamps each stored size to 1..64: 100000 rows read as 64 and -3 columns read as
    // 1.
    void poisonedFileIsReadThroughTheBound()
    {
        // A file written by an earlier version after such a reply.
        {
            // The inner block destroys the QSettings object so its values are written before
            // LoadConfig reads the file.
            QSettings file(QStringLiteral("LocalConfig.ini"), QSettings::IniFormat);
            file.setValue(QStringLiteral("Mix_Main/Row"), 100000);
            file.setValue(QStringLiteral("Mix_Main/Col"), -3);
        }
        cfg()->LoadConfig();
        QCOMPARE(cfg()->GetWallRow(CLocalConfig::WallMain), 64);
        QCOMPARE(cfg()->GetWallCol(CLocalConfig::WallMain), 1);
        // The canvas model only picks up the new size once ReLayout runs.
        m_main->Canvas()->ReLayout();
        QCOMPARE(m_main->Canvas()->Model().Rows(), 64);
        QCOMPARE(m_main->Canvas()->Model().Columns(), 1);
        // Back to the 4 x 4 wall the other cases draw on.
        {
            QSettings file(QStringLiteral("LocalConfig.ini"), QSettings::IniFormat);
            file.setValue(QStringLiteral("Mix_Main/Row"), 4);
            file.setValue(QStringLiteral("Mix_Main/Col"), 4);
        }
        cfg()->LoadConfig();
        m_main->Canvas()->ReLayout();
    }

    void windowsOutOfBoundsAreNotDrawn_data()
    {
        QTest::addColumn<QString>("reply");
        // Fields after the tag are window number, a second field, x, y, width and height; numbers
        // 0 and 65 fall outside the accepted range. In the "x past int" row x + width = 2 x
        // 2147483647, which overflows an int.
        QTest::newRow("number 65") << "<win_sync,65,1,0,0,1920,1080>";
        QTest::newRow("number 0") << "<win_sync,0,1,0,0,1920,1080>";
        QTest::newRow("x past int") << "<win_sync,1,1,2147483647,0,2147483647,1080>";
        QTest::newRow("negative size") << "<win_sync,1,1,0,0,-1920,1080>";
        QTest::newRow("junk height") << "<win_sync,1,1,0,0,1920,tall>";
    }
    void windowsOutOfBoundsAreNotDrawn()
    {
        QFETCH(QString, reply);
        m_main->ProcessorTree()->ClearCards();
        m_main->Canvas()->RemoveAllWindows();
        // Registers source "1" in the tree before any window reply arrives.
        m_main->SlotRecvResponse(QStringLiteral("<readcard,1,131,1,1,2,0>"));
        QVERIFY(m_main->ProcessorTree()->FindSource(QStringLiteral("1")));
        // Cleared so "was ignored" can only come from the hostile reply.
        m_main->CommandLog()->clear();
        m_main->SlotRecvResponse(reply);
        QVERIFY(m_main->Canvas()->Model().Windows().isEmpty());
        QVERIFY(m_main->CommandLog()->toPlainText().contains(QLatin1String("was ignored")));
        // The same window within bounds is drawn.
        m_main->SlotRecvResponse(QStringLiteral("<win_sync,1,1,0,0,1920,1080>"));
        QCOMPARE(m_main->Canvas()->Model().Windows().size(), 1);
    }

    void cardsOutOfBoundsAreNotListed()
    {
        m_main->ProcessorTree()->ClearCards();
        const int before = m_main->Cards().size();
        // An empty field and the value 999 each refuse the card; neither adds to Cards() nor lists
        // source "2".
        m_main->SlotRecvResponse(QStringLiteral("<readcard,1,131,,1,2,0>"));
        m_main->SlotRecvResponse(QStringLiteral("<readcard,1,999,1,1,2,0>"));
        QCOMPARE(m_main->Cards().size(), before);
        QVERIFY(!m_main->ProcessorTree()->FindSource(QStringLiteral("2")));
    }

    void remarkTextIsShownAsTyped()
    {
        // A remark is substituted once with the other fields, so "%1" in it stays "%1".
        Wall::WindowRecord r;
        r.number = 7;
        r.remark = QStringLiteral("cam %1 %2");
        r.wallRect = QRect(10, 20, 30, 40);
        // A remark containing %1 must survive; substituting it in a second pass would replace
        // those markers. "10,20" is the wallRect's top-left corner.
        const QString text = CMixItem::InfoText(r);
        QVERIFY2(text.contains(QStringLiteral("cam %1 %2")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("7")));
        QVERIFY(text.contains(QStringLiteral("10,20")));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets here require.
QTEST_MAIN(TestHostileReplies)
#include "tst_hostilereplies.moc"
