/*
 * Plays the video-wall processor for bracketed console commands: handle() checks the framing,
 * splits out the keyword and fields, and either answers a query, changes the held state, or
 * returns an "ignored:" outcome without touching anything. The state is the wall size, output
 * resolution, the window list in layer order, saved layouts, a layout loop, network, baud, frame
 * effect and the ports with a custom EDID. The factory config fills that state on construction and
 * on reset, and supplies the input cards that every port name is checked against. Accepted changes
 * emit changed(), and the loop timer calls loopStep() to load the next saved layout on its own.
 */
#include "SimProcessor.h"
#include "sources/InputTypes.h"

#include "link/ProcessorProtocol.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace PP = ProcessorProtocol;

namespace {

// Bounds window coordinates and sizes, so x and y may run from -65536 to 65536 and width and
// height from 1 to 65536.
constexpr int kMaxCoordinate = 1 << 16;

// Decimal as the console writes it: optional minus, digits only, no blanks.
std::optional<int> number(const QString &s, int lo, int hi)
{
    // Nine digits at most keeps toInt() within int, so a long digit run fails here instead of
    // overflowing; leading zeros pass, and "007" reads as 7.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!re.match(s).hasMatch())
        return std::nullopt;
    const int v = s.toInt();
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}

QByteArray reply(const QString &keyword, const QStringList &fields)
{
    // The protocol builder lays out the text, which is then sent as Latin-1 bytes.
    return PP::Build(keyword, fields).text.toLatin1();
}

SimOutcome ignored(const QString &why)
{
    SimOutcome o;
    o.meaning = QStringLiteral("ignored: ") + why;
    return o;
}

// Marks the outcome accepted; a refusal that still needs an answer, such as an EDID error reply,
// also goes through here.
SimOutcome done(const QString &meaning, QList<QByteArray> replies = {})
{
    SimOutcome o;
    o.meaning = meaning;
    o.replies = std::move(replies);
    o.accepted = true;
    return o;
}

bool validIpv4(const QString &s)
{
    QHostAddress a;
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    return re.match(s).hasMatch() && a.setAddress(s) && a.protocol() == QAbstractSocket::IPv4Protocol;
}

QString rectText(const QRect &r)
{
    // Gives "x,y wxh", so QRect(0, 0, 1920, 1080) prints as "0,0 1920x1080".
    return QStringLiteral("%1,%2 %3x%4")
        .arg(QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
             QString::number(r.height()));
}

} // namespace

SimProcessor::SimProcessor(const SimConfig &factory, QObject *parent) : QObject(parent), m_factory(factory)
{
    connect(&m_loopTimer, &QTimer::timeout, this, &SimProcessor::loopStep);
    // Fills the state from the factory config; the loop timer stays stopped until a loop command
    // starts it.
    factoryReset();
}

// Does not emit changed(); the bare reset command emits it after calling this. The mute flag for
// "<com>" is left as it was.
void SimProcessor::factoryReset()
{
    m_rows = m_factory.rows;
    m_cols = m_factory.cols;
    m_resolution = m_factory.resolution;
    m_windows.clear();
    for (auto &p : m_plans)
        p.reset();
    m_loopTimer.stop();
    m_loopPlans.clear();
    m_network = m_factory.network;
    m_baud = m_factory.baud;
    m_gapV = m_gapH = 0;
    m_gapOn = false;
    m_customEdid.clear();
}

bool SimProcessor::hasPlan(int plan) const
{
    // Checks the range before indexing, so plan 0 or 17 returns false instead of reading past the
    // array.
    return plan >= 1 && plan <= kPlans && m_plans[plan - 1].has_value();
}

// The first card that has the name on either port gives the type, and -1 means no card has that
// port; callers use this to check port names.
int SimProcessor::typeOfPort(const QString &pid) const
{
    for (const SimCard &c : m_factory.cards) {
        if (c.port1 == pid || c.port2 == pid)
            return c.type;
    }
    return -1;
}

int SimProcessor::signalOfPort(const QString &pid) const
{
    for (const SimCard &c : m_factory.cards) {
        if (c.port1 == pid)
            return c.signal1;
        if (c.port2 == pid)
            return c.signal2;
    }
    // 0 when no card has the port.
    return 0;
}

// The position in m_windows is the layer, with the last entry on top, and -1 means the number is
// not open.
int SimProcessor::indexOf(int number) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].number == number)
            return i;
    }
    return -1;
}

SimOutcome SimProcessor::handle(const QString &command)
{
    // Needs exactly one '>' and it must be the last character, so "<com>" passes and "<a><b>" is
    // refused.
    if (!command.startsWith(QLatin1Char('<')) || !command.endsWith(QLatin1Char('>')) ||
        command.count(QLatin1Char('>')) != 1)
        return ignored(QStringLiteral("not one bracketed command"));
    QStringList f = PP::Pieces(command);
    // The first piece begins with the opening bracket, and mid(1) drops that character to leave
    // the keyword.
    const QString keyword = f.takeFirst().mid(1);
    // A query matches only when it has no fields, so the same keyword with fields falls through to
    // the final "unknown" answer.
    const auto bare = [&](const QString &k) { return keyword == k && f.isEmpty(); };

    if (bare(QStringLiteral("com"))) {
        // Still accepted, but no reply is sent, so the console sees a link that hears without
        // answering.
        if (m_muteCom)
            return done(QStringLiteral("link test (not answered: muted)"));
        return done(QStringLiteral("link test"), {reply(QStringLiteral("com"), {QStringLiteral("1")})});
    }
    if (bare(QStringLiteral("readcard"))) {
        // One reply per factory card in config order; with no cards the command is accepted with
        // no reply at all.
        SimOutcome o = done(QStringLiteral("read input cards"));
        for (const SimCard &c : m_factory.cards) {
            o.replies.append(reply(QStringLiteral("readcard"),
                                   {c.id, QString::number(c.type), c.port1, QString::number(c.signal1),
                                    c.port2, QString::number(c.signal2)}));
        }
        return o;
    }
    if (bare(QStringLiteral("readconfig"))) {
        // The reply puts columns before rows, after a leading "1".
        return done(
            QStringLiteral("read wall configuration"),
            {reply(QStringLiteral("readconfig"), {QStringLiteral("1"), QString::number(m_cols),
                                                  QString::number(m_rows), QString::number(m_resolution)})});
    }
    if (bare(QStringLiteral("res_get"))) {
        const ScreenSize s = screenSize();
        return done(
            QStringLiteral("read output resolution"),
            {reply(QStringLiteral("res_get"),
                   {QString::number(m_resolution), QString::number(s.width), QString::number(s.height)})});
    }
    if (bare(QStringLiteral("win_sync"))) {
        SimOutcome o = done(QStringLiteral("read window list (%1 windows)").arg(m_windows.size()));
        for (const SimWindow &w : m_windows) {
            o.replies.append(reply(QStringLiteral("win_sync"),
                                   {QString::number(w.number), w.pid, QString::number(w.rect.x()),
                                    QString::number(w.rect.y()), QString::number(w.rect.width()),
                                    QString::number(w.rect.height())}));
        }
        return o;
    }
    if (keyword == QLatin1String("new") || keyword == QLatin1String("mov") ||
        keyword == QLatin1String("shut") || keyword == QLatin1String("layer") ||
        keyword == QLatin1String("clear") || keyword == QLatin1String("switch")) {
        SimOutcome o = windowCommand(keyword, f);
        // Window commands change only the list, so changed() is emitted only when one was
        // accepted.
        if (o.accepted)
            emit changed();
        return o;
    }
    if (keyword == QLatin1String("m_set") && f.size() == 3) {
        const auto c = number(f[0], 1, kMaxWallSide);
        const auto r = number(f[1], 1, kMaxWallSide);
        // The third field must be 0..255 for the command to be taken, but only columns and rows
        // are stored.
        if (!c || !r || !number(f[2], 0, 255))
            return ignored(QStringLiteral("wall size out of range"));
        m_cols = *c;
        m_rows = *r;
        emit changed();
        return done(QStringLiteral("set wall to %1 columns x %2 rows")
                        .arg(QString::number(m_cols), QString::number(m_rows)));
    }
    if (keyword == QLatin1String("res_set") && f.size() == 1) {
        const auto code = number(f[0], 0, 255);
        // A code must be in 0..255 and also a resolution that InputTypes knows.
        if (!code || !IsKnownResolution(*code))
            return ignored(QStringLiteral("unknown resolution code"));
        m_resolution = *code;
        emit changed();
        const ScreenSize s = screenSize();
        return done(QStringLiteral("set output resolution %1 (%2x%3)")
                        .arg(QString::number(*code), QString::number(s.width), QString::number(s.height)));
    }
    if ((keyword == QLatin1String("save") || keyword == QLatin1String("load")) && f.size() == 1) {
        const auto plan = number(f[0], 1, kPlans);
        if (!plan)
            return ignored(QStringLiteral("plan number out of range"));
        if (keyword == QLatin1String("save")) {
            // Copies the current windows even when none are open, so loading that layout later
            // empties the wall.
            m_plans[*plan - 1] = m_windows;
            emit changed();
            return done(QStringLiteral("save layout %1 (%2 windows)")
                            .arg(QString::number(*plan), QString::number(m_windows.size())));
        }
        if (!hasPlan(*plan))
            return ignored(QStringLiteral("layout %1 is empty").arg(*plan));
        loadPlan(*plan);
        return done(QStringLiteral("load layout %1").arg(*plan));
    }
    if (keyword == QLatin1String("loop")) {
        // "loop" with the single field 0 stops the loop; any other single field fails the checks
        // below as malformed.
        if (f.size() == 1 && f[0] == QLatin1String("0")) {
            m_loopTimer.stop();
            m_loopPlans.clear();
            emit changed();
            return done(QStringLiteral("stop layout loop"));
        }
        const auto interval = f.size() >= 3 ? number(f[0], 1, 86400) : std::nullopt;
        const auto count = f.size() >= 3 ? number(f[1], 1, kPlans) : std::nullopt;
        // The plan count has to match the fields left: "loop,10,3,1,2,5" has interval 10 s, count
        // 3 and plans 1, 2 and 5, which makes five fields, 2 + 3.
        if (!interval || !count || f.size() != 2 + *count)
            return ignored(QStringLiteral("malformed loop"));
        QList<int> plans;
        for (int i = 2; i < f.size(); ++i) {
            const auto p = number(f[i], 1, kPlans);
            if (!p)
                return ignored(QStringLiteral("plan number out of range"));
            // Plans need not be saved yet; loopStep skips an empty one each time it comes round.
            plans.append(*p);
        }
        m_loopPlans = plans;
        m_loopNext = 0;
        // The interval is in seconds and the timer runs in milliseconds; the largest, 86400,
        // becomes 86,400,000, which still fits in an int.
        m_loopTimer.start(*interval * 1000);
        // Shows the first plan at once instead of waiting a full interval.
        loopStep();
        QStringList names;
        for (int p : plans)
            names << QString::number(p);
        return done(QStringLiteral("loop layouts %1 every %2 s")
                        .arg(names.join(QLatin1Char(' ')), QString::number(*interval)));
    }
    if (bare(QStringLiteral("readver"))) {
        SimOutcome o = done(QStringLiteral("read board versions"));
        for (const SimVersion &v : m_factory.versions)
            o.replies.append(reply(QStringLiteral("readver"), {v.slot, v.version}));
        return o;
    }
    if (bare(QStringLiteral("network_read"))) {
        return done(QStringLiteral("read network settings"),
                    {reply(QStringLiteral("network_read"),
                           {m_network.ip, m_network.mask, m_network.gateway, m_network.port})});
    }
    if (keyword == QLatin1String("network_set") && f.size() == 4) {
        if (!validIpv4(f[0]) || !validIpv4(f[1]) || !validIpv4(f[2]) || !number(f[3], 0, 65535))
            return ignored(QStringLiteral("malformed network settings"));
        // The port is stored as the parsed number, so "080" is kept as "80".
        m_network = {f[0], f[1], f[2], QString::number(*number(f[3], 0, 65535))};
        emit changed();
        return done(QStringLiteral("set network %1 mask %2 gateway %3 port %4").arg(f[0], f[1], f[2], f[3]));
    }
    if (keyword == QLatin1String("baud_set") && f.size() == 1) {
        static const QStringList rates = {QStringLiteral("115200"), QStringLiteral("57600"),
                                          QStringLiteral("38400"),  QStringLiteral("19200"),
                                          QStringLiteral("9600"),   QStringLiteral("4800"),
                                          QStringLiteral("2400"),   QStringLiteral("1200")};
        // Exact text match, so "09600" or "9600 " is refused.
        if (!rates.contains(f[0]))
            return ignored(QStringLiteral("unsupported baud rate"));
        m_baud = f[0];
        emit changed();
        return done(QStringLiteral("set baud rate %1").arg(f[0]));
    }
    if (keyword == QLatin1String("reset") && f.size() == 1 && f[0] == QLatin1String("ip")) {
        // Only the network settings go back to factory; windows, plans and the rest stay.
        m_network = m_factory.network;
        emit changed();
        return done(QStringLiteral("reset network settings"));
    }
    if (bare(QStringLiteral("reset"))) {
        factoryReset();
        emit changed();
        return done(QStringLiteral("factory reset"));
    }
    if (keyword == QLatin1String("gap_set") && f.size() == 2) {
        const auto v = number(f[0], 0, 255);
        const auto h = number(f[1], 0, 255);
        if (!v || !h)
            return ignored(QStringLiteral("frame values out of range"));
        // Setting the values leaves the on/off state as it was.
        m_gapV = *v;
        m_gapH = *h;
        emit changed();
        return done(QStringLiteral("set frame effect vertical %1 horizontal %2")
                        .arg(QString::number(*v), QString::number(*h)));
    }
    if (bare(QStringLiteral("gap_on")) || bare(QStringLiteral("gap_off"))) {
        m_gapOn = keyword == QLatin1String("gap_on");
        emit changed();
        return done(m_gapOn ? QStringLiteral("frame effect on") : QStringLiteral("frame effect off"));
    }
    if (keyword == QLatin1String("EDID_Trans") && f.size() == 2) {
        const QString &port = f[0];
        // Port "0" addresses every input, and any other name must belong to a card.
        if (port != QLatin1String("0") && typeOfPort(port) < 0)
            return ignored(QStringLiteral("unknown input %1").arg(port));
        static const QRegularExpression hexOnly(QStringLiteral("^[0-9A-Fa-f]*$"));
        const qsizetype digits = f[1].size();
        // The hex must hold 128 or 256 bytes, that is 256 or 512 digits; otherwise the command is
        // answered "ERROR" and no port is marked.
        if (!hexOnly.match(f[1]).hasMatch() || digits % 2 != 0 || (digits != 256 && digits != 512)) {
            return done(QStringLiteral("EDID for input %1 refused: %2 characters of hex")
                            .arg(port, QString::number(digits)),
                        {reply(QStringLiteral("EDID_Trans"), {QStringLiteral("ERROR")})});
        }
        if (port == QLatin1String("0")) {
            // For port 0, both ports of each card are marked, so every factory input counts as
            // having a custom EDID.
            for (const SimCard &c : m_factory.cards)
                m_customEdid << c.port1 << c.port2;
        } else {
            m_customEdid << port;
        }
        emit changed();
        return done(QStringLiteral("EDID of %1 bytes for input %2").arg(QString::number(digits / 2), port),
                    {reply(QStringLiteral("EDID_Trans"), {QStringLiteral("OK")})});
    }
    if (keyword == QLatin1String("EDID_Reset") && f.size() == 1) {
        const QString &port = f[0];
        if (port != QLatin1String("0") && typeOfPort(port) < 0)
            return ignored(QStringLiteral("unknown input %1").arg(port));
        // Port 0 drops every mark, and any other port drops only its own.
        if (port == QLatin1String("0"))
            m_customEdid.clear();
        else
            m_customEdid.remove(port);
        emit changed();
        return done(QStringLiteral("factory EDID for input %1")
                        .arg(port == QLatin1String("0") ? QStringLiteral("all") : port),
                    {reply(QStringLiteral("EDID_Reset"), {QStringLiteral("OK")})});
    }
    return ignored(QStringLiteral("unknown command or wrong field count"));
}

SimOutcome SimProcessor::windowCommand(const QString &keyword, const QStringList &f)
{
    // Every window command checks its fields before it changes the list, so an ignored one leaves
    // the windows as they were.
    if (keyword == QLatin1String("clear")) {
        if (!f.isEmpty())
            return ignored(QStringLiteral("clear takes no fields"));
        m_windows.clear();
        return done(QStringLiteral("close all windows"));
    }
    if (keyword == QLatin1String("shut") || keyword == QLatin1String("layer")) {
        const auto n = f.size() == 1 ? number(f[0], 1, kMaxWindows) : std::nullopt;
        if (!n)
            return ignored(QStringLiteral("window number out of range"));
        const int i = indexOf(*n);
        if (i < 0)
            return ignored(QStringLiteral("no window %1").arg(*n));
        if (keyword == QLatin1String("shut")) {
            m_windows.removeAt(i);
            return done(QStringLiteral("close window %1").arg(*n));
        }
        // Moving the entry to the end of the list puts the window on the top layer.
        m_windows.append(m_windows.takeAt(i));
        return done(QStringLiteral("raise window %1 to the top layer").arg(*n));
    }
    if (keyword == QLatin1String("switch")) {
        const auto n = f.size() == 2 ? number(f[0], 1, kMaxWindows) : std::nullopt;
        if (!n)
            return ignored(QStringLiteral("malformed switch"));
        const int i = indexOf(*n);
        const int type = typeOfPort(f[1]);
        if (i < 0 || type < 0)
            return ignored(i < 0 ? QStringLiteral("no window %1").arg(*n)
                                 : QStringLiteral("unknown input %1").arg(f[1]));
        // Unlike new and mov, switch takes the content type from the card that owns the new input,
        // not from a field.
        m_windows[i].pid = f[1];
        m_windows[i].ctype = type;
        return done(QStringLiteral("window %1 shows input %2").arg(QString::number(*n), f[1]));
    }
    // new and mov: window, pid, ctype, x, y, width, height
    if (f.size() != 7)
        return ignored(QStringLiteral("%1 needs 7 fields").arg(keyword));
    const auto n = number(f[0], 1, kMaxWindows);
    // For new and mov the type comes from the command field and is not checked against the card's
    // own type.
    const auto ctype = number(f[2], 0, 255);
    const auto x = number(f[3], -kMaxCoordinate, kMaxCoordinate);
    const auto y = number(f[4], -kMaxCoordinate, kMaxCoordinate);
    const auto w = number(f[5], 1, kMaxCoordinate);
    const auto h = number(f[6], 1, kMaxCoordinate);
    if (!n || !ctype || !x || !y || !w || !h)
        return ignored(QStringLiteral("window fields out of range"));
    if (typeOfPort(f[1]) < 0)
        return ignored(QStringLiteral("unknown input %1").arg(f[1]));
    const SimWindow win {*n, f[1], *ctype, QRect(*x, *y, *w, *h)};
    // Looked up before the list changes, so new can drop the old entry and mov can overwrite it in
    // place.
    const int i = indexOf(*n);
    const QString what = QStringLiteral("window %1: input %2 (%3) at %4")
                             .arg(QString::number(*n), f[1], InputTypes::Name(*ctype), rectText(win.rect));
    if (keyword == QLatin1String("new")) {
        // Opening a number that is already open replaces that window, on top.
        if (i >= 0)
            m_windows.removeAt(i);
        m_windows.append(win);
        return done(QStringLiteral("open ") + what);
    }
    // Moving a number that is not open is refused; a moved window keeps its layer.
    if (i < 0)
        return ignored(QStringLiteral("no window %1").arg(*n));
    m_windows[i] = win;
    return done(QStringLiteral("move ") + what);
}

void SimProcessor::loadPlan(int plan)
{
    // The caller must have checked hasPlan(), because the optional is read without a test.
    m_windows = *m_plans[plan - 1];
    emit changed();
}

void SimProcessor::loopStep()
{
    // With no plans the timer stops itself instead of firing to no purpose.
    if (m_loopPlans.isEmpty()) {
        m_loopTimer.stop();
        return;
    }
    // With plans {1, 2, 5}, successive steps load 1, 2, 5, then 1 again; the index wraps using the
    // list size.
    const int plan = m_loopPlans[m_loopNext % m_loopPlans.size()];
    m_loopNext = (m_loopNext + 1) % m_loopPlans.size();
    // An empty slot in the loop keeps the current picture, as the processor has nothing to show.
    if (hasPlan(plan))
        loadPlan(plan);
}
