/*
 * Ties one processor link to the wall's state and operations. Each reply from the link reaches
 * Dispatch, which classifies it once, parses it, updates the card list, window list or reported
 * wall size, and publishes the change. The link controller's confirmation and disconnection
 * signals empty that state. Each operation logs who caused it, adjusts the stored lists and sends
 * commands on the link, while screen power goes through the protocol sender. The weekly timer,
 * rebuilt by SetScheduler, switches the main wall as the Timer actor.
 */
#include "engine/WallEngine.h"
#include "base/SafeText.h"

#include "base/LogCategories.h"
#include "config/LocalConfig.h"
#include "link/CommunProc.h"
#include "link/ProcessorLinkUp.h"
#include "plans/PlanCore.h"
#include "protocols/ProtocolLink.h"
#include "protocols/ProtocolMgr.h"
#include "protocols/ProtocolSender.h"
#include "screens/ScreenPower.h"
#include "screens/WeeklyTimer.h"
#include "wall/GridModel.h"

namespace PP = ProcessorProtocol;

CWallEngine::CWallEngine(CCommunProc *link, QObject *parent)
    : QObject(parent), m_link(link), m_controller(new CLinkController(link, this)),
      m_sender(std::make_unique<CProtocolSender>(ProtocolLink::SinkFor(link)))
{
    // The plan core gets its outlets as callbacks over this engine's link and sender; the screen
    // factory is asked of the protocol manager at each call, not once here.
    CPlanCore::Outlets plans;
    plans.sendCmd = [link](const QString &cmd) { link->SendCmd(cmd); };
    plans.sender = m_sender.get();
    plans.screenFactory = [] { return CProtocolMgr::Instance()->GetScreenFactory(); };
    plans.link = link;
    m_plans = std::make_unique<CPlanCore>(plans);

    connect(m_link, &CCommunProc::SigRecvRsp, this, &CWallEngine::Dispatch);
    connect(m_controller, &CLinkController::SigProcessorConfirmed, this, &CWallEngine::onProcessorConfirmed);
    connect(m_controller, &CLinkController::SigDisconnected, this, [this] {
        // What the processor told belongs to the link that is gone.
        if (IsProcessorMode()) {
            clearCards(Actor::Operator);
            clearWindows(Actor::Operator);
        }
    });
    connect(m_controller, &CLinkController::SigToast, this, &CWallEngine::SigToast);
    // Done last, so the weekly timer and its week from the settings exist from construction on;
    // null picks the shared scheduler.
    SetScheduler(nullptr);
}

void CWallEngine::SetScheduler(CScheduler *scheduler)
{
    // The old timer is deleted before its replacement is made, so one weekly timer at a time
    // drives ScreenPower; the new one gets its week from ReloadWeek below.
    delete m_weekly;
    m_weekly = new CWeeklyTimer(scheduler, this);
    connect(m_weekly, &CWeeklyTimer::SigSwitch, this, [this](Clock::Switch what, qint64) {
        // Whatever the slot, only the main wall is switched: on for Open, off for any other
        // switch; the qint64 argument is not used.
        ScreenPower(what == Clock::Switch::Open, CLocalConfig::WallMain, Actor::Timer);
    });
    ReloadWeek();
}

void CWallEngine::ReloadWeek()
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    Clock::Week week;
    // Slots are numbered from 1 to kSlots in the settings; a slot counts as enabled only when its
    // start value is exactly 1.
    for (int n = 1; n <= Clock::kSlots; ++n)
        week.append({cfg->GetClockStart(n) == 1, cfg->GetClockOpenTime(n), cfg->GetClockCloseTime(n)});
    m_weekly->SetWeek(week);
}

CWallEngine::~CWallEngine() = default;

QString CWallEngine::ActorName(Actor actor)
{
    switch (actor) {
    case Actor::Operator: return QStringLiteral("console");
    case Actor::Timer: return QStringLiteral("timer");
    case Actor::Device: return QStringLiteral("device");
    case Actor::Remote: return QStringLiteral("remote");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an int; the log
    // then shows an empty name.
    return QString();
}

// ---- replies ------------------------------------------------------------------------------------

void CWallEngine::Dispatch(const QString &reply)
{
    // A reply whose fields are out of bounds is refused whole and logged; nothing is built or
    // stored from it.
    emit SigReply(reply);
    // Filled by a parser or by the card cap below; whichever branch sets it, the text is logged
    // escaped and published after the switch.
    QString refused;
    switch (PP::Classify(reply)) {
    case PP::ReplyKind::ReadCard:
        if (auto card = PP::ParseReadCard(reply, &refused)) {
            // The cap is checked after parsing, so the 129th card is parsed, named in the refusal
            // and dropped, and the list keeps the first 128.
            if (m_cards.size() >= kMaxCards) {
                refused = tr("The processor reported more than %1 cards; card %2 was ignored")
                              .arg(QString::number(kMaxCards), card->cardId);
                break;
            }
            m_cards.append(*card);
            emit SigCardAdded(*card);
        }
        break;
    case PP::ReplyKind::ReadVer: emit SigVersionReply(reply); break;
    case PP::ReplyKind::ReadConfig:
        // A failed parse with a reason is also shown to the operator for 5 seconds; a failure
        // without a reason does nothing.
        if (auto wall = PP::ParseReadConfig(reply, &refused)) {
            m_reportedWall = *wall;
            // The reported size is kept in m_reportedWall either way; only writing it to the
            // settings depends on SetStoreWallConfig.
            if (m_storeWallConfig) {
                CLocalConfig *cfg = CLocalConfig::Instance();
                cfg->SetWallRow(CLocalConfig::WallMain, wall->rows);
                cfg->SetWallCol(CLocalConfig::WallMain, wall->cols);
            }
            emit SigWallLayoutChanged(wall->rows, wall->cols, Actor::Device);
        } else if (!refused.isEmpty()) {
            emit SigToast(refused, 5, false);
        }
        break;
    case PP::ReplyKind::WinSync:
        if (auto win = PP::ParseWinSync(reply, &refused)) {
            // A window the processor reports again takes its new place on top.
            for (int i = 0; i < m_windows.size(); ++i) {
                if (m_windows.at(i).window == win->window) {
                    m_windows.removeAt(i);
                    break;
                }
            }
            m_windows.append(*win);
            emit SigWindowSynced(*win);
        }
        break;
    case PP::ReplyKind::Com: m_controller->LinkUp()->SlotReply(reply); break;
    case PP::ReplyKind::NetworkRead: emit SigNetworkReply(reply); break;
    case PP::ReplyKind::Unknown: break;
    // Any other kind is turned into a short text by EdidToast and shown for 2 seconds.
    default: {
        const QString text = PP::EdidToast(PP::Classify(reply));
        emit SigToast(text, 2, false);
        break;
    }
    }
    if (!refused.isEmpty()) {
        qCWarning(lcLink).noquote() << SafeText::Escape(refused);
        emit SigReplyRefused(refused);
    }
}

void CWallEngine::onProcessorConfirmed(bool reconnected)
{
    // The processor answered: start from its own state. The cards come back with the
    // "<readcard>" that follows; after a reconnection the windows kept from the lost link give
    // way to the ones "<win_sync>" reports.
    clearCards(Actor::Device);
    // ReportedWall stays empty until the processor sends its configuration again.
    m_reportedWall.reset();
    if (reconnected)
        clearWindows(Actor::Device);
}

void CWallEngine::clearCards(Actor actor)
{
    m_cards.clear();
    emit SigCardsCleared(actor);
}

void CWallEngine::clearWindows(Actor actor)
{
    m_windows.clear();
    emit SigWindowsCleared(actor);
}

// ---- operations ---------------------------------------------------------------------------------

void CWallEngine::Sync(Actor actor)
{
    // Cleared before the request, so the records the sync brings back are appended to an empty
    // list in the processor's order.
    clearWindows(actor);
    m_link->SendCmd(PP::WinSync());
}

void CWallEngine::ClearScreen(Actor actor)
{
    qCInfo(lcUi).noquote() << "clear screen by" << ActorName(actor);
    // The local list is emptied at once, without waiting for the processor to answer.
    clearWindows(actor);
    m_link->SendCmd(PP::Clear());
}

void CWallEngine::ResetRemarks(Actor actor)
{
    qCInfo(lcUi).noquote() << "signal remarks reset by" << ActorName(actor);
    // Remarks are erased before the re-read, so the cards that come back are shown without them.
    CLocalConfig::Instance()->ClearRemarks();
    RefreshCards(actor);
}

void CWallEngine::RefreshCards(Actor actor)
{
    clearCards(actor);
    m_link->SendCmd(PP::ReadCard());
}

void CWallEngine::SendWindowCommands(const QStringList &commands, Actor actor)
{
    qCDebug(lcUi).noquote() << "window commands by" << ActorName(actor) << commands.join(QLatin1Char(' '));
    // The job spans the whole loop, so every command of the gesture is sent while it exists.
    CSendJob job(m_link, QStringLiteral("window"));
    for (const QString &c : commands)
        m_link->SendCmd(c);
}

void CWallEngine::ReportWindows(const QList<PP::WinSyncRecord> &windows, Actor actor)
{
    // Keeps at most PP::kMaxWindow records, the first ones in the given order; a longer list is
    // cut without notice.
    m_windows = windows.mid(0, PP::kMaxWindow);
    emit SigWindowsChanged(actor);
}

QString CWallEngine::SwitchSignal(const QString &window, const QString &pid, Actor actor)
{
    const PP::Built cmd = PP::Switch(window, pid);
    // Nothing is logged or sent then; an empty return means the command went out.
    if (!cmd.ok())
        return cmd.error;
    qCInfo(lcUi).noquote() << "window" << window << "shows source" << pid << "by" << ActorName(actor);
    m_link->SendCmd(cmd.text);
    return QString();
}

void CWallEngine::SetupProcessorWall(Actor actor)
{
    const CLocalConfig *cfg = CLocalConfig::Instance();
    qCInfo(lcUi).noquote() << "processor wall set up by" << ActorName(actor);
    // The local list is emptied before the set-up commands go, matching the wall the processor is
    // about to clear.
    clearWindows(actor);
    CSendJob job(m_link, QStringLiteral("processor wall set-up"));
    for (const QString &cmd :
         Grid::ProcessorWallCommands(cfg->GetWallCol(CLocalConfig::WallMain),
                                     cfg->GetWallRow(CLocalConfig::WallMain), cfg->GetResolution()))
        m_link->SendCmd(cmd);
}

bool CWallEngine::ScreenPower(bool on, int wall, Actor actor)
{
    // The plan depends on this mode flag (1 processor, 0 otherwise), the wall number and the
    // settings.
    const int mode = IsProcessorMode() ? 1 : 0;
    const Grid::PowerPlan plan = ::ScreenPower::PlanFor(mode, wall, *CLocalConfig::Instance());
    qCInfo(lcUi).noquote() << "screens of wall" << wall << (on ? "on" : "off") << "by" << ActorName(actor);
    ::ScreenPower::Run(on, plan, *m_sender);
    emit SigScreensPower(on, wall, actor, plan.toast);
    return plan.toast;
}

void CWallEngine::FactoryReset(Actor actor)
{
    qCInfo(lcUi).noquote() << "factory data reset by" << ActorName(actor);
    // The local plan names are dropped before the reset command is sent.
    CLocalConfig::Instance()->ClearProcessorPlanNames();
    m_link->SendCmd(PP::Reset());
}

bool CWallEngine::SendConsoleLine(const QString &text, bool hex, QString *refused)
{
    // Surrounding spaces are dropped; a blank line sends nothing, returns false and leaves refused
    // untouched.
    const QString line = text.trimmed();
    if (line.isEmpty())
        return false;
    // In processor mode hex is ignored and the text goes as one command; otherwise it is parsed as
    // hex or decimal bytes.
    if (IsProcessorMode())
        return m_link->SendCmd(line);
    return hex ? m_link->SendHexText(line, refused) : m_link->SendDecimalText(line, refused);
}
