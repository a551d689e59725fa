/*
 * Turns a plan save or recall into commands on the outlets. Save, Recall and RecallControl check
 * the slot, then run a worker inside asJob; when a link is set, the worker's commands are
 * committed as one job or refused together. Processor mode sends text commands. Control mode sends
 * the matrix plan, then either the screen plan or, for the NEV screen factory, a plan file written
 * on save and replayed as screen joins on recall. The loop commands go straight to sendCmd with no
 * job.
 */
#include "plans/PlanCore.h"

#include "link/CommunProc.h"
#include "link/ProcessorProtocol.h"
#include "plans/PlanNames.h"
#include "protocols/ProtocolSender.h"

#include <QCoreApplication>

namespace PP = ProcessorProtocol;

Q_LOGGING_CATEGORY(lcPlans, "wall.plans")

CPlanCore::CPlanCore(Outlets outlets) : m_out(std::move(outlets)) {}

// Example: slot 0 gives "plan 0 is outside 1 to " followed by Plans::kLastSlot.
CPlanCore::Result CPlanCore::badSlot(int slot)
{
    Result r;
    r.outcome = Outcome::BadSlot;
    r.detail = QStringLiteral("plan %1 is outside 1 to %2")
                   .arg(QString::number(slot), QString::number(Plans::kLastSlot));
    return r;
}

bool CPlanCore::UsesPlanFile() const
{
    // False when no factory callback is set. It is asked on every save and recall, so a change of
    // screen protocol takes effect at once.
    return m_out.screenFactory && m_out.screenFactory() == NevFactory();
}

QList<PlanFile::Item> CPlanCore::ItemsOf(const Wall &wall)
{
    // Windows keep the wall's order, and every item carries the same grid rows and columns.
    QList<PlanFile::Item> items;
    for (const Grid::Area &a : wall.areas) {
        PlanFile::Item i;
        i.startOutNo = a.first;
        i.endOutNo = a.last;
        i.startX = a.left;
        i.startY = a.top;
        i.endX = a.right;
        i.endY = a.bottom;
        i.uri = a.source;
        i.row = wall.rows;
        i.col = wall.cols;
        items.append(i);
    }
    return items;
}

template <typename Fn> CPlanCore::Result CPlanCore::asJob(const QString &owner, Fn &&fn)
{
    // With no link the worker runs directly, and job stays 0.
    if (!m_out.link)
        return fn();
    // The job is created before fn runs and committed after it, so every command fn sends falls
    // inside it.
    CSendJob job(m_out.link, owner);
    Result r = fn();
    // On refusal the worker's result is overwritten: outcome Refused, the link's message as
    // detail, and replayed reset to 0 because nothing went out.
    if (!job.Commit()) {
        r.outcome = Outcome::Refused;
        r.detail = job.Error();
        r.replayed = 0;
        return r;
    }
    if (job.Queued())
        r.job = job.Id();
    return r;
}

CPlanCore::Result CPlanCore::Save(int mode, int slot, const Wall &wall)
{
    if (!Plans::IsSlot(slot))
        return badSlot(slot);
    return asJob(QCoreApplication::translate("CPlanCore", "plan save %1").arg(slot),
                 [&] { return saveUnqueued(mode, slot, wall); });
}

CPlanCore::Result CPlanCore::saveUnqueued(int mode, int slot, const Wall &wall)
{
    Result r;
    // Processor mode sends a single save command and skips both the matrix and the plan file.
    if (mode == Plans::Processor) {
        m_out.sendCmd(PP::Save(slot));
        return r;
    }
    // The matrix save is queued before the file is written, so FileWriteFailed still means the
    // matrix save went out.
    m_out.sender->MatrixPlan(true, 0, slot);
    if (!UsesPlanFile()) {
        m_out.sender->ScreenPlan(true, slot);
        return r;
    }
    const PlanFile::WriteResult w = PlanFile::Write(m_out.baseDir, slot, ItemsOf(wall));
    if (!w.ok()) {
        r.outcome = Outcome::FileWriteFailed;
        r.detail = w.error;
    }
    return r;
}

CPlanCore::Result CPlanCore::Recall(int mode, int slot, const std::function<void()> &clearCanvas)
{
    if (!Plans::IsSlot(slot))
        return badSlot(slot);
    // Control-mode recall goes through RecallControl, which opens its own job.
    if (mode != Plans::Processor)
        return RecallControl(slot);
    return asJob(QCoreApplication::translate("CPlanCore", "plan recall %1").arg(slot), [&] {
        // The order matters: load, then clear the canvas, then sync the windows.
        m_out.sendCmd(PP::Load(slot));
        if (clearCanvas)
            clearCanvas();
        m_out.sendCmd(PP::WinSync());
        return Result();
    });
}

CPlanCore::Result CPlanCore::RecallControl(int slot)
{
    if (!Plans::IsSlot(slot))
        return badSlot(slot);
    return asJob(QCoreApplication::translate("CPlanCore", "plan recall %1").arg(slot),
                 [&] { return recallControl(slot); });
}

CPlanCore::Result CPlanCore::recallControl(int slot)
{
    Result r;
    // The matrix recall is queued before the file is read, so FileMissing and FileUnreadable still
    // leave it in the job.
    m_out.sender->MatrixPlan(false, 0, slot);
    if (!UsesPlanFile()) {
        m_out.sender->ScreenPlan(false, slot);
        return r;
    }
    const PlanFile::ReadResult file = PlanFile::Read(m_out.baseDir, slot);
    if (!file.ok()) {
        // Nothing of a damaged file goes out: half a layout is worse than the last one.
        r.outcome = file.missing ? Outcome::FileMissing : Outcome::FileUnreadable;
        r.detail = file.parsed.error;
        return r;
    }
    for (const PlanFile::Item &i : file.parsed.items) {
        // The file holds coordinates from 0 and the sender takes them from 1: startX 0 is sent as
        // 1.
        m_out.sender->ScreenMix(i.startOutNo, i.endOutNo, i.startX + 1, i.startY + 1, i.endX + 1, i.endY + 1,
                                i.row, i.col, i.uri);
        ++r.replayed;
    }
    return r;
}

void CPlanCore::StartLoop(int intervalSeconds, const QList<int> &planSlots)
{
    // Not wrapped in a job, unlike save and recall.
    m_out.sendCmd(PP::Loop(intervalSeconds, planSlots));
}

void CPlanCore::StopLoop()
{
    m_out.sendCmd(PP::LoopStop());
}
