#pragma once

#include "autotest/TestScript.h"

#include <QThread>

#include <atomic>
#include <functional>

// Runs a command-test script on a thread of its own: each command is handed to the send
// function (the link's raw byte path, which queues and returns), each wait is slept in steps
// of 10 ms. A stop takes effect at the next wait step or at the end of the current pass;
// commands between two waits still go out. The script is read whole at start: a script with
// a bad line does not start at all.
class CTestThread : public QThread
{
    Q_OBJECT
public:
    using SendFn = std::function<void(const QByteArray &bytes)>;
    // How many items the link still holds; a cyclic run waits while more than kMaxBacklog are
    // queued, so a script without waits cannot fill memory faster than the line drains it.
    using BacklogFn = std::function<size_t()>;
    static constexpr size_t kMaxBacklog = 64;

    explicit CTestThread(SendFn send, BacklogFn backlog = {}, QObject *parent = nullptr);
    ~CTestThread() override;

    // Parses the script and starts the run; false (error set, nothing sent) when the script is
    // refused or a run is going on.
    bool start(bool cyclic, const QString &script, QString *error = nullptr);
    void stop() { m_running.store(false); }
    bool isCyclic() const { return m_cyclic; }
    bool isRunningScript() const { return m_running.load(); }
    // Passes completed since the start.
    int passes() const { return m_passes.load(); }

signals:
    void SigFinish();

protected:
    void run() override;

private:
    // False when a stop came during the wait.
    bool waitSteps(int ms);

    SendFn m_send;
    BacklogFn m_backlog;
    QList<TestScript::Step> m_steps;
    bool m_cyclic = false;
    std::atomic<bool> m_running {false};
    std::atomic<int> m_passes {0};
};
