/*
 * Lists disposal vouchers, or their asset lines, for the chosen year in one grid that switches
 * between two views. "doc" builds the voucher view and "ct" the line view. Each view rebuilds the
 * grid's columns through setupView, fills the rows, and ends with finishView, which adds a total
 * row kept last. m_lineView records which view is shown and gates opening and deleting, since only
 * voucher rows carry a voucher id. Voucher windows open through a replaceable opener: by default
 * the command center, or the window registry when there is none.
 */
#include "udeThanhLy.h"

#include "DisposalGrid.h"
#include "DisposalStore.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/TreeMode.h"
#include "shell/WindowRegistry.h"

namespace qlts {

namespace {

// clang-format off
const QList<ListWindow::Command> &commandTable()
{
    // Only "new" and "del" carry rights masks, and no command has a shortcut.
    static const QList<ListWindow::Command> commands{
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Danh sách phiếu thanh lý"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("ct"), .caption = QStringLiteral("Chi tiết tài sản thanh lý"), .icon = 48, .separatorAfter = true},
        {.word = QStringLiteral("new"), .caption = QStringLiteral("Thêm phiếu thanh lý"), .icon = 19, .mask = RightEdit, .separatorAfter = true},
        {.word = QStringLiteral("xem"), .caption = QStringLiteral("Xem chi tiết phiếu"), .icon = 6, .separatorAfter = true},
        {.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa hồ sơ"), .icon = 47, .mask = RightDelete},
    };
    return commands;
}

// Both views start with these four head columns, which showHead writes.
const ColumnSpec HeadColumns[] = {
    {.key = "tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 30},
    {.key = "SoCT", .caption = "Số CT ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 90},
    {.key = "NgayCT", .caption = "Ngày CT", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 85},
    {.key = "NguoiTL", .caption = "Người thanh lý", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 170},
};
// In the voucher view these follow the head columns; showVouchers writes them through ColTotal and
// ColNote.
const ColumnSpec VoucherColumns[] = {
    {.key = "tongtien", .caption = "Tổng tiền", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 110, .kind = ValueKind::Amount},
    {.key = "Ghichu", .caption = "Ghi chú", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 260},
};
// clang-format on

QWidget *openThroughCommands(const QVariantMap &properties)
{
    // With a command center, the window is owned there. Otherwise the registry's window deletes
    // itself on close, and a null result is returned unchanged.
    if (CommandCenter *center = CommandCenter::instance())
        return center->openWindow(QStringLiteral("udeThanhLyCT"), {}, properties, false,
                                  CommandCenter::Placement::Owned);
    QWidget *w = WindowRegistry::instance().create(QStringLiteral("udeThanhLyCT"), properties);
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}

// The store branch the line view keeps to: the node chosen in the store tree, when it is one.
qint64 chosenBranch()
{
    const Session &s = Session::current();
    bool numeric = false;
    const qint64 node = s.nodeId.toLongLong(&numeric);
    // Example: in the store tree with node "7" the branch is 7. Any other tree, or an id that is
    // not an integer, gives 0.
    return s.treeMode == TreeMode::Store && numeric ? node : 0;
}

void showHead(zxSheet &g, int r, const DisposalListRow &v)
{
    // Only the head columns are written here, so both views share them.
    g.setCellText(r, udeThanhLy::ColNumber, v.number);
    g.setCellText(r, udeThanhLy::ColDate, formatDate(v.date));
    g.setCellText(r, udeThanhLy::ColPerson, v.person);
}

} // namespace

udeThanhLy::udeThanhLy(QWidget *parent)
    : ListWindow(QStringLiteral("sys_tl"), QStringLiteral("ThanhLy"), QStringLiteral("Danh sách kho vật tư"), parent),
      m_openVoucher(openThroughCommands)
{
    setObjectName(QStringLiteral("udeThanhLy"));
    setWindowTitle(QStringLiteral("Thanh lý tài sản"));
    setupCommands(commandTable());
    // The grid gets its columns only once "doc" or "ct" builds a view; the constructor sets only
    // selection, the double-click and the removal guard.
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click asks for "xem", so it meets the same view and current-row checks as the
    // toolbar.
    connect(grid(), &zxSheet::rowDblClick, this, [this] { clickTool(QStringLiteral("xem")); });
    // A voucher goes through "del", which asks and removes its lines too.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

udeThanhLy::~udeThanhLy() = default;

// The grid's columns for one view: the voucher's own columns, then the head's or a line's.
zxSheet &udeThanhLy::setupView(bool lines)
{
    // Both show functions call setupView only after their reads succeed, so a failed read leaves
    // the view and m_lineView as they were.
    m_lineView = lines;
    // Each view has its own list and layout word.
    const QString word = lines ? QStringLiteral("udeThanhLyCT") : QStringLiteral("udeThanhLy");
    ListGridSetup setup;
    setup.listWord = word;
    setup.layoutWord = word;
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [lines](zxSheet &s) {
        s.setHeaderHeight(34);
        addColumns(s, HeadColumns);
        if (lines)
            addColumns(s, DisposalLineColumns);
        else
            addColumns(s, VoucherColumns);
    };
    setupListGrid(*grid(), setup);
    // The list saves nothing: a line is changed on its voucher.
    grid()->setEditable(false);
    // Redraw is left off while rows are added, and finishView turns it back on; every setupView
    // must be followed by finishView.
    grid()->setRedraw(false);
    return *grid();
}

// The total row under the rows read, kept last.
void udeThanhLy::finishView(int sumCol)
{
    // The total row is given ColPerson and the column to sum, and setKeepLastRow holds it at the
    // bottom.
    addDisposalTotalRow(*grid(), ColPerson, sumCol);
    grid()->setKeepLastRow(true);
    grid()->setRedraw(true);
}

void udeThanhLy::showVouchers()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    auto rows = listDisposals(*db.value(), yearFilterValue());
    if (!succeeded(rows, QStringLiteral("dootoolbar")))
        return;
    zxSheet &g = setupView(false);
    Progress progress(int(rows->size()), windowTitle());
    for (const DisposalListRow &v : rows.value()) {
        // A voucher row's data is the voucher id that "xem" and "del" read back.
        const int r = g.addRow(-1, {}, v.id);
        showHead(g, r, v);
        g.setCellText(r, ColTotal, disposalNumberText(v.total));
        g.setCellText(r, ColNote, v.note);
        progress.step();
    }
    finishView(ColTotal);
}

void udeThanhLy::showLines()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    auto rows = listDisposalLines(*db.value(), yearFilterValue(), chosenBranch());
    if (!succeeded(rows, QStringLiteral("dootoolbar")))
        return;
    zxSheet &g = setupView(true);
    Progress progress(int(rows->size()), windowTitle());
    for (const DisposalLineRow &l : rows.value()) {
        // A line row's data is the line's own id, not the voucher's, which is why "xem" and "del"
        // are refused in this view.
        const int r = g.addRow(-1, l.line.asset, l.line.id);
        showHead(g, r, l.voucher);
        showDisposalLine(g, r, LineViewFirstLineCol, l.line);
        progress.step();
    }
    // The line view sums the line's amount column, which sits LineAmount columns past
    // LineViewFirstLineCol.
    finishView(LineViewFirstLineCol + LineAmount);
}

bool udeThanhLy::hasCurrentVoucher() const
{
    const int r = grid()->row();
    // Example: with 5 rows, rows 1 to 4 are vouchers and row 5, the total, is excluded; in the
    // line view no row counts.
    return !m_lineView && r >= 1 && r < grid()->rows(); // the last row is the total
}

void udeThanhLy::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("doc"))
        showVouchers();
    else if (command == QLatin1String("ct"))
        showLines();
    else if (command == QLatin1String("new"))
        openVoucher(0);
    else if (command == QLatin1String("xem") && m_lineView)
        showError(QStringLiteral("Đọc danh sách phiếu, sau đó xem chi tiết một phiếu."));
    else if (command == QLatin1String("xem") && hasCurrentVoucher())
        openVoucher(grid()->rowData(grid()->row()));
    else if (command == QLatin1String("del"))
        deleteVoucherRow();
}

void udeThanhLy::openVoucher(qint64 id)
{
    // Only DocPhieu goes to the window; "new" passes 0 instead of a voucher id.
    m_voucher = m_openVoucher({{QStringLiteral("DocPhieu"), id}});
}

void udeThanhLy::deleteVoucherRow()
{
    if (!hasCurrentVoucher())
        return;
    const int r = grid()->row();
    if (!askQuestion(QStringLiteral("Chắc chắn xóa phiếu thanh lý này?")))
        return;
    // A row with an id above 0 is first deleted in the database; any failure returns with the row
    // still shown.
    if (const qint64 id = grid()->rowData(r); id > 0) {
        auto db = mainDatabase();
        if (!succeeded(db, QStringLiteral("dootoolbar"))
            || !succeeded(deleteDisposal(*db.value(), id), QStringLiteral("dootoolbar")))
            return;
    }
    // After the voucher row goes, the old total, now the last row, is removed and a fresh one is
    // added. Example: 3 vouchers and the total make 4 rows; removing row 2 leaves 3, dropping row
    // 3 leaves 2 vouchers, and a new total follows.
    grid()->removeRow(r);
    // The total row follows what is left.
    grid()->removeRow(grid()->rows());
    addDisposalTotalRow(*grid(), ColPerson, ColTotal);
}

} // namespace qlts
