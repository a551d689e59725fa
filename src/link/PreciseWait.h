#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

// A one-shot wait with sub-millisecond accuracy that keeps the owning thread's event loop
// running. QTimer rounds its wake-up to whole milliseconds under the GLib dispatcher, which
// is too coarse for the command gap; a timerfd wakes poll() within tens of microseconds.
// Falls back to a precise QTimer where timerfd is not available.
class CPreciseWait : public QObject
{
    Q_OBJECT
public:
    explicit CPreciseWait(QObject *parent = nullptr);
    ~CPreciseWait() override;

    // Monotonic clock in nanoseconds (the same clock as QElapsedTimer on Linux).
    static qint64 NowNs();

    // Fires SigTimeout once at the absolute deadline (NowNs() scale); restarts if active.
    void StartAt(qint64 deadlineNs);
    void Start(qint64 ms) { StartAt(NowNs() + ms * 1000000); }
    void Stop();
    bool IsActive() const { return m_active; }

signals:
    void SigTimeout();

private:
    void fired();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_fallback = nullptr;
    bool m_active = false;
};
