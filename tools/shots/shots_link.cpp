// Pictures of the link: the communication settings with automatic reconnection, and the main
// window while the link to the processor is being re-established (the wall greyed, the state
// and its countdown on the status line).
#include "ShotRegistry.h"

#include "link/CommunProc.h"
#include "link/LinkSupervisor.h"
#include "link/ui/WndCommunSet.h"
#include "shell/ui/WndMain.h"

namespace {

void communSettings(ShotContext &ctx)
{
    CWndCommunSet *dlg = ctx.main->CommunSetDialog();
    dlg->SetDeviceMode(ctx.processor ? 1 : 0);
    dlg->Fill();
    dlg->show();
    ShotSettle(300);
    ShotSave(ctx, dlg, QStringLiteral("commun-settings"));
    dlg->hide();
}

void reconnecting(ShotContext &ctx)
{
    // The socket closes under the console, as a processor reset would close it.
    CCommunProc::Instance()->DisconnectTcp();
    ShotWaitFor([&] { return ctx.main->IsReconnecting(); }, 3000);
    ShotSettle(150);
    ShotSave(ctx, ctx.main, QStringLiteral("main-reconnecting"));
    // Back to the working link for the pictures that follow.
    ShotWaitFor([&] { return ctx.main->Supervisor()->GetState() == CLinkSupervisor::State::Connected; },
                10000);
    ShotSettle(300);
}

const ShotRegistrar settingsShot({QStringLiteral("commun-settings"), true, communSettings});
const ShotRegistrar reconnectShot({QStringLiteral("main-reconnecting"), true, reconnecting});

} // namespace
