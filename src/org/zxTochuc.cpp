#include "zxTochuc.h"

#include "data/ActivityLog.h"
#include "grid/zxControls.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"
#include "shell/NavigationTree.h"
#include "shell/OrganizationUnits.h"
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

Status execOn(Database &db, const QString &sql, const QVariantList &params)
{
    auto r = db.exec(sql, params);
    return r ? Status() : Status(r.error());
}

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
    m_kind = tree ? tree->unitKind() : 0;
    load();
}

void zxTochuc::load()
{
    Recordset rs;
    if (!getrecord(rs, QStringLiteral("select * from udeTochuc where id = ?"), {m_id}) || rs.empty())
        return;
    rs.moveFirst();
    m_openedName = rs.text(QStringLiteral("TenDV"));
    m_name->setText(m_openedName);
    m_note->setText(rs.text(QStringLiteral("GhiChu")));
    m_parent = rs.integer(QStringLiteral("macha"));
    if (m_kind == 0)
        m_kind = rs.integer(QStringLiteral("loai"));

    // The siblings in the same tree, in their order.
    Recordset siblings;
    if (!getrecord(
            siblings,
            QStringLiteral("select id, tendv from udeTochuc where COALESCE(macha, 0) = ? and loai = ? and id <> ? "
                           "order by stt, id"),
            {m_parent, m_kind, m_id}))
        return;
    for (siblings.moveFirst(); !siblings.eof(); siblings.moveNext())
        m_position->addItem(siblings.text(QStringLiteral("tendv")), -1, false, -1, siblings.text(QStringLiteral("id")),
                            siblings.text(QStringLiteral("id")));
    m_position->setCurrentIndex(-1);
}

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
    QList<int> out;
    for (int id : siblings) {
        if (id == unit)
            continue;
        if (id == before)
            out.append(unit);
        out.append(id);
    }
    return out;
}

void zxTochuc::logButton(const QString &caption)
{
    writeLog(windowTitle() + QStringLiteral(" -> ") + caption);
}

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
    Database &db = *s.db;
    bool moved = false;
    const Status st = db.transaction([&]() -> Status {
        int position = 0;
        if (before > 0) {
            auto q = db.query(
                QStringLiteral("select id from udeTochuc where COALESCE(macha, 0) = ? and COALESCE(luu, 0) = ? "
                               "and loai = ? and id <> ? order by stt, id"),
                {m_parent, m_flag, m_kind, m_id});
            if (!q)
                return q.error();
            QList<int> siblings;
            while (q->next())
                siblings.append(q->value(0).toInt());
            const QList<int> order = newOrder(siblings, m_id, before);
            for (int i = 0; i < order.size(); ++i) {
                if (order[i] == m_id) {
                    position = i + 1;
                    continue;
                }
                if (Status u =
                        execOn(db, QStringLiteral("update udeTochuc set stt = ? where id = ?"), {i + 1, order[i]});
                    !u)
                    return u;
            }
        }
        moved = position > 0;
        if (moved)
            return execOn(db, QStringLiteral("update udeTochuc set TenDV = ?, GhiChu = ?, stt = ? where id = ?"),
                          {name, m_note->text(), position, m_id});
        return execOn(db, QStringLiteral("update udeTochuc set TenDV = ?, GhiChu = ? where id = ?"),
                      {name, m_note->text(), m_id});
    });
    if (!st) {
        showError(st.error().text + QStringLiteral(" (") + st.error().number + QStringLiteral("-zxTochuc)-luudulieu"));
        return false;
    }
    updateTree(moved);
    logButton(kSave);
    accept();
    return true;
}

void zxTochuc::updateTree(bool moved)
{
    if (!m_tree)
        return;
    QTreeWidgetItem *node = m_tree->findUnit(m_id);
    if (!node)
        return;
    const QString name = m_name->text().trimmed();
    if (name != m_openedName) {
        // The store tree keeps the asset count after the name.
        const QString caption = zxTreeView::nodeText(node);
        const int count = caption.lastIndexOf(QStringLiteral(" ("));
        const bool store = m_tree->mode() == QLatin1String("kho") && count >= 0;
        zxTreeView::setNodeText(node, store ? name + caption.mid(count) : name);
    }
    if (!moved)
        return;
    const int before = m_position->itemKey(m_position->currentIndex()).toInt();
    QTreeWidgetItem *parent = node->parent();
    QTreeWidgetItem *beforeNode = m_tree->findUnit(before);
    if (parent && beforeNode && beforeNode->parent() == parent) {
        const bool wasCurrent = m_tree->currentItem() == node;
        parent->takeChild(parent->indexOfChild(node));
        parent->insertChild(parent->indexOfChild(beforeNode), node);
        if (wasCurrent)
            m_tree->setCurrentItem(node);
    }
    m_tree->setNodeExpanded(node);
}

void zxTochuc::finish()
{
    logButton(kDone);
    reject();
}

} // namespace qlts
