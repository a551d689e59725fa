#pragma once

#include "wall/GridModel.h"

class CProtocolSender;

namespace ScreenPower {

// Switches the screens of a power plan on or off through the screen protocol's open_screen or
// close_screen template; the sender's LinkCtrl filter applies. Used by the toolbar buttons and
// the weekly timer alike.
void Run(bool on, const Grid::PowerPlan &plan, CProtocolSender &sender);

} // namespace ScreenPower
