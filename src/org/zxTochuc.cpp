/*
 * A dialog that edits one unit's name and note and picks the sibling the unit should stand before.
 * Loading reads the unit's record, parent and kind, then fills the position combo with the units
 * the store returns as its siblings, keyed by id. Saving sends everything to the store in one
 * call, which reports whether the unit moved. The dialog then renames the navigation tree node,
 * and moves it if needed, before logging the button and closing.
 */
#include "zxTochuc.h"

#include "data/ActivityLog.h"
#include "data/OrgStore.h"
#include "grid/zxControls.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"
#include "shell/NavigationTree.h"
#include "shell/WindowRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlts {

namespace {

const QString kSave = QStringLiteral("Lưu");
const QString kDone = QStringLiteral("Xong");

} // namespace

zxTochuc::zxTochuc(NavigationTree *tree, int unitId, int flag, QWidget *owner)
    : QDialog(owner), m_tree(tree), m_id(unitId), m_flag(flag)
{
    setObjectName(QStringLiteral("zxTochuc"));
    setWindowTitle(QStringLiteral("Thông tin tổ chức"));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(50);
    m_note = new QLineEdit(this);
    m_note->setMaxLength(50);
    m_position = new zxTxCombo(this);
    m_position->setEditable(false);
    // The filter lets Delete clear the chosen position.
    m_position->installEventFilter(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tên bộ phận:"), m_name);
    form->addRow(QStringLiteral("Ghi chú:"), m_note);
    form->addRow(QStringLiteral("Vị trí trước:"), m_position);

    auto *saveButton = new QPushButton(kSave, this);
    saveButton->setToolTip(QStringLiteral("Lưu thông tin"));
    saveButton->setDefault(true);
    auto *doneButton = new QPushButton(kDone, this);
    doneButton->setToolTip(QStringLiteral("Đóng cửa sổ"));
    doneButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(doneButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &zxTochuc::save);
    connect(doneButton, &QPushButton::clicked, this, &zxTochuc::finish);
    // The tree's kind is used when it is non-zero; with no tree, or a kind of 0, load takes the
    // kind from the unit's record.
    m_kind = tree ? tree->unitKind() : 0;
    load();
}

// When the unit is not found, the fields stay empty and m_parent stays 0.
void zxTochuc::load()
{
    Session &s = Session::current();
    if (!s.db && !openConnection())
        return;
    auto unit = unitRecord(*s.db, m_id);
    if (!unit) {
        showReadError(unit.error());
        return;
    }
    Recordset &rs = unit.value();
    if (rs.empty())
        return;
    rs.moveFirst();
    // The name as read is kept so that updateTree renames the node only when the name changed.
    m_openedName = rs.text(QStringLiteral("TenDV"));
    m_name->setText(m_openedName);
    m_note->setText(rs.text(QStringLiteral("GhiChu")));
    m_parent = rs.integer(QStringLiteral("macha"));
    if (m_kind == 0)
        m_kind = rs.integer(QStringLiteral("loai"));

    // The siblings in the same tree, in their order.
    auto siblings = siblingUnits(*s.db, m_parent, m_kind, m_id);
    if (!siblings) {
        showReadError(siblings.error());
        return;
    }
    for (const UnitName &sibling : siblings.value())
        m_position->addItem(sibling.name, -1, false, -1, QString::number(sibling.id), QString::number(sibling.id));
    m_position->setCurrentIndex(-1);
}

// Delete in the position list clears the choice, which save then sends as before = 0.
bool zxTochuc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_position && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        m_position->setCurrentIndex(-1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QList<int> zxTochuc::newOrder(const QList<int> &siblings, int unit, int before)
{
    return unitOrderBefore(siblings, unit, before);
}

void zxTochuc::logButton(const QString &caption)
{
    writeLog(windowTitle() + QStringLiteral(" -> ") + caption);
}

// Refuses a non-positive id and an empty name; for example, "  " trims to empty and is refused.
// With no position chosen, before is 0.
bool zxTochuc::save()
{
    const QString name = m_name->text().trimmed();
    if (m_id <= 0)
        return false;
    if (name.isEmpty()) {
        showError(QStringLiteral("Tên bộ phận không được để trống"));
        return false;
    }
    const int before = m_position->currentIndex() >= 0 ? m_position->itemKey(m_position->currentIndex()).toInt() : 0;
    Session &s = Session::current();
    if (!s.db && !openConnection())
        return false;
    auto saved = saveUnit(*s.db, {m_id, m_parent, m_flag, m_kind, name, m_note->text(), before});
    if (!saved) {
        showError(saved.error().text + QStringLiteral(" (") + saved.error().number
                  + QStringLiteral("-zxTochuc)-luudulieu"));
        return false;
    }
    // The store reports whether the order changed; only then does updateTree move the node.
    const bool moved = saved.value();
    updateTree(moved);
    logButton(kSave);
    accept();
    return true;
}

void zxTochuc::updateTree(bool moved)
{
    // m_tree is a QPointer, so it reads null once the tree is destroyed, and nothing is updated.
    if (!m_tree)
        return;
    QTreeWidgetItem *node = m_tree->findUnit(m_id);
    if (!node)
        return;
    const QString name = m_name->text().trimmed();
    if (name != m_openedName) {
        // The store tree keeps the asset count after the name.
        const QString caption = zxTreeView::nodeText(node);
        // In the store tree a caption such as "Kho A (12)" keeps " (12)" after the new name; in
        // other trees the caption becomes the name alone.
        const int count = caption.lastIndexOf(QStringLiteral(" ("));
        const bool store = m_tree->mode() == TreeMode::Store && count >= 0;
        zxTreeView::setNodeText(node, store ? name + caption.mid(count) : name);
    }
    if (!moved)
        return;
    const int before = m_position->itemKey(m_position->currentIndex()).toInt();
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *beforeNode = m_tree->findUnit(before);
    // The node moves only when the chosen sibling sits under the same parent. The node is taken
    // out first, so indexOfChild(beforeNode) gives the slot as it is after removal. The current
    // selection is restored because the node was taken out.
    if (parent && beforeNode && beforeNode->parent() == parent) {
        const bool wasCurrent = m_tree->currentItem() == node;
        parent->takeChild(parent->indexOfChild(node));
        parent->insertChild(parent->indexOfChild(beforeNode), node);
        if (wasCurrent)
            m_tree->setCurrentItem(node);
    }
    m_tree->setNodeExpanded(node);
}

// Logs the button, then closes without saving.
void zxTochuc::finish()
{
    logButton(kDone);
    reject();
}

} // namespace qlts
