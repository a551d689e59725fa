#pragma once

#include "link/LinkOpen.h"

#include <QStringList>

namespace wallctl {

// Takes "--serial DEV [--baud N] [--parity P] [--stop-bits S] [--flow F]" or "--tcp HOST:PORT"
// out of args into target; a serial target without --baud gets defaultBaud, and the line
// settings of the settings file where no option gives them. Returns the usage error, empty
// when well formed.
QString TakeLinkTarget(QStringList &args, int defaultBaud, LinkTarget *target);
// Takes "--listen SECONDS" (0 to maxSeconds) out of args; listen keeps its value when absent.
QString TakeListen(QStringList &args, double maxSeconds, double *listen);

} // namespace wallctl
