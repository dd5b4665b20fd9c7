#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace qlts {

class Database;

// The class table of a new database (or of an older one that has none): the seeded classes.
Status insertWearClasses(Database &db);

// The configuration key of "tính cả năm ngay năm đầu": "1", the default, counts the full year in
// the first December of an asset's use; "0" starts its wear the year after.
inline constexpr const char *FullFirstYearKey = "haomon_canamdau";

// What closing a year wrote.
struct WearClose {
    int rows = 0; // ledger rows, one per fixed asset
    double wear = 0; // the year's wear of them all
};

// "Khóa sổ hao mòn năm N": computes the year for every fixed asset of the register (parts of an
// asset aside) and stores one ledger row per asset in one transaction. Years close one after the
// other: the first close may be of any year, each later one of the year after the last closed.
// A year already closed is refused (another seat may just have closed it); its rows are never
// computed again, whatever the class table or the asset say later. The activity log gets a line in
// the same transaction, under `user`.
Result<WearClose> closeWearYear(Database &db, int year, const QString &user);

// Reopens the last closed year: its ledger rows go, so that it can be closed again. Only the last
// closed year can be reopened. The activity log gets a line, under `user`.
Status reopenWearYear(Database &db, int year, const QString &user);

// The closed years, oldest first.
Result<QList<int>> closedWearYears(Database &db);

} // namespace qlts
