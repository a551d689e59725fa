/*
 * Runs the canvas against the wallsim simulator over TCP and checks that windows laid out by drag,
 * close, move and raise match what the simulator later reports. initTestCase points the local
 * config at a temporary directory, starts the simulator and reads its address from its first
 * output line; cleanupTestCase stops it and undoes the directory change. The single test connects,
 * loads sources with <readcard>, builds the picture through widget events, then empties the canvas
 * and rebuilds it with <win_sync>, once on the same connection and once after a disconnect and
 * reconnect.
 */
#include "common/TestUtil.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallReplies.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// One window as compared across syncs: its number, pid and wall rect.
struct Shown
{
    int number;
    QString pid;
    QRect wall;
    bool operator==(const Shown &o) const { return number == o.number && pid == o.pid && wall == o.wall; }
};
QList<Shown> shown(const CMixCanvas &c)
{
    QList<Shown> out;
    for (const Wall::WindowRecord &w : c.Model().Windows())
        out.append({w.number, w.pid, w.wallRect});
    return out;
}
// Turns a list into one line such as 1:3@0,0,1920x1080, so a failed QCOMPARE prints both pictures
// readably.
QString describe(const QList<Shown> &l)
{
    QStringList s;
    for (const Shown &w : l)
        s << QStringLiteral("%1:%2@%3,%4,%5x%6")
                 .arg(w.number)
                 .arg(w.pid)
                 .arg(w.wall.x())
                 .arg(w.wall.y())
                 .arg(w.wall.width())
                 .arg(w.wall.height());
    return s.join(QLatin1Char(' '));
}
} // namespace

// The canvas against the simulated processor over real TCP: what the operator laid out is what
// the processor holds, and a reconnect rebuilds exactly that picture from the processor's list.
class TestWallSimE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_oldCwd;
    QProcess m_sim;
    QString m_host;
    quint16 m_port = 0;

    bool drop(CMixCanvas &canvas, CUserTree &tree, const QString &id, const QPoint &p)
    {
        // An unknown id yields no mime data and the drop fails; the unique_ptr frees the data
        // after both events.
        std::unique_ptr<QMimeData> mime(tree.MimeDataFor(id));
        if (!mime)
            return false;
        QDragEnterEvent enter(p, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &enter);
        QDropEvent dropEv(QPointF(p), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &dropEv);
        // True only if the canvas accepted both the drag enter and the drop.
        return enter.isAccepted() && dropEv.isAccepted();
    }
    static void mouse(QWidget *w, QEvent::Type t, const QPoint &local, Qt::MouseButton b, Qt::MouseButtons bs)
    {
        // The global point is derived from the local one with mapToGlobal.
        QMouseEvent ev(t, QPointF(local), QPointF(w->mapToGlobal(local)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
        // The working directory moves before the config is released and reloaded, so the test's
        // config lives in the temporary directory.
        QDir::setCurrent(m_dir.path());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();

        const QString sim = TestUtil::Program(QStringLiteral("wallsim"));
        if (!QFileInfo::exists(sim))
            QSKIP("wallsim is not built");
        // Port 0 is passed, and the real address is read back from the first output line, of the
        // form tcp host:port.
        m_sim.start(sim, {QStringLiteral("--tcp"), QStringLiteral("0")});
        QVERIFY(m_sim.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.canReadLine(), 5000);
        const QString line = QString::fromLatin1(m_sim.readLine()).trimmed();
        QVERIFY2(line.startsWith(QLatin1String("tcp ")), qPrintable(line));
        const QString addr = line.mid(4);
        m_host = addr.section(QLatin1Char(':'), 0, 0);
        m_port = quint16(addr.section(QLatin1Char(':'), 1).toUInt());
        QVERIFY(m_port != 0);
    }
    void cleanupTestCase()
    {
        // The simulator is killed only if still running, and awaited before the directory is
        // restored.
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(3000);
        }
        QDir::setCurrent(m_oldCwd);
        CLocalConfig::Release();
    }

    void reconnectRebuildsTheSamePicture()
    {
        CCommunProc link;
        link.SetDeviceMode(CCommunProc::ModeProcessor);
        CUserTree tree(CUserTree::ProcessorTree);
        CMixCanvas canvas;
        canvas.SetLink(&link);
        canvas.resize(800, 600);
        canvas.ReLayout();
        canvas.show();
        // Every reply from the link goes to RouteWallReply, which can update both the source tree
        // and the canvas.
        connect(&link, &CCommunProc::SigRecvRsp, &canvas,
                [&](const QString &r) { RouteWallReply(r, &tree, &canvas); });

        QSignalSpy up(&link, &CCommunProc::SigTcpConnect);
        link.ConnectTcp(m_host, m_port);
        QTRY_COMPARE_WITH_TIMEOUT(up.size(), 1, 5000);
        // Drops are enabled only once connected; <clear> empties the simulator and <readcard> must
        // list 4 sources before anything is dropped.
        canvas.SetDropEnabled(true);
        link.SendCmd(QStringLiteral("<clear>"));
        link.SendCmd(QStringLiteral("<readcard>"));
        QTRY_COMPARE_WITH_TIMEOUT(tree.Sources().size(), 4, 5000);

        // Three sources, two of them on the first screen; then a close, a move onto the first
        // screen (the press raises the moved window) and a raise of the window below it.
        QVERIFY(drop(canvas, tree, QStringLiteral("ID_SIGNAL_1"), QPoint(100, 75)));
        // (500, 225) is cell (1, 2), so window 2 starts at (400, 150).
        QVERIFY(drop(canvas, tree, QStringLiteral("ID_SIGNAL_3"), QPoint(500, 225)));
        QVERIFY(drop(canvas, tree, QStringLiteral("ID_SIGNAL_4"), QPoint(100, 75)));
        // The close goes through the item's own close signal.
        emit canvas.ItemOf(3)->SigClose(canvas.ItemOf(3)->WndId());
        CMixItem *moving = canvas.ItemOf(2);
        mouse(moving, QEvent::MouseButtonPress, QPoint(100, 80), Qt::LeftButton, Qt::LeftButton);
        // Pressed at (100, 80) and dragged by (-250, -50), window 2 ends at (150, 100), no edge
        // near a grid line, over the corner of window 1 in cell (0, 0).
        mouse(moving, QEvent::MouseMove, QPoint(100 - 250, 80 - 50), Qt::NoButton, Qt::LeftButton);
        mouse(moving, QEvent::MouseButtonRelease, QPoint(100, 80), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(moving->geometry(), QRect(150, 100, 200, 150));
        // The click raises window 1 above window 2.
        QTest::mouseClick(canvas.ItemOf(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        const QList<Shown> laidOut = shown(canvas);
        QCOMPARE(laidOut.size(), 2);
        // Window 2 comes first because window 1 was raised last, so the string comparisons also
        // check stacking order.
        QCOMPARE(laidOut.first().number, 2);

        // Ask the processor before going away: its list already matches the picture.
        canvas.RemoveAllWindows();
        link.SendCmd(QStringLiteral("<win_sync>"));
        QTRY_COMPARE_WITH_TIMEOUT(canvas.Model().Windows().size(), 2, 5000);
        QCOMPARE(describe(shown(canvas)), describe(laidOut));

        QSignalSpy down(&link, &CCommunProc::SigTcpDisConnect);
        link.DisconnectTcp();
        QTRY_VERIFY_WITH_TIMEOUT(down.size() >= 1, 5000);
        // While offline, drops are disabled and canvas and tree emptied, so nothing from the first
        // connection is left.
        canvas.SetDropEnabled(false);
        canvas.RemoveAllWindows();
        tree.ClearCards();
        QVERIFY(canvas.Model().Windows().isEmpty());

        link.ConnectTcp(m_host, m_port);
        QTRY_COMPARE_WITH_TIMEOUT(up.size(), 2, 5000);
        link.SendCmd(QStringLiteral("<readcard>"));
        link.SendCmd(QStringLiteral("<win_sync>"));
        QTRY_COMPARE_WITH_TIMEOUT(canvas.Model().Windows().size(), 2, 5000);
        QCOMPARE(describe(shown(canvas)), describe(laidOut));
        QCOMPARE(canvas.ItemOf(1)->geometry(), QRect(0, 0, 200, 150));
        QCOMPARE(canvas.ItemOf(2)->Record().displayName, QStringLiteral("DVI_3"));
        // Window 1 was raised above window 2 where they overlap, and still is.
        QCOMPARE(canvas.childAt(QPoint(160, 140)), canvas.ItemOf(1));
        link.DisconnectTcp();
    }
};

QTEST_MAIN(TestWallSimE2E)
#include "tst_wallsim_e2e.moc"
