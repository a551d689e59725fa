#include "screens/ScreenPower.h"

#include "protocols/ProtocolSender.h"

namespace ScreenPower {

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
