#pragma once

#include "autotest/TestScript.h"

#include <QThread>

#include <atomic>
#include <mutex>

class CCommunProc;

// Runs a command-test script against the link, once or in a cycle. Each pass is one job on the
// link's queue: its commands go through the raw byte path (echoed in the console) and its waits
// are pauses of the job, measured from the moment the command before them left the line. The
// thread only queues a pass and waits for it to end, so the next pass follows the last item of
// the one before without a backlog. A stop cancels the pass being sent at once: at most the
// item already on the line still goes out. The script is read whole at start: a script with a
// bad line does not start at all.
class CTestThread : public QThread
{
    Q_OBJECT
public:
    // link must outlive the thread.
    explicit CTestThread(CCommunProc *link, QObject *parent = nullptr);
    ~CTestThread() override;

    // Parses the script and starts the run; false (error set, nothing sent) when the script is
    // refused or a run is going on.
    bool start(bool cyclic, const QString &script, QString *error = nullptr);
    // Ends the run now, from any thread; SigFinish follows once the pass has been cancelled.
    void stop();
    bool isCyclic() const { return m_cyclic; }
    bool isRunningScript() const { return m_running.load(); }
    // Passes sent completely since the start.
    int passes() const { return m_passes.load(); }
    // Why the run ended by itself before its end (a pass refused by the full queue, nothing
    // of a pass sent because the link is down); empty otherwise. Read after SigFinish.
    QString failure() const;
    // Commands of the run that never went out because no transport was usable.
    int notSent() const { return m_notSent.load(); }

signals:
    void SigFinish();

protected:
    void run() override;

private:
    void fail(const QString &why);

    CCommunProc *m_link;
    QList<TestScript::Step> m_steps;
    int m_commandsPerPass = 0;
    bool m_cyclic = false;
    std::atomic<bool> m_running {false};
    std::atomic<quint64> m_job {0};
    std::atomic<int> m_passes {0};
    std::atomic<int> m_notSent {0};
    mutable std::mutex m_failureLock;
    QString m_failure;
};
