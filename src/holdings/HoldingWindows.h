#pragma once

#include <QString>

namespace qlts {

class WindowRegistry;
class frmbaoHanh;

// The windows of what holders hold and of repairs: the holdings window "frmThietBi", the repair
// dialog "frmbaoHanh" and the repair list "frmListbaoHanh".
void registerHoldingWindows(WindowRegistry &registry);

// What the repair dialog is opened on.
struct RepairTarget {
    QString asset;
    QString holder = {}; // voucher MaDV; empty or "0" for a repair in the store
    QString person = {};
    QString condition = {}; // the condition the holder received the asset in
    int holderKind = 0; // voucher Loai
    qint64 voucherId = 0;
    qint64 repairId = 0; // 0: a new record
};
// A new repair dialog (owned by the main window when there is one) showing `target`.
frmbaoHanh *openRepairDialog(const RepairTarget &target);

} // namespace qlts
