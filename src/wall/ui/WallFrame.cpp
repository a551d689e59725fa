/*
 * Keeps the picture widget centred inside the frame at the wall's aspect ratio, inset by kFrame on
 * every side. SetAspect and resizeEvent both place the picture through PictureRect, and paintEvent
 * draws the bezel around wherever the picture ended up.
 */
#include "wall/ui/WallFrame.h"

#include "wall/ui/WallColours.h"

#include <QPainter>

CWallFrame::CWallFrame(QWidget *picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("WallFrame"));
    m_picture->setParent(this);
}

void CWallFrame::SetAspect(const QSize &wall)
{
    if (wall == m_aspect)
        return;
    m_aspect = wall;
    // The picture is placed again here because a new aspect arrives without any resize event, and
    // the picture would otherwise keep its old rectangle.
    m_picture->setGeometry(PictureRect(size()));
    update();
}

QRect CWallFrame::PictureRect(const QSize &frame) const
{
    const QRect inner = QRect(QPoint(0, 0), frame).adjusted(kFrame, kFrame, -kFrame, -kFrame);
    if (m_aspect.isEmpty() || inner.isEmpty())
        return inner;
    // Example: a 600x400 frame gives a 588x388 inner rect. A 16x9 aspect fits as 588x330 and sits
    // at y = 6 + (388 - 330) / 2 = 35.
    const QSize fitted = m_aspect.scaled(inner.size(), Qt::KeepAspectRatio);
    return QRect(inner.x() + (inner.width() - fitted.width()) / 2,
                 inner.y() + (inner.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

void CWallFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_picture->setGeometry(PictureRect(size()));
}

void CWallFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The bezel around the wall: a dark border hugging the picture.
    QPainter p(this);
    const QRect pic = m_picture->geometry();
    const int f = kFrame;
    p.setPen(Qt::NoPen);
    p.setBrush(CWallColours::Get().Frame());
    p.drawRoundedRect(pic.adjusted(-f, -f, f, f), 4, 4);
}
