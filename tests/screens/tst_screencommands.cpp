// The setting frames of the advanced, picture and subtitle dialogs, the firmware sequence and
// the subtitle transfer, all from the core builders.
#include "screens/ScreenCommands.h"
#include "screens/ScreenFrames.h"

#include <QtTest>

using namespace ScreenCommands;

namespace {
QString hexOf(const QByteArray &b)
{
    // Lowercase hex bytes separated by spaces, the form the expected strings use.
    return QString::fromLatin1(b.toHex(' '));
}
} // namespace

class TstScreenCommands : public QObject
{
    Q_OBJECT

private slots:
    void settingFrames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        // The area is turned into two address bytes, one for the first corner and one for the
        // last.
        QTest::addColumn<QList<int>>("area"); // first column, first row, last column, last row (from 0)
        QTest::addColumn<QString>("frame");
        // (column + 1) x 16 + (row + 1): row 0 column 0 gives 11, row 1 column 2 gives 32.
        QTest::newRow("8Bit, row 0 col 0 to row 1 col 2")
            << "advanced"
            << "lvds-8bit" << QList<int> {0, 0, 2, 1} << "d5 11 32 e4 01 aa";
        QTest::newRow("fan auto") << "advanced"
                                  << "fan-auto" << QList<int> {0, 0, 0, 0} << "d5 11 11 76 00 aa";
        QTest::newRow("fan on") << "advanced"
                                << "fan-on" << QList<int> {0, 0, 0, 0} << "d5 11 11 76 01 aa";
        // Area {1,1,1,1}: (1+1) x 16 + (1+1) = 0x22 for both corners.
        QTest::newRow("burn-in on") << "advanced"
                                    << "burn-on" << QList<int> {1, 1, 1, 1} << "d5 22 22 dd 01 aa";
        QTest::newRow("no-signal black")
            << "advanced"
            << "nosignal-black" << QList<int> {0, 0, 0, 0} << "d5 11 11 85 01 aa";
        QTest::newRow("no-signal blue") << "advanced"
                                        << "nosignal-blue" << QList<int> {0, 0, 0, 0} << "d5 11 11 85 00 aa";
        QTest::newRow("overscan vpos plus")
            << "advanced"
            << "overscan-vpos-plus" << QList<int> {0, 0, 0, 0} << "d5 11 11 bb 01 aa";
        QTest::newRow("overscan reset") << "advanced"
                                        << "overscan-reset" << QList<int> {0, 0, 0, 0} << "d5 11 11 bc 01 aa";
        QTest::newRow("mirror 1") << "advanced"
                                  << "mirror-1" << QList<int> {0, 0, 0, 0} << "d5 11 11 f6 01 aa";
        QTest::newRow("no-signal zoom 0")
            << "advanced"
            << "nosignal-zoom-0" << QList<int> {0, 0, 0, 0} << "d5 11 11 f8 00 aa";
        QTest::newRow("brightness plus, worked case")
            << "picture"
            << "brightness-plus" << QList<int> {0, 0, 0, 0} << "d5 11 11 31 01 aa";
        // Last corner column 3, row 2: 4 x 16 + 3 = 0x43.
        QTest::newRow("contrast minus") << "picture"
                                        << "contrast-minus" << QList<int> {0, 0, 3, 2} << "d5 11 43 30 00 aa";
        QTest::newRow("save") << "picture"
                              << "save" << QList<int> {0, 0, 0, 0} << "d5 11 11 70 01 aa";
        QTest::newRow("pwm plus") << "picture"
                                  << "pwm-plus" << QList<int> {0, 0, 0, 0} << "d5 11 11 e2 01 aa";
        QTest::newRow("subtitle rolling") << "subtitle"
                                          << "mode-rolling" << QList<int> {0, 0, 1, 1} << "d5 11 22 66 01 aa";
        QTest::newRow("subtitle top") << "subtitle"
                                      << "position-up" << QList<int> {0, 0, 0, 0} << "d5 11 11 63 01 aa";
    }

    void settingFrames()
    {
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QList<int>, area);
        QFETCH(QString, frame);
        // Any table name other than advanced or picture selects the subtitle table.
        const QList<Setting> &t = table == QLatin1String("advanced")  ? Advanced()
                                  : table == QLatin1String("picture") ? Picture()
                                                                      : Subtitle();
        const auto s = Find(t, name);
        // Find gives an empty result for an unknown name, so it is checked before s is read.
        QVERIFY(s);
        const auto f = SettingFrame({area[0], area[1], area[2], area[3]}, s->command, s->value);
        // SettingFrame gives no frame for an area out of reach, so it is checked before it is
        // read.
        QVERIFY(f);
        QCOMPARE(hexOf(*f), frame);
    }

    void tablesAreComplete()
    {
        // The exact counts catch an entry added to or dropped from a table.
        QCOMPARE(Advanced().size(), 34);
        QCOMPARE(Picture().size(), 28);
        QCOMPARE(Subtitle().size(), 17);
        QVERIFY(!Find(Advanced(), QStringLiteral("no-such")));
        // Names are unique within each table (wallctl looks them up by name).
        for (const QList<Setting> *t : {&Advanced(), &Picture(), &Subtitle()}) {
            QSet<QString> names;
            for (const Setting &s : *t)
                names.insert(QLatin1String(s.name));
            // The set is as large as the table only if no name repeats.
            QCOMPARE(names.size(), t->size());
        }
    }

    void colours()
    {
        const int minus[] = {1, 2, 3, 4, 5, 6, 0};
        for (int i = 0; i < 7; ++i) {
            // Without the flag the value is minus[i]; with it, 7 minus that. Index 0 gives 1 and
            // 6, index 6 gives 0 and 7.
            QCOMPARE(ColourValue(i, false), static_cast<unsigned char>(minus[i]));
            QCOMPARE(ColourValue(i, true), static_cast<unsigned char>(7 - minus[i]));
        }
        QCOMPARE(QLatin1String(Colours().last().name), QLatin1String("gray"));
        // Index 6 without the flag gives 0, the last byte before aa.
        QCOMPARE(hexOf(*SettingFrame({0, 0, 0, 0}, kColour, ColourValue(6, false))),
                 QStringLiteral("d5 11 11 94 00 aa"));
    }

    // An address byte names columns and rows 1 to 15; a selection beyond would wrap around and
    // address other screens, so nothing is built.
    void outOfReach()
    {
        // Column and row 14 give (14+1) x 16 + (14+1) = 0xFF, the last address that can still be
        // built.
        QVERIFY(SettingFrame({14, 14, 14, 14}, 49, 1));
        // 15 as the last column or the last row is refused.
        QVERIFY(!SettingFrame({0, 0, 15, 0}, 49, 1));
        QVERIFY(!SettingFrame({0, 0, 0, 15}, 49, 1));
        // The firmware sequence refuses an area out of reach in the same way.
        QVERIFY(!FirmwareSequence(Selection {0, 0, 20, 0}));
        QVERIFY(OutOfReachMessage().contains(QLatin1String("15")));
    }

    void firmwareSequence()
    {
        // Columns 0 to 1 of row 0 give first address 0x11 and last address (1+1) x 16 + 1 = 0x21.
        const auto steps = FirmwareSequence(Selection {0, 0, 1, 0});
        QVERIFY(steps);
        QCOMPARE(steps->size(), 3);
        const int pauses[] = {0, 500, 6000};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(steps->at(i).pauseMs, pauses[i]);
            // The three steps wait 0, 500 and 6000 ms, and the byte after c0 counts 0, 1, 2.
            QCOMPARE(hexOf(steps->at(i).frame), QStringLiteral("d5 11 21 c0 0%1 aa").arg(i));
        }
        QCOMPARE(hexOf(SubtitleSync()), QStringLiteral("d5 55 55 55 ff 55"));
    }

    // The limit counts UTF-16 units: a character beyond the basic plane is two of them and is
    // kept whole or left out whole. One line only: a line break is refused with its code.
    void subtitleFitAndRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fitUnits");    // units kept by the edit and sent
        QTest::addColumn<QString>("problem"); // a part of the refusal, empty when it can be sent
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two units
        const QString x59 = QString(59, QLatin1Char('x'));
        // 59 + 2 = 61 units is over 60, so the emoji is left out whole and 59 units remain.
        QTest::newRow("59 x and an emoji") << x59 + emoji << 59 << "61 characters";
        // 58 + 2 = 60 units fits exactly.
        QTest::newRow("58 x and an emoji") << QString(58, QLatin1Char('x')) + emoji << 60 << "";
        QTest::newRow("60 x and an emoji") << QString(60, QLatin1Char('x')) + emoji << 60 << "62 characters";
        // 30 emoji are exactly 60 units.
        QTest::newRow("30 emoji") << emoji.repeated(30) << 60 << "";
        QTest::newRow("31 emoji") << emoji.repeated(31) << 60 << "62 characters";
        // The fit only applies the length limit and keeps all 3 units. The refusal names the
        // character's code.
        QTest::newRow("line feed") << "A\nB" << 3 << "U+000A";
        // The refusal names the first break character, U+000D.
        QTest::newRow("carriage return") << "A\r\nB" << 4 << "U+000D";
        QTest::newRow("line separator") << QString::fromUtf8("A\xE2\x80\xA8"
                                                             "B")
                                        << 3 << "U+2028";
        QTest::newRow("tab") << "A\tB" << 3 << "U+0009";
        // Two Chinese characters are two units, well inside the limit, and are accepted.
        QTest::newRow("Chinese") << QString::fromUtf8("\xE6\xAC\xA2\xE8\xBF\x8E") << 2 << "";
    }

    void subtitleFitAndRefusals()
    {
        QFETCH(QString, text);
        QFETCH(int, fitUnits);
        QFETCH(QString, problem);
        const QString fit = ScreenFrames::SubtitleFit(text);
        // The fit is always a prefix of the text, and it never ends on a high surrogate, so no
        // emoji is split.
        QCOMPARE(fit, text.left(fitUnits));
        QVERIFY(fit.isEmpty() || !fit.back().isHighSurrogate());
        const QString e = SubtitleProblem(text);
        if (problem.isEmpty())
            QVERIFY2(e.isEmpty(), qPrintable(e));
        else
            QVERIFY2(e.contains(problem), qPrintable(e));
        // The packets carry the fitted text whole: its length in bytes, and it decodes back.
        const QList<QByteArray> packets = ScreenFrames::SubtitlePackets(text);
        // Byte 12 of the closing packet holds the fitted length in bytes, two per unit.
        QCOMPARE(static_cast<unsigned char>(packets.last()[12]), fitUnits * 2);
        QByteArray bytes;
        // Each packet before the closing one carries 12 bytes from offset 2. The first fitUnits x
        // 2 of them, low byte first, rebuild the UTF-16 text.
        for (int p = 0; p + 1 < packets.size(); ++p)
            bytes += packets.at(p).mid(2, 12);
        bytes.truncate(fitUnits * 2);
        QString decoded;
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            decoded.append(
                QChar(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
        QCOMPARE(decoded, fit);
    }

    void subtitleSixtyCharacters()
    {
        QString text;
        for (int i = 0; i < 60; ++i)
            text.append(QChar('A' + i % 26));
        const QList<QByteArray> packets = ScreenFrames::SubtitlePackets(text);
        // 60 units are 120 bytes, which fill ten packets of 12, plus one closing packet: 11.
        QCOMPARE(packets.size(), 11);
        QByteArray sums;
        for (int p = 0; p < 10; ++p) {
            const QByteArray &k = packets.at(p);
            QCOMPARE(k.size(), 15);
            QCOMPARE(static_cast<unsigned char>(k[0]), 0x37);
            // The second byte is the packet's byte offset into the text: 0, 12, 24 and on.
            QCOMPARE(static_cast<unsigned char>(k[1]), p * 12);
            int sum = p * 12;
            for (int i = 0; i < 12; ++i) {
                const int index = (p * 12 + i) / 2;
                // The letters are ASCII, so each unit's high byte, at an odd position, is 0.
                const int expected = (p * 12 + i) % 2 ? 0 : 'A' + index % 26;
                QCOMPARE(static_cast<unsigned char>(k[2 + i]), expected);
                sum += expected;
            }
            // The checksum adds the offset byte and the 12 data bytes and keeps the low 8 bits;
            // the leading 0x37 is left out.
            QCOMPARE(static_cast<unsigned char>(k[14]), sum & 0xFF);
            sums.append(k[14]);
        }
        const QByteArray closing = packets.last();
        QCOMPARE(hexOf(closing.mid(0, 2)), QStringLiteral("37 ff"));
        // The closing packet repeats the ten data checksums in bytes 2 to 11, then the length 120
        // in byte 12.
        QCOMPARE(closing.mid(2, 10), sums);
        QCOMPARE(static_cast<unsigned char>(closing[12]), 120);
        int sum = 0;
        // As in the data packets, the sum starts after the first byte and runs up to byte 13.
        for (int i = 1; i < 14; ++i)
            sum += static_cast<unsigned char>(closing[i]);
        QCOMPARE(static_cast<unsigned char>(closing[14]), sum & 0xFF);
    }
};

// These builders need no application object, so none is created.
QTEST_APPLESS_MAIN(TstScreenCommands)
#include "tst_screencommands.moc"
