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

} // namespace qlts
