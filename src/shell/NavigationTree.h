#pragma once

#include "grid/zxControls.h"
#include "platform/TreeMode.h"

#include <QHash>
#include <QString>

namespace qlts {

// One navigation tree of the main window's left panel: the store, staff, other-persons or rooms
// tree (or a student tree). Unit nodes show a folder that opens with the node; a right click on a
// node asks for the node menu; the store tree lets a unit be dragged onto another node.
class NavigationTree : public zxTreeView {
    Q_OBJECT
public:
    explicit NavigationTree(TreeMode mode, QWidget *parent = nullptr);

    TreeMode mode() const { return m_mode; }
    void setTag(const QString &tag);
    // udeTochuc.loai of the tree's units: 1 store, 2 staff, 3 other persons, 4 rooms; 0 otherwise.
    int unitKind() const;

    // A root: bold, with the root picture.
    QTreeWidgetItem *addRoot(const QString &key, const QString &caption);
    // A unit node: tag "0", the unit id as node data, a folder picture.
    QTreeWidgetItem *addUnit(QTreeWidgetItem *parent, const QString &key, const QString &caption, int id);
    // The node whose data is the unit id (the store tree's keys carry the top-level unit as well).
    QTreeWidgetItem *findUnit(int id) const;
    // The store tree's counts in brackets (assets of each branch, of each category) read again,
    // after the register changed them.
    void refreshAssetCounts();
    static bool isRoot(const QTreeWidgetItem *node);
    // True when `node` is `ancestor` or lies under it.
    static bool isInSubtree(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor);

    // The pointer the tree shows while codes wait for a destination unit.
    void setWaitingForDestination(bool waiting);

signals:
    void nodeMenuRequested(QTreeWidgetItem *node, const QPoint &globalPos);
    void nodeDropped(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TreeMode m_mode;
};

// Store tree keys: "-" + the top-level unit's id padded with zeros to ten digits + the unit's id.
QString storeUnitKey(int rootId, int id);

// The current-node values a node gives (the node-choice rule of the trees).
struct NodeChoice {
    QString nodeId;
    QString nodeName;
    QString storeRootId;
    int nodeFlag = 0;
    bool isUnit = false; // the node is a unit of udeTochuc (nodeId is its id)
};
NodeChoice decodeNode(TreeMode mode, const QString &key, const QString &caption, const QString &tag);

// (Re)builds a tree from udeTochuc: the root, the top-level units of the tree's kind that are in
// use, and under each unit all its children, in order. The store tree shows the asset count of each
// unit (components left out) and adds the category branch.
void loadOrganizationTree(NavigationTree &tree);

// Caption of the root of each organization tree.
QString rootCaption(TreeMode mode);

} // namespace qlts
