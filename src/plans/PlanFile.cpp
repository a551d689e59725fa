/*
 * Writes and reads the plan file for one slot: a yuan root holding one item per window, each with
 * nine attributes. Write checks every uri with CanCarry, builds the text with BuildDocument,
 * encodes it as GBK (or with LocalCodec when Qt lacks GBK) and replaces the file through
 * QSaveFile. Read caps the size, decodes with LocalCodec and hands the text to ParseDocument.
 * ParseDocument tries the XML reader first, and the fixed-text parser for files with raw uris only
 * when the reader finds malformed markup. Both parsers share the kAttributes order and the checks
 * in toItem.
 */
#include "plans/PlanFile.h"

#include "base/LocalCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>
#include <QXmlStreamReader>

namespace PlanFile {

namespace {

// This order indexes Fields::values, both parsers and toItem's tables; index 6 is the uri.
const char *const kAttributes[] = {"start_outno", "end_outno", "start_x", "start_y", "end_x",
                                   "end_y",       "uri",       "row",     "col"};

// Screen numbers are raised past a left-out number, so the largest is one above the count.
constexpr int kMaxScreenNumber = kMaxItems + 1;

// Raw attribute texts, stored by their kAttributes index.
struct Fields
{
    QString values[9];
};

// The first-digit test rejects a leading sign or an empty text, so "+3" fails even though toInt
// reads it. *out is left untouched on failure.
QString checkNumber(const QString &name, const QString &text, int low, int high, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || text.isEmpty() || !text.at(0).isDigit() || v < low || v > high)
        return QStringLiteral("%1=\"%2\" is not a number from %3 to %4")
            .arg(name, text, QString::number(low), QString::number(high));
    *out = v;
    return QString();
}

// Turns the attribute texts of one item into an item, every number checked.
QString toItem(const Fields &f, int index, Item *item)
{
    // The null entry in the uri's place skips the number check, so the lows and highs at index 6
    // are never read.
    int *const numbers[] = {&item->startOutNo, &item->endOutNo, &item->startX, &item->startY, &item->endX,
                            &item->endY,       nullptr,         &item->row,    &item->col};
    const int lows[] = {1, 1, 0, 0, 0, 0, 0, 1, 1};
    const int highs[] = {
        kMaxScreenNumber, kMaxScreenNumber, kMaxGrid - 1, kMaxGrid - 1, kMaxGrid - 1, kMaxGrid - 1, 0,
        kMaxGrid,         kMaxGrid};
    for (int i = 0; i < 9; ++i) {
        if (!numbers[i])
            continue;
        const QString e =
            checkNumber(QLatin1String(kAttributes[i]), f.values[i], lows[i], highs[i], numbers[i]);
        if (!e.isEmpty())
            return QStringLiteral("item %1: %2").arg(QString::number(index), e);
    }
    item->uri = f.values[6];
    // Example: on a wall with row 2 and col 3, endX can be at most 2 and endY at most 1, so endX 3
    // is refused. The message names row before col.
    if (item->startX > item->endX || item->startY > item->endY || item->endX >= item->col ||
        item->endY >= item->row)
        return QStringLiteral("item %1: the screens %2,%3 to %4,%5 do not lie on a %6 by %7 wall")
            .arg(QString::number(index), QString::number(item->startX), QString::number(item->startY),
                 QString::number(item->endX), QString::number(item->endY), QString::number(item->row),
                 QString::number(item->col));
    return QString();
}

// wellFormed reports to ParseDocument whether the markup itself was broken, which is the only case
// that leads to the old-layout parser.
ParseResult parseXml(const QString &document, bool *wellFormed)
{
    ParseResult r;
    QXmlStreamReader xml(document);
    *wellFormed = true;
    // A document that breaks before its root is reached is marked as not well-formed, so its old
    // layout gets a try.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("yuan")) {
        if (xml.hasError() && xml.error() == QXmlStreamReader::NotWellFormedError)
            *wellFormed = false;
        r.error = QStringLiteral("not a plan document (no <yuan> root)");
        return r;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("item")) {
            // Unknown elements are skipped together with their content.
            xml.skipCurrentElement();
            continue;
        }
        // Checked before the item is read, so item number kMaxItems + 1 ends the parse.
        if (r.items.size() >= kMaxItems) {
            r.error = QStringLiteral("more than %1 items").arg(kMaxItems);
            return r;
        }
        Fields f;
        const QXmlStreamAttributes attrs = xml.attributes();
        for (int i = 0; i < 9; ++i) {
            if (!attrs.hasAttribute(QLatin1String(kAttributes[i]))) {
                r.error = QStringLiteral("item %1: no %2")
                              .arg(QString::number(r.items.size() + 1), QLatin1String(kAttributes[i]));
                return r;
            }
            f.values[i] = attrs.value(QLatin1String(kAttributes[i])).toString();
        }
        Item item;
        // Item numbers in messages count from 1.
        r.error = toItem(f, static_cast<int>(r.items.size()) + 1, &item);
        if (!r.error.isEmpty())
            return r;
        r.items.append(item);
        xml.skipCurrentElement();
    }
    // A premature end also counts as broken markup. The items are cleared so that a partial layout
    // is not returned.
    if (xml.hasError()) {
        *wellFormed = xml.error() != QXmlStreamReader::NotWellFormedError &&
                      xml.error() != QXmlStreamReader::PrematureEndOfDocumentError;
        r.items.clear();
        r.error = QStringLiteral("not well-formed XML (%1 at line %2, column %3)")
                      .arg(xml.errorString(), QString::number(xml.lineNumber()),
                           QString::number(xml.columnNumber()));
    }
    return r;
}

// The layout the old writer produced: the fixed text with the uri written raw between its
// quotes. The uri ends at the quote that the row and column attributes follow.
ParseResult parseOldLayout(const QString &document)
{
    ParseResult r;
    // Accepts an optional XML declaration and surrounding whitespace before the root.
    static const QRegularExpression head(QStringLiteral("^\\s*(<\\?xml[^>]*\\?>)?\\s*<yuan>"));
    // The lazy uri group, with dot matching line breaks, runs to the first quote that is followed
    // by digit-only row and col attributes. For example, uri="cam "1"" row="2" col="3"/> captures
    // cam "1".
    static const QRegularExpression item(
        QStringLiteral(
            "<item start_outno=\"([^\"]*)\" end_outno=\"([^\"]*)\" start_x=\"([^\"]*)\" start_y=\"([^\"]*)\" "
            "end_x=\"([^\"]*)\" end_y=\"([^\"]*)\" uri=\"(.*?)\" row=\"([0-9]*)\" col=\"([0-9]*)\"/>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tail(QStringLiteral("</yuan>\\s*$"));
    const QRegularExpressionMatch h = head.match(document);
    if (!h.hasMatch()) {
        r.error = QStringLiteral("not a plan document (no <yuan> root)");
        return r;
    }
    // Every match is anchored at the current position, so items must follow each other with
    // nothing between them, and even whitespace between items is refused.
    qsizetype at = h.capturedEnd();
    // The loop ends when only the closing root tag and trailing whitespace remain.
    while (!tail.match(document, at, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch()) {
        const QRegularExpressionMatch m = item.match(document, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            r.items.clear();
            // Reports the position counting from 1.
            r.error = QStringLiteral("not a plan document (unreadable text at character %1)").arg(at + 1);
            return r;
        }
        if (r.items.size() >= kMaxItems) {
            r.items.clear();
            r.error = QStringLiteral("more than %1 items").arg(kMaxItems);
            return r;
        }
        Fields f;
        for (int i = 0; i < 9; ++i)
            f.values[i] = m.captured(i + 1);
        Item it;
        r.error = toItem(f, static_cast<int>(r.items.size()) + 1, &it);
        if (!r.error.isEmpty()) {
            r.items.clear();
            return r;
        }
        r.items.append(it);
        at = m.capturedEnd();
    }
    return r;
}

// Attribute text: markup escaped, and tabs and line breaks as character references, which a
// reader would otherwise turn into blanks.
QString escapeAttribute(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        // Tab and the line breaks become character references so that a reader's attribute
        // normalization keeps them.
        case '\t': out += QLatin1String("&#9;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// Refuses controls other than tab, LF and CR, U+FFFE, U+FFFF and unpaired surrogates, none of
// which XML 1.0 can carry. A valid pair is stepped over as one character.
bool CanCarry(const QString &uri)
{
    for (qsizetype i = 0; i < uri.size(); ++i) {
        const QChar c = uri.at(i);
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= uri.size() || !uri.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString FolderName()
{
    return QStringLiteral("Yuan");
}

QString FileName(int slot)
{
    return QStringLiteral("%1-Yuan-%2.xml").arg(QStringLiteral("TEMB-NEV"), QString::number(slot));
}

QString FilePath(const QString &baseDir, int slot)
{
    // An empty baseDir resolves to the working directory at the time of the call.
    const QString base = baseDir.isEmpty() ? QDir::currentPath() : baseDir;
    return base + QLatin1Char('/') + FolderName() + QLatin1Char('/') + FileName(slot);
}

QString BuildDocument(const QList<Item> &items)
{
    QString doc = QStringLiteral("<?xml version=\"1.0\"?><yuan>");
    for (const Item &i : items) {
        // Only the uri is escaped; the numbers are written as given, with no range check.
        doc += QStringLiteral("<item start_outno=\"%1\" end_outno=\"%2\" start_x=\"%3\" start_y=\"%4\" "
                              "end_x=\"%5\" end_y=\"%6\" uri=\"%7\" row=\"%8\" col=\"%9\"/>")
                   .arg(QString::number(i.startOutNo), QString::number(i.endOutNo), QString::number(i.startX),
                        QString::number(i.startY), QString::number(i.endX), QString::number(i.endY),
                        escapeAttribute(i.uri), QString::number(i.row), QString::number(i.col));
    }
    doc += QStringLiteral("</yuan>");
    return doc;
}

ParseResult ParseDocument(const QString &document)
{
    bool wellFormed = true;
    ParseResult r = parseXml(document, &wellFormed);
    // A well-formed document with a bad item keeps the XML reader's error, and the old layout is
    // not tried.
    if (r.ok() || wellFormed)
        return r;
    ParseResult old = parseOldLayout(document);
    // Neither way worked: the XML reader's reason says more about a damaged file.
    return old.ok() ? old : r;
}

WriteResult Write(const QString &baseDir, int slot, const QList<Item> &items)
{
    WriteResult r;
    r.path = FilePath(baseDir, slot);
    // Every uri is checked before any file work, so a refused write leaves the existing file
    // untouched.
    for (const Item &i : items) {
        if (!CanCarry(i.uri)) {
            r.error = QStringLiteral("a source name holds characters the plan file cannot carry");
            return r;
        }
    }
    const QString doc = BuildDocument(items);
    // hasError catches characters that GBK lacks. The LocalCodec fallback has no such check.
    QStringEncoder encoder("GBK");
    QByteArray bytes;
    if (encoder.isValid()) {
        bytes = encoder.encode(doc);
        if (encoder.hasError()) {
            r.error = QStringLiteral("a source name holds characters the plan file cannot carry");
            return r;
        }
    } else {
        bytes = LocalCodec::fromUnicode(doc);
    }
    // Creates the Yuan folder when it does not exist yet.
    if (!QDir().mkpath(QFileInfo(r.path).absolutePath())) {
        r.error = QStringLiteral("cannot create the folder %1").arg(QFileInfo(r.path).absolutePath());
        return r;
    }
    QSaveFile f(r.path);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("cannot write %1: %2").arg(r.path, f.errorString());
        return r;
    }
    // A short write or a failed commit leaves the earlier file in place, because QSaveFile
    // replaces it only on commit.
    if (f.write(bytes) != bytes.size() || !f.commit())
        r.error = QStringLiteral("cannot write %1: %2").arg(r.path, f.errorString());
    return r;
}

ReadResult Read(const QString &baseDir, int slot)
{
    ReadResult r;
    r.path = FilePath(baseDir, slot);
    QFile f(r.path);
    // Kept separate from the other failures so that the caller can report FileMissing.
    if (!f.exists()) {
        r.missing = true;
        r.parsed.error = QStringLiteral("there is no plan file %1").arg(r.path);
        return r;
    }
    if (f.size() > kMaxFileBytes) {
        r.parsed.error = QStringLiteral("%1 is larger than a plan can be").arg(r.path);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.parsed.error = QStringLiteral("cannot read %1: %2").arg(r.path, f.errorString());
        return r;
    }
    // Reading at most one byte past the cap bounds memory even if the file grew after the size
    // check.
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    r.parsed = ParseDocument(LocalCodec::toUnicode(bytes));
    if (!r.parsed.ok())
        r.parsed.error = QStringLiteral("%1: %2").arg(r.path, r.parsed.error);
    return r;
}

} // namespace PlanFile
