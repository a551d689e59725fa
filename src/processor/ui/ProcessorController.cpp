/*
 * Owns the three processor dialogs, each sending on the engine's link and parented to the host
 * widget. It routes the engine's network and version replies to the dialogs that asked for them.
 * The Open slots show the dialogs; setup and card versions also send their read when opened.
 */
#include "processor/ui/ProcessorController.h"

#include "engine/WallEngine.h"
#include "processor/ui/ProcessorDialogs.h"

CProcessorController::CProcessorController(CWallEngine *engine, QWidget *host)
    : QObject(host), m_setup(new CWndUnderMachineSet(engine->Link(), host)),
      m_cardVersion(new CWndCardVersion(engine->Link(), host)),
      m_frameEffect(new CWndProcessorFrameEffect(engine->Link(), host))
{
    connect(engine, &CWallEngine::SigNetworkReply, m_setup, &CWndUnderMachineSet::TakeNetworkReply);
    connect(engine, &CWallEngine::SigVersionReply, m_cardVersion, &CWndCardVersion::TakeVersionReply);
}

void CProcessorController::OpenSetup()
{
    m_setup->Open();
}

void CProcessorController::OpenCardVersions()
{
    m_cardVersion->Open();
}

void CProcessorController::OpenFrameEffect()
{
    // The frame effect dialog sends nothing when opened; it is only shown and brought to the
    // front.
    m_frameEffect->show();
    m_frameEffect->raise();
}
