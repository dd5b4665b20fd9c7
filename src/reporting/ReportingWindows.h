#pragma once

namespace qlts {

class WindowRegistry;

// The report windows that list the school's assets by branch, by category and as a queue of labels
// to print. The report engine they print through lives in src/reports.
void registerReportingWindows(WindowRegistry &registry);

} // namespace qlts
