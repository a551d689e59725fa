/*
 * Runs the plan-polling tick as a repeating event of a CScheduler: Start registers an Every event
 * whose action emits SigTick, Stop cancels it, and m_id is 0 whenever no event is held.
 */
#include "engine/SchedulerTicker.h"

#include <limits>

CSchedulerTicker::CSchedulerTicker(CScheduler *scheduler, QObject *parent)
    : CPlanTicker(parent), m_scheduler(scheduler ? scheduler : CScheduler::Shared())
{
}

CSchedulerTicker::~CSchedulerTicker()
{
    Stop();
}

void CSchedulerTicker::Start(int intervalMs)
{
    Stop();
    m_id = m_scheduler->Every(qMax(1, intervalMs), QStringLiteral("plan polling"),
                              [this](const CScheduler::Firing &) { emit SigTick(); });
}

void CSchedulerTicker::Stop()
{
    if (m_id != 0)
        m_scheduler->Cancel(m_id);
    m_id = 0;
}

bool CSchedulerTicker::IsActive() const
{
    return m_id != 0 && m_scheduler->IsPending(m_id);
}

int CSchedulerTicker::RemainingMs() const
{
    if (!IsActive())
        return -1;
    // The scheduler counts in 64-bit milliseconds; capping at the largest int keeps a very long
    // interval from wrapping to a negative value.
    return int(qMin<qint64>(m_scheduler->RemainingMs(m_id), std::numeric_limits<int>::max()));
}
