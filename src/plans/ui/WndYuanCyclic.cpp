/*
 * Builds and drives the modal plan polling dialog over a CPlanPolling that it creates as its
 * child. The constructor lays out one check box per named plan of the mode, and Polling passes the
 * parsed interval and the checked slots to CPlanPolling::Start. The polling object reports back
 * through signals: a shown plan toasts any read failure or refusal and is passed on as SigConfirm,
 * while running and waiting changes reshape the buttons and the state line. A 250 ms timer
 * repaints the countdown, but only while polling runs. Stop, Cancel, done() and the destructor
 * each stop the polling.
 */
#include "plans/ui/WndYuanCyclic.h"

#include "plans/PlanNames.h"
#include "shell/ui/LucencyMsg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Boxes fill rows of four, so the sixth box (i = 5) lands at row 1, column 1.
constexpr int kColumns = 4;
// Dynamic property that holds each check box's plan slot; planName and CheckedSlots read it back,
// so a box and its slot stay tied without a separate list.
const char *const kSlotProperty = "planSlot";
} // namespace

CWndYuanCyclic::CWndYuanCyclic(int mode, CPlanCore *core, std::unique_ptr<CPlanTicker> ticker,
                               QWidget *parent)
    : QDialog(parent), m_mode(mode), m_polling(new CPlanPolling(mode, core, std::move(ticker), this)),
      m_labTitle(new QLabel(this)), m_labInterval(new QLabel(this)), m_labState(new QLabel(this)),
      m_edit(new QLineEdit(this)), m_btnPolling(new QPushButton(this)), m_btnStop(new QPushButton(this)),
      m_btnCancel(new QPushButton(this)), m_stateTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("WndYuanCyclic"));
    setModal(true);
    m_labTitle->setObjectName(QStringLiteral("LabCommDlg"));
    m_labInterval->setObjectName(QStringLiteral("LabYuan"));
    m_labState->setObjectName(QStringLiteral("LabYuanState"));
    m_labState->setWordWrap(true);
    m_edit->setObjectName(QStringLiteral("EdtYuan"));
    m_edit->setMaxLength(9);
    m_labInterval->setBuddy(m_edit);
    for (QPushButton *b : {m_btnPolling, m_btnStop, m_btnCancel}) {
        b->setObjectName(QStringLiteral("LoginBtn"));
        // Without auto-default, none of the three buttons becomes the dialog's default, so Enter
        // in the interval edit does not press one.
        b->setAutoDefault(false);
    }

    auto *boxes = new QGridLayout;
    const QMap<int, QString> names = Plans::Names(mode);
    // Only named slots get a box, in the order NamedSlots returns; m_checks keeps that order, and
    // CheckedSlots reports in it.
    for (int slot : Plans::NamedSlots(names)) {
        auto *box = new QCheckBox(Plans::ShownAsTyped(names.value(slot)), this);
        box->setObjectName(QStringLiteral("CheckCommYuan"));
        box->setProperty(kSlotProperty, slot);
        const int i = static_cast<int>(m_checks.size());
        boxes->addWidget(box, i / kColumns, i % kColumns);
        m_checks.append(box);
    }
    auto *interval = new QHBoxLayout;
    interval->addWidget(m_labInterval);
    interval->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnPolling);
    buttons->addWidget(m_btnStop);
    buttons->addWidget(m_btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    outer->setSpacing(12);
    outer->addWidget(m_labTitle);
    outer->addLayout(boxes);
    outer->addLayout(interval);
    outer->addWidget(m_labState);
    outer->addLayout(buttons);

    connect(m_btnPolling, &QPushButton::clicked, this, &CWndYuanCyclic::SlotConfirmClk);
    connect(m_btnStop, &QPushButton::clicked, this, &CWndYuanCyclic::SlotStopClk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CWndYuanCyclic::SlotCloseClk);
    // Every shown plan is passed on as SigConfirm, even one whose layout could not be read or that
    // was refused; only the toast differs, and a missing or unreadable file means the matrix came
    // on without its layout.
    connect(m_polling, &CPlanPolling::SigPlanShown, this, [this](int slot, const CPlanCore::Result &r) {
        if (r.outcome == CPlanCore::Outcome::FileMissing || r.outcome == CPlanCore::Outcome::FileUnreadable) {
            const QString text =
                tr("The layout of plan %1 cannot be read; only the matrix was recalled").arg(slot);
            qCWarning(lcPlans).noquote() << text << "-" << r.detail;
            ShowLucencyMsg(text, this, 3);
        } else if (r.outcome == CPlanCore::Outcome::Refused) {
            qCWarning(lcPlans).noquote() << r.detail;
            ShowLucencyMsg(r.detail, this, 5);
        }
        updateState();
        emit SigConfirm(slot);
    });
    // The running look follows the polling object rather than the buttons, so a start that fails
    // leaves the dialog idle.
    connect(m_polling, &CPlanPolling::SigRunningChanged, this, &CWndYuanCyclic::showRunning);
    connect(m_polling, &CPlanPolling::SigWaitingChanged, this, &CWndYuanCyclic::updateState);
    // The countdown to the next plan.
    m_stateTimer->setInterval(250);
    connect(m_stateTimer, &QTimer::timeout, this, &CWndYuanCyclic::updateState);

    resize(460, 240);
    retranslateUi();
    showRunning(false);
}

CWndYuanCyclic::~CWndYuanCyclic()
{
    // Stops the polling in the destructor body, while the dialog's child widgets still exist.
    m_polling->Stop();
}

QString CWndYuanCyclic::planName(int slot) const
{
    // Linear search over the boxes; a slot that has no box falls back to its number, so slot 7
    // shows as "7".
    for (QCheckBox *b : m_checks)
        if (b->property(kSlotProperty).toInt() == slot)
            return b->text();
    return QString::number(slot);
}

QList<int> CWndYuanCyclic::CheckedSlots() const
{
    QList<int> out;
    for (QCheckBox *b : m_checks)
        if (b->isChecked())
            out.append(b->property(kSlotProperty).toInt());
    return out;
}

void CWndYuanCyclic::retranslateUi()
{
    setWindowTitle(tr("Plan Polling"));
    m_labTitle->setText(tr("Plan Polling"));
    m_labInterval->setText(tr("Interval (s)"));
    m_edit->setPlaceholderText(tr("The polling interval must not be less than 3 seconds"));
    m_edit->setAccessibleName(tr("Interval (s)"));
    m_btnPolling->setText(tr("Polling"));
    m_btnStop->setText(tr("Stop"));
    m_btnCancel->setText(tr("Cancel"));
    // The state line is rebuilt too, since its text is translated on every update.
    updateState();
}

void CWndYuanCyclic::changeEvent(QEvent *event)
{
    // The language is re-applied before the base handler sees the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void CWndYuanCyclic::showRunning(bool running)
{
    // While running, only Stop is shown; Polling and Cancel come back when it ends.
    m_btnStop->setVisible(running);
    m_btnPolling->setVisible(!running);
    m_btnCancel->setVisible(!running);
    // What is checked and typed now is not what runs: keep it still while it runs.
    m_edit->setEnabled(!running);
    for (QCheckBox *b : m_checks)
        b->setEnabled(!running);
    // The countdown timer runs only while polling, so an idle dialog does no periodic work.
    if (running)
        m_stateTimer->start();
    else
        m_stateTimer->stop();
    updateState();
}

void CWndYuanCyclic::updateState()
{
    if (!m_polling->IsRunning()) {
        m_labState->setText(tr("Not polling"));
        return;
    }
    const int current = m_polling->CurrentSlot();
    // While waiting, the current plan's job is still being sent; the countdown is replaced by the
    // job's progress, which JobProgress writes into done and total.
    if (m_polling->IsWaiting()) {
        int done = 0, total = 0;
        m_polling->JobProgress(&done, &total);
        m_labState->setText(tr("Waiting: %1 is still being sent (%2 of %3). Next: %4 once it is on the wall")
                                .arg(planName(current), QString::number(done), QString::number(total),
                                     planName(m_polling->NextSlot())));
        return;
    }
    const int ms = m_polling->MsToNext();
    // Rounds up so the label does not read 0 while time is left: 1500 ms shows 2 s, 1000 ms shows
    // 1 s, and a negative value shows 0.
    const int seconds = ms < 0 ? 0 : (ms + 999) / 1000;
    // A negative current slot reads as "-".
    m_labState->setText(tr("On the wall: %1. Next: %2 in %3 s")
                            .arg(current < 0 ? QStringLiteral("-") : planName(current),
                                 planName(m_polling->NextSlot()), QString::number(seconds)));
}

void CWndYuanCyclic::SlotConfirmClk()
{
    const int interval = CPlanPolling::ParseInterval(m_edit->text());
    // Start checks the interval and the selection; on None the dialog's look changes through
    // SigRunningChanged, not here.
    switch (m_polling->Start(interval, CheckedSlots())) {
    case CPlanPolling::StartError::None: break;
    case CPlanPolling::StartError::IntervalTooShort:
        ShowLucencyMsg(tr("The polling interval must not be less than 3 seconds"), this, 2);
        break;
    case CPlanPolling::StartError::IntervalTooLong:
        ShowLucencyMsg(tr("The polling interval must not be more than %1 seconds")
                           .arg(CPlanPolling::kMaxIntervalSeconds),
                       this, 2);
        break;
    case CPlanPolling::StartError::TooFewPlans:
    // A bad slot gets the same message as too few plans.
    case CPlanPolling::StartError::BadSlot:
        ShowLucencyMsg(tr("At least 2 schemes should be selected for polling"), this, 2);
        break;
    }
}

void CWndYuanCyclic::SlotStopClk()
{
    m_polling->Stop();
    // The look is reset here directly rather than waiting on the polling object's signal.
    showRunning(false);
}

void CWndYuanCyclic::SlotCloseClk()
{
    // A loop the processor may still run from before is stopped too.
    if (m_mode == Plans::Processor && !m_polling->IsRunning())
        m_polling->Core()->StopLoop();
    m_polling->Stop();
    reject();
}

void CWndYuanCyclic::SlotTimeoutYuanCyc()
{
    // Forwards one timeout to the polling object, so a holder of the dialog can drive one step.
    m_polling->SlotTimeoutYuanCyc();
}

void CWndYuanCyclic::done(int result)
{
    // Esc and the window's close both end in done() through reject(), so every way of closing
    // stops polling before the dialog goes.
    m_polling->Stop();
    QDialog::done(result);
}
