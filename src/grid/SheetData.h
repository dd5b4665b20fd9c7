#pragma once

#include "CellFormat.h"
#include "SheetCells.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qlts {

// Column types of the grid.
namespace SheetType {
enum : int {
    Text = 0,
    Number = 1,
    Ordinal = 2, // read-only; shows the row's number unless a text was written
    Date = 3, // edited through a drop-down calendar
    List = 5, // text chosen from a drop-down list
    Check = 6, // "1" checked, "0" or empty not
    Mark = 7, // the program writes "1"; the user does not edit it
    ReadOnlyText = 8,
    ReadOnlyNumber = 9,
};
}

// Text-drawing flags used for value alignment: single line, vertically centred, no prefix
// characters, word ellipsis, and the horizontal placement in the two low bits.
namespace SheetAlign {
enum : int { Left = 264228, Center = 264229, Right = 264230, Vertical = 6 };
}

// Comparison kind that orders rows by the hidden tag texts of the sort column.
constexpr int SortByTag = 900;

struct SheetColumn {
    QString key;
    QString caption;
    int style = 5;
    int valueAlign = SheetAlign::Left;
    int width = 80;
    bool visible = true;
    bool primary = true; // the seventh argument of addColumn, kept for the windows
    QString mask;
    int type = SheetType::Text;
    int maxLength = 0;
    bool unique = false;
    QString tag;
    QString field;
    int headerAlign = 0; // ColumnAlign: 6 draws the caption vertically
    int sortType = 0;
    int backColor = -1;
    int fontIndex = -1;
};

// The grid's contents: rows of cells with their hidden values, flags and looks, and the columns.
// Rows and columns are numbered from 1 in every member. The class knows nothing of painting; the
// view (zxSheet) overrides the notification hooks to keep the screen in step.
//
// Storage is compact on purpose (lists of 100 000 rows): a row is a plain struct with one small
// cell per column; anything beyond the text (tag, data, colours, display text…) lives in an extra
// block that only the cells using it allocate. Shown texts are formatted when asked for.
class SheetData {
public:
    SheetData();
    virtual ~SheetData();
    SheetData(const SheetData &) = delete;
    SheetData &operator=(const SheetData &) = delete;

    // Counts
    int rows() const { return int(m_rows.size()); }
    int columns() const { return int(m_columns.size()); }

    // Columns
    int addColumn(const QString &key, const QString &caption = {}, int style = 5, int valueAlign = SheetAlign::Left,
                  int unused5 = -1, int width = -1, bool primary = true, int unused8 = 0, const QString &mask = {},
                  int unused10 = 102, int type = SheetType::Text, int maxLength = 0, bool unique = false,
                  const QString &tag = {}, const QString &field = {}, int unused16 = 1, bool unused17 = true,
                  bool unused18 = true, int backColor = -1, int unused20 = -1,
                  const std::optional<QFont> &font = std::nullopt);
    int columnIndex(const QString &key) const; // 0 when there is no such column; case ignored
    QString columnKey(int col) const;
    QString columnHeader(int col) const;
    QString columnHeader(const QString &key) const { return columnHeader(columnIndex(key)); }
    void setColumnHeader(int col, const QString &caption);
    void setColumnHeader(const QString &key, const QString &caption) { setColumnHeader(columnIndex(key), caption); }
    int columnWidth(int col) const;
    int columnWidth(const QString &key) const { return columnWidth(columnIndex(key)); }
    void setColumnWidth(int col, int width);
    void setColumnWidth(const QString &key, int width) { setColumnWidth(columnIndex(key), width); }
    bool columnVisible(int col) const;
    bool columnVisible(const QString &key) const { return columnVisible(columnIndex(key)); }
    void setColumnVisible(int col, bool visible);
    void setColumnVisible(const QString &key, bool visible) { setColumnVisible(columnIndex(key), visible); }
    int columnType(int col) const;
    int columnType(const QString &key) const { return columnType(columnIndex(key)); }
    void setColumnType(int col, int type);
    int columnValueAlign(int col) const;
    int columnValueAlign(const QString &key) const { return columnValueAlign(columnIndex(key)); }
    void setColumnValueAlign(int col, int flags);
    int columnAlign(int col) const;
    int columnAlign(const QString &key) const { return columnAlign(columnIndex(key)); }
    void setColumnAlign(int col, int flags);
    void setColumnAlign(const QString &key, int flags) { setColumnAlign(columnIndex(key), flags); }
    QString columnTag(int col) const;
    QString columnTag(const QString &key) const { return columnTag(columnIndex(key)); }
    void setColumnTag(int col, const QString &tag);
    QString columnField(int col) const;
    QString columnMask(int col) const;
    void setColumnMask(int col, const QString &mask);
    int columnMaxLength(int col) const;
    bool columnUnique(int col) const;
    int columnStyle(int col) const;
    int columnBackColor(int col) const;
    int columnSortType(const QString &key) const;
    int columnSortType(int col) const;
    void setColumnSortType(const QString &key, int kind);
    const SheetColumn *column(int col) const;

    // Columns in the order they are shown (a user may drag them); numbers stay as added.
    QVector<int> columnOrder() const; // column numbers, left to right
    void setColumnOrder(const QVector<int> &order);

    // Rows
    int addRow(int before = -1, const QString &key = {}, qint64 data = 0, bool flag = true, int unused5 = -1,
               int backColor = -1, int foreColor = -1, const std::optional<QFont> &font = std::nullopt);
    void removeRow(int row);
    // Exchanges two whole rows: texts, hidden values, flags and looks.
    void swapRows(int a, int b);
    void clear(bool columnsToo = false);
    // The row a user adds at the end: before the total row when the last row is kept last.
    int appendUserRow();
    void reserveRows(int count) { m_rows.reserve(size_t(count)); }

    // Rows whose key and cells are made when first read. A long listing adds them with
    // addPendingRow (data and indent at once) and the view asks only for the rows it paints, so
    // half a million rows need not have their texts made up front. `fill(row, source)` writes the
    // key and cells of `row` (its number at that moment) for the listing's item `source`: texts,
    // tags, data, display texts, colours and fonts of cells, never a merge, and it adds, removes
    // and moves no row. Whatever reads or writes the key or a cell of a pending row fills it
    // first; clear() drops the filler.
    using RowFiller = std::function<void(int row, int source)>;
    void setRowFiller(RowFiller fill) { m_filler = std::move(fill); }
    int addPendingRow(int source, qint64 data, int indent);
    bool rowPending(int row) const { return validRow(row) && m_rows[row - 1].source >= 0; }
    // Whether a cell of the row may span others (false for a pending row: its filler makes none).
    bool rowMayMerge(int row) const;

    QString rowKey(int row) const;
    void setRowKey(int row, const QString &key);
    qint64 rowData(int row) const;
    void setRowData(int row, qint64 data);
    bool rowChanged(int row) const;
    void setRowChanged(int row, bool changed);
    bool rowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    bool rowVisible(int row) const;
    void setRowVisible(int row, bool visible);
    bool rowFlag(int row) const; // the fourth addRow argument
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);

    // Cells
    // A cell holds a text, or a number or a date kept as itself (setCellValue, or its plain text
    // written to a number or date column). cellText gives a number's or a date's plain text
    // (numberText, dateText), cellFormattedText what the column shows of it.
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    SheetValue cellContent(int row, int col) const;
    void setCellValue(int row, int col, const SheetValue &value);
    double cellValue(int row, int col) const; // a number, or the number its text reads as; 0 for a date
    QDate cellDate(int row, int col) const; // a date, or the date its text reads as
    QString cellDisplayText(int row, int col) const;
    void setCellDisplayText(int row, int col, const QString &text);
    QString cellTag(int row, int col) const;
    void setCellTag(int row, int col, const QString &tag);
    qint64 cellData(int row, int col) const;
    void setCellData(int row, int col, qint64 data);
    int cellIndent(int row, int col = 1) const;
    void setCellIndent(int row, int col, int indent);
    QString cellFormattedText(int row, int col) const;
    QString cellSubText(int row, int col) const;
    void setCellSubText(int row, int col, const QString &text);
    int cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, int color);
    int cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, int color);
    QFont cellFont(int row, int col) const;
    void setCellFont(int row, int col, const QFont &font);
    int cellAlign(int row, int col) const; // the cell's own flags, else the column's
    int cellExtraIcon(int row, int col) const;
    int cellMerge(int row, int col) const; // columns spanned, at least 1
    void setCellMerge(int row, int col, int span);
    // Writes one cell with its own looks; the merge marker 1000 + n spans n columns.
    void setCell(int row, int col, const QString &text, int align = -1, int unused5 = -1, int backColor = -1,
                 int foreColor = -1, const std::optional<QFont> &font = std::nullopt, int unused9 = 0,
                 int mergeMarker = 0, int unused11 = 0, const QString &subText = {}, bool unused13 = false);

    // Outline
    bool outlineMode() const { return m_outline; }
    void setOutlineMode(bool on);
    bool hasChildRows(int row) const;
    bool rowCollapsed(int row) const;
    void setRowCollapsed(int row, bool collapsed);
    // Rows on screen (1-based numbers): visible and not under a collapsed parent.
    const std::vector<int> &shownRows() const;
    int shownIndexOf(int row) const; // -1 when the row is not shown
    int shownCount() const;
    int shownRowAt(int index) const; // index from 0
    // Cheap answers that let a view skip whole-list passes.
    bool anyMerges() const { return m_anyMerge; }
    bool anyRowHeights() const { return m_anyHeight; }
    int selectedCount() const { return m_selectedCount; }

    bool keepLastRow() const { return m_keepLastRow; }
    void setKeepLastRow(bool keep) { m_keepLastRow = keep; }

    // Sorting: key n (from 1) = column, order 1 ascending / 2 descending, comparison kind.
    void setSortKeys(int keyNo, int col, int order, int kind = 0);
    void clearSortKeys() { m_sortKeys.clear(); }
    void sort();
    int sortExcludeRows() const { return m_sortExclude; }
    void setSortExcludeRows(int count) { m_sortExclude = count < 0 ? 0 : count; }

    // Searching and duplicates
    int duplicateRow(int row, int col) const; // another row with the same text, 0 when none
    int findInColumn(int col, const QString &text, int afterRow) const; // wraps; 0 when none

    // Painting off while true is false; switching it on again brings the screen up to date once.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // All shown rows and columns as Unicode text: tab between fields, CR LF after each line,
    // captions first.
    QString copyText() const;

    // The user's column arrangement (order, widths, visibility). Loading a missing or damaged file
    // leaves the grid as it is and returns false.
    bool saveLayout(const QString &path) const;
    bool loadLayout(const QString &path);

    // Plain properties the windows set during set-up.
    QString layoutName;
    QString title;
    QString tag;
    QString reportName;

    int fontIndex(const QFont &font);
    QFont fontAt(int index) const;

protected:
    // Notifications for a view. Structural changes arrive as sheetReset() (once, when painting is
    // switched back on, when they happened with painting off).
    virtual void sheetReset() { }
    virtual void sheetCellChanged(int /*row*/, int /*col*/) { }
    virtual void sheetColumnsChanged() { }

    void structureChanged();
    void cellChangedAt(int row, int col);
    void columnsChanged();
    int lastSortableRow() const;

private:
    struct CellExtra {
        QString tag;
        QString display;
        QString sub;
        qint64 data = 0;
        int back = -1;
        int fore = -1;
        int font = -1;
        int align = -1;
        int marker = 0;
        int merge = 0;
        bool hasDisplay = false;
    };
    // A row keeps one text or value per column; the few cells with more than that keep it in the
    // row's short list of extras.
    struct Row {
        QString key;
        qint64 data = 0;
        SheetRowCells cells;
        std::unique_ptr<std::vector<std::pair<int, CellExtra>>> extras; // column (from 1), extra
        int back = -1;
        int fore = -1;
        int font = -1;
        int source = -1; // a pending row's item for the filler; -1 once filled
        qint16 indent = 0;
        qint16 height = -1;
        bool changed : 1 = false;
        bool selected : 1 = false;
        bool visible : 1 = true;
        bool collapsed : 1 = false;
        bool flag : 1 = true;
    };
    struct SortKey {
        int col = 0;
        int order = 1;
        int kind = 0;
    };

    bool validRow(int row) const { return row >= 1 && row <= rows(); }
    bool validCell(int row, int col) const { return validRow(row) && col >= 1 && col <= columns(); }
    // Makes the cells of a pending row; every cell access goes through it.
    void fillPending(int row) const
    {
        if (m_rows[row - 1].source >= 0)
            const_cast<SheetData *>(this)->fillRow(row);
    }
    void fillRow(int row);
    const SheetRowCells *rowCells(int row, int col) const; // null when the row has no such cell yet
    SheetRowCells &writableCells(int row); // the row's cells, filled and as many as the columns
    void storeText(int row, int col, const QString &text);
    CellExtra &extraRef(int row, int col);
    const CellExtra *extraAt(int row, int col) const;

    std::vector<Row> m_rows;
    std::vector<SheetColumn> m_columns;
    static constexpr size_t RecentTexts = 128;
    std::vector<std::array<QString, RecentTexts>> m_recentTexts; // per column, for storeText
    QVector<int> m_order;
    QVector<QFont> m_fonts;
    QVector<SortKey> m_sortKeys;
    mutable std::vector<int> m_shown;
    mutable bool m_shownValid = false;
    bool allShown() const { return m_hiddenCount == 0 && (!m_outline || m_collapsedCount == 0); }
    int m_hiddenCount = 0;
    int m_collapsedCount = 0;
    int m_selectedCount = 0;
    bool m_anyMerge = false;
    bool m_anyHeight = false;
    int m_sortExclude = 0;
    int m_defaultRowHeight = 20;
    bool m_outline = false;
    bool m_keepLastRow = false;
    bool m_redraw = true;
    bool m_pendingReset = false;
    bool m_filling = false;
    RowFiller m_filler;
};

} // namespace qlts
