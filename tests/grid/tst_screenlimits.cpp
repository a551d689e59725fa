/*
 * Checks that screen commands the protocol cannot encode are refused before anything is queued or
 * sent. The NEV mix rows put the same first/last values through TemplateEngine's error check, its
 * expansion and the console sender, where a refusal must also leave the mix counter unchanged. A
 * grid drop test checks that the refusal reaches the user as a toast naming the screen number and
 * leaves the wall model empty. The LinkCtrl rows check that fixed screen frames go through the
 * sender's filter, both from grid calls and from the frame-effect dialog. init resets the protocol
 * manager, the mix template, LinkCtrl and the popup before every test, so no row inherits
 * another's state.
 */
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "protocols/TemplateEngine.h"
#include "screens/ScreenFrames.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/MatrixInputs.h"
#include "sources/SourceDrag.h"
#include "wall/GridModel.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/WndFrameSet.h"

#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What the screen protocol cannot carry never reaches the line: NEV screens above 127, and any
// screen frame while LinkCtrl/Ctrl says "matrix only".
class TestScreenLimits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives the shared popup's text only while the popup is shown, so text left over from an
    // earlier, now hidden message reads as empty.
    static QString toast()
    {
        return CLucencyMsg::Instance()->isVisible() ? CLucencyMsg::Instance()->Text() : QString();
    }

    // Plays a drag of a source row onto a widget: a drag-enter first, then a drop at the same
    // point. Both carry the same mime data, which the unique_ptr keeps alive until both events
    // have been delivered synchronously by sendEvent.
    static void dropOn(QWidget *w, const QPoint &at, const CONTACT_ITEM_ST &row)
    {
        std::unique_ptr<QMimeData> mime(SourceDrag::Build(row));
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
    }

    // A sender whose packets land in a list, with the given LinkCtrl/Ctrl.
    struct Capture
    {
        QList<QByteArray> packets;
        int linkCtrl = 0;
        // The members above are declared first, so they are built before the sender's lambdas can
        // use them. Ctrl is a lambda over linkCtrl rather than a fixed value, so a test may set
        // linkCtrl after the Capture is built, as fixedFramesFollowLinkCtrl does.
        CProtocolSender sender {
            CProtocolSender::Sink {[this](const QByteArray &b, quint32) { packets << b; }, {}},
            CProtocolMgr::Instance(), [this] { return linkCtrl; }};
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The working directory moves into the temporary directory, so the configuration is loaded
        // from and written there.
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Instance()->LoadConfig();
    }
    void init()
    {
        // Clears earlier protocol state so every data row starts from the same mix template and
        // LinkCtrl 0 ("both").
        CProtocolMgr::Instance()->ClearAll();
        CProtocolMgr::Instance()->SetMixScreen(QStringLiteral("AA,1out,2out"));
        CLocalConfig::Instance()->SetLinkCtrl(0);
        CLucencyMsg::Instance()->hide();
    }

    void nevScreenNumbers_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::newRow("1..4") << 1 << 4 << QByteArray::fromHex("aa8184");
        QTest::newRow("127") << 127 << 127 << QByteArray::fromHex("aaffff");
        // Here the first screen is fine and only the last one pushes the mix out of range.
        QTest::newRow("128 would wrap to 00") << 1 << 128 << QByteArray();
        QTest::newRow("200 would wrap to 48") << 200 << 200 << QByteArray();
    }
    void nevScreenNumbers()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QByteArray, bytes);
        TemplateEngine::MixValues v;
        v.first = first;
        v.last = last;
        v.nev = true;
        // A row with expected bytes must pass the error check, and a row without them must fail
        // it.
        QCOMPARE(TemplateEngine::MixError(v).isEmpty(), !bytes.isEmpty());
        const QList<QByteArray> got = TemplateEngine::ExpandMix(QStringLiteral("AA,1out,2out"), v);
        // A refused mix must expand to nothing, and an accepted one must expand to exactly the
        // row's bytes.
        QCOMPARE(got.isEmpty() ? QByteArray() : got.first(), bytes);
        // Other factories number on: no offset, no limit.
        v.nev = false;
        // Even 128 and 200 pass once the NEV offset is off.
        QVERIFY(TemplateEngine::MixError(v).isEmpty());

        // Through the sender: a refused mix queues nothing and uses up no counter value.
        CProtocolMgr::Instance()->SetScreenFactory(QStringLiteral("NEV"));
        // The counter starts at 5, so an accepted mix leaves 6 and a refused one leaves 5.
        CProtocolMgr::Instance()->SetMixIndex(5);
        Capture c;
        // ScreenMix returns refusal text, which is empty when the mix was queued.
        const QString refused = c.sender.ScreenMix(first, last, 1, 1, 1, 1, 12, 12, QStringLiteral("HDMI1"));
        QCOMPARE(refused.isEmpty(), !bytes.isEmpty());
        QCOMPARE(c.packets, bytes.isEmpty() ? QList<QByteArray>() : QList<QByteArray> {bytes});
        QCOMPARE(CProtocolMgr::Instance()->GetMixIndex(), bytes.isEmpty() ? 5 : 6);
    }

    void nevDropBeyond127IsRefusedWhole()
    {
        CProtocolMgr::Instance()->SetScreenFactory(QStringLiteral("NEV"));
        // A 1201-pixel square split 12 by 12 gives about 100 pixels per screen, numbered 1 to 144.
        CMixGrid grid;
        Grid::Calls sent;
        grid.SetExecutor([&](const Grid::Calls &calls) { sent += calls; });
        grid.resize(1201, 1201);
        grid.SetGrid(12, 12);
        grid.show();
        // Any matrix input leaf works as the dragged source; this is the second one.
        const CONTACT_ITEM_ST source = MatrixInputs::Leaves(0, 2, {})[1];

        // Bottom-right screen: number 144.
        dropOn(&grid, QPoint(1150, 1150), source);
        // The refusal is whole: no calls go out and no area is added to the model.
        QVERIFY(sent.isEmpty());
        QVERIFY(grid.Model().Areas().isEmpty());
        // The toast text is printed on failure so a wrong message is visible in the log.
        QVERIFY2(toast().contains(QLatin1String("144")), qPrintable(toast()));

        // A screen the protocol can address goes out as before.
        dropOn(&grid, QPoint(50, 50), source);
        // The top-left screen (number 1) is addressable, so the same drop now produces calls and
        // one area.
        QVERIFY(!sent.isEmpty());
        QCOMPARE(grid.Model().Areas().size(), 1);

        // The same wall with another factory has no limit.
        sent.clear();
        // Only the factory changes; the same bottom-right drop must now go out.
        CProtocolMgr::Instance()->SetScreenFactory(QStringLiteral("TEMB"));
        dropOn(&grid, QPoint(1150, 1150), source);
        QVERIFY(!sent.isEmpty());
    }

    void fixedFramesFollowLinkCtrl_data()
    {
        QTest::addColumn<int>("linkCtrl");
        QTest::addColumn<bool>("sent");
        QTest::newRow("both") << 0 << true;
        QTest::newRow("matrix only") << 1 << false;
        QTest::newRow("screens only") << 2 << true;
    }
    void fixedFramesFollowLinkCtrl()
    {
        QFETCH(int, linkCtrl);
        QFETCH(bool, sent);
        // The fixed frames are built directly so the captured packets can be searched for them
        // byte for byte.
        const QByteArray power = ScreenFrames::PowerFrame(0x11, true);
        const QByteArray input = ScreenFrames::InputAllFrame(5);

        // The grid's calls: TEMB single screens and a screen's power frame.
        Grid::GridModel model;
        model.SetGrid(2, 2, QSize(201, 201), -1);
        Grid::Calls calls = model.SingleScreens(QStringLiteral("HDMI1"), QStringLiteral("TEMB"));
        // (20,20) lies in the model's first screen, so this adds that screen's power frame.
        calls += model.ScreenPower(QPoint(20, 20), true);
        Capture c;
        c.linkCtrl = linkCtrl;
        CCommunProc proc; // must not be used for the frames
        QSignalSpy direct(&proc, &CCommunProc::SigOutputCmd);
        // An empty result from Execute is taken as no error; every frame must go through the
        // sender, never through proc.
        QVERIFY(Grid::Execute(calls, &c.sender, &proc).isEmpty());
        QCOMPARE(direct.count(), 0);
        // Only "matrix only" (1) keeps both the input frame and the power frame out of the
        // sender's packets.
        QCOMPARE(c.packets.contains(input), sent);
        QCOMPARE(c.packets.contains(power), sent);

        // The frame-effect dialog sends through the console's sender, so it is filtered too.
        CLocalConfig::Instance()->SetLinkCtrl(linkCtrl);
        CMixGrid grid;
        grid.resize(301, 301);
        grid.SetGrid(3, 3);
        grid.show();
        // In configure mode a drag from the first screen to the middle one selects an area for the
        // dialog to act on.
        grid.SetConfigureMode(true);
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        CWndFrameSet dlg;
        dlg.SetGrid(&grid);
        // The spy is on the application-wide link, whose echo signal fires for each item actually
        // handed to it.
        QSignalSpy echoes(CCommunProc::Instance(), &CCommunProc::SigOutputCmd);
        dlg.ResetButton()->click();
        // Reset sends two frames when the setting allows screens, and none when it is "matrix
        // only".
        QCOMPARE(echoes.count(), sent ? 2 : 0);
    }
};

// QTEST_MAIN builds a full QApplication because the tests create and show widgets.
QTEST_MAIN(TestScreenLimits)
#include "tst_screenlimits.moc"
