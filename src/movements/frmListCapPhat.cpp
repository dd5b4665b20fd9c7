/*
 * Lists allocation or recall voucher heads for the chosen year in a read-only grid, and turns the
 * toolbar's words into reading, opening, starting a recall and deleting. The kind chosen at
 * construction picks the rights word, the command table, the title and what load asks the voucher
 * store for. The same kind is sent with every voucher window opened. Voucher windows open through
 * a replaceable opener: by default the command center, or the window registry when there is none.
 * The window last opened is tracked in m_voucher.
 */
#include "frmListCapPhat.h"

#include "VoucherStore.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "platform/TreeMode.h"
#include "shell/WindowRegistry.h"

namespace qlts {

namespace {

// clang-format off
const QList<ListWindow::Command> &commandTable(bool allocation)
{
    // The commands and both lists are function-local statics built on the first call, so the
    // returned reference stays valid after any window that asked for it is gone.
    static const ListWindow::Command read{.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách"), .icon = 3};
    // "new" is the only command with a shortcut, Ctrl+N. Like "del", it carries a rights mask, and
    // it appears only in the recall list.
    static const ListWindow::Command recall{.word = QStringLiteral("new"), .caption = QStringLiteral("Thu hồi tài sản"), .icon = 19, .mask = RightEdit, .keyCode = 'N', .modifier = ListWindow::CtrlKey};
    static const ListWindow::Command open{.word = QStringLiteral("xem"), .caption = QStringLiteral("Xem chi tiết phiếu"), .icon = 6, .separatorAfter = true};
    static const ListWindow::Command remove{.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa hồ sơ"), .icon = 47, .mask = RightDelete};
    // Allocation vouchers start from a holder of the trees, so their list offers no "new".
    static const QList<ListWindow::Command> allocations{read, open, remove};
    static const QList<ListWindow::Command> recalls{read, recall, open, remove};
    // Example: commandTable(true) gives doc, xem, del; commandTable(false) gives doc, new, xem,
    // del.
    return allocation ? allocations : recalls;
}

// The Column enum in the header numbers these entries from 1 in this order (tt is ColOrdinal,
// Ghichu is ColNote), and load writes cells by those numbers. Adding or moving an entry means
// changing the enum with it.
const ColumnSpec Columns[] = {
    {.key = "tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 30},
    {.key = "SoCT", .caption = "Số CT ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 90},
    {.key = "NgayCT", .caption = "Ngày CT", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 85},
    {.key = "MaDV", .caption = "Đơn vị", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 440},
    {.key = "MaCN", .caption = "Cá nhân", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 170},
    {.key = "Ghichu", .caption = "Ghi chú", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 220},
};
// clang-format on

QWidget *openThroughCommands(const QVariantMap &properties)
{
    // With a command center, the window is opened and owned there and its result returned as is.
    // The registry path below runs only when no command center exists.
    if (CommandCenter *center = CommandCenter::instance())
        return center->openWindow(QStringLiteral("frmCapPhat"), {}, properties, false, CommandCenter::Placement::Owned);
    // The registry's window deletes itself on close and is shown at once; a null result from
    // create is returned unchanged.
    QWidget *w = WindowRegistry::instance().create(QStringLiteral("frmCapPhat"), properties);
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    return w;
}

} // namespace

frmListCapPhat::frmListCapPhat(bool allocation, QWidget *parent)
    : ListWindow(allocation ? QStringLiteral("sys_cap") : QStringLiteral("sys_th"), QStringLiteral("CapPhat"),
                 QStringLiteral("Danh sách kho vat tu"), parent),
      m_allocation(allocation),
      m_openVoucher(openThroughCommands)
{
    setObjectName(QStringLiteral("frmListCapPhat"));
    setWindowTitle(allocation ? QStringLiteral("Danh sách phiếu cấp phát tài sản")
                              : QStringLiteral("Danh sách phiếu thu hồi tài sản"));
    setupCommands(commandTable(allocation));
    ListGridSetup setup;
    setup.listWord = QStringLiteral("udeListCapPhat");
    setup.layoutWord = QStringLiteral("udeListCapPhat");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) {
        g.setHeaderHeight(34);
        addColumns(g, Columns);
    };
    // The shared list setup applies the list word, layout word and rights; the lambda adds the six
    // entries of Columns under a header height of 34.
    setupListGrid(*grid(), setup);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click asks for the "xem" command instead of opening a voucher itself, so it goes
    // through the same current-row check as the toolbar.
    connect(grid(), &zxSheet::rowDblClick, this, [this] { clickTool(QStringLiteral("xem")); });
    // A voucher goes through "del", which asks and removes its lines too.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

frmListCapPhat::~frmListCapPhat() = default;

void frmListCapPhat::load()
{
    // A failure to get the database or the rows returns through succeeded with "dootoolbar" before
    // the grid is touched, so the previous list stays shown.
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    auto rows = listVouchers(*db.value(), m_allocation, yearFilterValue());
    if (!succeeded(rows, QStringLiteral("dootoolbar")))
        return;
    zxSheet &g = *grid();
    Progress progress(int(rows->size()), windowTitle());
    // Redraw is off only while the grid is cleared and refilled; both early returns happen before
    // it is switched off.
    g.setRedraw(false);
    g.clear();
    for (const VoucherListRow &v : rows.value()) {
        // The row's data is the voucher id, which "xem" and "del" read back through rowData.
        const int r = g.addRow(-1, {}, v.id);
        g.setCellText(r, ColNumber, v.number);
        g.setCellText(r, ColDate, formatDate(v.date));
        g.setCellText(r, ColHolder, v.holderText);
        // The unit is kept as a tag in plain number form: QString::number with 'g' and 15 digits
        // turns 12.0 into "12", with no trailing ".0".
        g.setCellTag(r, ColHolder, QString::number(v.unit.toDouble(), 'g', 15));
        g.setCellText(r, ColPerson, v.personText);
        g.setCellTag(r, ColPerson, v.person);
        g.setCellText(r, ColNote, v.note);
    }
    g.setRedraw(true);
}

bool frmListCapPhat::hasCurrentRow() const
{
    // Grid rows count from 1, so a current row of 0 or one past the last row means no voucher row
    // is current.
    const int r = grid()->row();
    return r >= 1 && r <= grid()->rows();
}

void frmListCapPhat::runCommand(const QString &command, bool)
{
    // Words other than these four are ignored, and "xem" does nothing when no row is current.
    if (command == QLatin1String("doc"))
        load();
    else if (command == QLatin1String("new"))
        startRecall();
    else if (command == QLatin1String("xem") && hasCurrentRow())
        openVoucher(grid()->rowData(grid()->row()));
    else if (command == QLatin1String("del"))
        deleteVoucherRow();
}

// One voucher window serves every list: it takes this list's kind and the voucher; a new recall
// voucher keeps the holder the window already shows.
void frmListCapPhat::openVoucher(qint64 id)
{
    // The window is kept in a QPointer, which becomes null once that window is destroyed, so
    // voucherWindow never returns a dangling pointer.
    m_voucher = m_openVoucher({{QStringLiteral("LoaiCapPhat"), m_allocation}, {QStringLiteral("DocPhieu"), id}});
}

// A recall is made from what a holder holds: the holder chosen in the unit, room or class trees.
void frmListCapPhat::startRecall()
{
    const Session &s = Session::current();
    // A recall needs a holder tree with a chosen node. Without one, the clerk is told what to pick
    // and no window opens.
    if (!isHolderTree(s.treeMode) || s.nodeId.isEmpty()) {
        showError(QStringLiteral("Chọn đơn vị, phòng hoặc lớp đang giữ thiết bị trên cây bên trái rồi chọn "
                                 "\"Thu hồi tài sản\"."));
        return;
    }
    // DocPhieu is 0 here instead of a voucher id. The tree mode goes by name and the chosen node
    // goes as CapChoDV.
    m_voucher = m_openVoucher({{QStringLiteral("LoaiCapPhat"), m_allocation},
                               {QStringLiteral("DocPhieu"), 0},
                               {QStringLiteral("VsTreeMode"), treeModeName(s.treeMode)},
                               {QStringLiteral("CapChoDV"), s.nodeId}});
}

void frmListCapPhat::deleteVoucherRow()
{
    if (!hasCurrentRow())
        return;
    const int r = grid()->row();
    // The question names the voucher by the number and date shown in its row.
    if (!askQuestion(QStringLiteral("Chắc chắn xóa hồ sơ cấp phát này?\nPhiếu ") + grid()->cellText(r, ColNumber)
                     + QStringLiteral(" ngày ") + grid()->cellText(r, ColDate)))
        return;
    // A row with an id above 0 is first deleted in the database; a row without one is only taken
    // off the grid.
    if (const qint64 id = grid()->rowData(r); id > 0) {
        auto db = mainDatabase();
        if (!succeeded(db, QStringLiteral("dootoolbar")))
            return;
        auto removed = deleteVoucher(*db.value(), id);
        if (!succeeded(removed, QStringLiteral("dootoolbar")))
            return;
        // A non-null result from deleteVoucher is shown through its message and the row is left in
        // place.
        if (removed.value()) {
            showError(removed.value()->message());
            return;
        }
    }
    // The row leaves the grid only after the database delete went through, or when there was
    // nothing to delete.
    grid()->removeRow(r);
}

} // namespace qlts
