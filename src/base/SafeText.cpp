#include "base/SafeText.h"

namespace SafeText {

QString Escape(const QString &text, int maxChars)
{
    const int limit = qMax(0, maxChars);
    const qsizetype shown = qMin<qsizetype>(text.size(), limit);
    QString out;
    out.reserve(shown + 16);
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        default: break;
        }
        // C0, DEL and C1 controls, plus the Unicode line and paragraph separators, which some
        // terminals and log viewers also take as a line end.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029) {
            out += u <= 0xff ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            continue;
        }
        out += c;
    }
    if (text.size() > shown)
        out += QStringLiteral(" ... (%1 characters left out)").arg(text.size() - shown);
    return out;
}

QString Escape(const QByteArray &bytes, int maxChars)
{
    return Escape(QString::fromUtf8(bytes), maxChars);
}

} // namespace SafeText
