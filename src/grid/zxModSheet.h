#pragma once

#include "CellFormat.h"
#include "FieldDictionaryStore.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace qlts {

class SheetData;
class zxSheet;
class zxTxCombo;
class zxLich;

// ---- layout files ----------------------------------------------------------------------------

// program folder + "/" + layout word + ".zxl"
QString layoutFilePath(const QString &layoutWord);

// ---- caption overrides ---------------------------------------------------------------------------

// "ingrid" + window name + grid control name + column key, as the configuration store keys it.
QString captionOverrideKey(const QString &windowName, const QString &gridName, const QString &columnKey);
// Replaces each column caption that has a non-empty override. The grid's control name is its
// objectName().
void applyCaptionOverrides(const QString &windowName, zxSheet &grid);

// ---- standard set-up of a list grid --------------------------------------------------------------

struct ListGridSetup {
    QString listWord; // the grid's tag, for example "udehosogv"
    QString layoutWord; // LayoutName; empty: no layout file
    QString windowName; // for the caption overrides
    int rights = 0; // the user's rights on the window: bit 2 edit, bit 8 copy and print
    std::function<void(zxSheet &)> columns; // display switches and addColumn calls
};
void setupListGrid(zxSheet &grid, const ListGridSetup &setup);

// ---- columns from a table of the window -------------------------------------------------------

// Back colours of a window's fixed columns besides a plain colour: the user's colour scheme (when
// one is chosen; the grid's own otherwise) for the columns the user types in, and the colour of
// computed amounts.
inline constexpr int UserColour = -2;
inline constexpr int ComputedBack = 7593215;

// What a column holds. A number column shows its values through the school's display masks
// (Session::formatSo for quantities and percents, Session::formatTien for money, read from the
// configuration store at login); a rate (the monthly wear in percent) keeps its decimals as
// written, and so do the other kinds.
enum class ValueKind { Text, Integer, Amount, Percent, Rate, Date, CodeList, Check };
// The display mask of a kind: the session's quantity or money mask, empty for the kinds shown as
// written.
QString kindMask(ValueKind kind);

// One column of a window's fixed table: key, caption, type, value alignment, width, what it holds,
// its back colour (-1 for the grid's own, or UserColour), the most characters a user may type in
// it (0: no limit) and the record field it shows (empty for a column the window computes).
struct ColumnSpec {
    const char *key;
    const char *caption; // UTF-8
    int type;
    int align;
    int width;
    ValueKind kind = ValueKind::Text;
    int back = -1;
    int maxLength = 0;
    const char *field = "";
};
void addColumns(zxSheet &grid, const ColumnSpec *columns, int count);
template <int N> void addColumns(zxSheet &grid, const ColumnSpec (&columns)[N])
{
    addColumns(grid, columns, N);
}

// ---- list totals ------------------------------------------------------------------------------

// The total row that ends a list: bold, back colour 12632256, "Tổng cộng:" in `captionCol`; its
// number, for the sums the window writes into it.
int addTotalRow(zxSheet &grid, int captionCol);

// ---- columns from the field dictionary ---------------------------------------------------------

// How a dictionary kind (`kieu`) becomes a column: false when the field gets no column.
bool columnForFieldKind(const QString &kind, bool staffList, int &type, int &align);
// Adds a column for every shown field (hidden = 0) of `table` in dictionary order, leaving out the
// fields named in `except` (case ignored); returns how many were added.
int addDictionaryColumns(zxSheet &grid, const QString &table, bool staffList, const QFont &font,
                         const QStringList &except = {});
// The same for fields already read (and checked) by the caller.
int addDictionaryColumns(zxSheet &grid, const QList<DictionaryField> &fields, bool staffList, const QFont &font,
                         const QStringList &except = {});

// ---- editors placed over a cell ----------------------------------------------------------------

// Match by: 0 the shown text, 1 the cell's tag (key), 2 the cell's data (value).
void showListEditor(zxSheet &grid, int row, int col, zxTxCombo &combo, int matchBy = 1, int dx = 0, int dy = 0);
// The date box over the cell, holding the cell's date, with the focus for typing; its calendar
// opens at once when the user pressed F4 or Alt+Down on the cell.
void showCalendar(zxSheet &grid, int row, int col, zxLich &dateBox);
// The answers every window gives the two editors: the chosen item's text and key (or the picked
// date) go into the grid's current cell as a user edit; Esc closes the editor; scrolling the grid
// hides both. Either editor may be null.
void connectOutsideEditors(zxSheet &grid, zxTxCombo *combo, zxLich *dateBox);
// Writes an editor's answer into the current cell as the user's edit (the row is marked changed,
// the edit events run); `key` (when given) becomes the cell's tag. For windows whose answers
// differ from the common ones.
void writeEditorAnswer(zxSheet &grid, const QString &text, const QString *key);

// ---- column widths and the name sort ------------------------------------------------------------

void fitColumns(zxSheet &grid);

// The key that orders Vietnamese full names: given name first, then the letters coded so that
// plain text comparison follows the Vietnamese alphabet.
QString nameSortKey(const QString &fullName);
// Sorts the grid by its "HOTEN" column with nameSortKey; rows without a name keep the end.
void sortByFullName(SheetData &grid);

} // namespace qlts
