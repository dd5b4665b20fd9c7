#pragma once

namespace qlts {

class WindowRegistry;

// The organization windows: zxTochuc for the main window's "tcedit".
void registerOrganizationWindows(WindowRegistry &registry);

} // namespace qlts
