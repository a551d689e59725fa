#include "engine/Scheduler.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcSchedule, "wall.schedule")

namespace {
// Ticks of a repeating event and looks per Poll are bounded, so an action that keeps adding
// overdue events cannot hold the event loop.
constexpr int kMaxRunsPerPoll = 10000;
// The precise timer is re-armed at least this often, so a long wait does not overflow its
// int milliseconds and a drift between the steady and the wall clock is caught up.
constexpr qint64 kMaxArmMs = 3600 * 1000;
} // namespace

CScheduler::CScheduler(CClock *clock, QObject *parent)
    : QObject(parent), m_clock(clock ? clock : CClock::System())
{
    m_precise.setSingleShot(true);
    m_precise.setTimerType(Qt::PreciseTimer);
    connect(&m_precise, &QTimer::timeout, this, &CScheduler::Poll);
    m_coarse.setInterval(kCoarseMs);
    m_coarse.setTimerType(Qt::CoarseTimer);
    connect(&m_coarse, &QTimer::timeout, this, &CScheduler::Poll);
}

CScheduler::~CScheduler() = default;

CScheduler *CScheduler::Shared()
{
    // Lives as long as the process, as the console's other singletons do.
    static CScheduler *shared = new CScheduler(CClock::System());
    return shared;
}

CScheduler::Id CScheduler::At(const QDateTime &at, const QString &name, Action action)
{
    Event e;
    e.id = m_nextId++;
    e.name = name;
    e.wall = true;
    e.dueMs = at.toMSecsSinceEpoch();
    e.action = std::move(action);
    m_events.append(std::move(e));
    if (!m_polling)
        arm();
    return m_events.last().id;
}

CScheduler::Id CScheduler::Every(qint64 intervalMs, const QString &name, Action action)
{
    Event e;
    e.id = m_nextId++;
    e.name = name;
    e.wall = false;
    e.intervalMs = qMax<qint64>(1, intervalMs);
    e.dueMs = m_clock->MonotonicMs() + e.intervalMs;
    e.action = std::move(action);
    m_events.append(std::move(e));
    if (!m_polling)
        arm();
    return m_events.last().id;
}

void CScheduler::Cancel(Id id)
{
    m_events.removeIf([id](const Event &e) { return e.id == id; });
    if (!m_polling)
        arm();
}

bool CScheduler::IsPending(Id id) const
{
    return std::any_of(m_events.cbegin(), m_events.cend(), [id](const Event &e) { return e.id == id; });
}

qint64 CScheduler::RemainingMs(Id id) const
{
    const qint64 wall = m_clock->Now().toMSecsSinceEpoch();
    const qint64 steady = m_clock->MonotonicMs();
    for (const Event &e : m_events)
        if (e.id == id)
            return qMax<qint64>(0, -overdueMs(e, wall, steady));
    return -1;
}

qint64 CScheduler::overdueMs(const Event &e, qint64 wallMs, qint64 steadyMs) const
{
    return (e.wall ? wallMs : steadyMs) - e.dueMs;
}

void CScheduler::Poll()
{
    // An action that looks at the clock itself leaves the work to the loop below.
    if (m_polling)
        return;
    m_polling = true;
    const qint64 wall = m_clock->Now().toMSecsSinceEpoch();
    const qint64 steady = m_clock->MonotonicMs();
    const qint64 offset = wall - steady;
    if (m_haveOffset && qAbs(offset - m_lastOffsetMs) > kStepLogMs)
        qCInfo(lcSchedule).noquote() << QStringLiteral("the wall clock moved by %1 s")
                                            .arg(double(offset - m_lastOffsetMs) / 1000.0, 0, 'f', 1);
    m_lastOffsetMs = offset;
    m_haveOffset = true;

    for (int run = 0; run < kMaxRunsPerPoll; ++run) {
        int best = -1;
        qint64 bestOver = -1;
        for (int i = 0; i < m_events.size(); ++i) {
            const qint64 over = overdueMs(m_events.at(i), wall, steady);
            if (over >= 0 && over > bestOver) {
                best = i;
                bestOver = over;
            }
        }
        if (best < 0)
            break;
        const Event e = m_events.at(best);
        if (e.intervalMs > 0) {
            qint64 next = e.dueMs + e.intervalMs;
            if (next <= steady)
                next += ((steady - next) / e.intervalMs + 1) * e.intervalMs;
            m_events[best].dueMs = next;
        } else {
            m_events.removeAt(best);
        }
        const Firing f {e.id, e.name, bestOver};
        if (e.wall && bestOver > kStepLogMs)
            qCWarning(lcSchedule).noquote()
                << QStringLiteral("%1 ran %2 s late (due %3): the wall clock stepped over it")
                       .arg(e.name, QStringLiteral("%1").arg(double(bestOver) / 1000.0, 0, 'f', 1),
                            QDateTime::fromMSecsSinceEpoch(e.dueMs).toString(Qt::ISODate));
        if (e.action)
            e.action(f);
        emit SigFired(f);
    }
    m_polling = false;
    arm();
}

qint64 CScheduler::NextLookSteadyMs() const
{
    if (!m_precise.isActive())
        return -1;
    // The coarse timer keeps its own phase: its next look is within one interval of the arming.
    return m_armedAtSteadyMs + (m_coarse.isActive() ? qMin<qint64>(m_armedMs, kCoarseMs) : m_armedMs);
}

void CScheduler::arm()
{
    if (m_events.isEmpty()) {
        m_precise.stop();
        m_coarse.stop();
        return;
    }
    const qint64 wall = m_clock->Now().toMSecsSinceEpoch();
    const qint64 steady = m_clock->MonotonicMs();
    qint64 left = std::numeric_limits<qint64>::max();
    bool anyWall = false;
    for (const Event &e : std::as_const(m_events)) {
        left = qMin(left, qMax<qint64>(0, -overdueMs(e, wall, steady)));
        anyWall = anyWall || e.wall;
    }
    m_armedMs = qMin(left, kMaxArmMs);
    m_armedAtSteadyMs = steady;
    m_precise.start(int(m_armedMs));
    if (anyWall && !m_coarse.isActive())
        m_coarse.start();
    else if (!anyWall)
        m_coarse.stop();
}
