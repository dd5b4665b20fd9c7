/*
 * A spreadsheet-like grid built on QTableView that draws and edits the rows and columns kept in
 * its SheetData base, where rows and columns count from 1 and the view's indexes count from 0,
 * with shownRowAt and shownIndexOf translating between them. Edits pass through a chain of signals
 * so the owning window can veto or rewrite them (beforeEdit, validateText, cellChanged,
 * afterEdit), and date and list cells raise dropDown so the window can place its own editor over
 * the cell. Changes to the contents arrive through sheetReset, sheetCellChanged and
 * sheetColumnsChanged, which rebuild the view from the data. While the grid itself resizes, moves
 * or reselects, m_applying is set so the view's own notifications do not write back into the data
 * or emit cellEnter. A find bar along the bottom searches one column as the user types.
 */
#include "zxSheet.h"

#include "SheetViewParts.h"
#include "zxControls.h"

#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/Session.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <utility>

namespace qlts {

namespace {

// Column types a user never types into; canEditCell refuses them and hasTypingColumn skips them.
bool isReadOnlyType(int type)
{
    return type == SheetType::ReadOnlyText || type == SheetType::ReadOnlyNumber || type == SheetType::Mark
        || type == SheetType::Ordinal;
}

// Date and list cells get no in-cell editor from startEdit; they raise dropDown so the window can
// place its calendar or list over the cell.
bool opensDropDown(int type)
{
    return type == SheetType::Date || type == SheetType::List;
}

// Room a cell keeps beside its text.
constexpr int TextMargin = 10;

// The narrowest width that holds `caption` on two lines broken at a space.
int twoLineWidth(const QFontMetrics &metrics, const QString &caption)
{
    // Starts from the one-line width, so a caption with no space keeps its full width. Each space
    // is then tried as the break, keeping the narrowest wider half: if the only space splits the
    // caption into halves of 30 and 50 pixels and the whole line measures 85, the result is 50.
    int best = metrics.horizontalAdvance(caption);
    for (int i = caption.indexOf(QLatin1Char(' ')); i >= 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const int wider =
            std::max(metrics.horizontalAdvance(caption.left(i)), metrics.horizontalAdvance(caption.mid(i + 1)));
        best = std::min(best, wider);
    }
    return best;
}

} // namespace

// ---- the grid --------------------------------------------------------------------------------

zxSheet::zxSheet(QWidget *parent) : QTableView(parent)
{
    // The model and the custom header are installed before setModel, so the view is built around
    // them from the start.
    m_model = new SheetItemModel(this);
    setHorizontalHeader(new SheetHeader(this));
    setModel(m_model);
    setItemDelegate(new SheetDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    // Rows share the data's default height; rows with their own heights are resized one by one in
    // sheetReset.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->hide();
    // A section may be as narrow as 0 pixels, so a column is never forced wider than the width its
    // data gives it.
    horizontalHeader()->setMinimumSectionSize(0);

    // A width the user drags is stored in the data at the 1-based column. Widths the grid sets
    // itself, such as the widening in fitCaptionsAndTotals, run under m_applying and therefore
    // never overwrite the stored width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_applying && logical < columns())
            SheetData::setColumnWidth(logical + 1, size);
    });
    // A dragged column can be vetoed by the window. The move back runs under m_applying so that
    // this slot does not react to it. Otherwise the new visual order, as 1-based logical columns,
    // is stored with setColumnOrder.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
        if (m_applying)
            return;
        bool cancel = false;
        emit beforeColumnMove(logical + 1, cancel);
        m_applying = true;
        if (cancel) {
            horizontalHeader()->moveSection(to, from);
            m_applying = false;
            return;
        }
        m_applying = false;
        QVector<int> order;
        for (int v = 0; v < columns(); ++v)
            order.append(horizontalHeader()->logicalIndex(v) + 1);
        setColumnOrder(order);
    });
    // Right-clicking the header emits gridMenu with the 1-based column under the mouse, or 0 when
    // no section is there, since logicalIndexAt gives -1.
    auto *header = horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint &pos) { emit gridMenu(header->logicalIndexAt(pos) + 1); });

    // The find bar stays hidden until setFindColumn shows it; placeFindBar positions it and
    // reserves room for it.
    m_findBar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_findBar);
    bar->setContentsMargins(2, 1, 2, 1);
    m_findLabel = new QLabel(m_findBar);
    m_findEdit = new QLineEdit(m_findBar);
    bar->addWidget(m_findLabel);
    bar->addWidget(m_findEdit, 1);
    m_findBar->hide();
    // The search while typing starts from the row before the current one, whereas findNext starts
    // from the current row; a result of 0 means no match and leaves the cursor where it is.
    connect(m_findEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int current = row();
        const int found = findInColumn(m_findColumn, text, current > 0 ? current - 1 : 0);
        if (found)
            selectCell(found, m_findColumn);
    });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findNext(m_findEdit->text()); });
    m_findEdit->installEventFilter(this);
    // Sizes the header for the (empty) captions so it has its height from the start.
    fitCaptionsAndTotals();
}

zxSheet::~zxSheet() = default;

// Twips are 1440 per inch, so 96 dpi gives 15 twips per pixel and 144 dpi gives 10. When the dpi
// is unknown it falls back to 15. The integer division drops any remainder.
int zxSheet::twipsPerPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440 / dpi : 15;
}

// Gives 0 for an invalid index; otherwise the 1-based data row shown at that view row.
int zxSheet::dataRow(const QModelIndex &index) const
{
    return index.isValid() ? shownRowAt(index.row()) : 0;
}

// Returns an invalid index when the row is not shown (shownIndexOf below 0) or the column lies
// outside 1..columns().
QModelIndex zxSheet::indexOf(int row, int col) const
{
    const int shown = shownIndexOf(row);
    if (shown < 0 || col < 1 || col > columns())
        return {};
    return m_model->index(shown, col - 1);
}

// ---- current cell ------------------------------------------------------------------------------

int zxSheet::row() const
{
    return dataRow(currentIndex());
}

int zxSheet::col() const
{
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

// Keeps the current column, or uses column 1 when there is no current cell.
void zxSheet::setRow(int row)
{
    selectCell(row, col() > 0 ? col() : 1);
}

// A cell that is not shown is ignored without any message.
void zxSheet::selectCell(int row, int col)
{
    const QModelIndex index = indexOf(row, col);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

// Turning editing off commits and closes any open editor; turning it on moves to the cell and
// opens the editor even when the edit triggers would not.
void zxSheet::setCellEditing(int row, int col, bool editing)
{
    if (!editing) {
        endEdit();
        return;
    }
    selectCell(row, col);
    const QModelIndex index = indexOf(row, col);
    if (index.isValid())
        edit(index, AllEditTriggers, nullptr);
}

// The rectangle is given in the coordinates of the grid's parent widget (or of the grid itself
// when it has none), so a window can place its own editor over the cell.
QRect zxSheet::cellRectPixels(int row, int col) const
{
    const QModelIndex index = indexOf(row, col);
    if (!index.isValid())
        return {};
    QRect r = visualRect(index);
    const QWidget *target = parentWidget();
    const QPoint topLeft = target ? viewport()->mapTo(target, r.topLeft()) : viewport()->mapTo(this, r.topLeft());
    r.moveTopLeft(topLeft);
    return r;
}

// Converts the pixel rectangle to twips: a cell 20 pixels wide at 96 dpi reports a width of 300.
void zxSheet::cellRect(int row, int col, int &left, int &top, int &width, int &height) const
{
    const QRect r = cellRectPixels(row, col);
    const int tpp = twipsPerPixel();
    left = r.left() * tpp;
    top = r.top() * tpp;
    width = r.width() * tpp;
    height = r.height() * tpp;
}

void zxSheet::refresh()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Writes the editor's text before closing it. The focus returns to the grid even when nothing was
// being edited.
void zxSheet::endEdit()
{
    if (state() == EditingState) {
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    setFocus();
}

// Also clears the window's cell-lock callback, so canEditCell stops consulting it.
void zxSheet::detachFromWindow()
{
    m_cellLock = nullptr;
    if (state() != EditingState)
        return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // Without the delegate watching, the editor's focus goes nowhere and nothing is written; an
    // editor without the focus closes without handing the focus to the grid.
    editor->removeEventFilter(itemDelegate());
    if (editor->hasFocus())
        editor->clearFocus();
    // Calls the base class directly, so the Tab handling in this class's closeEditor does not run.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The cached row and column let sheetReset put the cursor back after a rebuild. cellEnter is not
// emitted during the grid's own changes or when no data row is current.
void zxSheet::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_currentRow = dataRow(current);
    m_currentCol = current.isValid() ? current.column() + 1 : 0;
    if (!m_applying && m_currentRow)
        emit cellEnter(m_currentRow, m_currentCol);
}

// Mirrors the view's selection into the data's row marks. On deselection a row stays marked while
// any other of its cells is still selected. The step is skipped during the grid's own changes, so
// the reselection in sheetReset is not written back.
void zxSheet::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_applying)
        return;
    for (const QItemSelectionRange &range : selected) {
        for (int v = range.top(); v <= range.bottom(); ++v)
            setRowSelected(dataRow(m_model->index(v, 0)), true);
    }
    for (const QItemSelectionRange &range : deselected) {
        for (int v = range.top(); v <= range.bottom(); ++v)
            setRowSelected(dataRow(m_model->index(v, 0)), selectionModel()->rowIntersectsSelection(v));
    }
}

// ---- looks ---------------------------------------------------------------------------------------

void zxSheet::setEditable(bool on)
{
    m_editable = on;
    viewport()->update();
}

int zxSheet::headerHeight() const
{
    return m_headerHeight;
}

// The height set here is a minimum: fitCaptionsAndTotals may show a taller header.
void zxSheet::setHeaderHeight(int height)
{
    m_headerHeight = height;
    fitCaptionsAndTotals();
}

// A value of 1 draws every caption vertically; fitCaptionsAndTotals then stops wrapping or
// widening for captions.
void zxSheet::setHeaderVertical(int on)
{
    m_headerVertical = on;
    fitCaptionsAndTotals();
    horizontalHeader()->viewport()->update();
}

// ---- notifications from the contents --------------------------------------------------------------

void zxSheet::sheetReset()
{
    // Rebuilds the whole view after the contents change, under m_applying, so that resetting the
    // model, resizing and reselecting trigger no cellEnter, no mark changes and no stored widths.
    const int keepRow = m_currentRow;
    const int keepCol = m_currentCol;
    m_applying = true;
    m_model->resetAll();
    verticalHeader()->setDefaultSectionSize(defaultRowHeight());
    const int count = shownCount();
    // anyRowHeights() is part of the loop condition, so the walk over rows is skipped when no row
    // has its own height.
    for (int i = 0; anyRowHeights() && i < count; ++i) {
        const int h = rowHeight(shownRowAt(i));
        if (h != defaultRowHeight())
            verticalHeader()->resizeSection(i, h);
    }
    applyColumns();
    applySpans();
    // Rows marked before the change stay marked on screen.
    QItemSelection marks;
    // Each run of consecutive marked rows becomes one full-width range: with shown rows 2, 3, 4
    // and 7 marked, two ranges are selected.
    for (int i = 0; selectedCount() > 0 && i < count; ++i) {
        if (!rowSelected(shownRowAt(i)))
            continue;
        int j = i;
        while (j + 1 < count && rowSelected(shownRowAt(j + 1)))
            ++j;
        marks.select(m_model->index(i, 0), m_model->index(j, std::max(0, columns() - 1)));
        i = j;
    }
    if (!marks.isEmpty())
        selectionModel()->select(marks, QItemSelectionModel::Select);
    // The old current cell is restored without changing the selection; if its row is no longer
    // shown, the cached row and column are reread from whatever is current.
    const QModelIndex back = indexOf(keepRow, keepCol);
    if (back.isValid())
        selectionModel()->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
    m_currentRow = dataRow(currentIndex());
    m_currentCol = currentIndex().isValid() ? currentIndex().column() + 1 : 0;
    m_applying = false;
}

// A change in the last row of a grid that keeps a total row may widen that column so the total
// stays readable.
void zxSheet::sheetCellChanged(int row, int col)
{
    m_model->cellChanged(row, col);
    if (keepLastRow() && row == rows() && col >= 1 && col <= columns())
        widenToTotal(col);
}

// The model's header is refreshed after the widths, order and visibility have been applied.
void zxSheet::sheetColumnsChanged()
{
    m_applying = true;
    applyColumns();
    m_applying = false;
    m_model->headerChanged();
}

// The earlier value of m_applying is kept so that a call from inside sheetReset does not clear the
// flag too soon.
void zxSheet::applyColumns()
{
    const bool wasApplying = m_applying;
    m_applying = true;
    QHeaderView *header = horizontalHeader();
    for (int c = 1; c <= columns(); ++c) {
        QTableView::setColumnWidth(c - 1, SheetData::columnWidth(c));
        setColumnHidden(c - 1, !columnVisible(c));
    }
    const QVector<int> order = columnOrder();
    // The order lists 1-based logical columns from left to right, and each one is moved into place
    // in turn. With the order 3, 1, 2, the third column moves from visual place 2 to 0, which
    // leaves the other two already in place.
    for (int v = 0; v < order.size(); ++v) {
        const int from = header->visualIndex(order[v] - 1);
        if (from != v && from >= 0)
            header->moveSection(from, v);
    }
    fitCaptionsAndTotals();
    m_applying = wasApplying;
}

// A caption wider than its column wraps onto a second line of the header, and one that two lines
// cannot hold widens the column; a total wider than its column widens it too. Only the view
// widens: the column keeps the width its window and layout file gave it.
void zxSheet::fitCaptionsAndTotals()
{
    // The flag is saved and restored for the same reason as in applyColumns, and because the
    // widening here must not reach the stored widths.
    const bool wasApplying = m_applying;
    m_applying = true;
    const QFontMetrics metrics(horizontalHeader()->font());
    bool twoLines = false;
    for (int c = 1; c <= columns(); ++c) {
        // Captions drawn vertically, for the whole header or for a single column, neither wrap nor
        // widen their column.
        if (isColumnHidden(c - 1) || m_headerVertical == 1 || columnAlign(c) == SheetAlign::Vertical)
            continue;
        const QString caption = columnHeader(c);
        const int room = QTableView::columnWidth(c - 1) - CaptionMargin;
        if (metrics.horizontalAdvance(caption) <= room)
            continue;
        twoLines = true;
        const int need = twoLineWidth(metrics, caption);
        if (need > room)
            QTableView::setColumnWidth(c - 1, need + CaptionMargin);
    }
    for (int c = 1; keepLastRow() && rows() > 0 && c <= columns(); ++c)
        widenToTotal(c);
    // The header is one or two lines of the header font plus 6 pixels, and never lower than the
    // height set with setHeaderHeight.
    const int captionHeight = (twoLines ? 2 : 1) * metrics.lineSpacing() + 6;
    m_shownHeaderHeight = std::max(m_headerHeight, captionHeight);
    horizontalHeader()->setFixedHeight(m_shownHeaderHeight);
    updateGeometries();
    m_applying = wasApplying;
}

// Measures the formatted text of the last row. A cell whose font equals a default QFont is
// measured with the grid's font.
void zxSheet::widenToTotal(int col)
{
    if (isColumnHidden(col - 1))
        return;
    const QFont f = cellFont(rows(), col);
    const QFontMetrics metrics(f == QFont() ? font() : f);
    const int need = metrics.horizontalAdvance(cellFormattedText(rows(), col)) + TextMargin;
    if (need > QTableView::columnWidth(col - 1)) {
        // Widening under m_applying keeps the sectionResized handler from storing the new width in
        // the data.
        const bool wasApplying = std::exchange(m_applying, true);
        QTableView::setColumnWidth(col - 1, need);
        m_applying = wasApplying;
    }
}

// Spans are cleared only when some were set before. Merges apply to shown view rows, and only to
// rows that allow merging.
void zxSheet::applySpans()
{
    if (m_hadSpans)
        clearSpans();
    m_hadSpans = false;
    if (!anyMerges())
        return;
    const int count = shownCount();
    for (int i = 0; i < count; ++i) {
        const int row = shownRowAt(i);
        if (!rowMayMerge(row))
            continue;
        for (int c = 1; c <= columns(); ++c) {
            const int span = cellMerge(row, c);
            if (span > 1) {
                setSpan(i, c - 1, 1, span);
                m_hadSpans = true;
                // Skips the cells the span covers: a span of 3 at column 2 joins columns 2 to 4,
                // and the loop goes on at column 5.
                c += span - 1;
            }
        }
    }
}

// ---- editing -------------------------------------------------------------------------------------

bool zxSheet::canEditCell(int row, int col) const
{
    // A cell is editable only when the grid is editable and the cell is in range, is not on the
    // total row, is not of a read-only type and is not locked by the window's callback.
    if (!m_editable || row < 1 || row > rows() || col < 1 || col > columns())
        return false;
    if (keepLastRow() && row == rows())
        return false; // the total row
    return !isReadOnlyType(columnType(col)) && !(m_cellLock && m_cellLock(row, col));
}

bool zxSheet::startEdit(int row, int col)
{
    // Check cells are never opened for typing; toggleCheck changes them. The window may cancel any
    // edit through beforeEdit.
    if (!canEditCell(row, col) || columnType(col) == SheetType::Check)
        return false;
    bool cancel = false;
    emit beforeEdit(row, col, cancel);
    if (cancel)
        return false;
    if (opensDropDown(columnType(col))) {
        raiseDropDown(row, col, false);
        return false;
    }
    return true;
}

void zxSheet::raiseDropDown(int row, int col, bool byListKey)
{
    // The flag holds only while the dropDown slots run, telling them whether F4 or Alt+Down opened
    // the drop-down rather than a typed character.
    m_listKeyDropDown = byListKey;
    emit dropDown(row, col);
    m_listKeyDropDown = false;
}

QString zxSheet::cellPlace(int row, int col) const
{
    return columnHeader(col).simplified() + QStringLiteral(" (dòng ") + QString::number(row) + QLatin1Char(')');
}

bool zxSheet::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Triggers that are not enabled, rows that are not data rows and an edit already in progress
    // go to the base class unchanged. Every other request must pass startEdit first.
    const bool wanted = trigger == AllEditTriggers || (editTriggers() & trigger);
    const int row = dataRow(index);
    if (!wanted || !row || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    if (!startEdit(row, index.column() + 1))
        return false;
    return QTableView::edit(index, trigger == AllEditTriggers ? AllEditTriggers : trigger, event);
}

// A date cell takes a date in any form the date module reads and keeps it as dd/mm/yyyy. Anything
// else is refused and the cell keeps its value; the message waits until the editor has closed, so
// that the focus leaving the editor cannot commit the same text a second time.
bool zxSheet::acceptDateText(int row, int col, QString &text)
{
    // An empty or blank entry clears the date and is accepted.
    if (text.trimmed().isEmpty()) {
        text.clear();
        return true;
    }
    const QDate date = parseDate(text);
    if (date.isValid()) {
        text = formatDate(date);
        return true;
    }
    // Only the first refusal queues a message. A later refusal before it is shown replaces the
    // text, so one message box appears with the latest entry.
    const bool queued = !m_pendingRefusal.isEmpty();
    m_pendingRefusal = notADateMessage(cellPlace(row, col), text.trimmed());
    if (!queued) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QString message = std::exchange(m_pendingRefusal, QString());
                if (Session::exists())
                    showError(message);
            },
            Qt::QueuedConnection);
    }
    return false;
}

bool zxSheet::refuseTypedText(QLineEdit &editor)
{
    // Returns true when the editor's text is refused; the editor then keeps the focus with its
    // text selected. Date cells are checked here; for other columns the window reports a problem
    // through typedTextProblem.
    QString problem;
    if (columnType(col()) == SheetType::Date) {
        const QString typed = editor.text().trimmed();
        if (typed.isEmpty() || parseDate(typed).isValid())
            return false;
        problem = notADateMessage(cellPlace(row(), col()), typed);
    } else {
        emit typedTextProblem(row(), col(), editor.text(), problem);
        if (problem.isEmpty())
            return false;
    }
    // The property is true only while the message is showing.
    editor.setProperty(RefusingText, true);
    if (Session::exists())
        showError(problem);
    editor.setProperty(RefusingText, false);
    editor.setFocus();
    editor.selectAll();
    return true;
}

bool zxSheet::commitText(int row, int col, QString text)
{
    // Commits in this order: normalise a date, let the window rewrite the text through
    // validateText, then cut the text to the column's limit. With a limit of 5, "ABCDEFG" is
    // stored as "ABCDE".
    if (columnType(col) == SheetType::Date && !acceptDateText(row, col, text))
        return false;
    QString newText = text;
    emit validateText(row, col, text, newText);
    const int maxLength = columnMaxLength(col);
    if (maxLength > 0 && newText.size() > maxLength)
        newText.truncate(maxLength);
    // An unchanged value counts as accepted but marks nothing and emits no events.
    if (newText == cellText(row, col))
        return true;
    setCellText(row, col, newText);
    setRowChanged(row, true);
    emit cellChanged(row, col);
    // duplicateRow gives another row holding the same value in a unique column, or 0 when there is
    // none.
    if (columnUnique(col)) {
        const int other = duplicateRow(row, col);
        if (other)
            emit duplicateValue(row, col, other);
    }
    emit afterEdit(row, col);
    return true;
}

bool zxSheet::editText(int row, int col, const QString &text)
{
    // Text set from code follows the same rules as typing, apart from the window's beforeEdit
    // veto.
    if (!canEditCell(row, col) || columnType(col) == SheetType::Check)
        return false;
    return commitText(row, col, text);
}

bool zxSheet::toggleCheck(int row, int col)
{
    if (!canEditCell(row, col) || columnType(col) != SheetType::Check)
        return false;
    bool cancel = false;
    emit beforeEdit(row, col, cancel);
    if (cancel)
        return false;
    // "1" becomes "0"; any other text, including an empty cell, becomes "1".
    return commitText(row, col, cellText(row, col) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

// ---- mouse and keys ------------------------------------------------------------------------------

bool zxSheet::outlineHit(const QPoint &pos, int &row) const
{
    // Only the first column of a row that has child rows has an outline box, found after the row's
    // indent.
    if (!outlineMode())
        return false;
    const QModelIndex index = indexAt(pos);
    row = dataRow(index);
    if (!row || index.column() != 0 || !hasChildRows(row))
        return false;
    const QRect r = visualRect(index);
    const int x = pos.x() - r.left() - cellIndent(row, 1);
    return x >= 0 && x < OutlineBox;
}

void zxSheet::mousePressEvent(QMouseEvent *event)
{
    int row = 0;
    if (event->button() == Qt::LeftButton && outlineHit(event->position().toPoint(), row)) {
        setRowCollapsed(row, !rowCollapsed(row));
        return;
    }
    QTableView::mousePressEvent(event);
}

void zxSheet::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // Button codes: 1 left, 2 right, 4 middle, 0 any other. The position is in the viewport's
    // pixels. A right click on a cell reaches windows only through this signal.
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        break;
    }
    const QPoint p = event->position().toPoint();
    emit mouseUp(button, p.x(), p.y());
}

void zxSheet::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = dataRow(indexAt(event->position().toPoint()));
    QTableView::mouseDoubleClickEvent(event);
    if (row)
        emit rowDblClick(row);
}

void zxSheet::contextMenuEvent(QContextMenuEvent *event)
{
    // Only the keyboard's menu key emits gridMenu, with -1. Mouse requests over cells are ignored
    // here.
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit gridMenu(-1);
}

void zxSheet::keyPressEvent(QKeyEvent *event)
{
    const int current = row();
    const int column = col();
    // Copy is consumed even when copying is turned off, so the base class never copies.
    if (event->matches(QKeySequence::Copy)) {
        if (m_enableCopy)
            copyToClipboard();
        return;
    }
    // The special keys below act only on a current data row while no editor is open.
    if (state() != EditingState && current) {
        // Tab moves between the cells a clerk types into and keeps the focus in the grid, also
        // where the cursor has nowhere to go.
        if (isTabKey(*event) && hasTypingColumn()) {
            const QModelIndex next = moveCursor(tabsForward(*event) ? MoveNext : MovePrevious, event->modifiers());
            if (next != currentIndex()) {
                setCurrentIndex(next);
                scrollTo(next);
            }
            event->accept();
            return;
        }
        if (opensDropDown(columnType(column)) && keyOnDropDownCell(event, current, column))
            return;
        if (event->key() == Qt::Key_Space && columnType(column) == SheetType::Check) {
            toggleCheck(current, column);
            return;
        }
        if (outlineMode() && hasChildRows(current)
            && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus || event->key() == Qt::Key_Right
                || event->key() == Qt::Key_Plus)
            && column == 1) {
            setRowCollapsed(current, event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus);
            return;
        }
        // Only rows up to lastDataRow can be removed this way, so a total row is never deleted,
        // and the window may cancel the removal.
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && m_editable
            && current <= lastDataRow()) {
            bool cancel = false;
            emit beforeRowRemove(current, cancel);
            if (!cancel)
                removeRow(current);
            return;
        }
        // Down on the last row the user filled adds a new row at the end.
        if (event->key() == Qt::Key_Down && m_editable && m_userAddRows && current == lastDataRow()
            && rowFilled(current)) {
            // The cursor stays in the same column on the new row.
            const int added = appendUserRow();
            selectCell(added, column);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

bool zxSheet::rowFilled(int row) const
{
    // An ordinal column's text does not count, so a row holding only its number is empty.
    for (int c = 1; c <= columns(); ++c) {
        if (!cellText(row, c).isEmpty() && columnType(c) != SheetType::Ordinal)
            return true;
    }
    return false;
}

bool zxSheet::hasTypingColumn() const
{
    // A hidden column or a read-only type does not count. A read-only grid has no typing column.
    if (!m_editable)
        return false;
    for (int c = 1; c <= columns(); ++c) {
        if (!isColumnHidden(c - 1) && !isReadOnlyType(columnType(c)))
            return true;
    }
    return false;
}

// Walks the shown cells in the order the clerk sees the columns, past read-only and locked cells;
// every data row has a cell to type into once hasTypingColumn() holds (unless a window locks a
// whole row), so the walk ends within a row or two.
QModelIndex zxSheet::nextTypingCell(bool forward) const
{
    // Returns an invalid index when there is no current cell, or when the walk passes the first or
    // last shown row.
    const QModelIndex from = currentIndex();
    if (!from.isValid())
        return {};
    const QHeaderView *header = horizontalHeader();
    const int rowCount = m_model->rowCount();
    const int colCount = m_model->columnCount();
    const int step = forward ? 1 : -1;
    int shown = from.row();
    int visual = header->visualIndex(from.column());
    for (;;) {
        visual += step;
        // Leaving the row wraps to the first column of the next row, or to the last column of the
        // previous row when moving backward.
        if (visual < 0 || visual >= colCount) {
            shown += step;
            if (shown < 0 || shown >= rowCount)
                return {};
            visual = forward ? 0 : colCount - 1;
        }
        const int logical = header->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        const QModelIndex index = m_model->index(shown, logical);
        if (canEditCell(dataRow(index), logical + 1))
            return index;
    }
}

QModelIndex zxSheet::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Only the next and previous moves (Tab and Backtab) are redirected, and only while some
    // column takes typing.
    if ((action != MoveNext && action != MovePrevious) || !currentIndex().isValid() || !hasTypingColumn())
        return QTableView::moveCursor(action, modifiers);
    const bool forward = action == MoveNext;
    QModelIndex next = nextTypingCell(forward);
    const int current = row();
    // Tab past the last editable cell of a filled last row adds a new row and continues into it.
    if (!next.isValid() && forward && m_userAddRows && current == lastDataRow() && rowFilled(current)) {
        appendUserRow();
        next = nextTypingCell(true);
    }
    // Before the first cell or after the last one the cursor stays: it never wraps to row 1.
    return next.isValid() ? next : currentIndex();
}

void zxSheet::moveToTypingCell(bool forward)
{
    // The focus returns to the grid first, so the move works from an editor that a window placed.
    setFocus();
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid() || next == currentIndex())
        return;
    setCurrentIndex(next);
    scrollTo(next);
    // Date and list cells are not editable items in place, so no editor is opened for them; the
    // cursor simply stops there.
    if (next.flags() & Qt::ItemIsEditable)
        edit(next, AllEditTriggers, nullptr);
}

// Tab in a cell's own editor: the same move as from an editor a window placed (a date or list cell
// answers with its drop-down, not with an editor, which is no failure).
void zxSheet::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Any hint other than moving to the next or previous item closes the editor the usual way.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if (!forward && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The editor closes without a hint, so the view's own move does not run before the move past
    // read-only cells.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    moveToTypingCell(forward);
}

// On a date or list cell F4 and Alt+Down ask for the calendar or the list; a typed character goes
// to the editor the window places over the cell, or, on a date cell that no window serves, opens
// the in-cell editor with it. On a cell that cannot be edited such keys do nothing.
bool zxSheet::keyOnDropDownCell(QKeyEvent *event, int row, int col)
{
    // Only printable characters typed without Ctrl, Alt or Meta count as typing.
    const bool listKey =
        event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!listKey && !typed)
        return false;
    // The key is consumed even when the cell cannot be edited, so it never opens an editor.
    if (!canEditCell(row, col))
        return true;
    bool cancel = false;
    emit beforeEdit(row, col, cancel);
    if (cancel)
        return true;
    // Comparing the focus before and after the dropDown signal shows whether a window moved the
    // focus to its own editor.
    QWidget *before = window()->focusWidget();
    raiseDropDown(row, col, listKey);
    if (listKey)
        return true;
    QWidget *taker = window()->focusWidget();
    if (taker && taker != before && taker != this) {
        // The typed key is sent again to the editor that took the focus, so the first character is
        // not lost.
        QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(taker, &copy);
    } else if (columnType(col) == SheetType::Date) {
        // Calls the base class, because this class's edit would run startEdit and raise the
        // drop-down a second time.
        QTableView::edit(indexOf(row, col), AnyKeyPressed, event);
    }
    return true;
}

void zxSheet::scrollContentsBy(int dx, int dy)
{
    // The scrolled signal lets the editors placed over cells hide when the grid moves.
    QTableView::scrollContentsBy(dx, dy);
    emit scrolled();
}

void zxSheet::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeFindBar();
}

// ---- find, fit, copy -------------------------------------------------------------------------------

void zxSheet::setFindColumn(int col)
{
    // A column outside the grid hides the find bar and gives its reserved room back to the rows.
    if (col < 1 || col > columns()) {
        m_findColumn = 0;
        m_findBar->hide();
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    m_findColumn = col;
    m_findLabel->setText(QStringLiteral("Tìm trong cột ") + columnHeader(col) + QStringLiteral(":"));
    m_findEdit->clear();
    m_findBar->show();
    placeFindBar();
    m_findEdit->setFocus();
}

void zxSheet::placeFindBar()
{
    // A bottom viewport margin keeps the bar from covering the last rows, and the bar is placed in
    // that margin.
    if (!m_findBar || !m_findBar->isVisibleTo(this))
        return;
    const int h = m_findBar->sizeHint().height();
    setViewportMargins(0, 0, 0, h);
    const QRect area = contentsRect();
    m_findBar->setGeometry(area.left(), area.bottom() - h + 1, area.width(), h);
}

bool zxSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the find box closes the bar and returns the focus to the grid; other keys pass on.
    if (watched == m_findEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        setFindColumn(0);
        setFocus();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

int zxSheet::findNext(const QString &text)
{
    // Returns the row found, or 0 when nothing matches, in which case the cursor stays.
    const int found = findInColumn(m_findColumn, text, row());
    if (found)
        selectCell(found, m_findColumn);
    return found;
}

void zxSheet::autoFitColumn(const QString &key)
{
    // An unknown key, which gives column 0, changes nothing.
    const int c = columnIndex(key);
    if (!c)
        return;
    const QFontMetrics header(horizontalHeader()->font());
    int width = header.horizontalAdvance(columnHeader(c)) + 8;
    const QFontMetrics plain(font());
    for (int row : shownRows()) {
        const QFont f = cellFont(row, c);
        // A check cell is measured as "XX" instead of its text.
        const QString text = columnType(c) == SheetType::Check ? QStringLiteral("XX") : cellFormattedText(row, c);
        int w = (f == QFont() ? plain : QFontMetrics(f)).horizontalAdvance(text) + 6;
        // The first column adds each row's indent and, in outline mode, room for the outline box.
        if (c == 1)
            w += cellIndent(row, 1) + (outlineMode() ? OutlineBox : 0);
        width = std::max(width, w);
    }
    // Unlike fitCaptionsAndTotals, this stores the width in the data, so it stays as the column's
    // width.
    SheetData::setColumnWidth(c, width);
}

void zxSheet::copyToClipboard()
{
    // Puts the text built by copyText on the system clipboard, replacing what was there.
    QApplication::clipboard()->setText(copyText());
}

} // namespace qlts
