#pragma once

class QWidget;

namespace qlts {

class zxMain;

// Registers the asset register's windows with the window registry ("frmKho").
void registerAssetWindows();

// The running main window, or null (tests, scripted tasks); the owner of the asset dialogs.
zxMain *mainFrame();

} // namespace qlts
