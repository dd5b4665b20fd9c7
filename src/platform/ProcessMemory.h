#pragma once

namespace qlts {

// The memory this process holds in RAM (resident set on Linux, working set on Windows), in MiB;
// 0 where the system does not tell.
double residentMiB();

} // namespace qlts
