#pragma once

#include "platform/Connection.h"

#include <QString>

namespace qlts {

// kybzemo --export NAME --out FILE.xlsx|.csv: one list, written as its window shows it on a fresh
// program folder (the window's own columns, no user arrangement). NAME is
//   register:BRANCH      the register of a store branch (its id), or register:LOxx of a category
//   holdings:UNIT        what a unit (of the staff, training or room tree) holds
//   allocations:YEAR     the allocation vouchers of a year
//   recalls:YEAR         the recall vouchers of a year
// Returns the exit code: 0 done, 1 the list or the file could not be made, 2 a usage error; what
// is wrong goes to the error output in Vietnamese.
int runExport(const ConnectionSettings &connection, const QString &name, const QString &out);

} // namespace qlts
