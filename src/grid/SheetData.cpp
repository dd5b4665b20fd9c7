/*
 * Holds a grid's columns, rows and cells behind 1-based row and column numbers. It tells the view
 * of changes through sheetReset, sheetCellChanged and sheetColumnsChanged, or owes a single reset
 * while redraw is off. Rows added with a source are filled by fillRow through m_filler, and most
 * accessors call fillPending before reading a row. Cells keep numbers and dates as values through
 * SheetRowCells, while formatting, tags and spans live in a per-row list of extras made on first
 * need. The shown rows, after hidden rows and collapsed outline branches, are cached until a
 * structure change. Sorting, searching, clipboard copy and layout files work over that data.
 */
#include "SheetData.h"

#include "platform/Collation.h"
#include "platform/Dates.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace qlts {

namespace {

bool isNumberType(int type)
{
    // Cells of these types are stored as numbers when their text is plain number text, and they
    // sort numerically.
    return type == SheetType::Number || type == SheetType::ReadOnlyNumber || type == SheetType::Mark
        || type == SheetType::Check;
}

} // namespace

SheetData::SheetData() = default;
SheetData::~SheetData() = default;

// ---- notifications -------------------------------------------------------------------------

void SheetData::structureChanged()
{
    // Every structure change drops the shown-row cache, even while redraw is off.
    m_shownValid = false;
    // While redraw is off, only a pending flag is set. setRedraw(true) later sends one sheetReset
    // covering all the changes.
    if (m_redraw)
        sheetReset();
    else
        m_pendingReset = true;
}

void SheetData::cellChangedAt(int row, int col)
{
    // A pending row being filled is being read: the view is not told of its own question.
    if (m_filling)
        return;
    // With redraw off, even one cell's change becomes a full reset owed.
    if (m_redraw)
        sheetCellChanged(row, col);
    else
        m_pendingReset = true;
}

void SheetData::columnsChanged()
{
    if (m_redraw)
        sheetColumnsChanged();
    else
        m_pendingReset = true;
}

void SheetData::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    // Switching redraw on sends a reset only if something changed meanwhile; switching it off
    // sends nothing.
    if (on && m_pendingReset) {
        m_pendingReset = false;
        sheetReset();
    }
}

// ---- fonts ---------------------------------------------------------------------------------

int SheetData::fontIndex(const QFont &font)
{
    // Fonts are kept once each by equality, and columns, rows and cells store only the index. The
    // table only grows: clear leaves it.
    for (int i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == font)
            return i;
    }
    m_fonts.append(font);
    return m_fonts.size() - 1;
}

QFont SheetData::fontAt(int index) const
{
    // Index -1, or any index out of range, gives a default QFont.
    return index >= 0 && index < m_fonts.size() ? m_fonts[index] : QFont();
}

// ---- columns -------------------------------------------------------------------------------

int SheetData::addColumn(const QString &key, const QString &caption, int style, int valueAlign, int, int width,
                         bool primary, int, const QString &mask, int, int type, int maxLength, bool unique,
                         const QString &tag, const QString &field, int, bool, bool, int backColor, int,
                         const std::optional<QFont> &font)
{
    SheetColumn c;
    c.key = key;
    c.caption = caption;
    c.style = style;
    c.valueAlign = valueAlign;
    // A negative width keeps the default width of SheetColumn.
    if (width >= 0)
        c.width = width;
    c.primary = primary;
    c.mask = mask;
    c.type = type;
    c.maxLength = maxLength;
    c.unique = unique;
    c.tag = tag;
    c.field = field;
    c.backColor = backColor;
    c.fontIndex = font ? fontIndex(*font) : -1;
    m_columns.push_back(std::move(c));
    // The new column goes to the end of the display order; m_order holds column numbers from 1.
    m_order.append(columns());
    // Each column has its own recent-text cache, so this stays as long as m_columns.
    m_recentTexts.resize(m_columns.size());
    structureChanged();
    return columns();
}

int SheetData::columnIndex(const QString &key) const
{
    for (int i = 0; i < columns(); ++i) {
        // Keys are compared without case and the first match wins; 0 means no column has the key.
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

const SheetColumn *SheetData::column(int col) const
{
    // This is the bounds check behind every accessor below. A column out of range gives 0, an
    // empty text, false, or -1 for the back colour.
    return col >= 1 && col <= columns() ? &m_columns[col - 1] : nullptr;
}

QString SheetData::columnKey(int col) const
{
    return column(col) ? column(col)->key : QString();
}
QString SheetData::columnHeader(int col) const
{
    return column(col) ? column(col)->caption : QString();
}
int SheetData::columnWidth(int col) const
{
    return column(col) ? column(col)->width : 0;
}
bool SheetData::columnVisible(int col) const
{
    return column(col) && column(col)->visible;
}
int SheetData::columnType(int col) const
{
    return column(col) ? column(col)->type : 0;
}
int SheetData::columnValueAlign(int col) const
{
    return column(col) ? column(col)->valueAlign : 0;
}
int SheetData::columnAlign(int col) const
{
    return column(col) ? column(col)->headerAlign : 0;
}
QString SheetData::columnTag(int col) const
{
    return column(col) ? column(col)->tag : QString();
}
QString SheetData::columnField(int col) const
{
    return column(col) ? column(col)->field : QString();
}
QString SheetData::columnMask(int col) const
{
    return column(col) ? column(col)->mask : QString();
}
int SheetData::columnMaxLength(int col) const
{
    return column(col) ? column(col)->maxLength : 0;
}
bool SheetData::columnUnique(int col) const
{
    return column(col) && column(col)->unique;
}
int SheetData::columnStyle(int col) const
{
    return column(col) ? column(col)->style : 0;
}
int SheetData::columnBackColor(int col) const
{
    return column(col) ? column(col)->backColor : -1;
}
int SheetData::columnSortType(int col) const
{
    return column(col) ? column(col)->sortType : 0;
}
int SheetData::columnSortType(const QString &key) const
{
    return columnSortType(columnIndex(key));
}

void SheetData::setColumnHeader(int col, const QString &caption)
{
    if (!column(col))
        return;
    m_columns[col - 1].caption = caption;
    columnsChanged();
}

void SheetData::setColumnWidth(int col, int width)
{
    // A negative width or an unchanged one is ignored, so the view is not told.
    if (!column(col) || width < 0 || m_columns[col - 1].width == width)
        return;
    m_columns[col - 1].width = width;
    columnsChanged();
}

void SheetData::setColumnVisible(int col, bool visible)
{
    if (!column(col) || m_columns[col - 1].visible == visible)
        return;
    m_columns[col - 1].visible = visible;
    columnsChanged();
}

void SheetData::setColumnType(int col, int type)
{
    if (!column(col))
        return;
    m_columns[col - 1].type = type;
    // Type, value alignment and mask change how every cell of the column shows, so these report a
    // full structure change. Caption, width, visibility and header alignment report only
    // columnsChanged.
    structureChanged();
}

void SheetData::setColumnValueAlign(int col, int flags)
{
    if (!column(col))
        return;
    m_columns[col - 1].valueAlign = flags;
    structureChanged();
}

void SheetData::setColumnAlign(int col, int flags)
{
    if (!column(col))
        return;
    m_columns[col - 1].headerAlign = flags;
    columnsChanged();
}

void SheetData::setColumnTag(int col, const QString &tag)
{
    // The column tag is stored without telling the view.
    if (column(col))
        m_columns[col - 1].tag = tag;
}

void SheetData::setColumnMask(int col, const QString &mask)
{
    if (!column(col))
        return;
    m_columns[col - 1].mask = mask;
    structureChanged();
}

void SheetData::setColumnSortType(const QString &key, int kind)
{
    const int col = columnIndex(key);
    if (col)
        m_columns[col - 1].sortType = kind;
}

QVector<int> SheetData::columnOrder() const
{
    return m_order;
}

void SheetData::setColumnOrder(const QVector<int> &order)
{
    // A sorted copy must read exactly 1, 2, 3 and so on. {3,1,2} passes and {1,1,3} fails at the
    // second place.
    QVector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != i + 1)
            return; // not a permutation of the columns
    }
    // A permutation of fewer columns than the grid has, such as {1,2} with 3 columns, passes the
    // loop and is rejected here.
    if (sorted.size() != columns() || m_order == order)
        return;
    m_order = order;
    columnsChanged();
}

// ---- rows ----------------------------------------------------------------------------------

int SheetData::addRow(int before, const QString &key, qint64 data, bool flag, int, int backColor, int foreColor,
                      const std::optional<QFont> &font)
{
    Row r;
    r.key = key;
    r.data = data;
    r.flag = flag;
    r.back = backColor;
    r.fore = foreColor;
    r.font = font ? fontIndex(*font) : -1;
    // The new row gets a cell for every current column.
    r.cells.grow(columns());
    int at = rows() + 1;
    // A before outside 1..rows() appends. One inside inserts at that number and pushes that row
    // and the rows after it down by one.
    if (before >= 1 && before <= rows())
        at = before;
    m_rows.insert(m_rows.begin() + (at - 1), std::move(r));
    structureChanged();
    return at;
}

int SheetData::addPendingRow(int source, qint64 data, int indent)
{
    // A pending row is appended with no cells, and source stays set until fillRow runs. The indent
    // is clamped to 0..1000 so it fits a qint16.
    Row &r = m_rows.emplace_back();
    r.data = data;
    r.indent = qint16(std::clamp(indent, 0, 1000));
    r.source = source;
    structureChanged();
    return rows();
}

void SheetData::fillRow(int row)
{
    Row &r = m_rows[row - 1];
    const int source = r.source;
    // source is set to -1 before filling, so the row counts as filled even if the filler reads it
    // again. rowMayMerge relies on source < 0.
    r.source = -1;
    // Cells are grown even when no filler is set, so a row without one still has its columns.
    r.cells.grow(columns());
    if (!m_filler)
        return;
    // The previous m_filling is restored, so a nested fill leaves the outer fill's state alone.
    // While it is set, cellChangedAt tells the view nothing.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_filler(row, source);
    m_filling = wasFilling;
}

bool SheetData::rowMayMerge(int row) const
{
    // Only filled rows that have extras can span cells.
    return validRow(row) && m_rows[row - 1].source < 0 && m_rows[row - 1].extras;
}

int SheetData::appendUserRow()
{
    // With a kept last row, a row the user adds goes in just before it.
    if (m_keepLastRow && rows() > 0)
        return addRow(rows());
    return addRow();
}

void SheetData::removeRow(int row)
{
    if (!validRow(row))
        return;
    const Row &gone = m_rows[row - 1];
    // The hidden, collapsed and selected counters lose the removed row's flags.
    m_hiddenCount -= gone.visible ? 0 : 1;
    m_collapsedCount -= gone.collapsed ? 1 : 0;
    m_selectedCount -= gone.selected ? 1 : 0;
    m_rows.erase(m_rows.begin() + (row - 1));
    structureChanged();
}

void SheetData::swapRows(int a, int b)
{
    if (!validRow(a) || !validRow(b) || a == b)
        return;
    std::swap(m_rows[a - 1], m_rows[b - 1]);
    structureChanged();
}

void SheetData::clear(bool columnsToo)
{
    m_rows.clear();
    // Dropping the filler means no later read can fill a row from the old source. The font table
    // is kept.
    m_filler = nullptr;
    // Recent-text caches are emptied but stay one per column unless the columns go too.
    for (auto &recent : m_recentTexts)
        recent.fill(QString());
    m_hiddenCount = m_collapsedCount = m_selectedCount = 0;
    m_anyMerge = m_anyHeight = false;
    if (columnsToo) {
        m_columns.clear();
        m_recentTexts.clear();
        m_order.clear();
        m_sortKeys.clear();
    }
    structureChanged();
}

QString SheetData::rowKey(int row) const
{
    if (!validRow(row))
        return {};
    // The row is filled first, because the filler may set its key.
    fillPending(row);
    return m_rows[row - 1].key;
}
qint64 SheetData::rowData(int row) const
{
    // The data is read without filling; addPendingRow sets it at once.
    return validRow(row) ? m_rows[row - 1].data : 0;
}
bool SheetData::rowChanged(int row) const
{
    return validRow(row) && m_rows[row - 1].changed;
}
bool SheetData::rowSelected(int row) const
{
    return validRow(row) && m_rows[row - 1].selected;
}
bool SheetData::rowVisible(int row) const
{
    return validRow(row) && m_rows[row - 1].visible;
}
bool SheetData::rowFlag(int row) const
{
    return validRow(row) && m_rows[row - 1].flag;
}

void SheetData::setRowKey(int row, const QString &key)
{
    if (!validRow(row))
        return;
    fillPending(row);
    m_rows[row - 1].key = key;
}

void SheetData::setRowData(int row, qint64 data)
{
    if (validRow(row))
        m_rows[row - 1].data = data;
}

void SheetData::setRowChanged(int row, bool changed)
{
    if (validRow(row))
        m_rows[row - 1].changed = changed;
}

void SheetData::setRowSelected(int row, bool selected)
{
    if (!validRow(row) || m_rows[row - 1].selected == selected)
        return;
    m_rows[row - 1].selected = selected;
    // The selected count is kept in step, and selection does not notify the view.
    m_selectedCount += selected ? 1 : -1;
}

void SheetData::setRowVisible(int row, bool visible)
{
    if (!validRow(row) || m_rows[row - 1].visible == visible)
        return;
    m_rows[row - 1].visible = visible;
    m_hiddenCount += visible ? -1 : 1;
    // Hiding a row changes the shown rows, so the cache is dropped through structureChanged.
    structureChanged();
}

int SheetData::rowHeight(int row) const
{
    if (!validRow(row))
        return 0;
    return m_rows[row - 1].height > 0 ? m_rows[row - 1].height : m_defaultRowHeight;
}

void SheetData::setRowHeight(int row, int height)
{
    if (!validRow(row))
        return;
    // A height equal to the default is stored as -1, so the row follows later default changes.
    // With default 20, setRowHeight(r, 20) stores -1, and after setDefaultRowHeight(25) the row
    // reads 25. Other heights are clamped to -1..10000.
    m_rows[row - 1].height = height == m_defaultRowHeight ? qint16(-1) : qint16(std::clamp(height, -1, 10000));
    // m_anyHeight only turns on here; clear is what resets it.
    m_anyHeight = m_anyHeight || m_rows[row - 1].height > 0;
    structureChanged();
}

void SheetData::setDefaultRowHeight(int height)
{
    if (height <= 0 || height == m_defaultRowHeight)
        return;
    m_defaultRowHeight = height;
    structureChanged();
}

// ---- cells ---------------------------------------------------------------------------------

const SheetRowCells *SheetData::rowCells(int row, int col) const
{
    if (!validCell(row, col))
        return nullptr;
    fillPending(row);
    const SheetRowCells &cells = m_rows[row - 1].cells;
    // A row whose cells were sized before later columns were added gives null, so callers treat
    // such a cell as empty.
    return col <= cells.size() ? &cells : nullptr;
}

SheetRowCells &SheetData::writableCells(int row)
{
    fillPending(row);
    SheetRowCells &cells = m_rows[row - 1].cells;
    // Before any write, the row is grown to every current column.
    cells.grow(columns());
    return cells;
}

// Numbers and dates written as the plain text a value shows (numberText, dateText) are kept as
// values: what the cell reads back is the same text, and totals, sorting and saving need not
// parse it again. Short texts a column repeats (units, categories, places) share one copy.
void SheetData::storeText(int row, int col, const QString &text)
{
    SheetRowCells &cells = writableCells(row);
    const int type = m_columns[col - 1].type;
    if (!text.isEmpty()) {
        if (isNumberType(type)) {
            // Only text that numberText would give back becomes a value, so "1 500" or "1,5" stays
            // text.
            if (const std::optional<double> value = numberOfPlainText(text)) {
                cells.setValue(col - 1, SheetValue::number(*value));
                return;
            }
        } else if (type == SheetType::Date) {
            // In a date column, only dd/MM/yyyy text with a year from 1000 to 9999 becomes a date.
            const QDate date = dateOfPlainText(text);
            if (date.isValid()) {
                cells.setValue(col - 1, SheetValue::date(date));
                return;
            }
        } else if (text.size() <= 64) {
            // The cache is a small hash table per column, with the slot at qHash(text) %
            // RecentTexts. When the same text is already there, the cell gets a copy of that
            // QString and shares its data. Other text replaces the slot, and texts longer than 64
            // characters skip the cache.
            QString &recent = m_recentTexts[size_t(col - 1)][qHash(text) % RecentTexts];
            if (recent == text) {
                cells.setText(col - 1, recent);
                return;
            }
            recent = text;
        }
    }
    // Empty text, number or date text that is not plain, and texts of other columns are stored as
    // they are.
    cells.setText(col - 1, text);
}

const SheetData::CellExtra *SheetData::extraAt(int row, int col) const
{
    if (!validCell(row, col))
        return nullptr;
    fillPending(row);
    if (!m_rows[row - 1].extras)
        return nullptr;
    // Extras are searched linearly by column number.
    for (const auto &[c, extra] : *m_rows[row - 1].extras) {
        if (c == col)
            return &extra;
    }
    return nullptr;
}

SheetData::CellExtra &SheetData::extraRef(int row, int col)
{
    fillPending(row);
    auto &extras = m_rows[row - 1].extras;
    // The extras list is made for a row only when a cell first needs one.
    if (!extras)
        extras = std::make_unique<std::vector<std::pair<int, CellExtra>>>();
    for (auto &[c, extra] : *extras) {
        if (c == col)
            return extra;
    }
    extras->emplace_back(col, CellExtra());
    return extras->back().second;
}

QString SheetData::cellText(int row, int col) const
{
    const SheetRowCells *cells = rowCells(row, col);
    // A value cell reads back as numberText or dateText.
    if (cells && cells->holdsValue(col - 1))
        return cells->value(col - 1).text();
    const QString text = cells ? cells->text(col - 1) : QString();
    // An empty ordinal cell shows its row number, so row 3 reads "3". The kept last row shows
    // nothing.
    if (text.isEmpty() && columnType(col) == SheetType::Ordinal) {
        if (!validRow(row) || (m_keepLastRow && row == rows()))
            return {};
        return QString::number(row);
    }
    return text;
}

void SheetData::setCellText(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    storeText(row, col, text);
    cellChangedAt(row, col);
}

SheetValue SheetData::cellContent(int row, int col) const
{
    const SheetRowCells *cells = rowCells(row, col);
    if (cells && cells->holdsValue(col - 1))
        return cells->value(col - 1);
    return SheetValue(cellText(row, col));
}

void SheetData::setCellValue(int row, int col, const SheetValue &value)
{
    if (!validCell(row, col))
        return;
    // A number or date is stored directly. Anything else goes through storeText, so plain number
    // text in a number column still becomes a value.
    if (value.kind() == SheetValue::Number || value.kind() == SheetValue::Date) {
        writableCells(row).setValue(col - 1, value);
    } else {
        storeText(row, col, value.text());
    }
    cellChangedAt(row, col);
}

double SheetData::cellValue(int row, int col) const
{
    const SheetRowCells *cells = rowCells(row, col);
    if (cells && cells->holdsValue(col - 1))
        return cells->holdsDate(col - 1) ? 0.0 : cells->number(col - 1);
    return parseNumber(cellText(row, col));
}

QDate SheetData::cellDate(int row, int col) const
{
    const SheetRowCells *cells = rowCells(row, col);
    if (cells && cells->holdsDate(col - 1))
        return QDate::fromJulianDay(qint64(cells->number(col - 1)));
    // A cell not holding a date has its text read by parseDate.
    return parseDate(cellText(row, col));
}

QString SheetData::cellDisplayText(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    return x && x->hasDisplay ? x->display : QString();
}

void SheetData::setCellDisplayText(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    CellExtra &x = extraRef(row, col);
    x.display = text;
    x.hasDisplay = true;
    cellChangedAt(row, col);
}

QString SheetData::cellTag(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    return x ? x->tag : QString();
}

void SheetData::setCellTag(int row, int col, const QString &tag)
{
    if (!validCell(row, col))
        return;
    // An empty tag on a cell with no extras makes no extras; setCellData does the same for 0.
    if (tag.isEmpty() && !extraAt(row, col))
        return;
    extraRef(row, col).tag = tag;
}

qint64 SheetData::cellData(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    return x ? x->data : 0;
}

void SheetData::setCellData(int row, int col, qint64 data)
{
    if (!validCell(row, col))
        return;
    if (data == 0 && !extraAt(row, col))
        return;
    extraRef(row, col).data = data;
}

// Indent belongs to the row, so the column is ignored.
int SheetData::cellIndent(int row, int) const
{
    return validRow(row) ? m_rows[row - 1].indent : 0;
}

void SheetData::setCellIndent(int row, int, int indent)
{
    indent = std::clamp(indent, 0, 1000);
    if (!validRow(row) || m_rows[row - 1].indent == indent)
        return;
    m_rows[row - 1].indent = qint16(indent);
    // In outline mode, indent decides which rows a collapse hides, so this is a structure change.
    // Otherwise only the row's first cell is repainted.
    if (m_outline)
        structureChanged();
    else
        cellChangedAt(row, 1);
}

QString SheetData::cellFormattedText(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const CellExtra *x = extraAt(row, col);
    // A display text set on the cell overrides everything below, even an empty one.
    if (x && x->hasDisplay)
        return x->display;
    const SheetColumn &c = m_columns[col - 1];
    const SheetRowCells *cells = rowCells(row, col);
    if (cells && cells->holdsValue(col - 1)) {
        if (cells->holdsDate(col - 1))
            return dateText(QDate::fromJulianDay(qint64(cells->number(col - 1))));
        // A number in a date column is written with no mask, that is as numberText.
        return formatNumber(cells->number(col - 1), c.type == SheetType::Date ? QString() : c.mask);
    }
    const QString text = cellText(row, col);
    // Text dates are rewritten to dd/mm/yyyy, and other text goes through the column's mask.
    if (c.type == SheetType::Date)
        return formatDateText(text);
    if (!c.mask.isEmpty())
        return formatWithMask(text, c.mask);
    return text;
}

QString SheetData::cellSubText(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    return x ? x->sub : QString();
}

void SheetData::setCellSubText(int row, int col, const QString &text)
{
    if (validCell(row, col))
        extraRef(row, col).sub = text;
}

int SheetData::cellBackColor(int row, int col) const
{
    if (!validCell(row, col))
        return -1;
    const CellExtra *x = extraAt(row, col);
    // The back colour comes from the cell, then the row, then the column; -1 at each level means
    // not set.
    if (x && x->back >= 0)
        return x->back;
    if (m_rows[row - 1].back >= 0)
        return m_rows[row - 1].back;
    return m_columns[col - 1].backColor;
}

void SheetData::setCellBackColor(int row, int col, int color)
{
    if (!validCell(row, col))
        return;
    extraRef(row, col).back = color;
    cellChangedAt(row, col);
}

int SheetData::cellForeColor(int row, int col) const
{
    if (!validCell(row, col))
        return -1;
    const CellExtra *x = extraAt(row, col);
    if (x && x->fore >= 0)
        return x->fore;
    // The fore colour comes from the cell, then the row; columns have no fore colour.
    return m_rows[row - 1].fore;
}

void SheetData::setCellForeColor(int row, int col, int color)
{
    if (!validCell(row, col))
        return;
    extraRef(row, col).fore = color;
    cellChangedAt(row, col);
}

QFont SheetData::cellFont(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const CellExtra *x = extraAt(row, col);
    // The font comes from the cell, then the row, then the column, then a default QFont.
    if (x && x->font >= 0)
        return fontAt(x->font);
    if (m_rows[row - 1].font >= 0)
        return fontAt(m_rows[row - 1].font);
    if (m_columns[col - 1].fontIndex >= 0)
        return fontAt(m_columns[col - 1].fontIndex);
    return QFont();
}

void SheetData::setCellFont(int row, int col, const QFont &font)
{
    if (!validCell(row, col))
        return;
    extraRef(row, col).font = fontIndex(font);
    cellChangedAt(row, col);
}

int SheetData::cellAlign(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    if (x && x->align >= 0)
        return x->align;
    return columnValueAlign(col);
}

int SheetData::cellExtraIcon(int row, int col) const
{
    const CellExtra *x = extraAt(row, col);
    return x ? x->marker : 0;
}

int SheetData::cellMerge(int row, int col) const
{
    if (!rowMayMerge(row))
        return 1;
    const CellExtra *x = extraAt(row, col);
    if (!x)
        return 1;
    int span = x->merge;
    // With no explicit merge, a marker above 1000 gives the span, so 1003 spans 3 cells.
    if (span < 1 && x->marker > 1000)
        span = x->marker - 1000;
    // The span is cut at the last column, so column 5 of 6 spans at most 2.
    span = std::min(span, columns() - col + 1);
    return span < 1 ? 1 : span;
}

void SheetData::setCellMerge(int row, int col, int span)
{
    if (!validCell(row, col))
        return;
    extraRef(row, col).merge = span;
    // m_anyMerge only turns on; clear resets it.
    m_anyMerge = m_anyMerge || span > 1;
    structureChanged();
}

void SheetData::setCell(int row, int col, const QString &text, int align, int, int backColor, int foreColor,
                        const std::optional<QFont> &font, int, int mergeMarker, int, const QString &subText, bool)
{
    if (!validCell(row, col))
        return;
    storeText(row, col, text);
    CellExtra &x = extraRef(row, col);
    x.align = align;
    x.back = backColor;
    x.fore = foreColor;
    // setCell replaces all of the cell's formatting, and without a font it clears any cell font to
    // -1.
    x.font = font ? fontIndex(*font) : -1;
    x.marker = mergeMarker;
    x.sub = subText;
    // A marker above 1001 means a span of 2 or more, so the shown layout changes. A marker of 1001
    // spans one cell and only repaints.
    if (mergeMarker > 1001) {
        m_anyMerge = true;
        structureChanged(); // spans change
    } else
        cellChangedAt(row, col);
}

// ---- outline -------------------------------------------------------------------------------

void SheetData::setOutlineMode(bool on)
{
    if (m_outline == on)
        return;
    m_outline = on;
    structureChanged();
}

bool SheetData::hasChildRows(int row) const
{
    // A row has children when the row after it is indented deeper; the last row has none.
    return validRow(row) && row < rows() && m_rows[row].indent > m_rows[row - 1].indent;
}

bool SheetData::rowCollapsed(int row) const
{
    return validRow(row) && m_rows[row - 1].collapsed;
}

void SheetData::setRowCollapsed(int row, bool collapsed)
{
    if (!validRow(row) || m_rows[row - 1].collapsed == collapsed)
        return;
    m_rows[row - 1].collapsed = collapsed;
    m_collapsedCount += collapsed ? 1 : -1;
    // Collapse changes which rows show only in outline mode.
    if (m_outline)
        structureChanged();
}

const std::vector<int> &SheetData::shownRows() const
{
    // The cache is rebuilt only after structureChanged has cleared m_shownValid.
    if (m_shownValid)
        return m_shown;
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    // With indents 0, 1, 2, 0 and row 1 collapsed, row 1 is shown and sets 0 here. Rows 2 and 3
    // are deeper and skipped, and row 4 at indent 0 ends the skip. The result is {1, 4}.
    int hideDeeperThan = -1; // indent of the collapsed parent being skipped, -1 when none
    for (int i = 0; i < rows(); ++i) {
        const Row &r = m_rows[i];
        if (m_outline && hideDeeperThan >= 0) {
            if (r.indent > hideDeeperThan)
                continue;
            hideDeeperThan = -1;
        }
        // The hidden check comes after the skip check, so a hidden row never starts a skip of its
        // own.
        if (!r.visible)
            continue;
        m_shown.push_back(i + 1);
        if (m_outline && r.collapsed && hasChildRows(i + 1))
            hideDeeperThan = r.indent;
    }
    m_shownValid = true;
    return m_shown;
}

int SheetData::shownCount() const
{
    // When allShown() holds, row numbers map straight to indices and the cache is not built.
    return allShown() ? rows() : int(shownRows().size());
}

int SheetData::shownRowAt(int index) const
{
    if (allShown())
        return index >= 0 && index < rows() ? index + 1 : 0;
    const std::vector<int> &shown = shownRows();
    return index >= 0 && index < int(shown.size()) ? shown[index] : 0;
}

int SheetData::shownIndexOf(int row) const
{
    if (allShown())
        return validRow(row) ? row - 1 : -1;
    const std::vector<int> &shown = shownRows();
    // Shown rows are kept in ascending order, so a binary search finds the index.
    const auto it = std::lower_bound(shown.begin(), shown.end(), row);
    return it != shown.end() && *it == row ? int(it - shown.begin()) : -1;
}

// ---- sorting -------------------------------------------------------------------------------

void SheetData::setSortKeys(int keyNo, int col, int order, int kind)
{
    if (keyNo < 1)
        return;
    // Setting key 3 on an empty list makes keys 1 and 2 default entries. sort skips any key whose
    // column is out of range.
    if (m_sortKeys.size() < keyNo)
        m_sortKeys.resize(keyNo);
    m_sortKeys[keyNo - 1] = SortKey{col, order, kind};
}

int SheetData::lastSortableRow() const
{
    // The kept total row never moves, whatever the count of excluded rows.
    const int fixedTail = std::max(m_sortExclude, m_keepLastRow ? 1 : 0);
    return std::max(0, rows() - fixedTail);
}

namespace {

// One sort key's values for the rows being sorted, computed once: numbers (and dates as day
// numbers), tag texts compared as they are, or collation keys of the texts.
struct KeyColumn {
    enum Kind { Numbers, Tags, Texts } kind = Texts;
    int order = 1;
    std::vector<double> numbers;
    std::vector<QString> tags;
    std::vector<QCollatorSortKey> texts;

    int compare(int a, int b) const
    {
        int result = 0;
        switch (kind) {
        case Numbers:
            // Only < is used, so equal numbers compare as 0.
            result = numbers[a] < numbers[b] ? -1 : (numbers[b] < numbers[a] ? 1 : 0);
            break;
        case Tags:
            result = QString::compare(tags[a], tags[b], Qt::CaseSensitive);
            break;
        case Texts:
            result = texts[a].compare(texts[b]);
            break;
        }
        // Order 2 sorts descending; any other value sorts ascending.
        return order == 2 ? -result : result;
    }
};

} // namespace

void SheetData::sort()
{
    const int last = lastSortableRow();
    // With no keys, or fewer than 2 sortable rows, nothing moves.
    if (m_sortKeys.isEmpty() || last < 2)
        return;
    std::vector<KeyColumn> keys;
    for (const SortKey &k : m_sortKeys) {
        if (k.col < 1 || k.col > columns())
            continue;
        KeyColumn key;
        key.order = k.order;
        const int type = m_columns[k.col - 1].type;
        // A tag sort compares the hidden codes whatever the column type. Number types and dates
        // sort as numbers, and everything else sorts by collation keys.
        if (k.kind == SortByTag)
            key.kind = KeyColumn::Tags;
        else if (isNumberType(type) || type == SheetType::Date)
            key.kind = KeyColumn::Numbers;
        // Each key's values are read once per row here, so the comparisons never read cells again.
        for (int r = 1; r <= last; ++r) {
            switch (key.kind) {
            case KeyColumn::Tags:
                key.tags.push_back(cellTag(r, k.col));
                break;
            case KeyColumn::Numbers:
                if (type == SheetType::Date) {
                    const QDate d = cellDate(r, k.col);
                    // Empty or unreadable dates get -1e300, so they come first in an ascending
                    // sort.
                    key.numbers.push_back(d.isValid() ? double(d.toJulianDay()) : -1e300);
                } else {
                    key.numbers.push_back(cellValue(r, k.col));
                }
                break;
            case KeyColumn::Texts:
                key.texts.push_back(vietnameseSortKey(cellText(r, k.col)));
                break;
            }
        }
        keys.push_back(std::move(key));
    }
    // Sorting a list of original row indices keeps each key's vectors valid during the sort.
    // stable_sort leaves rows that compare equal on every key in their current order.
    std::vector<int> order(last);
    for (int i = 0; i < last; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        for (const KeyColumn &k : keys) {
            const int c = k.compare(a, b);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(last);
    // Only the first last rows are rearranged; the excluded tail stays where it is.
    for (int i : order)
        sorted.push_back(std::move(m_rows[i]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin());
    structureChanged();
}

// ---- searching -----------------------------------------------------------------------------

int SheetData::duplicateRow(int row, int col) const
{
    const QString text = cellText(row, col);
    // An empty cell is never a duplicate.
    if (text.isEmpty())
        return 0;
    for (int r = 1; r <= rows(); ++r) {
        // Every row is checked, hidden ones too, without case; the first other row with the same
        // text is returned.
        if (r != row && cellText(r, col).compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return 0;
}

int SheetData::findInColumn(int col, const QString &text, int afterRow) const
{
    if (text.isEmpty() || col < 1 || col > columns())
        return 0;
    const std::vector<int> &shown = shownRows();
    if (shown.empty())
        return 0;
    int start = 0;
    // The search starts at the first shown row after afterRow and wraps around. With shown rows
    // {2, 5, 9} and afterRow 5, it tries 9, then 2, then 5.
    while (start < int(shown.size()) && shown[start] <= afterRow)
        ++start;
    for (int n = 0; n < int(shown.size()); ++n) {
        const int row = shown[(start + n) % shown.size()];
        // The match is a case-insensitive substring of the formatted text, so it finds what the
        // cell shows.
        if (cellFormattedText(row, col).contains(text, Qt::CaseInsensitive))
            return row;
    }
    return 0;
}

// ---- clipboard text ------------------------------------------------------------------------

QString SheetData::copyText() const
{
    QVector<int> cols;
    // Visible columns are copied in display order, with a caption line first; every line ends in
    // CR LF.
    for (int c : m_order) {
        if (columnVisible(c))
            cols.append(c);
    }
    const QString tab = QStringLiteral("\t");
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    QStringList line;
    for (int c : cols)
        line << columnHeader(c);
    out += line.join(tab) + crlf;
    for (int row : shownRows()) {
        line.clear();
        for (int c : cols) {
            // Check columns copy their stored text; all other columns copy their formatted text.
            QString t = columnType(c) == SheetType::Check ? cellText(row, c) : cellFormattedText(row, c);
            // Tabs and line breaks inside a cell would split its field or its row when the text is
            // read back, so they become spaces.
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            t.replace(QLatin1Char('\r'), QLatin1Char(' '));
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            line << t;
        }
        out += line.join(tab) + crlf;
    }
    return out;
}

// ---- layout files --------------------------------------------------------------------------
//
// Text file, UTF-8: the line "zxl 1", then one line per column from left to right:
// key TAB width TAB 1|0 (shown).

namespace {
const QString LayoutMagic = QStringLiteral("zxl 1");
}

bool SheetData::saveLayout(const QString &path) const
{
    QString text = LayoutMagic + QLatin1Char('\n');
    // Columns are written in display order, hidden ones included.
    for (int c : m_order) {
        const SheetColumn &col = m_columns[c - 1];
        text += col.key + QLatin1Char('\t') + QString::number(col.width) + QLatin1Char('\t')
            + QLatin1Char(col.visible ? '1' : '0') + QLatin1Char('\n');
    }
    return writeWholeFile(path, text.toUtf8());
}

bool SheetData::loadLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    // A file whose first line is not the magic line changes nothing.
    if (in.readLine() != LayoutMagic)
        return false;
    struct Entry {
        int col;
        int width;
        bool visible;
    };
    QVector<Entry> entries;
    // seen is indexed by column number, so slot 0 is unused.
    QVector<bool> seen(columns() + 1, false);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        bool okWidth = false;
        const int width = parts.value(1).toInt(&okWidth);
        const QString shown = parts.value(2);
        // Any malformed line rejects the whole file. Entries are gathered before anything is
        // applied, so the grid stays untouched.
        if (parts.size() != 3 || !okWidth || width < 0 || width > 10000
            || (shown != QLatin1String("0") && shown != QLatin1String("1")))
            return false; // damaged: keep the grid as built
        const int col = columnIndex(parts[0]);
        // Keys the grid does not have, and a key repeated in the file, are skipped.
        if (col == 0 || seen[col])
            continue; // a column the list no longer has
        seen[col] = true;
        entries.append({col, width, shown == QLatin1String("1")});
    }
    QVector<int> order;
    for (const Entry &e : entries) {
        m_columns[e.col - 1].width = e.width;
        m_columns[e.col - 1].visible = e.visible;
        order.append(e.col);
    }
    for (int c : m_order) { // columns added since the file was written keep their place at the end
        if (!seen[c])
            order.append(c);
    }
    // The new order is the file's columns first, then every column the file did not name.
    m_order = order;
    columnsChanged();
    return true;
}

} // namespace qlts
