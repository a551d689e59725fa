/*
 * Expands screen templates into byte packets and matrix templates into text, and derives codes
 * from signal source names. All screen expansion goes through expandScreen, which splits a
 * template into commands and tokens and asks a lookup callback built by mixLookup, powerLookup or
 * planLookup for each keyword's value, while a checksum mask per kind says which sum keywords
 * count. InvalidTokens reuses the same routine with placeholder values to collect bad tokens.
 * Matrix expansion is ordered string replacement, and nothing is kept between calls.
 */
#include "protocols/TemplateEngine.h"

#include "link/ConsoleText.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace TemplateEngine {

namespace {

// A keyword's integer value; only its low 8 bits go out. Unsigned arithmetic so that any
// value a user types (negative, huge) wraps instead of overflowing.
using ValueLookup = std::function<bool(QStringView token, unsigned *value)>;

// Bit flags for the sum keywords a template kind accepts; a sum keyword outside the mask is longer
// than two characters, so it appends nothing and is reported as invalid.
enum Checksums : unsigned {
    Sum1 = 1,
    Sum2 = 2,
    SumMinus = 4,
    SumMinusTail = 8, // "sum-1~n"
};

// Expands a screen template; when invalid is given, every token that is neither a keyword nor
// one or two hex digits is appended to it (it still expands by the hex-token rule).
QList<QByteArray> expandScreen(const QString &tmpl, unsigned checksums, const ValueLookup &lookup,
                               QStringList *invalid = nullptr)
{
    QList<QByteArray> result;
    // An empty template gives no commands at all, while a non-empty one gives one entry per
    // ";"-separated command even when that command is empty: "01;" gives two entries, the second
    // empty.
    if (tmpl.isEmpty())
        return result;
    const QStringView all(tmpl);
    for (QStringView command : all.split(QLatin1Char(';'))) {
        QByteArray bytes;
        for (QStringView token : command.split(QLatin1Char(','))) {
            unsigned value = 0;
            // Keywords are looked up before hex text, so a token such as "1x" or "rows" is never
            // read as hex.
            if (lookup(token, &value)) {
                bytes.append(static_cast<char>(value & 0xFFu));
                continue;
            }
            const bool isSum1 = token == u"sum1";
            const bool isSum2 = token == u"sum2";
            const bool isMinus = token == u"sum-";
            const bool isTail = token == u"sum-1~n";
            if ((isSum1 && (checksums & Sum1)) || (isSum2 && (checksums & Sum2)) ||
                (isMinus && (checksums & SumMinus)) || (isTail && (checksums & SumMinusTail))) {
                // The sum covers every byte appended so far in this command, earlier checksum
                // bytes included, and "sum-1~n" leaves out the first byte. Example: bytes 01 02
                // 03, then "sum1" appends 06, "sum2" appends 00 06 (high byte first), "sum-"
                // appends ff-06 = f9, "sum-1~n" appends ff-05 = fa.
                unsigned sum = 0;
                for (int i = isTail ? 1 : 0; i < bytes.size(); ++i)
                    sum += static_cast<quint8>(bytes.at(i));
                if (isSum2)
                    bytes.append(static_cast<char>((sum >> 8) & 0xFFu));
                if (isSum1 || isSum2)
                    bytes.append(static_cast<char>(sum & 0xFFu));
                else
                    bytes.append(static_cast<char>(0xFFu - (sum & 0xFFu)));
                continue;
            }
            // A token that is no keyword still appends a byte when it has one or two characters,
            // even if they are not hex digits; longer tokens append nothing. In both cases, when
            // invalid is given, the token is listed unless it is a real hex byte.
            quint8 byte = 0;
            if (HexToken(token, &byte))
                bytes.append(static_cast<char>(byte));
            if (invalid && !token.isEmpty() && !IsHexByte(token))
                invalid->append(token.toString());
        }
        result.append(bytes);
    }
    return result;
}

// Shared by the mix and power lookups. rows-1 and cols-1 are computed unsigned, so rows 0 gives
// all bits set and the byte sent is ff.
bool wallSize(QStringView token, int rows, int cols, unsigned *value)
{
    if (token == u"rows")
        *value = static_cast<unsigned>(rows);
    else if (token == u"cols")
        *value = static_cast<unsigned>(cols);
    else if (token == u"rows-1")
        *value = static_cast<unsigned>(rows) - 1u;
    else if (token == u"cols-1")
        *value = static_cast<unsigned>(cols) - 1u;
    else
        return false;
    return true;
}

// At least two digits, zero-padded: 7 gives "07", 123 stays "123", -5 gives "-5".
QString twoDigits(int v)
{
    return QString::asprintf("%02d", v);
}

} // namespace

// An empty token returns false and appends nothing; a single non-digit character gives ff.
bool HexToken(QStringView token, quint8 *byte)
{
    if (token.size() == 1) {
        *byte = static_cast<quint8>(ConsoleText::HexDigit(token.at(0)));
        return true;
    }
    if (token.size() == 2) {
        const int v = (ConsoleText::HexDigit(token.at(0)) * 16) | ConsoleText::HexDigit(token.at(1));
        *byte = static_cast<quint8>(v);
        return true;
    }
    return false;
}

bool IsHexByte(QStringView token)
{
    if (token.isEmpty() || token.size() > 2)
        return false;
    for (QChar c : token)
        if (ConsoleText::HexDigit(c) < 0)
            return false;
    return true;
}

// Because HexToken also accepts non-digits, a piece like "zz" still yields ff, while a piece of
// three or more characters is dropped: "0a zz 123" gives 0a ff.
QByteArray HexTextToBytes(const QString &text)
{
    QByteArray out;
    for (const QString &piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint8 byte = 0;
        if (HexToken(piece, &byte))
            out.append(static_cast<char>(byte));
    }
    return out;
}

// Only the larger of the two numbers is named in the message: first 100 and last 140 report 140.
QString MixError(const MixValues &v)
{
    // NEV screens are addressed as number + 128 in one byte: above 127 the byte would wrap onto
    // another screen's address.
    if (v.nev && (v.first > kMaxNevScreen || v.last > kMaxNevScreen))
        return QCoreApplication::translate("TemplateEngine",
                                           "NEV screens are numbered up to %1; screen %2 cannot be "
                                           "addressed, so nothing was sent.")
            .arg(QString::number(kMaxNevScreen), QString::number(std::max(v.first, v.last)));
    return QString();
}

namespace {

// The values are computed once and captured by the lambda, so each lookup only compares the token;
// with nev set, screen 5 gives 133 (0x85) for "1out" and 132 for "1out0".
ValueLookup mixLookup(const MixValues &v)
{
    const unsigned offset = v.nev ? 128u : 0u;
    const unsigned n1 = static_cast<unsigned>(v.first) + offset;
    const unsigned n2 = static_cast<unsigned>(v.last) + offset;
    const unsigned x1 = static_cast<unsigned>(v.x1), y1 = static_cast<unsigned>(v.y1);
    const unsigned x2 = static_cast<unsigned>(v.x2), y2 = static_cast<unsigned>(v.y2);
    const unsigned type1 = static_cast<unsigned>(TypeCode1(v.source));
    const unsigned type2 = static_cast<unsigned>(TypeCode2(v.source));
    const auto lookup = [=](QStringView t, unsigned *value) {
        // Wall-size keywords are checked first, so rows, cols, rows-1 and cols-1 mean the same in
        // a mix as in a power template.
        if (wallSize(t, v.rows, v.cols, value))
            return true;
        // With x1 2, y1 3, x2 4, y2 5: "1xy" gives 0x32, "1yx" gives 0x23, "mixx" gives 3, "mixy"
        // gives 3.
        if (t == u"1out")
            *value = n1;
        else if (t == u"2out")
            *value = n2;
        else if (t == u"1out0")
            *value = n1 - 1u;
        else if (t == u"2out0")
            *value = n2 - 1u;
        else if (t == u"1x")
            *value = x1;
        else if (t == u"1y")
            *value = y1;
        else if (t == u"2x")
            *value = x2;
        else if (t == u"2y")
            *value = y2;
        else if (t == u"1x-1")
            *value = x1 - 1u;
        else if (t == u"1y-1")
            *value = y1 - 1u;
        else if (t == u"2x-1")
            *value = x2 - 1u;
        else if (t == u"2y-1")
            *value = y2 - 1u;
        else if (t == u"1xy")
            *value = (y1 * 16u) | x1;
        else if (t == u"1yx")
            *value = (x1 * 16u) | y1;
        else if (t == u"2xy")
            *value = (y2 * 16u) | x2;
        else if (t == u"2yx")
            *value = (x2 * 16u) | y2;
        else if (t == u"mixx")
            *value = x2 - x1 + 1u;
        else if (t == u"mixy")
            *value = y2 - y1 + 1u;
        else if (t == u"type1")
            *value = type1;
        else if (t == u"type2")
            *value = type2;
        else if (t == u"index")
            *value = static_cast<unsigned>(v.index);
        else
            return false;
        return true;
    };
    return lookup;
}

// Power templates know only the four wall-size keywords.
ValueLookup powerLookup(int rows, int cols)
{
    return [rows, cols](QStringView t, unsigned *value) { return wallSize(t, rows, cols, value); };
}

// Plan templates know only "num"; the plan number goes out as its low byte, so plan 257 sends 01.
ValueLookup planLookup(int planNumber)
{
    return [planNumber](QStringView t, unsigned *value) {
        if (t != u"num")
            return false;
        *value = static_cast<unsigned>(planNumber);
        return true;
    };
}

// Mix and plan templates accept all four checksum forms; power accepts only sum1 and sum2, so
// "sum-" in a power template appends nothing and is listed as invalid.
constexpr unsigned kMixSums = Sum1 | Sum2 | SumMinus | SumMinusTail;
constexpr unsigned kPowerSums = Sum1 | Sum2;
constexpr unsigned kPlanSums = Sum1 | Sum2 | SumMinus | SumMinusTail;

} // namespace

QList<QByteArray> ExpandMix(const QString &tmpl, const MixValues &v)
{
    // The refusal is checked here as well, so a direct caller cannot expand a refused NEV mix
    // either; the result is then an empty list, not a list of empty commands.
    if (!MixError(v).isEmpty())
        return {};
    return expandScreen(tmpl, kMixSums, mixLookup(v));
}

QList<QByteArray> ExpandPower(const QString &tmpl, int rows, int cols)
{
    return expandScreen(tmpl, kPowerSums, powerLookup(rows, cols));
}

QList<QByteArray> ExpandScreenPlan(const QString &tmpl, int planNumber)
{
    return expandScreen(tmpl, kPlanSums, planLookup(planNumber));
}

QStringList InvalidTokens(const QString &tmpl, ScreenKind kind)
{
    QStringList out;
    switch (kind) {
    // Default values are enough here, because only whether a token matches matters, not its value;
    // a default MixValues has nev off and passes MixError, and the expanded packets are thrown
    // away so that only the invalid list is kept.
    case ScreenKind::Mix: expandScreen(tmpl, kMixSums, mixLookup(MixValues()), &out); break;
    case ScreenKind::Power: expandScreen(tmpl, kPowerSums, powerLookup(1, 1), &out); break;
    case ScreenKind::Plan: expandScreen(tmpl, kPlanSums, planLookup(1), &out); break;
    }
    // removeDuplicates keeps the first occurrence of each token, so the list stays in template
    // order.
    out.removeDuplicates();
    return out;
}

// "[ID]" does not occur inside "[ID1]", so the two forms do not interfere; "[ID]:[IN1]" with
// matrix 0 and input 1 gives "00:1".
QString ExpandMatrix(const QString &tmpl, int matrix, int input, int output)
{
    QString s = tmpl;
    s.replace(QStringLiteral("[ID]"), twoDigits(matrix));
    s.replace(QStringLiteral("[IN]"), twoDigits(input));
    s.replace(QStringLiteral("[OUT]"), twoDigits(output));
    s.replace(QStringLiteral("[ID1]"), QString::number(matrix));
    s.replace(QStringLiteral("[IN1]"), QString::number(input));
    s.replace(QStringLiteral("[OUT1]"), QString::number(output));
    return s;
}

QString ExpandMatrixPlan(const QString &tmpl, int matrix, int planNumber)
{
    QString s = tmpl;
    s.replace(QStringLiteral("[ID]"), twoDigits(matrix));
    s.replace(QStringLiteral("[NO]"), twoDigits(planNumber));
    s.replace(QStringLiteral("[ID1]"), QString::number(matrix));
    s.replace(QStringLiteral("[NO1]"), QString::number(planNumber));
    return s;
}

// toLatin1 gives one byte per character; characters that Latin-1 cannot represent become '?'.
QByteArray MatrixPacket(const QString &text)
{
    return text.toLatin1();
}

// Each word is removed wherever it appears, and what remains must parse as a whole as decimal:
// "HDMI2" gives 2, "SDI1" gives 0.
int InputNumber(const QString &sourceName)
{
    QString rest = sourceName;
    for (const char *word : {"DVI", "VGA", "HDMI", "USB", "YPBPR"})
        rest.remove(QLatin1String(word));
    bool ok = false;
    const int n = rest.toInt(&ok);
    return ok ? n : 0;
}

// The checks run in a different order from TypeCode1: a name containing both "DVI" and "HDMI"
// gives 3 here but 5 there, and an unknown name gives 0 here but 5 there.
int ProcessorInputType(const QString &sourceName)
{
    if (sourceName.contains(QLatin1String("DVI")))
        return 3;
    if (sourceName.contains(QLatin1String("VGA")))
        return 2;
    if (sourceName.contains(QLatin1String("HDMI")))
        return 5;
    return 0;
}

// A source name that matches none of the words falls back to the HDMI codes here and in TypeCode2.
int TypeCode1(const QString &sourceName)
{
    if (sourceName.contains(QLatin1String("HDMI")))
        return 5;
    if (sourceName.contains(QLatin1String("DVI")))
        return 3;
    if (sourceName.contains(QLatin1String("VGA")))
        return 2;
    return 5;
}

int TypeCode2(const QString &sourceName)
{
    if (sourceName.contains(QLatin1String("HDMI")))
        return 0x33;
    if (sourceName.contains(QLatin1String("DVI")))
        return 0x35;
    if (sourceName.contains(QLatin1String("VGA")))
        return 0x31;
    return 0x33;
}

QString EchoHex(const QByteArray &bytes)
{
    return ConsoleText::EchoBytes(bytes);
}

} // namespace TemplateEngine
