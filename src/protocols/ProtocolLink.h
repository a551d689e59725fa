#pragma once

#include "protocols/ProtocolSender.h"

class CCommunProc;

// The protocol operations on the console's link: packets go into the communication
// processor's queue through SendBytes, echoes out through its SigOutputCmd.
namespace ProtocolLink {

// The sink that queues on proc, which must outlive the sink (the console's never ends).
CProtocolSender::Sink SinkFor(CCommunProc *proc);

// The process-wide sender over CCommunProc::Instance() and CProtocolMgr::Instance(), created
// on first use; LinkCtrl/Ctrl and the output port map come from the settings store.
CProtocolSender *Instance();

} // namespace ProtocolLink
