#pragma once

#include <QString>

class CMixCanvas;
class CUserTree;

// The processor replies that feed the wall picture and the source tree, routed the way the
// main window's dispatcher does: a "<readcard" reply adds a card to the tree, a "<win_sync"
// reply whose port the tree knows becomes a window on the canvas. Returns true when the reply
// changed either; any other reply is left to the caller.
bool RouteWallReply(const QString &reply, CUserTree *tree, CMixCanvas *canvas);
