/*
 * Builds the byte frames of each screen maker's ID commands from typed inputs and the wall size.
 * Query, Build, Close and Config each handle every protocol in its own branch. Config parses each
 * field through number(), which writes the first failure into the Result's error, and the branch
 * then returns before adding any frame, so a failed Config carries an error and no frames.
 * Checksums (Sum8, Inv8, Sum16) are appended last, once every other byte of a frame is in place. A
 * protocol with no branch in a function yields an empty Result that reports ok().
 */
#include "screens/ScreenIds.h"

#include "screens/ScreenFrames.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace ScreenIds {

namespace {

// Every message in this file uses the translation context "ScreenIds".
QString tr(const char *text)
{
    return QCoreApplication::translate("ScreenIds", text);
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Keeps the low 8 bits, so 0x1234 becomes 0x34; bytes() and the frame builders rely on this to
// split wider values into single bytes.
char byte(int v)
{
    return static_cast<char>(v & 0xFF);
}

// Each value's low 8 bits; callers have bounded the values already.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(byte(v));
    return out;
}

// Reads one typed value in [min, max]; on failure sets error and returns nullopt.
std::optional<int> number(const QString &protocol, Field field, const QString &text, int min, int max,
                          int base, QString *error)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Whitespace is trimmed first, and the text is read in the given base, so with base 16 "ff"
    // gives 255. A value outside [min, max] fails the same way as text that is not a number.
    const qlonglong v = t.toLongLong(&ok, base);
    if (ok && v >= min && v <= max)
        return static_cast<int>(v);
    // The limits are shown in the base the field is typed in: KX's 0..0xFFFF reads "0..FFFF",
    // while a decimal row field reads "1..15".
    const QString range =
        base == 16 ? QStringLiteral("%1..%2")
                         .arg(QStringLiteral("%1").arg(min, 0, 16), QStringLiteral("%1").arg(max, 0, 16))
                         .toUpper()
                   : QStringLiteral("%1..%2").arg(QString::number(min), QString::number(max));
    if (base == 16)
        *error = tr("%1: \"%2\" is not a hexadecimal number in the range %3")
                     .arg(FieldLabel(protocol, field), t, range);
    else
        *error = tr("%1: \"%2\" is not a number in the range %3").arg(FieldLabel(protocol, field), t, range);
    return std::nullopt;
}

int hexDigit(QChar c)
{
    const char l = c.toLatin1();
    // Expects a decimal digit or a lowercase a-f, as QString::number(..., 16) produces: 'c' gives
    // 12 and '7' gives 7.
    return l >= 'a' ? l - 'a' + 10 : l - '0';
}

} // namespace

const QStringList &Protocols()
{
    static const QStringList names {QStringLiteral("TEMB"), QStringLiteral("VOQ"), QStringLiteral("NEV"),
                                    QStringLiteral("KX"),   QStringLiteral("ZP"),  QStringLiteral("RU"),
                                    QStringLiteral("WB")};
    return names;
}

bool IsSupported(const QString &protocol)
{
    return Protocols().contains(protocol);
}

QString Resolve(const QString &name, const QString &factory)
{
    // A saved copy named "Hall" whose factory is "TEMB" resolves to "TEMB"; a name that is itself
    // supported, or one whose factory is unknown, keeps its own name.
    if (IsSupported(name) || !IsSupported(factory))
        return name;
    return factory;
}

unsigned char Sum8(const QByteArray &bytes)
{
    // Sums in an int and then keeps the low byte: bytes F0 and 20 add up to 0x110, which gives
    // 0x10.
    int s = 0;
    for (char c : bytes)
        s += static_cast<unsigned char>(c);
    return static_cast<unsigned char>(s & 0xFF);
}

unsigned char Inv8(const QByteArray &bytes)
{
    // With a Sum8 of 0x10 this gives 0xEF.
    return static_cast<unsigned char>(255 - Sum8(bytes));
}

QByteArray Sum16(const QByteArray &frame)
{
    int s = 0;
    for (char c : frame)
        s += static_cast<unsigned char>(c);
    // High byte, then low byte, each cut to 8 bits: a sum of 0x0345 gives 03 45.
    return bytes({s >> 8, s});
}

Form FormFor(const QString &p)
{
    Form f;
    // Every protocol shows the row and column edits, but only TEMB and VOQ use the second edit.
    // The hint texts are fixed strings and do not go through tr().
    f.row = f.column = true;
    if (p == QLatin1String("TEMB")) {
        f.id2 = true;
    } else if (p == QLatin1String("VOQ")) {
        f.id2 = true;
        f.placeholder1 = QStringLiteral("请输入5位数序列号");
        f.placeholder2 = QStringLiteral("可选识别码，默认不填");
    } else if (p == QLatin1String("RU") || p == QLatin1String("WB")) {
        f.placeholder1 = QStringLiteral("请输入5位数地址码");
    } else if (p == QLatin1String("ZP") || p == QLatin1String("NEV")) {
        f.placeholder1 = QStringLiteral("请输入6位数地址码");
    } else if (p == QLatin1String("KX")) {
        f.placeholder1 = QStringLiteral("请输入4位数地址码");
    }
    return f;
}

QString FieldLabel(const QString &protocol, Field field)
{
    const bool voq = protocol == QLatin1String("VOQ");
    switch (field) {
    case Field::Id1: return voq ? tr("ID1 (serial number)") : tr("ID1");
    case Field::Id2: return voq ? tr("ID2 (identification code)") : tr("ID2");
    case Field::Row: return tr("ScreenRow");
    case Field::Column: return tr("ScreenCol");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

QString ZpLengthMessage()
{
    // This message exists in Chinese only.
    return QStringLiteral("地址码错误，地址码为6位数字");
}

Result Query(const QString &p, int wallRows, int wallCols)
{
    Result r;
    if (p == QLatin1String("TEMB")) {
        r.frames << ScreenFrames::IdQuery();
    } else if (p == QLatin1String("RU")) {
        // The template's last byte is dropped. The wall's rows and columns go into bytes 7 and 8,
        // and the Sum8 of the remaining 14 bytes is then appended as the fifteenth byte.
        QByteArray f = hex("f5b500000000040000000000000000").left(14);
        f[7] = byte(wallRows);
        f[8] = byte(wallCols);
        f.append(static_cast<char>(Sum8(f)));
        r.frames << f;
    }
    return r;
}

Result Build(const QString &p)
{
    Result r;
    // These frames need no inputs; a protocol missing here returns no frames and no error.
    if (p == QLatin1String("TEMB"))
        r.frames << ScreenFrames::IdShow();
    else if (p == QLatin1String("VOQ"))
        r.frames << hex("c6ff220000bb");
    else if (p == QLatin1String("NEV"))
        r.frames << hex("e5fd2023da");
    else if (p == QLatin1String("KX"))
        r.frames << hex("d511ff9100aa");
    else if (p == QLatin1String("ZP"))
        r.frames << hex("aabb0019000000000000ffff0000000000000001100000008d");
    else if (p == QLatin1String("RU"))
        r.frames << hex("f5b5000000000000000000000000aa");
    else if (p == QLatin1String("WB"))
        r.frames << hex("ff15000000000a020000000000000000000000"
                        "0120");
    return r;
}

Result Close(const QString &p)
{
    Result r;
    // VOQ and ZP have no branch here, so closing gives them an empty Result.
    if (p == QLatin1String("TEMB"))
        r.frames << ScreenFrames::IdClose();
    else if (p == QLatin1String("NEV"))
        r.frames << hex("e5fd2024d9");
    else if (p == QLatin1String("KX"))
        r.frames << hex("d511ff2d01aa");
    else if (p == QLatin1String("RU"))
        r.frames << hex("f5b5000000000300000000000000ad");
    else if (p == QLatin1String("WB"))
        r.frames << hex("ff15000000000a030000000000000000000000"
                        "0121");
    return r;
}

Result Config(const QString &p, const Inputs &in, int wallRows, int wallCols)
{
    Result r;
    QString &err = r.error;
    // Rows and columns are counted from 1; the nibble-packed protocols carry 1..15.
    const bool nibbles = p == QLatin1String("TEMB") || p == QLatin1String("KX");
    // The nibble-packed protocols hold at most 15; the others carry a full byte.
    const int posMax = nibbles ? 15 : 255;
    // A position past the wall's edge would land on another screen (NEV numbers positions
    // across the wall), so the wall bounds every maker's row and column.
    const int rowMax = std::min(posMax, wallRows);
    const int colMax = std::min(posMax, wallCols);
    // Refuses an empty wall (0 rows or 0 columns) before parsing anything. It reads the column
    // only if the row parsed, so err names the first bad field.
    auto position = [&](std::optional<int> *row, std::optional<int> *col) {
        if (rowMax < 1 || colMax < 1) {
            err = tr("The wall has no screens (%1 x %2)")
                      .arg(QString::number(wallRows), QString::number(wallCols));
            return false;
        }
        *row = number(p, Field::Row, in.row, 1, rowMax, 10, &err);
        if (*row)
            *col = number(p, Field::Column, in.column, 1, colMax, 10, &err);
        return row->has_value() && col->has_value();
    };
    std::optional<int> y, x;

    if (p == QLatin1String("TEMB")) {
        const auto i1 = number(p, Field::Id1, in.id1, 0, 255, 10, &err);
        // ID2 is read only when ID1 parsed, so err keeps the first failure.
        const auto i2 = i1 ? number(p, Field::Id2, in.id2, 0, 255, 10, &err) : std::nullopt;
        if (!i1 || !i2 || !position(&y, &x))
            return r;
        r.frames << ScreenFrames::IdConfig(*i1, *i2, *y, *x);
    } else if (p == QLatin1String("VOQ")) {
        const auto s = number(p, Field::Id1, in.id1, 0, 65535, 10, &err);
        if (!s)
            return r;
        // An empty second edit counts as 0. Since only k > 0 adds the identification-code frame, a
        // typed 0 also sends no such frame.
        std::optional<int> k = 0;
        if (!in.id2.trimmed().isEmpty())
            k = number(p, Field::Id2, in.id2, 0, 65535, 10, &err);
        if (!k || !position(&y, &x))
            return r;
        // The serial number is split high byte first: 12345 (0x3039) becomes 30 39.
        r.frames << bytes({0xC6, 0xFF, 0x23, *s >> 8, *s, 0xBB});
        if (*k > 0)
            r.frames << bytes({0xC6, 0xFF, 0x28, *k >> 8, *k, 0xBB});
        r.frames << bytes({0xC6, 0xFF, 0x20, *y, 0x01, 0xBB});
        r.frames << bytes({0xC6, 0xFF, 0x21, *x, 0x01, 0xBB});
    } else if (p == QLatin1String("NEV")) {
        const auto a = number(p, Field::Id1, in.id1, 0, 0xFFFFFF, 10, &err);
        if (!a || !position(&y, &x))
            return r;
        // The position number counts row by row across the wall and travels in one byte.
        const int pos = (*y - 1) * wallCols + *x;
        if (pos > 255) {
            err = tr("The position number (row - 1) x %1 + column must not exceed 255").arg(wallCols);
            return r;
        }
        // The address goes out as three bytes, high byte first, followed by wallCols and wallRows
        // as single bytes; Inv8 of these ten bytes is then appended.
        QByteArray f = bytes({0xEB, 0xFD, 0x20, 0x13, *a >> 16, *a >> 8, *a, pos, wallCols, wallRows});
        f.append(static_cast<char>(Inv8(f)));
        r.frames << f;
    } else if (p == QLatin1String("KX")) {
        const auto a = number(p, Field::Id1, in.id1, 0, 0xFFFF, 16, &err);
        if (!a || !position(&y, &x))
            return r;
        // Row in the high nibble, column in the low: row 2, column 3 gives 0x23. rowMax and colMax
        // are at most 15, which keeps each value inside one nibble.
        r.frames << bytes({0xD5, 0xFF, *a >> 8, *a, *y * 16 + *x, 0xAA});
    } else if (p == QLatin1String("ZP")) {
        const QString code = in.id1.trimmed();
        bool ascii = true;
        // Only printable ASCII without the space (0x21..0x7E) passes, so toLatin1() below turns
        // each character into exactly one byte.
        for (QChar c : code)
            ascii = ascii && c.unicode() > 0x20 && c.unicode() < 0x7F;
        if (code.size() != 6 || !ascii) {
            err = ZpLengthMessage();
            return r;
        }
        if (!position(&y, &x))
            return r;
        QByteArray f = hex("aabb0025000000000000ffff000000000000000210000000000c1000");
        f.append(code.toLatin1());
        f.append(byte(*y));
        f.append(byte(*x));
        f.append(static_cast<char>(Sum8(f)));
        r.frames << f;
    } else if (p == QLatin1String("RU")) {
        // Four hexadecimal digits carry the address, one digit a byte.
        const auto a = number(p, Field::Id1, in.id1, 0, 0xFFFF, 10, &err);
        if (!a || !position(&y, &x))
            return r;
        // The digits fill the four bytes starting from the first, and any unused places stay 0 at
        // the end: 255 gives "ff", which is sent as 0F 0F 00 00.
        const QString digits = QString::number(*a, 16);
        QByteArray f = hex("f5b5");
        for (int i = 0; i < 4; ++i)
            f.append(byte(i < digits.size() ? hexDigit(digits.at(i)) : 0));
        f.append(0x01);
        f.append(byte(*y));
        f.append(byte(*x));
        f.append(QByteArray(5, '\0'));
        // The Sum8 of the 14 bytes before it ends the 15-byte frame.
        f.append(static_cast<char>(Sum8(f)));
        r.frames << f;
    } else if (p == QLatin1String("WB")) {
        const auto a = number(p, Field::Id1, in.id1, 0, 65535, 10, &err);
        if (!a || !position(&y, &x))
            return r;
        QByteArray f = hex("ff15000000000a010000");
        f.append(byte(*a >> 8));
        f.append(byte(*a));
        f.append(byte(*y));
        f.append(byte(*x));
        f.append(QByteArray(5, '\0'));
        // Two checksum bytes, high byte first, computed over every byte before them.
        f.append(Sum16(f));
        r.frames << f;
    }
    return r;
}

} // namespace ScreenIds
