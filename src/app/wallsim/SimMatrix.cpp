/*
 * Turns the matrix switcher's text and EDID traffic into state changes and a SimOutcome that
 * carries whether the command was taken, a readable meaning and at most one bare reply. handleText
 * tries the fixed EDID words first, then each routing form in turn, and every routing form ends in
 * route(), which checks all numbers before it touches the map. Recall replaces the routes with a
 * stored plan, and handleEdid stores a custom EDID only when it passes the header and checksum
 * test. changed() fires on each edit of routes, the EDID switch or the stored EDID, but not on
 * Save.
 */
#include "SimMatrix.h"

#include <QRegularExpression>

namespace {

// Leaves the reply list empty when no reply is given, so a command answered with nothing sends no
// bytes.
SimOutcome result(bool accepted, const QString &meaning, const QByteArray &reply = QByteArray())
{
    SimOutcome o;
    o.accepted = accepted;
    o.meaning = meaning;
    if (!reply.isEmpty())
        o.replies.append(reply);
    return o;
}

// Builds the pattern on every call, case-insensitive, so "1v3." and "save2." match like their
// upper-case forms.
QRegularExpressionMatch matchForm(const QString &pattern, const QString &text)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    return re.match(text);
}

// At most 9 digits so that a number never overflows; a real matrix has far fewer ports.
const QString kNum = QStringLiteral("([0-9]{1,9})");

} // namespace

SimMatrix::SimMatrix(int inputs, int outputs, QObject *parent)
    : QObject(parent), m_inputs(inputs), m_outputs(outputs)
{
}

// Input 0 clears the listed outputs, and any other input in 1..m_inputs routes them. Every output
// is checked before any is changed, so "1V3,99." on an 8-output matrix changes nothing. Duplicates
// are applied in turn: "1V3,3." sets output 3 twice and reports "3,3".
bool SimMatrix::route(int input, const QList<int> &outputs, QString *meaning)
{
    if (input < 0 || input > m_inputs) {
        *meaning = QStringLiteral("ignored: input %1 out of range 0..%2")
                       .arg(QString::number(input), QString::number(m_inputs));
        return false;
    }
    for (int o : outputs) {
        if (o < 1 || o > m_outputs) {
            *meaning = QStringLiteral("ignored: output %1 out of range 1..%2")
                           .arg(QString::number(o), QString::number(m_outputs));
            return false;
        }
    }
    QStringList names;
    for (int o : outputs) {
        if (input == 0)
            m_routes.remove(o);
        else
            m_routes[o] = input;
        names << QString::number(o);
    }
    *meaning = input == 0 ? QStringLiteral("matrix: clear output %1").arg(names.join(QLatin1Char(',')))
                          : QStringLiteral("matrix: input %1 to output %2")
                                .arg(QString::number(input), names.join(QLatin1Char(',')));
    emit changed();
    return true;
}

SimOutcome SimMatrix::handleText(const QByteArray &bytes)
{
    // Each byte becomes one character, and trimming drops the line ends that come after the
    // command.
    const QString text = QString::fromLatin1(bytes).trimmed();
    QString meaning;

    // Only announces the EDID; the raw bytes arrive later through handleEdid, so nothing changes
    // here and no reply goes out.
    if (text.compare(QLatin1String("PH00GG0000NT"), Qt::CaseInsensitive) == 0) {
        return result(true, QStringLiteral("matrix: custom EDID follows"));
    }
    if (text.compare(QLatin1String("PH00EF0000NT"), Qt::CaseInsensitive) == 0) {
        m_edidEnabled = true;
        emit changed();
        return result(true, QStringLiteral("matrix: custom EDID on"), QByteArrayLiteral("EDID Enabled"));
    }
    if (text.compare(QLatin1String("PH00KF0000NT"), Qt::CaseInsensitive) == 0) {
        m_edidEnabled = false;
        emit changed();
        return result(true, QStringLiteral("matrix: custom EDID off"), QByteArrayLiteral("EDID Disabled"));
    }

    QRegularExpressionMatch m;
    // Group 1 is the input and group 2 the comma list of up to 256 outputs: "1V3,4,5." gives input
    // 1 and outputs 3, 4 and 5.
    m = matchForm(QStringLiteral("^%1V([0-9]{1,9}(?:,[0-9]{1,9}){0,255})\\.$").arg(kNum), text);
    if (m.hasMatch()) {
        QList<int> outs;
        for (const QString &o : m.captured(2).split(QLatin1Char(',')))
            outs << o.toInt();
        return result(route(m.captured(1).toInt(), outs, &meaning), meaning);
    }
    // Only one branch can match, so the other group comes back empty: "1B3." fills group 2 and
    // "1*3!" fills group 3.
    m = matchForm(QStringLiteral("^%1(?:B%1\\.|\\*%1!)$").arg(kNum), text);
    if (m.hasMatch()) {
        const int input = m.captured(1).toInt();
        const int output = (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toInt();
        // Output 0 stands for every output, so "1*0!" becomes a route to outputs 1..m_outputs.
        if (output == 0) {
            QList<int> all;
            for (int o = 1; o <= m_outputs; ++o)
                all << o;
            return result(route(input, all, &meaning), meaning);
        }
        return result(route(input, {output}, &meaning), meaning);
    }
    m = matchForm(QStringLiteral("^%1All\\.$").arg(kNum), text);
    if (m.hasMatch()) {
        QList<int> all;
        for (int o = 1; o <= m_outputs; ++o)
            all << o;
        return result(route(m.captured(1).toInt(), all, &meaning), meaning);
    }
    m = matchForm(QStringLiteral("^%1X\\.$").arg(kNum), text);
    if (m.hasMatch())
        return result(route(0, {m.captured(1).toInt()}, &meaning), meaning);
    m = matchForm(QStringLiteral("^(Save|Recall)%1\\.$").arg(kNum), text);
    if (m.hasMatch()) {
        const int plan = m.captured(2).toInt();
        if (plan < 1 || plan > kPlans)
            return result(false, QStringLiteral("ignored: matrix plan %1 out of range").arg(plan));
        if (m.captured(1).compare(QLatin1String("Save"), Qt::CaseInsensitive) == 0) {
            // A copy of the current map is kept even when it is empty, so recalling it later
            // clears every output.
            m_plans[plan - 1] = m_routes;
            return result(true, QStringLiteral("matrix: save plan %1").arg(plan));
        }
        // An unset optional means the plan was never saved, which is not the same as a saved plan
        // with no routes.
        if (!m_plans[plan - 1])
            return result(false, QStringLiteral("ignored: matrix plan %1 is empty").arg(plan));
        m_routes = *m_plans[plan - 1];
        emit changed();
        return result(true, QStringLiteral("matrix: recall plan %1").arg(plan));
    }
    return result(false, QStringLiteral("matrix: unrecognised text"));
}

SimOutcome SimMatrix::handleEdid(const QByteArray &edid)
{
    static const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    // Takes one or two 128-byte blocks, and only the first block has to start with the 8-byte EDID
    // header.
    bool sound = (edid.size() == 128 || edid.size() == 256) && edid.startsWith(header);
    for (int block = 0; sound && block < edid.size() / 128; ++block) {
        int sum = 0;
        for (int i = 0; i < 128; ++i)
            sum += static_cast<unsigned char>(edid.at(block * 128 + i));
        // Each block's bytes must add up to a multiple of 256; for 256 bytes both blocks are
        // checked, and the loop ends at the first block that fails.
        sound = (sum & 0xFF) == 0;
    }
    // On refusal the EDID stored before is kept, and the reply is "EDID ERROR".
    if (!sound) {
        return result(false,
                      QStringLiteral("matrix: custom EDID of %1 bytes refused (bad header or checksum)")
                          .arg(edid.size()),
                      QByteArrayLiteral("EDID ERROR"));
    }
    m_customEdid = edid;
    emit changed();
    return result(true, QStringLiteral("matrix: custom EDID of %1 bytes stored").arg(edid.size()),
                  QByteArrayLiteral("EDID OK"));
}
