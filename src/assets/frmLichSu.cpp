/*
 * Shows the history of one asset in a single shared window: a header of its facts sits over three
 * stacked read-only grids for allocations and returns, repairs and disposal. showFor creates the
 * window on first use under the main frame and hands the code to vatTu. vatTu clears and refills
 * the header, then refills each grid from its own database read. setupGrids must run once after
 * the three grids exist. Every fill turns redraw off and clears its grid; a failed read shows its
 * error and then counts as no rows.
 */
#include "frmLichSu.h"

#include "AssetStore.h"
#include "AssetWindows.h"
#include "Depreciation.h"
#include "data/Lookups.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "shell/zxMain.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Guarded pointer to the one history window. It turns null by itself when the window is deleted on
// close, and openWindow and showFor rely on that.
QPointer<frmLichSu> g_open;

QLabel *gridTitle(const QString &text)
{
    // The text is escaped before the bold tags go around it, so a title containing < or & is shown
    // as written rather than read as markup.
    auto *label = new QLabel(QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>"));
    label->setContentsMargins(4, 4, 4, 2);
    return label;
}

void setCondition(zxSheet &g, int row, int col, const QString &code)
{
    // The cell shows the condition's name while its tag keeps the code, so the code stays behind
    // the displayed text.
    g.setCellText(row, col, criteriaName(code));
    g.setCellTag(row, col, code);
}

Database &db()
{
    // Dereferences the session's database without a check, so every fill that calls this expects a
    // session with an open database.
    return *Session::current().db;
}

// The rows read, or none after showing why they could not be read.
Recordset readShown(Result<Recordset> read)
{
    // The error is shown once here and the caller gets an empty recordset. Its loop then runs zero
    // times and the grid stays cleared.
    if (read)
        return std::move(read.value());
    showReadError(read.error());
    return {};
}

} // namespace

frmLichSu::frmLichSu(QWidget *parent) : QDialog(parent)
{
    // The object name is set before setupGrids runs, because setupGrids uses it as the window name
    // for each grid's settings.
    setObjectName(QStringLiteral("frmLichSu"));
    setWindowTitle(QStringLiteral("Lịch sử tài sản"));
    auto *layout = new QVBoxLayout(this);

    m_heading = assetHeading();
    layout->addWidget(m_heading);
    auto *info = new QFormLayout;
    m_codeLabel = new QLabel;
    m_serial = new QLabel;
    m_purchase = new QLabel;
    m_supplier = new QLabel;
    info->addRow(QStringLiteral("Mã tài sản:"), m_codeLabel);
    info->addRow(QStringLiteral("Số hiệu:"), m_serial);
    info->addRow(QStringLiteral("Ngày nhập:"), m_purchase);
    info->addRow(QStringLiteral("Đơn vị cung cấp:"), m_supplier);
    layout->addLayout(info);

    auto *stack = new QSplitter(Qt::Vertical);
    // Each section puts a bold title above its grid in a box of its own and adds the box to the
    // vertical splitter. The three grids share the height and can be resized against each other,
    // and the grid takes the stretch within its box.
    auto section = [stack](const QString &title, const QString &name) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(gridTitle(title));
        auto *grid = new zxSheet;
        grid->setObjectName(name);
        column->addWidget(grid, 1);
        stack->addWidget(box);
        return grid;
    };
    m_usage = section(QStringLiteral("Quá trình sử dụng"), QStringLiteral("usage"));
    m_repairs = section(QStringLiteral("Quá trình bảo hành - sửa chữa"), QStringLiteral("repairs"));
    m_disposal = section(QStringLiteral("Thanh lý tài sản"), QStringLiteral("disposal"));
    layout->addWidget(stack, 1);
    // Runs only after all three grids exist, since setupGrids dereferences each of them.
    setupGrids();
    resize(1120, 640);
}

frmLichSu *frmLichSu::openWindow()
{
    return g_open;
}

frmLichSu *frmLichSu::showFor(const QString &code)
{
    // A null pointer means there is no window yet, or the last one was closed and deleted. Only
    // then is a new one built, so repeated calls reuse and re-target the same window.
    if (!g_open) {
        g_open = new frmLichSu(mainFrame());
        g_open->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The window is refilled for the new code before it is shown and raised, so an open window
    // switches asset instead of a second one opening.
    g_open->vatTu(code);
    g_open->show();
    g_open->raise();
    return g_open;
}

void frmLichSu::setupGrids()
{
    const QString window = objectName();
    const QString quantity = kindMask(ValueKind::Integer);
    const QString percent = kindMask(ValueKind::Percent);
    const QString money = kindMask(ValueKind::Amount);
    // Builds the list-grid settings for one grid, with the same word naming both its list and its
    // layout. The columns callback sets the header height and title before adding the grid's own
    // columns.
    auto setup = [&](zxSheet &g, const QString &layoutWord, const QString &title,
                     std::function<void(zxSheet &)> columns) {
        ListGridSetup s;
        s.listWord = layoutWord;
        s.layoutWord = layoutWord;
        s.windowName = window;
        s.rights = 8; // read-only, may be copied
        s.columns = [columns, &title](zxSheet &grid) {
            grid.setHeaderHeight(28);
            grid.title = title;
            columns(grid);
        };
        setupListGrid(g, s);
    };
    const int L = SheetAlign::Left, R = SheetAlign::Right, C = SheetAlign::Center;
    // Every column is added the same way; only key, caption, type, width, alignment and mask vary,
    // and the other arguments are fixed for all three grids.
    auto col = [](zxSheet &g, const char *key, const char *caption, int type, int width, int align = SheetAlign::Left,
                  const QString &mask = {}) {
        g.addColumn(QString::fromLatin1(key), QString::fromUtf8(caption), 5, align, -1, width, true, 0, mask, 102,
                    type);
    };
    // Column order here fixes the cell numbers the fill methods use. TT is column 1, so in this
    // grid Ngày/Số CT is 2 and Ghi chú is 11, and moving a column means changing those numbers
    // too.
    setup(*m_usage, QStringLiteral("udesd"), QStringLiteral("Quá trình sử dụng"), [&](zxSheet &g) {
        col(g, "tt", "TT", SheetType::Ordinal, 30, C);
        col(g, "NgayCT", "Ngày/Số CT", SheetType::ReadOnlyText, 185);
        col(g, "Loai", "Loại", SheetType::ReadOnlyText, 75);
        col(g, "DV", "Đơn vị sử dụng", SheetType::ReadOnlyText, 160);
        col(g, "CN", "Cá nhân", SheetType::ReadOnlyText, 150);
        col(g, "SoLuong", "Số lượng", SheetType::Number, 50, R, quantity);
        col(g, "ConLai", "% Còn lại", SheetType::ReadOnlyNumber, 60, R, percent);
        col(g, "GiatriConLai", "Giá trị còn lại", SheetType::ReadOnlyNumber, 60, R, money);
        col(g, "TinhTrang", "Tình trạng", SheetType::List, 60, L);
        col(g, "MucDich", "Mục đích", SheetType::ReadOnlyText, 100);
        col(g, "Ghichu", "Ghi chú", SheetType::ReadOnlyText, 100);
    });
    setup(*m_repairs, QStringLiteral("udesua"), QStringLiteral("Quá trình bảo hành - sửa chữa"), [&](zxSheet &g) {
        col(g, "tt", "TT", SheetType::Ordinal, 30, C);
        col(g, "NgayCT", "Ngày", SheetType::ReadOnlyText, 85);
        col(g, "MaDV", "Đơn vị sử dụng", SheetType::ReadOnlyText, 150);
        col(g, "MaCN", "Cá nhân", SheetType::ReadOnlyText, 100);
        col(g, "LyDo", "Lý do", SheetType::ReadOnlyText, 100);
        col(g, "NguoiSua", "Đơn vị sửa chữa", SheetType::ReadOnlyText, 110);
        col(g, "TinhTrang", "Tình trạng sau sửa", SheetType::ReadOnlyText, 60);
        col(g, "tien", "Tiền sửa chữa", SheetType::ReadOnlyNumber, 80, R, money);
        col(g, "Ghichu", "Ghi chú", SheetType::ReadOnlyText, 100);
    });
    // The disposal grid keeps a layout file of its own: its columns are not the repair grid's.
    setup(*m_disposal, QStringLiteral("udethanhly"), QStringLiteral("Thanh lý tài sản"), [&](zxSheet &g) {
        col(g, "tt", "TT", SheetType::Ordinal, 30, C);
        col(g, "SoCT", "Số CT ", SheetType::ReadOnlyText, 80);
        col(g, "NgayCT", "Ngày CT", SheetType::ReadOnlyText, 100);
        col(g, "NguoiTL", "Người thanh lý", SheetType::ReadOnlyText, 150);
        col(g, "TinhTrang", "Tình trạng", SheetType::List, 60, L);
        col(g, "SoLuong", "Số lượng", SheetType::Number, 40, R, quantity);
        col(g, "DonGia", "Đơn giá", SheetType::Number, 80, R, money);
        col(g, "ThanhTien", "Thành tiền", SheetType::ReadOnlyNumber, 100, R, money);
        col(g, "Lydo", "Lý do", SheetType::ReadOnlyText, 70);
    });
    // All three grids are made read-only after setup, including the columns typed as numbers or
    // lists.
    for (zxSheet *g : {m_usage, m_repairs, m_disposal})
        g->setEditable(false);
}

void frmLichSu::vatTu(const QString &code)
{
    m_code = code;
    m_codeLabel->setText(code);
    // Every header label is cleared first, so an asset that is not found shows its code with blank
    // facts rather than the previous asset's.
    m_heading->clear();
    m_serial->clear();
    m_purchase->clear();
    m_supplier->clear();
    if (const std::optional<AssetFacts> asset = shownAssetFacts(code)) {
        m_heading->setText(asset->name.toUpper());
        m_serial->setText(asset->serial);
        m_purchase->setText(HelperService::formatDate(asset->bought));
        m_supplier->setText(asset->supplier);
    }
    // The fills read the code from m_code, set above, and each grid is read again on every call.
    fillUsage();
    fillRepairs();
    fillDisposal();
}

void frmLichSu::fillUsage()
{
    zxSheet &g = *m_usage;
    // Redraw stays off while rows are cleared and added and is turned back on at the end.
    g.setRedraw(false);
    g.clear();
    Recordset rs = readShown(usageRows(db(), m_code));
    {
        // The progress total is the recordset's row count, advanced once per row and ended after
        // the loop even when there were no rows.
        Session::current().helper->beginProgress(rs.count(), windowTitle());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            Session::current().helper->advanceProgress();
            // Each row carries the asset code and the voucher line's IDCT.
            const int r = g.addRow(-1, m_code, rs.integer(QStringLiteral("IDCT")));
            // Date and voucher number share one cell: the formatted date, then " (", the voucher
            // number and ")".
            g.setCellText(r, 2,
                          HelperService::formatDate(rs.date(QStringLiteral("NgayCT"))) + QStringLiteral(" (")
                              + rs.text(QStringLiteral("SoCT")) + QStringLiteral(")"));
            // A true isCapPhat flag reads as allocation; anything else reads as taking back.
            g.setCellText(
                r, 3, rs.flag(QStringLiteral("isCapPhat")) ? QStringLiteral("Cấp phát") : QStringLiteral("Thu hồi"));
            // Loai decides how both the unit code and the person code are turned into names.
            const int kind = rs.integer(QStringLiteral("Loai"));
            g.setCellText(r, 4, holderText(kind, rs.text(QStringLiteral("MaDV"))));
            g.setCellText(r, 5, holderPersonName(kind, rs.text(QStringLiteral("MaCN"))));
            g.setCellText(r, 6, numberText(rs.number(QStringLiteral("SoLuong"))));
            // A null remaining percentage or value leaves its cell empty instead of showing zero.
            if (!rs.isNull(QStringLiteral("ConLai")))
                g.setCellText(r, 7, numberText(remainingShown(rs.number(QStringLiteral("ConLai")))));
            if (!rs.isNull(QStringLiteral("GiatriConLai")))
                g.setCellText(r, 8, numberText(remainingShown(rs.number(QStringLiteral("GiatriConLai")))));
            setCondition(g, r, 9, rs.text(QStringLiteral("TinhTrang")));
            g.setCellText(r, 10, rs.text(QStringLiteral("MucDich")));
            g.setCellText(r, 11, rs.text(QStringLiteral("GhiChu")));
        }
        Session::current().helper->endProgress();
    }
    g.setRedraw(true);
}

void frmLichSu::fillRepairs()
{
    zxSheet &g = *m_repairs;
    g.setRedraw(false);
    g.clear();
    // Both reads share this so they fill the same columns. The unit and person texts are passed in
    // because each source resolves them differently.
    auto addRepair = [&](const Recordset &rs, const QString &unit, const QString &person) {
        const int r = g.addRow(-1, m_code);
        g.setCellText(r, 2, HelperService::formatDate(rs.date(QStringLiteral("NgayCT"))));
        g.setCellText(r, 3, unit);
        g.setCellText(r, 4, person);
        g.setCellText(r, 5, rs.text(QStringLiteral("LyDo")));
        g.setCellText(r, 6, rs.text(QStringLiteral("NguoiSua")));
        setCondition(g, r, 7, rs.text(QStringLiteral("TinhTrang")));
        g.setCellText(r, 8, numberText(rs.number(QStringLiteral("Tien"))));
        g.setCellText(r, 9, rs.text(QStringLiteral("GhiChu")));
    };
    Recordset held = readShown(repairsWhileHeld(db(), m_code));
    for (held.moveFirst(); !held.eof(); held.moveNext()) {
        // Loai 0 looks the person up in udeHoSoGV, and any other value looks it up in udeHoSoSV.
        const QString table =
            held.integer(QStringLiteral("Loai")) == 0 ? QStringLiteral("udeHoSoGV") : QStringLiteral("udeHoSoSV");
        // MaDV is read as text and converted for unitName; text that is not a number becomes 0.
        addRepair(held, unitName(held.text(QStringLiteral("MaDV")).toInt()),
                  personName(held.text(QStringLiteral("MaCN")), table));
    }
    // Repairs done in the store are added after all repairs made while the asset was held, so the
    // two groups are listed in that order rather than merged by date. Their unit cell reads Sửa
    // tại kho and the person is blank.
    Recordset inStore = readShown(repairsInStore(db(), m_code));
    for (inStore.moveFirst(); !inStore.eof(); inStore.moveNext())
        addRepair(inStore, QStringLiteral("Sửa tại kho"), QString());
    g.setRedraw(true);
}

void frmLichSu::fillDisposal()
{
    zxSheet &g = *m_disposal;
    g.setRedraw(false);
    g.clear();
    const Session &s = Session::current();
    bool numeric = false;
    // The branch filter is the session's node id only in store mode and only when that id parses
    // as a number. Otherwise it is 0, so a non-numeric node id in store mode also gives 0.
    const qlonglong node = s.nodeId.toLongLong(&numeric);
    const qlonglong branch = s.treeMode == TreeMode::Store && numeric ? node : 0;
    Recordset rs = readShown(disposalRows(db(), m_code, yearFilterValue(), branch));
    // Only the first disposal row is shown, and an empty result leaves the grid with no rows.
    if (!rs.eof()) {
        rs.moveFirst();
        const int r = g.addRow(-1, m_code, rs.integer(QStringLiteral("IDTLCT")));
        g.setCellText(r, 2, rs.text(QStringLiteral("SoCT")));
        g.setCellText(r, 3, HelperService::formatDate(rs.date(QStringLiteral("NgayCT"))));
        g.setCellText(r, 4, rs.text(QStringLiteral("NguoiTL")));
        setCondition(g, r, 5, rs.text(QStringLiteral("TinhTrang")));
        const double quantity = rs.number(QStringLiteral("SoLuong"));
        // The unit price comes back as text and is parsed, while the quantity is read as a number.
        const double price = parseNumber(rs.text(QStringLiteral("DonGia")));
        g.setCellText(r, 6, numberText(quantity));
        g.setCellText(r, 7, numberText(price));
        // Thành tiền is computed here rather than read; for example, 2 units at 1 500 000 give 3
        // 000 000.
        g.setCellText(r, 8, numberText(quantity * price));
        g.setCellText(r, 9, rs.text(QStringLiteral("LyDo")));
    }
    g.setRedraw(true);
}

} // namespace qlts
