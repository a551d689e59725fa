/*
 * Drives one real main window and checks what the operator sees and what screen readers are told:
 * cell labels on the mix canvas, windows laid over them, no-signal marks, source-tree indentation
 * and arrows, grid labels, dialog title bands, skin colours and accessible names. initTestCase
 * must run first, because every later slot reads m_main and the configuration it loaded and
 * changed before CMainFrame started. Slots that resize the window or add wall windows put back
 * 1280×720 and remove the windows afterwards, so each later slot starts from the same canvas. Most
 * picture checks grab a widget and count pixels that differ from a skin colour or from the row
 * background.
 */
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "protocols/ui/WndMatrixSet.h"
#include "link/ui/WndCommunSet.h"
#include "base/DataFolder.h"
#include "base/Language.h"
#include "shell/ui/DialogFrame.h"
#include "shell/ui/LucencyMsg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/WndLogin.h"
#include "shell/ui/WndMain.h"
#include "shell/ui/WndUserManage.h"
#include "sources/ContactModel.h"
#include "sources/MatrixInputs.h"
#include "sources/ui/TreeItemDelegate.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"
#include "wall/ui/MixGrid.h"
#include "wall/ui/MixItem.h"
#include "wall/ui/WallColours.h"
#include "wall/ui/WndMixSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Every label stands in the middle of its own screen of the widget as it is now.
void checkLabelsSpread(const CMixCanvas *canvas)
{
    // Labels are read at call time, so the check holds for the canvas's current size; there must
    // be exactly one label per screen.
    const QList<CMixCanvas::CellLabelPlace> labels = canvas->CellLabels();
    const int rows = canvas->Model().Rows();
    const int cols = canvas->Model().Columns();
    QCOMPARE(labels.size(), rows * cols);
    // Cell size is kept as a double so the expected centre is not rounded down before the
    // comparison.
    const double cw = double(canvas->width()) / cols;
    const double ch = double(canvas->height()) / rows;
    for (const CMixCanvas::CellLabelPlace &l : labels) {
        // Screen numbers run from 1 in row-major order; with 4 columns, screen 6 gives row 5/4 = 1
        // and column 5%4 = 1, so it must read "2 - 2" and be centred at (1.5·cw, 1.5·ch).
        const int row = (l.screen - 1) / cols;
        const int col = (l.screen - 1) % cols;
        QCOMPARE(l.text, QStringLiteral("%1 - %2").arg(row + 1).arg(col + 1));
        const QPointF want((col + 0.5) * cw, (row + 0.5) * ch);
        // The tolerance grows with the grid, cols + 2 pixels across and rows + 2 down, so per-cell
        // rounding of the screen edges does not fail the check.
        QVERIFY2(
            qAbs(l.rect.center().x() - want.x()) <= cols + 2 &&
                qAbs(l.rect.center().y() - want.y()) <= rows + 2,
            qPrintable(
                QStringLiteral("%1 at %2,%3").arg(l.text).arg(l.rect.center().x()).arg(l.rect.center().y())));
    }
}

// Leftmost x of a pixel in the row that differs from the row's background (its right end).
int leftmostInk(const QImage &img, const QRect &row)
{
    // The background is sampled two pixels in from the row's right end at mid-height, a spot that
    // text in the row is expected not to reach.
    const QRgb bg = img.pixel(row.right() - 2, row.center().y());
    // Scanning column by column from the left makes the first differing pixel the leftmost ink;
    // the top two and bottom two pixel rows are skipped to stay clear of row edges.
    for (int x = row.left(); x < row.right(); ++x)
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            if (img.pixel(x, y) != bg)
                return x;
    // -1 means the row held nothing but background.
    return -1;
}
} // namespace

// The pictures the operator reads: the processor wall before and after a link, the source
// trees, the dialogs' one layout rule and the names that screen readers see. One main window,
// logged in as administrator in processor mode and pointed at a serial port that is not there.
class TestLook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owned by CMainFrame and set once in initTestCase; the slots that follow only borrow it.
    CWndMain *m_main = nullptr;

    // One shared configuration for all slots, so settings changed in one slot (open matrix kinds,
    // input counts) are still in force in the slots after it.
    static CLocalConfig *cfg() { return CLocalConfig::Instance(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        // DataFolder::Enter reports why it failed through error, which becomes the failure
        // message.
        QVERIFY2(DataFolder::Enter(m_dir.path(), &error), qPrintable(error));
        cfg()->LoadConfig();
        // Serial on, network off and a port name that cannot exist, so the window ends up logged
        // in but offline, as the check on IsConnected confirms.
        cfg()->SetSerialOpen(1);
        cfg()->SetNetOpen(0);
        cfg()->SetSerialName(QStringLiteral("/dev/does-not-exist"));
        // The configured locale is applied before start() builds the frames, so the texts compared
        // later are the ones those widgets were built with.
        Language::Apply(Language::ConfiguredLocale());
        CMainFrame::Instance()->start();
        CWndLogin *login = CMainFrame::Instance()->GetWndLogin();
        // Login is done by filling the user combo and password field and calling the slot directly
        // instead of clicking the button.
        login->findChild<QComboBox *>(QStringLiteral("CBLoginUser"))->setCurrentIndex(1);
        login->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->setText(QStringLiteral("admin"));
        login->SlotBtnLoginClicked();
        m_main = CMainFrame::Instance()->GetWndMain();
        QVERIFY(m_main->isVisible());
        QVERIFY(!m_main->IsConnected());
        // The reference size that slots which resize the main window return to.
        m_main->resize(1280, 720);
        // Lets the layouts act on the resize before the first slot measures the canvas.
        QCoreApplication::processEvents();
    }

    void canvasLaidOutBeforeItHasASize()
    {
        // The main window lays the grid out while building, before its layouts gave the canvas
        // a size; only the later resize tells the canvas where its screens are.
        QWidget holder;
        auto *canvas = new CMixCanvas(&holder);
        // ReLayout at the default size, before the holder's layout has given the canvas any
        // geometry.
        canvas->ReLayout();
        auto *layout = new QVBoxLayout(&holder);
        layout->addWidget(canvas);
        holder.resize(800, 460);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        // Confirms the layout really stretched the canvas, so the label check runs at the later
        // size and not at the one ReLayout saw.
        QVERIFY(canvas->width() > 700);
        checkLabelsSpread(canvas);
    }

    void cellLabelsSpreadBeforeAnyLink()
    {
        CMixCanvas *canvas = m_main->Canvas();
        QTRY_VERIFY(canvas->isVisible());
        QVERIFY(canvas->width() > 400 && canvas->height() > 200);
        const QList<CMixCanvas::CellLabelPlace> labels = canvas->CellLabels();
        // The loaded configuration gives a wall of 16 screens.
        QCOMPARE(labels.size(), 16);
        QSet<QPoint> centres;
        for (const CMixCanvas::CellLabelPlace &l : labels) {
            // Each label's centre must hit the screen it names, and its text must be that cell's
            // own CellLabel.
            const Wall::ScreenCell *cell = canvas->Model().ScreenAt(l.rect.center());
            QVERIFY2(cell && cell->number == l.screen, qPrintable(l.text));
            QCOMPARE(l.text, CMixCanvas::CellLabel(*cell));
            QVERIFY(canvas->rect().contains(l.rect));
            centres.insert(l.rect.center());
        }
        // Sixteen distinct centres: no two labels are stacked on the same spot.
        QCOMPARE(centres.size(), 16);
        checkLabelsSpread(canvas);
        // And on the picture itself: the bottom-right cell's label is drawn in that cell.
        const QImage img = canvas->grab().toImage();
        const Wall::ScreenCell &last =
            *canvas->Model().ScreenAt(QPoint(canvas->width() - 5, canvas->height() - 5));
        // Inside the cell's lines, text is whatever stands out from the dark screen.
        const QColor screen = CWallColours::Get().Screen();
        // A 4-pixel inset keeps the cell's border lines out of the count.
        const QRect inside = last.rect.adjusted(4, 4, -4, -4);
        int inkPixels = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                const QColor c(img.pixel(x, y));
                // A pixel counts as ink when the sum of its channel differences from the screen
                // colour exceeds 120; differences of 50, 40 and 40 give 130 and count.
                inkPixels += qAbs(c.red() - screen.red()) + qAbs(c.green() - screen.green()) +
                                 qAbs(c.blue() - screen.blue()) >
                             120;
            }
        }
        // More than 20 ink pixels is taken as a label drawn in that cell.
        QVERIFY2(inkPixels > 20, "no label drawn in the last cell");
    }

    void wallKeepsItsAspectInsideAFrame()
    {
        CMixCanvas *canvas = m_main->Canvas();
        // Wall aspect is screen width times columns over screen height times rows; 1920·4 /
        // (1080·4) gives 1.78.
        const double wall = double(cfg()->GetScreenWidth() * cfg()->GetWallCol(CLocalConfig::WallMain)) /
                            (cfg()->GetScreenHeight() * cfg()->GetWallRow(CLocalConfig::WallMain));
        QVERIFY(qAbs(double(canvas->width()) / canvas->height() - wall) < 0.02);
        m_main->resize(1600, 700);
        // QTRY because the new canvas size arrives through layout events; a wider window must not
        // stretch the wall, which must keep its aspect within 0.02.
        QTRY_VERIFY(qAbs(double(canvas->width()) / canvas->height() - wall) < 0.02);
        m_main->resize(1280, 720);
        QCoreApplication::processEvents();
    }

    void labelsStayUnderWindowsAndWindowsFollowResizes()
    {
        CMixCanvas *canvas = m_main->Canvas();
        const int sw = cfg()->GetScreenWidth();
        const int sh = cfg()->GetScreenHeight();
        // Window 7 spans wall x 0 to 2·sw and y 0 to sh, which covers the first two screens of the
        // first row.
        QVERIFY(canvas->AddSyncedWindow(7, QStringLiteral("ID_SIGNAL_3"), QStringLiteral("A"),
                                        QStringLiteral("3"), QStringLiteral("131"), 0, 0, 2 * sw, sh));
        QStringList shown;
        for (const CMixCanvas::CellLabelPlace &l : canvas->CellLabels())
            shown << l.text;
        // The two covered screens lose their labels and the third keeps its label, leaving 14 of
        // the 16.
        QVERIFY(!shown.contains(QStringLiteral("1 - 1")));
        QVERIFY(!shown.contains(QStringLiteral("1 - 2")));
        QVERIFY(shown.contains(QStringLiteral("1 - 3")));
        QCOMPARE(shown.size(), 14);
        // Window number and source are in the accessible text of the window and the wall.
        CMixItem *item = canvas->ItemOf(7);
        QVERIFY(item->accessibleName().contains(QStringLiteral("7")));
        // The source is given as ID_SIGNAL_3 but the accessible name must carry the HDMI_3 form.
        QVERIFY(item->accessibleName().contains(QStringLiteral("HDMI_3")));
        QVERIFY(item->accessibleDescription().contains(QStringLiteral("0,0")));
        QVERIFY(canvas->accessibleDescription().contains(QStringLiteral("2 - 4")));
        QVERIFY(canvas->accessibleDescription().contains(QStringLiteral("HDMI_3")));

        // A bigger window: the window stays on the same two screens.
        m_main->resize(1500, 900);
        // After the resize the item's geometry is recomputed from the same wall rectangle,
        // matching WallToCanvasExact exactly.
        QTRY_COMPARE(item->geometry(), canvas->Model().WallToCanvasExact(QRect(0, 0, 2 * sw, sh)));
        // A point 2 pixels inside the item's right edge must still lie in column 1, so the window
        // covers exactly screens one and two after scaling.
        const Wall::ScreenCell *second = canvas->Model().ScreenAt(QPoint(item->geometry().right() - 2, 2));
        QVERIFY(second && second->column == 1);
        // Cleanup restores the empty wall and reference size that the later slots expect.
        canvas->RemoveAllWindows();
        m_main->resize(1280, 720);
        QCoreApplication::processEvents();
    }

    void tilesMarkMissingSignalAndSelection()
    {
        CMixCanvas *canvas = m_main->Canvas();
        // Window 1 covers exactly the first screen and uses port 3, the port marked without signal
        // below.
        QVERIFY(canvas->AddSyncedWindow(1, QStringLiteral("ID_SIGNAL_3"), QStringLiteral("A"),
                                        QStringLiteral("3"), QStringLiteral("131"), 0, 0,
                                        cfg()->GetScreenWidth(), cfg()->GetScreenHeight()));
        CMixItem *item = canvas->ItemOf(1);
        const QImage withSignal = item->grab().toImage();
        // Marking port 3 must flag the item, change its accessible description and change its
        // picture.
        canvas->SetPortsWithoutSignal({QStringLiteral("3")});
        QVERIFY(item->HasNoSignal());
        QVERIFY(item->accessibleDescription().contains(QStringLiteral("无信号")));
        const QImage without = item->grab().toImage();
        QVERIFY(withSignal != without);
        // The marker band along the bottom is in the skin's colour.
        QCOMPARE(QColor(without.pixel(without.width() / 2, without.height() - 3)),
                 CWallColours::Get().NoSignal());
        // An empty set clears the mark again.
        canvas->SetPortsWithoutSignal({});
        QVERIFY(!item->HasNoSignal());
        canvas->SelectWindow(1);
        canvas->RemoveAllWindows();
    }

    void sourceTreeIndentsChildrenAndHasArrows()
    {
        // These settings stay in the shared configuration after this slot: HDMI open with 4
        // inputs.
        cfg()->SetMatrixOpen(CLocalConfig::MatrixHDMI, 1);
        cfg()->SetMatrixInput(CLocalConfig::MatrixHDMI, 4);
        CUserTree tree(CUserTree::MatrixTree);
        tree.resize(260, 400);
        MatrixInputs::Fill(tree.Model(), cfg());
        tree.expandAll();
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QModelIndex group = tree.Model()->IndexOf(QStringLiteral("ID_HDMI"));
        const QModelIndex child = tree.Model()->IndexOf(QStringLiteral("HDMI1"));
        QVERIFY(group.isValid() && child.isValid());
        QImage img = tree.viewport()->grab().toImage();
        // Each row's leftmost ink is where its arrow or text begins; the child must start more
        // than 10 pixels to the right of its group.
        const int groupInk = leftmostInk(img, tree.visualRect(group));
        const int childInk = leftmostInk(img, tree.visualRect(child));
        QVERIFY2(groupInk >= 0 && childInk > groupInk + 10,
                 qPrintable(QStringLiteral("group %1 child %2").arg(groupInk).arg(childInk)));
        // The arrow of an open group turns when the group collapses, and the children go.
        const QRect arrow(CTreeItemDelegate::MarkLeft(1), tree.visualRect(group).top(), 16,
                          CTreeItemDelegate::kRowHeight);
        // The arrow's picture while open, compared after the click.
        const QImage open = img.copy(arrow);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, arrow.center());
        QVERIFY(!tree.isExpanded(group));
        // A collapsed child has no usable visual rect, either invalid or empty.
        QVERIFY(!tree.visualRect(child).isValid() || tree.visualRect(child).isEmpty());
        img = tree.viewport()->grab().toImage();
        QVERIFY(img.copy(arrow) != open);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, arrow.center());
        QVERIFY(tree.isExpanded(group));
        // The accessible text of a group is its name followed by its child count.
        QCOMPARE(group.data(Qt::AccessibleTextRole).toString(), QStringLiteral("HDMI (4)"));
    }

    void gridLabelsAreasCentredAndEmptyScreensByNumber()
    {
        CMixGrid grid;
        // A do-nothing executor, so grid actions send nothing anywhere.
        grid.SetExecutor([](const Grid::Calls &) {});
        // Neither side divides evenly by the grid (801/4 = 200.25), so cell edges involve
        // rounding.
        grid.resize(801, 451);
        // Twelve screens, as the later check for screen 12 in the accessible text shows.
        grid.SetGrid(3, 4);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QColor screen = CWallColours::Get().Screen();
        // Pixels that stand out from the dark screen around a point: text.
        auto inkAround = [&](const QImage &img, const QPoint &c, int half) {
            int n = 0;
            for (int x = c.x() - half; x <= c.x() + half; ++x)
                for (int y = c.y() - half / 2; y <= c.y() + half / 2; ++y) {
                    const QColor p(img.pixel(x, y));
                    n += qAbs(p.red() - screen.red()) + qAbs(p.green() - screen.green()) +
                             qAbs(p.blue() - screen.blue()) >
                         150;
                }
            return n;
        };
        QImage img = grid.grab().toImage();
        const QRect first = grid.Model().Cells().first().rect;
        QVERIFY(inkAround(img, first.center(), 20) > 10);
        QVERIFY(grid.AccessibleText().contains(QStringLiteral("屏幕 12")));

        // One area over the whole wall: its source centred, larger than a screen number.
        grid.FullScreen(QStringLiteral("HDMI3"));
        img = grid.grab().toImage();
        const QRect wall = grid.Model().Areas().first().rect;
        const QColor family = CWallColours::Get().Family(InputTypes::Family::Hdmi);
        int white = 0;
        int left = wall.right();
        int right = wall.left();
        // Scans an 80-pixel band around the area's vertical centre, 4 pixels in from each side,
        // for pure white text, recording its leftmost and rightmost x.
        for (int x = wall.left() + 4; x < wall.right() - 4; ++x)
            for (int y = wall.center().y() - 40; y < wall.center().y() + 40; ++y)
                if (QColor(img.pixel(x, y)) == QColor(Qt::white)) {
                    ++white;
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY(white > 200);
        // The text's horizontal midpoint must be within 8 pixels of the area's centre.
        QVERIFY(qAbs((left + right) / 2 - wall.center().x()) < 8);
        // Ten pixels in from the corner the area is filled with the HDMI family colour.
        QCOMPARE(QColor(img.pixel(wall.left() + 10, wall.top() + 10)), family);
        QVERIFY(grid.AccessibleText().contains(QStringLiteral("HDMI3")));
    }

    void treesScrollLikeTheLog()
    {
        const QString log = m_main->CommandLog()->verticalScrollBar()->styleSheet();
        // A non-empty reference keeps the two comparisons below from passing on empty style
        // sheets.
        QVERIFY(!log.isEmpty());
        QCOMPARE(m_main->MatrixTree()->verticalScrollBar()->styleSheet(), log);
        QCOMPARE(m_main->ProcessorTree()->verticalScrollBar()->styleSheet(), log);
    }

    void switchedOffKindShowsNoCount()
    {
        CUserTree tree(CUserTree::MatrixTree);
        cfg()->SetMatrixOpen(CLocalConfig::MatrixVGA, 1);
        cfg()->SetMatrixInput(CLocalConfig::MatrixVGA, 4);
        MatrixInputs::Fill(tree.Model(), cfg());
        CTreeItemDelegate delegate(false);
        const QModelIndex vga = tree.Model()->IndexOf(QStringLiteral("ID_VGA"));
        // With VGA open and 4 inputs, the group row reads "VGA (4)".
        QCOMPARE(delegate.RowText(vga), QStringLiteral("VGA (4)"));
        cfg()->SetMatrixOpen(CLocalConfig::MatrixVGA, 0);
        MatrixInputs::Fill(tree.Model(), cfg());
        const QModelIndex off = tree.Model()->IndexOf(QStringLiteral("ID_VGA"));
        // Once switched off and refilled, the group is still found but has no children, and its
        // row text shows a count of 0.
        QCOMPARE(tree.Model()->rowCount(off), 0);
        QCOMPARE(delegate.RowText(off), QStringLiteral("VGA (0)"));
    }

    void userManagementIsForAdministrators()
    {
        // Without administrator rights the slot only shows a passing message and opens no dialog.
        m_main->ApplyRights(false, false);
        m_main->SlotBtnUserClicked();
        QCOMPARE(CLucencyMsg::Instance()->Text(), QStringLiteral("只有管理员可以修改密码"));
        // The dialog may not have been created yet, so a null pointer also passes.
        QVERIFY(!m_main->UserManage() || !m_main->UserManage()->isVisible());
        m_main->ApplyRights(true, false);
        // With rights granted, the real toolbar button is clicked, going through its signal path.
        m_main->ToolbarButton(CWndMain::Control::User)->click();
        QVERIFY(m_main->UserManage() && m_main->UserManage()->isVisible());
        QCOMPARE(m_main->UserManage()->TitleLabel()->text(), QStringLiteral("用户管理"));
        // Hidden so the dialog does not remain open for the slots that follow.
        m_main->UserManage()->hide();
    }

    void everyDialogPutsItsTitleInTheBand()
    {
        // Opening four dialogs makes them top-level widgets for the scan below.
        m_main->SlotBtnCommunicationClicked();
        m_main->SlotBtnMixWallClicked();
        m_main->SlotBtnMatrixClicked();
        m_main->SlotBtnUserClicked();
        QCoreApplication::processEvents();
        int checked = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Only frameless top-level windows other than the main window are treated as dialogs.
            if (w == m_main || !w->windowFlags().testFlag(Qt::FramelessWindowHint))
                continue;
            for (QLabel *title : w->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
                // A dialog's title is any direct child label with the dlgTitle property set.
                if (!title->property("dlgTitle").toBool())
                    continue;
                w->resize(w->width(), w->height() + 200); // spare height must not move the title
                // Activating the layout at once applies the extra 200 pixels before the geometry
                // is read.
                w->layout()->activate();
                const QString name = QString::fromLatin1(w->metaObject()->className());
                QCOMPARE(title->geometry().top(), 0);
                QCOMPARE(title->height(), DialogFrame::kTitleBand);
                QVERIFY2(title->geometry().left() == DialogFrame::kMargin, qPrintable(name));
                QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::white));
                ++checked;
            }
        }
        // At least six titled dialogs must be found among all top-level windows.
        QVERIFY2(checked >= 6, qPrintable(QString::number(checked)));
        CWndMatrixSet *matrix = m_main->MatrixSetDialog();
        QCOMPARE(matrix->TitleLabel()->text(), QStringLiteral("矩阵设置"));
        QCOMPARE(matrix->TitleLabel()->objectName(), QStringLiteral("LabCommDlg"));
        // The title's bottom edge stays inside the band.
        QVERIFY(matrix->TitleLabel()->geometry().bottom() < DialogFrame::kTitleBand);
        // Hides every dialog again so later slots start with only the main window shown.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != m_main && w->windowFlags().testFlag(Qt::FramelessWindowHint))
                w->hide();
    }

    void wallColoursComeFromTheSkin()
    {
        const QString skin = qApp->styleSheet();
        // The skin must already contain a WallColours rule for the override below to mean
        // anything.
        QVERIFY(skin.contains(QStringLiteral("WallColours")));
        // Appending a rule for the widget named WallColours sets its hdmiColor property; Get()
        // must return the new colour at once.
        qApp->setStyleSheet(skin + QStringLiteral("\nQWidget#WallColours { qproperty-hdmiColor: #123456; }"));
        QCOMPARE(CWallColours::Get().Family(InputTypes::Family::Hdmi), QColor(QStringLiteral("#123456")));
        qApp->setStyleSheet(skin);
        // Restoring the original sheet brings back the skin's own HDMI colour.
        QCOMPARE(CWallColours::Get().Family(InputTypes::Family::Hdmi), QColor(QStringLiteral("#1F7A8C")));
    }

    void controlsHaveDistinctAccessibleNames()
    {
        QList<QWidget *> controls {m_main->Canvas(),     m_main->Grid(0),        m_main->Grid(1),
                                   m_main->Grid(2),      m_main->CommandLog(),   m_main->CommandLine(),
                                   m_main->MatrixTree(), m_main->ProcessorTree()};
        CWndCommunSet *commun = m_main->CommunSetDialog();
        QVERIFY(commun);
        for (QComboBox *c : commun->findChildren<QComboBox *>())
            controls << c;
        for (QComboBox *c : m_main->MixSetDialog()->findChildren<QComboBox *>(QStringLiteral("CBCommon")))
            controls << c;
        CWndMatrixSet *matrix = m_main->MatrixSetDialog();
        for (QCheckBox *c : matrix->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
            controls << c;
        for (QComboBox *c : matrix->findChildren<QComboBox *>(QStringLiteral("CBCommon")))
            controls << c;
        for (QLineEdit *e : matrix->findChildren<QLineEdit *>(QStringLiteral("EdtCommon")))
            controls << e;
        // The matrix dialog must have exactly six such line edits.
        QCOMPARE(matrix->findChildren<QLineEdit *>(QStringLiteral("EdtCommon")).size(), 6);
        QSet<QString> names;
        for (QWidget *w : controls) {
            // A button with no accessible name is announced by its text, so that text stands in as
            // its name.
            const QString name = w->accessibleName().isEmpty() && qobject_cast<QAbstractButton *>(w)
                                     ? qobject_cast<QAbstractButton *>(w)->text()
                                     : w->accessibleName();
            QVERIFY2(!name.isEmpty(), w->metaObject()->className());
            // A repeated name fails, reporting the repeated text.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
        }
        // The screen grids say what they show.
        QVERIFY(m_main->Grid(0)->AccessibleText().contains(QStringLiteral("屏幕 1")));
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(TestLook)
#include "tst_look.moc"
