#pragma once

#include "wall/GridModel.h"

class CLocalConfig;
class CProtocolSender;

// Screens switched on or off, by the toolbar buttons, the weekly timer and the control panel's
// tiles alike. What goes out is decided by the device mode and the wall settings alone, never by
// which window happens to be on screen: the control panel hides the main window, and the timer
// must switch the wall all the same.
namespace ScreenPower {

// The screen groups: 0 main, 1 left, 2 right.
constexpr int kWalls = 3;

// Whether the control system addresses a wall's screens: its group is open in the wall setup.
bool IsSetUp(int wall, const CLocalConfig &cfg);

// The open/close operations for one wall. In the control system (mode 0) a wall that is set up
// is switched at its rows and columns; in processor mode (1) the screens hang on the processor's
// pass-through port and are switched at its 9600 baud, then a toast confirms. A wall outside
// 0..2 gets nothing.
Grid::PowerPlan PlanFor(int mode, int wall, const CLocalConfig &cfg);

// Switches the screens of a power plan on or off through the screen protocol's open_screen or
// close_screen template; the sender's LinkCtrl filter applies.
void Run(bool on, const Grid::PowerPlan &plan, CProtocolSender &sender);

} // namespace ScreenPower
