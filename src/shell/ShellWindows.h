#pragma once

namespace qlts {

class WindowRegistry;

// The shell's own windows: system options, password change, display formats.
void registerShellWindows(WindowRegistry &registry);

} // namespace qlts
