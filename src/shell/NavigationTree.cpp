#include "NavigationTree.h"

#include "platform/Access.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QMultiHash>
#include <QSet>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace qlts {

namespace {

constexpr int kRootRole = Qt::UserRole + 20;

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

struct UnitRow {
    int id;
    QString name;
};

// Asset counts per value of one column of udeVatTu, in one pass.
QHash<QString, int> assetCounts(const QString &column, bool leaveOutComponents)
{
    QHash<QString, int> counts;
    Recordset rs;
    const QString where = leaveOutComponents ? QStringLiteral(" where (MaCT = '' or MaCT is null)") : QString();
    if (!getrecord(rs,
                   QStringLiteral("select ") + column + QStringLiteral(" as k, COUNT(Id) as SL from udeVatTu") + where
                       + QStringLiteral(" group by ") + column))
        return counts;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        counts[rs.text(QStringLiteral("k")).trimmed()] += rs.integer(QStringLiteral("SL"));
    return counts;
}

QString withCount(const QString &name, int count)
{
    return name + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
}

void addCategoryBranch(NavigationTree &tree)
{
    QTreeWidgetItem *root = tree.addRoot(QStringLiteral("^LO"), QStringLiteral("Loại vật tư"));
    const QHash<QString, int> counts = assetCounts(QStringLiteral("MaLoai"), false);
    QTreeWidgetItem *none = tree.addNode(root, 0, QStringLiteral("LO"),
                                         QStringLiteral("*Chưa phân loại (") + QString::number(counts.value(QString()))
                                             + QStringLiteral(")"));
    none->setIcon(0, closedIcon());
    Recordset rs;
    if (!getrecord(rs,
                   QStringLiteral("select * from udeTieuthuc where substring(ma, 1, 2) = 'LO' and len(ma) > 2 "
                                  "order by ten")))
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("ma")).trimmed();
        QTreeWidgetItem *node =
            tree.addNode(root, 0, code, withCount(rs.text(QStringLiteral("ten")), counts.value(code)));
        node->setIcon(0, closedIcon());
    }
}

} // namespace

NavigationTree::NavigationTree(TreeMode mode, QWidget *parent) : zxTreeView(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("tree_") + treeModeName(mode));
    setTag(treeModeName(mode));
    if (mode == TreeMode::Store) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }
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
    root->setData(0, kRootRole, true);
    return root;
}

QTreeWidgetItem *NavigationTree::addUnit(QTreeWidgetItem *parent, const QString &key, const QString &caption, int id)
{
    QTreeWidgetItem *node = addNode(parent, 0, key, caption, 74, 75, false, QStringLiteral("0"));
    setNodeData(node, id);
    node->setIcon(0, closedIcon());
    return node;
}

void NavigationTree::refreshAssetCounts()
{
    if (m_mode != TreeMode::Store)
        return;
    const QHash<QString, int> byBranch = assetCounts(QStringLiteral("MaDV"), true);
    const QHash<QString, int> byCategory = assetCounts(QStringLiteral("MaLoai"), false);
    for (int i = 0; i < nodeCount(); ++i) {
        QTreeWidgetItem *node = nodeAt(i);
        if (isRoot(node))
            continue;
        const QString caption = nodeText(node);
        const int open = caption.lastIndexOf(QStringLiteral(" ("));
        if (open < 0 || !caption.endsWith(QLatin1Char(')')))
            continue;
        const QString key = nodeKey(node);
        int count = 0;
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
    return node && node->data(0, kRootRole).toBool();
}

bool NavigationTree::isInSubtree(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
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
    const QRect cell = visualItemRect(currentItem());
    emit nodeMenuRequested(currentItem(), viewport()->mapToGlobal(cell.center()));
}

void NavigationTree::dragMoveEvent(QDragMoveEvent *event)
{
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
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (event->source() == this && target && dragged)
        emit nodeDropped(dragged, target);
}

QString storeUnitKey(int rootId, int id)
{
    return QStringLiteral("-") + QStringLiteral("%1").arg(rootId, 10, 10, QLatin1Char('0')) + QString::number(id);
}

NodeChoice decodeNode(TreeMode mode, const QString &key, const QString &caption, const QString &tag)
{
    NodeChoice c;
    c.nodeFlag = tag.toInt();
    const bool store = mode == TreeMode::Store;
    if (store) {
        const int open = caption.lastIndexOf(QStringLiteral(" ("));
        c.nodeName = open >= 0 ? caption.left(open + 1) : QString();
    } else {
        c.nodeName = caption;
    }
    bool numeric = false;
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
        return {};
    }
}

void loadOrganizationTree(NavigationTree &tree)
{
    const bool store = tree.mode() == TreeMode::Store;
    tree.setUpdatesEnabled(false);
    tree.clear();
    QTreeWidgetItem *root = tree.addRoot(QStringLiteral("^"), rootCaption(tree.mode()));

    // Every unit in one read; children hang under their parent whatever their kind and flag.
    Recordset rs;
    QMultiHash<int, UnitRow> children;
    QList<UnitRow> top;
    if (getrecord(rs, QStringLiteral("select id, macha, tendv, stt, luu, loai from udeTochuc order by stt, id"))) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const UnitRow row{rs.integer(QStringLiteral("id")), rs.text(QStringLiteral("tendv"))};
            const int parent = rs.integer(QStringLiteral("macha"));
            if (parent == 0) {
                if (rs.integer(QStringLiteral("loai")) == tree.unitKind() && rs.integer(QStringLiteral("luu")) == 0)
                    top.append(row);
            } else {
                children.insert(parent, row);
            }
        }
    }
    const QHash<QString, int> counts = store ? assetCounts(QStringLiteral("MaDV"), true) : QHash<QString, int>();

    QSet<int> placed; // a damaged parent chain that loops is shown once, not forever
    std::function<void(QTreeWidgetItem *, const UnitRow &, int)> add = [&](QTreeWidgetItem *parent, const UnitRow &row,
                                                                           int rootId) {
        if (placed.contains(row.id))
            return;
        placed.insert(row.id);
        const QString key = store ? storeUnitKey(rootId, row.id) : QString::number(row.id);
        const QString caption = store ? withCount(row.name, counts.value(QString::number(row.id))) : row.name;
        QTreeWidgetItem *node = tree.addUnit(parent, key, caption, row.id);
        QList<UnitRow> under = children.values(row.id);
        std::reverse(under.begin(), under.end()); // QMultiHash gives the last inserted first
        for (const UnitRow &child : under)
            add(node, child, rootId);
    };
    for (const UnitRow &row : top)
        add(root, row, row.id);

    tree.setNodeExpanded(root);
    if (store)
        addCategoryBranch(tree);
    tree.setUpdatesEnabled(true);
}

} // namespace qlts
