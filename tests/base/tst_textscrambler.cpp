/*
 * Checks the text scrambler, the local codec and password hashing. roundTrip compares Scramble
 * with a fixed expected output where the row gives one, and in every row checks that Unscramble
 * restores the text. unscrambleRules covers malformed input, codecIsGbkBothWays checks the codec
 * in both directions, and the password cases check the hash format, salting, refusal of malformed
 * strings and the cap on iterations.
 */
#include "base/LocalCodec.h"
#include "base/Passwords.h"
#include "base/TextScrambler.h"

#include <QtTest>

class TestTextScrambler : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrambled");
        // "abc" -> 0a 09 08 -> "CgkI"
        QTest::newRow("ascii") << QStringLiteral("abc") << QStringLiteral("CgkI");
        QTest::newRow("empty") << QString() << QString();
        // Chinese goes through GBK: 中 = d6 d0, 文 = ce c4; XOR 6b -> bd bb a5 af
        QTest::newRow("chinese") << QStringLiteral("中文")
                                 << QString::fromLatin1(QByteArray::fromHex("bdbba5af").toBase64());
        // An empty expected value here means only the round trip is checked; the condition in
        // roundTrip tells this row apart from the empty-text row.
        QTest::newRow("xml") << QStringLiteral("<Protocol name=\"TEMB\"/>") << QString();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrambled);
        const QString s = TextScrambler::Scramble(text);
        // Empty text must scramble to empty, while other rows with an empty expectation skip the
        // exact comparison.
        if (!scrambled.isEmpty() || text.isEmpty())
            QCOMPARE(s, scrambled);
        // Scrambled text must not contain a line break, so it fits on one line.
        QVERIFY(!s.contains(QLatin1Char('\n')));
        QCOMPARE(TextScrambler::Unscramble(s), text);
    }

    void unscrambleRules_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Characters outside the alphabet (newline, space and "!") are dropped before decoding,
        // which leaves the same four characters as the ascii row.
        QTest::newRow("outside alphabet skipped") << QStringLiteral("Cg\nk I!") << QStringLiteral("abc");
        // After dropping, a length that is not a multiple of 4 gives an empty result rather than a
        // partial one.
        QTest::newRow("length not multiple of 4") << QStringLiteral("CgkIC") << QString();
        QTest::newRow("only junk") << QStringLiteral("!!!") << QString();
    }
    void unscrambleRules()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(TextScrambler::Unscramble(input), expected);
    }

    void codecIsGbkBothWays()
    {
        QCOMPARE(LocalCodec::fromUnicode(QStringLiteral("中文")).toHex(), QByteArray("d6d0cec4"));
        QCOMPARE(LocalCodec::toUnicode(QByteArray::fromHex("d6d0cec4")), QStringLiteral("中文"));
        QCOMPARE(LocalCodec::fromUnicode(QStringLiteral("<com>")), QByteArray("<com>"));
    }

    void passwordHashes()
    {
        const QString h = Passwords::Hash(QStringLiteral("s3cret!"));
        QVERIFY(h.startsWith(QLatin1String("pbkdf2-sha256$")));
        QVERIFY(!h.contains(QLatin1String("s3cret")));
        QVERIFY(Passwords::Verify(QStringLiteral("s3cret!"), h));
        QVERIFY(!Passwords::Verify(QStringLiteral("s3cret"), h));
        // Two hashes of the same password differ, so each Hash call must pick a new salt.
        QVERIFY(Passwords::Hash(QStringLiteral("s3cret!")) != h); // salted
        QVERIFY(!Passwords::Verify(QStringLiteral("x"), QStringLiteral("garbage")));
        // A well-formed string whose iteration count is this large must be refused, whatever its
        // salt and hash fields hold.
        QVERIFY(!Passwords::Verify(QStringLiteral("x"), QStringLiteral("pbkdf2-sha256$999999999$AA==$AA==")));
        // The shipped defaults (README): operator, admin, factory.
        QVERIFY(Passwords::Verify(QStringLiteral("operator"), Passwords::DefaultReferenceHash(1)));
        QVERIFY(Passwords::Verify(QStringLiteral("admin"), Passwords::DefaultReferenceHash(2)));
        QVERIFY(Passwords::Verify(QStringLiteral("factory"), Passwords::DefaultReferenceHash(3)));
        // A password checked against another role's reference hash must fail.
        QVERIFY(!Passwords::Verify(QStringLiteral("admin"), Passwords::DefaultReferenceHash(1)));
    }

    void iterationsAreCapped_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the cap") << Passwords::kMaxIterations << true;
        QTest::newRow("one above") << Passwords::kMaxIterations + 1 << false;
        QTest::newRow("a tampered file's ten million") << 10000000 << false;
    }
    void iterationsAreCapped()
    {
        // A correct hash, but one that would take too long to check, is refused unchecked.
        QFETCH(int, iterations);
        QFETCH(bool, accepted);
        const QByteArray salt("0123456789abcdef");
        // Counts up to one above the cap are hashed for real, so the hash is correct and only the
        // count decides; larger counts get a well-formed string built by hand with a 32-byte
        // filler hash, so the test never computes that many iterations.
        const QString stored = iterations <= Passwords::kMaxIterations + 1
                                   ? Passwords::HashWithSalt(QStringLiteral("pw"), salt, iterations)
                                   : QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                         .arg(iterations)
                                         .arg(QString::fromLatin1(salt.toBase64()),
                                              QString::fromLatin1(QByteArray(32, 'k').toBase64()));
        // At kMaxIterations the correct hash is accepted, and one iteration more refuses an
        // equally correct hash.
        QCOMPARE(Passwords::Verify(QStringLiteral("pw"), stored), accepted);
    }
};

QTEST_GUILESS_MAIN(TestTextScrambler)
#include "tst_textscrambler.moc"
