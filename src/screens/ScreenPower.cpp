#include "screens/ScreenPower.h"

#include "config/LocalConfig.h"
#include "protocols/ProtocolSender.h"

namespace ScreenPower {

namespace {
bool validWall(int wall)
{
    return wall >= 0 && wall < kWalls;
}
} // namespace

bool IsSetUp(int wall, const CLocalConfig &cfg)
{
    return validWall(wall) && cfg.GetWallOpen(static_cast<CLocalConfig::Wall>(wall)) == 1;
}

Grid::PowerPlan PlanFor(int mode, int wall, const CLocalConfig &cfg)
{
    if (!validWall(wall))
        return {};
    const auto w = static_cast<CLocalConfig::Wall>(wall);
    const int rows = cfg.GetWallRow(w), cols = cfg.GetWallCol(w);
    // The control system's grid of a wall is shown exactly when its group is open, and never in
    // processor mode, where the canvas takes its place.
    const bool gridShown = mode == 0 && IsSetUp(wall, cfg);
    return Grid::ScreenPowerPlan(mode, gridShown, rows, cols, rows, cols);
}

void Run(bool on, const Grid::PowerPlan &plan, CProtocolSender &sender)
{
    for (const Grid::PowerCall &c : plan.calls) {
        if (on)
            sender.ScreenOpen(c.rows, c.cols, c.baud);
        else
            sender.ScreenClose(c.rows, c.cols, c.baud);
    }
}

} // namespace ScreenPower
