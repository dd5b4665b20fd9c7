#pragma once

#include "assets/HolderLines.h"
#include "platform/Result.h"
#include "platform/TreeMode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the holdings window: the voucher lines of one holder, the people a holder's
// lines can name, and the stock check written back to the lines. No widgets.

// Which lines of a holder the window lists.
enum class HoldingOption {
    InUse, // "Đang sử dụng": allocation lines (the window hides those the holder no longer holds)
    Allocated, // "Đã cấp phát": every allocation line
    Recalled, // "Đã thu hồi": recall lines (and lines of a voucher of no kind)
};

struct HoldingFilter {
    QString holder; // voucher MaDV
    QString person; // line MaCN; empty for every person
    HoldingOption option = HoldingOption::InUse;
};


// The filter's lines ordered by person, asset name and voucher kind.
Result<QList<HolderLine>> holdingLines(Database &db, const HoldingFilter &filter);

// A person a holder's lines may name: the filter and the person column offer them.
struct HolderPerson {
    QString code;
    QString name;
    QString birthDate;
};

// The people of a holder by its tree: students of a class on that class's training database, of a
// training unit, or staff of a staff unit (`db` is the database the tree reads; a room has none).
Result<QList<HolderPerson>> holderPeople(Database &db, TreeMode mode, const QString &holder);
// Staff of a unit for the person column, leaving out the placeholder staff code "0000000".
Result<QList<HolderPerson>> staffOfUnit(Database &db, const QString &unit);

// What the stock check writes back to one line.
struct StockCount {
    qint64 lineId = 0;
    double counted = 0;
    QString note;
    QString person;
    qint64 version = 0; // the line's row version as read
};
// Why `counted` cannot be line `line`'s (from 1) count, "" when it can: a count is not below 0,
// and a whole number when the asset's unit `unitName` is counted in pieces (isCountedUnit).
QString countProblem(int line, double counted, const QString &unitName = {});
// Writes every count in one transaction: on the first failure, none. A line another seat changed
// or removed since it was read is not written; the ids of those lines come back (empty when every
// count was written, each written line's version then being one more than it was read).
Result<QList<qint64>> storeStockCounts(Database &db, const QList<StockCount> &counts);

} // namespace qlts
