/*
 * Edits the criteria catalogue one group at a time in a grid. Choosing a group asks whether to
 * save pending edits, then relabels and shows or hides columns for that group. It then reads the
 * group's items into rows: each row's data is the item id, and the version each id was read with
 * goes into m_versions. Saving collects every row that has a code and runs the group check, then
 * writes only new rows and rows marked changed. Rows that another user changed are reported, then
 * either reread or left as typed. Deleting and code changes go to the database one row at a time.
 * m_changed tracks unsaved edits and drives the save question when the group changes or the window
 * closes.
 */
#include "udeTieuThuc.h"

#include "CatalogueStore.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "shell/Rights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Grid column indices in the order the constructor adds the columns; loops below treat rows as
// counted from 1 up to rows().
constexpr int ColCode = 1;
constexpr int ColName = 2;
constexpr int ColWeight = 3;
constexpr int ColDefault = 4;
constexpr int ColWearClass = 5;
// What the name column leaves to the code, weight and default columns.
constexpr int NameOffset = 120;

const QString kSaveQuestion = QStringLiteral("Dữ liệu có thay đổi. Có lưu lại hay không ?");

// Compares a group code against a short literal list. An empty group matches none, so with no
// group chosen setCaptions hides the weight and default columns.
bool inGroups(const QString &group, std::initializer_list<const char *> groups)
{
    for (const char *g : groups) {
        if (group == QLatin1String(g))
            return true;
    }
    return false;
}

// A weight shows as its number; 0 shows nothing. A negative weight (none of the groups uses one)
// shows as well, so that saving the row keeps it.
QString weightText(double weight)
{
    return weight == 0 ? QString() : QString::number(weight);
}

// Dereferences the session's main connection as it stands; unlike loadGroups it does not call
// openConnection first, so it expects a connection already open.
Database &db()
{
    return *Session::current().db;
}

} // namespace

// Builds the group combo and code label above the grid and defines the five columns. It wires the
// class list editor and the grid signals, then adds buttons under their rights. Rights and
// captions are applied before the groups are read, so the window starts with no group and only the
// code and name columns shown.
udeTieuThuc::udeTieuThuc(QWidget *owner)
    : CatalogueWindow(QString::fromLatin1(MenuKey), QStringLiteral("Danh mục tiêu thức"), NameOffset, owner)
{
    setObjectName(QStringLiteral("udeTieuThuc"));
    m_groups = new zxTxCombo(this);
    m_groups->setObjectName(QStringLiteral("groups"));
    m_groups->setEditable(false);
    m_groups->setMinimumWidth(260);
    m_groupCode = new QLabel(this);
    auto *top = new QHBoxLayout;
    top->addWidget(m_groups);
    top->addWidget(new QLabel(QStringLiteral("Tiêu thức:"), this));
    top->addWidget(m_groupCode);
    top->addStretch(1);
    body()->insertLayout(0, top);

    zxSheet *g = grid();
    g->clear(true);
    g->addColumn(QStringLiteral("ma"), QStringLiteral("Mã"), 2, SheetAlign::Left, -1, 40, true, 0, {}, 102,
                 SheetType::Text, 6, true);
    g->addColumn(QStringLiteral("ten"), QStringLiteral("Tên gọi"), 2, SheetAlign::Left, -1, 100, true, 0, {}, 102,
                 SheetType::Text, 255);
    g->addColumn(QStringLiteral("trongso"), QStringLiteral("Trọng số"), 2, SheetAlign::Right, -1, -1, true, 0, {}, 102,
                 SheetType::Number);
    g->addColumn(QStringLiteral("defa"), QStringLiteral("Mặc định"), 2, SheetAlign::Right, -1, -1, true, 0, {}, 102,
                 SheetType::Mark);
    g->addColumn(QStringLiteral("maloaitscd"), QStringLiteral("Loại tài sản cố định"), 2, SheetAlign::Left, -1, 240,
                 true, 0, {}, 102, SheetType::List);
    // One hidden combo is the list editor for every class cell; chooseWearClass refills it each
    // time a cell drops down.
    m_classEditor = new zxTxCombo(g);
    m_classEditor->setObjectName(QStringLiteral("wearClasses"));
    m_classEditor->setEditable(false);
    m_classEditor->hide();
    connectOutsideEditors(*g, m_classEditor, nullptr);
    connect(g, &zxSheet::dropDown, this, &udeTieuThuc::chooseWearClass);
    // "(không thuộc loại nào)" leaves the cell empty.
    connect(g, &zxSheet::afterEdit, this, [this](int row, int col) {
        if (col == ColWearClass && grid()->cellTag(row, col).isEmpty())
            grid()->setCellText(row, col, QString());
    });
    // A stored item's code changes only through "Đổi mã": its cell takes no typing and is no Tab stop.
    g->setCellLock([this](int row, int col) { return col == ColCode && grid()->rowData(row) > 0; });
    // Any cell edit marks the window changed, which is what makes chooseGroup and reject ask about
    // saving.
    connect(g, &zxSheet::cellChanged, this, [this] { m_changed = true; });
    // The mark column is not typed in: a double click sets or clears the default mark.
    connect(g, &zxSheet::rowDblClick, this, [this](int row) {
        if (grid()->col() == ColDefault)
            toggleDefault(row);
    });
    // After loadGroups the index is -1, so a choice event with nothing selected is ignored.
    connect(m_groups, &zxTxCombo::itemChosen, this, [this] {
        if (m_groups->currentIndex() >= 0)
            chooseGroup(m_groups->itemKey(m_groups->currentIndex()));
    });

    // Delete needs RightDelete, the editing buttons need RightEdit, and close needs no right (0).
    addButton(QStringLiteral("delete"), QStringLiteral("Xóa"), QStringLiteral("Xóa dòng dữ liệu"), RightDelete,
              [this] { deleteRow(); });
    addButton(QStringLiteral("save"), QStringLiteral("Lưu"), QStringLiteral("Lưu danh mục"), RightEdit,
              [this] { save(); });
    addButton(QStringLiteral("changecode"), QStringLiteral("Đổi mã"), QStringLiteral("Thay đổi mã dữ liệu"), RightEdit,
              [this] { changeCode(); });
    addButton(QStringLiteral("generate"), QStringLiteral("Tạo mã"), QStringLiteral("Phát sinh mã khóa tự động"),
              RightEdit, [this] { generateCodes(); });
    addButton(QStringLiteral("close"), QStringLiteral("Xong"), QStringLiteral("Đóng cửa sổ"), 0, [this] { close(); });
    applyUserRights();
    setCaptions();
    loadGroups();
}

// Log lines name the window and the chosen group, as the window title, " -> " and the group's
// display name.
QString udeTieuThuc::logPrefix() const
{
    return windowTitle() + QStringLiteral(" -> ") + m_groups->currentText();
}

// Opens the main connection if there is none. Each group is listed by name with its code as the
// item key, and nothing is selected afterwards, so the user must pick a group.
void udeTieuThuc::loadGroups()
{
    Session &s = Session::current();
    if (!s.db && !openConnection())
        return;
    auto groups = readCriteriaGroups(*s.db);
    if (!groups) {
        showReadError(groups.error());
        return;
    }
    m_groups->clear();
    for (const Criterion &c : groups.value())
        m_groups->addItem(c.name, -1, false, -1, c.code);
    m_groups->setCurrentIndex(-1);
}

// Renames and shows columns by group code. For example, "HB" labels the name column "Mức học bổng"
// and shows the weight column as "Điểm"; "HS" gives "Hệ số" and "Năm". The default mark column
// appears only for the second list of codes.
void udeTieuThuc::setCaptions()
{
    zxSheet *g = grid();
    const bool scholarship = m_group == QLatin1String("HB");
    const bool conduct = m_group == QLatin1String("RL");
    const bool coefficient = m_group == QLatin1String("HS");
    g->setColumnHeader(QStringLiteral("ten"),
                       scholarship       ? QStringLiteral("Mức học bổng")
                           : conduct     ? QStringLiteral("Xếp loại")
                           : coefficient ? QStringLiteral("Hệ số")
                                         : QStringLiteral("Tên gọi"));
    g->setColumnHeader(QStringLiteral("trongso"),
                       scholarship || conduct ? QStringLiteral("Điểm")
                           : coefficient      ? QStringLiteral("Năm")
                                              : QStringLiteral("Trọng số"));
    g->setColumnVisible(QStringLiteral("trongso"),
                        inGroups(m_group, {"HS", "RL", "TO", "CO", "DO", "TH", "HB", "TU", "HT", "KD", "CD", "LD"}));
    g->setColumnVisible(QStringLiteral("defa"), inGroups(m_group, {"TG", "PC", "DO", "DT", "CO", "CV", "HT", "TI"}));
    // An asset category says which class of the wear ledger its assets belong to, unless an asset
    // says otherwise.
    const bool categories = m_group == QLatin1String(CategoryGroup);
    g->setColumnVisible(QStringLiteral("maloaitscd"), categories);
    if (categories && width() < 860)
        resize(860, height()); // room for the class beside the name
    setNameOffset(categories ? 300 : NameOffset); // the code, the class, the frame
}

// Only the class column of an editable grid opens the list. The list starts with the "no class"
// entry, keyed by an empty code, followed by each class text keyed by its code in the map's key
// order. save reads the class from the cell tag, not from the text.
void udeTieuThuc::chooseWearClass(int row, int col)
{
    zxSheet *g = grid();
    if (col != ColWearClass || !g->editable())
        return;
    m_classEditor->clear();
    m_classEditor->addItem(QStringLiteral("(không thuộc loại nào)"), -1, false, -1, QString());
    for (auto it = m_classTexts.cbegin(); it != m_classTexts.cend(); ++it)
        m_classEditor->addItem(it.value(), -1, false, -1, it.key());
    showListEditor(*g, row, col, *m_classEditor, 1);
}

void udeTieuThuc::chooseGroup(const QString &code)
{
    // Declining the question drops the edits: m_changed is cleared and the new group's rows
    // replace the grid.
    if (m_changed && askQuestion(kSaveQuestion))
        save(); // a failed save does not keep the user in the old group
    m_changed = false;
    m_group = code;
    m_groupCode->setText(code);
    // When the call comes from code rather than the combo, the combo is moved to the group's item
    // so it agrees with m_group.
    if (m_groups->currentIndex() < 0 || m_groups->itemKey(m_groups->currentIndex()) != code)
        m_groups->findItem(code, 1, true);
    loadGroup();
}

// Sets the captions, then reads the items (and, for the categories' group, the class texts) before
// touching the grid, so a read error leaves the previous rows in the grid.
void udeTieuThuc::loadGroup()
{
    setCaptions();
    auto items = readCriteriaItems(db(), m_group);
    if (!items) {
        showReadError(items.error());
        return;
    }
    if (m_group == QLatin1String(CategoryGroup)) {
        auto classes = wearClassTexts(db());
        if (!classes) {
            showReadError(classes.error());
            return;
        }
        m_classTexts = classes.value();
    }
    zxSheet *g = grid();
    // Redraw stays off while the rows are filled and is switched back on once all are in.
    g->setRedraw(false);
    g->clear();
    m_versions.clear();
    for (const Criterion &c : items.value()) {
        const int r = g->addRow(-1, {}, c.id);
        g->setCellText(r, ColCode, c.code);
        g->setCellText(r, ColName, c.name);
        g->setCellText(r, ColWeight, weightText(c.weight));
        g->setCellText(r, ColDefault, c.isDefault ? QStringLiteral("1") : QString());
        // The cell shows the class text found under the trimmed, upper-cased code, or the stored
        // code when no text matches. The tag keeps the stored code, which is what save writes
        // back.
        g->setCellText(r, ColWearClass, m_classTexts.value(c.wearClass.trimmed().toUpper(), c.wearClass));
        g->setCellTag(r, ColWearClass, c.wearClass);
        // Rows just read are unmarked, so save skips them unless the user edits them.
        g->setRowChanged(r, false);
        // The version each id was read with is checked later by save and changeCode against the
        // stored one.
        m_versions.insert(c.id, c.version);
    }
    g->setRedraw(true);
    m_changed = false;
}

// Flips the mark between "1" and empty. Rows are counted from 1, so row 0 or a row past rows() is
// ignored, as is any row of a read-only grid. The row is marked changed so that save writes it.
void udeTieuThuc::toggleDefault(int row)
{
    zxSheet *g = grid();
    if (!g->editable() || row < 1 || row > g->rows())
        return;
    g->setCellText(row, ColDefault,
                   g->cellText(row, ColDefault) == QLatin1String("1") ? QString() : QStringLiteral("1"));
    g->setRowChanged(row, true);
    m_changed = true;
}

// Works in three steps: check, write, reconcile. Returns true only when every edited row was
// written. A refused check, a database error or any row changed elsewhere returns false, which
// keeps reject from closing.
bool udeTieuThuc::save()
{
    if (m_group.isEmpty())
        return true; // no group chosen yet: nothing to save
    zxSheet *g = grid();
    // Commits a cell still being typed so that its text is read below.
    if (g->isEditing())
        g->endEdit();
    QList<Criterion> lines;
    QList<int> rows;
    // Rows with an empty code are left out of both the check and the write; rows[i] remembers the
    // grid row of lines[i].
    for (int r = 1; r <= g->rows(); ++r) {
        const QString code = g->cellText(r, ColCode).trimmed();
        if (code.isEmpty())
            continue;
        // rowData is 0 for a row added in the grid, and the lookup of id 0 then gives version 0.
        const qint64 id = g->rowData(r);
        lines.append({id, code, g->cellText(r, ColName), parseNumber(g->cellText(r, ColWeight)),
                      g->cellText(r, ColDefault) == QLatin1String("1"), m_versions.value(id),
                      g->cellTag(r, ColWearClass)});
        rows.append(r);
    }
    // The check receives every coded row, unchanged ones included. Its upper-cased codes are
    // copied back to the grid even when it refuses.
    const QString refusal = checkCriteria(m_group, lines);
    for (int i = 0; i < lines.size(); ++i)
        g->setCellText(rows[i], ColCode, lines[i].code); // the check turns codes to upper case
    if (!refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    // Stored rows the user left alone are not written: another seat may have changed them.
    QList<Criterion> edits;
    QList<int> editRows;
    for (int i = 0; i < lines.size(); ++i) {
        // A new row (id 0) is always written. Example: stored row A untouched, stored row B edited
        // and new row C give edits B and C, with their grid rows in editRows.
        if (lines[i].id == 0 || g->rowChanged(rows[i])) {
            edits.append(lines[i]);
            editRows.append(rows[i]);
        }
    }
    // The progress display is sized to the number of rows written and is closed before any message
    // appears.
    Session::current().helper->beginProgress(int(edits.size()), QStringLiteral("Lưu dữ liệu"));
    auto saved = saveCriteria(db(), edits);
    Session::current().helper->endProgress();
    if (!saved) {
        if (saved.error().number == QLatin1String("-1"))
            showError(saved.error().text); // the store's refusal: a class gone meanwhile
        else
            showDatabaseError(saved.error(), QStringLiteral("savedata"));
        return false;
    }
    // With no conflicts, the group is reread so that each row shows its new id and version.
    if (saved->changedElsewhere.isEmpty()) {
        m_changed = false;
        loadGroup();
        return true;
    }
    QStringList names;
    for (int i : saved->changedElsewhere)
        names << edits[i].code + QStringLiteral(" - ") + edits[i].name;
    if (askQuestion(QStringLiteral("Thông tin sau đã được người khác thay đổi sau khi bạn đọc danh mục nên chưa được "
                                   "lưu:\n")
                    + names.join(QLatin1Char('\n'))
                    + QStringLiteral("\nĐọc lại từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên dòng này)?"))) {
        // Yes rereads the group, replacing every unsaved edit with what is stored, and still
        // returns false.
        loadGroup();
        return false;
    }
    // The rows written take their ids and versions; the others keep what the user typed.
    for (int i = 0; i < edits.size(); ++i) {
        // changedElsewhere holds indices into edits, not grid rows; saved ids and versions are
        // indexed the same way.
        if (saved->changedElsewhere.contains(i))
            continue;
        g->setRowData(editRows[i], saved->ids[i]);
        g->setRowChanged(editRows[i], false);
        m_versions.insert(saved->ids[i], saved->versions[i]);
    }
    // Rows changed elsewhere stay marked changed, so the next save tries them again.
    return false;
}

// A row not yet stored leaves the grid without a question. A stored row is confirmed, checked for
// use by its code, and deleted by id. Only then is it dropped from the grid and from the version
// map. A failed use check, or a code in use, stops the delete.
void udeTieuThuc::deleteRow()
{
    zxSheet *g = grid();
    int r = 0;
    qint64 id = 0;
    if (!currentRow(r, id))
        return;
    if (id == 0) {
        g->removeRow(r);
        return;
    }
    if (!askQuestion(QStringLiteral("Chắc chắn xóa thông tin này?")))
        return;
    auto used = criterionInUse(db(), g->cellText(r, ColCode));
    if (!used) {
        showReadError(used.error());
        return;
    }
    if (used.value()) {
        showError(QStringLiteral("Nhóm đã được sử dụng, không xóa được"));
        return;
    }
    if (Status s = deleteCriterion(db(), id); !s) {
        showError(s.error().line(QStringLiteral("delete")));
        return;
    }
    m_versions.remove(id);
    g->removeRow(r);
}

// Only stored rows can be renamed; a new row's code is edited directly in its cell. Empty input or
// a No answer cancels. The store renames using the row's read version, and a false result means
// another user changed the item, so the grid keeps the old code.
void udeTieuThuc::changeCode()
{
    zxSheet *g = grid();
    int r = 0;
    qint64 id = 0;
    if (!currentRow(r, id))
        return;
    if (id == 0) {
        showError(QStringLiteral("Mã mới! Có thể sửa dữ liệu trực tiếp"));
        return;
    }
    Session &s = Session::current();
    const QString oldCode = g->cellText(r, ColCode);
    const QString newCode =
        s.helper->inputBox(QStringLiteral("Nhập mã thông tin mới:"), s.messageCaption(), oldCode, 6).trimmed();
    if (newCode.isEmpty())
        return;
    if (!askQuestion(QStringLiteral("Chắc chắn thay thế mã '") + oldCode + QStringLiteral("' bằng '") + newCode
                     + QStringLiteral("' ?")))
        return;
    qint64 version = m_versions.value(id);
    auto changed = changeCriterionCode(db(), id, version, m_group, oldCode, newCode);
    if (!changed) {
        showDatabaseError(changed.error(), QStringLiteral("thayma"));
        return;
    }
    if (!changed.value()) {
        showError(QStringLiteral("Thông tin ") + oldCode
                  + QStringLiteral(" đã được người khác thay đổi sau khi bạn đọc danh mục: hãy chọn lại nhóm để đọc "
                                   "lại rồi đổi mã"));
        return;
    }
    m_versions.insert(id, version);
    g->setCellText(r, ColCode, newCode);
    m_changed = false;
}

// Passes every row's code and name, empty codes included, to generatedCodes and compares what
// comes back row by row. Only rows whose code differs are rewritten and marked changed. For
// example, if only rows 1 and 3 come back with new codes, row 2 stays untouched and unmarked.
void udeTieuThuc::generateCodes()
{
    if (m_group.isEmpty())
        return;
    zxSheet *g = grid();
    QStringList codes;
    QStringList names;
    for (int r = 1; r <= g->rows(); ++r) {
        codes << g->cellText(r, ColCode);
        names << g->cellText(r, ColName);
    }
    const QStringList generated = generatedCodes(m_group, codes, names);
    for (int r = 1; r <= g->rows(); ++r) {
        if (generated[r - 1] != codes[r - 1]) {
            g->setCellText(r, ColCode, generated[r - 1]);
            g->setRowChanged(r, true);
            m_changed = true;
        }
    }
}

// After the base class handles a duplicate code, the cell edit in progress is ended.
void udeTieuThuc::duplicateCode(int row, int col, int otherRow)
{
    CatalogueWindow::duplicateCode(row, col, otherRow);
    grid()->endEdit();
}

// Esc, the title bar's close and "Xong" all come here (a dialog's close goes through reject).
void udeTieuThuc::reject()
{
    if (m_changed && askQuestion(kSaveQuestion)) {
        m_changed = false; // the next close does not ask again
        if (!save())
            return; // stays open with what was typed
    }
    // Reached when nothing changed, when the user declined to save, or when the save succeeded.
    CatalogueWindow::reject();
}

} // namespace qlts
