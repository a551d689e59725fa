#pragma once

#include "engine/Scheduler.h"
#include "plans/PlanPolling.h"

// The tick of plan polling on the scheduler's steady clock: the same clock as the weekly
// timer, and in tests a manual clock moved by hand.
class CSchedulerTicker : public CPlanTicker
{
    Q_OBJECT
public:
    // The scheduler must outlive the ticker; null means the process's shared one.
    explicit CSchedulerTicker(CScheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~CSchedulerTicker() override;

    // Restarts: the first tick intervalMs from now.
    void Start(int intervalMs) override;
    void Stop() override;
    bool IsActive() const override;
    int RemainingMs() const override;

private:
    CScheduler *m_scheduler;
    CScheduler::Id m_id = 0;
};
