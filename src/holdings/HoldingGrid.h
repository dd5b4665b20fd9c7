#pragma once

#include <QString>

namespace qlts {

class zxSheet;

// The total rows the holdings and repair lists share.
// Appends the silver, bold total row with "Tổng cộng:" in `captionCol`; gives its row.
int addTotalRow(zxSheet &grid, int captionCol);

QString numberText(double value);

} // namespace qlts
