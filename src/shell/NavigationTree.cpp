/*
 * Builds the organization navigation trees and keeps them in step with the unit and asset tables.
 * loadOrganizationTree clears a NavigationTree and fills it from one read of the units, adding
 * each unit under its parent's node, and for the store tree a category branch as well. Store-tree
 * captions end in an asset count in brackets that refreshAssetCounts rewrites in place. decodeNode
 * turns a node's key, caption and tag back into current-node values. Unit nodes carry tag "0" and
 * the unit id as node data, and roots carry a role flag; both marks are relied on by findUnit,
 * refreshAssetCounts and the icon swapping.
 */
#include "NavigationTree.h"

#include "data/Lookups.h"
#include "data/OrgStore.h"
#include "platform/Access.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QStyle>

namespace qlts {

namespace {

// A flag set only by addRoot, so that isRoot can tell roots apart whatever their key or tag.
constexpr int kRootRole = Qt::UserRole + 20;

// Uses the theme icon of that name, or the style's standard pixmap when the theme has none.
QIcon themed(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

const QIcon &rootIcon()
{
    static const QIcon icon = themed("folder-home", QStyle::SP_DirHomeIcon);
    return icon;
}

const QIcon &closedIcon()
{
    static const QIcon icon = themed("folder", QStyle::SP_DirClosedIcon);
    return icon;
}

const QIcon &openIcon()
{
    static const QIcon icon = themed("folder-open", QStyle::SP_DirOpenIcon);
    return icon;
}

// Asset counts per tree node; none after showing why they could not be read.
QHash<QString, int> shownAssetCounts(Database &db, AssetCountKey key)
{
    // Counts are keyed by text. On a read error the message is shown and an empty table is
    // returned, so every node's count reads as 0.
    auto counts = assetCounts(db, key);
    if (!counts) {
        showReadError(counts.error());
        return {};
    }
    return counts.value();
}

QString withCount(const QString &name, int count)
{
    return name + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
}

void addCategoryBranch(NavigationTree &tree, Database &db)
{
    QTreeWidgetItem *root = tree.addRoot(QStringLiteral("^LO"), QStringLiteral("Loại vật tư"));
    const QHash<QString, int> counts = shownAssetCounts(db, AssetCountKey::Category);
    // The uncategorised node's key is exactly "LO", which refreshAssetCounts maps back to the
    // empty-string count that this line reads.
    QTreeWidgetItem *none = tree.addNode(root, 0, QStringLiteral("LO"),
                                         QStringLiteral("*Chưa phân loại (") + QString::number(counts.value(QString()))
                                             + QStringLiteral(")"));
    none->setIcon(0, closedIcon());
    for (const ListItem &category : criteriaItems(QStringLiteral("LO"))) {
        const QString code = category.key.trimmed();
        QTreeWidgetItem *node = tree.addNode(root, 0, code, withCount(category.text, counts.value(code)));
        node->setIcon(0, closedIcon());
    }
}

} // namespace

NavigationTree::NavigationTree(TreeMode mode, QWidget *parent) : zxTreeView(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("tree_") + treeModeName(mode));
    setTag(treeModeName(mode));
    // Only the store tree takes drags, and only from itself. dropEvent still never lets the view
    // move an item.
    if (mode == TreeMode::Store) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }
    // Unit and category nodes switch between the open and closed folder; roots keep their root
    // picture.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *node) {
        if (!isRoot(node))
            node->setIcon(0, openIcon());
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *node) {
        if (!isRoot(node))
            node->setIcon(0, closedIcon());
    });
}

void NavigationTree::setTag(const QString &tag)
{
    setProperty("tag", tag);
}

int NavigationTree::unitKind() const
{
    return unitKindOf(m_mode);
}

QTreeWidgetItem *NavigationTree::addRoot(const QString &key, const QString &caption)
{
    QTreeWidgetItem *root = addNode(nullptr, 0, key, caption, 5, 5);
    QFont font(QStringLiteral("Tahoma"), 9);
    font.setBold(true);
    root->setFont(0, font);
    root->setIcon(0, rootIcon());
    // Marks the node so that isRoot returns true for it.
    root->setData(0, kRootRole, true);
    return root;
}

QTreeWidgetItem *NavigationTree::addUnit(QTreeWidgetItem *parent, const QString &key, const QString &caption, int id)
{
    // Tag "0" is what findUnit and refreshAssetCounts use to recognise a unit node.
    QTreeWidgetItem *node = addNode(parent, 0, key, caption, 74, 75, false, QStringLiteral("0"));
    setNodeData(node, id);
    node->setIcon(0, closedIcon());
    return node;
}

void NavigationTree::refreshAssetCounts()
{
    // Only store-tree captions carry counts.
    if (m_mode != TreeMode::Store)
        return;
    Database *db = openedDatabase();
    if (!db)
        return;
    const QHash<QString, int> byBranch = shownAssetCounts(*db, AssetCountKey::Unit);
    const QHash<QString, int> byCategory = shownAssetCounts(*db, AssetCountKey::Category);
    for (int i = 0; i < nodeCount(); ++i) {
        QTreeWidgetItem *node = nodeAt(i);
        if (isRoot(node))
            continue;
        const QString caption = nodeText(node);
        // The last " (" is used so that a name that itself contains " (" is kept. For example,
        // "Kho A (3)" with a new count of 5 becomes "Kho A (5)".
        const int open = caption.lastIndexOf(QStringLiteral(" ("));
        if (open < 0 || !caption.endsWith(QLatin1Char(')')))
            continue;
        const QString key = nodeKey(node);
        int count = 0;
        // Unit nodes are looked up by unit id. Keys starting with "LO" use the key, except plain
        // "LO", which uses the empty key. Any other node keeps its caption.
        if (nodeTag(node) == QLatin1String("0"))
            count = byBranch.value(QString::number(nodeData(node)));
        else if (key.startsWith(QLatin1String("LO"), Qt::CaseInsensitive))
            count = byCategory.value(key.size() == 2 ? QString() : key);
        else
            continue;
        setNodeText(node, withCount(caption.left(open), count));
    }
}

QTreeWidgetItem *NavigationTree::findUnit(int id) const
{
    for (int i = 0; i < nodeCount(); ++i) {
        QTreeWidgetItem *node = nodeAt(i);
        if (!isRoot(node) && nodeTag(node) == QLatin1String("0") && nodeData(node) == id)
            return node;
    }
    return nullptr;
}

bool NavigationTree::isRoot(const QTreeWidgetItem *node)
{
    // A null node is not a root.
    return node && node->data(0, kRootRole).toBool();
}

bool NavigationTree::isInSubtree(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    // The walk starts at the node itself, so a node counts as lying in its own subtree.
    for (const QTreeWidgetItem *n = node; n; n = n->parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

void NavigationTree::setWaitingForDestination(bool waiting)
{
    if (waiting)
        viewport()->setCursor(Qt::WhatsThisCursor);
    else
        viewport()->unsetCursor();
}

void NavigationTree::mousePressEvent(QMouseEvent *event)
{
    // The base class handles selection first. The right button then makes the node under the
    // pointer current and asks for its menu; a press on empty space asks for nothing.
    zxTreeView::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QTreeWidgetItem *node = itemAt(event->position().toPoint());
    if (node) {
        setCurrentItem(node);
        emit nodeMenuRequested(node, event->globalPosition().toPoint());
    }
}

void NavigationTree::contextMenuEvent(QContextMenuEvent *event)
{
    // The right button opens the menu on its press; the menu key opens it on the current node.
    if (event->reason() != QContextMenuEvent::Keyboard || !currentItem())
        return;
    // With the menu key the menu opens at the centre of the current row, mapped from viewport to
    // screen coordinates.
    const QRect cell = visualItemRect(currentItem());
    emit nodeMenuRequested(currentItem(), viewport()->mapToGlobal(cell.center()));
}

void NavigationTree::dragMoveEvent(QDragMoveEvent *event)
{
    // A drag is accepted only when it comes from this tree and is over a node.
    if (event->source() == this && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NavigationTree::dropEvent(QDropEvent *event)
{
    // The tree never moves nodes itself: the main window decides and reloads.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *dragged = currentItem();
    // Ignoring the action while accepting the event keeps the view from moving the item. The
    // dragged node is taken as the current one.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && target && dragged)
        emit nodeDropped(dragged, target);
}

QString storeUnitKey(int rootId, int id)
{
    // For example, rootId 7 and id 42 give "-0000000007" + "42", that is "-000000000742".
    return QStringLiteral("-") + QStringLiteral("%1").arg(rootId, 10, 10, QLatin1Char('0')) + QString::number(id);
}

NodeChoice decodeNode(TreeMode mode, const QString &key, const QString &caption, const QString &tag)
{
    NodeChoice c;
    c.nodeFlag = tag.toInt();
    const bool store = mode == TreeMode::Store;
    if (store) {
        const int open = caption.lastIndexOf(QStringLiteral(" ("));
        // Keeps the text up to and including the space before the bracket, so "Kho A (5)" gives
        // "Kho A ". A store caption with no bracket gives an empty name.
        c.nodeName = open >= 0 ? caption.left(open + 1) : QString();
    } else {
        c.nodeName = caption;
    }
    bool numeric = false;
    // More than 11 characters means at least one id digit follows the padded root. For
    // "-000000000742", storeRootId is "7" and nodeId is "42".
    if (store && key.startsWith(QLatin1Char('-')) && key.size() > 11) {
        bool rootOk = false;
        const qlonglong root = key.mid(1, 10).toLongLong(&rootOk);
        const qlonglong id = key.mid(11).toLongLong(&numeric);
        numeric = numeric && rootOk;
        if (numeric) {
            c.storeRootId = QString::number(root);
            c.nodeId = QString::number(id);
        }
    } else {
        const qlonglong id = key.toLongLong(&numeric);
        if (numeric)
            c.nodeId = QString::number(id);
    }
    // Only a positive numeric id counts as a unit. A non-numeric key stays as the nodeId in the
    // store tree (for example "^" or "LO"); in other trees the nodeId becomes "0".
    c.isUnit = numeric && c.nodeId.toLongLong() > 0;
    if (!numeric)
        c.nodeId = store ? key : QStringLiteral("0");
    return c;
}

QString rootCaption(TreeMode mode)
{
    switch (mode) {
    case TreeMode::Store:
        return QStringLiteral("Kho vật tư thiết bị");
    case TreeMode::Staff:
        return QStringLiteral("Hồ sơ cán bộ - giảng viên ");
    case TreeMode::Training:
        return QStringLiteral("Hệ thống tổ chức đào tạo");
    case TreeMode::Room:
        return QStringLiteral("Hệ thống phòng học");
    default:
        // Modes other than the four organization trees get an empty root caption.
        return {};
    }
}

void loadOrganizationTree(NavigationTree &tree)
{
    const bool store = tree.mode() == TreeMode::Store;
    // Updates stay off during the rebuild and are turned back on at both exits.
    tree.setUpdatesEnabled(false);
    tree.clear();
    QTreeWidgetItem *root = tree.addRoot(QStringLiteral("^"), rootCaption(tree.mode()));

    Database *db = openedDatabase();
    if (!db) {
        tree.setUpdatesEnabled(true);
        return;
    }
    // Every unit in one read; children hang under their parent whatever their kind and flag.
    auto units = readTreeUnits(*db);
    if (!units)
        showReadError(units.error());
    const QHash<QString, int> counts = store ? shownAssetCounts(*db, AssetCountKey::Unit) : QHash<QString, int>();
    QHash<int, QTreeWidgetItem *> nodes;
    for (const TreeUnit &unit : unitsInTreeOrder(units ? units.value() : QList<TreeUnit>(), tree.unitKind())) {
        const QString key = store ? storeUnitKey(unit.rootId, unit.id) : QString::number(unit.id);
        const QString caption = store ? withCount(unit.name, counts.value(QString::number(unit.id))) : unit.name;
        // Nodes are indexed by unit id so later units find their parent. A unit whose parent has
        // no node here hangs under the root.
        nodes.insert(unit.id, tree.addUnit(nodes.value(unit.parentId, root), key, caption, unit.id));
    }

    tree.setNodeExpanded(root);
    // The category branch is added after the units, as the last root.
    if (store)
        addCategoryBranch(tree, *db);
    tree.setUpdatesEnabled(true);
}

} // namespace qlts
