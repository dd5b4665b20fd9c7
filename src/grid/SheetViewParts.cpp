/*
 * Connects zxSheet to Qt's table view through three parts: an item model, a delegate and a header.
 * Each part maps a view index to the sheet's 1-based column (index column + 1) and to its data row
 * through dataRow, where 0 means the index has no data row. The model answers every role from the
 * sheet's cell accessors. zxSheet calls resetAll, cellChanged and headerChanged to make the views
 * re-read. The delegate indents the first column, draws outline boxes and centred check boxes, and
 * toggles check cells on a click. It also builds line editors with limits for each column type and
 * holds an editor open while the sheet refuses its text. The header takes its height from the
 * sheet and draws captions wrapped, or turned upright.
 */
#include "SheetViewParts.h"

#include "zxControls.h"
#include "zxSheet.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace qlts {

namespace {

bool leavesCell(const QKeyEvent &key)
{
    // Keys that leave the cell being edited: Tab (as isTabKey judges it), Return, and the keypad's
    // Enter.
    return isTabKey(key) || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

constexpr int CaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

// ---- item model: the shown rows of the sheet -----------------------------------------------

SheetItemModel::SheetItemModel(zxSheet *sheet) : QAbstractTableModel(sheet), m_sheet(sheet) { }

int SheetItemModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: the sheet's shown rows, with no children under any index.
    return parent.isValid() ? 0 : m_sheet->shownCount();
}

int SheetItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_sheet->columns();
}

QVariant SheetItemModel::data(const QModelIndex &index, int role) const
{
    const int row = m_sheet->dataRow(index);
    const int col = index.column() + 1;
    // An index with no data row gives an empty value for every role.
    if (!row)
        return {};
    const int type = m_sheet->columnType(col);
    switch (role) {
    case Qt::DisplayRole:
        // Check cells show no text; the delegate draws their box.
        return type == SheetType::Check ? QVariant() : QVariant(m_sheet->cellFormattedText(row, col));
    case Qt::EditRole:
        return m_sheet->cellText(row, col);
    case Qt::CheckStateRole:
        if (type != SheetType::Check)
            return {};
        // Only the exact text "1" counts as checked; any other text, including empty, is
        // unchecked.
        return m_sheet->cellText(row, col) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(alignmentFromFlags(m_sheet->cellAlign(row, col)));
    case Qt::BackgroundRole: {
        const QColor c = colorFromLong(m_sheet->cellBackColor(row, col));
        // When colorFromLong gives an invalid colour, no value is returned and the view uses its
        // default colour.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = colorFromLong(m_sheet->cellForeColor(row, col));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        const QFont f = m_sheet->cellFont(row, col);
        // A default-constructed font counts as no font set, so the view's own font is used.
        return f == QFont() ? QVariant() : QVariant(f);
    }
    default:
        return {};
    }
}

bool SheetItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    return m_sheet->editText(m_sheet->dataRow(index), index.column() + 1, value.toString());
}

Qt::ItemFlags SheetItemModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int row = m_sheet->dataRow(index);
    const int col = index.column() + 1;
    // Check cells never get a text editor; editorEvent toggles them instead.
    if (row && m_sheet->canEditCell(row, col) && m_sheet->columnType(col) != SheetType::Check)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SheetItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_sheet->columnHeader(section + 1);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void SheetItemModel::resetAll()
{
    // An empty reset pair makes every attached view query rows, columns and data again.
    beginResetModel();
    endResetModel();
}

void SheetItemModel::cellChanged(int row, int col)
{
    // A row that is not shown has no view index, so no signal is sent.
    const int shown = m_sheet->shownIndexOf(row);
    if (shown < 0)
        return;
    // A column below 1 stands for the whole row. On a sheet with 5 columns, col 0 signals view
    // columns 0 to 4, while col 3 signals view column 2 only.
    const QModelIndex first = index(shown, col >= 1 ? col - 1 : 0);
    const QModelIndex last = index(shown, col >= 1 ? col - 1 : columnCount() - 1);
    emit dataChanged(first, last);
}

void SheetItemModel::headerChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// ---- delegate: check boxes, outline, editors -----------------------------------------------

SheetDelegate::SheetDelegate(zxSheet *sheet) : QStyledItemDelegate(sheet), m_sheet(sheet) { }

void SheetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = m_sheet->dataRow(index);
    const int col = index.column() + 1;
    QStyleOptionViewItem opt(option);
    if (col == 1 && row) {
        // The first column is indented by the cell's indent, plus OutlineBox in outline mode. For
        // example, an indent of 20 with outline on gives 34.
        int indent = m_sheet->cellIndent(row, 1) + (m_sheet->outlineMode() ? OutlineBox : 0);
        const bool box = m_sheet->outlineMode() && m_sheet->hasChildRows(row);
        if (indent > 0 && !box) {
            // A row without a box gives up indentation before its text: a line's number at
            // the third level of a narrow column would otherwise be cut to nothing.
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics = font.isValid() ? QFontMetrics(font.value<QFont>()) : option.fontMetrics;
            const QWidget *w = option.widget;
            // The style's focus-frame margin plus one pixel, taken once for each side of the text.
            const int margin =
                ((w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, w) + 1)
                * 2;
            // A few pixels over the text and its margins: the style rounds the text's room down.
            const int need = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + margin + 4;
            // Example: a 60-pixel cell whose text needs 40 pixels keeps at most 20 pixels of
            // indent; when the text needs more than the whole width, the indent drops to 0.
            indent = std::clamp(option.rect.width() - need, 0, indent);
        }
        if (indent > 0) {
            const QVariant back = index.data(Qt::BackgroundRole);
            // The background is filled across the whole cell because the base paint below covers
            // only the shifted rect, which would leave the indent area bare.
            if (back.isValid())
                painter->fillRect(option.rect, back.value<QColor>());
            if (box)
                paintOutlineBox(painter, option.rect, m_sheet->cellIndent(row, 1), m_sheet->rowCollapsed(row));
            opt.rect.setLeft(opt.rect.left() + indent);
        }
    }
    if (m_sheet->columnType(col) == SheetType::Check && row) {
        initStyleOption(&opt, index);
        // The style draws the item without its own indicator, so the only check box is the centred
        // one drawn below.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QStyleOptionButton box;
        const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
        // The box is centred on opt.rect, which in column 1 has already lost its indent.
        box.rect = QRect(opt.rect.center() - QPoint(r.width() / 2, r.height() / 2), r.size());
        box.state = QStyle::State_Enabled
            | (m_sheet->cellText(row, col) == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
        return;
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

QWidget *SheetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int col = index.column() + 1;
    // Every column type gets a frameless QLineEdit that fits inside the cell.
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (m_sheet->columnMaxLength(col) > 0)
        editor->setMaxLength(m_sheet->columnMaxLength(col));
    if (m_sheet->columnType(col) == SheetType::Number) {
        // Accepts an optional minus, digits and spaces, then at most one dot or comma followed by
        // digits. For example, "-1 250,5" is accepted and "1.2.3" is refused. Being static, the
        // pattern is compiled once.
        static const QRegularExpression number(QStringLiteral("-?[0-9 ]*([.,][0-9]*)?"));
        editor->setValidator(new QRegularExpressionValidator(number, editor));
    } else if (m_sheet->columnType(col) == SheetType::Date) {
        // Ten characters is the length of the dd/mm/yyyy form shown as the placeholder.
        editor->setMaxLength(10);
        editor->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    }
    // Only the horizontal part of the alignment is kept; QLineEdit places its text vertically by
    // itself.
    editor->setAlignment(alignmentFromFlags(m_sheet->cellAlign(m_sheet->dataRow(index), col))
                         & Qt::AlignHorizontal_Mask);
    return editor;
}

// A date the cell cannot take, or a value its window refuses, keeps its editor open when the clerk
// leaves it with a key.
bool SheetDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (auto *editor = qobject_cast<QLineEdit *>(object)) {
        // A key that leaves the cell is swallowed when refuseTypedText refuses the text. Every
        // other key, and accepted text, goes on to the base filter, which commits the edit.
        if (event->type() == QEvent::KeyPress && leavesCell(*static_cast<QKeyEvent *>(event))
            && m_sheet->refuseTypedText(*editor))
            return true;
        // The message takes the focus for a moment; the editor stays for the correction.
        if (event->type() == QEvent::FocusOut && editor->property(RefusingText).toBool())
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void SheetDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QRect r = option.rect;
    const int row = m_sheet->dataRow(index);
    if (index.column() == 0 && row)
        r.setLeft(r.left() + m_sheet->cellIndent(row, 1) + (m_sheet->outlineMode() ? OutlineBox : 0));
    editor->setGeometry(r);
}

bool SheetDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    const int row = m_sheet->dataRow(index);
    const int col = index.column() + 1;
    // Only a left-button release inside the cell toggles a check cell. Returning true keeps the
    // base delegate from handling the click as well.
    if (row && m_sheet->columnType(col) == SheetType::Check && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint())) {
            m_sheet->toggleCheck(row, col);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void SheetDelegate::paintOutlineBox(QPainter *painter, const QRect &cell, int indent, bool collapsed)
{
    // A 9×9 box, 2 pixels past the indent and centred vertically. The minus bar is always drawn,
    // and the vertical bar is added, making a plus, when the row is collapsed.
    const QRect box(cell.left() + indent + 2, cell.center().y() - 4, 9, 9);
    painter->save();
    painter->setPen(QColor(128, 128, 128));
    painter->setBrush(Qt::white);
    painter->drawRect(box);
    painter->setPen(Qt::black);
    painter->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    if (collapsed)
        painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    painter->restore();
}

// ---- header: fixed height, vertical captions -----------------------------------------------

SheetHeader::SheetHeader(zxSheet *sheet) : QHeaderView(Qt::Horizontal, sheet), m_sheet(sheet)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize SheetHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The height always comes from the sheet, whatever the base hint says.
    s.setHeight(m_sheet->shownHeaderHeight());
    return s;
}

void SheetHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int col = logicalIndex + 1;
    // A caption is turned upright when the whole sheet asks for vertical headers (value 1) or when
    // its own column is aligned Vertical.
    const bool upright = m_sheet->headerVertical() == 1 || m_sheet->columnAlign(col) == SheetAlign::Vertical;
    const QString caption = m_sheet->columnHeader(col);
    // A caption that fits on one line with its margin is painted by the base class. A 90-pixel
    // caption fits a section 98 pixels wide but not one 95 pixels wide.
    if (!upright && fontMetrics().horizontalAdvance(caption) + CaptionMargin <= rect.width()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Frame without text, then the caption wrapped, or turned a quarter to the left.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    if (!upright) {
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::ButtonText));
        // The caption wraps centred inside the section, less half the margin on each side. The
        // painter is restored here because this branch returns early.
        painter->drawText(rect.adjusted(CaptionMargin / 2, 1, -CaptionMargin / 2, -1), CaptionFlags, caption);
        painter->restore();
        return;
    }
    // After moving to the bottom-left corner and turning -90 degrees, x runs up the section. The
    // turned rect swaps width and height, so a 60×120 section gives a 120×60 area whose text
    // starts at the bottom.
    painter->translate(rect.left(), rect.bottom());
    painter->rotate(-90);
    const QRect turned(0, 0, rect.height(), rect.width());
    painter->drawText(turned.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                      m_sheet->columnHeader(col));
    painter->restore();
}

} // namespace qlts
