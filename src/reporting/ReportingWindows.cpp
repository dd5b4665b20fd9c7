#include "ReportingWindows.h"

#include "shell/WindowRegistry.h"

namespace qlts {

void registerReportingWindows(WindowRegistry &registry)
{
    (void)registry;
}

} // namespace qlts
