/*
 * Tests the IoT panel widget on its own: the names, types, controls and icons of its ten tiles and
 * their three-column layout; the SigScreenPower signal, which only the three screen-power tiles
 * emit, carrying the wall index and the new state; and the frameless window's minimize, maximize,
 * restore and quit buttons. Each test builds its own CWndIot inside a temporary data directory
 * entered once for the whole case.
 */
#include "common/TempDataDir.h"
#include "config/LocalConfig.h"
#include "iot/ui/WndIot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestWndIot : public QObject
{
    Q_OBJECT

    TempDataDir m_data;

private slots:
    void initTestCase() { QVERIFY(m_data.enter()); }
    void cleanupTestCase() { m_data.leave(); }

    void tilesInThreeColumns()
    {
        CWndIot panel;
        const QList<CItemIot *> tiles = panel.Tiles();
        QCOMPARE(tiles.size(), 10);
        const QStringList names {QStringLiteral("Meeting room 1 main switch"),
                                 QStringLiteral("Meeting room 2 main switch"),
                                 QStringLiteral("Meeting room 3 main switch"),
                                 QStringLiteral("Main wall power"),
                                 QStringLiteral("Left wall power"),
                                 QStringLiteral("Right wall power"),
                                 QStringLiteral("Smart control video"),
                                 QStringLiteral("Product brochure"),
                                 QStringLiteral("Smart home control guide"),
                                 QStringLiteral("Smart home by the maker")};
        // Types by index: 0-2 room power switches, 3-5 screen power, 6-9 media.
        const QList<CItemIot::Type> types {
            CItemIot::PowerSwitch, CItemIot::PowerSwitch, CItemIot::PowerSwitch, CItemIot::ScreenPower,
            CItemIot::ScreenPower, CItemIot::ScreenPower, CItemIot::Media,       CItemIot::Media,
            CItemIot::Media,       CItemIot::Media};
        // Shown first, because isVisible on the tiles' children is only true inside a shown
        // window.
        panel.show();
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles[i]->Name(), names[i]);
            QCOMPARE(tiles[i]->TileType(), types[i]);
            const bool media = types[i] == CItemIot::Media;
            // Media tiles hide the check box and carry four buttons; the others have a check box
            // and no buttons.
            QCOMPARE(tiles[i]->Check()->isVisible(), !media);
            QCOMPARE(tiles[i]->MediaButtons().size(), media ? 4 : 0);
            // The icon label is found by object name, which depends only on the tile type.
            const QString icon = types[i] == CItemIot::PowerSwitch   ? QStringLiteral("LabIOTPower")
                                 : types[i] == CItemIot::ScreenPower ? QStringLiteral("LabIOTTV")
                                                                     : QStringLiteral("LabIOTProjector");
            QVERIFY(tiles[i]->findChild<QLabel *>(icon));
        }
        // The columns stand side by side: each starts right of the one before.
        QVERIFY(tiles[3]->mapTo(&panel, QPoint()).x() >
                tiles[0]->mapTo(&panel, QPoint()).x() + tiles[0]->width() - 1);
        QVERIFY(tiles[6]->mapTo(&panel, QPoint()).x() >
                tiles[3]->mapTo(&panel, QPoint()).x() + tiles[3]->width() - 1);
    }

    void screenPowerTilesSwitchTheirWalls()
    {
        CWndIot panel;
        QSignalSpy power(&panel, &CWndIot::SigScreenPower);
        panel.show();
        // The room switches and media buttons change only themselves.
        panel.Tiles()[0]->Check()->click();
        QVERIFY(panel.Tiles()[0]->Check()->isChecked());
        panel.Tiles()[6]->MediaButtons()[0]->click();
        QCOMPARE(power.size(), 0);
        // Turns on each wall tile in turn; the signal's wall index is the tile index minus 3.
        for (int wall = 0; wall < 3; ++wall)
            panel.Tiles()[3 + wall]->Check()->click();
        // A second click on the left wall tile turns it off, giving the fourth emission.
        panel.Tiles()[4]->Check()->click();
        QCOMPARE(power.size(), 4);
        // Each emission's arguments are (wall index, new state).
        QCOMPARE(power[0], (QVariantList {0, true}));
        QCOMPARE(power[1], (QVariantList {1, true}));
        QCOMPARE(power[2], (QVariantList {2, true}));
        QCOMPARE(power[3], (QVariantList {1, false}));
    }

    void windowButtonsWork()
    {
        CWndIot panel;
        panel.show();
        // Window state changes need a mapped window, so the test waits for exposure first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.MaxButton()->isVisible());
        QVERIFY(!panel.RestoreButton()->isVisible());
        panel.MaxButton()->click();
        // The window manager applies state changes asynchronously, hence the retrying checks.
        QTRY_VERIFY(panel.windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(panel.RestoreButton()->isVisible());
        QVERIFY(!panel.MaxButton()->isVisible());
        panel.RestoreButton()->click();
        QTRY_VERIFY(!(panel.windowState() & Qt::WindowMaximized));
        QTRY_VERIFY(panel.MaxButton()->isVisible());
        panel.MinButton()->click();
        QTRY_VERIFY(panel.windowState() & Qt::WindowMinimized);
        // Restored before quitting so the quit button is clickable on a normal window.
        panel.showNormal();

        QSignalSpy closed(&panel, &CWndIot::SigClosed);
        panel.QuitButton()->click();
        // Quit hides the panel and emits SigClosed exactly once.
        QVERIFY(!panel.isVisible());
        QCOMPARE(closed.size(), 1);
        // The title label keeps its text after closing.
        QCOMPARE(panel.TitleLabel()->text().isEmpty(), false);
    }
};

QTEST_MAIN(TestWndIot)
#include "tst_wndiot.moc"
