// The screen ID commands of every manufacturer protocol, built from the typed values.
#include "screens/ScreenIds.h"

#include <QtTest>

using namespace ScreenIds;

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
// Renders each frame as lowercase hex with spaces and joins the frames with " | ", so one string
// comparison checks both the bytes and the number of frames. A result with no frames gives an
// empty string.
QString frames(const Result &r)
{
    QStringList out;
    for (const QByteArray &f : r.frames)
        out << QString::fromLatin1(f.toHex(' '));
    return out.join(QStringLiteral(" | "));
}
} // namespace

class TstScreenIds : public QObject
{
    Q_OBJECT

private slots:
    void checksums()
    {
        // The body is RU's worked frame from config_data: 0xF5 + 0xB5 + 1 + 2 + 3 + 4 + 1 + 1 + 2
        // = 440, and 440 mod 256 = 184 = 0xB8. So Sum8 keeps the low 8 bits of the byte sum.
        QCOMPARE(Sum8(hex("f5b5010203040101020000000000")), static_cast<unsigned char>(0xB8));
        // 0x01 + 0x02 = 3 and 255 - 3 = 252.
        QCOMPARE(Inv8(hex("0102")), static_cast<unsigned char>(252));
        // 0xFF + 0xFF + 0x02 = 512 = 0x0200, returned as two bytes with the high byte first.
        QCOMPARE(Sum16(hex("ffff02")), hex("0200"));
    }

    void fixedCommands_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("expected"); // empty: the protocol has no such command
        // The manufacturers' byte lists, as their manuals give them.
        const struct
        {
            const char *protocol, *button, *bytes;
        } rows[] = {
            {"TEMB", "query", "D5 55 55 55 AA 55"},
            {"RU", "query", "F5 B5 00 00 00 00 04 03 05 00 00 00 00 00 B6"},
            {"VOQ", "query", ""},
            {"TEMB", "build", "D5 55 55 55 55 55"},
            {"VOQ", "build", "C6 FF 22 00 00 BB"},
            {"NEV", "build", "E5 FD 20 23 DA"},
            {"KX", "build", "D5 11 FF 91 00 AA"},
            {"ZP", "build", "AA BB 00 19 00 00 00 00 00 00 FF FF 00 00 00 00 00 00 00 01 10 00 00 00 8D"},
            {"RU", "build", "F5 B5 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
            {"WB", "build", "FF 15 00 00 00 00 0A 02 00 00 00 00 00 00 00 00 00 00 00 01 20"},
            {"TEMB", "close", "D5 55 55 55 FF 55"},
            {"NEV", "close", "E5 FD 20 24 D9"},
            {"KX", "close", "D5 11 FF 2D 01 AA"},
            {"RU", "close", "F5 B5 00 00 00 00 03 00 00 00 00 00 00 00 AD"},
            {"WB", "close", "FF 15 00 00 00 00 0A 03 00 00 00 00 00 00 00 00 00 00 00 01 21"},
            {"ZP", "close", ""},
            {"OTHER", "build", ""},
        };
        // Each row is named after its protocol and button. Its spaced byte text becomes bytes, and
        // an empty text stays empty.
        for (const auto &r : rows)
            QTest::addRow("%s %s", r.protocol, r.button)
                << QString::fromLatin1(r.protocol) << QString::fromLatin1(r.button)
                << QByteArray::fromHex(QByteArray(r.bytes).replace(' ', ""));
    }

    void fixedCommands()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, button);
        QFETCH(QByteArray, expected);
        // A wall of 3 rows and 5 columns (RU's query carries it).
        const Result r = button == QLatin1String("query")   ? Query(protocol, 3, 5)
                         : button == QLatin1String("build") ? Build(protocol)
                                                            : Close(protocol);
        // A command the protocol does not have is still a success with no frames, never an error.
        // ok() is required on every row, ZP close and OTHER build included.
        QVERIFY(r.ok());
        // The expected bytes are put in the same spaced lowercase form that frames() gives, so an
        // empty expected array must meet a result with no frames.
        QCOMPARE(frames(r), expected.isEmpty() ? QString() : QString::fromLatin1(expected.toHex(' ')));
    }

    void config_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QStringList>("inputs"); // id1, id2, row, column
        QTest::addColumn<QString>("expected");   // frames, " | " between them
        QTest::addColumn<int>("wallRows");
        QTest::addColumn<int>("wallCols");
        // Registers one row per call. The last two arguments are the wall size handed to Config.
        auto add = [](const char *name, const char *p, QStringList in, const char *out, int rows = 2,
                      int cols = 3) {
            QTest::newRow(name) << QString::fromLatin1(p) << in << QString::fromLatin1(out) << rows << cols;
        };
        // Wall: 2 rows, 3 columns unless given.
        add("TEMB worked case", "TEMB", {"1", "2", "3", "4"}, "d5 01 02 fe 34 fd", 4, 5);
        // 4660 is 0x1234, sent high byte first after 0x23. Without a second code VOQ sends three
        // frames: row 2 in the 0x20 frame, then column 3 in the 0x21 frame.
        add("VOQ without second code", "VOQ", {"4660", "", "2", "3"},
            "c6 ff 23 12 34 bb | c6 ff 20 02 01 bb | c6 ff 21 03 01 bb");
        // A second code adds a fourth frame, 0x28 with the code as two bytes (7 gives 00 07),
        // between the ID frame and the position frames.
        add("VOQ with second code", "VOQ", {"65535", "7", "1", "1"},
            "c6 ff 23 ff ff bb | c6 ff 28 00 07 bb | c6 ff 20 01 01 bb | c6 ff 21 01 01 bb");
        // A second code of 0 counts as absent, so the frames match the case with no second code.
        add("VOQ second code 0 is left out", "VOQ", {"1", "0", "1", "1"},
            "c6 ff 23 00 01 bb | c6 ff 20 01 01 bb | c6 ff 21 01 01 bb");
        // P = (2 - 1) * 3 + 1 = 4; S = 255 - low8(sum).
        add("NEV position on a 2x3 wall", "NEV", {"123456", "", "2", "1"},
            "eb fd 20 13 01 e2 40 04 03 02 b8");
        // The ID is read as hex, so "1a2b" becomes the bytes 1a 2b. Row 2 and column 3 share one
        // byte, with the row in the high nibble: 0x23.
        add("KX address in hex", "KX", {"1a2b", "", "2", "3"}, "d5 ff 1a 2b 23 aa");
        // The six characters go out as their ASCII codes, '1' to '6' as 0x31 to 0x36, followed by
        // row 1 and column 2 as whole bytes.
        add("ZP six characters", "ZP", {"123456", "", "1", "2"},
            "aa bb 00 25 00 00 00 00 00 00 ff ff 00 00 00 00 00 00 00 02 10 00 00 00 00 0c 10 00 "
            "31 32 33 34 35 36 01 02 ee");
        // Each hex digit of 4660 = 0x1234 takes its own byte, giving 01 02 03 04. The checksum is
        // the 0xB8 traced in checksums().
        add("RU worked case", "RU", {"4660", "", "1", "2"}, "f5 b5 01 02 03 04 01 01 02 00 00 00 00 00 b8");
        // 255 = 0xFF has only two hex digits. They fill the first two digit bytes and the rest
        // stay 00, so the digits are not right-aligned.
        add("RU 255 gives digits f f", "RU", {"255", "", "1", "1"},
            "f5 b5 0f 0f 00 00 01 01 01 00 00 00 00 00 cb");
        // The 3 x 4 wall lets row 3, column 4 through. 4660 goes out as 12 34, and the last two
        // bytes are the Sum16 of everything before them.
        add("WB with sum16", "WB", {"4660", "", "3", "4"},
            "ff 15 00 00 00 00 0a 01 00 00 12 34 03 04 00 00 00 00 00 01 6c", 3, 4);
        // Row 2, column 3 is the last screen of a 2 x 3 wall: P = (2 - 1) * 3 + 3 = 6. The address
        // 1 fills three bytes as 00 00 01, just as 123456 = 0x01E240 gives 01 e2 40 in the earlier
        // NEV row.
        add("NEV last screen of the wall", "NEV", {"1", "", "2", "3"}, "eb fd 20 13 00 00 01 06 03 02 d8");
    }

    void config()
    {
        QFETCH(QString, protocol);
        QFETCH(QStringList, inputs);
        QFETCH(QString, expected);
        QFETCH(int, wallRows);
        QFETCH(int, wallCols);
        // Config takes the four form inputs in the order ID1, ID2, row, column, followed by the
        // wall size.
        const Result r = Config(protocol, {inputs[0], inputs[1], inputs[2], inputs[3]}, wallRows, wallCols);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(frames(r), expected);
        // Every checksum is what its rule says of the bytes before it.
        for (const QByteArray &f : r.frames) {
            // For NEV, ZP and RU the last byte is a one-byte checksum. WB's check takes two bytes
            // and cuts them off itself below.
            const QByteArray body = f.left(f.size() - 1);
            // Frames of TEMB, VOQ and KX have no checksum rule checked here.
            if (protocol == QLatin1String("NEV"))
                QCOMPARE(static_cast<unsigned char>(f.back()), Inv8(body));
            else if (protocol == QLatin1String("ZP") || protocol == QLatin1String("RU"))
                QCOMPARE(static_cast<unsigned char>(f.back()), Sum8(body));
            else if (protocol == QLatin1String("WB"))
                QCOMPARE(f.right(2), Sum16(f.left(f.size() - 2)));
        }
    }

    // Values that do not fit the bytes that carry them are refused with a message that names the
    // field and the limit; nothing is sent.
    void refused_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message"); // a part of the message
        QTest::addColumn<int>("wallRows");
        QTest::addColumn<int>("wallCols");
        auto add = [](const char *name, const char *p, QStringList in, const char *msg, int rows = 2,
                      int cols = 3) {
            // QString::fromUtf8 keeps the Chinese message fragments intact, which the Latin-1
            // conversion used for the names would not.
            QTest::newRow(name) << QString::fromLatin1(p) << in << QString::fromUtf8(msg) << rows << cols;
        };
        // 65536 is one past the largest two-byte value, and the message only has to give the
        // range.
        add("VOQ serial above 65535", "VOQ", {"65536", "", "1", "1"}, "0..65535");
        add("VOQ code above 65535", "VOQ", {"1", "70000", "1", "1"}, "ID2 (identification code)");
        // ID1 is limited to one byte, and the message quotes the text as it was entered.
        add("TEMB id above 255", "TEMB", {"256", "1", "1", "1"},
            "ID1: \"256\" is not a number in the range 0..255");
        // A 20 x 20 wall keeps row 16 inside the wall, so the refusal comes from TEMB's own 1..15
        // row limit.
        add("TEMB row above 15", "TEMB", {"1", "1", "16", "1"},
            "ScreenRow: \"16\" is not a number in the range 1..15", 20, 20);
        // Columns count from 1, so 0 is refused.
        add("TEMB column 0", "TEMB", {"1", "1", "1", "0"}, "ScreenCol");
        add("not a number", "WB", {"12a", "", "1", "1"}, "\"12a\"");
        add("empty field", "TEMB", {"", "1", "1", "1"}, "ID1");
        // KX parses ID1 as hexadecimal, and 'g' is not a hex digit.
        add("KX not hex", "KX", {"12g4", "", "1", "1"}, "hexadecimal");
        // 0x10000 would need a third byte.
        add("KX wider than two bytes", "KX", {"10000", "", "1", "1"}, "0..FFFF");
        // 16777216 is 2^24, one past what three bytes can hold.
        add("NEV address wider than three bytes", "NEV", {"16777216", "", "1", "1"}, "0..16777215");
        // On a 200 x 3 wall, row 200, column 3 gives P = 199 * 3 + 3 = 600, which is past the one
        // byte that carries it.
        add("NEV position above 255", "NEV", {"1", "", "200", "3"}, "255", 200, 3);
        // A position past the wall's edge would address another screen: refused for every maker.
        for (const char *p : {"TEMB", "VOQ", "NEV", "KX", "ZP", "RU", "WB"}) {
            const QByteArray name(p);
            // Each protocol gets an ID1 its own rules accept: hex for KX, six characters for ZP,
            // at most 255 for TEMB. That leaves the position as the only fault.
            const char *id1 = name == "KX" ? "1a" : name == "ZP" ? "123456" : name == "TEMB" ? "12" : "1234";
            // On the default 2 x 3 wall, column 4 and row 3 are each one past the edge.
            add(qPrintable(QStringLiteral("%1 column past the wall").arg(p)), p, {id1, "1", "1", "4"},
                "ScreenCol: \"4\" is not a number in the range 1..3");
            add(qPrintable(QStringLiteral("%1 row past the wall").arg(p)), p, {id1, "1", "3", "1"},
                "ScreenRow: \"3\" is not a number in the range 1..2");
        }
        // Row 5 and column 9 are both outside the wall, but the message is only required to name
        // the row.
        add("NEV far outside", "NEV", {"1", "", "5", "9"}, "ScreenRow");
        // With a 0 x 0 wall no position can be valid, and the message shows the wall size.
        add("no wall", "WB", {"1", "", "1", "1"}, "0 x 0", 0, 0);
        add("RU wider than four digits", "RU", {"65536", "", "1", "1"}, "0..65535");
        // Five characters, seven characters, and six characters that include a non-ASCII one all
        // get the same message. So the length alone does not decide.
        add("ZP five characters", "ZP", {"12345", "", "1", "1"}, "地址码错误，地址码为6位数字");
        add("ZP seven characters", "ZP", {"1234567", "", "1", "1"}, "地址码错误，地址码为6位数字");
        add("ZP non-ASCII", "ZP", {"12345é", "", "1", "1"}, "地址码错误，地址码为6位数字");
        // A minus sign is refused with the range, not treated as a non-number.
        add("negative", "WB", {"-1", "", "1", "1"}, "0..65535");
    }

    void refused()
    {
        QFETCH(QString, protocol);
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        QFETCH(int, wallRows);
        QFETCH(int, wallCols);
        const Result r = Config(protocol, {inputs[0], inputs[1], inputs[2], inputs[3]}, wallRows, wallCols);
        QVERIFY(!r.ok());
        // A refusal returns no frames at all, not a partial set.
        QVERIFY(r.frames.isEmpty());
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
    }

    void formsAndNames()
    {
        // The full list and its order are both checked.
        QCOMPARE(Protocols(), (QStringList {"TEMB", "VOQ", "NEV", "KX", "ZP", "RU", "WB"}));
        // TEMB's form offers a second ID field; KX's does not.
        QVERIFY(FormFor(QStringLiteral("TEMB")).id2);
        QVERIFY(!FormFor(QStringLiteral("KX")).id2);
        QCOMPARE(FormFor(QStringLiteral("VOQ")).placeholder2, QStringLiteral("可选识别码，默认不填"));
        QCOMPARE(FormFor(QStringLiteral("ZP")).placeholder1, QStringLiteral("请输入6位数地址码"));
        QCOMPARE(FormFor(QStringLiteral("KX")).placeholder1, QStringLiteral("请输入4位数地址码"));
        // A TEMB protocol saved under another name still gets TEMB's commands.
        QCOMPARE(Resolve(QStringLiteral("Hall A"), QStringLiteral("TEMB")), QStringLiteral("TEMB"));
        // A name that is itself a protocol keeps its own commands, even when it is saved with TEMB
        // as its base.
        QCOMPARE(Resolve(QStringLiteral("VOQ"), QStringLiteral("TEMB")), QStringLiteral("VOQ"));
        // An unknown name whose base is itself resolves to itself.
        QCOMPARE(Resolve(QStringLiteral("Mine"), QStringLiteral("Mine")), QStringLiteral("Mine"));
    }
};

// No application object is created, since every call here works only on values.
QTEST_APPLESS_MAIN(TstScreenIds)
#include "tst_screenids.moc"
