/*
 * Provides small widgets that report keys through keyDown as key codes from windowsKeyCode.
 * zxTxCombo stores a key, value, indent and emphasis per item in item data roles, and treats Tab
 * inside its open list as choosing the highlighted item. zxSText is a line edit that reports its
 * keys. zxLich pairs a date line edit with a popup calendar: typed text is checked and normalised
 * when Enter or Tab is pressed or the box loses focus, and the last accepted text is what Esc
 * restores. zxTreeView keeps its nodes in insertion order and by key for lookup.
 */
#include "zxControls.h"

#include "SheetData.h"

#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/Session.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace qlts {

namespace {

// Item data roles for combo items; tree nodes use their own roles from the same base, since the
// two never share an item.
enum ItemRole { KeyRole = Qt::UserRole, ValueRole, IndentRole, EmphasisRole };
enum NodeRole { NodeKeyRole = Qt::UserRole, NodeTagRole, NodeDataRole, NodeFlagRole };

// Draws list items moved right by their indent.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Shifts the item's rectangle right by its IndentRole value in pixels before the normal
    // painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        opt.rect.setLeft(opt.rect.left() + index.data(IndentRole).toInt());
        QStyledItemDelegate::paint(painter, opt, index);
    }
};

} // namespace

// Shift is allowed, so Shift+Tab counts, but Ctrl or Alt with Tab does not.
bool isTabKey(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool tabsForward(const QKeyEvent &key)
{
    // Backtab, and Tab with Shift, both count as moving backward.
    return key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
}

// Maps the listed Qt keys to the numbers below. Any other key under 128 keeps its own value, for
// example Qt::Key_A (0x41) gives 65. All remaining keys give 0, and callers then emit no keyDown.
int windowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_F2:
        return 113;
    default:
        return qtKey < 128 ? qtKey : 0;
    }
}

// ---- zxTxCombo ---------------------------------------------------------------------------------

zxTxCombo::zxTxCombo(QWidget *parent) : QComboBox(parent)
{
    view()->setItemDelegate(new IndentDelegate(view()));
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { emit itemChosen(); });
    // The filter on the popup list is what lets Tab choose the highlighted item, in eventFilter.
    view()->installEventFilter(this);
}

void zxTxCombo::hidePopup()
{
    // listClosed follows every close of the list, including the one forced by Tab.
    QComboBox::hidePopup();
    emit listClosed();
}

bool zxTxCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Tab in the open list reads the highlighted row before the list closes, then selects it and
    // emits itemChosen. tabbedAway is emitted in either case, and the event is consumed so the
    // list view does not handle it.
    if (watched == view() && event->type() == QEvent::KeyPress && isTabKey(*static_cast<QKeyEvent *>(event))) {
        const bool forward = tabsForward(*static_cast<QKeyEvent *>(event));
        const int highlighted = view()->currentIndex().row();
        hidePopup();
        if (highlighted >= 0) {
            setCurrentIndex(highlighted);
            emit itemChosen();
        }
        emit tabbedAway(forward);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// The unnamed int and bool arguments are ignored; the return value is the new item's index.
int zxTxCombo::addItem(const QString &text, int, bool, int, const QString &key, const QString &value, int indent)
{
    QComboBox::addItem(text);
    const int i = count() - 1;
    setItemData(i, key, KeyRole);
    setItemData(i, value, ValueRole);
    setItemData(i, indent, IndentRole);
    return i;
}

void zxTxCombo::setItemEmphasis(bool on)
{
    // Applies to the last added item, and does nothing when the combo is empty. Turning it off
    // also clears the bold font role.
    const int i = count() - 1;
    if (i < 0)
        return;
    setItemData(i, on, EmphasisRole);
    QFont f = font();
    f.setBold(on);
    setItemData(i, on ? QVariant(f) : QVariant(), Qt::FontRole);
}

bool zxTxCombo::itemEmphasis(int index) const
{
    return itemData(index, EmphasisRole).toBool();
}
QString zxTxCombo::itemKey(int index) const
{
    return itemData(index, KeyRole).toString();
}
QString zxTxCombo::itemValue(int index) const
{
    return itemData(index, ValueRole).toString();
}
int zxTxCombo::itemIndent(int index) const
{
    return itemData(index, IndentRole).toInt();
}

void zxTxCombo::setText(const QString &text)
{
    // An exact text match is selected. With no match, an editable combo shows the text in its edit
    // field; otherwise the selection is left as it was.
    const int i = findItem(text, 0, true);
    if (i < 0 && isEditable())
        setEditText(text);
}

int zxTxCombo::findItem(const QString &value, int column, bool select)
{
    for (int i = 0; i < count(); ++i) {
        // Column 1 compares keys, column 2 values, and any other column the item text; the first
        // match wins and -1 means none.
        const QString v = column == 1 ? itemKey(i) : (column == 2 ? itemValue(i) : itemText(i));
        if (v == value) {
            if (select)
                setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

void zxTxCombo::keyPressEvent(QKeyEvent *event)
{
    const int code = windowsKeyCode(event->key());
    if (code)
        emit keyDown(code);
    if (code == 27)
        return; // Esc belongs to whoever placed the combo
    QComboBox::keyPressEvent(event);
}

// ---- zxSText -----------------------------------------------------------------------------------

zxSText::zxSText(QWidget *parent) : QLineEdit(parent) { }

void zxSText::keyPressEvent(QKeyEvent *event)
{
    // Unlike zxTxCombo, every key, Esc included, goes on to the line edit after being reported.
    const int code = windowsKeyCode(event->key());
    if (code)
        emit keyDown(code);
    QLineEdit::keyPressEvent(event);
}

// ---- zxLich ------------------------------------------------------------------------------------

zxLich::zxLich(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    m_button = new QToolButton(this);
    m_button->setArrowType(Qt::DownArrow);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    m_calendar = new QCalendarWidget(this);
    // As a Qt::Popup window the calendar floats over the form and closes when the user clicks
    // outside it.
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setGridVisible(true);
    // The calendar's own typed-date editor reads digits in its own order; typing belongs to the box.
    m_calendar->setDateEditEnabled(false);
    m_calendar->hide();
    connect(m_button, &QToolButton::clicked, this, &zxLich::openCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &zxLich::pickDate);
    connect(m_calendar, &QCalendarWidget::activated, this, &zxLich::pickDate);
    m_edit->installEventFilter(this);
    m_calendar->installEventFilter(this);
    // The calendar's inner widgets get the filter too, so keys typed while focus is inside the
    // calendar reach calendarKey. This covers only the children that exist at construction.
    for (QWidget *inside : m_calendar->findChildren<QWidget *>())
        inside->installEventFilter(this);
    // Focus given to the widget goes to the line edit.
    setFocusProxy(m_edit);
}

QString zxLich::dateText() const
{
    return m_edit->text();
}

QDate zxLich::date() const
{
    return parseDate(m_edit->text());
}

void zxLich::setDateText(const QString &text)
{
    const QDate date = parseDate(text);
    m_edit->setText(formatDate(date));
    // Setting the text from code also makes it the accepted text that Esc returns to.
    m_accepted = m_edit->text();
    if (date.isValid())
        m_calendar->setSelectedDate(date);
}

QString zxLich::caption() const
{
    // An explicit caption wins. Otherwise the text of the label whose buddy is this box is used,
    // with '&' removed and a trailing colon dropped: "&Ngày:" gives "Ngày". With no such label the
    // result is empty.
    if (!m_caption.isEmpty())
        return m_caption;
    for (const QLabel *label : window()->findChildren<QLabel *>()) {
        if (label->buddy() == this) {
            QString text = label->text().remove(QLatin1Char('&')).trimmed();
            if (text.endsWith(QLatin1Char(':')))
                text.chop(1);
            return text;
        }
    }
    return {};
}

void zxLich::openCalendar()
{
    // The calendar opens on the typed date, or on today when the text does not parse, directly
    // below the box.
    const QDate date = parseDate(m_edit->text());
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void zxLich::pickDate(const QDate &date)
{
    m_edit->setText(formatDate(date));
    // A picked date becomes the accepted text at once, so Esc will not undo it.
    m_accepted = m_edit->text();
    m_calendar->hide();
    emit datePicked(m_edit->text());
}

// What the user typed becomes the box's date, or is refused with a message naming the box (the
// box then shows its date from before).
bool zxLich::acceptTyped()
{
    // The flag blocks a nested call while the error message is being shown; such a call returns
    // false without checking anything.
    if (m_accepting)
        return false;
    const QString typed = m_edit->text().trimmed();
    const QDate date = parseDate(typed);
    // Empty text is accepted, with the box cleared to whatever formatDate gives for no date. Only
    // non-empty text that does not parse is refused.
    if (!typed.isEmpty() && !date.isValid()) {
        m_accepting = true;
        // The message is shown only when a session exists; the refusal happens either way.
        if (Session::exists())
            showError(notADateMessage(caption(), typed));
        m_accepting = false;
        if (isVisible()) {
            m_edit->setFocus();
            m_edit->selectAll();
        }
        return false;
    }
    m_edit->setText(formatDate(date));
    m_accepted = m_edit->text();
    if (date.isValid())
        m_calendar->setSelectedDate(date);
    // datePicked is emitted on every acceptance, even when the date did not change.
    emit datePicked(m_accepted);
    return true;
}

bool zxLich::editorKey(QKeyEvent *key)
{
    const int code = windowsKeyCode(key->key());
    // Returning true consumes the key; returning false lets the line edit and Qt's focus handling
    // have it.
    switch (key->key()) {
    case Qt::Key_Escape:
        m_edit->setText(m_accepted);
        m_calendar->hide();
        emit keyDown(code);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool accepted = acceptTyped();
        emit keyDown(code);
        if (!accepted)
            return true; // refused: the text stays for correction
        // When the box is still visible after an accepted key, the key goes on as usual, so Tab
        // moves focus normally.
        if (isVisible())
            return false;
        // Put away by whoever placed the box: Tab is theirs to follow.
        if (isTabKey(*key))
            emit tabbedAway(tabsForward(*key));
        return true;
    }
    // F4, or Alt+Down, opens the calendar and is consumed.
    case Qt::Key_F4:
        openCalendar();
        return true;
    case Qt::Key_Down:
        if (key->modifiers() & Qt::AltModifier) {
            openCalendar();
            return true;
        }
        break;
    default:
        break;
    }
    // Other keys are reported and then passed on to the line edit.
    if (code)
        emit keyDown(code);
    return false;
}

bool zxLich::calendarKey(QKeyEvent *key)
{
    if (key->key() == Qt::Key_Escape) {
        m_calendar->hide();
        m_edit->setFocus();
        emit keyDown(27);
        return true;
    }
    const QString text = key->text();
    // Keys that produce no printable text, such as arrows and Enter, and keys with Ctrl or Alt,
    // are left to the calendar for its own navigation.
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // The first key replaces the box's date; keys that were already on their way to the calendar
    // when it closed follow it.
    if (m_calendar->isVisible()) {
        m_calendar->hide();
        m_edit->setFocus();
        m_edit->selectAll();
    }
    // A copy of the key is sent to the line edit at once, so it arrives before the event filter
    // returns.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
    QCoreApplication::sendEvent(m_edit, &typed);
    return true;
}

bool zxLich::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key is consumed when the handler for the watched widget says so, or otherwise when the
        // base filter does.
        if (watched == m_edit)
            return editorKey(key) || QWidget::eventFilter(watched, event);
        if (watched == m_calendar || m_calendar->isAncestorOf(qobject_cast<QWidget *>(watched)))
            return calendarKey(key) || QWidget::eventFilter(watched, event);
    }
    // Leaving the box accepts what was typed, unless the focus only went to its calendar.
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->isModified() && !m_calendar->isVisible()
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        acceptTyped();
    return QWidget::eventFilter(watched, event);
}

// ---- zxTreeView --------------------------------------------------------------------------------

zxTreeView::zxTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // The tree has a single column, and every node keeps its data in column 0.
    setColumnCount(1);
    // Captions are never cut: the column is as wide as its longest shown caption and the tree
    // scrolls sideways when the panel is narrower.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { emit nodeClick(item); });
}

void zxTreeView::clear()
{
    // Both indexes are emptied too, so they do not keep items that QTreeWidget::clear has deleted.
    QTreeWidget::clear();
    m_nodes.clear();
    m_byKey.clear();
}

QTreeWidgetItem *zxTreeView::addNode(QTreeWidgetItem *parent, int, const QString &key, const QString &text, int image,
                                     int selectedImage, bool flag, const QString &tag)
{
    // The relation argument is ignored; a null parent makes a top-level node.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, NodeKeyRole, key);
    node->setData(0, NodeTagRole, tag);
    node->setData(0, NodeFlagRole, flag);
    // The image numbers are only stored on the node, under roles past the node roles.
    node->setData(0, Qt::UserRole + 10, image);
    node->setData(0, Qt::UserRole + 11, selectedImage);
    m_nodes.append(node);
    // Nodes with an empty key cannot be found by key. With a duplicate key the newer node takes
    // over the lookup, while both stay in insertion order.
    if (!key.isEmpty())
        m_byKey.insert(key, node);
    return node;
}

QTreeWidgetItem *zxTreeView::addNode(const QString &parentKey, int relation, const QString &key, const QString &text,
                                     int image, int selectedImage, bool flag, const QString &tag)
{
    // An unknown parent key gives a null parent, so the node is added at the top level.
    return addNode(findNode(parentKey), relation, key, text, image, selectedImage, flag, tag);
}

void zxTreeView::removeNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Collects the node and all its descendants, level by level, so that none of them stays in
    // either index once they are deleted.
    QList<QTreeWidgetItem *> gone{node};
    for (int i = 0; i < gone.size(); ++i) {
        for (int c = 0; c < gone[i]->childCount(); ++c)
            gone.append(gone[i]->child(c));
    }
    for (QTreeWidgetItem *n : gone) {
        m_nodes.removeOne(n);
        const QString key = nodeKey(n);
        // A key entry is removed only if it points at this node, so another node holding the same
        // key keeps its lookup.
        if (m_byKey.value(key) == n)
            m_byKey.remove(key);
    }
    // Deleting the item also deletes its child items.
    delete node;
}

QString zxTreeView::nodeKey(const QTreeWidgetItem *node)
{
    // The static readers accept null and then give an empty string, 0 or false.
    return node ? node->data(0, NodeKeyRole).toString() : QString();
}
QString zxTreeView::nodeText(const QTreeWidgetItem *node)
{
    return node ? node->text(0) : QString();
}
QString zxTreeView::nodeTag(const QTreeWidgetItem *node)
{
    return node ? node->data(0, NodeTagRole).toString() : QString();
}
qint64 zxTreeView::nodeData(const QTreeWidgetItem *node)
{
    return node ? node->data(0, NodeDataRole).toLongLong() : 0;
}
bool zxTreeView::nodeFlag(const QTreeWidgetItem *node)
{
    return node && node->data(0, NodeFlagRole).toBool();
}

void zxTreeView::setNodeText(QTreeWidgetItem *node, const QString &text)
{
    if (node)
        node->setText(0, text);
}

void zxTreeView::setNodeTag(QTreeWidgetItem *node, const QString &tag)
{
    if (node)
        node->setData(0, NodeTagRole, tag);
}

void zxTreeView::setNodeData(QTreeWidgetItem *node, qint64 data)
{
    if (node)
        node->setData(0, NodeDataRole, data);
}

QTreeWidgetItem *zxTreeView::findNode(const QString &key) const
{
    return m_byKey.value(key, nullptr);
}

QTreeWidgetItem *zxTreeView::nodeAt(int index) const
{
    // The index counts nodes in the order they were added, skipping removed ones; an out-of-range
    // index gives null.
    return index >= 0 && index < m_nodes.size() ? m_nodes[index] : nullptr;
}

void zxTreeView::setNodeExpanded(QTreeWidgetItem *node, bool expanded)
{
    if (node)
        node->setExpanded(expanded);
}

} // namespace qlts
