#pragma once

#include <QList>
#include <QString>

// What the simulated devices look like when they start and after a factory reset. Read from
// an INI file (--config); every key is optional and falls back to the defaults below.
//
//   [wall]      rows=4  cols=4  resolution=15
//   [card1]     id=1  type=131  port1=1  signal1=1  port2=2  signal2=0   (card2, card3, ...)
//   [versions]  main=V2.3.1  1=V1.4.0  ...                              (slot=version)
//   [network]   ip=192.168.0.100  mask=255.255.255.0  gateway=192.168.0.1  port=23  baud=115200
//   [matrix]    inputs=16  outputs=16
struct SimCard
{
    QString id;
    int type = 131;
    QString port1;
    int signal1 = 1;
    QString port2;
    int signal2 = 1;
};

struct SimVersion
{
    QString slot;
    QString version;
};

struct SimNetwork
{
    QString ip = QStringLiteral("192.168.0.100");
    QString mask = QStringLiteral("255.255.255.0");
    QString gateway = QStringLiteral("192.168.0.1");
    QString port = QStringLiteral("23");
};

struct SimConfig
{
    int rows = 4;
    int cols = 4;
    int resolution = 15; // code of the output resolution (1920x1080p 60Hz)
    QList<SimCard> cards;
    QList<SimVersion> versions;
    SimNetwork network;
    QString baud = QStringLiteral("115200");
    int matrixInputs = 16;
    int matrixOutputs = 16;

    static SimConfig Defaults();
    // Reads the file over the defaults; false with error set when it cannot be used.
    static bool Load(const QString &path, SimConfig *config, QString *error);
};

// Screen size in pixels of a resolution code; 1920x1080 for an unknown code.
struct ScreenSize
{
    int width = 1920;
    int height = 1080;
};
ScreenSize ScreenSizeOf(int resolutionCode);
bool IsKnownResolution(int resolutionCode);

// The walls the simulator accepts: screen address bytes carry column and row in one nibble
// each, so 15 is the most the screens themselves can be told apart by.
constexpr int kMaxWallSide = 15;
