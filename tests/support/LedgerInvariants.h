#pragma once

#include <QString>

namespace qlts {
class Database;
}

namespace qlts::test {

// What the ledger must never show, whatever two seats did to it: an asset whose store stock is
// below zero, a holder (or a person of it) holding less than nothing of an asset, a voucher,
// disposal or repair line naming an asset or head that is gone, a voucher naming a holder unit
// that is gone. Gives one readable line per offending row ("" when the ledger is sound), or the
// driver's error when a statement fails.
QString ledgerViolations(Database &db);

} // namespace qlts::test
