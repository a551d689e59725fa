/*
 * Builds the IoT panel: a title bar with logo, program name and window buttons over three columns
 * of tiles for room switches, wall screen power and media. Each tile holds an icon, an editable
 * name and either a check box or four media buttons. Only the screen-power check boxes are wired:
 * toggling the i-th emits SigScreenPower with i as the wall, and SetScreenPowerShown sets a box
 * without emitting again. Object names let the skin style each part; paintEvent draws the
 * background picture and outlines the separators. Texts are set again on each show and language
 * change.
 */
#include "iot/ui/WndIot.h"

#include "shell/ui/FramePainter.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SkinManager.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Title buttons never take focus, so clicking them leaves keyboard focus where it was.
QPushButton *titleButton(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(40, 32);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A 2-pixel label used as a divider; its object name is what paintEvent looks for to outline it.
QLabel *separator(const char *name, bool vertical, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (vertical)
        l->setFixedWidth(2);
    else
        l->setFixedHeight(2);
    return l;
}

} // namespace

// ---- tile ---------------------------------------------------------------------------------------

CItemIot::CItemIot(Type type, const QString &name, QWidget *parent)
    : QWidget(parent), m_type(type), m_icon(new QLabel(this)), m_name(new QLineEdit(name, this)),
      m_check(new QCheckBox(this))
{
    // The icon's look comes from the skin through this name; any type other than PowerSwitch and
    // ScreenPower, that is Media, gets the projector icon.
    m_icon->setObjectName(type == PowerSwitch   ? QStringLiteral("LabIOTPower")
                          : type == ScreenPower ? QStringLiteral("LabIOTTV")
                                                : QStringLiteral("LabIOTProjector"));
    m_icon->setFixedSize(64, 64);
    m_name->setObjectName(QStringLiteral("EdtIotName"));
    // The accessible names keep the name the tile was built with, even after the user edits the
    // text.
    m_name->setAccessibleName(name);
    m_check->setObjectName(QStringLiteral("IotCheck"));
    m_check->setAccessibleName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_icon);
    auto *right = new QVBoxLayout;
    right->addWidget(m_name);
    if (type == Media) {
        // Media tiles still own a hidden check box, so Check() returns a box for every tile type.
        m_check->hide();
        auto *buttons = new QHBoxLayout;
        // Glyphs rather than words: the buttons read the same in every language.
        const struct
        {
            const char *object;
            const char *label;
            // UTF-16 literals, so QString::fromUtf16 below reads each glyph directly.
            const char16_t *glyph;
        } media[] = {{"BtnIotPlay", QT_TR_NOOP("Play"), u"\u25B6"},
                     {"BtnIotPause", QT_TR_NOOP("Pause"), u"\u2016"},
                     {"BtnIotVolMin", QT_TR_NOOP("Volume down"), u"\u2212"},
                     {"BtnIotVolMax", QT_TR_NOOP("Volume up"), u"+"}};
        for (const auto &m : media) {
            auto *b = new QPushButton(QString::fromUtf16(m.glyph), this);
            b->setObjectName(QLatin1String(m.object));
            // QT_TR_NOOP only marks the labels; they are translated here, once, and retranslateUi
            // does not set them again.
            b->setAccessibleName(tr(m.label));
            b->setFixedSize(32, 32);
            buttons->addWidget(b);
            m_media.append(b);
        }
        buttons->addStretch(1);
        right->addLayout(buttons);
    } else {
        right->addWidget(m_check);
    }
    row->addLayout(right, 1);
}

QString CItemIot::Name() const
{
    return m_name->text();
}

// ---- panel --------------------------------------------------------------------------------------

CWndIot::CWndIot(QWidget *parent)
    : CMovableWidget(parent), m_labLogo(new QLabel(this)), m_labTitle(new QLabel(this)),
      m_btnMin(titleButton("BtnMainMin", this)), m_btnMax(titleButton("BtnMainMax", this)),
      m_btnRestore(titleButton("BtnMainRestore", this)), m_btnQuit(titleButton("BtnMainQuit", this))
{
    setObjectName(QStringLiteral("WndIot"));
    m_labLogo->setObjectName(QStringLiteral("LabMainLogo"));
    m_labLogo->setFixedSize(36, 36);
    m_labTitle->setObjectName(QStringLiteral("MainTitle"));

    auto *titleBar = new QHBoxLayout;
    titleBar->setContentsMargins(12, 0, 4, 0);
    titleBar->setSpacing(8);
    titleBar->addWidget(m_labLogo);
    titleBar->addWidget(m_labTitle, 1);
    // Maximize and Restore are both laid out; updateWindowButtons keeps exactly one of them
    // visible.
    for (QPushButton *b : {m_btnMin, m_btnMax, m_btnRestore, m_btnQuit})
        titleBar->addWidget(b, 0, Qt::AlignTop);

    // Three columns of tiles: room switches, screen power, media.
    const struct
    {
        CItemIot::Type type;
        QStringList names;
    } columns[] = {
        {CItemIot::PowerSwitch,
         {tr("Meeting room 1 main switch"), tr("Meeting room 2 main switch"),
          tr("Meeting room 3 main switch")}},
        {CItemIot::ScreenPower, {tr("Main wall power"), tr("Left wall power"), tr("Right wall power")}},
        {CItemIot::Media,
         {tr("Smart control video"), tr("Product brochure"), tr("Smart home control guide"),
          tr("Smart home by the maker")}},
    };
    auto *body = new QHBoxLayout;
    // The top margin clears the coloured band of the background picture.
    body->setContentsMargins(10, 28, 10, 10);
    // Puts a vertical separator between columns but not before the first: three columns, two
    // separators.
    bool first = true;
    for (const auto &col : columns) {
        if (!first)
            body->addWidget(separator("LabVSeparator", true, this));
        first = false;
        auto *column = new QVBoxLayout;
        column->setSpacing(20);
        column->setContentsMargins(10, 10, 10, 10);
        for (int i = 0; i < col.names.size(); ++i) {
            auto *tile = new CItemIot(col.type, col.names[i], this);
            m_tiles.append(tile);
            column->addWidget(tile);
            // The wall index is the tile's row in its column, captured by value: 0 main, 1 left, 2
            // right, in the order of the names above.
            if (col.type == CItemIot::ScreenPower) {
                connect(tile->Check(), &QCheckBox::toggled, this,
                        [this, wall = i](bool on) { emit SigScreenPower(wall, on); });
            }
        }
        column->addStretch(1);
        body->addLayout(column, 1);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 0, 4, 4);
    outer->setSpacing(0);
    outer->addLayout(titleBar);
    outer->addWidget(separator("LabHSeparator", false, this));
    outer->addLayout(body, 1);

    connect(m_btnQuit, &QPushButton::clicked, this, &CWndIot::SlotBtnCloseClicked);
    connect(m_btnMin, &QPushButton::clicked, this, &CWndIot::SlotBtnMinClicked);
    connect(m_btnMax, &QPushButton::clicked, this, &CWndIot::SlotBtnMaxClicked);
    connect(m_btnRestore, &QPushButton::clicked, this, &CWndIot::SlotBtnRestoreClicked);
    SetBorderWidth(4);
    setMinimumSize(800, 520);
    resize(1024, 640);
    updateWindowButtons();
    retranslateUi();
}

void CWndIot::SetScreenPowerShown(int wall, bool on)
{
    // Counts only screen-power tiles, in creation order, so wall 1 is the second one; a wall out
    // of range matches no tile and changes nothing.
    int index = 0;
    for (CItemIot *tile : std::as_const(m_tiles)) {
        if (tile->TileType() != CItemIot::ScreenPower)
            continue;
        if (index++ == wall) {
            // Blocks toggled while the box is set, so showing a state does not emit SigScreenPower
            // and send the command again.
            const QSignalBlocker block(tile->Check());
            tile->Check()->setChecked(on);
            return;
        }
    }
}

void CWndIot::retranslateUi()
{
    // The title label and the window title both show the program's name.
    m_labTitle->setText(CMainFrame::ProgramName());
    setWindowTitle(m_labTitle->text());
    m_btnMin->setAccessibleName(tr("Minimize"));
    m_btnMax->setAccessibleName(tr("Maximize"));
    m_btnRestore->setAccessibleName(tr("Restore"));
    m_btnQuit->setAccessibleName(tr("Close"));
}

void CWndIot::updateWindowButtons()
{
    // Full screen counts as maximised, so Restore is shown then too.
    const bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    m_btnMax->setVisible(!maximised);
    m_btnRestore->setVisible(maximised);
}

void CWndIot::SlotBtnCloseClicked()
{
    // The panel is hidden, not destroyed; SigClosed tells its owner.
    hide();
    emit SigClosed();
}

void CWndIot::SlotBtnMinClicked()
{
    showMinimized();
}

void CWndIot::SlotBtnMaxClicked()
{
    // Buttons are updated here too; changeEvent covers state changes made any other way.
    showMaximized();
    updateWindowButtons();
}

void CWndIot::SlotBtnRestoreClicked()
{
    showNormal();
    updateWindowButtons();
}

void CWndIot::showEvent(QShowEvent *event)
{
    // Texts are refreshed before each show, so a language chosen while hidden takes effect.
    retranslateUi();
    CMovableWidget::showEvent(event);
}

void CWndIot::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::WindowStateChange)
        updateWindowButtons();
    CMovableWidget::changeEvent(event);
}

void CWndIot::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The background is drawn first so the separator outlines come out on top of it.
    DrawFramePixmap(width(), height(), &painter,
                    CSkinManager::Instance()->pixmap(QStringLiteral("bkiot.png")));
    // The separators are drawn as lines over the background.
    painter.setPen(QColor(QStringLiteral("#98A1AB")));
    // Finds the separators among all child labels on every paint; shrinking each rectangle by one
    // pixel keeps its outline inside the label's 2-pixel box.
    for (const QLabel *l : findChildren<QLabel *>()) {
        if (l->objectName() == QLatin1String("LabVSeparator") ||
            l->objectName() == QLatin1String("LabHSeparator"))
            painter.drawRect(l->geometry().adjusted(0, 0, -1, -1));
    }
}
