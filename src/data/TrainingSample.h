#pragma once

#include "platform/Result.h"

#include <QString>

namespace qlts {

class Database;

// A small training-management database of each kind, so that a sample school shows its student
// trees: the year-based one ("niên chế") and the credit-based one ("tín chỉ"). They hold only what
// the program reads from such a database: units (udeDonvi), majors (udeNganh), classes (udeLop)
// and students (udeHoSoSV).

// The file a sample training database gets beside a main database file: its name with
// "-nienche" or "-tinchi" before the extension ("kybZEMO-nienche.db").
QString sampleTrainingFile(const QString &mainFile, bool creditBased);

// Fills a new, empty embedded database with the sample's tables and rows, in one transaction.
Status buildSampleTrainingDatabase(Database &db, bool creditBased);

// Writes the embedded file; refuses a file that exists. All or nothing: the file takes its name
// only when complete.
Status writeSampleTrainingDatabase(const QString &file, bool creditBased);

} // namespace qlts
