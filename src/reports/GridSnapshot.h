#pragma once

#include "grid/CellFormat.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <vector>

namespace qlts {

class SheetData;

// A grid as the report table reads it: every column in display order (hidden ones too, since
// column groups count them) and every row with its cells as shown. Filled from a zxSheet by
// fromSheet(), or directly by tests and by callers that print a table of their own.
struct GridSnapshot {
    struct Column {
        int number = 0; // the grid's column number, from 1
        QString key;
        QString field; // "CELL" + n starts a header group of n columns
        QString header;
        int widthPx = 80;
        bool visible = true;
        int type = 0; // 6 and 11 print as check boxes
        int headerAlign = 0; // 6: vertical caption
        int valueAlign = -1; // text-drawing flags; -1 none
        QString mask; // number mask the cells are shown with
    };
    struct Cell {
        QString text; // stored value
        SheetValue value; // a number or a date the grid keeps as such (its text is `text`), else empty
        QString formatted; // text as shown
        QString subText;
        int backColor = -1; // colour number, -1 default (white)
        QFont font;
        int extraIcon = 0; // 1000 + n: the cell spans n visible columns
    };
    struct Row {
        bool visible = true;
        bool shown = true; // visible and not under a collapsed outline row
        int indentPx = 0; // outline indent of the first column's text
        bool total = false; // the list's closing total row ("Tổng cộng:"), not one of its records
        std::vector<Cell> cells; // by column number - 1
    };

    QString layoutName;
    QString tag; // "NOHEADER", "INSUB"
    QString title;
    QString reportName;
    QString firstColumnExpression;
    int headerHeightPx = 34;
    std::vector<Column> columns;
    std::vector<Row> rows;

    const Cell *cell(int row, int columnNumber) const; // row from 0

    static GridSnapshot fromSheet(const SheetData &sheet);
};

// The number written after "CELL" in a column's field: how many columns (hidden ones counted) its
// header cell spans; 1 for any other field.
int headerGroupSize(const QString &field);

} // namespace qlts
