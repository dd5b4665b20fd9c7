/*
 * Appends a bold total row with a caption to a grid, and turns amounts into text with at most
 * fifteen significant digits and no trailing zeros.
 */
#include "HoldingGrid.h"

#include "grid/zxSheet.h"

namespace qlts {

namespace {
constexpr int TotalBack = 12632256;
} // namespace

int addTotalRow(zxSheet &grid, int captionCol)
{
    QFont bold = grid.font();
    bold.setBold(true);
    const int r = grid.addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    grid.setCellText(r, 1, QStringLiteral(" "));
    grid.setCellText(r, captionCol, QStringLiteral("Tổng cộng:"));
    return r;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace qlts
