#pragma once

#include "platform/Result.h"

#include <QString>

namespace qlts {

class Database;

// Saves that could break one another's checks follow one another by writing one row of the
// configuration store first, inside their transaction: its row lock lasts until the commit, so the
// checks of the second read what the first committed. The row is a kind's last voucher number
// ("soct1CP" allocations, "soct1TH" recalls), which every voucher save writes anyway.

// The configuration key of a voucher kind's last number.
QString voucherNumberKey(bool allocation);

// A configuration row with the value "0" unless it exists, made outside a save's transaction so
// that two first saves do not both insert it.
Status ensureNumberRow(Database &db, const QString &key);

// Every save that lowers the store stock (allocation, disposal) first locks one row, so that two
// seats cannot both take the last unit: prepareStockLock before the transaction, takeStockLock as
// its first statement.
Status prepareStockLock(Database &db);
Status takeStockLock(Database &db);

// What removes a holder or an asset (a unit of a tree with its records) waits for every voucher
// save, allocations and recalls, and they for it: prepareVoucherLocks before the transaction,
// takeVoucherLocks as its first statement. The allocation row comes first, as in a disposal.
Status prepareVoucherLocks(Database &db);
Status takeVoucherLocks(Database &db);

} // namespace qlts
