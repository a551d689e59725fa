#pragma once

#include "shell/ui/MovableWidget.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One tile of the control panel: an icon, a name and either a switch (types 0-2) or a row of
// play and volume buttons (type 3).
class CItemIot : public QWidget
{
    Q_OBJECT
public:
    enum Type { PowerSwitch = 0, ScreenPower = 1, Projector = 2, Media = 3 };
    CItemIot(Type type, const QString &name, QWidget *parent = nullptr);

    Type TileType() const { return m_type; }
    QString Name() const;
    QCheckBox *Check() const { return m_check; }
    QList<QPushButton *> MediaButtons() const { return m_media; }

private:
    Type m_type;
    QLabel *m_icon;
    QLineEdit *m_name;
    QCheckBox *m_check;
    QList<QPushButton *> m_media;
};

// The intelligent control panel: a full window of room and media tiles in three columns. The
// three screen-power tiles switch the screens of the main, left and right wall (SigScreenPower);
// the other tiles are display only. Closing it brings the main window back.
class CWndIot : public CMovableWidget
{
    Q_OBJECT
public:
    explicit CWndIot(QWidget *parent = nullptr);

    QList<CItemIot *> Tiles() const { return m_tiles; }
    QPushButton *QuitButton() const { return m_btnQuit; }
    QPushButton *MinButton() const { return m_btnMin; }
    QPushButton *MaxButton() const { return m_btnMax; }
    QPushButton *RestoreButton() const { return m_btnRestore; }
    QLabel *TitleLabel() const { return m_labTitle; }
    // Puts a screen-power tile's switch back without sending anything (a switch that could not
    // act must not show a state the screens are not in).
    void SetScreenPowerShown(int wall, bool on);

signals:
    // wall: 0 main, 1 left, 2 right.
    void SigScreenPower(int wall, bool on);
    // The quit button: the main window comes back.
    void SigClosed();

public slots:
    void SlotBtnCloseClicked();
    void SlotBtnMinClicked();
    void SlotBtnMaxClicked();
    void SlotBtnRestoreClicked();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateWindowButtons();
    void retranslateUi();

    QLabel *m_labLogo;
    QLabel *m_labTitle;
    QPushButton *m_btnMin;
    QPushButton *m_btnMax;
    QPushButton *m_btnRestore;
    QPushButton *m_btnQuit;
    QList<CItemIot *> m_tiles;
};
