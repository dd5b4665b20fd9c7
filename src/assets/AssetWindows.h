#pragma once

#include "AssetStore.h"

#include <optional>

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

// The register facts of asset `code` on the session's database; none when there is no such asset
// or after showing why they could not be read.
std::optional<AssetFacts> shownAssetFacts(const QString &code);

// The large bold label an asset's dialogs show its name in.
QLabel *assetHeading();

} // namespace qlts
