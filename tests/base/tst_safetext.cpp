/*
 * Checks SafeText::Escape, which turns raw bytes into one printable line of at most max kept
 * characters, with a note counting what was dropped. Each row gives bytes, a bound and the exact
 * text expected. The loop in escapes() also checks that no character below 0x20, and no 0x7f, ever
 * comes out.
 */
#include "base/SafeText.h"

#include <QtTest>

class TestSafeText : public QObject
{
    Q_OBJECT
private slots:
    void escapes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain reply") << QByteArray("<com,1>") << 64 << QStringLiteral("<com,1>");
        QTest::newRow("terminal escape")
            << QByteArray("\x1b[2J\x1b]0;x\x07") << 64 << QStringLiteral("\\x1b[2J\\x1b]0;x\\x07");
        QTest::newRow("line breaks cannot forge a line")
            << QByteArray("a\r\n2026-01-01 info wall.app: ok\tz") << 64
            << QStringLiteral("a\\r\\n2026-01-01 info wall.app: ok\\tz");
        QTest::newRow("nul and del") << QByteArray("a\0b\x7f", 4) << 64 << QStringLiteral("a\\x00b\\x7f");
        QTest::newRow("backslash is doubled") << QByteArray("\\x1b") << 64 << QStringLiteral("\\\\x1b");
        // The input is decoded as UTF-8 first, so the two bytes become one character and get a
        // single \x escape.
        QTest::newRow("c1 control") << QByteArray("\xc2\x9b"
                                                  "31m")
                                    << 64 << QStringLiteral("\\x9b31m");
        QTest::newRow("unicode line separator") << QByteArray("a\xe2\x80\xa8"
                                                              "b")
                                                << 64 << QStringLiteral("a\\u2028b");
        QTest::newRow("chinese is text") << QByteArray("大厅") << 64 << QStringLiteral("大厅");
        QTest::newRow("at the bound") << QByteArray(8, '>') << 8 << QStringLiteral(">>>>>>>>");
        // A bound of 8 keeps 8 characters and counts the rest: 1000 - 8 = 992.
        QTest::newRow("over the bound")
            << QByteArray(1000, '>') << 8 << QStringLiteral(">>>>>>>> ... (992 characters left out)");
        // With max 0 nothing is kept and both characters are counted, so only the note remains.
        QTest::newRow("no room at all")
            << QByteArray("\x1b\x1b") << 0 << QStringLiteral(" ... (2 characters left out)");
    }
    void escapes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, max);
        QFETCH(QString, shown);
        QCOMPARE(SafeText::Escape(bytes, max), shown);
        // Whatever came in, one line of printable text goes out.
        for (const QChar c : SafeText::Escape(bytes, max))
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(QString::number(c.unicode())));
    }
};

QTEST_GUILESS_MAIN(TestSafeText)
#include "tst_safetext.moc"
