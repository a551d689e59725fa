/*
 * Checks the screen frame builders against fixed byte strings, the frame decoder on frames those
 * builders make and on malformed input, and the subtitle path from text to packets and back.
 * Builders and decoder meet in decode, where frames from PowerFrame, Frame and the Id builders are
 * read back into a kind and its fields. The subtitle tests chain SubtitlePackets, DecodeSubtitle
 * and SubtitleAssembler::feed, one packet at a time, and check the assembler's last result. Every
 * case is data driven: each _data function holds the rows and its partner runs them.
 * QTEST_APPLESS_MAIN builds no application object, since nothing here needs widgets.
 */
#include "screens/ScreenFrames.h"

#include <QtTest>

using namespace ScreenFrames;

class TstScreenFrames : public QObject
{
    Q_OBJECT

private slots:
    void builders_data();
    void builders();
    void decode_data();
    void decode();
    void decodeRefuses_data();
    void decodeRefuses();
    void subtitlePackets_data();
    void subtitlePackets();
    void subtitleRoundTrip_data();
    void subtitleRoundTrip();
    void subtitleDamage_data();
    void subtitleDamage();
};

void TstScreenFrames::builders_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    // The Address arguments are checked only through the bytes they produce; each row pins the
    // exact frame one builder emits.
    QTest::newRow("open screen column 2 row 3")
        << PowerFrame(Address(1, 2), true) << QByteArray::fromHex("d523231001aa");
    QTest::newRow("close screen") << PowerFrame(Address(0, 0), false) << QByteArray::fromHex("d511111000aa");
    QTest::newRow("all screens HDMI") << InputAllFrame(5) << QByteArray::fromHex("d511ff2105aa");
    QTest::newRow("brightness plus") << Frame(Address(0, 0), Address(0, 0), 49, 1)
                                     << QByteArray::fromHex("d511113101aa");
    QTest::newRow("frame effect") << Frame(Address(0, 0), Address(1, 1), FrameHorizontal, 40)
                                  << QByteArray::fromHex("d511225a28aa");
    QTest::newRow("ID config") << IdConfig(1, 2, 3, 4) << QByteArray::fromHex("d50102fe34fd");
    QTest::newRow("ID query") << IdQuery() << QByteArray::fromHex("d5555555aa55");
    QTest::newRow("ID show") << IdShow() << QByteArray::fromHex("d55555555555");
    QTest::newRow("ID close") << IdClose() << QByteArray::fromHex("d5555555ff55");
}

void TstScreenFrames::builders()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex, so a failing row prints readable bytes instead of raw data.
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
}

void TstScreenFrames::decode_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("fields"); // first, last, function, value or id1, id2, row, column
    QTest::addColumn<QString>("meaning");
    // PowerFrame is given a single address here, and the decoder reports it as both first and last
    // of the range.
    QTest::newRow("power on") << PowerFrame(0x23, true) << int(Decoded::Command)
                              << QList<int> {0x23, 0x23, 0x10, 1}
                              << QStringLiteral("power on screens 23..23");
    QTest::newRow("contrast minus") << Frame(0x11, 0x24, 48, 0) << int(Decoded::Command)
                                    << QList<int> {0x11, 0x24, 48, 0}
                                    << QStringLiteral("contrast -1 screens 11..24");
    // A function number the decoder has no name for still decodes as a Command, and meaning falls
    // back to printing the number and value.
    QTest::newRow("unknown function")
        << Frame(0x11, 0x11, 7, 3) << int(Decoded::Command) << QList<int> {0x11, 0x11, 7, 3}
        << QStringLiteral("function 7 3 screens 11..11");
    QTest::newRow("ID config") << IdConfig(1, 2, 3, 4) << int(Decoded::IdConfig) << QList<int> {1, 2, 3, 4}
                               << QStringLiteral("screen ID set 1,2 at row 3 column 4");
    // With meaning left empty, only the kind and the fields are checked for this row.
    QTest::newRow("ID config ending in AA")
        << IdConfig(1, 0x55, 1, 1) << int(Decoded::IdConfig) << QList<int> {1, 0x55, 1, 1} << QString();
    QTest::newRow("ID query") << IdQuery() << int(Decoded::IdQuery) << QList<int>()
                              << QStringLiteral("screen ID query");
    // The KX rows are given as literal bytes; the show row lists no fields, so only its kind is
    // compared.
    QTest::newRow("KX show") << QByteArray::fromHex("d511ff9100aa") << int(Decoded::KxIdShow) << QList<int>()
                             << QString();
    QTest::newRow("KX config") << QByteArray::fromHex("d5ff12342aaa") << int(Decoded::KxIdConfig)
                               << QList<int> {0x1234, 0, 2, 10}
                               << QStringLiteral("KX screen ID set 1234 at row 2 column 10");
}

void TstScreenFrames::decode()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(QList<int>, fields);
    QFETCH(QString, meaning);
    const std::optional<Decoded> d = Decode(frame);
    QVERIFY(d.has_value());
    QCOMPARE(int(d->kind), kind);
    // Command rows compare range, function and value; other kinds compare the ID fields only when
    // the row lists any.
    if (kind == Decoded::Command)
        QCOMPARE((QList<int> {d->first, d->last, d->function, d->value}), fields);
    else if (!fields.isEmpty())
        QCOMPARE((QList<int> {d->id1, d->id2, d->row, d->column}), fields);
    if (!meaning.isEmpty())
        QCOMPARE(d->meaning(), meaning);
}

void TstScreenFrames::decodeRefuses_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("short") << QByteArray::fromHex("d511111001");
    QTest::newRow("long") << QByteArray::fromHex("d511111001aa00");
    QTest::newRow("wrong head") << QByteArray::fromHex("d411111001aa");
    QTest::newRow("no tail, no complements") << QByteArray::fromHex("d511111001ab");
    // Bytes shaped like the ID frames but carrying a value the decoder does not know are refused
    // instead of being read as a command.
    QTest::newRow("ID-like with unknown fifth byte") << QByteArray::fromHex("d55555551255");
}

void TstScreenFrames::decodeRefuses()
{
    QFETCH(QByteArray, frame);
    QVERIFY(!Decode(frame).has_value());
}

void TstScreenFrames::subtitlePackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QByteArray>>("packets");
    QTest::newRow("AB") << QStringLiteral("AB")
                        << QList<QByteArray> {QByteArray::fromHex("370041004200000000000000000083"),
                                              QByteArray::fromHex("37ff83000000000000000000040086")};
    // Empty text still yields one packet, the closing one.
    QTest::newRow("empty") << QString()
                           << QList<QByteArray> {QByteArray::fromHex("37ff000000000000000000000000ff")};
    QTest::newRow("7 characters") << QStringLiteral("abcdefg")
                                  << QList<QByteArray> {
                                         QByteArray::fromHex("370061006200630064006500660055"),
                                         QByteArray::fromHex("370c67000000000000000000000073"),
                                         QByteArray::fromHex("37ff557300000000000000000e00d5")};
}

void TstScreenFrames::subtitlePackets()
{
    QFETCH(QString, text);
    QFETCH(QList<QByteArray>, packets);
    const QList<QByteArray> built = SubtitlePackets(text);
    // The count is compared first, so a wrong number of packets fails before the loop indexes past
    // the shorter list.
    QCOMPARE(built.size(), packets.size());
    for (int i = 0; i < built.size(); ++i)
        QCOMPARE(built[i].toHex(' '), packets[i].toHex(' '));
}

void TstScreenFrames::subtitleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("packetCount");
    // The counts fit one text packet per six characters plus the closing packet: 7 characters give
    // 2+1, 4 give 1+1, 60 give 10+1.
    QTest::newRow("ASCII") << QStringLiteral("Welcome") << QStringLiteral("Welcome") << 3;
    QTest::newRow("Chinese") << QStringLiteral("欢迎光临") << QStringLiteral("欢迎光临") << 2;
    QTest::newRow("60 characters") << QString(60, QLatin1Char('x')) << QString(60, QLatin1Char('x')) << 11;
    // The 70 characters are cut to 60 before packing, so the count matches the 60-character row.
    QTest::newRow("cut at 60") << QString(70, QLatin1Char('y')) << QString(60, QLatin1Char('y')) << 11;
    QTest::newRow("empty") << QString() << QString() << 1;
}

void TstScreenFrames::subtitleRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, received);
    QFETCH(int, packetCount);
    const QList<QByteArray> packets = SubtitlePackets(text);
    QCOMPARE(packets.size(), packetCount);
    SubtitleAssembler a;
    SubtitleAssembler::Result r;
    // Each packet must decode with a good checksum; only the last one is marked closing, and the
    // assembler reports complete only after it.
    for (int i = 0; i < packets.size(); ++i) {
        const std::optional<SubtitlePacket> p = DecodeSubtitle(packets[i]);
        QVERIFY(p.has_value());
        QVERIFY(p->checksumOk);
        QCOMPARE(p->closing, i == packets.size() - 1);
        r = a.feed(*p);
        QCOMPARE(r.complete, i == packets.size() - 1);
    }
    // r holds the result of the last feed, the only one that carries the text.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.text, received);
}

void TstScreenFrames::subtitleDamage_data()
{
    QTest::addColumn<int>("packet");  // which packet to change, -1 none
    QTest::addColumn<int>("byte");    // which byte
    QTest::addColumn<bool>("dropIt"); // leave the packet out instead
    QTest::addColumn<QString>("error");
    // Flipping the low bit of byte 5 in packet 1 spoils that text packet's checksum.
    QTest::newRow("text byte flipped") << 1 << 5 << false << QStringLiteral("text packet checksum mismatch");
    QTest::newRow("closing sum flipped")
        << 2 << 14 << false << QStringLiteral("closing packet checksum mismatch");
    // Packet 1 is removed, so the assembler meets the closing packet one text packet short and
    // names the missing one.
    QTest::newRow("packet missing") << 1 << 0 << true << QStringLiteral("packet 1 missing");
}

void TstScreenFrames::subtitleDamage()
{
    QFETCH(int, packet);
    QFETCH(int, byte);
    QFETCH(bool, dropIt);
    QFETCH(QString, error);
    QList<QByteArray> packets = SubtitlePackets(QStringLiteral("Hello wall")); // 20 bytes, 2 packets
    // This text gives three packets, and the rows index into them by position.
    QCOMPARE(packets.size(), 3);
    if (dropIt)
        packets.removeAt(packet);
    else
        packets[packet][byte] = static_cast<char>(packets[packet][byte] ^ 0x01);
    SubtitleAssembler a;
    SubtitleAssembler::Result r;
    for (const QByteArray &b : packets)
        r = a.feed(*DecodeSubtitle(b));
    // A damaged or short transfer still ends with complete set, the failure being reported through
    // ok and error.
    QVERIFY(r.complete);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
    // The assembler starts afresh: the next good transfer goes through.
    for (const QByteArray &b : SubtitlePackets(QStringLiteral("OK")))
        r = a.feed(*DecodeSubtitle(b));
    QVERIFY(r.ok);
    QCOMPARE(r.text, QStringLiteral("OK"));
}

QTEST_APPLESS_MAIN(TstScreenFrames)
#include "tst_screenframes.moc"
