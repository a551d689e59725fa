/*
 * Builds the command-test dialog around a script editor and a CTestThread that the dialog owns.
 * The run buttons hand the editor's text to the thread, which parses it itself. While a run goes
 * on, the dialog swaps its run buttons for Stop, and it swaps them back only when the thread's
 * queued SigFinish arrives, after which it shows any failure. Refusals and failures are toasted
 * and kept as the last message.
 */
#include "autotest/ui/WndAutoTest.h"

#include "autotest/TestScript.h"
#include "autotest/TestThread.h"
#include "link/CommunProc.h"
#include "shell/ui/LucencyMsg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// An empty scriptPath is resolved against the working directory once, here, so a later change of
// directory does not move the file.
CWndAutoTest::CWndAutoTest(CCommunProc *link, const QString &scriptPath, QWidget *parent)
    : CCommonDialog(parent), m_link(link),
      m_path(scriptPath.isEmpty() ? QDir::current().absoluteFilePath(TestScript::FileName()) : scriptPath),
      m_thread(new CTestThread(link, this)), m_hint(new QLabel(this)), m_editor(new QPlainTextEdit(this)),
      m_btnOnce(new QPushButton(this)), m_btnCyclic(new QPushButton(this)), m_btnStop(new QPushButton(this)),
      m_btnSave(new QPushButton(this))
{
    m_hint->setObjectName(QStringLiteral("LabAutoTestText"));
    m_editor->setObjectName(QStringLiteral("EdtCardVersion"));
    m_editor->setAccessibleName(tr("Command test"));
    for (QPushButton *b : {m_btnOnce, m_btnCyclic, m_btnStop, m_btnSave})
        b->setObjectName(QStringLiteral("LoginBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnOnce);
    buttons->addWidget(m_btnCyclic);
    buttons->addWidget(m_btnStop);
    buttons->addStretch(1);
    buttons->addWidget(m_btnSave);
    auto *content = new QVBoxLayout;
    content->addWidget(m_hint);
    content->addWidget(m_editor, 1);
    content->addLayout(buttons);
    SetContent(content);
    ConfirmButton()->hide();
    connect(m_btnOnce, &QPushButton::clicked, this, &CWndAutoTest::SlotOnceClk);
    connect(m_btnCyclic, &QPushButton::clicked, this, &CWndAutoTest::SlotCyclicClk);
    connect(m_btnStop, &QPushButton::clicked, this, &CWndAutoTest::SlotStopClk);
    connect(m_btnSave, &QPushButton::clicked, this, &CWndAutoTest::SlotSaveClk);
    // The connection is queued because SigFinish is emitted on the test thread; the slot then runs
    // on the dialog's thread, where it may touch widgets.
    connect(m_thread, &CTestThread::SigFinish, this, &CWndAutoTest::SlotTestFinish, Qt::QueuedConnection);

    bool found = false;
    QString error;
    const QString text = TestScript::Load(m_path, &found, &error);
    // A missing or oversized file shows the default script; only an oversized one leaves an error,
    // which is kept as the last message without a toast.
    m_editor->setPlainText(found ? text : TestScript::DefaultScript());
    if (!error.isEmpty())
        m_lastMessage = error;
    setIdle(true);
    resize(520, 460);
    RetranslateUi();
}

CWndAutoTest::~CWndAutoTest()
{
    // Ends the run and waits for it before the dialog's widgets and the thread object are
    // destroyed.
    m_thread->stop();
    m_thread->wait();
}

void CWndAutoTest::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Command test"));
    m_hint->setText(
        tr("Commands in hexadecimal; comments in [ ]\nPause between commands: wait:milliseconds"));
    m_btnOnce->setText(tr("Run once"));
    m_btnCyclic->setText(tr("Run in a cycle"));
    m_btnStop->setText(tr("Stop"));
    m_btnSave->setText(tr("Save commands"));
    CloseButton()->setText(tr("Close"));
}

void CWndAutoTest::toast(const QString &text, int seconds)
{
    m_lastMessage = text;
    ShowLucencyMsg(text, this, seconds);
}

void CWndAutoTest::setIdle(bool idle)
{
    m_btnOnce->setVisible(idle);
    m_btnCyclic->setVisible(idle);
    m_btnStop->setVisible(!idle);
}

void CWndAutoTest::run(bool cyclic)
{
    QString error;
    // The thread parses the editor's text itself; a refusal leaves the buttons as they are.
    if (!m_thread->start(cyclic, m_editor->toPlainText(), &error)) {
        toast(error, 5);
        return;
    }
    // A started run clears the previous message, so LastMessage then reports only what this run
    // shows.
    m_lastMessage.clear();
    setIdle(false);
}

void CWndAutoTest::SlotOnceClk()
{
    run(false);
}

void CWndAutoTest::SlotCyclicClk()
{
    run(true);
}

void CWndAutoTest::SlotStopClk()
{
    // The pass being sent is cancelled at once; the buttons come back when the thread reports
    // its end.
    m_thread->stop();
}

void CWndAutoTest::SlotSaveClk()
{
    const QString error = TestScript::Save(m_path, m_editor->toPlainText());
    if (!error.isEmpty())
        toast(error, 5);
}

void CWndAutoTest::SlotCloseClk()
{
    // Hides the dialog without stopping the thread, so a running script keeps running while the
    // dialog is closed.
    hide();
}

void CWndAutoTest::SlotTestFinish()
{
    setIdle(true);
    // Read only after SigFinish, as the thread requires. start cleared it, so a run ended by Stop
    // or by its own end shows nothing.
    const QString failure = m_thread->failure();
    if (!failure.isEmpty())
        toast(failure, 5);
}
