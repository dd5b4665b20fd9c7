/*
 * Sets up and serves zxSheet grids used as lists. A list window calls setupListGrid, which clears
 * the grid, lets the caller add columns (addColumns, or addDictionaryColumns for fields read from
 * the dictionary), loads a saved layout and applies caption overrides read from configuration. A
 * shared zxTxCombo or zxLich is placed over a cell by showListEditor or showCalendar.
 * connectOutsideEditors wires their signals so that a choice is written back through
 * writeEditorAnswer as the user's edit, and the editors are put away when the grid scrolls or its
 * rows are read again. nameSortKey and sortByFullName order rows by full name, given name first,
 * in Vietnamese alphabet order.
 */
#include "zxModSheet.h"

#include "FieldDictionaryStore.h"
#include "zxControls.h"
#include "zxSheet.h"

#include "data/ConfigStore.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>

namespace qlts {

// The layout word names a file in the program folder, e.g. "dsnv" gives
// "<programFolder>/dsnv.zxl".
QString layoutFilePath(const QString &layoutWord)
{
    return Session::current().programFolder + QLatin1Char('/') + layoutWord + QStringLiteral(".zxl");
}

// ---- caption overrides -------------------------------------------------------------------------

QString captionOverrideKey(const QString &windowName, const QString &gridName, const QString &columnKey)
{
    // The parts are joined with no separator, e.g. window "frmA", grid "fg", column "HOTEN" gives
    // "ingridfrmAfgHOTEN".
    return QStringLiteral("ingrid") + windowName + gridName + columnKey;
}

// Columns are numbered from 1, so column c's key sits at keys[c - 1].
void applyCaptionOverrides(const QString &windowName, zxSheet &grid)
{
    // Every column's key in one read: a window opens with one statement, not one per column.
    QStringList keys;
    for (int c = 1; c <= grid.columns(); ++c)
        keys << captionOverrideKey(windowName, grid.objectName(), grid.columnKey(c));
    const QHash<QString, QString> captions = configGetMany(keys);
    for (int c = 1; c <= grid.columns(); ++c) {
        // The result is looked up by the lowercased key; a column with no override, or an empty
        // one, keeps the header it has.
        const QString caption = captions.value(keys.at(c - 1).toLower());
        if (!caption.isEmpty())
            grid.setColumnHeader(c, caption);
    }
}

// ---- standard set-up ---------------------------------------------------------------------------

void setupListGrid(zxSheet &grid, const ListGridSetup &setup)
{
    // Drawing stays off until every step below is done, so the grid is drawn once.
    grid.setRedraw(false);
    grid.clear(true);
    grid.tag = setup.listWord;
    if (setup.columns)
        setup.columns(grid);
    grid.layoutName = setup.layoutWord;
    // Caption overrides are applied after the layout, so an override header is the one left on the
    // column.
    if (!setup.layoutWord.isEmpty())
        grid.loadLayout(layoutFilePath(setup.layoutWord));
    // Editing follows the edit right, and copying follows the print right.
    grid.setEditable(setup.rights & RightEdit);
    grid.setEnableCopy(setup.rights & RightPrint);
    applyCaptionOverrides(setup.windowName, grid);
    grid.refresh();
    grid.setRedraw(true);
}

QString kindMask(ValueKind kind)
{
    // Integer and Percent columns take the session's number mask, Amount the money mask; every
    // other kind gets an empty mask.
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Percent:
        return Session::current().formatSo;
    case ValueKind::Amount:
        return Session::current().formatTien;
    case ValueKind::Rate:
    case ValueKind::Text:
    case ValueKind::Date:
    case ValueKind::CodeList:
    case ValueKind::Check:
        break;
    }
    return {};
}

void addColumns(zxSheet &grid, const ColumnSpec *columns, int count)
{
    const Session::ColourScheme &scheme = Session::current().scheme;
    // A column asking for UserColour gets the scheme's end colour, or -1 when the built-in scheme
    // is in use; any other back value is passed on as it stands.
    const int userBack = scheme.builtIn ? -1 : scheme.endColour;
    for (int i = 0; i < count; ++i) {
        const ColumnSpec &c = columns[i];
        grid.addColumn(QString::fromLatin1(c.key), QString::fromUtf8(c.caption), 5, c.align, -1, c.width, true, 0,
                       kindMask(c.kind), 102, c.type, c.maxLength, false, {}, {}, 1,
                       true, true, c.back == UserColour ? userBack : c.back);
    }
}

// ---- list totals ------------------------------------------------------------------------------

int addTotalRow(zxSheet &grid, int captionCol)
{
    constexpr int TotalBack = 12632256;
    QFont bold = grid.font();
    bold.setBold(true);
    // The row takes the fixed back colour and the grid's font in bold; the returned index lets the
    // caller fill in the sums.
    const int r = grid.addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    grid.setCellText(r, 1, QStringLiteral(" "));
    grid.setCellText(r, captionCol, QStringLiteral("Tổng cộng:"));
    return r;
}

// ---- dictionary columns ------------------------------------------------------------------------

bool columnForFieldKind(const QString &kind, bool staffList, int &type, int &align)
{
    bool numeric = false;
    // A kind that is not a number but has text makes a left-aligned list column; an empty or blank
    // kind gives no column.
    const int code = kind.trimmed().toInt(&numeric);
    if (!numeric) {
        if (kind.trimmed().isEmpty())
            return false;
        type = SheetType::List;
        align = SheetAlign::Left;
        return true;
    }
    // Only codes 11, 4, 3, 135 and 202 make a column, and 3 does so only for a staff list; e.g.
    // "3" with staffList false returns false and the field is skipped.
    switch (code) {
    case 11:
        type = SheetType::Check;
        align = SheetAlign::Center;
        return true;
    case 4:
        type = SheetType::Number;
        align = SheetAlign::Right;
        return true;
    case 3:
        if (!staffList)
            return false;
        type = SheetType::Number;
        align = SheetAlign::Right;
        return true;
    case 135:
        type = SheetType::Date;
        align = SheetAlign::Right;
        return true;
    case 202:
        type = SheetType::Text;
        align = SheetAlign::Left;
        return true;
    default:
        return false;
    }
}

int addDictionaryColumns(zxSheet &grid, const QString &table, bool staffList, const QFont &font,
                         const QStringList &except)
{
    auto fields = dictionaryFields(*Session::current().db, table);
    // When the fields cannot be read, the error is shown and no column is added, so the caller
    // sees 0.
    if (!fields) {
        showReadError(fields.error());
        return 0;
    }
    return addDictionaryColumns(grid, fields.value(), staffList, font, except);
}

int addDictionaryColumns(zxSheet &grid, const QList<DictionaryField> &fields, bool staffList, const QFont &font,
                         const QStringList &except)
{
    int added = 0;
    for (const DictionaryField &f : fields) {
        // Fields in `except` are skipped whatever their case, as are fields whose kind
        // columnForFieldKind refuses; the count returned covers only the columns added.
        if (except.contains(f.field, Qt::CaseInsensitive))
            continue;
        int type = 0, align = 0;
        if (!columnForFieldKind(f.kind, staffList, type, align))
            continue;
        grid.addColumn(f.field, f.caption, 5, align, -1, -1, true, 0, {}, 102, type, 0, false, f.kind, {}, 1, true,
                       true, -1, -1, font);
        ++added;
    }
    return added;
}

// ---- outside editors ---------------------------------------------------------------------------

void showListEditor(zxSheet &grid, int row, int col, zxTxCombo &combo, int matchBy, int dx, int dy)
{
    QRect r = grid.cellRectPixels(row, col);
    // With no rectangle for the cell the editor is not shown.
    if (r.isNull())
        return;
    QString wanted;
    // The value to find matches findItem's columns: 0 compares the cell's formatted text with item
    // text, 2 the cell's number with item value, and any other matchBy the cell tag with item key.
    switch (matchBy) {
    case 0:
        wanted = grid.cellFormattedText(row, col);
        break;
    case 2:
        wanted = QString::number(grid.cellData(row, col));
        break;
    default:
        wanted = grid.cellTag(row, col);
        break;
    }
    // In outline mode the first 14 pixels of a parent row's first cell are left uncovered.
    if (grid.outlineMode() && col == 1 && grid.hasChildRows(row)) {
        r.setLeft(r.left() + 14);
    }
    // The cell rectangle is used as geometry in the grid's parent, so the combo is moved there
    // first.
    if (combo.parentWidget() != grid.parentWidget() && grid.parentWidget())
        combo.setParent(grid.parentWidget());
    combo.setGeometry(r.left() + dx, r.top() + dy, r.width(), std::max(r.height(), combo.sizeHint().height()));
    // The choice is cleared before searching, so a cell whose value matches no item opens with
    // nothing chosen.
    combo.setCurrentIndex(-1);
    combo.findItem(wanted, matchBy, true);
    combo.show();
    combo.raise();
    combo.setFocus();
    combo.openList();
}

void showCalendar(zxSheet &grid, int row, int col, zxLich &dateBox)
{
    const QRect r = grid.cellRectPixels(row, col);
    if (r.isNull())
        return;
    if (dateBox.parentWidget() != grid.parentWidget() && grid.parentWidget())
        dateBox.setParent(grid.parentWidget());
    // The box is at least 100 pixels wide and never shorter than its own size hint, however small
    // the cell.
    dateBox.setGeometry(r.left(), r.top(), std::max(r.width(), 100), std::max(r.height(), dateBox.sizeHint().height()));
    dateBox.setDateText(grid.cellText(row, col));
    // Messages about a refused date name the cell through this caption.
    dateBox.setCaption(grid.cellPlace(row, col));
    dateBox.show();
    dateBox.raise();
    dateBox.setFocus();
    dateBox.editor()->selectAll(); // a date typed now replaces the cell's
    // The box is for typing; the calendar opens at once only when the user asked for it (F4).
    if (grid.dropDownByListKey())
        dateBox.openCalendar();
}

// A value chosen in an outside editor counts as the user's edit of the current cell, so that the
// row is marked changed (the windows save changed rows only) and their edit handlers run.
void writeEditorAnswer(zxSheet &grid, const QString &text, const QString *key)
{
    const int row = grid.row();
    const int col = grid.col();
    // With no current row or column nothing is written.
    if (!row || !col)
        return;
    bool tagChanged = false;
    if (key) {
        tagChanged = grid.cellTag(row, col) != *key;
        grid.setCellTag(row, col, *key);
    }
    // When only the key changes (two items with the same text), the text edit alone may not mark
    // the row, so a changed tag marks it here.
    grid.editText(row, col, text);
    if (tagChanged)
        grid.setRowChanged(row, true);
}

namespace {

// Esc in an outside editor is swallowed and ends the edit.
template <typename Editor> void closeOnEscape(zxSheet &grid, Editor *editor)
{
    QObject::connect(editor, &Editor::keyDown, &grid, [&grid, editor](int code) {
        // Key code 27 is Esc; the editor hides and the grid's edit ends without writing anything.
        if (code == 27) {
            editor->hide();
            grid.endEdit();
        }
    });
}

} // namespace

void connectOutsideEditors(zxSheet &grid, zxTxCombo *combo, zxLich *dateBox)
{
    // The editors may go before the grid does.
    const auto putAway = [combo = QPointer<zxTxCombo>(combo), dateBox = QPointer<zxLich>(dateBox)] {
        if (combo)
            combo->hide();
        if (dateBox)
            dateBox->hide();
    };
    // Tab or Shift+Tab from either editor hides both and moves the grid to the next or previous
    // typing cell.
    const auto moveOn = [&grid, putAway](bool forward) {
        putAway();
        grid.moveToTypingCell(forward);
    };
    if (combo) {
        // A list closed without a choice (Esc, a click elsewhere) takes its box with it; the
        // choice itself arrives after the list has closed.
        QObject::connect(combo, &zxTxCombo::listClosed, &grid, [&grid, combo] {
            // The check is queued so it runs after any itemChosen; by then a chosen item has
            // already hidden the combo, and only a list closed without a choice hides it here.
            QMetaObject::invokeMethod(
                combo,
                [&grid, combo] {
                    if (combo->isVisible()) {
                        combo->hide();
                        grid.setFocus();
                    }
                },
                Qt::QueuedConnection);
        });
        QObject::connect(combo, &zxTxCombo::tabbedAway, &grid, moveOn);
        QObject::connect(combo, &zxTxCombo::itemChosen, &grid, [&grid, combo] {
            const int i = combo->listIndex();
            // With no item highlighted (-1) nothing is written, but the combo is still hidden and
            // the edit ended.
            if (i >= 0) {
                const QString key = combo->itemKey(i);
                writeEditorAnswer(grid, combo->itemText(i), &key);
            }
            combo->hide();
            grid.endEdit();
        });
        closeOnEscape(grid, combo);
    }
    if (dateBox) {
        QObject::connect(dateBox, &zxLich::datePicked, &grid, [&grid, dateBox](const QString &text) {
            // An empty text clears the cell, since datePicked sends an empty string for a cleared
            // box.
            writeEditorAnswer(grid, text, nullptr);
            dateBox->hide();
            grid.endEdit();
        });
        QObject::connect(dateBox, &zxLich::tabbedAway, &grid, moveOn);
        closeOnEscape(grid, dateBox);
    }
    // Scrolling moves the cell from under the editor, so the editor is put away and focus returns
    // to the grid.
    QObject::connect(&grid, &zxSheet::scrolled, &grid, [&grid, putAway] {
        putAway();
        grid.setFocus();
    });
    // Rows read again: the cell an editor stood over may be gone.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &grid, putAway);
}

// ---- fit and name sort -------------------------------------------------------------------------

void fitColumns(zxSheet &grid)
{
    grid.setRedraw(false);
    for (int c = 1; c <= grid.columns(); ++c) {
        grid.autoFitColumn(grid.columnKey(c));
        // Each column gets 6 pixels beyond the auto-fit width.
        grid.setColumnWidth(c, grid.columnWidth(c) + 6);
    }
    grid.setRedraw(true);
}

namespace {

// The letters of the Vietnamese alphabet, each base letter's forms in order: plain, then breve,
// circumflex or horn, each in the tone order level, grave, hook, tilde, acute, dot; capital first.
const QString Alphabet = QStringLiteral(
    "AaÀàẢảÃãÁáẠạĂăẰằẲẳẴẵẮắẶặÂâẦầẨẩẪẫẤấẬậBbCcDdĐđEeÈèẺẻẼẽÉéẸẹÊêỀềỂểỄễẾếỆệFfGgHhIiÌìỈỉĨĩÍíỊịJjKkLlMmNnOoÒòỎỏÕõ"
    "ÓóỌọÔôỒồỔổỖỗỐốỘộƠơỜờỞởỠỡỚớỢợPpQqRrSsTtUuÙùỦủŨũÚúỤụƯưỪừỬửỮữỨứỰựVvWwXxYyỲỳỶỷỸỹÝýỴỵZz");

QChar baseLetter(QChar ch)
{
    // NFD does not split Đ and đ into a base letter and a mark, so they are mapped to d by hand.
    if (ch == QChar(0x0110) || ch == QChar(0x0111)) // Đ đ
        return QLatin1Char('d');
    const QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
    // The first character after NFD is the bare letter, e.g. Ầ gives A and then a.
    return decomposed.at(0).toLower();
}

const QHash<QChar, QString> &letterCodes()
{
    // Each letter maps to two characters: its base letter, then a rank. For a, d, e, i, o, u and y
    // the rank counts that base's forms in Alphabet order, so A is "a0", a "a1", À "a2", and D, d,
    // Đ, đ are "d0" to "d3"; other letters take rank 'a', so B and b are both "ba".
    static const QHash<QChar, QString> codes = [] {
        QHash<QChar, QString> table;
        const QString withForms = QStringLiteral("adeiouy");
        QHash<QChar, int> nextRank;
        for (QChar ch : Alphabet) {
            const QChar base = baseLetter(ch);
            QChar rank = QLatin1Char('a');
            if (withForms.contains(base)) {
                const int n = nextRank.value(base, 0);
                nextRank[base] = n + 1;
                // Ranks run past '9' (a has 36 forms), but '0' + n still rises with n, so later
                // forms still sort later.
                rank = QChar('0' + n);
            }
            table.insert(ch, QString(base) + rank);
        }
        return table;
    }();
    return codes;
}

} // namespace

QString nameSortKey(const QString &fullName)
{
    static const QRegularExpression spaces(QStringLiteral(" +"));
    QString name = fullName.trimmed();
    name.replace(spaces, QStringLiteral(" "));
    const int lastSpace = name.lastIndexOf(QLatin1Char(' '));
    // The last word moves to the front, so the given name leads: "Nguyễn  Văn An" becomes "An
    // Nguyễn Văn".
    if (name.size() >= 3 && lastSpace >= 0)
        name = name.mid(lastSpace + 1) + QLatin1Char(' ') + name.left(lastSpace);
    const QHash<QChar, QString> &codes = letterCodes();
    QString key;
    key.reserve(name.size() * 2);
    for (QChar ch : name) {
        const auto it = codes.constFind(ch);
        if (it != codes.constEnd())
            key += *it;
        else
            key += ch;
    }
    return key;
}

void sortByFullName(SheetData &grid)
{
    const int col = grid.columnIndex(QStringLiteral("HOTEN"));
    // A grid with no HOTEN column is left as it is.
    if (!col)
        return;
    int empty = 0;
    for (int r = 1; r <= grid.rows(); ++r) {
        if (grid.cellText(r, col).isEmpty())
            ++empty;
    }
    // With no names at all (or no rows) the order is left untouched.
    if (empty == grid.rows())
        return;
    // Rows without a name sort after every key, wherever they stood, and keep their order there.
    const QString afterEveryKey(1, QChar(0xFFFF));
    for (int r = 1; r <= grid.rows(); ++r) {
        const QString name = grid.cellText(r, col);
        grid.setCellTag(r, col, name.isEmpty() ? afterEveryKey : nameSortKey(name));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int excluded = grid.sortExcludeRows();
    // Excluded rows are let into the sort for now, so every row takes part, and the count is
    // restored afterwards.
    grid.setSortExcludeRows(0);
    grid.clearSortKeys();
    grid.setSortKeys(1, col, 1, SortByTag);
    grid.sort();
    grid.setSortExcludeRows(excluded);
    // Only the empty-name rows lose their sort tag; rows with a name keep their key in the tag.
    for (int r = 1; r <= grid.rows(); ++r) {
        if (grid.cellText(r, col).isEmpty())
            grid.setCellTag(r, col, QString());
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qlts
