#pragma once

#include <QObject>

class CWallEngine;
class CWndCardVersion;
class CWndProcessorFrameEffect;
class CWndUnderMachineSet;
class QWidget;

// The processor's own set-up behind the toolbar and the help menu: network, baud rate and
// version (set-up dialog), the cards' versions, and the frame effect. The dialogs send on the
// engine's link and take the replies the engine dispatches.
class CProcessorController : public QObject
{
    Q_OBJECT
public:
    // host parents the dialogs.
    CProcessorController(CWallEngine *engine, QWidget *host);

    CWndUnderMachineSet *SetupDialog() const { return m_setup; }
    CWndCardVersion *CardVersionDialog() const { return m_cardVersion; }
    CWndProcessorFrameEffect *FrameEffectDialog() const { return m_frameEffect; }

public slots:
    void OpenSetup();
    void OpenCardVersions();
    void OpenFrameEffect();

private:
    CWndUnderMachineSet *m_setup;
    CWndCardVersion *m_cardVersion;
    CWndProcessorFrameEffect *m_frameEffect;
};
