/*
 * Lets the user pick the store branch that new assets are saved into. storeBranches reads the
 * store units from the opened database in tree order, and the constructor builds a tree from them
 * whose items carry each branch id in Qt::UserRole. chosenBranch and chooseBranch read and set the
 * current item by that id, and ask shows the dialog modally and returns the chosen id, or 0 when
 * the user cancels.
 */
#include "StoreBranchPrompt.h"

#include "data/OrgStore.h"
#include "platform/Access.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlts {

namespace {
constexpr int StoreUnitKind = 1; // udeTochuc.loai of the store's units
}

QList<StoreBranch> storeBranches()
{
    // With no opened database the list is empty; a failed read shows its error and also gives an
    // empty list.
    Database *db = openedDatabase();
    if (!db)
        return {};
    auto units = readTreeUnits(*db);
    if (!units) {
        showReadError(units.error());
        return {};
    }
    QList<StoreBranch> out;
    for (const TreeUnit &unit : unitsInTreeOrder(units.value(), StoreUnitKind))
        out.append({unit.id, unit.name, unit.parentId});
    return out;
}

StoreBranchPrompt::StoreBranchPrompt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StoreBranchPrompt"));
    setWindowTitle(QStringLiteral("Chọn nhánh kho"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tài sản mới được lưu vào nhánh kho:")));
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    // Parents come before their children, so a child's parent item is already here; a parentId of
    // 0, or one not yet seen, makes a top-level item.
    QHash<int, QTreeWidgetItem *> items;
    for (const StoreBranch &b : storeBranches()) {
        QTreeWidgetItem *parentItem = items.value(b.parentId);
        auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
        item->setText(0, b.name);
        item->setData(0, Qt::UserRole, b.id);
        items.insert(b.id, item);
    }
    m_tree->expandAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Chọn"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Hủy"));
    // Select stays disabled until an item is current, so accepting always has a branch to return.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [buttons](QTreeWidgetItem *item) { buttons->button(QDialogButtonBox::Ok)->setEnabled(item != nullptr); });
    // A double-click accepts with the clicked item already current.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 420);
}

int StoreBranchPrompt::chosenBranch() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Item data is read back as the branch id; 0 when nothing is current.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void StoreBranchPrompt::chooseBranch(int id)
{
    // Walks every item; an id that matches none leaves the current item unchanged.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == id) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

int StoreBranchPrompt::ask(QWidget *parent)
{
    StoreBranchPrompt prompt(parent);
    // A cancelled dialog gives 0 even if an item was current.
    return prompt.exec() == QDialog::Accepted ? prompt.chosenBranch() : 0;
}

} // namespace qlts
