/*
 * Checks the ProcessorProtocol builders, parsers and classifier against fixed texts. Some builders
 * return a QString and others a Built that carries text and error, which is why some checks read
 * .text. Each parser turns one reply into a struct only when its piece count matches, and Classify
 * maps any reply text to a ReplyKind.
 */
#include "link/ProcessorProtocol.h"

#include <QtTest>

using namespace ProcessorProtocol;

class TestProcessorProtocol : public QObject
{
    Q_OBJECT
private slots:
    void formats()
    {
        QCOMPARE(Com(), QStringLiteral("<com>"));
        QCOMPARE(ResGet(), QStringLiteral("<res_get>"));
        // The fields of New and Mov go out in argument order, each separated by one comma.
        QCOMPARE(New({1, QStringLiteral("3"), 2, 3840, 1080, 1920, 1080}).text,
                 QStringLiteral("<new,1,3,2,3840,1080,1920,1080>"));
        QCOMPARE(Mov({7, QStringLiteral("12"), 0, 0, 0, 100, 50}).text,
                 QStringLiteral("<mov,7,12,0,0,0,100,50>"));
        QCOMPARE(Shut(4), QStringLiteral("<shut,4>"));
        QCOMPARE(Layer(64), QStringLiteral("<layer,64>"));
        // MSet writes a trailing 1 that is not among its arguments.
        QCOMPARE(MSet(4, 3), QStringLiteral("<m_set,4,3,1>"));
        QCOMPARE(ResSet(15), QStringLiteral("<res_set,15>"));
        // Loop writes its first argument, then the list's size (3 here), then the items, so a
        // receiver can tell where the list ends.
        QCOMPARE(Loop(3, {1, 4, 7}), QStringLiteral("<loop,3,3,1,4,7>"));
        QCOMPARE(LoopStop(), QStringLiteral("<loop,0>"));
        QCOMPARE(GapSet(20, 10), QStringLiteral("<gap_set,20,10>"));
        QCOMPARE(NetworkSet(QStringLiteral("192.168.1.9"), QStringLiteral("255.255.255.0"),
                            QStringLiteral("192.168.1.1"), 23)
                     .text,
                 QStringLiteral("<network_set,192.168.1.9,255.255.255.0,192.168.1.1,23>"));
        QCOMPARE(Switch(QStringLiteral("2"), QStringLiteral("5")).text, QStringLiteral("<switch,2,5>"));
        // The EDID_Reset keyword keeps its capitals, unlike the other keywords.
        QCOMPARE(EdidReset(QStringLiteral("0")).text, QStringLiteral("<EDID_Reset,0>"));
    }

    // Each row puts one framing character ('<', '>' or ',') into a user field. Any of them would
    // split or end the command early if it were sent as it is.
    void userFieldsCannotBreakFraming_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("open") << QStringLiteral("1<clear");
        QTest::newRow("close") << QStringLiteral("1><clear>");
        QTest::newRow("comma") << QStringLiteral("1,2");
    }
    void userFieldsCannotBreakFraming()
    {
        QFETCH(QString, field);
        // A refused Built has empty text and an error naming the field. NetworkSet and BaudSet
        // must refuse the same field too.
        const Built b = Switch(QStringLiteral("1"), field);
        QVERIFY(!b.ok());
        QVERIFY(b.text.isEmpty());
        QVERIFY(b.error.contains(field));
        QVERIFY(!NetworkSet(field, QStringLiteral("m"), QStringLiteral("g"), 1).ok());
        QVERIFY(!BaudSet(field).ok());
    }

    void parsing()
    {
        // The six pieces after the keyword map in order to cardId, inputType, port1, signal1,
        // port2 and signal2. Five pieces are refused on the next check.
        auto card = ParseReadCard(QStringLiteral("<readcard,1,2,1_1,1,1_2,0>"));
        QVERIFY(card);
        QCOMPARE(card->cardId, QStringLiteral("1"));
        QCOMPARE(card->inputType, 2);
        QCOMPARE(card->port1, QStringLiteral("1_1"));
        QCOMPARE(card->signal1, 1);
        QCOMPARE(card->port2, QStringLiteral("1_2"));
        QCOMPARE(card->signal2, 0);
        QVERIFY(!ParseReadCard(QStringLiteral("<readcard,1,2,1_1,1,1_2>")));

        // The second piece is the column count and the third the row count, so 4,3 gives cols 4
        // and rows 3.
        auto cfg = ParseReadConfig(QStringLiteral("<readconfig,1,4,3,0>"));
        QVERIFY(cfg);
        QCOMPARE(cfg->rows, 3);
        QCOMPARE(cfg->cols, 4);
        QVERIFY(!ParseReadConfig(QStringLiteral("<readconfig,1,4,3>")));

        // After window and pid come x, y, width and height. Only y and height are checked here,
        // and both are 1080.
        auto win = ParseWinSync(QStringLiteral("<win_sync,2,5,0,1080,1920,1080>"));
        QVERIFY(win);
        QCOMPARE(win->window, 2);
        QCOMPARE(win->pid, QStringLiteral("5"));
        QCOMPARE(win->y, 1080);
        QCOMPARE(win->height, 1080);

        auto net = ParseNetworkRead(QStringLiteral("<network_read,10.0.0.2,255.0.0.0,10.0.0.1,23>"));
        QVERIFY(net);
        QCOMPARE(net->port, QStringLiteral("23"));
        QVERIFY(!ParseNetworkRead(QStringLiteral("<network_read,10.0.0.2,255.0.0.0,10.0.0.1>")));
        auto ver = ParseReadVer(QStringLiteral("<readver,2,V1.0>"));
        QVERIFY(ver);
        QCOMPARE(ver->slot, QStringLiteral("2"));
        // Empty pieces are kept: two commas make three pieces.
        QCOMPARE(Pieces(QStringLiteral("<a,,>")).size(), 3);
    }

    void classification_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");
        // The later "<readcard" decides the kind even though an unclosed "<win_sync" comes first.
        QTest::newRow("card") << QStringLiteral("<readcard,1,2,3,4,5,6>") << int(ReplyKind::ReadCard);
        QTest::newRow("card wins over win_sync")
            << QStringLiteral("<win_sync<readcard,1>") << int(ReplyKind::ReadCard);
        QTest::newRow("com") << QStringLiteral("<com,1>") << int(ReplyKind::Com);
        QTest::newRow("bare com is not the answer") << QStringLiteral("<com>") << int(ReplyKind::Unknown);
        QTest::newRow("edid trans") << QStringLiteral("<EDID_Trans,OK>") << int(ReplyKind::EdidTransOk);
        // A matrix answer has no brackets; it is classified from its plain text.
        QTest::newRow("matrix enable") << QStringLiteral("enable edid") << int(ReplyKind::EnableEdid);
        QTest::newRow("case sensitive") << QStringLiteral("<READCARD,1>") << int(ReplyKind::Unknown);
    }
    void classification()
    {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        // The data column holds ints, so the ReplyKind is cast to int for the comparison.
        QCOMPARE(int(Classify(reply)), kind);
    }
};

// No QApplication is created; the functions under test need no event loop.
QTEST_APPLESS_MAIN(TestProcessorProtocol)
#include "tst_processorprotocol.moc"
