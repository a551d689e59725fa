/*
 * Feeds edge-case replies to each parser and checks whether it accepts or refuses them. outcome
 * picks a parser by the reply's leading keyword and reduces its result to one string: "ok", "wrong
 * count" (refused with no reason) or the reason text. The bounds table pairs each reply with that
 * string, or with a piece the reason must contain. A separate test checks that a refusal quoting a
 * huge reply stays short.
 */
#include "link/ProcessorProtocol.h"

#include <QtTest>

using namespace ProcessorProtocol;

// Every reply field that becomes a size, a count or an index is checked before use: a reply
// with one such field out of bounds, or not a number, is refused whole with a reason; a reply
// of the wrong piece count is no reply of that kind and is refused without one.
class TestReplyBounds : public QObject
{
    Q_OBJECT

    // "ok" or the error text of the parser the reply's keyword names.
    static QString outcome(const QString &reply)
    {
        // The error starts empty, so a failed parse that leaves it empty shows the parser gave no
        // reason. This is the wrong-piece-count case.
        QString error;
        bool ok = false;
        // A reply matching none of the five prefixes leaves ok false and error empty, so it also
        // reports "wrong count".
        if (reply.startsWith(QLatin1String("<readcard")))
            ok = ParseReadCard(reply, &error).has_value();
        else if (reply.startsWith(QLatin1String("<readconfig")))
            ok = ParseReadConfig(reply, &error).has_value();
        else if (reply.startsWith(QLatin1String("<win_sync")))
            ok = ParseWinSync(reply, &error).has_value();
        else if (reply.startsWith(QLatin1String("<readver")))
            ok = ParseReadVer(reply, &error).has_value();
        else if (reply.startsWith(QLatin1String("<network_read")))
            ok = ParseNetworkRead(reply, &error).has_value();
        if (ok) {
            // A parser that accepts but still writes a reason gets its own outcome, so such a row
            // fails instead of passing as "ok".
            if (!error.isEmpty())
                return QStringLiteral("ok with an error text");
            return QStringLiteral("ok");
        }
        return error.isEmpty() ? QStringLiteral("wrong count") : error;
    }

private slots:
    void bounds_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected"); // "ok", "wrong count", or a piece of the error

        // Rows and columns from 1 to 64 are accepted. Below that, 0 rows or 65 columns are refused
        // with a reason naming which count is wrong.
        QTest::newRow("wall 1x1") << "<readconfig,1,1,1,0>"
                                  << "ok";
        QTest::newRow("wall 64x64") << "<readconfig,1,64,64,0>"
                                    << "ok";
        QTest::newRow("wall 100000 columns") << "<readconfig,1,100000,100000,0>"
                                             << "100000";
        QTest::newRow("wall 0 rows") << "<readconfig,1,4,0,0>"
                                     << "row count";
        QTest::newRow("wall 65 columns") << "<readconfig,1,65,4,0>"
                                         << "column count";
        // For a negative value, non-digits, or a value beyond int (99999999999), the reason quotes
        // the offending text.
        QTest::newRow("wall negative") << "<readconfig,1,-4,4,0>"
                                       << "-4";
        QTest::newRow("wall not a number") << "<readconfig,1,four,4,0>"
                                           << "four";
        QTest::newRow("wall past int") << "<readconfig,1,99999999999,4,0>"
                                       << "99999999999";
        QTest::newRow("wall short") << "<readconfig,1,4,4>"
                                    << "wrong count";

        // Window numbers 1 and 64 pass, while 0 and 65 are refused.
        QTest::newRow("window ok") << "<win_sync,64,5,0,1080,1920,1080>"
                                   << "ok";
        QTest::newRow("window 0") << "<win_sync,0,5,0,0,1920,1080>"
                                  << "window number";
        QTest::newRow("window 65") << "<win_sync,65,5,0,0,1920,1080>"
                                   << "window number";
        // Position and size are bounded separately. An x of -30 is accepted, since a window may
        // start left of the wall, but an x of 2147483647 and a y of -1048577 are refused.
        QTest::newRow("window huge x") << "<win_sync,1,5,2147483647,0,1920,1080>"
                                       << "2147483647";
        QTest::newRow("window left of the wall") << "<win_sync,1,5,-30,5,700,400>"
                                                 << "ok";
        QTest::newRow("window far above") << "<win_sync,1,5,0,-1048577,1920,1080>"
                                          << "-1048577";
        // A zero width or an int-sized height is refused. An empty pid is reported as a bad port.
        QTest::newRow("window zero width") << "<win_sync,1,5,0,0,0,1080>"
                                           << "width";
        QTest::newRow("window huge height") << "<win_sync,1,5,0,0,1920,2147483647>"
                                            << "height";
        QTest::newRow("window empty port") << "<win_sync,1,,0,0,1920,1080>"
                                           << "port";
        // "1x" is not read as 1: any trailing junk makes the number refused.
        QTest::newRow("window junk number") << "<win_sync,1x,5,0,0,1920,1080>"
                                            << "1x";

        // Input type 131 passes and 256 fails. A negative signal, or an empty or 33-character
        // port, is refused with a reason naming the first signal or first port.
        QTest::newRow("card ok") << "<readcard,1,131,1,1,2,0>"
                                 << "ok";
        QTest::newRow("card type 256") << "<readcard,1,256,1,1,2,0>"
                                       << "input type";
        QTest::newRow("card negative signal") << "<readcard,1,131,1,-1,2,0>"
                                              << "first signal";
        QTest::newRow("card empty port") << "<readcard,1,131,,1,2,0>"
                                         << "first port";
        QTest::newRow("card long port")
            << QStringLiteral("<readcard,1,131,%1,1,2,0>").arg(QString(33, 'p')) << "first port";
        // A 33-character card id, a 40-character slot and a 100-character address are each
        // refused.
        QTest::newRow("card long id")
            << QStringLiteral("<readcard,%1,131,1,1,2,0>").arg(QString(33, 'c')) << "card";

        QTest::newRow("version ok") << "<readver,main,V2.3.1>"
                                    << "ok";
        QTest::newRow("version slot too long")
            << QStringLiteral("<readver,%1,V1>").arg(QString(40, 's')) << "slot";
        QTest::newRow("network ok") << "<network_read,10.0.0.2,255.0.0.0,10.0.0.1,23>"
                                    << "ok";
        QTest::newRow("network long address")
            << QStringLiteral("<network_read,%1,255.0.0.0,10.0.0.1,23>").arg(QString(100, '1')) << "address";
    }
    void bounds()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        const QString got = outcome(reply);
        // "ok" and "wrong count" must match exactly. Any other expectation only needs to appear
        // inside the reason.
        if (expected == QLatin1String("ok") || expected == QLatin1String("wrong count"))
            QCOMPARE(got, expected);
        else
            QVERIFY2(got.contains(expected), qPrintable(got));
    }

    void refusalNamesTheReplyShortly()
    {
        // A reply of a screenful is named cut short, so a toast stays readable.
        QString error;
        // 5000 nines is far beyond int, so the column count is refused. The reason quotes the
        // reply, but must stay under 300 characters and show "..." where it was cut.
        QVERIFY(!ParseReadConfig(QStringLiteral("<readconfig,1,%1,4,0>").arg(QString(5000, '9')), &error));
        QVERIFY(error.size() < 300);
        QVERIFY(error.contains(QLatin1String("...")));
    }
};

QTEST_APPLESS_MAIN(TestReplyBounds)
#include "tst_replybounds.moc"
