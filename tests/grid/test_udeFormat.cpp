/*
 * Tests the window that edits how fields are displayed, grid-building from udeSysFields and
 * udeSysTabs. Each table gets a bold header row, the main table first and then its related tables,
 * followed by indented rows for its non-hidden fields: name, caption, extra text and four 0/1 flag
 * columns. The toolbar switches to the staff tables ("gv"), moves rows within a block, and saves
 * captions, flags and row numbers back. FormatWindow swaps the new database's dictionary for fixed
 * fields; NewDatabaseFormat checks the shipped one. Both run on every backend.
 */
#include "grid/udeFormat.h"
#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"

#include "support/TestSession.h"

#include <QAction>

using namespace qlts;
using namespace qlts::test;

class FormatWindow : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Emptied first so that only the fields below are listed.
        t->exec("delete from udeSysFields"); // the dictionary of a new database gives way to the cases below
        // Students: two fields of the main table, one hidden; one related table with two fields.
        field("udehososv", "HoTen", "Họ tên", 1, "ghi", {1, 0, 0, 1});
        field("udehososv", "NgaySinh", "Ngày sinh", 2, "", {0, 1, 0, 0});
        field("udehososv", "Bi", "Ẩn", 3, "", {0, 0, 0, 0}, 1);
        field("udeQuanHe", "TenNguoi", "Tên người", 1, "", {0, 0, 1, 0});
        field("udeQuanHe", "QuanHe", "Quan hệ", 2, "", {0, 0, 0, 0});
        field("udehosogv", "MaHS", "Mã cán bộ", 1, "", {1, 1, 1, 1});
        // loai 0 places udeQuanHe under the student tables and loai 1 places udeQTCT under staff,
        // as the "gv" check shows.
        t->exec("insert into udeSysTabs (loai, stt, tabname, TenGoi) values (0, 1, 'udeQuanHe', 'Quan hệ gia đình')");
        t->exec("insert into udeSysTabs (loai, stt, tabname, TenGoi) values (1, 1, 'udeQTCT', 'Quá trình công tác')");
        // Built after the inserts so its grid reads them; a unique_ptr allows creating it after
        // DbTest::SetUp.
        w = std::make_unique<udeFormat>();
    }

    // Each field is inserted with kieu '202'.
    void field(const QString &tab, const QString &name, const QString &caption, int stt, const QString &extra,
               const QList<int> &flags, int hidden = 0)
    {
        t->exec("insert into udeSysFields (tab, TenField, TenGoi, kieu, hidden, stt, bosung, ViewList, trich, noview,"
                " noin) values (?, ?, ?, '202', ?, ?, ?, ?, ?, ?, ?)",
                {tab, name, caption, hidden, stt, extra, flags[0], flags[1], flags[2], flags[3]});
    }

    QStringList firstColumn() const
    {
        QStringList out;
        for (int r = 1; r <= w->grid()->rows(); ++r)
            out << w->grid()->cellText(r, 1);
        return out;
    }

    std::unique_ptr<udeFormat> w;
};

TEST_P(FormatWindow, BuildsOneBlockPerTable)
{
    zxSheet *g = w->grid();
    // Bi and the staff table's field are not listed.
    EXPECT_EQ(firstColumn(), QStringList({"udehososv", "HoTen", "NgaySinh", "udeQuanHe", "TenNguoi", "QuanHe"}));
    // Header rows have indent 0 and field rows 16.
    EXPECT_EQ(g->cellIndent(1, 1), 0);
    EXPECT_EQ(g->cellIndent(2, 1), 16);
    // The main header's key is empty, a related header's key is its table, and a field row's key
    // is its own table.
    EXPECT_EQ(g->rowKey(1), "");
    EXPECT_EQ(g->rowKey(5), "udeQuanHe");
    EXPECT_EQ(g->cellBackColor(1, 2), 15329760);
    // The headers show table captions: the main table's as formatted text, a related table's from
    // TenGoi.
    EXPECT_EQ(g->cellFormattedText(1, 2), "Hồ sơ sinh viên");
    EXPECT_EQ(g->cellText(4, 2), "Quan hệ gia đình");
    EXPECT_TRUE(g->cellFont(1, 2).bold());
    EXPECT_EQ(g->cellText(2, 2), "Họ tên");
    EXPECT_EQ(g->cellText(2, 3), "ghi");
    // Columns 4-7 show ViewList, trich, noview and noin.
    EXPECT_EQ(QStringList({g->cellText(2, 4), g->cellText(2, 5), g->cellText(2, 6), g->cellText(2, 7)}),
              QStringList({"1", "0", "0", "1"}));
    EXPECT_EQ(g->headerHeight(), 34);
    EXPECT_EQ(g->columnHeader(7), "Không in lý lịch");
    EXPECT_EQ(g->columnMaxLength(2), 50);
    EXPECT_EQ(g->columnType(1), SheetType::ReadOnlyText);

    // "gv" rebuilds the grid for the staff table and its related table.
    w->doToolBar("gv");
    EXPECT_EQ(firstColumn(), QStringList({"udehosogv", "MaHS", "udeQTCT"}));
    EXPECT_EQ(g->cellFormattedText(1, 2), "Hồ sơ giảng viên");
}

TEST_P(FormatWindow, RowsMoveOnlyWithinTheirBlock)
{
    // Each case gives the current row, the command, the expected names in column 1 and the
    // expected current row.
    struct Case {
        int current;
        QString command;
        QStringList order;
        int currentAfter;
    };
    const QStringList built = {"udehososv", "HoTen", "NgaySinh", "udeQuanHe", "TenNguoi", "QuanHe"};
    const QList<Case> cases = {
        {2, "up", built, 2}, // first field of a block
        {6, "down", built, 6}, // last field of the last block
        {3, "down", built, 3}, // last field of a block: the next row is a header
        {3, "up", {"udehososv", "NgaySinh", "HoTen", "udeQuanHe", "TenNguoi", "QuanHe"}, 2},
        {5, "down", {"udehososv", "HoTen", "NgaySinh", "udeQuanHe", "QuanHe", "TenNguoi"}, 6},
        {4, "up", built, 4}, // a header moves only next to another header
    };
    for (const Case &c : cases) {
        // Rebuilt for each case so that no case sees an earlier move.
        w->buildGrid();
        w->grid()->selectCell(c.current, 2);
        w->doToolBar(c.command);
        EXPECT_EQ(firstColumn(), c.order) << c.current << " " << c.command.toStdString();
        EXPECT_EQ(w->grid()->row(), c.currentAfter);
    }
    // The moved row keeps its key and its cells.
    w->buildGrid();
    // Selecting in column 1 moves the row just as column 2 does.
    w->grid()->selectCell(3, 1);
    w->doToolBar("up");
    EXPECT_EQ(w->grid()->cellText(2, 2), "Ngày sinh");
    EXPECT_EQ(w->grid()->rowKey(2), "udehososv");
}

TEST_P(FormatWindow, SaveWritesCaptionExtraFlagsAndGridRowNumbers)
{
    zxSheet *g = w->grid();
    g->selectCell(3, 1);
    w->doToolBar("up"); // NgaySinh now row 2, HoTen row 3
    g->editText(3, 2, "Họ và tên");
    g->editText(3, 3, "bổ sung");
    // HoTen flags {1,0,0,1} become {0,1,0,1} after these toggles.
    g->toggleCheck(3, 5); // trich on
    g->toggleCheck(3, 4); // ViewList off
    g->editText(6, 2, "Quan hệ với SV");
    // stt takes the grid row numbers after the move: NgaySinh 2, HoTen 3, TenNguoi 5, QuanHe 6.
    w->doToolBar("save");

    const auto row = [&](const QString &tab, const QString &name) {
        return QVariantList{
            t->scalar("select TenGoi from udeSysFields where tab = ? and TenField = ?", {tab, name}),
            t->scalar("select bosung from udeSysFields where tab = ? and TenField = ?", {tab, name}),
            t->scalar("select ViewList from udeSysFields where tab = ? and TenField = ?", {tab, name}).toInt(),
            t->scalar("select trich from udeSysFields where tab = ? and TenField = ?", {tab, name}).toInt(),
            t->scalar("select noview from udeSysFields where tab = ? and TenField = ?", {tab, name}).toInt(),
            t->scalar("select noin from udeSysFields where tab = ? and TenField = ?", {tab, name}).toInt(),
            t->scalar("select stt from udeSysFields where tab = ? and TenField = ?", {tab, name}).toInt()};
    };
    EXPECT_EQ(row("udehososv", "HoTen"), (QVariantList{"Họ và tên", "bổ sung", 0, 1, 0, 1, 3}));
    EXPECT_EQ(row("udehososv", "NgaySinh"), (QVariantList{"Ngày sinh", "", 0, 1, 0, 0, 2}));
    EXPECT_EQ(row("udeQuanHe", "TenNguoi"), (QVariantList{"Tên người", "", 0, 0, 1, 0, 5}));
    EXPECT_EQ(row("udeQuanHe", "QuanHe"), (QVariantList{"Quan hệ với SV", "", 0, 0, 0, 0, 6}));
    // The hidden field is neither shown nor changed.
    EXPECT_EQ(row("udehososv", "Bi"), (QVariantList{"Ẩn", "", 0, 0, 0, 0, 3}));
    // A good save closes its progress and shows no message.
    EXPECT_EQ(t->messages->progressDepth, 0);
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

TEST_P(FormatWindow, ToolbarClicksAndClosingAreLogged)
{
    // Clicking through the command bar and closing each log one entry.
    w->commandBar()->click("down");
    w->close();
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = ?", {"Định dạng hiển thị -> Chuyển vị trí thông tin xuống dưới"}), 1);
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = ?", {"Định dạng hiển thị -> Đóng cửa sổ"}), 1);
}

TEST_P(FormatWindow, AFailedSaveEndsTheProgressAndNamesTheWindow)
{
    // Without the table the save fails with one error message naming the window and still closes
    // its progress.
    t->exec("drop table udeSysFields");
    w->doToolBar("save");
    ASSERT_EQ(t->messages->shown.size(), 1);
    EXPECT_TRUE(t->messages->last().endsWith("-udeFormat)")) << t->messages->last().toStdString();
    EXPECT_EQ(t->messages->shown.first().style, StyleError);
    EXPECT_EQ(t->messages->progressDepth, 0);
}
QLTS_ON_ALL_BACKENDS(FormatWindow);

// Keeps the new database's dictionary.
class NewDatabaseFormat : public DbTest { };

TEST_P(NewDatabaseFormat, ListsTheFieldsOfStudentsAndStaff)
{
    udeFormat w;
    const auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r <= w.grid()->rows(); ++r)
            out << w.grid()->cellText(r, col);
        return out;
    };
    EXPECT_EQ(column(1), QStringList({"udehososv", "MaHS", "HoTen", "NgaySinh", "GioiTinh"}));
    // .mid(1) skips the header row, whose column 2 holds the table caption.
    EXPECT_EQ(column(2).mid(1), QStringList({"Mã sinh viên", "Họ và tên", "Ngày sinh", "Giới tính"}));
    EXPECT_EQ(w.grid()->cellText(2, 4), "1"); // shown in the list
    w.doToolBar("gv");
    EXPECT_EQ(column(1), QStringList({"udehosogv", "MaHS", "HoTen", "NgaySinh", "GioiTinh", "machucvu"}));
    EXPECT_EQ(column(2).mid(1), QStringList({"Mã cán bộ", "Họ và tên", "Ngày sinh", "Giới tính", "Chức vụ"}));
}
QLTS_ON_ALL_BACKENDS(NewDatabaseFormat);
