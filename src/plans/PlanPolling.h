#pragma once

#include "plans/PlanCore.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

// The clock of plan polling: a repeating tick. The console uses a QTimer; tests hand in a
// ticker they fire themselves.
class CPlanTicker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Milliseconds until the next tick, -1 when stopped.
    virtual int RemainingMs() const = 0;

signals:
    void SigTick();
};

class CPlanTimerTicker : public CPlanTicker
{
    Q_OBJECT
public:
    explicit CPlanTimerTicker(QObject *parent = nullptr);
    void Start(int intervalMs) override;
    void Stop() override;
    bool IsActive() const override { return m_timer.isActive(); }
    int RemainingMs() const override { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

private:
    QTimer m_timer;
};

// Plan polling: selected plans shown one after the other at a fixed interval while the polling
// dialog is open. In processor mode the processor cycles by itself after one "<loop,...>"
// command (and stops at "<loop,0>"); otherwise every tick recalls the next plan through the
// matrix and screen templates, the first one at once. Either way the ticker follows the
// rotation, so the dialog can say which plan is on the wall and when the next one comes.
//
// A recall on a link is one job. A tick that comes while the previous recall is still being
// sent recalls nothing: polling waits for that recall to reach the wall and then gives it a
// whole interval, so a slow line never holds more than one recall and the wall never lags
// behind the rotation. Stopping cancels the recall being sent.
class CPlanPolling : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMinIntervalSeconds = 3;
    static constexpr int kMaxIntervalSeconds = 86400;
    static constexpr int kMinPlans = 2;

    enum class StartError { None, IntervalTooShort, IntervalTooLong, TooFewPlans, BadSlot };

    // core must outlive the polling; the ticker is owned (a QTimer one when null).
    CPlanPolling(int mode, CPlanCore *core, std::unique_ptr<CPlanTicker> ticker = nullptr,
                 QObject *parent = nullptr);
    ~CPlanPolling() override;

    // The interval field as typed: a decimal number of seconds, 0 when it is not one.
    static int ParseInterval(const QString &text);

    // Checks the interval, then the plans (slot order is the caller's); starts on None.
    StartError Start(int intervalSeconds, const QList<int> &planSlots);
    // Stops polling: "<loop,0>" in processor mode, the ticker otherwise. Safe when idle.
    void Stop();

    bool IsRunning() const { return m_running; }
    int Mode() const { return m_mode; }
    int IntervalSeconds() const { return m_interval; }
    // The plan on the wall now (-1 before the first) and the one that comes next.
    int CurrentSlot() const { return m_current; }
    int NextSlot() const { return m_order.isEmpty() ? -1 : m_order.first(); }
    int MsToNext() const { return m_running && !m_waiting ? m_ticker->RemainingMs() : -1; }
    // A tick came while the last recall was still being sent; the next plan waits for it.
    bool IsWaiting() const { return m_waiting; }
    // The job of the last recall while it is being sent (0 otherwise), and its progress.
    quint64 Job() const { return m_job; }
    bool JobProgress(int *done, int *total) const;
    // The rotating list: the next plan first.
    QList<int> Order() const { return m_order; }
    CPlanTicker *Ticker() const { return m_ticker.get(); }
    CPlanCore *Core() const { return m_core; }

signals:
    // A plan came onto the wall (recalled by the console, or by the processor's own cycle).
    void SigPlanShown(int slot, const CPlanCore::Result &result);
    void SigRunningChanged(bool running);
    void SigWaitingChanged(bool waiting);

public slots:
    void SlotTimeoutYuanCyc();

private:
    void jobDone(quint64 id);
    void setWaiting(bool waiting);

    int m_mode;
    CPlanCore *m_core;
    std::unique_ptr<CPlanTicker> m_ticker;
    QList<int> m_order;
    int m_interval = 0;
    int m_current = -1;
    bool m_running = false;
    bool m_waiting = false;
    quint64 m_job = 0;
};
