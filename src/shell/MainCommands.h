#pragma once

namespace qlts {

class CommandCenter;
class zxMain;

// Gives the main window its command side: the menu file, the ribbon and menu band above the
// client area, the status band, the dispatch of the ribbon, the bars and the node menu. The
// command center lives as long as the window.
CommandCenter *attachCommandCenter(zxMain &main);

} // namespace qlts
