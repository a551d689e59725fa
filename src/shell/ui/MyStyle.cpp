/*
 * Fusion with one change: drawPrimitive skips PE_FrameFocusRect and hands every other element to
 * Fusion unchanged.
 */
#include "shell/ui/MyStyle.h"

#include <QStyleFactory>

CMyStyle::CMyStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void CMyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
