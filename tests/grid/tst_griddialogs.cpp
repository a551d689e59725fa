/*
 * Exercises the control-system wall's grid widget and its setup dialogs (frame effect, wall,
 * matrix, port mapping) by sending synthetic drag events, mouse input and button clicks, then
 * comparing the resulting grid calls, packets, toasts and reloaded settings with expected values.
 * init moves into a fresh temporary folder, rebuilds the settings singleton there, empties the
 * protocol manager and hides the toast, so each case starts from defaults. Persistence is checked
 * by writing ini text with writeConfig and rebuilding the settings with reload, in that order.
 * Peer records the raw bytes a CCommunProc writes, with arrival times.
 */
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ProtocolFile.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ui/PortItem.h"
#include "protocols/ui/WndMatrixSet.h"
#include "protocols/ui/WndPortMapping.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/ContactModel.h"
#include "sources/MatrixInputs.h"
#include "sources/SourceDrag.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/WndFrameSet.h"
#include "wall/ui/WndMixSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// The control-system wall's widgets offscreen, each case in a fresh data folder (the settings
// file and the protocol folders live in the working directory). Commands that reach a device
// go through a real CCommunProc to a loopback socket read here.
namespace {

// The far end of a TCP link: everything that arrives, with the time of its arrival.
struct Peer
{
    // Listens on the loopback address only; the port is picked by the system and handed to the
    // link in connect.
    QTcpServer server;
    // Stays null until connect has accepted the link's connection; the server hands out this
    // socket.
    QTcpSocket *socket = nullptr;
    // Started when the connection is accepted, so every chunk time is in milliseconds from that
    // moment.
    QElapsedTimer clock;
    // One entry per readyRead, in arrival order; a chunk can hold several commands or part of one,
    // so byte offsets are mapped to times through timeOf.
    QList<QPair<qint64, QByteArray>> chunks;

    // Listen, then ask the link to connect, then accept. Returns false if listening fails or no
    // connection arrives within 5 s; otherwise true once the link has reported SigTcpConnect, at
    // most 5 s later.
    bool connect(CCommunProc *proc)
    {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        // The spy is created before ConnectTcp so a signal emitted during that call is still
        // counted.
        QSignalSpy up(proc, &CCommunProc::SigTcpConnect);
        proc->ConnectTcp(QStringLiteral("127.0.0.1"), server.serverPort());
        if (!server.waitForNewConnection(5000))
            return false;
        // Only one pending connection is expected; the link opens exactly one.
        socket = server.nextPendingConnection();
        clock.start();
        // The socket is the context object, so the reader goes away with the socket; readAll
        // drains everything buffered so no bytes are left for a later chunk.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] {
            chunks.append({clock.elapsed(), socket->readAll()});
        });
        // The signal may already have fired while the connection was being accepted; only if not
        // is there a wait.
        return up.count() > 0 || up.wait(5000);
    }
    // The whole received stream, chunks joined in arrival order.
    QByteArray all() const
    {
        QByteArray out;
        for (const auto &c : chunks)
            out += c.second;
        return out;
    }
    // Arrival time of the chunk holding byte offset `at` of the stream.
    qint64 timeOf(int at) const
    {
        // Running total of bytes. With chunks of 12 and 256 bytes, at=0 gives the first chunk's
        // time (0 < 12) and at=12 the second's (12 < 268); an offset past the end gives -1.
        int seen = 0;
        for (const auto &c : chunks) {
            seen += int(c.second.size());
            if (at < seen)
                return c.first;
        }
        return -1;
    }
};

// Calls reduced to their text forms so whole sequences compare in one QCOMPARE with readable
// failures.
QStringList texts(const Grid::Calls &calls)
{
    QStringList out;
    for (const Grid::Call &c : calls)
        out << c.toString();
    return out;
}

// A drop as Qt delivers it: enter, move, then the drop, all with the tree's drag data.
void dropOn(QWidget *w, const QPoint &at, const CONTACT_ITEM_ST &row)
{
    // The drag data is owned here and only borrowed by the three events, so it must outlive all of
    // them.
    std::unique_ptr<QMimeData> mime(SourceDrag::Build(row));
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Events are delivered synchronously, so the grid has seen each one before the next is built.
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    // QDropEvent takes a QPointF position, the enter and move events a QPoint.
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

QString toastText()
{
    // Empty while the toast is hidden, so a message left over but hidden does not match; init and
    // some cases hide it first.
    return CLucencyMsg::Instance()->isVisible() ? CLucencyMsg::Instance()->Text() : QString();
}

} // namespace

// Each slot is one case; init and cleanup run around every case and every data row.
class TestGridDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Restored in cleanup before the temporary folder is deleted, so the process does not sit in
    // the folder being removed.
    QString m_oldCwd;

    // Release drops the settings singleton so Instance builds a new one and LoadConfig reads the
    // file in the current folder; callers take the returned pointer rather than reuse one fetched
    // earlier.
    CLocalConfig *reload()
    {
        CLocalConfig::Release();
        CLocalConfig *c = CLocalConfig::Instance();
        c->LoadConfig();
        return c;
    }
    // Replaces the whole settings file with the given ini text; nothing reads it until reload is
    // called.
    void writeConfig(const QByteArray &ini)
    {
        QFile f(CLocalConfig::FileName());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file closes when f goes out of scope, before any reload in the caller.
        f.write(ini);
    }
    // Copies the sample screen and matrix protocols into the current folder; the relative target
    // paths rely on init having moved into the temporary folder.
    void seedProtocols()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("Protocol")));
        QVERIFY(QDir().mkpath(QStringLiteral("ProtocolMatrix")));
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/Protocol/TEMB.data"),
                            QStringLiteral("Protocol/TEMB.data")));
        QVERIFY(QFile::copy(QStringLiteral(WALL_SOURCE_DIR "/data/ProtocolMatrix/TextMatrix.data"),
                            QStringLiteral("ProtocolMatrix/TextMatrix.data")));
    }

private slots:
    // Order matters: the folder change comes first so reload reads an empty folder and yields
    // default settings, such as the 1920x1080 screen size checked later.
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        reload();
        // Protocols loaded by an earlier case would otherwise stay in the manager.
        CProtocolMgr::Instance()->ClearAll();
        CLucencyMsg::Instance()->hide();
    }
    // Releasing the settings here keeps the next case from seeing this case's singleton.
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    // ---- screen grid widget ------------------------------------------------------------

    void gridDropFromTheMatrixTree()
    {
        // Executor collects the calls the grid would send, so no link is needed.
        CMixGrid grid;
        Grid::Calls sent;
        grid.SetExecutor([&](const Grid::Calls &c) { sent += c; });
        grid.resize(401, 201);
        // 2 rows by 4 columns over 401 x 201 pixels gives cells about 100 pixels square.
        grid.SetGrid(2, 4);
        grid.show();

        const QList<CONTACT_ITEM_ST> leaves = MatrixInputs::Leaves(2, 3, {});
        // Leaves(2, 3, {}) with index 2 gives the source named HDMI3, as the expected mix text
        // shows.
        std::unique_ptr<QMimeData> mime(SourceDrag::Build(leaves[2])); // HDMI3
        // x 250 falls in the third column and y 150 in the second row, so the cell number is 1*4 +
        // 3 = 7, matching the 7 in both expected calls.
        const QPoint at(250, 150);
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        // A rejected enter would make Qt drop the drag before any drop, so acceptance is checked
        // first.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &drop);
        // The drop yields a switch call flagged over and a mix call for a one-cell area at column
        // 3, row 2 of a 2x4 wall.
        QCOMPARE(texts(sent), (QStringList {"change 0 3 7 over", "mix 7 7 3,2 3,2 2x4 HDMI3"}));
        QCOMPARE(grid.Model().Areas().size(), 1);

        // Data without a source name is not a drop for the grid.
        sent.clear();
        // Plain text without the tree's source name must be ignored by the grid.
        QMimeData other;
        other.setText(QStringLiteral("VGA1"));
        QDropEvent foreign(QPointF(at), Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &foreign);
        QVERIFY(sent.isEmpty());
    }

    // The hint depends on whether screens exist and whether the grid is enabled; the second row
    // has 0 rows but 3 columns, so a zero row count alone means no screens, and the splice hint
    // wins over the connect hint.
    void gridSaysWhatToDoNext_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("hintNames");
        QTest::newRow("no screens, connected") << 0 << 0 << true << "Splice Setting";
        QTest::newRow("no screens, not connected") << 0 << 3 << false << "Splice Setting";
        QTest::newRow("screens, not connected") << 2 << 3 << false << "Connect Device";
        QTest::newRow("screens, connected") << 2 << 3 << true << "";
    }
    void gridSaysWhatToDoNext()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, connected);
        QFETCH(QString, hintNames);
        CMixGrid grid;
        grid.resize(300, 200);
        grid.SetGrid(rows, columns);
        // Enabled stands for a connected device here.
        grid.SetEnabled(connected);
        grid.show();
        if (hintNames.isEmpty())
            QVERIFY(grid.HintText().isEmpty());
        else
            QVERIFY2(grid.HintText().contains(hintNames), qPrintable(grid.HintText()));
        // The hint is on the picture, not only in the object: some pixels in the middle are the
        // band's white text.
        const QImage shot = grid.grab().toImage();
        int white = 0;
        // Counts pure white pixels in a 40-pixel band across the middle; any white counts as hint
        // text drawn.
        for (int x = 0; x < shot.width(); ++x)
            for (int y = shot.height() / 2 - 20; y < shot.height() / 2 + 20; ++y)
                white += shot.pixelColor(x, y) == QColor(Qt::white);
        // No hint expected means not a single white pixel may appear in that band.
        QCOMPARE(white > 0, !hintNames.isEmpty());
    }

    void gridMouseDragOfAnArea()
    {
        CMixGrid grid;
        Grid::Calls sent;
        grid.SetExecutor([&](const Grid::Calls &c) { sent += c; });
        // 201 x 201 with 2 x 2 cells puts (20,20) in cell 1 and (170,170) in cell 4.
        grid.resize(201, 201);
        grid.SetGrid(2, 2);
        grid.show();
        // Leaves(0, 2, {}) index 1 is the source named VGA2, as the mix text shows.
        dropOn(&grid, QPoint(20, 20), MatrixInputs::Leaves(0, 2, {})[1]);
        // Only the drag's calls are compared, so the drop's calls are discarded.
        sent.clear();

        // The press lands inside the area created by the drop; the release at (170,170) stretches
        // it to all four cells.
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::mouseMove(&grid, QPoint(120, 60));
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(170, 170));
        // The exact order is asserted: cells 1, 3, 2 then 4 flagged over, followed by one mix call
        // spanning 1,1 to 2,2.
        QCOMPARE(texts(sent), (QStringList {"change 0 2 1", "change 0 2 3", "change 0 2 2",
                                            "change 0 2 4 over", "mix 1 4 1,1 2,2 2x2 VGA2"}));
        QCOMPARE(grid.Model().Areas().size(), 1);

        // A press outside every area starts nothing.
        sent.clear();
        // With no areas left, the same press hits no area and nothing is sent.
        grid.ClearAreas();
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(170, 170));
        QVERIFY(sent.isEmpty());
    }

    void gridMenuEntries_data()
    {
        // Columns: settings text, enabled state, configure mode, menu point, expected entry texts;
        // "-" stands for no menu at all.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("configure");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QStringList>("entries");
        const QByteArray temb = "[Mix_Protocol]\nName=TEMB\n";
        const QByteArray clear = "[FunctionSwitch]\nShowClearAll=1\n";
        // Inside the dropped area with TEMB and ShowClearAll set, all four entries appear in this
        // order.
        QTest::newRow("in an area, TEMB, clear all")
            << (temb + clear) << true << false << QPoint(20, 20)
            << QStringList {"Clear all screen", "Fully screen", "Open screen", "Close screen"};
        // A cell without an area offers only the open and close entries.
        QTest::newRow("cell without area")
            << temb << true << false << QPoint(150, 150) << QStringList {"Open screen", "Close screen"};
        // With a screen protocol other than TEMB only the full-screen entry remains.
        QTest::newRow("other protocol") << QByteArray("[Mix_Protocol]\nName=NEV\n") << true << false
                                        << QPoint(20, 20) << QStringList {"Fully screen"};
        // (200,200) is treated as outside every cell, leaving only the clear-all entry.
        QTest::newRow("outside the cells")
            << (temb + clear) << true << false << QPoint(200, 200) << QStringList {"Clear all screen"};
        // Disabled grids and configure mode both give no menu.
        QTest::newRow("disabled") << (temb + clear) << false << false << QPoint(20, 20) << QStringList {"-"};
        QTest::newRow("configure mode")
            << (temb + clear) << true << true << QPoint(20, 20) << QStringList {"-"};
    }
    void gridMenuEntries()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, enabled);
        QFETCH(bool, configure);
        QFETCH(QPoint, at);
        QFETCH(QStringList, entries);
        writeConfig(ini);
        // The settings must be reloaded after writing, or the grid would see the previous ones.
        reload();
        CMixGrid grid;
        Grid::Calls sent;
        grid.SetExecutor([&](const Grid::Calls &c) { sent += c; });
        grid.resize(201, 201);
        grid.SetGrid(2, 2);
        // The drop happens before SetEnabled, so an area exists in every row of the table.
        dropOn(&grid, QPoint(20, 20), MatrixInputs::Leaves(1, 1, {})[0]);
        grid.SetEnabled(enabled);
        if (configure)
            grid.SetConfigureMode(true);

        // A null menu means no menu for this point; separators are skipped so only entry texts are
        // compared.
        QMenu *menu = grid.FillMenu(at);
        QStringList got;
        if (!menu)
            got << QStringLiteral("-");
        else
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    got << a->text();
        QCOMPARE(got, entries);
    }

    void gridMenuActions()
    {
        // TEMB and ShowClearAll make all four menu entries available at the dropped area.
        writeConfig("[Mix_Protocol]\nName=TEMB\n[FunctionSwitch]\nShowClearAll=1\n");
        reload();
        CMixGrid grid;
        Grid::Calls sent;
        grid.SetExecutor([&](const Grid::Calls &c) { sent += c; });
        grid.resize(201, 301);
        // 3 rows by 2 columns over 201 x 301 pixels; (150,250) is the second column of the third
        // row, cell 2*2 + 2 = 6.
        grid.SetGrid(3, 2);
        grid.SetEnabled(true);
        // Leaves(1, 2, {}) index 1 is the source named DVI2, as the full-screen mix text shows.
        dropOn(&grid, QPoint(150, 250), MatrixInputs::Leaves(1, 2, {})[1]);

        // The menu is rebuilt at the same point for each entry, since earlier actions change the
        // areas; only calls made by the triggered entry are returned.
        auto trigger = [&](const QString &text) {
            sent.clear();
            for (QAction *a : grid.FillMenu(QPoint(150, 250))->actions())
                if (a->text() == text)
                    a->trigger();
            return texts(sent);
        };
        // Open and close send raw bytes that differ only in the byte before the final aa, 01
        // against 00.
        QCOMPARE(trigger(QStringLiteral("Open screen")), QStringList {"raw d5 23 23 10 01 aa"});
        QCOMPARE(trigger(QStringLiteral("Close screen")), QStringList {"raw d5 23 23 10 00 aa"});
        // Full screen stretches the area to the whole 3x2 wall, cells 1 to 6.
        QCOMPARE(trigger(QStringLiteral("Fully screen")),
                 (QStringList {"all 0 2 0", "mix 1 6 1,1 2,3 3x2 DVI2"}));
        QCOMPARE(trigger(QStringLiteral("Clear all screen")), QStringList {"clearall 0"});
        // Clear all also empties the model, not only the device.
        QVERIFY(grid.Model().Areas().isEmpty());
    }

    void gridLeaveOutFromTheSettings()
    {
        // Cell number 4 is to be skipped when numbering screens.
        writeConfig("[FunctionSwitch]\nLeaveOutID=4\n");
        reload();
        CMixGrid grid;
        grid.resize(401, 201);
        grid.SetGrid(2, 4);
        QList<int> numbers;
        // Row by row, left to right: 8 cells take numbers 1 to 9 with 4 left out.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                numbers << grid.Model().CellAt(c, r)->number;
        QCOMPARE(numbers, (QList<int> {1, 2, 3, 5, 6, 7, 8, 9}));
    }

    // ---- frame effect ------------------------------------------------------------------

    void frameEffectPackets()
    {
        // Frame effects need an area selected in configure mode, made here by a press and release
        // over the top-left 2 x 2 cells.
        CMixGrid grid;
        grid.resize(301, 301);
        grid.SetGrid(3, 3);
        grid.show();
        grid.SetConfigureMode(true);
        QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));

        CWndFrameSet dlg;
        QList<QByteArray> frames;
        dlg.SetSender([&](const QByteArray &f) { frames << f; });
        dlg.SetGrid(&grid);
        // Setting slider values updates the labels at once, before any confirm.
        dlg.HorizontalSlider()->setValue(40);
        dlg.VerticalSlider()->setValue(7);
        QCOMPARE(dlg.HorizontalLabel()->text(), QStringLiteral("Horizontal [40]"));
        QCOMPARE(dlg.VerticalLabel()->text(), QStringLiteral("Vertical [7]"));
        dlg.ConfirmButton()->click();
        // Confirm sends one packet per direction; the slider value is the byte before aa, 40 as 28
        // and 7 as 07 in hex.
        QCOMPARE(frames, (QList<QByteArray> {QByteArray::fromHex("d511225a28aa"),
                                             QByteArray::fromHex("d511225b07aa")}));

        frames.clear();
        // Reset moves the sliders back to 0 and sends both zero packets right away.
        dlg.ResetButton()->click();
        QCOMPARE(dlg.HorizontalSlider()->value(), 0);
        QCOMPARE(frames, (QList<QByteArray> {QByteArray::fromHex("d511225a00aa"),
                                             QByteArray::fromHex("d511225b00aa")}));

        // The close button only emits SigClose; the spy checks it fires exactly once.
        QSignalSpy closed(&dlg, &CWndFrameSet::SigClose);
        dlg.CloseButton()->click();
        QCOMPARE(closed.count(), 1);
    }

    void frameEffectWithoutAreaToasts()
    {
        CMixGrid grid;
        grid.resize(301, 301);
        grid.SetGrid(3, 3);
        // An area drawn outside configure mode is not a configured area.
        dropOn(&grid, QPoint(20, 20), MatrixInputs::Leaves(0, 1, {})[0]);

        // The dialog is shown so the toast appears over a visible window.
        CWndFrameSet dlg;
        QList<QByteArray> frames;
        dlg.SetSender([&](const QByteArray &f) { frames << f; });
        dlg.SetGrid(&grid);
        dlg.show();
        // Without a configured area confirm sends nothing and toasts instead.
        dlg.ConfirmButton()->click();
        QVERIFY(frames.isEmpty());
        QCOMPARE(toastText(), QStringLiteral("Please select the screen you want to configure"));
    }

    // ---- wall setup --------------------------------------------------------------------

    void mixSetResolutionAndConfirm()
    {
        seedProtocols();
        CWndMixSet dlg;
        // Refresh fills the combos from the seeded protocol folder and the default settings.
        dlg.Refresh();
        QCOMPARE(dlg.ProtocolCombo()->count(), 1);
        QCOMPARE(dlg.ResolutionCombo()->currentText(), QStringLiteral("1920x1080p 60Hz")); // code 15 stored
        // activated is emitted by hand because setCurrentIndex does not emit it; the dialog fills
        // width and height from it.
        dlg.ResolutionCombo()->setCurrentIndex(5);
        emit dlg.ResolutionCombo()->activated(5);
        QCOMPARE(dlg.WidthEdit()->text(), QStringLiteral("1280"));
        QCOMPARE(dlg.HeightEdit()->text(), QStringLiteral("720"));
        dlg.RowCombo(CLocalConfig::WallLeft)->setCurrentIndex(2);
        dlg.OpenCheck(CLocalConfig::WallRight)->setChecked(true);
        dlg.ProtocolCombo()->setCurrentIndex(0);
        QSignalSpy confirmed(&dlg, &CWndMixSet::SigConfirm);
        dlg.ConfirmButton()->click();
        QCOMPARE(confirmed.count(), 1);
        // The resolution change counts as a change.
        QVERIFY(dlg.IsChanged());

        CLocalConfig *cfg = reload();
        // Combo index 5 is stored as resolution code 8, so index and code are not the same number.
        QCOMPARE(cfg->GetResolution(), 8);
        QCOMPARE(cfg->GetScreenWidth(), 1280);
        QCOMPARE(cfg->GetScreenHeight(), 720);
        // Row combo index 2 is stored as 3 rows; entries start at 1.
        QCOMPARE(cfg->GetWallRow(CLocalConfig::WallLeft), 3);
        QCOMPARE(cfg->GetWallOpen(CLocalConfig::WallRight), 1);
        QCOMPARE(cfg->GetScreenProtocolName(), QStringLiteral("TEMB"));
        // Confirm also sets the protocol manager's screen factory, not only the stored name.
        QCOMPARE(CProtocolMgr::Instance()->GetScreenFactory(), QStringLiteral("TEMB"));
    }

    // Only the main wall's rows, columns and resolution set the changed flag; the screen width and
    // the left wall do not.
    void mixSetChangedFlag_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("width only") << "width" << false;
        QTest::newRow("main rows") << "rows" << true;
        QTest::newRow("main columns") << "cols" << true;
        QTest::newRow("resolution") << "res" << true;
        QTest::newRow("left group only") << "left" << false;
    }
    void mixSetChangedFlag()
    {
        QFETCH(QString, change);
        QFETCH(bool, changed);
        CWndMixSet dlg;
        dlg.Refresh();
        // Each row makes exactly one change before confirming.
        if (change == QLatin1String("width"))
            dlg.WidthEdit()->setText(QStringLiteral("1000"));
        else if (change == QLatin1String("rows"))
            dlg.RowCombo(CLocalConfig::WallMain)->setCurrentIndex(2);
        else if (change == QLatin1String("cols"))
            dlg.ColCombo(CLocalConfig::WallMain)->setCurrentIndex(4);
        else if (change == QLatin1String("res"))
            dlg.ResolutionCombo()->setCurrentIndex(3);
        else
            dlg.ColCombo(CLocalConfig::WallLeft)->setCurrentIndex(6);
        dlg.ConfirmButton()->click();
        QCOMPARE(dlg.IsChanged(), changed);
    }

    void mixSetOffersTheWholeRange()
    {
        // A wall larger than 15 screens a side shows as it is; an untouched confirm keeps it.
        writeConfig("[Mix_Main]\nOpen=1\nRow=20\nCol=64\n[Mix_Left]\nRow=99\nCol=0\n");
        reload();
        CWndMixSet dlg;
        dlg.Refresh();
        // The row combo offers 64 entries, more than the 15 a side the comment names.
        QCOMPARE(dlg.RowCombo(CLocalConfig::WallMain)->count(), 64);
        QCOMPARE(dlg.RowCombo(CLocalConfig::WallMain)->currentText(), QStringLiteral("20 row"));
        QCOMPARE(dlg.ColCombo(CLocalConfig::WallMain)->currentText(), QStringLiteral("64 col"));
        // Values outside any wall show their nearest entry rather than none.
        QCOMPARE(dlg.RowCombo(CLocalConfig::WallLeft)->currentText(), QStringLiteral("64 row"));
        QCOMPARE(dlg.ColCombo(CLocalConfig::WallLeft)->currentText(), QStringLiteral("1 col"));
        // Confirming without touching anything must neither flag a change nor rewrite the stored
        // values.
        dlg.ConfirmButton()->click();
        QVERIFY(!dlg.IsChanged());
        CLocalConfig *cfg = reload();
        QCOMPARE(cfg->GetWallRow(CLocalConfig::WallMain), 20);
        QCOMPARE(cfg->GetWallCol(CLocalConfig::WallMain), 64);
    }

    void mixSetRefusesABadScreenSize_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        // Cases: emptied text, zero, one above the 16384 limit, and text that is not a number.
        QTest::newRow("emptied width") << ""
                                       << "1080";
        QTest::newRow("zero height") << "1920"
                                     << "0";
        QTest::newRow("too wide") << "16385"
                                  << "1080";
        QTest::newRow("not a number") << "19x0"
                                      << "1080";
    }
    void mixSetRefusesABadScreenSize()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        CWndMixSet dlg;
        dlg.Refresh();
        // Shown so isVisible can prove the dialog stayed open after the refused confirm.
        dlg.show();
        dlg.WidthEdit()->setText(width);
        dlg.HeightEdit()->setText(height);
        QSignalSpy confirmed(&dlg, &CWndMixSet::SigConfirm);
        dlg.ConfirmButton()->click();
        // A refused size emits no SigConfirm and leaves the stored default 1920x1080.
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(toastText(), QStringLiteral("The screen size must be 1 to 16384 pixels"));
        CLocalConfig *cfg = reload();
        QCOMPARE(cfg->GetScreenWidth(), 1920);
        QCOMPARE(cfg->GetScreenHeight(), 1080);
    }

    void wallSetupKeepsTheMatrixSettings()
    {
        // Control system with screens of their own protocol: confirming the wall setup confirms
        // the matrix dialog, which was never opened. The stored inputs must survive that.
        seedProtocols();
        // Both matrix kinds are open with their own counts; these must survive the confirm.
        writeConfig("[Matrix_VGA]\nOpen=1\nInput=8\nOutput=4\n[Matrix_HDMI]\nOpen=1\nInput=16\nOutput=9\n");
        CLocalConfig *cfg = reload();
        // A screen factory other than TEMB is what makes the wall setup confirm the matrix dialog.
        CProtocolMgr::Instance()->SetScreenFactory(QStringLiteral("NEV"));
        CWndMatrixSet matrix;
        // Stands in for the main window, which stores the matrix settings on SigConfirm.
        QObject::connect(&matrix, &CCommonDialog::SigConfirm, &matrix,
                         [&] { MatrixInputs::Store(matrix.Settings(), CLocalConfig::Instance()); });
        QVERIFY(GridActions::ConfirmFirstMatrixProtocol(&matrix));
        cfg = reload();
        QCOMPARE(cfg->GetMatrixOpen(CLocalConfig::MatrixVGA), 1);
        QCOMPARE(cfg->GetMatrixInput(CLocalConfig::MatrixVGA), 8);
        QCOMPARE(cfg->GetMatrixOutput(CLocalConfig::MatrixVGA), 4);
        QCOMPARE(cfg->GetMatrixInput(CLocalConfig::MatrixHDMI), 16);
        QCOMPARE(cfg->GetMatrixOutput(CLocalConfig::MatrixHDMI), 9);
        // The matrix protocol chosen is the only seeded one.
        QCOMPARE(cfg->GetMatrixProtocolName(), QStringLiteral("TextMatrix"));
    }

    void mixSetImport()
    {
        seedProtocols();
        // The import source lives outside the working folder, so the dialog has to copy it in.
        QTemporaryDir outside;
        const QString file = outside.filePath(QStringLiteral("Other.data"));
        // Named Other.data, so it must show up in the combo as Other.
        QVERIFY(QFile::copy(QStringLiteral("Protocol/TEMB.data"), file));
        CWndMixSet dlg;
        dlg.show();
        QVERIFY(dlg.ImportFile(file));
        QCOMPARE(toastText(), QStringLiteral("Protocol import successful"));
        QVERIFY(dlg.ProtocolCombo()->findText(QStringLiteral("Other")) >= 0);

        // The same name again is refused and the file in place stays as it was.
        CLucencyMsg::Instance()->hide();
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not this");
        f.close();
        // A second import under the same name fails, and the stored Protocol/Other.data keeps the
        // earlier content.
        QVERIFY(!dlg.ImportFile(file));
        QVERIFY(toastText() != QStringLiteral("Protocol import successful"));
        QFile kept(QStringLiteral("Protocol/Other.data"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() != "not this");
    }

    // ---- matrix setup ------------------------------------------------------------------

    void matrixSetStoresTheTwelveSettings()
    {
        seedProtocols();
        CWndMatrixSet dlg;
        dlg.Refresh();
        // Inputs cover a plain number, an empty field and one with spaces; index 1 is also left
        // unchecked.
        const char *inputs[] = {"8", "", " 16 "};
        const char *outputs[] = {"4", "2", ""};
        for (int k = 0; k < 3; ++k) {
            // Open, input and output for three kinds plus a protocol per kind make the twelve
            // settings.
            dlg.OpenCheck(k)->setChecked(k != 1);
            dlg.InputEdit(k)->setText(QLatin1String(inputs[k]));
            dlg.OutputEdit(k)->setText(QLatin1String(outputs[k]));
        }
        dlg.ProtocolCombo()->setCurrentIndex(0);
        QSignalSpy confirmed(&dlg, &CWndMatrixSet::SigConfirm);
        // What the main window does on SigConfirm.
        connect(&dlg, &CWndMatrixSet::SigConfirm, this,
                [&] { MatrixInputs::Store(dlg.Settings(), CLocalConfig::Instance()); });
        dlg.ConfirmButton()->click();
        QCOMPARE(confirmed.count(), 1);
        // Confirm closes the dialog.
        QVERIFY(!dlg.isVisible());

        CLocalConfig *cfg = reload();
        using K = CLocalConfig::MatrixKind;
        QCOMPARE(cfg->GetMatrixOpen(K::MatrixVGA), 1);
        // Unchecking stores 0 for open while the count text is still stored.
        QCOMPARE(cfg->GetMatrixOpen(K::MatrixDVI), 0);
        QCOMPARE(cfg->GetMatrixOpen(K::MatrixHDMI), 1);
        QCOMPARE(cfg->GetMatrixInput(K::MatrixVGA), 8);
        QCOMPARE(cfg->GetMatrixInput(K::MatrixDVI), 0); // emptied
        // Spaces around the number are trimmed before storing.
        QCOMPARE(cfg->GetMatrixInput(K::MatrixHDMI), 16);
        QCOMPARE(cfg->GetMatrixOutput(K::MatrixVGA), 4);
        QCOMPARE(cfg->GetMatrixOutput(K::MatrixDVI), 2);
        QCOMPARE(cfg->GetMatrixOutput(K::MatrixHDMI), 0);
        // The kind combo boxes carry no entries, so they store "none".
        for (K k : {K::MatrixVGA, K::MatrixDVI, K::MatrixHDMI})
            QCOMPARE(cfg->GetMatrixProtocol(k), -1);
        QCOMPARE(cfg->GetMatrixProtocolName(), QStringLiteral("TextMatrix"));
        // The change template comes from the chosen matrix protocol through the manager.
        QCOMPARE(CProtocolMgr::Instance()->GetChange(), QStringLiteral("[IN]V[OUT]."));
    }

    void matrixInputsFillTheTree()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        using K = CLocalConfig::MatrixKind;
        // VGA open with 3 inputs, DVI closed with 5, HDMI open with 0: only VGA leaves should
        // appear.
        cfg->SetMatrixOpen(K::MatrixVGA, 1);
        cfg->SetMatrixInput(K::MatrixVGA, 3);
        cfg->SetMatrixOpen(K::MatrixDVI, 0);
        cfg->SetMatrixInput(K::MatrixDVI, 5);
        cfg->SetMatrixOpen(K::MatrixHDMI, 1);
        cfg->SetMatrixInput(K::MatrixHDMI, 0);
        // A remark set by source name is carried onto the matching leaf.
        cfg->SetRemark(QStringLiteral("VGA2"), QStringLiteral("camera"));
        CContactModel model;
        model.BuildMatrixDefault(QStringLiteral("Signal Source"));
        MatrixInputs::Fill(&model, cfg);

        QStringList ids;
        for (const CONTACT_ITEM_ST &leaf : model.Leaves())
            ids << leaf.id;
        QCOMPARE(ids, (QStringList {"VGA1", "VGA2", "VGA3"}));
        QCOMPARE(model.Find(QStringLiteral("ID_VGA"))->childCount, 3);
        // An open kind with 0 inputs keeps its group node, just with no children.
        QCOMPARE(model.Find(QStringLiteral("ID_HDMI"))->childCount, 0);
        const CONTACT_ITEM_ST vga2 = *model.Find(QStringLiteral("VGA2"));
        QCOMPARE(vga2.name, QStringLiteral("VGA2"));
        QCOMPARE(vga2.remark, QStringLiteral("camera"));
        QCOMPARE(vga2.icon, QStringLiteral("InterfaceVGA.png"));
        QCOMPARE(vga2.level, 2);
        QVERIFY(!vga2.isGroup);

        // The drag data a tree leaf carries: URI is the source id, cid and pid are empty, ctype is
        // -1.
        std::unique_ptr<QMimeData> mime(SourceDrag::Build(vga2));
        QCOMPARE(mime->data(QStringLiteral("URI")), QByteArray("VGA2"));
        QCOMPARE(mime->data(QStringLiteral("cid")), QByteArray());
        QCOMPARE(mime->data(QStringLiteral("pid")), QByteArray());
        QCOMPARE(mime->data(QStringLiteral("ctype")), QByteArray("-1"));

        // A count that would flood the tree is cut.
        cfg->SetMatrixInput(K::MatrixVGA, 2000000000);
        MatrixInputs::Fill(&model, cfg);
        QCOMPARE(model.Find(QStringLiteral("ID_VGA"))->childCount, MatrixInputs::kMaxInputs);
    }

    void matrixSetVisibility_data()
    {
        QTest::addColumn<QString>("factory");
        QTest::addColumn<bool>("picVisible");
        QTest::addColumn<bool>("protoShown");
        QTest::addColumn<bool>("edidShown");
        // Picture button hidden under TEMB hides the EDID group; another screen factory hides the
        // protocol picker but keeps EDID.
        QTest::newRow("TEMB, picture button shown") << "TEMB" << true << true << true;
        QTest::newRow("TEMB, picture button hidden") << "TEMB" << false << true << false;
        QTest::newRow("other screens") << "NEV" << true << false << true;
    }
    void matrixSetVisibility()
    {
        QFETCH(QString, factory);
        QFETCH(bool, picVisible);
        QFETCH(bool, protoShown);
        QFETCH(bool, edidShown);
        seedProtocols();
        // A second matrix protocol file gives the combo a second entry to switch to.
        QVERIFY(QFile::copy(QStringLiteral("ProtocolMatrix/TextMatrix.data"),
                            QStringLiteral("ProtocolMatrix/Zeta.data")));
        CLocalConfig::Instance()->SetMatrixProtocolName(QStringLiteral("TextMatrix"));
        CProtocolMgr::Instance()->SetScreenFactory(factory);
        CWndMatrixSet dlg;
        // The dialog asks this callback whether the screen picture button is visible.
        dlg.SetScreenPicVisible([picVisible] { return picVisible; });
        dlg.show();
        // Refresh after show so visibility reflects what Refresh decides.
        dlg.Refresh();
        QCOMPARE(dlg.ProtocolCombo()->isVisible(), protoShown);
        QCOMPARE(dlg.ProtocolLabel()->isVisible(), protoShown);
        QCOMPARE(dlg.EdidGroup()->isVisible(), edidShown);
        // Choosing another protocol hides the group, the first shows it again.
        emit dlg.ProtocolCombo()->activated(1);
        QVERIFY(!dlg.EdidGroup()->isVisible());
        emit dlg.ProtocolCombo()->activated(0);
        QVERIFY(dlg.EdidGroup()->isVisible());
    }

    void matrixSetEdidCommands()
    {
        CCommunProc proc;
        // Gap override is set to 0 before connecting.
        proc.SetGapOverride(0);
        Peer peer;
        QVERIFY(peer.connect(&proc));
        CWndMatrixSet dlg;
        dlg.SetLink(&proc);
        dlg.show();

        dlg.EdidOffRadio()->click();
        // Turning EDID off sends a 12-byte text command.
        QTRY_COMPARE_WITH_TIMEOUT(peer.all(), QByteArray("PH00KF0000NT"), 5000);
        dlg.EdidOnRadio()->click();
        // A repeated click on the already selected option still sends the command again.
        dlg.EdidOnRadio()->click(); // every click sends
        QTRY_COMPARE_WITH_TIMEOUT(peer.all(), QByteArray("PH00KF0000NTPH00EF0000NTPH00EF0000NT"), 5000);

        // Dropping earlier chunks makes byte offset 0 the start of the transfer command.
        peer.chunks.clear();
        // 256 bytes holding 0 to 255 make every byte value appear once in the sent block.
        QByteArray edid(256, '\0');
        for (int i = 0; i < edid.size(); ++i)
            edid[i] = char(i);
        QFile f(QStringLiteral("custom.BIN"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(edid);
        f.close();
        dlg.SetEdidPath(QDir::current().filePath(QStringLiteral("custom.BIN")));
        // The second push button in the EDID group is taken as the transfer button, so its place
        // in the child order matters.
        dlg.EdidGroup()->findChildren<QPushButton *>().at(1)->click(); // "TransEDID"
        // The stream is the 12-byte command followed by the file's bytes unchanged.
        QTRY_COMPARE_WITH_TIMEOUT(peer.all(), QByteArray("PH00GG0000NT") + edid, 5000);
        // Times are taken where the bytes are read: on a loaded machine the command itself can be
        // read late, so the pause is checked with room for that (without it the gap is ~0 ms).
        QVERIFY2(peer.timeOf(12) - peer.timeOf(0) >= 400,
                 qPrintable(
                     QStringLiteral("block %1 ms after the command").arg(peer.timeOf(12) - peer.timeOf(0))));
    }

    void matrixSetInvalidEdid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Cases: wrong extension, empty file, a path never created, and 64 KiB.
        QTest::newRow("txt file") << "edid.txt" << QByteArray("00 ff ff ff");
        QTest::newRow("empty bin") << "empty.bin" << QByteArray();
        QTest::newRow("missing bin") << "" << QByteArray();
        QTest::newRow("far too large") << "huge.bin" << QByteArray(64 * 1024, 'x');
    }
    void matrixSetInvalidEdid()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        // Kept for the missing case, where no file is written.
        QString path = QDir::current().filePath(QStringLiteral("missing.bin"));
        if (!name.isEmpty()) {
            path = QDir::current().filePath(name);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        CCommunProc proc;
        CWndMatrixSet dlg;
        dlg.SetLink(&proc);
        dlg.SetEdidPath(path);
        // Called directly, bypassing the button.
        dlg.SlotSendEDIDClk();
        QCOMPARE(toastText(), QStringLiteral("Invalid EDID"));
        // A refused file puts nothing on the link, queued or sent.
        QCOMPARE(proc.QueuedItems() + proc.CompletedItems(), quint64(0));
    }

    // ---- port mapping ------------------------------------------------------------------

    void portMappingRows()
    {
        CLocalConfig *cfg = CLocalConfig::Instance();
        // Two mappings preset in the settings, 2 to 7 and 9 to 1.
        cfg->SetPortMapping(2, 7);
        cfg->SetPortMapping(9, 1);
        CWndMatrixSet matrix;
        matrix.show();
        // Opening port mapping hides the matrix dialog and shows the mapping dialog.
        matrix.SlotPortMappingClk();
        QVERIFY(!matrix.isVisible());
        CWndPortMapping *dlg = matrix.PortMapping();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->Items().size(), 2);
        QCOMPARE(dlg->Items()[0]->Key(), 2);
        QCOMPARE(dlg->Items()[1]->Value(), 1);
        // The content area is one row height per row.
        QCOMPARE(dlg->Content()->height(), 2 * CPortItem::kRowHeight);

        // Delete the 9 -> 1 row, then add rows below.
        dlg->Items()[1]->DeleteButton()->click();
        QCOMPARE(dlg->Items().size(), 1);
        QCOMPARE(dlg->Content()->height(), CPortItem::kRowHeight);
        // Six rows: 3 to 5, 3 with spaces to 6, 4 with no value, 70 to 9, no key to 8, and 0 to
        // 11.
        const QList<QPair<QString, QString>> rows = {{"3", "5"},  {" 3 ", "6"}, {"4", ""},
                                                     {"70", "9"}, {"", "8"},    {"0", "11"}};
        for (const auto &r : rows) {
            dlg->AddButton()->click();
            dlg->Items().last()->KeyEdit()->setText(r.first);
            dlg->Items().last()->ValueEdit()->setText(r.second);
        }
        // One kept row plus six added gives 7 rows.
        QCOMPARE(dlg->Content()->height(), 7 * CPortItem::kRowHeight);
        dlg->ConfirmButton()->click();
        QVERIFY(!dlg->isVisible());

        // During the run: upper duplicate wins, empty value dropped, 70 kept.
        const QMap<int, int> run = {{0, 11}, {2, 7}, {3, 5}, {70, 9}};
        // Key 3 keeps the upper row's 5, rows with an empty field are dropped, and 70 stays while
        // running.
        QCOMPARE(cfg->GetAllPortMappings(), run);
        // After a restart only keys 0 to 63 come back.
        cfg = reload();
        const QMap<int, int> restarted = {{0, 11}, {2, 7}, {3, 5}};
        QMap<int, int> got;
        const QMap<int, int> all = cfg->GetAllPortMappings();
        // Entries holding -1 mean no mapping and are left out before comparing.
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it.value() != -1)
                got.insert(it.key(), it.value());
        QCOMPARE(got, restarted);
        QCOMPARE(cfg->GetPortMapping(4), -1);
        QCOMPARE(cfg->GetPortMapping(9), -1);

        // Close keeps what is stored.
        matrix.SlotPortMappingClk();
        dlg->AddButton()->click();
        dlg->Items().last()->KeyEdit()->setText(QStringLiteral("5"));
        dlg->Items().last()->ValueEdit()->setText(QStringLiteral("6"));
        dlg->CloseButton()->click();
        // Close discards the added row, so 5 stays unmapped.
        QCOMPARE(cfg->GetPortMapping(5), -1);
    }

    void chineseTexts()
    {
        // Apply returns how many texts were loaded; the guard switches back to English even when a
        // check fails.
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        auto back = qScopeGuard([] { Language::Apply(QStringLiteral("en")); });
        CWndMatrixSet matrix;
        QCOMPARE(matrix.findChild<QLabel *>(QStringLiteral("LabCommDlg"))->text(),
                 QStringLiteral("矩阵设置"));
        QCOMPARE(matrix.OpenCheck(0)->text(), QStringLiteral("VGA矩阵输入端口数量："));
        CWndMixSet mix;
        QCOMPARE(mix.RowCombo(CLocalConfig::WallMain)->itemText(2), QStringLiteral("3 行"));
        CWndFrameSet frame;
        QCOMPARE(frame.HorizontalLabel()->text(), QStringLiteral("水平调节 [0]"));
        // ShowClearAll makes clear-all the first menu entry, checked in Chinese.
        writeConfig("[FunctionSwitch]\nShowClearAll=1\n");
        reload();
        CMixGrid grid;
        grid.SetEnabled(true);
        QCOMPARE(grid.FillMenu(QPoint(0, 0))->actions().first()->text(), QStringLiteral("全部清除"));
        // Texts that exist in Chinese only read the same in either language.
        CWndPortMapping mapping;
        // A text with only a Chinese form shows that form in either language.
        QCOMPARE(mapping.AddButton()->text(), QStringLiteral("增加映射"));
    }

    void portMappingRefusesAFieldThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("toast");
        // Row 2 is the added row after the preset 2 to 7; the toast quotes the refused text as
        // typed.
        QTest::newRow("letters as port") << "3"
                                         << "x"
                                         << "Row 2: \"x\" is not a port number";
        QTest::newRow("letters as screen") << "x1"
                                           << "4"
                                           << "Row 2: \"x1\" is not a port number";
        // A negative port other than -1 is refused.
        QTest::newRow("negative port") << "3"
                                       << "-7"
                                       << "Row 2: \"-7\" is not a port number";
    }
    void portMappingRefusesAFieldThatIsNoNumber()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, toast);
        CLocalConfig *cfg = CLocalConfig::Instance();
        cfg->SetPortMapping(2, 7);
        CWndPortMapping dlg;
        // Rebuild loads the stored mappings into rows before the added one.
        dlg.Rebuild();
        dlg.show();
        dlg.AddButton()->click();
        dlg.Items().last()->KeyEdit()->setText(key);
        dlg.Items().last()->ValueEdit()->setText(value);
        dlg.ConfirmButton()->click();
        // The dialog stays open on a refused field and stores nothing new.
        QVERIFY(dlg.isVisible());
        QCOMPARE(toastText(), toast);
        cfg = reload();
        QCOMPARE(cfg->GetPortMapping(2), 7);
        QCOMPARE(cfg->GetPortMapping(0), -1);
        QCOMPARE(cfg->GetPortMapping(3), -1);
    }

    void portItemFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Empty or blank means no mapping (-1); numbers are trimmed and read as decimal only.
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks") << "   " << -1;
        QTest::newRow("number") << " 12 " << 12;
        QTest::newRow("not a number") << "abc" << int(CPortItem::kNotANumber);
        QTest::newRow("hex is not decimal") << "0x10" << int(CPortItem::kNotANumber);
        // Below -1 is refused, while -1 itself means no mapping.
        QTest::newRow("below -1") << "-3" << int(CPortItem::kNotANumber);
        QTest::newRow("-1 is no mapping") << "-1" << -1;
    }
    void portItemFields()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(CPortItem::ReadField(text), value);
    }
};

// The cases build widgets, so a full application object is needed.
QTEST_MAIN(TestGridDialogs)
#include "tst_griddialogs.moc"
