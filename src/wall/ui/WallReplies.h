#pragma once

#include "link/ProcessorProtocol.h"

#include <QString>

class CMixCanvas;
class CUserTree;

// The processor replies that feed the wall picture and the source tree, routed the way the
// main window's dispatcher does: a "<readcard" reply adds a card to the tree, a "<win_sync"
// reply whose port the tree knows becomes a window on the canvas. Returns true when the reply
// changed either; any other reply is left to the caller.
bool RouteWallReply(const QString &reply, CUserTree *tree, CMixCanvas *canvas);

// A card already parsed: into the tree, and the canvas marks the windows whose source has no
// signal. False when the tree did not take it.
bool ShowCard(const ProcessorProtocol::InputCardRecord &card, CUserTree *tree, CMixCanvas *canvas);
// A window already parsed: onto the canvas when the tree knows its source.
bool ShowWindow(const ProcessorProtocol::WinSyncRecord &window, CUserTree *tree, CMixCanvas *canvas);
