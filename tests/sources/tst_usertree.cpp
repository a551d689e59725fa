/*
 * Tests the source tree as a widget: presses on the group row, the context menu for each kind of
 * row, the delegate's row text and height, clearing the cards, and the note dialog. The menus and
 * remarks depend on the CLocalConfig singleton. Each test therefore moves into a new temporary
 * working directory, releases the singleton and loads it again there, and cleanup reverses this.
 * Leaves come from one parsed card reply, added through fill. Results are read through the tree's
 * signals, its Menu and its Model.
 */
#include "config/LocalConfig.h"
#include "link/ProcessorProtocol.h"
#include "sources/ContactModel.h"
#include "sources/ui/TreeItemDelegate.h"
#include "sources/ui/UserTree.h"
#include "sources/ui/WndSetRemark.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The processor tree as a widget: presses on rows, the context menu and the note dialog.
class TestUserTree : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // This directory is restored in cleanup before the temporary directory is deleted. That way
    // the process never keeps working inside a removed path.
    QString m_oldCwd;

    // The press goes straight to the widget in the same call, so the test can check the expansion
    // and signals right after it without running an event loop.
    static void press(QWidget *w, const QPoint &p)
    {
        QMouseEvent ev(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    // Separators have no text and are skipped, so the lists compare only the action texts.
    static QStringList menuTexts(QMenu *m)
    {
        QStringList out;
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }
    // One card of type 131 with ports 3 and 4 gives the leaves ID_SIGNAL_3 and ID_SIGNAL_4, named
    // HDMI_3 and HDMI_4. A failed QVERIFY here returns only from this helper.
    static void fill(CUserTree &t)
    {
        for (const char *r : {"<readcard,A,131,3,1,4,0>"})
            QVERIFY(t.AddCard(*ProcessorProtocol::ParseReadCard(QString::fromLatin1(r))));
    }

private slots:
    // The working directory changes before Release and LoadConfig, so the fresh instance reads and
    // writes its settings in the empty temporary directory. It also gets no state left by the
    // previous test.
    void init()
    {
        m_oldCwd = QDir::currentPath();
        m_dir = new QTemporaryDir;
        QDir::setCurrent(m_dir->path());
        CLocalConfig::Release();
        CLocalConfig::Instance()->LoadConfig();
    }
    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        delete m_dir;
        CLocalConfig::Release();
    }

    // The x offsets are measured from the left of the group row's rectangle. Presses at 30 or less
    // toggle expansion. At 31 the press reports the group through SigDepartClicked instead.
    void groupToggleZone_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("at 30") << 30 << true;
        QTest::newRow("at 31") << 31 << false;
        QTest::newRow("at 5") << 5 << true;
    }
    void groupToggleZone()
    {
        QFETCH(int, x);
        QFETCH(bool, toggles);
        CUserTree tree(CUserTree::ProcessorTree);
        // The tree is sized and shown so that visualRect returns real geometry for the press.
        tree.resize(260, 400);
        tree.show();
        fill(tree);
        const QModelIndex root = tree.Model()->IndexOf(QStringLiteral("ID_SIGNAL"));
        // After a card is added the root row starts expanded, so a toggle collapses it.
        QVERIFY(tree.isExpanded(root));
        QSignalSpy depart(&tree, &CUserTree::SigDepartClicked);
        const QRect r = tree.visualRect(root);
        press(tree.viewport(), QPoint(r.x() + x, r.center().y()));
        QCOMPARE(tree.isExpanded(root), !toggles);
        QCOMPARE(depart.size(), toggles ? 0 : 1);
        if (!toggles) {
            QCOMPARE(depart[0][0].toString(), QStringLiteral("ID_SIGNAL"));
            // A group press sends the group id with -1 as the second argument.
            QCOMPARE(depart[0][1].toInt(), -1);
        }
        // In both cases the pressed row becomes the current index.
        QCOMPARE(tree.currentIndex(), root);
    }

    // FillMenu returns an empty menu until SetMenuEnabled(true). A leaf then gets "Refresh the
    // list" and "Set note", while the root and an empty position get only the refresh entry. The
    // last leaf action emits SigConfigRemark with the leaf id, and the first action emits
    // SigRefreshList.
    void menuFollowsRowAndLink()
    {
        CUserTree tree(CUserTree::ProcessorTree);
        fill(tree);
        const QModelIndex leaf = tree.Model()->IndexOf(QStringLiteral("ID_SIGNAL_4"));
        QVERIFY(tree.FillMenu(leaf)->isEmpty());
        tree.SetMenuEnabled(true);
        QCOMPARE(menuTexts(tree.FillMenu(leaf)), (QStringList {"Refresh the list", "Set note"}));
        QSignalSpy remark(&tree, &CUserTree::SigConfigRemark);
        QSignalSpy refresh(&tree, &CUserTree::SigRefreshList);
        tree.Menu()->actions().last()->trigger();
        QCOMPARE(remark.size(), 1);
        QCOMPARE(remark[0][0].toString(), QStringLiteral("ID_SIGNAL_4"));
        QCOMPARE(menuTexts(tree.FillMenu(tree.Model()->IndexOf(QStringLiteral("ID_SIGNAL")))),
                 QStringList {"Refresh the list"});
        QCOMPARE(menuTexts(tree.FillMenu(QModelIndex())), QStringList {"Refresh the list"});
        tree.Menu()->actions().first()->trigger();
        QCOMPARE(refresh.size(), 1);
    }

    // The matrix menu follows the walls marked open in CLocalConfig. With the main and right walls
    // open, the leaf gets the main-screen pair and the right-screen entry after "Set note". The
    // ID_VGA group gets no menu at all.
    void matrixMenuFollowsTheOpenWalls()
    {
        CLocalConfig::Instance()->SetWallOpen(CLocalConfig::WallMain, 1);
        CLocalConfig::Instance()->SetWallOpen(CLocalConfig::WallRight, 1);
        CUserTree tree(CUserTree::MatrixTree);
        tree.SetMenuEnabled(true);
        CONTACT_ITEM_ST vga;
        vga.id = QStringLiteral("VGA1");
        vga.name = vga.id;
        // The tree's ReplaceChildren puts VGA1 under the matrix tree's ID_VGA group.
        QVERIFY(tree.ReplaceChildren(QStringLiteral("ID_VGA"), {vga}));
        QCOMPARE(menuTexts(tree.FillMenu(tree.Model()->IndexOf(QStringLiteral("VGA1")))),
                 (QStringList {"Set note", "Fully main screen", "Single main screen", "Fully right screen"}));
        QSignalSpy right(&tree, &CUserTree::SigConfigRightScreen);
        tree.Menu()->actions().last()->trigger();
        QCOMPARE(right.size(), 1);
        QCOMPARE(right[0][0].toString(), QStringLiteral("VGA1"));
        QVERIFY(tree.FillMenu(tree.Model()->IndexOf(QStringLiteral("ID_VGA")))->isEmpty());
    }

    void rowTexts()
    {
        CUserTree tree(CUserTree::ProcessorTree);
        fill(tree);
        CTreeItemDelegate processor(true);
        const QModelIndex leaf = tree.Model()->IndexOf(QStringLiteral("ID_SIGNAL_3"));
        // RowText shows the name alone, then the name with the remark in parentheses once one is
        // set. Setting an empty remark drops the parentheses again. Processor rows are 32 pixels
        // high.
        QCOMPARE(processor.RowText(leaf), QStringLiteral("HDMI_3"));
        tree.SetRemark(QStringLiteral("ID_SIGNAL_3"), QStringLiteral("Desk"));
        QCOMPARE(processor.RowText(leaf), QStringLiteral("HDMI_3 (Desk)"));
        tree.SetRemark(QStringLiteral("ID_SIGNAL_3"), QString());
        QCOMPARE(processor.RowText(leaf), QStringLiteral("HDMI_3"));
        QCOMPARE(processor.sizeHint(QStyleOptionViewItem(), leaf).height(), 32);

        CUserTree matrix(CUserTree::MatrixTree);
        CTreeItemDelegate matrixDelegate(false);
        // In the matrix delegate a group shows its child count in parentheses, here 0, while the
        // root shows only its name.
        QCOMPARE(matrixDelegate.RowText(matrix.Model()->IndexOf(QStringLiteral("ID_VGA"))),
                 QStringLiteral("VGA (0)"));
        QCOMPARE(matrixDelegate.RowText(matrix.Model()->IndexOf(QStringLiteral("ID_SIGNAL"))),
                 QStringLiteral("Signal Source"));
        // Painting every row exercises the delegate with and without pictures and signal.
        tree.resize(260, 300);
        // The render only has to finish. No pixels are compared.
        QImage img(tree.size(), QImage::Format_ARGB32);
        tree.render(&img);
    }

    // ClearCards removes both leaves but keeps the root. Searching by port "3" then finds nothing.
    void clearCardsLeavesTheRoot()
    {
        CUserTree tree(CUserTree::ProcessorTree);
        fill(tree);
        QCOMPARE(tree.Sources().size(), 2);
        tree.ClearCards();
        QVERIFY(tree.Sources().isEmpty());
        QVERIFY(tree.Find(QStringLiteral("ID_SIGNAL")));
        QVERIFY(!tree.FindSource(QStringLiteral("3")));
    }

    // Typed text reaches the signal trimmed. An empty note is passed as empty, which clears the
    // remark.
    void noteDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("passed");
        QTest::newRow("trimmed") << "  Front desk  "
                                 << "Front desk";
        QTest::newRow("empty clears") << ""
                                      << "";
    }
    void noteDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, passed);
        CWndSetRemark dlg;
        dlg.Edit()->setText(QStringLiteral("old"));
        // OpenFor clears the text left from earlier use before the note is typed.
        dlg.OpenFor(QStringLiteral("ID_SIGNAL_3"));
        QVERIFY(dlg.Edit()->text().isEmpty());
        QSignalSpy confirmed(&dlg, &CWndSetRemark::SigConfirm);
        QTest::keyClicks(dlg.Edit(), typed);
        // One click on Confirm hides the dialog and emits the row id with the trimmed text exactly
        // once.
        dlg.ConfirmButton()->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed[0][0].toString(), QStringLiteral("ID_SIGNAL_3"));
        QCOMPARE(confirmed[0][1].toString(), passed);
    }

    void noteIsBounded()
    {
        CWndSetRemark dlg;
        dlg.OpenFor(QStringLiteral("ID_SIGNAL_3"));
        QTest::keyClicks(dlg.Edit(), QString(200, QLatin1Char('x')));
        // Typing 200 characters leaves exactly kMaxLength of them in the edit, so extra input is
        // cut off rather than refused.
        QCOMPARE(dlg.Edit()->text().size(), CWndSetRemark::kMaxLength);
    }
};

// These tests build widgets, so QTEST_MAIN creates the QApplication they need.
QTEST_MAIN(TestUserTree)
#include "tst_usertree.moc"
