/*
 * Edits the seven weekly timer slots and previews the next switching time in a line below them.
 * Fill loads the rows from the settings and Week reads them back. SlotConfirmClk saves the rows
 * and emits SigConfirm once Clock::TooClose reports no day. RetranslateUi also refreshes the
 * invalid markings and the next-time line, so the edits' handlers call it.
 */
#include "screens/ui/WndClockTime.h"

#include "config/LocalConfig.h"
#include "shell/ui/LucencyMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {
// The list is Monday first, so QDate::dayOfWeek() minus one and a 1-based slot minus one both
// index it; e.g. Wednesday is 3, giving kDays[2].
const char *const kDays[Clock::kSlots] = {
    QT_TRANSLATE_NOOP("CWndClockTime", "Monday"),    QT_TRANSLATE_NOOP("CWndClockTime", "Tuesday"),
    QT_TRANSLATE_NOOP("CWndClockTime", "Wednesday"), QT_TRANSLATE_NOOP("CWndClockTime", "Thursday"),
    QT_TRANSLATE_NOOP("CWndClockTime", "Friday"),    QT_TRANSLATE_NOOP("CWndClockTime", "Saturday"),
    QT_TRANSLATE_NOOP("CWndClockTime", "Sunday")};
// The same format is used for display and for the saved text, so an edited time is stored as e.g.
// "07:30:00".
const QString kFormat = QStringLiteral("hh:mm:ss");
} // namespace

CWndClockTime::CWndClockTime(QWidget *parent) : CCommonDialog(parent), m_labNext(new QLabel(this))
{
    auto *g = new QGridLayout;
    for (int i = 0; i < Clock::kSlots; ++i) {
        Row &r = m_rows[i];
        r.day = new QLabel(this);
        r.start = new QCheckBox(this);
        r.labOpen = new QLabel(this);
        r.open = new QTimeEdit(this);
        r.labClose = new QLabel(this);
        r.close = new QTimeEdit(this);
        r.invalid = new QLabel(this);
        r.day->setObjectName(QStringLiteral("LabCommDlg"));
        r.start->setObjectName(QStringLiteral("CheckComm"));
        r.labOpen->setObjectName(QStringLiteral("LabCommDlg"));
        r.labClose->setObjectName(QStringLiteral("LabCommDlg"));
        r.invalid->setObjectName(QStringLiteral("LabCommDlg"));
        r.invalid->setStyleSheet(QStringLiteral("color:#E03131;"));
        for (QTimeEdit *e : {r.open, r.close}) {
            e->setObjectName(QStringLiteral("TimeEdtCommon"));
            e->setDisplayFormat(kFormat);
        }
        r.labOpen->setBuddy(r.open);
        r.labClose->setBuddy(r.close);
        // Setting a time replaces a stored time that did not parse.
        connect(r.open, &QTimeEdit::timeChanged, this, [this, i] {
            m_rows[i].keepOpen.clear();
            RetranslateUi();
        });
        connect(r.close, &QTimeEdit::timeChanged, this, [this, i] {
            m_rows[i].keepClose.clear();
            RetranslateUi();
        });
        // Toggling a day only moves the next switching time; no marking depends on it.
        connect(r.start, &QCheckBox::toggled, this, [this] { updateNext(); });
        g->addWidget(r.day, i, 0);
        g->addWidget(r.start, i, 1);
        g->addWidget(r.labOpen, i, 2);
        g->addWidget(r.open, i, 3);
        g->addWidget(r.labClose, i, 4);
        g->addWidget(r.close, i, 5);
        g->addWidget(r.invalid, i, 6);
    }
    m_labNext->setObjectName(QStringLiteral("LabCommDlg"));
    g->addWidget(m_labNext, Clock::kSlots, 0, 1, 7);
    SetContent(g);
    RetranslateUi();
}

void CWndClockTime::Fill()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    for (int i = 0; i < Clock::kSlots; ++i) {
        Row &r = m_rows[i];
        const QString open = cfg->GetClockOpenTime(i + 1), close = cfg->GetClockCloseTime(i + 1);
        const QTime o = Clock::ParseTime(open), c = Clock::ParseTime(close);
        // Blocking the signals keeps each setTime and setChecked from running RetranslateUi or
        // updateNext on half-filled rows; one RetranslateUi runs after the loop instead.
        QSignalBlocker b1(r.open), b2(r.close), b3(r.start);
        r.start->setChecked(cfg->GetClockStart(i + 1) == 1);
        // The edit of a rejected text shows 00:00:00, while the raw text goes to the keep field
        // for RetranslateUi to mark.
        r.open->setTime(o.isValid() ? o : QTime(0, 0));
        r.close->setTime(c.isValid() ? c : QTime(0, 0));
        r.keepOpen = o.isValid() ? QString() : open;
        r.keepClose = c.isValid() ? QString() : close;
    }
    RetranslateUi();
}

Clock::Week CWndClockTime::Week() const
{
    Clock::Week week;
    for (const Row &r : m_rows) {
        Clock::Slot s;
        s.active = r.start->isChecked();
        // A kept raw text takes precedence, so confirming without touching an invalid time saves
        // it exactly as it was stored.
        s.openText = r.keepOpen.isEmpty() ? r.open->time().toString(kFormat) : r.keepOpen;
        s.closeText = r.keepClose.isEmpty() ? r.close->time().toString(kFormat) : r.keepClose;
        week.append(s);
    }
    return week;
}

void CWndClockTime::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Timing screen (at least 1 minute interval)"));
    ConfirmButton()->setText(tr("Confirm"));
    CloseButton()->setText(tr("Cancel"));
    for (int i = 0; i < Clock::kSlots; ++i) {
        Row &r = m_rows[i];
        r.day->setText(tr(kDays[i]));
        r.start->setAccessibleName(r.day->text());
        r.labOpen->setText(tr("Screen on"));
        r.labClose->setText(tr("Screen off"));
        QStringList bad;
        if (!r.keepOpen.isEmpty())
            bad << tr("on-time \"%1\"").arg(r.keepOpen);
        if (!r.keepClose.isEmpty())
            bad << tr("off-time \"%1\"").arg(r.keepClose);
        r.invalid->setText(bad.isEmpty() ? QString()
                                         : tr("Invalid %1: never fires").arg(bad.join(QStringLiteral(", "))));
        r.invalid->setVisible(!bad.isEmpty());
        // The edit of a stored time that does not parse shows 00:00:00; mark it so it is not
        // read as midnight.
        r.open->setStyleSheet(r.keepOpen.isEmpty() ? QString() : QStringLiteral("color:#E03131;"));
        r.close->setStyleSheet(r.keepClose.isEmpty() ? QString() : QStringLiteral("color:#E03131;"));
    }
    updateNext();
}

void CWndClockTime::updateNext()
{
    const QDateTime now = m_clock->Now();
    // Uses the week in the controls, not the saved settings, so the line previews unsaved edits
    // against m_clock's now.
    const auto next = Clock::Next(Week(), now);
    if (!next) {
        m_labNext->setText(tr("Next switching: none"));
        return;
    }
    const QString what = next->what == Clock::Switch::Open ? tr("screens on") : tr("screens off");
    m_labNext->setText(tr("Next switching: %1 %2, %3")
                           .arg(tr(kDays[next->at.date().dayOfWeek() - 1]),
                                next->at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), what));
}

void CWndClockTime::SlotConfirmClk()
{
    CLocalConfig *cfg = CLocalConfig::Instance();
    const Clock::Week week = Week();
    const QList<int> tooClose = Clock::TooClose(week);
    // One day that is too close blocks the whole save. TooClose gives 1-based slots, hence the
    // minus one.
    if (!tooClose.isEmpty()) {
        QStringList days;
        for (int slot : tooClose)
            days << tr(kDays[slot - 1]);
        ShowLucencyMsg(tr("%1: the screens' on and off times must be at least 1 minute apart; nothing was "
                          "saved")
                           .arg(days.join(tr(", "))),
                       this, 3);
        return;
    }
    // Every slot is written, with the active flag as 1 or 0, before SigConfirm so the controller's
    // ReloadWeek reads the new values.
    for (int i = 0; i < week.size(); ++i)
        cfg->SetClockTime(i + 1, week.at(i).active ? 1 : 0, week.at(i).openText, week.at(i).closeText);
    updateNext();
    emit SigConfirm();
}

void CWndClockTime::SlotCloseClk()
{
    // Cancel only hides the dialog; edits stay in the controls until the next Fill, which the
    // controller runs on each open.
    hide();
}
