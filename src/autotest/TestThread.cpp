#include "autotest/TestThread.h"

#include "link/CommunProc.h"

#include <QCoreApplication>

namespace {
// How often the waiting thread looks at the stop flag; a stop also cancels the job, which
// ends the wait at once, so this only bounds a missed wake-up.
constexpr int kWaitSliceMs = 100;
} // namespace

CTestThread::CTestThread(CCommunProc *link, QObject *parent) : QThread(parent), m_link(link) {}

CTestThread::~CTestThread()
{
    stop();
    QThread::wait();
    // Pairs with the lock the run takes last: all it did happened before what follows
    // (QThread::wait alone does not tell ThreadSanitizer so).
    std::lock_guard<std::mutex> finished(m_failureLock);
}

bool CTestThread::start(bool cyclic, const QString &script, QString *error)
{
    if (isRunning()) {
        if (error)
            *error = QCoreApplication::translate("TestScript", "A script is running already.");
        return false;
    }
    {
        // After the lock the last run took as it ended (see the destructor).
        std::lock_guard<std::mutex> lock(m_failureLock);
        m_failure.clear();
    }
    const TestScript::Parsed parsed = TestScript::Parse(script);
    if (!parsed.ok()) {
        if (error)
            *error = parsed.error;
        return false;
    }
    if (parsed.steps.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("TestScript", "The script has no command and no wait.");
        return false;
    }
    m_steps = parsed.steps;
    m_commandsPerPass = 0;
    for (const TestScript::Step &s : std::as_const(m_steps))
        m_commandsPerPass += s.kind == TestScript::Step::Send ? 1 : 0;
    m_cyclic = cyclic;
    m_passes.store(0);
    m_notSent.store(0);
    m_job.store(0);
    m_running.store(true);
    QThread::start(QThread::InheritPriority);
    return true;
}

void CTestThread::stop()
{
    m_running.store(false);
    // The runner stores its job before it looks at the flag, so one of the two cancels it.
    if (const quint64 job = m_job.load())
        m_link->CancelJob(job);
}

QString CTestThread::failure() const
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    return m_failure;
}

void CTestThread::fail(const QString &why)
{
    std::lock_guard<std::mutex> lock(m_failureLock);
    m_failure = why;
}

void CTestThread::run()
{
    for (int pass = 1; m_running.load(); ++pass) {
        quint64 id = 0;
        {
            CSendJob job(m_link, QCoreApplication::translate("TestScript", "command test pass %1").arg(pass));
            for (const TestScript::Step &step : std::as_const(m_steps)) {
                if (step.kind == TestScript::Step::Wait)
                    m_link->SendPause(step.waitMs);
                else
                    m_link->SendRaw(step.bytes);
            }
            if (!job.Commit()) {
                fail(job.Error());
                break;
            }
            id = job.Queued() ? job.Id() : 0;
        }
        m_job.store(id);
        if (!m_running.load()) {
            m_link->CancelJob(id);
            m_link->WaitForJob(id, kWaitSliceMs);
            break;
        }
        CCommunProc::JobOutcome outcome;
        while (!m_link->WaitForJob(id, kWaitSliceMs, &outcome)) {
            if (!m_running.load())
                m_link->CancelJob(id);
        }
        m_job.store(0);
        m_notSent.fetch_add(outcome.dropped);
        if (outcome.cancelled > 0)
            break;
        m_passes.fetch_add(1);
        if (m_commandsPerPass > 0 && outcome.dropped > 0) {
            // A dead link drops a pass in no time; cycling on would only spin.
            fail(QCoreApplication::translate("TestScript", "%1 of %2 commands not sent: not connected.")
                     .arg(QString::number(outcome.dropped), QString::number(m_commandsPerPass)));
            break;
        }
        if (!m_cyclic)
            break;
    }
    m_running.store(false);
    emit SigFinish();
    std::lock_guard<std::mutex> done(m_failureLock);
}
