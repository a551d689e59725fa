/*
 * Builds, once, a table of every known settings key, with its kind, default, allowed range or
 * choices, a meaning, and a family that groups related keys in listings. Table builds the vector
 * on first use. Find indexes it by name through a hash also built on first use, and answers any
 * Remark/<id> key with one shared pattern row. Problem and Read check a value against its row
 * through accepts and return an empty error when it fits. Describe prints one line per family and
 * leaves the hash rows out.
 */
#include "config/ConfigKeys.h"

#include "base/Passwords.h"
#include "wall/GridModel.h"
#include "wall/WallModel.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace ConfigKeys {

namespace {

// Translates under the ConfigKeys context, so the messages from Read follow the installed
// language; the texts from Problem and Describe stay in English.
QString tr(const char *text)
{
    return QCoreApplication::translate("ConfigKeys", text);
}

// family defaults to the key's own name, so a key alone in its family is listed under its name;
// low and high are inclusive.
Key intKey(const QString &name, int def, int low, int high, const QString &meaning, QString family = {})
{
    Key k;
    k.name = name;
    k.family = family.isEmpty() ? name : family;
    k.kind = Kind::Int;
    k.def = QString::number(def);
    k.low = low;
    k.high = high;
    k.meaning = meaning;
    return k;
}

// Text-like rows carry no range; their kind decides how accepts checks them.
Key textKey(const QString &name, const QString &def, const QString &meaning, Kind kind = Kind::Text,
            QString family = {})
{
    Key k;
    k.name = name;
    k.family = family.isEmpty() ? name : family;
    k.kind = kind;
    k.def = def;
    k.meaning = meaning;
    return k;
}

// Returns a copy with the measure flag set, so it can wrap an intKey call inline.
Key measure(Key k)
{
    k.measure = true;
    return k;
}

Key choiceKey(const QString &name, const QString &def, const QStringList &choices, const QString &meaning)
{
    Key k = textKey(name, def, meaning, Kind::Choice);
    k.choices = choices;
    return k;
}

const QString kFlag = QStringLiteral("0 or 1");

// The order matters: Describe lists families in the order their first key appears here, and Table
// keeps this order.
std::vector<Key> build()
{
    // These limits come from the wall model, so screen counts and pixel sizes are accepted up to
    // what Wall defines.
    const int maxSide = Wall::kMaxWallSide;
    const int maxPixels = Wall::kMaxScreenPixels;
    std::vector<Key> t;
    auto add = [&t](Key k) { t.push_back(std::move(k)); };

    add(intKey(QStringLiteral("Language/English"), 0, 0, 1,
               QStringLiteral("1 shows every text in English, 0 in Chinese")));
    // The upper bound is the screen count of a square wall of the largest side, maxSide * maxSide.
    add(intKey(QStringLiteral("FunctionSwitch/LeaveOutID"), 0, -1, maxSide * maxSide,
               QStringLiteral("a screen number the grid never gives (0 or -1: none)")));
    add(intKey(QStringLiteral("FunctionSwitch/ShowClearAll"), 0, 0, 1,
               QStringLiteral("1 adds \"Clear all screen\" to the grid's menu")));
    add(textKey(QStringLiteral("Program/Name"), {}, QStringLiteral("program name shown in the title bars")));
    add(textKey(QStringLiteral("Readme/Content"), {}, QStringLiteral("free text")));
    add(textKey(QStringLiteral("Company/Content"), {},
                QStringLiteral("company text shown by the login and main window")));
    add(textKey(QStringLiteral("Mix_Protocol/Name"), {}, QStringLiteral("screen protocol in use")));
    add(textKey(QStringLiteral("Matrix_Protocol/Name"), {}, QStringLiteral("matrix protocol in use")));
    add(intKey(QStringLiteral("Login/Dev"), 0, 0, 1, QStringLiteral("device mode the login remembers")));
    // Login/Passward1 and Login/Passward2 share one family, so Describe shows them on one line.
    for (int n = 1; n <= 2; ++n)
        add(textKey(QStringLiteral("Login/Passward%1").arg(n), {},
                    QStringLiteral("remembered login password"), Kind::Text,
                    QStringLiteral("Login/Passward1, Login/Passward2")));
    add(intKey(QStringLiteral("Sercial/Open"), 0, 0, 1, QStringLiteral("1 when the serial link is chosen")));
    add(textKey(QStringLiteral("Sercial/Name"), {}, QStringLiteral("serial port name or device path")));
    // Both baud rates share a family but have different defaults, so Describe prints their range
    // with no default.
    add(intKey(QStringLiteral("Sercial/MixCBR"), 9600, 50, 4000000,
               QStringLiteral("baud rate in control-system mode"),
               QStringLiteral("Sercial/MixCBR, Sercial/ProcessorCBR")));
    add(intKey(QStringLiteral("Sercial/ProcessorCBR"), 115200, 50, 4000000,
               QStringLiteral("baud rate in processor mode"),
               QStringLiteral("Sercial/MixCBR, Sercial/ProcessorCBR")));
    add(choiceKey(QStringLiteral("Sercial/Parity"), QStringLiteral("none"),
                  {QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd"),
                   QStringLiteral("mark"), QStringLiteral("space")},
                  QStringLiteral("serial parity")));
    add(choiceKey(QStringLiteral("Sercial/StopBits"), QStringLiteral("1"),
                  {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")},
                  QStringLiteral("serial stop bits")));
    add(choiceKey(QStringLiteral("Sercial/FlowControl"), QStringLiteral("none"),
                  {QStringLiteral("none"), QStringLiteral("hardware"), QStringLiteral("software")},
                  QStringLiteral("serial flow control")));
    add(intKey(QStringLiteral("Link/AutoReconnect"), 1, 0, 1,
               QStringLiteral("1 tries a lost link again with a growing interval")));
    add(intKey(QStringLiteral("Net/Open"), 0, 0, 1, QStringLiteral("1 when the TCP link is chosen")));
    add(textKey(QStringLiteral("Net/IP"), QStringLiteral("192.168.1.192"),
                QStringLiteral("processor's address"), Kind::Host));
    add(intKey(QStringLiteral("Net/Port"), 23, 1, 65535, QStringLiteral("processor's TCP port")));
    // A minute between two commands is already far beyond any device's need; more would make
    // a queued plan look hung.
    add(measure(intKey(QStringLiteral("CmdDelay/Delay"), 150, 0, 60000,
                       QStringLiteral("pause in ms between two commands outside processor mode"))));
    add(intKey(QStringLiteral("LinkCtrl/Ctrl"), 0, 0, 2,
               QStringLiteral("which devices wall actions drive: 0 both, 1 matrix, 2 screens")));
    add(textKey(
        QStringLiteral("Language/Locale"), {},
        QStringLiteral("a language other than the two built in, e.g. de_DE (empty: Language/English)")));

    // walls and sides run in parallel: Main defaults to 4 rows and 4 columns, Left and Right to 2
    // each.
    const char *const walls[] = {"Main", "Left", "Right"};
    const int sides[] = {4, 2, 2};
    for (const char *w : walls)
        add(intKey(QStringLiteral("Mix_%1/Open").arg(QLatin1String(w)), 0, 0, 1,
                   QStringLiteral("1 when the wall is in use"), QStringLiteral("Mix_Main|Left|Right/Open")));
    // Adds the Row keys of Main, Left and Right, then their Col keys, each limited to 1..maxSide.
    for (const char *field : {"Row", "Col"})
        for (int i = 0; i < 3; ++i)
            add(measure(intKey(QStringLiteral("Mix_%1/%2").arg(QLatin1String(walls[i]), QLatin1String(field)),
                               sides[i], 1, maxSide, QStringLiteral("screens of the wall"),
                               QStringLiteral("Mix_Main|Left|Right/Row, .../Col"))));
    {
        // low and high stay 0 because a Code row is checked against Grid's resolution list, not a
        // range.
        Key res = intKey(QStringLiteral("DstScreen/Resolution"), 15, 0, 0,
                         QStringLiteral("output resolution code"));
        res.kind = Kind::Code;
        add(res);
    }
    add(measure(intKey(QStringLiteral("DstScreen/WidthOne"), 1920, 1, maxPixels,
                       QStringLiteral("width of one screen in pixels"),
                       QStringLiteral("DstScreen/WidthOne, DstScreen/HeightOne"))));
    add(measure(intKey(QStringLiteral("DstScreen/HeightOne"), 1080, 1, maxPixels,
                       QStringLiteral("height of one screen in pixels"),
                       QStringLiteral("DstScreen/WidthOne, DstScreen/HeightOne"))));

    const char *const matrices[] = {"VGA", "DVI", "HDMI"};
    struct MatrixField
    {
        const char *field;
        int low;
        int high;
        const char *family;
        const char *meaning;
    };
    const MatrixField matrixFields[] = {
        {"Open", 0, 1, "Matrix_VGA|DVI|HDMI/Open", "1 when a matrix feeds these inputs"},
        // The setup's kind lists may be empty, which stores -1.
        {"Protocol", -1, 16, "Matrix_VGA|DVI|HDMI/Protocol", "matrix protocol selection (-1: none)"},
        {"Input", 0, 256, "Matrix_VGA|DVI|HDMI/Input, .../Output", "number of matrix inputs"},
        {"Output", 0, 256, "Matrix_VGA|DVI|HDMI/Input, .../Output", "number of matrix outputs"},
    };
    for (const MatrixField &f : matrixFields)
        for (const char *m : matrices) {
            Key k = intKey(QStringLiteral("Matrix_%1/%2").arg(QLatin1String(m), QLatin1String(f.field)), 0,
                           f.low, f.high, QLatin1String(f.meaning), QLatin1String(f.family));
            // Only Input and Output get the measure flag: Open fails the high > 1 test, and
            // Protocol is excluded by name.
            k.measure = f.low == 0 && f.high > 1 && QLatin1String(f.field) != QLatin1String("Protocol");
            add(k);
        }

    // The defaults are the shipped hashes, so an unchanged setting reads as the default. Hash rows
    // accept any text and are kept out of Describe and of the unknown-key list.
    for (int level = 1; level <= 3; ++level)
        add(textKey(QStringLiteral("Login/Reference%1").arg(level), Passwords::DefaultReferenceHash(level),
                    QStringLiteral("salted password hash (wallctl passwd)"), Kind::Hash));
    for (int which = 1; which <= 2; ++which)
        add(textKey(QStringLiteral("Advance/Code%1").arg(which), Passwords::DefaultAccessCodeHash(which),
                    QStringLiteral("salted access code hash (wallctl passwd)"), Kind::Hash));

    // Seven timer slots, each with a Start flag and open and close times; the two times share one
    // family.
    for (int n = 1; n <= 7; ++n) {
        add(intKey(QStringLiteral("ClockTime%1/Start").arg(n), 0, 0, 1,
                   QStringLiteral("1 when the timer slot is active"), QStringLiteral("ClockTime1..7/Start")));
        add(textKey(QStringLiteral("ClockTime%1/OpenTime").arg(n), QStringLiteral("8:00:00"),
                    QStringLiteral("time the slot switches the screens on"), Kind::Time,
                    QStringLiteral("ClockTime1..7/OpenTime, .../CloseTime")));
        add(textKey(QStringLiteral("ClockTime%1/CloseTime").arg(n), QStringLiteral("18:00:00"),
                    QStringLiteral("time the slot switches the screens off"), Kind::Time,
                    QStringLiteral("ClockTime1..7/OpenTime, .../CloseTime")));
    }
    for (int slot = 1; slot <= 16; ++slot)
        add(textKey(QStringLiteral("YuAn/%1").arg(slot), {}, QStringLiteral("name of a console plan"),
                    Kind::Text, QStringLiteral("YuAn/1..16")));
    for (int slot = 1; slot <= 16; ++slot)
        add(textKey(QStringLiteral("ProcesserYuAn/%1").arg(slot), {},
                    QStringLiteral("name of a processor plan"), Kind::Text,
                    QStringLiteral("ProcesserYuAn/1..16")));
    // Outputs 0 to 63; the default -1 lies inside the range, so an unset mapping validates.
    for (int out = 0; out < 64; ++out)
        add(intKey(QStringLiteral("OutPortMapping/%1").arg(out), -1, -1, 65535,
                   QStringLiteral("matrix output feeding this screen (-1: the screen's own number)"),
                   QStringLiteral("OutPortMapping/0..63")));
    return t;
}

// One shared row stands for every Remark/<id> key; its name keeps the %1 placeholder and is never
// looked up.
const Key &remarkRow()
{
    static const Key k =
        textKey(QStringLiteral("Remark/%1"), {}, QStringLiteral("note shown beside a source"), Kind::Text,
                QStringLiteral("Remark/ID"));
    return k;
}

bool isIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || p.isEmpty() || p.size() > 3 || v < 0 || v > 255 || !p.at(0).isDigit())
            return false;
    }
    return true;
}

// Each dot-separated label is 1 to 63 letters, digits or inner hyphens, and the whole name is at
// most 253 characters.
bool isHostName(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (text.isEmpty() || text.size() > 253)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    bool allNumeric = true;
    for (const QString &l : labels) {
        if (!label.match(l).hasMatch())
            return false;
        bool ok = false;
        // toInt is called only to learn whether the label is numeric; the value itself is
        // discarded.
        l.toInt(&ok);
        allNumeric = allNumeric && ok;
    }
    // "192.168.1.300" is a mistyped address, not a host name.
    return !allNumeric;
}

// Whether value fits the row; *number receives it for the numeric kinds.
bool accepts(const Key &k, const QString &value, int *number)
{
    // The value is trimmed, so surrounding spaces never make it fail. It is parsed as a number for
    // every kind, but only the numeric kinds use the result.
    const QString v = value.trimmed();
    bool ok = false;
    const int n = v.toInt(&ok, 10);
    if (number)
        *number = n;
    switch (k.kind) {
    case Kind::Text:
    case Kind::Hash: return true;
    case Kind::Int: return ok && n >= k.low && n <= k.high;
    // A code fits when Grid finds it in its resolution table, where ResolutionIndex gives a
    // negative index for an unknown code.
    case Kind::Code: return ok && Grid::ResolutionIndex(n) >= 0;
    case Kind::Choice: return k.choices.contains(v);
    case Kind::Host: return isIPv4(v) || isHostName(v);
    case Kind::Time: {
        // The hour may have one or two digits, up to 23; minutes and seconds need two digits each.
        // E.g. "8:00:00" and "23:59:59" fit, while "24:00:00" and "8:0:00" do not.
        static const QRegularExpression time(QStringLiteral("^([01]?[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
        return time.match(v).hasMatch();
    }
    }
    // Reached only for a kind value outside the enumeration.
    return false;
}

} // namespace

// Gives the allowed values as text for messages and Describe; e.g. Net/Port gives "1..65535".
QString Key::Range() const
{
    switch (kind) {
    case Kind::Int: return QStringLiteral("%1..%2").arg(QString::number(low), QString::number(high));
    case Kind::Text:
    case Kind::Hash: return QStringLiteral("text");
    case Kind::Host: return QStringLiteral("IPv4 address or host name");
    case Kind::Time: return QStringLiteral("H:MM:SS");
    case Kind::Choice: return QStringLiteral("one of %1").arg(choices.join(QLatin1Char(' ')));
    case Kind::Code: {
        QStringList codes;
        // Built from Grid's resolution list on each call, so it lists the same codes that accepts
        // takes.
        for (const Grid::Resolution &res : Grid::Resolutions())
            codes << QString::number(res.code);
        return QStringLiteral("one of %1").arg(codes.join(QLatin1Char(' ')));
    }
    }
    return QString();
}

const std::vector<Key> &Table()
{
    // Built on the first call; C++ makes the initialisation of a function-local static
    // thread-safe. The vector is never changed afterwards, so pointers into it stay valid.
    static const std::vector<Key> table = build();
    return table;
}

const Key *Find(const QString &key)
{
    // Looked up for every setting read, some of them per queued command: a hash, not a scan.
    static const QHash<QString, const Key *> byName = [] {
        QHash<QString, const Key *> h;
        for (const Key &k : Table())
            h.insert(k.name, &k);
        return h;
    }();
    if (const Key *k = byName.value(key))
        return k;
    // Any Remark/ key followed by letters, digits or underscores maps to the remark row, e.g.
    // Remark/12 or Remark/src_A.
    static const QRegularExpression remark(QStringLiteral("^Remark/[A-Za-z0-9_]+$"));
    if (remark.match(key).hasMatch())
        return &remarkRow();
    return nullptr;
}

QString Problem(const QString &key, const QString &value)
{
    const Key *k = Find(key);
    if (!k) {
        // Lists each family once in table order, with hash rows left out, and then the remark
        // family.
        QStringList known;
        for (const Key &row : Table())
            if (row.kind != Kind::Hash && !known.contains(row.family))
                known << row.family;
        known << remarkRow().family;
        return QStringLiteral("unknown key %1; the known keys are: %2")
            .arg(key, known.join(QStringLiteral("; ")));
    }
    // Only the verdict is needed here, so no number is asked for.
    if (accepts(*k, value, nullptr))
        return QString();
    // E.g. Net/Port with "70000" gives: Net/Port takes 1..65535, not "70000".
    return QStringLiteral("%1 takes %2, not \"%3\"").arg(key, k->Range(), value);
}

QStringList Describe()
{
    // One line per family: what it takes, its default when all its keys share one, and what
    // it means, e.g. "Net/Port  1..65535  default 23  processor's TCP port".
    QStringList families;
    // members groups the rows by family, while families keeps the first-seen order that a QHash
    // would lose.
    QHash<QString, QList<const Key *>> members;
    for (const Key &k : Table()) {
        if (k.kind == Kind::Hash)
            continue;
        if (!members.contains(k.family))
            families << k.family;
        members[k.family] << &k;
    }
    QStringList out;
    for (const QString &family : std::as_const(families)) {
        const QList<const Key *> &keys = members[family];
        bool oneDefault = true;
        // A default is shown only when every key of the family shares it and it is not empty; e.g.
        // the ClockTime times differ (8:00:00 and 18:00:00), so no default is shown.
        for (const Key *k : keys)
            oneDefault = oneDefault && k->def == keys.first()->def;
        // The range and the meaning come from the family's first key.
        QString line = QStringLiteral("%1  %2").arg(family, keys.first()->Range());
        if (oneDefault && !keys.first()->def.isEmpty())
            line += QStringLiteral("  default %1").arg(keys.first()->def);
        out << line + QStringLiteral("  ") + keys.first()->meaning;
    }
    out << QStringLiteral("%1  %2  %3").arg(remarkRow().family, remarkRow().Range(), remarkRow().meaning);
    return out;
}

// Unlike Problem, this returns translated messages that name field, and it hands back the trimmed
// text and the parsed number.
Typed Read(const QString &key, const QString &typed, const QString &field)
{
    Typed r;
    r.text = typed.trimmed();
    const Key *k = Find(key);
    if (!k) {
        r.error = QStringLiteral("%1: no such setting %2").arg(field, key);
        return r;
    }
    // r.number holds the parsed value even on failure, and 0 when the text is not a number.
    if (accepts(*k, typed, &r.number))
        return r;
    switch (k->kind) {
    case Kind::Int:
        r.error = tr("%1 must be a whole number from %2 to %3, not \"%4\"")
                      .arg(field, QString::number(k->low), QString::number(k->high), r.text);
        break;
    case Kind::Host:
        r.error = tr("%1 must be an IPv4 address or a host name, not \"%2\"").arg(field, r.text);
        break;
    case Kind::Time: r.error = tr("%1 must be a time of day H:MM:SS, not \"%2\"").arg(field, r.text); break;
    // Choice and Code rows fall here, and their message lists the allowed values through Range.
    default: r.error = tr("%1 must be %2, not \"%3\"").arg(field, k->Range(), r.text); break;
    }
    return r;
}

} // namespace ConfigKeys
