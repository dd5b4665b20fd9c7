#pragma once

class QLabel;
class QWidget;

namespace qlts {

class WindowRegistry;
class zxMain;

// The asset windows: the register "frmKho".
void registerAssetWindows(WindowRegistry &registry);

// The running main window as the command center knows it (CommandCenter::frame()), or null (tests,
// scripted tasks); the owner of the asset dialogs.
zxMain *mainFrame();

// The large bold label an asset's dialogs show its name in.
QLabel *assetHeading();

} // namespace qlts
