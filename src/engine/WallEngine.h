#pragma once

#include "engine/LinkController.h"
#include "link/ProcessorProtocol.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class CCommunProc;
class CPlanCore;
class CProtocolSender;
class CScheduler;
class CWeeklyTimer;

// The wall's behaviour for one data folder, with no window: the link (through its
// controller), the dispatch of every processor reply, the state the replies and the
// operations build (cards, windows, the wall's size), and the operations themselves. The
// console shows what it publishes; a host without a display, wallctl and the tests drive the
// same object.
//
// Each reply is classified and parsed once here; its typed result is stored and published.
// Each change is published with who caused it, so every face tells the same story.
class CWallEngine : public QObject
{
    Q_OBJECT
public:
    enum class Actor { Operator, Timer, Device, Remote };
    Q_ENUM(Actor)

    // The most cards the processor may report; a device that repeats cards without end
    // cannot grow the list past it.
    static constexpr int kMaxCards = 128;

    // link must outlive the engine.
    explicit CWallEngine(CCommunProc *link, QObject *parent = nullptr);
    ~CWallEngine() override;

    static QString ActorName(Actor actor);

    CLinkController *Controller() const { return m_controller; }
    CCommunProc *Link() const { return m_link; }
    // The screen and matrix protocol operations on this engine's link.
    CProtocolSender *Sender() const { return m_sender.get(); }
    // Saving and recalling plans, and the processor's own polling, on this engine's link.
    CPlanCore *Plans() const { return m_plans.get(); }
    void SetMode(CLinkController::Mode mode) { m_controller->SetMode(mode); }
    bool IsProcessorMode() const { return m_controller->IsProcessorMode(); }
    bool IsConnected() const { return m_controller->IsConnected(); }

    // Whether the processor's rows and columns are stored in the settings as they come (the
    // console's way); a diagnostic tool only reads them.
    void SetStoreWallConfig(bool on) { m_storeWallConfig = on; }

    // ---- schedule ----
    // The weekly screen timer: it switches the main wall as the settings' seven slots say,
    // whether or not any window is open.
    CWeeklyTimer *WeeklyTimer() const { return m_weekly; }
    // Runs the weekly timer on another scheduler and its clock (tests hand in a manual one);
    // the scheduler must outlive the engine. Null: the process's shared scheduler.
    void SetScheduler(CScheduler *scheduler);
    // Reads the seven timer slots from the settings again.
    void ReloadWeek();

    // ---- state ----
    // The processor's input cards in the order reported since the last link-up or re-read.
    QList<ProcessorProtocol::InputCardRecord> Cards() const { return m_cards; }
    // The processor's windows as its last window sync reported them, bottom layer first.
    QList<ProcessorProtocol::WinSyncRecord> Windows() const { return m_windows; }
    // The wall size the processor reported last, if it did since the link came up.
    std::optional<ProcessorProtocol::WallConfig> ReportedWall() const { return m_reportedWall; }

    // ---- replies ----
    // Every framed reply of the link passes here (connected to the link at construction).
    void Dispatch(const QString &reply);

    // ---- operations (processor mode) ----
    // The commands of one window gesture (open, move, resize, layer, close), as one job.
    void SendWindowCommands(const QStringList &commands, Actor actor = Actor::Operator);
    // The windows as a face changed them (the console's canvas after a gesture).
    void ReportWindows(const QList<ProcessorProtocol::WinSyncRecord> &windows, Actor actor = Actor::Operator);
    // Forgets the windows (a plan recall replaces them; the sync that follows brings them back).
    void ForgetWindows(Actor actor = Actor::Operator) { clearWindows(actor); }
    // Forgets the windows and asks the processor for them again.
    void Sync(Actor actor = Actor::Operator);
    // Closes every window on the wall.
    void ClearScreen(Actor actor = Actor::Operator);
    // Erases every signal remark and reads the cards again so the tree shows them without.
    void ResetRemarks(Actor actor = Actor::Operator);
    // Empties the card list and reads the cards again (the tree's refresh).
    void RefreshCards(Actor actor = Actor::Operator);
    // Shows another source in a window; the reason when the command cannot be built.
    QString SwitchSignal(const QString &window, const QString &pid, Actor actor = Actor::Operator);
    // The main wall's rows, columns and resolution from the settings go to the processor
    // ("<clear>", "<m_set,...>", "<res_set,...>"); its windows are gone with it.
    void SetupProcessorWall(Actor actor = Actor::Operator);
    // Switches one wall's screens (0 main, 1 left, 2 right) on or off, decided by the device
    // mode and the wall settings alone. True when the operator is to be told it was sent (the
    // processor's pass-through port gives no other sign).
    bool ScreenPower(bool on, int wall, Actor actor = Actor::Operator);
    // Returns the processor to its factory settings; its 16 plan names are gone with it.
    void FactoryReset(Actor actor = Actor::Operator);
    // The command line: processor text as typed, or hex / decimal bytes in the other modes.
    // A line with a bad piece is refused whole and refused names the piece.
    bool SendConsoleLine(const QString &text, bool hex, QString *refused = nullptr);

signals:
    // Every reply as it arrives, before it is dispatched (for the console's log pane).
    void SigReply(const QString &reply);
    // A card the processor reported, accepted into the card list.
    void SigCardAdded(const ProcessorProtocol::InputCardRecord &card);
    // The card list was emptied (link-up, a remark reset, a disconnect).
    void SigCardsCleared(CWallEngine::Actor actor);
    // The main wall's rows and columns changed (stored in the settings first).
    void SigWallLayoutChanged(int rows, int cols, CWallEngine::Actor actor);
    // A window the processor reported.
    void SigWindowSynced(const ProcessorProtocol::WinSyncRecord &window);
    // The window list was changed by a face (after a gesture), with who changed it.
    void SigWindowsChanged(CWallEngine::Actor actor);
    // The window list was emptied: the wall was cleared, or is being synced again.
    void SigWindowsCleared(CWallEngine::Actor actor);
    void SigVersionReply(const QString &reply);
    void SigNetworkReply(const QString &reply);
    // A reply out of bounds was refused whole; text says why.
    void SigReplyRefused(const QString &text);
    // The operator must be told this now.
    void SigToast(const QString &text, int seconds, bool sticky);
    // Screens were switched (sent, not confirmed: screens do not answer). confirm: the operator
    // is to be told, as nothing else shows it.
    void SigScreensPower(bool on, int wall, CWallEngine::Actor actor, bool confirm);

private:
    void onProcessorConfirmed(bool reconnected);
    void clearCards(Actor actor);
    void clearWindows(Actor actor);

    CCommunProc *m_link;
    CLinkController *m_controller;
    std::unique_ptr<CProtocolSender> m_sender;
    std::unique_ptr<CPlanCore> m_plans;
    CWeeklyTimer *m_weekly = nullptr;
    QList<ProcessorProtocol::InputCardRecord> m_cards;
    QList<ProcessorProtocol::WinSyncRecord> m_windows;
    std::optional<ProcessorProtocol::WallConfig> m_reportedWall;
    bool m_storeWallConfig = true;
};
