#pragma once

#include "sources/InputTypes.h"

#include <QColor>
#include <QWidget>

// The colours of the wall pictures, taken from the skin: the style sheet sets them on the
// widget named "WallColours" through qproperty-... entries, so a skin restyles the window tiles
// and screen areas like every other control. Without a sheet the defaults below apply.
class CWallColours : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor hdmiColor MEMBER m_hdmi)
    Q_PROPERTY(QColor dviColor MEMBER m_dvi)
    Q_PROPERTY(QColor vgaColor MEMBER m_vga)
    Q_PROPERTY(QColor otherColor MEMBER m_other)
    Q_PROPERTY(QColor selectColor MEMBER m_select)
    Q_PROPERTY(QColor noSignalColor MEMBER m_noSignal)
    Q_PROPERTY(QColor screenColor MEMBER m_screen)
    Q_PROPERTY(QColor screenLineColor MEMBER m_screenLine)
    Q_PROPERTY(QColor screenTextColor MEMBER m_screenText)
    Q_PROPERTY(QColor frameColor MEMBER m_frame)
public:
    // The one set of colours, polished by the current application style sheet.
    static const CWallColours &Get();

    QColor Family(InputTypes::Family f) const;
    QColor Select() const { return m_select; }
    QColor NoSignal() const { return m_noSignal; }
    QColor Screen() const { return m_screen; }
    QColor ScreenLine() const { return m_screenLine; }
    QColor ScreenText() const { return m_screenText; }
    QColor Frame() const { return m_frame; }

private:
    CWallColours();

    QColor m_hdmi {0x1F, 0x7A, 0x8C};
    QColor m_dvi {0x5B, 0x4B, 0x9A};
    QColor m_vga {0xA8, 0x62, 0x1B};
    QColor m_other {0x45, 0x5A, 0x6B};
    QColor m_select {0xFF, 0xC1, 0x07};
    QColor m_noSignal {0xD9, 0x48, 0x3B};
    QColor m_screen {0x2B, 0x36, 0x42};
    QColor m_screenLine {0x4A, 0x58, 0x66};
    QColor m_screenText {0x8A, 0x99, 0xA8};
    QColor m_frame {0x1E, 0x2A, 0x36};
};
