/*
 * Staff list window built on PeopleList. It reads the staff of m_unit through readStaff and leaves
 * most commands to the base. It adds moving records to another unit: startMove puts the codes of
 * the selected stored rows in a pending move, and the user is asked to pick a branch on the staff
 * tree. hchuyen cancels that pending move.
 */
#include "udeListHosoGV.h"

#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"

namespace qlts {

namespace {

// Built once on first use and shared by every staff list. Each mask is the right a command needs;
// "new" and "save" also take Ctrl+N and Ctrl+S.
const QList<ListWindow::Command> &commandTable()
{
    // One command a line.
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("refresh"), .caption = QStringLiteral("Đọc lại dữ liệu"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("new"), .caption = QStringLiteral("Thêm hồ sơ mới"), .icon = 19, .mask = RightEdit, .keyCode = 'N', .modifier = ListWindow::CtrlKey},
        {.word = QStringLiteral("chuyen"), .caption = QStringLiteral("Chuyển nhóm hồ sơ"), .icon = 73, .mask = RightEdit},
        {.word = QStringLiteral("hchuyen"), .caption = QStringLiteral("Hủy chuyển hồ sơ"), .icon = 88, .mask = RightEdit},
        {.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa hồ sơ"), .icon = 47, .mask = RightDelete},
        {.word = QStringLiteral("save"), .caption = QStringLiteral("Lưu danh sách hồ sơ"), .icon = 49, .mask = RightEdit, .separatorAfter = true, .keyCode = 'S', .modifier = ListWindow::CtrlKey},
        {.word = QStringLiteral("sort"), .caption = QStringLiteral("Sắp xếp thứ tự họ tên theo bảng chữ cái"), .icon = 105, .mask = RightEdit},
        {.word = QStringLiteral("xlsin"), .caption = QStringLiteral("Nhập từ Excel…"), .icon = 87, .mask = RightEdit},
        {.word = QStringLiteral("excel"), .caption = QStringLiteral("Cập nhật dữ liệu từ Windows Clipboard"), .icon = 87, .mask = RightEdit, .separatorAfter = true},
        {.word = QStringLiteral("capphat"), .caption = QStringLiteral("Cấp phát Vật tư - thiết bị"), .icon = 17, .mask = RightEdit},
        {.word = QStringLiteral("thu"), .caption = QStringLiteral("Thu hồi Vật tư - thiết bị"), .icon = 15, .mask = RightEdit},
    };
    // clang-format on
    return table;
}

} // namespace

udeListHosoGV::udeListHosoGV(QWidget *parent)
    : PeopleList(PeopleKind::Staff, QStringLiteral("zxlist"), QStringLiteral("hosogv"),
                 QStringLiteral("Cán bộ - &Giảng viên"), parent)
{
    setObjectName(QStringLiteral("udeListHosoGV"));
    setWindowTitle(QStringLiteral("Danh sách giảng viên"));
    setupCommands(commandTable());
    buildGrid(
        [](zxSheet &g) {
            g.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, SheetAlign::Right, -1, 30, true, 0, {}, 102,
                        SheetType::ReadOnlyText, 0, false, {}, {}, 1, true, true, 15329760);
            g.addColumn(QStringLiteral("MaHS"), QStringLiteral("Mã"), 5, SheetAlign::Left, -1, 75, true, 0, {}, 102,
                        SheetType::Text, 7, true, QStringLiteral("202"));
            g.addColumn(QStringLiteral("Hoten"), QStringLiteral("Họ và Tên"), 5, SheetAlign::Left, -1, 160, true, 0, {},
                        102, SheetType::Text, 0, false, QStringLiteral("202"));
            g.addColumn(QStringLiteral("Ngaysinh"), QStringLiteral("Ngày sinh"), 5, SheetAlign::Center, -1, 85, true, 0,
                        {}, 102, SheetType::Text, 0, false, QStringLiteral("202"));
            g.addColumn(QStringLiteral("Gioitinh"), QStringLiteral("Giới tính"), 5, SheetAlign::Center, -1, 60, true, 0,
                        {}, 102, SheetType::Check, 0, false, QStringLiteral("11"));
        },
        {QStringLiteral("MAHS"), QStringLiteral("HOTEN"), QStringLiteral("NGAYSINH"), QStringLiteral("GIOITINH")});
}

void udeListHosoGV::setBoPhanMa(const QString &unit)
{
    // Reading follows at once, so the list always shows the unit just set.
    m_unit = unit;
    reload();
}

void udeListHosoGV::setBoPhanTen(const QString &name)
{
    m_unitName = name;
    // Changes the grid's title only; nothing is read again.
    grid()->title = name;
}

void udeListHosoGV::load()
{
    // m_unit "~" reads the staff of every unit.
    auto read = readStaff(*Session::current().db, m_unit);
    if (!read) {
        showReadError(read.error());
        return;
    }
    fillRows(read.value(), 1);
}

void udeListHosoGV::runCommand(const QString &command, bool checked)
{
    // Only the two move commands are handled here; every other word goes to PeopleList.
    if (command == QLatin1String("chuyen"))
        startMove();
    else if (command == QLatin1String("hchuyen"))
        cancelPendingMove();
    else
        PeopleList::runCommand(command, checked);
}

void udeListHosoGV::startMove()
{
    // Nothing happens without a current row.
    if (!hasCurrentRow())
        return;
    const zxSheet *g = grid();
    QStringList codes;
    for (int r = 1; r <= g->rows(); ++r) {
        // Only selected rows with an id above 0, which are stored records, join the move. Rows not
        // yet saved are left out. The code is read from the first data column.
        if (g->rowSelected(r) && g->rowData(r) > 0)
            codes << g->cellText(r, FirstDataColumn);
    }
    beginPendingMove(Session::MoveKind::Staff, codes);
    showInfo(QStringLiteral("Chọn một nhánh trên <<Tổ chức - Cán bộ>> để chuyển vào."));
}

QString udeListHosoGV::closeLogText(bool saved) const
{
    return saved ? QStringLiteral("Đóng cửa sổ -> Lưu thông tin")
                 : QStringLiteral("Đóng cửa sổ -> Không lưu thông tin");
}

QString udeListHosoGV::duplicateMessage(int row) const
{
    // The message names the clashing code as it stands in the row.
    return QStringLiteral("Mã: ") + grid()->cellText(row, FirstDataColumn) + QStringLiteral(" đã tồn tại");
}

} // namespace qlts
