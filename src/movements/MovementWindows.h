#pragma once

namespace qlts {

class WindowRegistry;

// The movement windows: the allocation and recall voucher "frmCapPhat" and the voucher lists
// "frmListCapPhat".
void registerMovementWindows(WindowRegistry &registry);

} // namespace qlts
