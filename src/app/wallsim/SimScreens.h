#pragma once

#include "SimProcessor.h"
#include "screens/ScreenFrames.h"

#include <QMap>
#include <QObject>

// One LCD screen of the wall as the default screen protocol leaves it.
struct SimScreenState
{
    bool power = true;
    int input = -1; // input code of the last "input" frame, -1 none yet
    int id1 = -1;   // identification codes given by an ID frame, -1 none
    int id2 = -1;
    bool subtitleOn = false;
    int subtitleSize = 1;
    int subtitlePosition = 0; // 1 top, 0 bottom
    int subtitleColor = 0;    // 0 white, 1 red, 2 green, 3 blue
    int subtitleBackground = 0;
    int subtitleMode = 0; // 0 static, 1 rolling
    int frameHorizontal = 0;
    int frameVertical = 0;
    // Picture steps by function code (brightness, contrast, ...), starting at 50, 0..100.
    QMap<int, int> picture;
    // Last value of every other function code.
    QMap<int, int> settings;
};

// The LCD screens on the default protocol. Screens never answer; every frame changes the
// state of the screens it addresses, subtitle packets are put back together and checked.
class SimScreens : public QObject
{
    Q_OBJECT

public:
    explicit SimScreens(QObject *parent = nullptr);

    SimOutcome handleFrame(const QByteArray &frame);
    SimOutcome handleSubtitlePacket(const QByteArray &packet);

    // The screen at a 0-based column and row (a default screen when none was touched yet).
    SimScreenState screen(int column, int row) const;
    QString subtitleText() const { return m_subtitle; }
    bool idsShown() const { return m_idsShown; }

signals:
    void changed();

private:
    SimScreenState &at(int column, int row);

    QMap<int, SimScreenState> m_screens; // key column * 16 + row
    QString m_subtitle;
    bool m_idsShown = false;
    ScreenFrames::SubtitleAssembler m_assembler;
};
