#pragma once

#include "plans/PlanFile.h"
#include "wall/GridModel.h"

#include <QLoggingCategory>
#include <QString>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcPlans)

class CCommunProc;
class CProtocolSender;

// Saving and recalling a plan, for the console and wallctl alike. In processor mode the
// processor stores the layout ("<save,N>", "<load,N>"); otherwise the matrix and the screens
// store it through their plan templates, and screens of the factory "NEV", which cannot, get
// their layout from a plan file the console writes.
class CPlanCore
{
public:
    struct Outlets
    {
        // Queues one processor text command.
        std::function<void(const QString &command)> sendCmd;
        // The protocol operations (LinkCtrl/Ctrl applies there).
        CProtocolSender *sender = nullptr;
        // The factory of the screen protocol in use ("NEV" has no plan memory).
        std::function<QString()> screenFactory;
        // Folder that holds the "Yuan" folder; the working directory when empty.
        QString baseDir;
        // The link the two outlets above queue on. When set, every save and recall is one job
        // on it (refused whole when it does not fit, stoppable as a whole); without it the
        // outlets are plain collectors (tests, previews).
        CCommunProc *link = nullptr;
    };

    // What the main wall holds now, for a plan file: its windows in the grid's order and the
    // grid's rows and columns.
    struct Wall
    {
        QList<Grid::Area> areas;
        int rows = 0;
        int cols = 0;
    };

    enum class Outcome {
        Done,
        BadSlot,         // slot outside 1..16: nothing sent
        FileWriteFailed, // the save went to the matrix, the plan file could not be written
        FileMissing,     // recall: no plan file; only the matrix recall went out
        FileUnreadable,  // recall: the plan file is damaged; only the matrix recall went out
        Refused,         // the send queue had no room for the whole job: nothing sent
    };
    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString detail;   // path and reason, for the log and wallctl; the link's message when refused
        int replayed = 0; // screen joins sent from a plan file
        quint64 job = 0;  // the job on the link (0: nothing queued, or no link)
        bool ok() const { return outcome == Outcome::Done; }
    };

    explicit CPlanCore(Outlets outlets);

    CCommunProc *Link() const { return m_out.link; }

    static QString NevFactory() { return QStringLiteral("NEV"); }
    bool UsesPlanFile() const;

    // The plan file items for a wall.
    static QList<PlanFile::Item> ItemsOf(const Wall &wall);

    // mode 1 processor terminal, 0 control system.
    Result Save(int mode, int slot, const Wall &wall);
    // In processor mode clearCanvas runs between "<load,N>" and "<win_sync>", so the picture
    // the window sync rebuilds starts empty.
    Result Recall(int mode, int slot, const std::function<void()> &clearCanvas = {});
    // The control-system recall of one plan, as polling repeats it: MatrixPlan, then ScreenPlan
    // or the plan file's joins.
    Result RecallControl(int slot);

    // Processor mode: the processor cycles the plans by itself ("<loop,S,N,p1,...>") until
    // "<loop,0>".
    void StartLoop(int intervalSeconds, const QList<int> &planSlots);
    void StopLoop();

private:
    static Result badSlot(int slot);
    Result recallControl(int slot);
    Result saveUnqueued(int mode, int slot, const Wall &wall);
    // Runs fn inside one job of the link (when there is one) and notes the job in its result.
    template <typename Fn> Result asJob(const QString &owner, Fn &&fn);

    Outlets m_out;
};
