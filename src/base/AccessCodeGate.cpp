/*
 * Counts wrong access codes in a row. On the kMaxFailures-th failure it resets the count and sets
 * a deadline kLockSecs ahead on the injected clock, or on the built-in monotonic millisecond clock
 * when none is given. SecondsLocked reports the time left until that deadline.
 */
#include "base/AccessCodeGate.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset so that "locked until 0" is always in the past.
    return timer.elapsed() + 1;
}

} // namespace

CAccessCodeGate::CAccessCodeGate(ClockFn clock)
{
    SetClock(std::move(clock));
}

void CAccessCodeGate::SetClock(ClockFn clock)
{
    m_clock = clock ? std::move(clock) : ClockFn(monotonicMs);
}

int CAccessCodeGate::SecondsLocked() const
{
    const qint64 left = m_lockedUntil - m_clock();
    // Rounds up to whole seconds: 1 ms left gives 1, and 1001 ms gives 2.
    return left > 0 ? static_cast<int>((left + 999) / 1000) : 0;
}

void CAccessCodeGate::Failed()
{
    if (++m_failures >= kMaxFailures) {
        m_failures = 0;
        m_lockedUntil = m_clock() + kLockSecs * 1000LL;
    }
}

void CAccessCodeGate::Succeeded()
{
    m_failures = 0;
}
