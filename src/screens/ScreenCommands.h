#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The setting commands of TEMB screens: the advanced settings, the picture steps and the
// subtitle settings, each one six-byte frame for a block of selected screens, plus the firmware
// upgrade sequence. Dialogs and wallctl read their rows from these tables.
namespace ScreenCommands {

// A block of screens on the main wall, columns and rows counted from 0.
struct Selection
{
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
};

// The address byte carries column and row in one nibble each, counted from 1.
constexpr int kMaxAddressable = 15;

// The frame for a selection; nullopt when a corner lies beyond what an address byte can name
// (column or row past 15), which would otherwise wrap around and address other screens.
std::optional<QByteArray> SettingFrame(const Selection &s, unsigned char command, unsigned char value);
// The message for a selection SettingFrame refuses.
QString OutOfReachMessage();

struct Setting
{
    const char *name; // wallctl's name, e.g. "fan-auto"
    unsigned char command;
    unsigned char value;
};
// Every fixed command of the advanced settings, in the dialog's order (full reset and firmware
// upgrade excluded: they ask first).
const QList<Setting> &Advanced();
// Every picture step and action, in the dialog's order; the colour step is not in it.
const QList<Setting> &Picture();
// The subtitle settings (switch, size, position, colour, background, mode).
const QList<Setting> &Subtitle();
// The entry of a table by name; nullopt when the table has no such name.
std::optional<Setting> Find(const QList<Setting> &table, const QString &name);

constexpr unsigned char kResetAll = 239;
constexpr unsigned char kResetAllValue = 17;
constexpr unsigned char kFirmware = 192;
constexpr unsigned char kColour = 148;

// The colour step: the radio's value for the minus button; plus gives 7 minus that.
struct Colour
{
    const char *name; // "yellow", "purple", ...
    unsigned char minus;
};
const QList<Colour> &Colours();
unsigned char ColourValue(int colourIndex, bool plus);

// One item of a queued sequence: a pause before it (0 for none), then the frame.
struct Step
{
    int pauseMs = 0;
    QByteArray frame;
};
// The firmware upgrade: value 0, 500 ms, value 1, 6000 ms, value 2.
QList<Step> FirmwareSequence(const QByteArray &first, const QByteArray &second, const QByteArray &third);
std::optional<QList<Step>> FirmwareSequence(const Selection &s);

// Why a subtitle cannot be sent as typed, or an empty string: the screens show one line, so a
// line break (or another control character) is refused rather than shown as something else;
// longer than the limit is refused rather than cut.
QString SubtitleProblem(const QString &text);

// Subtitle sync, sent to every screen: D5 55 55 55 FF 55.
QByteArray SubtitleSync();

} // namespace ScreenCommands
