/*
 * Builds the screen setting frames for a selected block and keeps the named tables of setting
 * commands. Each table row names a command byte and a value. SettingFrame() turns one into a frame
 * through ScreenFrames after checking that the block fits the address nibbles, and
 * FirmwareSequence() pairs three such frames with pauses. SubtitleProblem() and
 * OutOfReachMessage() give the user-facing texts for input that cannot be sent.
 */
#include "screens/ScreenCommands.h"

#include "screens/ScreenFrames.h"

#include <QCoreApplication>

namespace ScreenCommands {

namespace {

bool addressable(int column, int row)
{
    // Column and row may be 0 to 14, because Address() adds 1 and a nibble holds at most 15:
    // column 2, row 0 gives 0x31, while column 15 would need 16 and carry into other bits.
    return column >= 0 && row >= 0 && column < kMaxAddressable && row < kMaxAddressable;
}

} // namespace

std::optional<QByteArray> SettingFrame(const Selection &s, unsigned char command, unsigned char value)
{
    // Both corners are checked; whether first comes before last is not.
    if (!addressable(s.firstColumn, s.firstRow) || !addressable(s.lastColumn, s.lastRow))
        return std::nullopt;
    return ScreenFrames::Frame(ScreenFrames::Address(s.firstColumn, s.firstRow),
                               ScreenFrames::Address(s.lastColumn, s.lastRow), command, value);
}

QString SubtitleProblem(const QString &text)
{
    // Control characters and the Unicode line and paragraph separators are refused first; a line
    // feed is reported as U+000A, its code in four upper-case hex digits.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return QCoreApplication::translate("ScreenCommands",
                                               "The subtitle must be one line: remove the line break "
                                               "(character U+%1)")
                .arg(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    // The limit counts UTF-16 code units, so a character outside the basic plane counts twice.
    if (text.size() > ScreenFrames::kSubtitleMaxChars)
        return QCoreApplication::translate("ScreenCommands", "The subtitle has %1 characters; at most %2 fit")
            .arg(QString::number(text.size()), QString::number(ScreenFrames::kSubtitleMaxChars));
    return QString();
}

QString OutOfReachMessage()
{
    // %1 is kMaxAddressable, the top column and row counted from 1.
    return QCoreApplication::translate("ScreenCommands",
                                       "Screen settings reach columns and rows 1 to %1 only")
        .arg(kMaxAddressable);
}

const QList<Setting> &Advanced()
{
    // Built once on first call and returned by reference, so callers may keep it. Find() returns
    // the first row with a name, so a repeated name would hide the later row.
    static const QList<Setting> table = {
        {"fan-auto", 118, 0},
        {"fan-on", 118, 1},
        {"fan-off", 118, 2},
        {"ti-0", 128, 0},
        {"ti-1", 128, 1},
        {"ab-a", 165, 0},
        {"ab-b", 165, 1},
        {"burn-on", 221, 1},
        {"burn-off", 221, 0},
        {"lvds-10bit", 228, 0},
        {"lvds-8bit", 228, 1},
        {"lvds-6bit", 228, 2},
        {"lvds-polarity-0", 227, 0},
        {"lvds-polarity-1", 227, 1},
        {"mirror-0", 246, 0},
        {"mirror-1", 246, 1},
        {"overscan-vpos-minus", 187, 0},
        {"overscan-vpos-plus", 187, 1},
        {"overscan-vsize-minus", 185, 0},
        {"overscan-vsize-plus", 185, 1},
        {"overscan-hpos-minus", 186, 0},
        {"overscan-hpos-plus", 186, 1},
        {"overscan-hsize-minus", 184, 0},
        {"overscan-hsize-plus", 184, 1},
        {"overscan-reset", 188, 1},
        {"boot-logo-0", 199, 0},
        {"boot-logo-1", 199, 1},
        {"boot-scaler-logo-0", 200, 0},
        {"boot-scaler-logo-1", 200, 1},
        {"nosignal-black", 133, 1},
        {"nosignal-blue", 133, 0},
        {"nosignal-none", 133, 2},
        {"nosignal-zoom-0", 248, 0},
        {"nosignal-zoom-1", 248, 1},
    };
    return table;
}

const QList<Setting> &Picture()
{
    static const QList<Setting> table = {
        {"colour-auto", 81, 1},
        {"position-auto", 78, 1},
        {"reset", 96, 1},
        {"save", 112, 1},
        {"brightness-minus", 49, 0},
        {"brightness-plus", 49, 1},
        {"saturation-minus", 50, 0},
        {"saturation-plus", 50, 1},
        {"contrast-minus", 48, 0},
        {"contrast-plus", 48, 1},
        {"sharpness-minus", 52, 0},
        {"sharpness-plus", 52, 1},
        {"red-gain-minus", 53, 0},
        {"red-gain-plus", 53, 1},
        {"green-gain-minus", 54, 0},
        {"green-gain-plus", 54, 1},
        {"blue-gain-minus", 55, 0},
        {"blue-gain-plus", 55, 1},
        {"red-offset-minus", 58, 0},
        {"red-offset-plus", 58, 1},
        {"green-offset-minus", 59, 0},
        {"green-offset-plus", 59, 1},
        {"blue-offset-minus", 60, 0},
        {"blue-offset-plus", 60, 1},
        {"backlight-minus", 144, 0},
        {"backlight-plus", 144, 1},
        {"pwm-minus", 226, 0},
        {"pwm-plus", 226, 1},
    };
    return table;
}

const QList<Setting> &Subtitle()
{
    using F = ScreenFrames::Function;
    // Gives function codes through ScreenFrames' names, where the other tables give command bytes
    // as numbers.
    static const QList<Setting> table = {
        {"switch-on", F::SubtitleSwitch, 1},
        {"switch-off", F::SubtitleSwitch, 0},
        {"size-small", F::SubtitleSize, 0},
        {"size-mid", F::SubtitleSize, 1},
        {"size-big", F::SubtitleSize, 2},
        {"position-up", F::SubtitlePosition, 1},
        {"position-down", F::SubtitlePosition, 0},
        {"colour-white", F::SubtitleColor, 0},
        {"colour-red", F::SubtitleColor, 1},
        {"colour-green", F::SubtitleColor, 2},
        {"colour-blue", F::SubtitleColor, 3},
        {"background-null", F::SubtitleBackground, 0},
        {"background-low", F::SubtitleBackground, 1},
        {"background-mid", F::SubtitleBackground, 2},
        {"background-high", F::SubtitleBackground, 3},
        {"mode-static", F::SubtitleMode, 0},
        {"mode-rolling", F::SubtitleMode, 1},
    };
    return table;
}

std::optional<Setting> Find(const QList<Setting> &table, const QString &name)
{
    // Linear, exact and case-sensitive comparison with each row's Latin-1 name; the first match is
    // returned by copy.
    for (const Setting &s : table)
        if (name == QLatin1String(s.name))
            return s;
    return std::nullopt;
}

const QList<Colour> &Colours()
{
    static const QList<Colour> table = {
        {"yellow", 1}, {"purple", 2}, {"red", 3}, {"cyan", 4}, {"green", 5}, {"blue", 6}, {"gray", 0},
    };
    return table;
}

unsigned char ColourValue(int colourIndex, bool plus)
{
    // Out-of-range indices are clamped to the table: -1 takes yellow and 99 takes gray. Plus
    // mirrors minus around 7, so yellow gives 1 and 6 and gray gives 0 and 7.
    const int i = qBound(0, colourIndex, static_cast<int>(Colours().size()) - 1);
    const unsigned char minus = Colours().at(i).minus;
    return plus ? static_cast<unsigned char>(7 - minus) : minus;
}

QList<Step> FirmwareSequence(const QByteArray &first, const QByteArray &second, const QByteArray &third)
{
    // The screens read the image from the stick after the first frame and flash it after the
    // second; the pauses give them that time.
    return {{0, first}, {500, second}, {6000, third}};
}

std::optional<QList<Step>> FirmwareSequence(const Selection &s)
{
    // Only the first frame is checked: all three use the same selection, so if it is addressable
    // the other two are too.
    const auto f0 = SettingFrame(s, kFirmware, 0);
    if (!f0)
        return std::nullopt;
    return FirmwareSequence(*f0, *SettingFrame(s, kFirmware, 1), *SettingFrame(s, kFirmware, 2));
}

QByteArray SubtitleSync()
{
    // The same bytes as the ID menu close frame, which Decode() reports as ID menu close or
    // subtitle sync.
    return ScreenFrames::IdClose();
}

} // namespace ScreenCommands
