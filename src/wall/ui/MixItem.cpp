#include "wall/ui/MixItem.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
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
    m_btnRestore->hide();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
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
    connect(this, &CJZMoveWnd::SigDragResizeOver, this, &CMixItem::SlotItemResize);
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
    setAccessibleName(m_rec.displayName);
}

void CMixItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    CJZMoveWnd::changeEvent(event);
}

void CMixItem::SetRecord(const Wall::WindowRecord &record)
{
    const bool repaint = record.number != m_rec.number || record.displayName != m_rec.displayName ||
                         record.remark != m_rec.remark || record.wallRect != m_rec.wallRect ||
                         record.selected != m_rec.selected;
    m_rec = record;
    if (geometry() != record.geometry)
        setGeometry(record.geometry);
    SetRestoreVisible(record.restoreVisible);
    if (repaint) {
        setAccessibleName(m_rec.displayName);
        update();
    }
}

bool CMixItem::IsRestoreVisible() const
{
    return !m_btnRestore->isHidden();
}

void CMixItem::SetRestoreVisible(bool visible)
{
    m_rec.restoreVisible = visible;
    m_btnRestore->setVisible(visible);
}

QString CMixItem::InfoText(const Wall::WindowRecord &r)
{
    const QString remark = r.remark.isEmpty() ? QString() : QStringLiteral("备注：%1\n").arg(r.remark);
    // One substitution for all fields: a remark holding "%1" stays as typed.
    return QStringLiteral("%5编号：%6\n坐标：%1,%2\n窗口：%3*%4\n")
        .arg(QString::number(r.wallRect.x()), QString::number(r.wallRect.y()),
             QString::number(r.wallRect.width()), QString::number(r.wallRect.height()), remark,
             QString::number(r.number));
}

void CMixItem::FillMenu()
{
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
    FillMenu();
    m_menu->popup(event->globalPos());
}

void CMixItem::SlotMenuClick(QAction *action)
{
    if (!action)
        return;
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
    SetRestoreVisible(false);
}

void CMixItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    QColor body(QStringLiteral("#AFEEEE"));
    body.setAlpha(180);
    p.fillRect(rect(), body);
    p.fillRect(QRect(0, 0, w, kTitleStrip), QColor(QStringLiteral("#909090")));

    p.setPen(QColor(m_rec.selected ? QStringLiteral("#FF0000") : QStringLiteral("#999999")));
    const QRect r = rect();
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    // Resolving a family with fallbacks is costly; every item draws with the same font.
    static const QFont font = [] {
        QFont f(QStringLiteral("微软雅黑"));
        f.setPixelSize(13);
        return f;
    }();
    p.setFont(font);
    p.setPen(QColor(QStringLiteral("#0000FF")));
    p.drawText(QRect(2, 30, w - 4, h - 32), Qt::AlignLeft | Qt::AlignTop, InfoText(m_rec));
    p.setPen(QColor(QStringLiteral("#FFFFFF")));
    p.drawText(QRect(2, 0, w - 4, kTitleStrip), Qt::AlignLeft | Qt::AlignVCenter, m_rec.displayName);
}
