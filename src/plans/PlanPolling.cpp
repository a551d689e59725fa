/*
 * Rotates the selected plans. Each tick of the ticker calls SlotTimeoutYuanCyc, which moves the
 * front slot of m_order to the back and, outside processor mode, recalls that slot through the
 * core as one link job. The link's SigJobDone clears that job and, when a tick was held back by
 * it, restarts the ticker. Start checks its arguments and resets the state; Stop cancels a pending
 * job and, in processor mode, stops the device's own loop.
 */
#include "plans/PlanPolling.h"

#include "link/CommunProc.h"
#include "plans/PlanNames.h"

CPlanTimerTicker::CPlanTimerTicker(QObject *parent) : CPlanTicker(parent)
{
    // Whole-second intervals over hours: a precise timer keeps the rotation on the clock.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CPlanTicker::SigTick);
}

void CPlanTimerTicker::Start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void CPlanTimerTicker::Stop()
{
    m_timer.stop();
}

CPlanPolling::CPlanPolling(int mode, CPlanCore *core, std::unique_ptr<CPlanTicker> ticker, QObject *parent)
    : QObject(parent), m_mode(mode), m_core(core), m_ticker(std::move(ticker))
{
    // A null ticker is replaced by one driven by a QTimer.
    if (!m_ticker)
        m_ticker = std::make_unique<CPlanTimerTicker>();
    connect(m_ticker.get(), &CPlanTicker::SigTick, this, &CPlanPolling::SlotTimeoutYuanCyc);
    // Without a link here no completion is heard; a later tick then drops m_job when it finds no
    // link to ask.
    if (CCommunProc *link = m_core->Link())
        connect(link, &CCommunProc::SigJobDone, this, [this](quint64 id) { jobDone(id); });
}

CPlanPolling::~CPlanPolling()
{
    Stop();
}

int CPlanPolling::ParseInterval(const QString &text)
{
    bool ok = false;
    // " 12 " gives 12; "12s" or "" give 0, which Start refuses as too short.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

CPlanPolling::StartError CPlanPolling::Start(int intervalSeconds, const QList<int> &planSlots)
{
    if (intervalSeconds < kMinIntervalSeconds)
        return StartError::IntervalTooShort;
    if (intervalSeconds > kMaxIntervalSeconds)
        return StartError::IntervalTooLong;
    if (planSlots.size() < kMinPlans)
        return StartError::TooFewPlans;
    for (int s : planSlots)
        if (!Plans::IsSlot(s))
            return StartError::BadSlot;
    // Restarting while running first cancels the pending job and reports not running before
    // running again.
    Stop();
    m_order = planSlots;
    m_interval = intervalSeconds;
    m_current = -1;
    m_running = true;
    if (m_mode == Plans::Processor)
        m_core->StartLoop(intervalSeconds, planSlots);
    m_ticker->Start(intervalSeconds * 1000);
    emit SigRunningChanged(true);
    // The first plan comes at once; the processor shows it on its own.
    SlotTimeoutYuanCyc();
    return StartError::None;
}

bool CPlanPolling::JobProgress(int *done, int *total) const
{
    CCommunProc *link = m_core->Link();
    return m_job != 0 && link && link->JobProgress(m_job, done, total);
}

void CPlanPolling::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit SigWaitingChanged(waiting);
}

void CPlanPolling::jobDone(quint64 id)
{
    // Id 0 means no job, so it never matches.
    if (id == 0 || id != m_job)
        return;
    m_job = 0;
    // A recall that finished in time leaves the ticker on its running schedule.
    if (!m_waiting)
        return;
    // The plan that was held up is on the wall only now: it gets its whole interval.
    if (m_running)
        m_ticker->Start(m_interval * 1000);
    setWaiting(false);
}

void CPlanPolling::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_ticker->Stop();
    if (m_job != 0) {
        // Whatever of the recall is still queued would keep changing the wall after Stop.
        if (CCommunProc *link = m_core->Link())
            link->CancelJob(m_job);
        m_job = 0;
    }
    setWaiting(false);
    if (m_mode == Plans::Processor)
        m_core->StopLoop();
    emit SigRunningChanged(false);
}

void CPlanPolling::SlotTimeoutYuanCyc()
{
    if (!m_running || m_order.isEmpty())
        return;
    // Only console recalls hold a job; in processor mode m_job stays 0.
    if (m_mode != Plans::Processor && m_job != 0) {
        CCommunProc *link = m_core->Link();
        if (link && link->JobPending(m_job)) {
            setWaiting(true);
            return;
        }
        m_job = 0;
    }
    // Order [3, 5, 7] makes 3 current and leaves [5, 7, 3], so NextSlot is then 5.
    m_current = m_order.takeFirst();
    m_order.append(m_current);
    CPlanCore::Result r;
    if (m_mode != Plans::Processor) {
        r = m_core->RecallControl(m_current);
        m_job = r.job;
    }
    emit SigPlanShown(m_current, r);
}
