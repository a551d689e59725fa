/*
 * Tests the wall canvas with real drag events that carry the processor tree's own drag data. Drops
 * create CMixItem windows, and each step emits a text command through SigCommand. The tests cover
 * moves, resizes, tile, full screen and restore, the window menu, the trimmer and signal-switch
 * dialogs, closing all windows and windows reported by the device. Every test builds a tree from
 * two cards and an 800 x 600 canvas. Card A (type 131) has ports 3 and 4 with signal. Card B (type
 * 0) has ports 5 and 6 without. One canvas pixel equals 9.6 wall pixels across and 7.2 down.
 */
#include "config/LocalConfig.h"
#include "link/ProcessorProtocol.h"
#include "base/Language.h"
#include "shell/ui/LucencyMsg.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WndProcesserFrameSet.h"
#include "wall/ui/WndSignalSwitch.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The event is sent straight to the widget, so its result can be checked right after the call
    // returns.
    const QPoint global = w->mapToGlobal(local);
    QMouseEvent ev(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
// Drags a window by hand: press inside, move by delta with the button held, release.
void dragBy(QWidget *w, const QPoint &from, const QPoint &delta)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The move reports the left button as still held, so the window treats it as a drag rather
    // than a hover.
    sendMouse(w, QEvent::MouseMove, from + delta, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
}
// Returns null when no action has the text. The tests call it only for entries already known to be
// present.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

// The canvas with real drop events carrying the processor tree's own drag data. A 4 x 4 wall of
// 1920 x 1080 screens (the settings' defaults) on an 800 x 600 canvas: cells of 200 x 150.
class TestMixCanvas : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;
    std::unique_ptr<CUserTree> m_tree;
    std::unique_ptr<CMixCanvas> m_canvas;
    std::unique_ptr<QSignalSpy> m_sent;

    // Collects the first argument of each SigCommand, then empties the spy so the next call sees
    // only newer commands. Calling it without using the result discards the setup commands.
    QStringList sent()
    {
        QStringList out;
        for (const QList<QVariant> &args : std::as_const(*m_sent))
            out << args.at(0).toString();
        m_sent->clear();
        return out;
    }
    // Drag enter, move and drop of a tree row at p; returns whether the canvas took the drag.
    bool drop(const QString &id, const QPoint &p)
    {
        // MimeDataFor returns null for rows that cannot be dragged, such as the root, and then
        // nothing is sent.
        std::unique_ptr<QMimeData> mime(m_tree->MimeDataFor(id));
        if (!mime)
            return false;
        QDragEnterEvent enter(p, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_canvas.get(), &enter);
        QDragMoveEvent move(p, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_canvas.get(), &move);
        // The drop is sent only if both the enter and the move were accepted, as in a real drag.
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent dropEv(QPointF(p), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_canvas.get(), &dropEv);
        return dropEv.isAccepted();
    }
    // Returns the centre of a 200 x 150 cell. For example, row 1 and column 2 give (500, 225).
    static QPoint cell(int row, int col) { return QPoint(col * 200 + 100, row * 150 + 75); }
    CMixItem *item(int number) { return m_canvas->ItemOf(number); }

private slots:
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        QDir::setCurrent(m_dir->path());
        CLocalConfig::Release();
        // The settings are loaded before the tree and canvas are built, so both start from the
        // defaults in the temporary directory.
        CLocalConfig::Instance()->LoadConfig();

        m_tree = std::make_unique<CUserTree>(CUserTree::ProcessorTree);
        for (const char *reply : {"<readcard,A,131,3,1,4,1>", "<readcard,B,0,5,1,6,0>"})
            QVERIFY(m_tree->AddCard(*ProcessorProtocol::ParseReadCard(QString::fromLatin1(reply))));
        m_canvas = std::make_unique<CMixCanvas>();
        m_canvas->resize(800, 600);
        // ReLayout after the resize works out the cell size from 800 x 600. Drops are refused
        // until SetDropEnabled(true).
        m_canvas->ReLayout();
        m_canvas->SetDropEnabled(true);
        m_canvas->show();
        // The spy is attached last, so nothing emitted during setup is counted.
        m_sent = std::make_unique<QSignalSpy>(m_canvas.get(), &CMixCanvas::SigCommand);
    }
    void cleanup()
    {
        // The spy is released before the canvas it watches. The widgets are released before the
        // settings singleton they read.
        m_sent.reset();
        m_canvas.reset();
        m_tree.reset();
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    // (500, 225) falls in column 2, row 1, so the wall position is 2 x 1920 = 3840 by 1 x 1080 =
    // 1080, one screen in size. The command lists window 1, port 3, type 131 and that rectangle.
    // The remark appears in the info text but not in the display name. A new window starts
    // selected.
    void firstDropSendsTheScreenUnderTheCursor()
    {
        CLocalConfig::Instance()->SetRemark(QStringLiteral("ID_SIGNAL_3"), QStringLiteral("Lobby"));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(1, 2)));
        QCOMPARE(sent(), QStringList {QStringLiteral("<new,1,3,131,3840,1080,1920,1080>")});
        CMixItem *w = item(1);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->geometry(), QRect(400, 150, 200, 150));
        QCOMPARE(w->Record().displayName, QStringLiteral("HDMI_3"));
        QCOMPARE(w->Record().cid, QStringLiteral("A"));
        QVERIFY(w->Record().selected);
        QCOMPARE(CMixItem::InfoText(w->Record()),
                 QStringLiteral("Remark: Lobby\nNo.: 1\nPosition: 3840,1080\nSize: 1920*1080\n"));
    }

    void dropsNeedTheLinkAndOurData()
    {
        m_canvas->SetDropEnabled(false);
        // While drops are disabled the drag is refused. Plain text carrying a row id is refused at
        // drag enter.
        QVERIFY(!drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        m_canvas->SetDropEnabled(true);
        QMimeData text;
        text.setText(QStringLiteral("ID_SIGNAL_3"));
        QDragEnterEvent enter(cell(0, 0), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_canvas.get(), &enter);
        QVERIFY(!enter.isAccepted());
        // A port without signal still drags and drops.
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_6"), cell(3, 3)));
        // Cell (3, 3) maps to 3 x 1920 = 5760 and 3 x 1080 = 3240.
        QCOMPARE(sent(), QStringList {QStringLiteral("<new,1,6,0,5760,3240,1920,1080>")});
        QVERIFY(m_tree->MimeDataFor(QStringLiteral("ID_SIGNAL")) == nullptr);
    }

    // The first two drops cover screen (0, 0) exactly with windows 1 and 2. The third drop on that
    // screen sends a shut for window 1 and opens window 3. Window 1 then leaves both the item
    // lookup and the window table, and the table entry for 3 is its item.
    void fullScreenReplacesTheExactWindow()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), cell(0, 0)));
        sent();
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_5"), cell(0, 0)));
        QCOMPARE(sent(), (QStringList {"<shut,1>", "<new,3,5,0,0,0,1920,1080>"}));
        QVERIFY(!item(1));
        QCOMPARE(m_canvas->GetWindowTable().value(1), nullptr);
        QVERIFY(m_canvas->GetWindowTable().value(3) == item(3));
    }

    // An 8 x 8 grid on 800 x 600 makes cells of 100 x 75. The point (col x 100 + 5, row x 75 + 5)
    // lands in a different cell for each of the 64 drops. The 65th drop sends nothing and shows
    // the limit message. Closing window 2 sends its shut, and the next drop reuses number 2. That
    // drop lands at (105, 5), column 1, which gives wall x 1920.
    void numbersAreReusedAndTheSixtyFifthRefused()
    {
        m_canvas->SetScreenGrid(8, 8);
        m_canvas->SetWallResolution(8 * 1920, 8 * 1080);
        for (int i = 0; i < 64; ++i)
            QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), QPoint((i % 8) * 100 + 5, (i / 8) * 75 + 5)));
        QCOMPARE(m_sent->size(), 64);
        sent();
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), QPoint(5, 5)));
        QVERIFY(sent().isEmpty());
        QCOMPARE(CLucencyMsg::Instance()->Text(),
                 QStringLiteral("The number of windows has reached its limit"));
        emit item(2)->SigClose(item(2)->WndId());
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), QPoint(105, 5)));
        QCOMPARE(sent(), (QStringList {"<shut,2>", "<new,2,4,131,1920,0,1920,1080>"}));
    }

    // Window 2 was dropped last and is already on top, so clicking it sends nothing. Clicking
    // window 1 sends a layer command, raises it and moves the selection to it. childAt shows that
    // window 1 now covers the shared cell.
    void clickRaisesOnlyALowerWindow()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), cell(0, 0)));
        sent();
        QTest::mouseClick(item(2), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QVERIFY(sent().isEmpty());
        QTest::mouseClick(item(1), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(sent(), QStringList {"<layer,1>"});
        QVERIFY(item(1)->Record().selected);
        QVERIFY(!item(2)->Record().selected);
        QCOMPARE(m_canvas->childAt(cell(0, 0) + QPoint(0, 30)), item(1));
    }

    // The delta is added to the window's left edge at 0. 210 lands 10 pixels from the grid line at
    // 200 and snaps to it, and y 154 snaps to 150. 211 is 11 pixels away and stays, and 211 x 9.6
    // = 2025.6 is sent as 2025.
    void moveSnapsWithinTenPixels_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("landed");
        QTest::addColumn<QString>("command");
        QTest::newRow("10 right, 4 down") << QPoint(210, 154) << QRect(200, 150, 200, 150)
                                          << QStringLiteral("<mov,1,3,131,1920,1080,1920,1080>");
        QTest::newRow("11 right") << QPoint(211, 154) << QRect(211, 150, 200, 150)
                                  << QStringLiteral("<mov,1,3,131,2025,1080,1920,1080>");
    }
    void moveSnapsWithinTenPixels()
    {
        QFETCH(QPoint, delta);
        QFETCH(QRect, landed);
        QFETCH(QString, command);
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        sent();
        dragBy(item(1), QPoint(100, 80), delta);
        QCOMPARE(item(1)->geometry(), landed);
        QCOMPARE(sent(), QStringList {command});
    }

    // Window 3 starts at (0, 300). The drag by (190, -280) would put it at about (190, 20), on the
    // screen already used by windows 1 and 2. The move is refused, nothing is sent, the message
    // appears, and the window returns to where it was.
    void refusedMoveGoesBack()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 1)));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), cell(0, 1)));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_5"), cell(2, 0)));
        sent();
        dragBy(item(3), QPoint(100, 80), QPoint(190, -280));
        QVERIFY(sent().isEmpty());
        QCOMPARE(item(3)->geometry(), QRect(0, 300, 200, 150));
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("All layers are in use"));
    }

    void resizeEndIsSentAsAMove()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        CMixItem *w = item(1);
        w->SetRestoreVisible(true);
        sent();
        // Hover the right edge so the base picks resizing, then pull it 50 px further.
        sendMouse(w, QEvent::MouseMove, QPoint(198, 80), Qt::NoButton, Qt::NoButton);
        QCOMPARE(w->EdgeMask(), 8);
        sendMouse(w, QEvent::MouseButtonPress, QPoint(198, 80), Qt::LeftButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, QPoint(248, 80), Qt::NoButton, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(248, 80), Qt::LeftButton, Qt::NoButton);
        // The release at x 248 gives a width of 249. 249 x 9.6 = 2390.4 is sent as 2390. The end
        // of the resize goes out as a mov command and hides the restore button.
        QCOMPARE(w->geometry().width(), 249);
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,0,0,2390,1080>")});
        QVERIFY(!w->IsRestoreVisible());
    }

    void tileOnceThenNothing()
    {
        // A window reported by the device is placed without sending a command. Its wall rectangle
        // (960, 216, 1920, 864) maps to canvas (100, 30, 200, 120).
        QVERIFY(m_canvas->AddSyncedWindow(4, QStringLiteral("ID_SIGNAL_3"), QStringLiteral("A"),
                                          QStringLiteral("3"), QStringLiteral("131"), 960, 216, 1920, 864));
        QVERIFY(sent().isEmpty());
        auto *tile = item(4)->findChild<QPushButton *>(QStringLiteral("BtnMixItemTitl"));
        QVERIFY(tile);
        tile->click();
        // Tile grows the window to the whole screens it touches. x 960 to 2880 spans columns 0 and
        // 1, so it becomes 0 to 3840. y 216 to 1080 stays in row 0, so it becomes 0 to 1080. That
        // is 400 x 150 on the canvas.
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,4,3,131,0,0,3840,1080>")});
        QCOMPARE(item(4)->geometry(), QRect(0, 0, 400, 150));
        QVERIFY(item(4)->IsRestoreVisible());
        tile->click();
        // A second tile on a window that is already tiled sends nothing. Restore returns the
        // window to the synced rectangle.
        QVERIFY(sent().isEmpty());
        item(4)->findChild<QPushButton *>(QStringLiteral("BtnMixItemRestore"))->click();
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,4,3,131,960,216,1920,864>")});
        QVERIFY(!item(4)->IsRestoreVisible());
    }

    // The first double-click fills the wall, 4 x 1920 by 4 x 1080, which is the whole canvas. The
    // second double-click returns the window to its cell at (1920, 1080).
    void doubleClickFullThenRestore()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(1, 1)));
        sent();
        sendMouse(item(1), QEvent::MouseButtonDblClick, QPoint(100, 80), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,0,0,7680,4320>")});
        QCOMPARE(item(1)->geometry(), QRect(0, 0, 800, 600));
        sendMouse(item(1), QEvent::MouseButtonDblClick, QPoint(100, 80), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,1920,1080,1920,1080>")});
        QCOMPARE(item(1)->geometry(), QRect(200, 150, 200, 150));
    }

    void menuInEnglish()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        item(1)->FillMenu();
        QStringList texts;
        for (QAction *a : item(1)->Menu()->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts,
                 (QStringList {"Close", "Show Tile", "Show Full", "Sig switch", "Wnd Trimmer", "Close All"}));
    }

    // Apply returns a positive value on success. processEvents lets the language change reach the
    // widgets. Actions found by their translated text still send the same commands. The trimmer
    // labels and the tree's root name follow the language, and switching back to English updates
    // the trimmer again.
    void menuInChineseStillActs()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        QVERIFY(Language::Apply(QStringLiteral("zh_CN")) > 0);
        QApplication::processEvents();
        item(1)->FillMenu();
        QStringList texts;
        for (QAction *a : item(1)->Menu()->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(texts, (QStringList {"关闭", "网格平铺", "全屏显示", "信号切换", "窗口微调", "全部清除"}));
        QCOMPARE(item(1)->findChild<QPushButton *>(QStringLiteral("BtnMixItemRestore"))->toolTip(),
                 QStringLiteral("恢复窗口"));
        QCOMPARE(item(1)->findChild<QPushButton *>(QStringLiteral("BtnMixItemTitl"))->toolTip(),
                 QStringLiteral("满格显示"));
        sent();
        actionNamed(item(1)->Menu(), QStringLiteral("全屏显示"))->trigger();
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,0,0,7680,4320>")});
        actionNamed(item(1)->Menu(), QStringLiteral("窗口微调"))->trigger();
        QCOMPARE(m_canvas->Trimmer()->ValueLabel(2)->text(), QStringLiteral("窗口宽度[ 7680 ]"));
        QCOMPARE(m_canvas->Trimmer()->ConfirmButton()->text(), QStringLiteral("调整"));
        QCOMPARE(m_tree->Find(QStringLiteral("ID_SIGNAL"))->name, QStringLiteral("信号源"));
        Language::Apply(QStringLiteral("en"));
        QApplication::processEvents();
        QCOMPARE(m_canvas->Trimmer()->ConfirmButton()->text(), QStringLiteral("Config"));
    }

    // Index 0 is x and index 2 is the width, each changed in steps of 1. Three minus clicks take
    // the width from 1920 to 1917, and one plus click takes x from 0 to 1. Nothing is sent until
    // Confirm, and the dialog stays open afterwards. The window's wall rectangle takes the sent
    // values.
    void trimmerSendsExactlyWhatWasEntered()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        sent();
        item(1)->FillMenu();
        actionNamed(item(1)->Menu(), QStringLiteral("Wnd Trimmer"))->trigger();
        CWndProcesserFrameSet *t = m_canvas->Trimmer();
        QVERIFY(t && t->isVisible());
        QCOMPARE(t->ValueLabel(2)->text(), QStringLiteral("WinWidth[ 1920 ]"));
        for (int i = 0; i < 3; ++i)
            t->MinusButton(2)->click();
        t->PlusButton(0)->click();
        QVERIFY(sent().isEmpty());
        t->ConfirmButton()->click();
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,1,0,1917,1080>")});
        QVERIFY(t->isVisible());
        QCOMPARE(item(1)->Record().wallRect, QRect(1, 0, 1917, 1080));
        // A step off the wall's left edge is kept on the wall.
        t->MinusButton(0)->click();
        t->MinusButton(0)->click();
        t->ConfirmButton()->click();
        // Two minus clicks from x = 1 would reach -1, but the command keeps x at 0.
        QCOMPARE(sent(), QStringList {QStringLiteral("<mov,1,3,131,0,0,1917,1080>")});
        t->CloseButton()->click();
        QVERIFY(!t->isVisible());
    }

    // The switch action asks the main window through SigWndSwitchSignal, passing window number 1
    // and port 3. The dialog offers every source except port 3, with its remark in parentheses.
    // Confirming with nothing checked still emits SigConfirm, with an empty port. Checking the
    // second radio picks port 5. UpdateWindowSource then relabels the window, and the canvas sends
    // no command for it.
    void switchOffersTheOtherSources()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        QSignalSpy ask(m_canvas.get(), &CMixCanvas::SigWndSwitchSignal);
        item(1)->FillMenu();
        actionNamed(item(1)->Menu(), QStringLiteral("Sig switch"))->trigger();
        QCOMPARE(ask.size(), 1);
        QCOMPARE(ask[0][0].toInt(), 1);
        QCOMPARE(ask[0][1].toInt(), 3);

        CLocalConfig::Instance()->SetRemark(QStringLiteral("ID_SIGNAL_5"), QStringLiteral("Cam"));
        CWndSignalSwitch dlg;
        dlg.SetData(1, QStringLiteral("3"), m_tree->Sources());
        QStringList offered;
        for (QRadioButton *r : dlg.Radios())
            offered << r->text();
        QCOMPARE(offered, (QStringList {"HDMI_4", "DVI_5 (Cam)", "DVI_6"}));
        QSignalSpy confirmed(&dlg, &CCommonDialog::SigConfirm);
        dlg.ConfirmButton()->click();
        QCOMPARE(confirmed.size(), 1);
        QVERIFY(dlg.ChosenPid().isEmpty());
        dlg.Radios()[1]->setChecked(true);
        dlg.ConfirmButton()->click();
        QCOMPARE(dlg.ChosenPid(), QStringLiteral("5"));
        QCOMPARE(ProcessorProtocol::Switch(dlg.WindowNumber(), dlg.ChosenPid()).text,
                 QStringLiteral("<switch,1,5>"));

        const auto chosen = m_tree->FindSource(dlg.ChosenPid());
        QVERIFY(m_canvas->UpdateWindowSource(1, chosen->portId, chosen->cardId,
                                             QString::number(chosen->inputType), chosen->remark));
        QCOMPARE(item(1)->Record().displayName, QStringLiteral("DVI_5"));
        QVERIFY(sent().size() == 1); // the drop only: the switch itself is the main window's to send
    }

    // Close All sends one clear command and empties the model at once. The item widgets are
    // counted while events are processed until none remain.
    void closeAllClearsTheWall()
    {
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_3"), cell(0, 0)));
        QVERIFY(drop(QStringLiteral("ID_SIGNAL_4"), cell(1, 0)));
        sent();
        item(2)->FillMenu();
        actionNamed(item(2)->Menu(), QStringLiteral("Close All"))->trigger();
        QCOMPARE(sent(), QStringList {"<clear>"});
        QCOMPARE(m_canvas->Model().Windows().size(), 0);
        QTRY_COMPARE(m_canvas->findChildren<CMixItem *>().size(), 0);
    }

    // Before the wall resolution is known, a synced window is refused and no item is made. At 7680
    // x 4320 on 800 x 600, the screen (0, 0, 1920, 1080) maps to (0, 0, 200, 150). Synced windows
    // start unselected.
    void syncIgnoredBeforeTheWallResolution()
    {
        CMixCanvas fresh;
        fresh.resize(800, 600);
        fresh.SetScreenGrid(4, 4);
        QVERIFY(!fresh.AddSyncedWindow(1, QStringLiteral("ID_SIGNAL_3"), QStringLiteral("A"),
                                       QStringLiteral("3"), QStringLiteral("131"), 0, 0, 1920, 1080));
        QVERIFY(fresh.findChildren<CMixItem *>().isEmpty());
        fresh.SetWallResolution(7680, 4320);
        QVERIFY(fresh.AddSyncedWindow(1, QStringLiteral("ID_SIGNAL_3"), QStringLiteral("A"),
                                      QStringLiteral("3"), QStringLiteral("131"), 0, 0, 1920, 1080));
        QCOMPARE(fresh.ItemOf(1)->geometry(), QRect(0, 0, 200, 150));
        QVERIFY(!fresh.ItemOf(1)->Record().selected);
    }
};

// The canvas, its windows and the dialogs are widgets, so QTEST_MAIN creates the QApplication.
QTEST_MAIN(TestMixCanvas)
#include "tst_mixcanvas.moc"
