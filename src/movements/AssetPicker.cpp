/*
 * Filters and picks assets from a list. PickerModel keeps every item, a folded search key per
 * item, a tick flag per item and the indexes of the items currently shown, so each view row
 * reaches its item through m_shown. AssetPicker puts a filter line edit over a table view of that
 * model and handles key presses for both through one event filter. Typing refilters and moves the
 * highlight, other keys move the highlight, pick, tick or reset, and picked() tells the caller to
 * read pickedCode() or checkedCodes().
 */
#include "AssetPicker.h"

#include "grid/zxModSheet.h"
#include "platform/TextFold.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace qlts {

namespace {

// Bounds on the grid's height, counted in rows; the constructor multiplies them by the fixed row
// height and adds the header and frame.
constexpr int FewestRows = 4;
constexpr int MostRows = 8;

// Computed once per item in setItems, so filtering only compares stored strings; the typed text
// goes through the same foldText before the comparison.
QString foldedKey(const PickerItem &item)
{
    // The line break keeps a typed text from matching across the end of the code.
    return foldText(item.code + QLatin1Char('\n') + item.name);
}

} // namespace

// ---- the list -------------------------------------------------------------------------------------

PickerModel::PickerModel(bool checkable, QObject *parent) : QAbstractTableModel(parent), m_checkable(checkable) {}

// All four per-item arrays are rebuilt inside one model reset, so a view never sees them at
// different sizes; every item starts unticked and shown, e.g. three items give m_shown = {0, 1,
// 2}.
void PickerModel::setItems(QList<PickerItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    m_folded.clear();
    m_folded.reserve(m_items.size());
    for (const PickerItem &item : std::as_const(m_items))
        m_folded.append(foldedKey(item));
    // assign, not resize, so ticks from the previous list never carry over to the new one.
    m_checked.assign(m_items.size(), false);
    m_shown.resize(m_items.size());
    std::iota(m_shown.begin(), m_shown.end(), 0);
    endResetModel();
}

// Only the quantity header changes, so only that section is announced for repainting.
void PickerModel::setQuantityCaption(const QString &caption)
{
    m_quantityCaption = caption;
    emit headerDataChanged(Qt::Horizontal, ColQuantity, ColQuantity);
}

// An empty or blank text (e.g. "  " trims to empty) shows every item again. Ticks are kept per
// item, not per row, so refiltering leaves them as they are.
void PickerModel::setFilter(const QString &typed)
{
    const QString needle = foldText(typed.trimmed());
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        if (needle.isEmpty() || m_folded.at(i).contains(needle))
            m_shown.append(i);
    }
    endResetModel();
}

// Searches shown rows only, in shown order, and gives the first match; an item hidden by the
// filter is never found.
int PickerModel::rowOfCode(const QString &code) const
{
    for (int row = 0; row < m_shown.size(); ++row) {
        if (item(row).code.compare(code, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Takes a shown row and flips the tick of the item behind it. Non-checkable models and rows out of
// range, including the -1 that highlighted() gives with nothing highlighted, are ignored. Only the
// code column is announced because the check box is drawn there.
void PickerModel::toggle(int row)
{
    if (!m_checkable || row < 0 || row >= m_shown.size())
        return;
    m_checked[m_shown.at(row)] = !m_checked[m_shown.at(row)];
    emit dataChanged(index(row, ColCode), index(row, ColCode), {Qt::CheckStateRole});
}

// Walks the items, not the shown rows, so ticks hidden by the filter are still returned.
QStringList PickerModel::checkedCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_checked[i])
            codes.append(m_items.at(i).code);
    }
    return codes;
}

// The announced range covers the shown rows only; with none shown there is no valid index range,
// so nothing is emitted.
void PickerModel::clearChecks()
{
    m_checked.assign(m_items.size(), false);
    if (!m_shown.isEmpty())
        emit dataChanged(index(0, ColCode), index(m_shown.size() - 1, ColCode), {Qt::CheckStateRole});
}

// A flat table: any valid parent has no children.
int PickerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int PickerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Check state exists only in the code column of a checkable model. Quantity is right-aligned and
// the rest left-aligned, and tooltips repeat the display text so a clipped name can still be read.
QVariant PickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const PickerItem &it = item(index.row());
    if (role == Qt::CheckStateRole && m_checkable && index.column() == ColCode)
        return m_checked[m_shown.at(index.row())] ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == ColQuantity ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case ColCode:
        return it.code;
    case ColName:
        return it.name;
    case ColQuantity:
        return numberText(it.quantity);
    // ColUnit and any later column fall here.
    default:
        return it.unit;
    }
}

// Only check-state edits are taken; toggle runs only when the new state differs from the stored
// one, so setting the same state twice leaves it unchanged, and true is returned either way.
bool PickerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || !index.isValid())
        return false;
    const bool on = value.toInt() == Qt::Checked;
    if (m_checked[m_shown.at(index.row())] != on)
        toggle(index.row());
    return true;
}

QVariant PickerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColCode:
        return QStringLiteral("Mã VT");
    case ColName:
        return QStringLiteral("Tên vật tư");
    case ColQuantity:
        return m_quantityCaption;
    // ColUnit falls here.
    default:
        return QStringLiteral("ĐVT");
    }
}

// No cell is editable; the check box is offered only in the code column.
Qt::ItemFlags PickerModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == ColCode)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---- the picker -----------------------------------------------------------------------------------

AssetPicker::AssetPicker(Mode mode, const QString &quantityCaption, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_model(new PickerModel(mode == Mode::Check, this))
{
    // The model was made in the initializer list, checkable exactly when the mode is Check.
    m_model->setQuantityCaption(quantityCaption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("pickerFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Gõ mã hoặc tên tài sản để tìm"));
    m_filter->setClearButtonEnabled(true);
    // The same event filter is installed on the view below, so this widget sees the keys of both
    // before they do.
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &AssetPicker::applyFilter);
    layout->addWidget(m_filter);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("pickerGrid"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With tab navigation off, Tab leaves the grid instead of moving between cells.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    QHeaderView *rows = m_view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of the font height plus 6; the height bounds and the page size in
    // filterKey depend on it.
    rows->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView *columns = m_view->horizontalHeader();
    columns->setSectionResizeMode(PickerModel::ColName, QHeaderView::Stretch);
    columns->resizeSection(PickerModel::ColCode, 110);
    columns->resizeSection(PickerModel::ColQuantity, 110);
    columns->resizeSection(PickerModel::ColUnit, 70);
    // A few rows on a small screen, more when the dialog has room; the lines grid keeps the rest.
    const int chrome = columns->sizeHint().height() + 2 * m_view->frameWidth();
    // E.g. with rows of 20 and chrome of 30, the grid stays between 110 and 190 pixels high.
    m_view->setMinimumHeight(chrome + FewestRows * rows->defaultSectionSize());
    m_view->setMaximumHeight(chrome + MostRows * rows->defaultSectionSize());
    m_view->installEventFilter(this);
    // Only Single mode picks on a double click; in Check mode a double click picks nothing.
    connect(m_view, &QTableView::doubleClicked, this, [this] {
        if (m_mode == Mode::Single)
            pick();
    });
    layout->addWidget(m_view);
    // Focusing the picker focuses the filter box, so typing starts there.
    setFocusProxy(m_filter);
}

void AssetPicker::setItems(QList<PickerItem> items)
{
    m_model->setItems(std::move(items));
    // The model has already dropped the old ticks; reset also clears the typed text and the
    // highlight.
    reset();
}

void AssetPicker::setQuantityCaption(const QString &caption)
{
    m_model->setQuantityCaption(caption);
}

void AssetPicker::reset()
{
    {
        // The blocker stops clear() from firing applyFilter; the explicit call below does that
        // work once.
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
    }
    applyFilter({});
    m_model->clearChecks();
}

void AssetPicker::clear()
{
    // An empty list also goes through reset, so typing and highlight go too.
    setItems({});
}

QString AssetPicker::pickedCode() const
{
    const int row = highlighted();
    // Typed text is returned trimmed, as rowOfCode compares it.
    return row >= 0 ? m_model->item(row).code : m_filter->text().trimmed();
}

// With nothing typed nothing is highlighted, so that Enter on an empty box picks nothing; a typed
// code that the list holds is preferred to the first row that merely contains it.
void AssetPicker::applyFilter(const QString &typed)
{
    m_model->setFilter(typed);
    if (typed.trimmed().isEmpty() || m_model->rowCount() == 0) {
        highlight(-1);
        return;
    }
    // E.g. when typing shows rows A10 and then A1, rowOfCode finds A1 at row 1, and that row is
    // highlighted instead of row 0.
    const int exact = m_model->rowOfCode(typed.trimmed());
    highlight(exact >= 0 ? exact : 0);
}

void AssetPicker::highlight(int row)
{
    // Clearing both the selection and the current index is what makes highlighted() give -1; a row
    // is made current and selected whole, then scrolled into view.
    QItemSelectionModel *selection = m_view->selectionModel();
    if (row < 0) {
        selection->clearSelection();
        selection->clearCurrentIndex();
        return;
    }
    const QModelIndex at = m_model->index(row, PickerModel::ColCode);
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(at);
}

int AssetPicker::highlighted() const
{
    // Reads the current index, which highlight keeps in step with the selection.
    const QModelIndex at = m_view->selectionModel()->currentIndex();
    return at.isValid() ? at.row() : -1;
}

// Up from the first row leaves the list: Enter then takes the typed code as it is.
void AssetPicker::moveBy(int rows)
{
    // With no rows there is nothing to move to.
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const int from = highlighted();
    // With nothing highlighted, moving down enters at the first row and moving up stays out of the
    // list.
    if (from < 0) {
        if (rows > 0)
            highlight(0);
        return;
    }
    // Only an upward move from exactly row 0 leaves the list; otherwise the target is clamped,
    // e.g. 10 rows, from 7, page 5 gives clamp(12, 0, 9) = 9, and from 2 up by 5 gives 0.
    highlight(from == 0 && rows < 0 ? -1 : std::clamp(from + rows, 0, count - 1));
}

// In Check mode with no ticks, the highlighted row is ticked first, so checkedCodes() is not
// empty; with nothing highlighted, toggle(-1) does nothing and picked() still fires.
void AssetPicker::pick()
{
    if (m_mode == Mode::Check && m_model->checkedCodes().isEmpty())
        m_model->toggle(highlighted());
    emit picked();
}

bool AssetPicker::filterKey(int key)
{
    // A page is the rows that fit in the viewport, at least 1.
    const int page = std::max(1, m_view->viewport()->height() / m_view->verticalHeader()->defaultSectionSize());
    switch (key) {
    case Qt::Key_Up:
        moveBy(-1);
        return true;
    case Qt::Key_Down:
        moveBy(1);
        return true;
    case Qt::Key_PageUp:
        moveBy(-page);
        return true;
    case Qt::Key_PageDown:
        moveBy(page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        return true;
    case Qt::Key_Escape:
        reset();
        return true;
    default:
        // Keys not handled here reach the line edit as typing.
        return false;
    }
}

bool AssetPicker::viewKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        return true;
    case Qt::Key_Space:
        // In Check mode Space only ticks the row and does not pick; in Single mode it picks like
        // Enter.
        if (m_mode == Mode::Check)
            m_model->toggle(highlighted());
        else
            pick();
        return true;
    case Qt::Key_Escape:
        reset();
        m_filter->setFocus();
        return true;
    case Qt::Key_Backspace:
        // Backspace is sent to the filter so that deleting in the grid shortens the typed text.
        m_filter->setFocus();
        m_filter->backspace();
        return true;
    default:
        break;
    }
    // Letters typed in the grid go on with the filter.
    const QString text = event->text();
    // Non-printing keys and Ctrl or Alt combinations, e.g. arrows and shortcuts, go on to the
    // view's own handling.
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    m_filter->setFocus();
    m_filter->insert(text);
    return true;
}

bool AssetPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are intercepted; returning true keeps the watched widget from getting the
    // key.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_filter && filterKey(key->key()))
            return true;
        if (watched == m_view && viewKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qlts
