// Rules the sources themselves are held to, checked over the files of this tree.
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {

// Index just past the ")" that closes the "(" at open, skipping string and character literals.
qsizetype closingParen(const QString &text, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// Line numbers of every ".arg(...)" followed, across spaces and line breaks, by another
// ".arg(". A chained call reads placeholders out of the text the one before it put in: a
// value holding "%9" takes the place of a later number.
QList<int> chainedArgLines(const QString &text)
{
    static const QString arg = QStringLiteral(".arg(");
    QList<int> lines;
    for (qsizetype at = text.indexOf(arg); at >= 0; at = text.indexOf(arg, at + 1)) {
        qsizetype next = closingParen(text, at + arg.size() - 1);
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (QStringView(text).mid(next).startsWith(arg))
            lines << int(text.left(at).count(QLatin1Char('\n'))) + 1;
    }
    return lines;
}

} // namespace

class TestSourceRules : public QObject
{
    Q_OBJECT
private slots:
    // The finder itself, on snippets, so a finder that sees nothing cannot pass the check below.
    void findsChainedArg_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("one line") << QStringLiteral("s = t.arg(a).arg(b);") << QList<int> {1};
        QTest::newRow("across lines")
            << QStringLiteral("s = t\n  .arg(f(a, 2))\n  .arg(b);") << QList<int> {2};
        QTest::newRow("three in a chain") << QStringLiteral("t.arg(a).arg(b).arg(c)") << QList<int> {1, 1};
        QTest::newRow("paren in a string")
            << QStringLiteral("t.arg(QStringLiteral(\")\")).arg(b)") << QList<int> {1};
        QTest::newRow("one call, many values") << QStringLiteral("t.arg(a, b, c);") << QList<int> {};
        QTest::newRow("nested, not chained")
            << QStringLiteral("t.arg(u.arg(a), QStringLiteral(\".arg(\"));") << QList<int> {};
        QTest::newRow("separate statements")
            << QStringLiteral("x = t.arg(a);\ny = u.arg(b);") << QList<int> {};
    }
    void findsChainedArg()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, lines);
        QCOMPARE(chainedArgLines(code), lines);
    }

    void noChainedArgInSources_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("src") << QStringLiteral("src");
    }
    void noChainedArgInSources()
    {
        QFETCH(QString, folder);
        const QString root = QStringLiteral(WALL_SOURCE_DIR "/") + folder;
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int files = 0;
        QStringList found;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            ++files;
            for (int line : chainedArgLines(QString::fromUtf8(f.readAll())))
                found << QStringLiteral("%1:%2").arg(f.fileName(), QString::number(line));
        }
        QVERIFY2(files > 50, qPrintable(root));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("use one arg() with all the values: ") +
                                             found.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestSourceRules)
#include "tst_sourcerules.moc"
