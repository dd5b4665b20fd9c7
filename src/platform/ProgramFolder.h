#pragma once

#include <QString>

namespace qlts {

// Where the settings file, the menu file, the grid layouts and the report options live, without a
// trailing separator: $KYBZEMO_HOME when set (created when missing); else the program's own folder
// when it is writable (a portable install); else the per-user application-data folder (created).
QString programFolder();

// A file shipped with the program (the menu file, the user guide), by its path relative to where it
// ships: beside the executable (a build tree or a portable install), else in the shared data folder
// of an installed program (<prefix>/share/kybzemo beside <prefix>/bin). Empty when neither has it.
QString shippedFile(const QString &relativePath);

// Where an installed program keeps its shipped files (<prefix>/share/kybzemo), or the executable's
// folder when the program is not installed: the place a missing shipped file should be.
QString shippedFolder();

} // namespace qlts
