/*
 * Fills the eight line columns of a zxSheet row from a DisposalLine, recomputes a row's amount
 * from its quantity and price cells, and appends a bold total row. Every column is addressed as
 * firstCol plus a DisposalLineColumn offset, so one set of helpers serves grids that place the
 * line columns at different positions.
 */
#include "DisposalGrid.h"

#include "data/Lookups.h"
#include "grid/zxSheet.h"

namespace qlts {

namespace {
// Background colour passed to addRow for the total row.
constexpr int TotalBack = 12632256;
} // namespace

QString disposalNumberText(double value)
{
    // Up to 15 significant digits in 'g' form, so 2.5 shows as "2.5" and 3 as "3".
    return QString::number(value, 'g', 15);
}

void showDisposalLine(zxSheet &grid, int row, int firstCol, const DisposalLine &line)
{
    grid.setCellText(row, firstCol + LineCode, line.asset);
    grid.setCellText(row, firstCol + LineName, line.name);
    // Unit and condition cells show the name from criteriaName and keep the code as the cell's
    // tag.
    grid.setCellText(row, firstCol + LineUnit, criteriaName(line.unitOfMeasure));
    grid.setCellTag(row, firstCol + LineUnit, line.unitOfMeasure);
    grid.setCellText(row, firstCol + LineCondition, criteriaName(line.condition));
    grid.setCellTag(row, firstCol + LineCondition, line.condition);
    grid.setCellText(row, firstCol + LineQuantity, disposalNumberText(line.quantity));
    grid.setCellText(row, firstCol + LinePrice, disposalNumberText(line.unitPrice));
    grid.setCellText(row, firstCol + LineReason, line.reason);
    // The amount is read back from the quantity and price cells just written, so it goes through
    // the same path as a later edit.
    computeDisposalAmount(grid, row, firstCol);
}

void computeDisposalAmount(zxSheet &grid, int row, int firstCol)
{
    const double amount = grid.cellValue(row, firstCol + LineQuantity) * grid.cellValue(row, firstCol + LinePrice);
    grid.setCellText(row, firstCol + LineAmount, disposalNumberText(amount));
}

int addDisposalTotalRow(zxSheet &grid, int captionCol, int sumCol)
{
    double sum = 0;
    // Rows 1 to rows() are summed before the total row is added.
    for (int r = 1; r <= grid.rows(); ++r)
        sum += grid.cellValue(r, sumCol);
    QFont bold = grid.font();
    bold.setBold(true);
    const int r = grid.addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    grid.setCellText(r, 1, QStringLiteral(" "));
    grid.setCellText(r, captionCol, QStringLiteral("Tổng cộng"));
    grid.setCellText(r, sumCol, disposalNumberText(sum));
    return r;
}

} // namespace qlts
