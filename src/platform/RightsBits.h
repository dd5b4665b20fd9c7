#pragma once

namespace qlts {

// The rights bits a user holds on a menu function: bit 2 add and edit, bit 4 delete, bit 8 print
// and copy; the administrator holds all of them everywhere. The grid takes Editable from RightEdit
// and EnableCopy from RightPrint.
enum RightsBit { RightEdit = 2, RightDelete = 4, RightPrint = 8, RightsAll = 15 };

} // namespace qlts
