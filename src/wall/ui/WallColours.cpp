#include "wall/ui/WallColours.h"

CWallColours::CWallColours()
{
    setObjectName(QStringLiteral("WallColours"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

const CWallColours &CWallColours::Get()
{
    // Never shown and never destroyed before the process ends, like the other singletons.
    static CWallColours *colours = new CWallColours;
    // Setting an application sheet later polishes every widget again, this one included.
    colours->ensurePolished();
    return *colours;
}

QColor CWallColours::Family(InputTypes::Family f) const
{
    switch (f) {
    case InputTypes::Family::Hdmi: return m_hdmi;
    case InputTypes::Family::Dvi: return m_dvi;
    case InputTypes::Family::Vga: return m_vga;
    case InputTypes::Family::Other: break;
    }
    return m_other;
}
