/*
 * Shows a read-only list of repair and warranty records for one year, where each row links back to
 * its record so it can be opened in the repair dialog or deleted. load fills the grid from
 * repairList and ends it with a total row. openCurrent and deleteCurrent read the row's key, tags
 * and data back from the cells load wrote them into, so the three must stay in step.
 */
#include "frmListbaoHanh.h"

#include "HoldingWindows.h"
#include "RepairStore.h"
#include "data/Lookups.h"
#include "frmbaoHanh.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"

namespace qlts {

namespace {

// Built once on the first call; runCommand dispatches on these words, and deletion carries the
// RightDelete mask.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("bh"), .caption = QStringLiteral("xem Bảo hành - sửa chữa"), .icon = 17, .separatorAfter = true},
        {.word = QStringLiteral("xoa"), .caption = QStringLiteral("Xóa phiếu sửa chữa - bảo hành"), .icon = 47, .mask = RightDelete},
    };
    // clang-format on
    return table;
}

// clang-format off
const ColumnSpec Columns[] = {
    {"tt", "TT", SheetType::Ordinal, SheetAlign::Center, 30},
    {"NgayCT", "Ngày sửa", SheetType::ReadOnlyText, SheetAlign::Center, 85},
    {"MaDV", "Đơn vị sử dụng", SheetType::ReadOnlyText, SheetAlign::Left, 150},
    {"MaCN", "Cá nhân sử dụng", SheetType::ReadOnlyText, SheetAlign::Left, 130},
    {"MaVt", "Mã tài sản", SheetType::ReadOnlyText, SheetAlign::Center, 80},
    {"TenVT", "Tên tài sản", SheetType::ReadOnlyText, SheetAlign::Left, 180},
    {"DVT", "ĐVT", SheetType::List, SheetAlign::Center, 50},
    {"Lydo", "Lý do sửa chữa", SheetType::ReadOnlyText, SheetAlign::Left, 150},
    {"NguoiSua", "Đơn vị sửa chửa", SheetType::ReadOnlyText, SheetAlign::Left, 130},
    {"TinhTrangTruoc", "Tình trạng trước sửa", SheetType::List, SheetAlign::Center, 60},
    {"TinhTrang", "Tình trạng sau sửa", SheetType::List, SheetAlign::Center, 60},
    {"tien", "Số tiền", SheetType::Number, SheetAlign::Right, 90, ValueKind::Amount, ComputedBack},
    {"Ghichu", "Ghi chú", SheetType::ReadOnlyText, SheetAlign::Left, 150},
};
// clang-format on

} // namespace

frmListbaoHanh::frmListbaoHanh(QWidget *parent)
    : ListWindow(QStringLiteral("sys_bh"), QStringLiteral("listBH"), QStringLiteral("Danh sách kho vat tu"), parent)
{
    setObjectName(QStringLiteral("frmListbaoHanh"));
    setWindowTitle(QStringLiteral("Danh sách sửa chữa - bảo hành"));
    setupCommands(commandTable());
    setupGrid();
    zxSheet *g = grid();
    // The grid's own row removal is always refused, so the user cannot take a row out of the grid
    // directly. The handler sets a reference, hence the direct connection.
    connect(
        g, &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    // A double click opens the current record just as the "bh" command does.
    connect(g, &zxSheet::rowDblClick, this, [this](int) { doToolBar(QStringLiteral("bh"), false); });
}

void frmListbaoHanh::setupGrid()
{
    ListGridSetup setup;
    setup.listWord = QStringLiteral("udetListBaoHanh");
    setup.layoutWord = QStringLiteral("udetListBaoHanh");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) {
        g.setHeaderHeight(34);
        addColumns(g, Columns);
    };
    setupListGrid(*grid(), setup);
    // A list to read: nothing in it is edited here.
    grid()->setEditable(false);
    // Keeps the last row apart from the data rows, which the total row added by load relies on.
    grid()->setKeepLastRow(true);
}

bool frmListbaoHanh::hasCurrentRow() const
{
    // Rows run from 1 to rows(), the last being the total row, so both 0 (no current cell) and the
    // total row are refused.
    const int r = grid()->row();
    return r >= 1 && r < grid()->rows();
}

void frmListbaoHanh::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("doc"))
        load();
    else if (command == QLatin1String("bh"))
        openCurrent();
    else if (command == QLatin1String("xoa"))
        deleteCurrent();
}

void frmListbaoHanh::load()
{
    auto rows = repairList(*Session::current().db, yearFilterValue());
    if (!rows) {
        showReadError(rows.error());
        return;
    }
    zxSheet &g = *grid();
    // Redraw stays off while the grid is cleared and filled, and comes back on only after the
    // total row is added.
    g.setRedraw(false);
    g.clear();
    // A condition cell shows the criterion's name and keeps its code as the tag; the unit of
    // measure goes through the same lookup.
    auto setCondition = [&g](int r, int col, const QString &code) {
        g.setCellText(r, col, criteriaName(code));
        g.setCellTag(r, col, code);
    };
    double total = 0;
    {
        // The progress lives only for the loop, so it ends before the total row is added.
        Progress progress(int(rows->size()), windowTitle());
        for (const RepairListRow &row : rows.value()) {
            progress.step();
            const RepairRecord &s = row.repair;
            // The row key is the condition the dialog opens on: the condition after the repair for
            // store rows, otherwise the line's handover condition. The row data is the record id,
            // and openCurrent reads both back.
            const int r = g.addRow(-1, row.inStore ? s.conditionAfter : row.lineCondition, s.id);
            // The ordinal column carries the voucher kind as cell data, which openCurrent reads
            // back.
            g.setCellData(r, ColOrdinal, row.holderKind);
            g.setCellText(r, ColDate, formatDate(s.date));
            if (row.inStore) {
                g.setCellText(r, ColHolder, QStringLiteral("Sửa tại kho"));
                // A store row leaves the holder tag empty and tags the person "0".
                g.setCellTag(r, ColPerson, QStringLiteral("0"));
            } else {
                g.setCellText(r, ColHolder, holderText(row.holderKind, row.holder));
                g.setCellData(r, ColHolder, row.holder.toLongLong());
                g.setCellTag(r, ColHolder, row.holder);
                g.setCellText(r, ColPerson, holderPersonName(row.holderKind, row.person));
                g.setCellTag(r, ColPerson, row.person);
            }
            g.setCellText(r, ColCode, s.asset);
            g.setCellText(r, ColName, row.assetName);
            setCondition(r, ColUnit, row.unitOfMeasure);
            g.setCellText(r, ColReason, s.reason);
            g.setCellText(r, ColRepairer, s.repairer);
            setCondition(r, ColBefore, s.conditionBefore);
            setCondition(r, ColAfter, s.conditionAfter);
            g.setCellText(r, ColAmount, numberText(s.amount));
            g.setCellText(r, ColNote, s.note);
            total += s.amount;
        }
    }
    const int t = addTotalRow(g, ColHolder);
    g.setCellText(t, ColAmount, numberText(total));
    g.setRedraw(true);
}

void frmListbaoHanh::openCurrent()
{
    if (!hasCurrentRow())
        return;
    const zxSheet &g = *grid();
    const int r = g.row();
    RepairTarget target;
    target.asset = g.cellText(r, ColCode);
    target.holder = g.cellTag(r, ColHolder);
    target.person = g.cellTag(r, ColPerson);
    target.condition = g.rowKey(r);
    target.holderKind = int(g.cellData(r, ColOrdinal));
    target.repairId = g.rowData(r);
    m_dialog = openRepairDialog(target);
}

void frmListbaoHanh::deleteCurrent()
{
    if (!hasCurrentRow())
        return;
    if (!askQuestion(QStringLiteral("Chắc chắn xóa phiếu sửa chữa - bảo trì này?")))
        return;
    zxSheet &g = *grid();
    const int r = g.row();
    const qint64 id = g.rowData(r);
    // An id of 0 skips the database delete; a failed delete leaves the grid as it was.
    if (id > 0 && !succeeded(deleteRepair(*Session::current().db, id), QStringLiteral("dbquery")))
        return;
    // Every line of the record goes: a repair under a voucher is listed once per line naming the asset.
    for (int i = g.rows() - 1; i >= 1; --i) {
        // Counting down keeps the indices of rows not yet visited valid. The bound check and the
        // non-empty code keep the total row out, since load leaves its code cell empty.
        if (i < g.rows() && g.rowData(i) == id && !g.cellText(i, ColCode).isEmpty())
            g.removeRow(i);
    }
    // After the removals the total row is the last one. Its amount is cleared and summed again
    // from every data row, so rows of 100 and 250 leave 350.
    const int t = g.rows();
    g.setCellText(t, ColAmount, QString());
    double total = 0;
    for (int i = 1; i < t; ++i)
        total += g.cellValue(i, ColAmount);
    g.setCellText(t, ColAmount, numberText(total));
}

} // namespace qlts
