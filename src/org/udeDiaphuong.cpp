/*
 * Window for the locality catalogue, shown as an outline whose indent comes from each code. load
 * reads every locality, fills the grid, and remembers each row's id with the code and version it
 * was read with. save sends only new or changed rows, each with those remembered values, so
 * saveLocalities can name the rows another seat changed. A deletion reaches the database at once,
 * by code. After a save, the first open student list is told to refill its localities.
 */
#include "udeDiaphuong.h"

#include "CatalogueStore.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "shell/Rights.h"

#include <QApplication>
#include <QMetaObject>

namespace qlts {

namespace {

// Grid columns are counted from 1, in the order addColumn adds them.
constexpr int ColCode = 1;
constexpr int ColName = 2;

HelperService &helper()
{
    return *Session::current().helper;
}

// The first open student list takes the new localities into its drop-down list.
void refillStudentListLocalities()
{
    // Scans every widget of the application for the tag the student list sets. The method is only
    // invoked when it exists, and the scan stops at the first match.
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->property("tag").toString() == QLatin1String("LISTSV")
            && w->metaObject()->indexOfMethod("refillLocalities()") >= 0) {
            QMetaObject::invokeMethod(w, "refillLocalities");
            return;
        }
    }
}

} // namespace

udeDiaphuong::udeDiaphuong(QWidget *owner)
    : CatalogueWindow(QString::fromLatin1(MenuKey), QStringLiteral("Danh mục địa phương"), 140, owner)
{
    setObjectName(QStringLiteral("udeDiaphuong"));
    zxSheet *g = grid();
    g->clear(true);
    g->addColumn(QStringLiteral("ma"), QStringLiteral("Mã"), 2, SheetAlign::Left, -1, 120, true, 0, {}, 102,
                 SheetType::Text, 8, true);
    g->addColumn(QStringLiteral("ten"), QStringLiteral("Tên gọi"), 2, SheetAlign::Left, -1, 100, true, 0, {}, 102,
                 SheetType::Text, 50);
    // The outline lets a row with indented rows under it be collapsed.
    g->setOutlineMode(true);
    addButton(QStringLiteral("save"), QStringLiteral("&Lưu"), QStringLiteral("Lưu danh mục"), RightEdit,
              [this] { save(); });
    addButton(QStringLiteral("insert"), QStringLiteral("C&hèn"), QStringLiteral("Chèn dòng vào trước dòng hiện thời"),
              RightEdit, [this] { insertRow(); });
    addButton(QStringLiteral("delete"), QStringLiteral("&Xóa"), QStringLiteral("Xóa dòng thông tin"), RightDelete,
              [this] { deleteRow(); });
    addButton(QStringLiteral("close"), QStringLiteral("X&ong"), QStringLiteral("Đóng cửa sổ"), 0, [this] { close(); });
    applyUserRights();
    load();
}

void udeDiaphuong::load()
{
    Session &s = Session::current();
    // With no connection, one is opened first; nothing is read when that fails.
    if (!s.db && !openConnection())
        return;
    auto rows = readLocalities(*s.db);
    if (!rows) {
        showReadError(rows.error());
        return;
    }
    zxSheet *g = grid();
    // Redraw is off while rows are added and back on at the end, except when the read fails.
    g->setRedraw(false);
    g->clear();
    m_stored.clear();
    const QList<Locality> &list = rows.value();
    // Progress is begun only when there are rows, and ended under the same test, so begin and end
    // stay paired.
    if (!list.isEmpty())
        helper().beginProgress(int(list.size()));
    for (const Locality &l : list) {
        // The row's data holds the locality id. save and deleteRow use it to find the row in
        // m_stored.
        const int r = g->addRow(-1, {}, l.id);
        g->setCellText(r, ColCode, l.code);
        g->setCellText(r, ColName, l.name);
        g->setCellIndent(r, 1, localityIndent(l.code));
        // Freshly read rows are marked unchanged so that save skips them.
        g->setRowChanged(r, false);
        m_stored.insert(l.id, {l.code, l.version});
        helper().advanceProgress();
    }
    if (!list.isEmpty())
        helper().endProgress();
    // Only the provinces show until the user opens them.
    for (int r = 1; r <= g->rows(); ++r) {
        if (g->hasChildRows(r))
            g->setRowCollapsed(r, true);
    }
    g->setRedraw(true);
}

void udeDiaphuong::insertRow()
{
    zxSheet *g = grid();
    const int r = g->row();
    // Without a current row (an empty catalogue, the first province) the row goes at the end; the
    // rows after it come from Down on the last row, as in the other catalogues.
    if (r < 1) {
        g->selectCell(g->appendUserRow(), ColCode);
        return;
    }
    // The new row copies the current row's indent. Inserting before a district gives another
    // district-level row.
    const int indent = g->cellIndent(r, 1);
    const int added = g->addRow(r);
    g->setCellIndent(added, 1, indent);
    g->setRow(added);
}

void udeDiaphuong::deleteRow()
{
    zxSheet *g = grid();
    const int r = g->row();
    if (r < 1) {
        showError(QStringLiteral("Cần xác định dòng muốn xóa !"));
        return;
    }
    if (g->hasChildRows(r)) {
        showError(QStringLiteral("Cần xóa các dữ liệu cấp dưới trước!"));
        return;
    }
    if (!askQuestion(QStringLiteral("Chắc chắn xóa dữ liệu về địa phương hành chính này")))
        return;
    // A row with no code is removed from the grid only.
    const QString code = g->cellText(r, ColCode);
    if (!code.isEmpty()) {
        if (Status s = deleteLocality(*Session::current().db, code); !s) {
            showError(s.error().line(QStringLiteral("delete")));
            return;
        }
    }
    // The row's id entry goes from m_stored; an id that is not there changes nothing.
    m_stored.remove(g->rowData(r));
    g->removeRow(r);
}

bool udeDiaphuong::save()
{
    zxSheet *g = grid();
    // Ends any open edit so that the typed text is in the cell before the rows are read.
    if (g->isEditing())
        g->endEdit();
    QList<LocalityLine> lines;
    for (int r = 1; r <= g->rows(); ++r)
        lines.append({g->cellText(r, ColCode).trimmed(), g->cellText(r, ColName)});
    if (const QString refusal = checkLocalities(lines); !refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    // Rows read and left as they were are not written again: another seat may have changed them.
    QList<LocalityEdit> edits;
    QList<int> editRows;
    for (int r = 1; r <= g->rows(); ++r) {
        // A row with an empty code is skipped. So is a stored row (id > 0) that is unchanged. New
        // rows are always sent.
        if (lines[r - 1].code.isEmpty() || (g->rowData(r) > 0 && !g->rowChanged(r)))
            continue;
        // A new row finds no entry and gets an empty stored code and version 0.
        const Stored stored = m_stored.value(g->rowData(r));
        edits.append({g->rowData(r), stored.code, lines[r - 1].code, lines[r - 1].name, stored.version});
        editRows.append(r);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    helper().beginProgress(int(edits.size()));
    auto saved = saveLocalities(*Session::current().db, edits);
    helper().endProgress();
    QApplication::restoreOverrideCursor();
    if (!saved) {
        showDatabaseError(saved.error(), QStringLiteral("save"));
        return false;
    }
    // `saved` holds the indexes into `edits` that another seat changed. The list is read again
    // when nothing was refused or the user agrees, and the result is true only when nothing was
    // refused.
    if (saved->isEmpty() || offerToReload(edits, saved.value())) {
        load();
        refillStudentListLocalities();
        return saved->isEmpty();
    }
    // The user keeps the rows another seat changed as typed; the others are saved.
    for (int i = 0; i < edits.size(); ++i) {
        if (saved->contains(i))
            continue;
        g->setRowChanged(editRows[i], false);
        if (auto it = m_stored.find(edits[i].id); it != m_stored.end() && edits[i].code == edits[i].storedCode)
            ++it->version;
    }
    refillStudentListLocalities();
    return false;
}

bool udeDiaphuong::offerToReload(const QList<LocalityEdit> &edits, const QList<int> &changedElsewhere)
{
    QStringList names;
    // Each refused edit is named as "code - name" on a line of its own.
    for (int i : changedElsewhere)
        names << edits[i].code + QStringLiteral(" - ") + edits[i].name;
    return askQuestion(QStringLiteral("Địa phương sau đã được người khác thay đổi sau khi bạn đọc danh mục nên chưa "
                                      "được lưu:\n")
                       + names.join(QLatin1Char('\n'))
                       + QStringLiteral("\nĐọc lại từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên dòng này)?"));
}

} // namespace qlts
