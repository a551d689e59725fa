/*
 * Draws one processor window as a coloured tile and turns its buttons, context menu and resize
 * drags into signals that carry WndId(). SetRecord() takes the record the canvas owns, moves the
 * widget to its geometry and repaints only when a shown field changed; SetNoSignal() adds the
 * missing-signal marker. The record, the no-signal flag and the current language feed both the
 * painting and the accessible name and description, which retranslateUi() and
 * updateAccessibleText() keep in step. The menu is rebuilt on every request, and its clicks are
 * matched back by their translated text.
 */
#include "wall/ui/MixItem.h"

#include "sources/InputTypes.h"
#include "wall/ui/WallColours.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Height in pixels of the darker title strip; the number badge is this minus 6, so 20 pixels high
// at y 3.
constexpr int kTitleStrip = 26;
}

CMixItem::CMixItem(QWidget *parent)
    : CJZMoveWnd(parent), m_menu(new QMenu(this)), m_btnRestore(new QPushButton(this)),
      m_btnTitl(new QPushButton(this)), m_btnClose(new QPushButton(this))
{
    setMinimumSize(10, 10);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_btnRestore->setObjectName(QStringLiteral("BtnMixItemRestore"));
    m_btnTitl->setObjectName(QStringLiteral("BtnMixItemTitl"));
    m_btnClose->setObjectName(QStringLiteral("BtnMixItemClose"));
    // Stays hidden until a record asks for it through restoreVisible.
    m_btnRestore->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    // The leading stretch pushes the buttons to the right end of the row; the stretch under the
    // row keeps the row at the top of the tile.
    row->addStretch(1);
    row->addWidget(m_btnRestore);
    row->addWidget(m_btnTitl);
    row->addWidget(m_btnClose);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addStretch(1);

    connect(m_btnRestore, &QPushButton::clicked, this, &CMixItem::SlotBtnRestoreClicked);
    connect(m_btnTitl, &QPushButton::clicked, this, &CMixItem::SlotBtnTitlClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &CMixItem::SlotBtnCloseClicked);
    connect(m_menu, &QMenu::triggered, this, &CMixItem::SlotMenuClick);
    // A finished drag-resize hides the restore button again, through SlotItemResize().
    connect(this, &CJZMoveWnd::SigDragResizeOver, this, &CMixItem::SlotItemResize);
    // Sets the tooltips, accessible names and the item's own accessible text once, before any
    // language change.
    retranslateUi();
}

void CMixItem::retranslateUi()
{
    // The buttons carry icons from the style sheet only, so their tooltip is also their name.
    const struct
    {
        QPushButton *button;
        QString text;
    } buttons[] = {{m_btnClose, tr("Close")},
                   {m_btnTitl, tr("Full display")},
                   {m_btnRestore, tr("Full display", "restore button")}};
    for (const auto &b : buttons) {
        b.button->setToolTip(b.text);
        b.button->setAccessibleName(b.text);
    }
    updateAccessibleText();
}

void CMixItem::updateAccessibleText()
{
    // For window 3 the name reads "Window 3: " followed by the display name.
    setAccessibleName(tr("Window %1: %2").arg(QString::number(m_rec.number), m_rec.displayName));
    QString info = InfoText(m_rec);
    // InfoText() ends in a newline, so the note lands on a line of its own.
    if (m_noSignal)
        info += tr("No signal");
    setAccessibleDescription(info);
}

void CMixItem::changeEvent(QEvent *event)
{
    // The texts are redone before the event goes on to the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    CJZMoveWnd::changeEvent(event);
}

void CMixItem::SetRecord(const Wall::WindowRecord &record)
{
    // Only the fields that the painting and the accessible text use; geometry and restoreVisible
    // are applied below on every call without being counted here.
    const bool repaint = record.number != m_rec.number || record.displayName != m_rec.displayName ||
                         record.remark != m_rec.remark || record.wallRect != m_rec.wallRect ||
                         record.selected != m_rec.selected;
    m_rec = record;
    // Skipped when equal, so an unchanged record causes no move or resize.
    if (geometry() != record.geometry)
        setGeometry(record.geometry);
    // Called every time, so the button follows the record even after a resize hid it.
    SetRestoreVisible(record.restoreVisible);
    if (repaint) {
        updateAccessibleText();
        update();
    }
}

bool CMixItem::IsRestoreVisible() const
{
    // isHidden() reflects the button's own state, so the answer holds while the item or its
    // parents are not shown.
    return !m_btnRestore->isHidden();
}

void CMixItem::SetRestoreVisible(bool visible)
{
    // Kept in the record too, so Record() reports what the operator sees.
    m_rec.restoreVisible = visible;
    m_btnRestore->setVisible(visible);
}

QString CMixItem::InfoText(const Wall::WindowRecord &r)
{
    // The arguments fill %1 to %6 in order: x, y, width, height, remark, number. For window 3 at
    // 0,0 sized 1920 by 1080 with no remark, the result is "No.: 3\nPosition: 0,0\nSize:
    // 1920*1080\n".
    const QString remark = r.remark.isEmpty() ? QString() : tr("Remark: %1\n").arg(r.remark);
    // One substitution for all fields: a remark holding "%1" stays as typed.
    return tr("%5No.: %6\nPosition: %1,%2\nSize: %3*%4\n")
        .arg(QString::number(r.wallRect.x()), QString::number(r.wallRect.y()),
             QString::number(r.wallRect.width()), QString::number(r.wallRect.height()), remark,
             QString::number(r.number));
}

void CMixItem::FillMenu()
{
    // Cleared first so that repeated requests do not pile up actions.
    m_menu->clear();
    m_menu->addAction(tr("Close"));
    m_menu->addSeparator();
    m_menu->addSeparator();
    m_menu->addAction(tr("Show Tile"));
    m_menu->addAction(tr("Show Full"));
    m_menu->addSeparator();
    m_menu->addAction(tr("Sig switch"));
    m_menu->addSeparator();
    m_menu->addAction(tr("Wnd Trimmer"));
    m_menu->addSeparator();
    m_menu->addAction(tr("Close All"));
}

void CMixItem::contextMenuEvent(QContextMenuEvent *event)
{
    // Rebuilt before each popup so the texts are in the current language, which SlotMenuClick()
    // compares against; popup() returns at once and the choice arrives through triggered.
    FillMenu();
    m_menu->popup(event->globalPos());
}

void CMixItem::SlotMenuClick(QAction *action)
{
    if (!action)
        return;
    // Matched on the translated text, so these strings must stay the same as in FillMenu(); an
    // action with any other text emits nothing.
    const QString text = action->text();
    const WId id = WndId();
    if (text == tr("Close"))
        emit SigClose(id);
    else if (text == tr("Close All"))
        emit SigClearAll(id);
    else if (text == tr("Show Tile"))
        emit SigTile(id);
    else if (text == tr("Show Full"))
        emit SigFull(id);
    else if (text == tr("Wnd Trimmer"))
        emit SigFrame(id);
    else if (text == tr("Sig switch"))
        emit SigSwitch(id);
}

void CMixItem::SlotBtnTitlClicked()
{
    emit SigTile(WndId());
}

void CMixItem::SlotBtnCloseClicked()
{
    emit SigClose(WndId());
}

void CMixItem::SlotBtnRestoreClicked()
{
    emit SigRestore(WndId());
}

void CMixItem::SlotItemResize(WId hWndID)
{
    Q_UNUSED(hWndID);
    // The argument is ignored because only this item's own signal is connected; the resize was of
    // this window, so the restore button and the record's flag are cleared.
    SetRestoreVisible(false);
}

void CMixItem::SetNoSignal(bool noSignal)
{
    // An unchanged flag causes no repaint or accessible-text update.
    if (m_noSignal == noSignal)
        return;
    m_noSignal = noSignal;
    updateAccessibleText();
    update();
}

void CMixItem::paintEvent(QPaintEvent *event)
{
    // A tile readable from the operator's desk: the source large in the middle, the window
    // number in a badge, position and size small below; the colour tells the source family
    // and comes from the skin, like the marker of a missing signal and the selection frame.
    Q_UNUSED(event);
    const CWallColours &colours = CWallColours::Get();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    // The tile colour follows the source family read from the display name, so every HDMI source
    // shares one colour.
    const QColor family = colours.Family(InputTypes::FamilyOf(m_rec.displayName));
    p.fillRect(rect(), family);
    p.fillRect(QRect(0, 0, w, kTitleStrip), family.darker(150));

    QFont font(QStringLiteral("Microsoft Yahei"));
    constexpr int kPad = 8;
    // The number badge and the source name in the title strip.
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    const QString number = QString::number(m_rec.number);
    // At least as wide as it is high, which is 20 pixels; a number 12 pixels wide gives 22.
    const int badgeW = qMax(kTitleStrip - 6, p.fontMetrics().horizontalAdvance(number) + 10);
    const QRect badge(4, 3, badgeW, kTitleStrip - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(badge, 4, 4);
    p.setPen(family.darker(170));
    p.drawText(badge, Qt::AlignCenter, number);
    p.setPen(Qt::white);
    font.setPixelSize(13);
    p.setFont(font);
    // The name starts 6 pixels right of the badge and stops kPad short of the right edge.
    p.drawText(QRect(badge.right() + 6, 0, w - badge.right() - 6 - kPad, kTitleStrip),
               Qt::AlignLeft | Qt::AlignVCenter, m_rec.displayName);

    // Body: the source name as large as the tile allows, its note under it.
    const QRect body(kPad, kTitleStrip + kPad / 2, w - 2 * kPad, h - kTitleStrip - kPad);
    // Below 96 pixels the name takes the whole body and the info lines are left out; otherwise 40
    // pixels are kept at the bottom for the two 12-pixel lines.
    const bool roomForInfo = body.height() >= 96;
    const QRect nameArea = roomForInfo ? body.adjusted(0, 0, 0, -40) : body;
    // For a 300 by 200 tile the body is 284 by 166 and nameArea 284 by 126, so min(42, 47) gives
    // 42, inside 12 to 44. For 120 by 80 the body is 104 by 46 with no room for info, so min(15,
    // 17) gives 15.
    font.setPixelSize(qBound(12, qMin(nameArea.height() / 3, nameArea.width() / 6), 44));
    p.setFont(font);
    QString name = m_rec.displayName;
    if (!m_rec.remark.isEmpty())
        name += QLatin1Char('\n') + m_rec.remark;
    if (m_noSignal)
        name += QLatin1Char('\n') + tr("No signal");
    p.setPen(Qt::white);
    p.drawText(nameArea, Qt::AlignCenter | Qt::TextWordWrap, name);

    if (m_noSignal) {
        // A red band along the bottom edge besides the words: seen even on a small tile.
        p.fillRect(QRect(0, h - 6, w, 6), colours.NoSignal());
    }
    if (roomForInfo) {
        font.setPixelSize(12);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255, 200));
        // Number and note stand above already: the position and size lines remain.
        const QStringList lines = InfoText(m_rec).trimmed().split(QLatin1Char('\n'));
        p.drawText(body, Qt::AlignLeft | Qt::AlignBottom,
                   lines.mid(lines.size() - 2).join(QLatin1Char('\n')));
    }

    // The frame: thick in the selection colour for the raised window, thin otherwise.
    p.setBrush(Qt::NoBrush);
    // The insets keep each stroke inside the widget: the 3-pixel pen is centred 1.5 pixels in, and
    // the 1-pixel pen sits on the half pixel.
    if (m_rec.selected) {
        p.setPen(QPen(colours.Select(), 3));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    } else {
        p.setPen(QPen(family.darker(180), 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
