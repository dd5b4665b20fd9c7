#pragma once

#include "admin/AdminWindows.h"
#include "assets/AssetWindows.h"
#include "holdings/HoldingWindows.h"
#include "movements/MovementWindows.h"
#include "org/OrgWindows.h"
#include "reporting/ReportingWindows.h"
#include "shell/ShellWindows.h"
#include "shell/WindowRegistry.h"

namespace qlts {

// Every subsystem registers its windows; the commands open them by name. Shared by the program and
// the screenshot tool, so both know the same windows.
inline void registerProgramWindows()
{
    WindowRegistry &windows = WindowRegistry::instance();
    registerShellWindows(windows);
    registerAssetWindows(windows);
    registerHoldingWindows(windows);
    registerMovementWindows(windows);
    registerReportingWindows(windows);
    registerOrganizationWindows(windows);
    registerAdminWindows(windows);
}

} // namespace qlts
