#include "autotest/TestThread.h"

#include <QCoreApplication>

CTestThread::CTestThread(SendFn send, BacklogFn backlog, QObject *parent)
    : QThread(parent), m_send(std::move(send)), m_backlog(std::move(backlog))
{
}

CTestThread::~CTestThread()
{
    stop();
    QThread::wait();
}

bool CTestThread::start(bool cyclic, const QString &script, QString *error)
{
    if (isRunning()) {
        if (error)
            *error = QCoreApplication::translate("TestScript", "A script is running already.");
        return false;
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
    m_cyclic = cyclic;
    m_passes.store(0);
    m_running.store(true);
    QThread::start(QThread::InheritPriority);
    return true;
}

bool CTestThread::waitSteps(int ms)
{
    while (ms > TestScript::kWaitStepMs) {
        if (!m_running.load())
            return false;
        ms -= TestScript::kWaitStepMs;
        QThread::msleep(TestScript::kWaitStepMs);
    }
    return true;
}

void CTestThread::run()
{
    for (;;) {
        for (const TestScript::Step &step : std::as_const(m_steps)) {
            if (step.kind == TestScript::Step::Wait) {
                if (!waitSteps(step.waitMs)) {
                    emit SigFinish();
                    return;
                }
            } else {
                m_send(step.bytes);
            }
        }
        m_passes.fetch_add(1);
        if (!m_running.load() || !m_cyclic)
            break;
        // Let the line drain before the next pass when it has fallen behind.
        while (m_backlog && m_backlog() > kMaxBacklog && m_running.load())
            QThread::msleep(TestScript::kWaitStepMs);
    }
    m_running.store(false);
    emit SigFinish();
}
