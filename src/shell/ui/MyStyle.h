#pragma once

#include <QProxyStyle>

// The application style: Fusion without the dotted focus frame, which the frameless,
// style-sheet-painted controls of the console never show.
class CMyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CMyStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
