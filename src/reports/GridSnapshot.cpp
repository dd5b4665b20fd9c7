/*
 * Copies a sheet's columns, rows and cells into a GridSnapshot and looks up its cells. fromSheet
 * reads each column's settings in the sheet's display order and marks the rows the sheet lists as
 * shown. It then copies every cell's value, texts, colour, font and icon, and last flags the final
 * row as a total row. When the sheet is a zxSheet, the header height and the grid font also come
 * from it; otherwise the struct's defaults stay.
 */
#include "GridSnapshot.h"

#include "grid/zxSheet.h"

#include <algorithm>

namespace qlts {

// Rows count from 0 but columns from 1, so column 1 is cells[0]; either index out of range gives
// null rather than a cell.
const GridSnapshot::Cell *GridSnapshot::cell(int row, int columnNumber) const
{
    if (row < 0 || row >= int(rows.size()))
        return nullptr;
    const auto &cells = rows[size_t(row)].cells;
    if (columnNumber < 1 || columnNumber > int(cells.size()))
        return nullptr;
    return &cells[size_t(columnNumber - 1)];
}

int headerGroupSize(const QString &field)
{
    if (!field.startsWith(QLatin1String("CELL")))
        return 1;
    bool ok = false;
    // Up to ten characters after "CELL" are read as the count: "CELL3" gives 3, while "CELL",
    // "CELL1" or a non-number gives 1.
    const int n = field.mid(4, 10).trimmed().toInt(&ok);
    return ok && n > 1 ? n : 1;
}

GridSnapshot GridSnapshot::fromSheet(const SheetData &sheet)
{
    GridSnapshot g;
    g.layoutName = sheet.layoutName;
    g.tag = sheet.tag;
    g.title = sheet.title;
    g.reportName = sheet.reportName;
    // Cells without a font of their own print in the grid's font.
    QFont gridFont;
    const auto *view = dynamic_cast<const zxSheet *>(&sheet);
    if (view) {
        g.headerHeightPx = view->headerHeight();
        gridFont = view->font();
    }
    const QFont unset;
    const int columns = sheet.columns();
    for (int col : sheet.columnOrder()) {
        Column c;
        c.number = col;
        c.key = sheet.columnKey(col);
        c.field = sheet.columnField(col);
        c.header = sheet.columnHeader(col);
        c.widthPx = sheet.columnWidth(col);
        c.visible = sheet.columnVisible(col);
        c.type = sheet.columnType(col);
        c.headerAlign = sheet.columnAlign(col);
        c.valueAlign = sheet.columnValueAlign(col);
        c.mask = sheet.columnMask(col);
        g.columns.push_back(c);
    }
    // Every row starts hidden, and only those in shownRows are marked shown; shownRows numbers
    // rows from 1, hence the index r - 1.
    g.rows.resize(size_t(sheet.rows()));
    for (Row &row : g.rows)
        row.shown = false;
    for (int r : sheet.shownRows())
        g.rows[size_t(r - 1)].shown = true;
    for (int r = 1; r <= sheet.rows(); ++r) {
        Row &row = g.rows[size_t(r - 1)];
        row.visible = sheet.rowVisible(r);
        row.indentPx = sheet.cellIndent(r, 1);
        row.cells.resize(size_t(columns));
        for (int col = 1; col <= columns; ++col) {
            Cell &cell = row.cells[size_t(col - 1)];
            const SheetValue value = sheet.cellContent(r, col);
            // Numbers and dates keep their typed value along with its text; any other kind takes
            // the sheet's cell text instead.
            if (value.kind() == SheetValue::Number || value.kind() == SheetValue::Date) {
                cell.value = value;
                cell.text = value.text();
            } else {
                cell.text = sheet.cellText(r, col);
            }
            cell.formatted = sheet.cellFormattedText(r, col);
            cell.subText = sheet.cellSubText(r, col);
            cell.backColor = sheet.cellBackColor(r, col);
            cell.font = sheet.cellFont(r, col);
            if (view && cell.font == unset)
                cell.font = gridFont;
            cell.extraIcon = sheet.cellExtraIcon(r, col);
        }
    }
    // A list window closes its rows with a total row: the grid keeps it last, or it carries the
    // total caption.
    if (!g.rows.empty()) {
        Row &last = g.rows.back();
        last.total = sheet.keepLastRow() || std::any_of(last.cells.begin(), last.cells.end(), [](const Cell &c) {
                         return c.text.trimmed() == QStringLiteral("Tổng cộng:");
                     });
    }
    return g;
}

} // namespace qlts
