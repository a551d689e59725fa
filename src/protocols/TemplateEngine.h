#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Expansion of user-written protocol templates into what goes on the wire. Everything here is a
// pure function of its arguments: the caller (CProtocolMgr) owns the templates and the mix
// counter.
//
// Screen templates: commands separated by ";", tokens by ","; nothing is trimmed. A token that
// is a keyword of the template's kind appends one byte (or two for "sum2"); any other token is
// hex text (see HexToken). Matrix templates: plain text with placeholders.
namespace TemplateEngine {

// Which keyword table a screen template is read with.
enum class ScreenKind {
    Mix,   // mix_screen
    Power, // open_screen, close_screen
    Plan,  // exec_yuan, save_yuan
};

// Values of one mix action. Columns and rows are counted from 1.
struct MixValues
{
    int first = 0; // top-left screen number
    int last = 0;  // bottom-right screen number
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int rows = 0, cols = 0;
    QString source;   // signal source name, gives "type1" / "type2"
    bool nev = false; // NEV screens: 128 is added to both screen numbers
    int index = 0;    // the mix counter's value for this expansion
};

// One hex-text token: one character gives that hex digit's value, two characters give
// (first * 16) | second. A character that is not a hex digit counts as -1 (all bits set), so
// "G1" gives 0xF1 and "1G" gives 0xFF. Any other length gives nothing (returns false).
bool HexToken(QStringView token, quint8 *byte);

// True when a token is one or two hex digits, the only hex text that means what it says.
bool IsHexByte(QStringView token);

// Hex text by the template rule: split at every single blank, empty pieces skipped, each piece
// read as a hex token. (The console reads typed hex strictly, see ConsoleText::ParseHex.)
QByteArray HexTextToBytes(const QString &text);

// The non-empty tokens of a screen template that are neither a keyword of its kind nor a hex
// byte (IsHexByte), each once. Stored templates keep expanding them by the HexToken rule; the
// editors show them so a typo is seen before it is saved.
QStringList InvalidTokens(const QString &tmpl, ScreenKind kind);

// NEV screens are addressed as number + 128 in one byte, so 127 is the highest they can have.
constexpr int kMaxNevScreen = 127;
// Why a mix cannot be expanded (a NEV screen number above kMaxNevScreen); empty when it can.
// ExpandMix gives nothing for such values.
QString MixError(const MixValues &values);

// Screen template expansion: one byte string per command, empty ones included (the sender
// drops them).
QList<QByteArray> ExpandMix(const QString &tmpl, const MixValues &values);
QList<QByteArray> ExpandPower(const QString &tmpl, int rows, int cols);
QList<QByteArray> ExpandScreenPlan(const QString &tmpl, int planNumber);

// Matrix templates: "[ID]", "[IN]", "[OUT]" become at least two decimal digits, then "[ID1]",
// "[IN1]", "[OUT1]" plain decimal.
QString ExpandMatrix(const QString &tmpl, int matrix, int input, int output);
// Plan templates: "[ID]", "[NO]" two digits, then "[ID1]", "[NO1]" plain.
QString ExpandMatrixPlan(const QString &tmpl, int matrix, int planNumber);
// A matrix text as it is queued: one byte per character.
QByteArray MatrixPacket(const QString &text);

// Source-name helpers.
// The input number: the name without "DVI", "VGA", "HDMI", "USB", "YPBPR" read as decimal,
// 0 when that is not a number.
int InputNumber(const QString &sourceName);
// The processor's input type code: DVI 3, VGA 2, HDMI 5, anything else 0.
int ProcessorInputType(const QString &sourceName);
// The template codes "type1" / "type2": HDMI 5/0x33, DVI 3/0x35, VGA 2/0x31, else 5/0x33.
int TypeCode1(const QString &sourceName);
int TypeCode2(const QString &sourceName);

// Echo of a byte packet: every byte as two lower-case hex digits followed by one blank.
QString EchoHex(const QByteArray &bytes);

} // namespace TemplateEngine
