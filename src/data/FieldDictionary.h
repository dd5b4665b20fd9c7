#pragma once

#include "platform/Result.h"

namespace qlts {

class Database;

// The display dictionary (udeSysFields) a new database starts with: the fields of the staff
// records (udeHoSoGV) and of the student records (udeHoSoSV) that the people lists show and the
// display-format window edits, with their Vietnamese captions, kinds and order.
Status insertFieldDictionary(Database &db);

// Adds the same rows to a database whose dictionary holds none; a dictionary the school has
// already filled is left as it is.
Status fillEmptyFieldDictionary(Database &db);

// The code dictionary (MSysFields) that renaming a criteria code walks: every column of the
// program's tables that holds a criteria code, by the code's group (asset category "LO", unit of
// measure "DV", condition "TT", position "CV"). Adds the rows a database lacks, matched by table
// and field, in one transaction; rows already there are left as they are. A new database gets
// them all.
Status addMissingCodeFields(Database &db);

} // namespace qlts
