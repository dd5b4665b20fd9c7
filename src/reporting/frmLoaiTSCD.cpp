/*
 * Edits the table of wear classes against the database, one grid row per class and first year.
 * load reads the rows, keeps each row's id as its row data and its version in m_versions, and
 * marks every row unchanged. Typing is checked cell by cell through typedProblem and checkTyped.
 * save checks every row, writes only new and changed ones with the versions they were read with,
 * and then either reloads or reports the rows another seat changed. Stored rows leave only through
 * deleteRow, which asks the database first, and reject offers to save while m_changed is set.
 */
#include "frmLoaiTSCD.h"

#include "data/WearClassStore.h"
#include "grid/RowMapping.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "shell/ListWindow.h"
#include "shell/Rights.h"

#include <cmath>

namespace qlts {

namespace {

const QString kSaveQuestion = QStringLiteral("Dữ liệu có thay đổi. Có lưu lại hay không ?");

// A number as the clerk typed it, NaN when the text is none (empty, "abc"), so that the checks
// refuse it instead of taking 0.
double typedNumber(const QString &text)
{
    bool ok = false;
    const double n = parseNumber(text, &ok);
    return ok ? n : std::nan("");
}

MappedColumn<WearClassRow>::Read numberCell(double WearClassRow::*field)
{
    // A cell that already holds a number is taken as it is. Otherwise its text is parsed, and text
    // that is no number becomes NaN.
    return [field](WearClassRow &r, const SheetData &grid, int row, int col) {
        const SheetValue value = grid.cellContent(row, col);
        r.*field = value.kind() == SheetValue::Number ? value.number() : typedNumber(value.text());
    };
}

const RowMapping<WearClassRow> &mapping()
{
    using Column = MappedColumn<WearClassRow>;
    using R = WearClassRow;
    // Built once. Each column pairs a write from the row into the cell with a read back through
    // cellText or numberCell, and the order matches ColCode to ColSource. The code and text
    // columns carry their length limits.
    static const RowMapping<WearClassRow> columns(std::vector<Column>{
        {{"ma", "Mã", SheetType::Text, SheetAlign::Left, 70, ValueKind::Text, -1, WearClassCodeMax},
         fieldText(&R::code),
         nullptr,
         cellText(&R::code)},
        {{"ten", "Tên loại tài sản cố định", SheetType::Text, SheetAlign::Left, 330, ValueKind::Text, -1,
          WearClassTextMax},
         fieldText(&R::name),
         nullptr,
         cellText(&R::name)},
        {{"sonam", "Số năm sử dụng", SheetType::Number, SheetAlign::Right, 80, ValueKind::Integer},
         fieldText(&R::lifeYears),
         nullptr,
         numberCell(&R::lifeYears)},
        // Rates as written (14.29), years without a thousands space.
        {{"tyle", "Tỷ lệ hao mòn (%/năm)", SheetType::Number, SheetAlign::Right, 90, ValueKind::Rate},
         fieldText(&R::ratePercent),
         nullptr,
         numberCell(&R::ratePercent)},
        {{"tunam", "Áp dụng từ năm", SheetType::Number, SheetAlign::Center, 80, ValueKind::Text},
         fieldText(&R::fromYear),
         nullptr,
         numberCell(&R::fromYear)},
        {{"nguon", "Nguồn", SheetType::Text, SheetAlign::Left, 340, ValueKind::Text, -1, WearClassTextMax},
         fieldText(&R::source),
         nullptr,
         cellText(&R::source)},
    });
    return columns;
}

// Gives the field each column checks, indexed by column minus 1, so it must follow the Column
// enum's order.
constexpr WearClassField FieldOfColumn[] = {WearClassField::Code, WearClassField::Name,     WearClassField::Life,
                                            WearClassField::Rate, WearClassField::FromYear, WearClassField::Source};

} // namespace

frmLoaiTSCD::frmLoaiTSCD(QWidget *owner)
    : CatalogueWindow(QString::fromLatin1(MenuKey), QStringLiteral("Danh mục loại tài sản cố định"), 680, owner)
{
    setObjectName(QStringLiteral("frmLoaiTSCD"));
    zxSheet *g = grid();
    g->clear(true);
    mapping().addColumns(*g);
    // Locks the code cell of stored rows, that is, rows whose row data is a positive id.
    g->setCellLock([this](int row, int col) { return isStoredCode(row, col); });
    // Any cell change marks the table changed; load, and a save with nothing to write, clear the
    // mark.
    connect(g, &zxSheet::cellChanged, this, [this] { m_changed = true; });
    // These connections are direct: newText, problem and cancel are filled by reference, and the
    // grid reads them as soon as the signal returns. Removal is refused for a row with a stored
    // id, and an earlier refusal is kept.
    connect(g, &zxSheet::validateText, this, &frmLoaiTSCD::checkTyped, Qt::DirectConnection);
    connect(
        g, &zxSheet::typedTextProblem, this,
        [this](int row, int col, const QString &text, QString &problem) { problem = typedProblem(row, col, text); },
        Qt::DirectConnection);
    // A stored row goes only through "Xóa", which checks what uses its class.
    connect(
        g, &zxSheet::beforeRowRemove, this, [g](int row, bool &cancel) { cancel = cancel || g->rowData(row) > 0; },
        Qt::DirectConnection);

    addButton(QStringLiteral("add"), QStringLiteral("Thêm dòng"), QStringLiteral("Thêm một dòng vào cuối danh mục"),
              RightEdit, [this] { addRow(); });
    addButton(QStringLiteral("delete"), QStringLiteral("Xóa"), QStringLiteral("Xóa dòng đang chọn"), RightDelete,
              [this] { deleteRow(); });
    addButton(QStringLiteral("save"), QStringLiteral("Lưu"), QStringLiteral("Lưu danh mục"), RightEdit,
              [this] { save(); });
    addButton(QStringLiteral("close"), QStringLiteral("Xong"), QStringLiteral("Đóng cửa sổ"), 0, [this] { close(); });
    // Rights are applied once all the buttons and their masks exist.
    applyUserRights();
    resize(1180, 540);
    // The table is read on opening.
    load();
}

bool frmLoaiTSCD::isStoredCode(int row, int col) const
{
    return col == ColCode && grid()->rowData(row) > 0;
}

void frmLoaiTSCD::load()
{
    // Without an open database the grid keeps what it showed.
    Database *db = openedDatabase();
    if (!db)
        return;
    auto rows = readWearClasses(*db);
    // A failed read is reported and leaves the grid and the versions as they were.
    if (!rows) {
        showReadError(rows.error());
        return;
    }
    zxSheet *g = grid();
    g->setRedraw(false);
    g->clear();
    // Versions are rebuilt with the rows, so save sends each stored row's version as it was last
    // read.
    m_versions.clear();
    for (const WearClassRow &c : rows.value()) {
        const int r = g->addRow(-1, {}, c.id);
        mapping().fill(*g, r, c);
        // Each filled row is marked unchanged, so save writes only rows edited after this point.
        g->setRowChanged(r, false);
        m_versions.insert(c.id, c.version);
    }
    g->setRedraw(true);
    // The mark is reset after the fill, so a table just read asks nothing on close.
    m_changed = false;
}

// What is typed goes in only within the table's limits; a value left empty is the save's to refuse,
// so that a cell can be cleared and typed again. The message, or empty text.
QString frmLoaiTSCD::typedProblem(int row, int col, const QString &text) const
{
    // Rows before 1, columns outside ColCode to ColSource, and blank text pass unchecked;
    // FieldOfColumn is indexed only within that range.
    if (row < 1 || col < ColCode || col > ColSource || text.trimmed().isEmpty())
        return {};
    const WearClassField field = FieldOfColumn[col - 1];
    const bool number =
        field == WearClassField::Life || field == WearClassField::Rate || field == WearClassField::FromYear;
    // The three number fields are checked as numbers and the rest as text. Typing abc as a rate
    // therefore reaches wearClassProblem as NaN.
    const QVariant value = number ? QVariant(typedNumber(text)) : QVariant(text);
    const QString problem = wearClassProblem(field, value);
    // An empty problem means the text is accepted; otherwise the message is prefixed with the row
    // through wearClassLineMessage.
    return problem.isEmpty() ? QString() : wearClassLineMessage(row, problem);
}

void frmLoaiTSCD::checkTyped(int row, int col, const QString &text, QString &newText)
{
    const QString problem = typedProblem(row, col, text);
    if (!problem.isEmpty()) {
        newText = grid()->cellText(row, col); // the cell keeps what it held
        showError(problem);
        return;
    }
    // An accepted code is trimmed and upper-cased, so " ab1 " becomes AB1.
    if (col == ColCode)
        newText = text.trimmed().toUpper();
}

int frmLoaiTSCD::addRow()
{
    // Without the edit right no row is added and 0 is returned.
    if (!checkRights(rights(), RightEdit))
        return 0;
    zxSheet *g = grid();
    // An open edit is ended first, so its text is committed before focus moves to the new row.
    if (g->isEditing())
        g->endEdit();
    const int r = g->appendUserRow();
    g->setFocus();
    g->selectCell(r, ColCode);
    return r;
}

bool frmLoaiTSCD::save()
{
    if (!checkRights(rights(), RightEdit))
        return false;
    Database *db = openedDatabase();
    if (!db)
        return false;
    zxSheet *g = grid();
    // Ending an open edit first puts its text into the cell before the rows are read.
    if (g->isEditing())
        g->endEdit();
    // Every row is checked (two rows of one code and year anywhere in the grid are refused); the
    // new rows and the changed ones are written. A new row left blank is no row.
    QList<WearClassRow> rows;
    QList<int> gridRows;
    for (int r = 1; r <= g->rows(); ++r) {
        const qint64 id = g->rowData(r);
        // The base carries what the cells do not: the stored id, its read version (0 for an id
        // absent from m_versions), and the grid row for messages.
        WearClassRow base;
        base.id = id;
        base.version = m_versions.value(id);
        base.line = r;
        WearClassRow row = mapping().record(*g, r, base);
        // A new row is skipped only when every text is blank and every number is NaN. A number
        // cell holding 0 keeps the row for the check.
        if (id == 0 && row.code.trimmed().isEmpty() && row.name.trimmed().isEmpty() && row.source.trimmed().isEmpty()
            && std::isnan(row.lifeYears) && std::isnan(row.ratePercent) && std::isnan(row.fromYear))
            continue;
        rows.append(row);
        gridRows.append(r);
    }
    // The check covers every kept row, unchanged ones included, so clashes with stored rows are
    // found. Its refusal is shown only after the codes are written back.
    const QString refusal = checkWearClasses(rows);
    for (int i = 0; i < rows.size(); ++i) {
        // Each new row's code cell takes the code as held in the list when the two differ, even
        // when the save is then refused.
        if (rows[i].id == 0 && g->cellText(gridRows[i], ColCode) != rows[i].code)
            g->setCellText(gridRows[i], ColCode, rows[i].code); // as it is stored: upper case
    }
    if (!refusal.isEmpty()) {
        showError(refusal);
        return false;
    }
    QList<WearClassRow> edits;
    QList<int> editRows;
    for (int i = 0; i < rows.size(); ++i) {
        // Only new rows (id 0) and rows the grid marks as changed are sent.
        if (rows[i].id == 0 || g->rowChanged(gridRows[i])) {
            edits.append(rows[i]);
            editRows.append(gridRows[i]);
        }
    }
    // With nothing to write, the save counts as successful and clears the changed mark.
    if (edits.isEmpty()) {
        m_changed = false;
        return true;
    }
    auto saved = saveWearClasses(*db, edits, Session::current().user);
    if (!saved) {
        showDatabaseError(saved.error(), QStringLiteral("savedata"));
        return false;
    }
    // The store may refuse the whole save with a message, separately from a database error.
    if (!saved->refusal.isEmpty()) {
        showError(saved->refusal);
        return false;
    }
    // changedElsewhere holds positions in edits that were not written. With 5 edits and 2 of them
    // changed elsewhere, the status says 3 rows.
    const qsizetype written = edits.size() - saved->changedElsewhere.size();
    if (written > 0)
        Session::current().helper->showStatus(QStringLiteral("Đã lưu %1 dòng").arg(written));
    // With no conflicts the whole table is read again, which brings in the new ids and versions.
    if (saved->changedElsewhere.isEmpty()) {
        load();
        return true;
    }
    // The rows written take their ids and versions; the others keep what the user typed.
    QStringList names;
    for (int i = 0; i < edits.size(); ++i) {
        if (saved->changedElsewhere.contains(i)) {
            names << QStringLiteral("Dòng %1: %2 (từ năm %3) - %4")
                         .arg(editRows[i])
                         .arg(edits[i].code, QString::number(qint64(edits[i].fromYear)), edits[i].name);
            continue;
        }
        // ids and versions are indexed like edits. A written row takes its new id and version and
        // is marked unchanged, so a later save sends it only if it is edited again.
        g->setRowData(editRows[i], saved->ids[i]);
        g->setRowChanged(editRows[i], false);
        m_versions.insert(saved->ids[i], saved->versions[i]);
    }
    // The conflicting rows are listed with their grid row, code, first year as a whole number, and
    // name. Reading again is the user's choice; the result is false either way, and m_changed
    // stays set unless load runs.
    if (ListWindow::askToReadChangedRowsAgain(names))
        load();
    return false;
}

void frmLoaiTSCD::deleteRow()
{
    if (!checkRights(rights(), RightDelete))
        return;
    zxSheet *g = grid();
    int r = 0;
    qint64 id = 0;
    // With no current row there is nothing to delete.
    if (!currentRow(r, id))
        return;
    if (g->isEditing())
        g->endEdit();
    if (id == 0) {
        g->removeRow(r); // never stored: nothing to ask
        return;
    }
    if (!askQuestion(QStringLiteral("Chắc chắn xóa thông tin này?")))
        return;
    Database *db = openedDatabase();
    if (!db)
        return;
    // The result holds a message: empty when the class was deleted, otherwise the reason it was
    // not, which is shown while the row stays.
    auto deleted = deleteWearClass(*db, id, Session::current().user);
    if (!deleted) {
        showDatabaseError(deleted.error(), QStringLiteral("delete"));
        return;
    }
    if (!deleted->isEmpty()) {
        showError(deleted.value());
        return;
    }
    // The version is dropped with the row, so m_versions holds only rows still in the grid.
    m_versions.remove(id);
    g->removeRow(r);
}

void frmLoaiTSCD::reject()
{
    // Declining the question closes without saving; agreeing closes only when save returns true.
    if (m_changed && askQuestion(kSaveQuestion) && !save())
        return; // stays open with what was typed, still marked changed
    CatalogueWindow::reject();
}

} // namespace qlts
