#pragma once

#include <QString>

namespace qlts {

// Where the settings file, the menu file, the grid layouts and the report options live, without a
// trailing separator: $KYBZEMO_HOME when set (created when missing); else the program's own folder
// when it is writable (a portable install); else the per-user application-data folder (created).
QString programFolder();

} // namespace qlts
