/*
 * Provides the process-wide system clock: wall time from QDateTime::currentDateTime, and a steady
 * count from a QElapsedTimer started when System() is first called.
 */
#include "base/Clock.h"

#include <QElapsedTimer>

namespace {
class SystemClock : public CClock
{
public:
    SystemClock() { m_steady.start(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 MonotonicMs() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady;
};
} // namespace

CClock *CClock::System()
{
    static SystemClock clock;
    return &clock;
}
