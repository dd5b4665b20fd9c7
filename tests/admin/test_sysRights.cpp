/*
 * Tests the dialog that marks a staff member's rights to each menu function. SetUp writes a menu
 * file to the program folder and GV01's stored rights, then CheckUser fills a sheet with one
 * function row and one tick row per right. Rights are bit sums: 2, 4 and 8 give the rows keyed |n,
 * |d and |p, so 14 lists all three and 6 only |n and |d. Saving rewrites only GV01's udeRights
 * rows and emits Phamvi. userRights gives the administrator 15 whatever rows exist.
 */
#include "admin/sysRights.h"
#include "grid/zxSheet.h"
#include "shell/Rights.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace qlts::test {

namespace {

// The dialog must leave out three entries: the separator '-', sys_pass with rights 1, and the
// hidden sys_user. The listed order sys_cap, inmavach, sys_dp follows the numbered properties, not
// the [tools] order.
const char *menuText = R"(
[tools]
sys_cap | Phiếu &cấp phát
sys_dp | Danh mục đị&a phương
inmavach | In &mã vạch
sys_pass | Đổi &mật khẩu
sys_user | &Quản trị người dùng
[band MENU]
sys_pass
[band toolstat]
[band tc]
[band grdmenu]
[properties]
mnucount = 6
1key = sys_cap
1caption = Phiếu &cấp phát
1rights = 14
1hidden = 0
2key = -
2caption = -
2rights = 14
2hidden = 0
3key = inmavach
3caption = In &mã vạch
3rights = 8
3hidden = 0
4key = sys_pass
4caption = Đổi &mật khẩu
4rights = 1
4hidden = 0
5key = sys_user
5caption = &Quản trị người dùng
5rights = 15
5hidden = 1
6key = sys_dp
6caption = Danh mục đị&a phương
6rights = 6
6hidden = 0
)";

} // namespace

class RightsWindowTest : public ::testing::TestWithParam<Backend> {
protected:
    // The fixture's constructor has already built w, so the menu file and rights rows must exist
    // before CheckUser fills the sheet. CheckUser is given "gv01" in lower case and still finds
    // GV01, whose account 'binh' shows as BINH. GV02's row must never appear or be touched.
    void SetUp() override
    {
        QFile f(QDir(t.session.programFolder).filePath("kybZEMO.zxm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(menuText);
        f.close();
        t.exec(
            "INSERT INTO udeHoSoGV (MaHS, HoTen, account, AccountRight) VALUES ('GV01', 'Trần Thị Bình', 'binh', 12)");
        t.exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV01', 'sys_cap', 10)");
        t.exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV02', 'sys_dp', 6)");
        w.CheckUser("gv01");
    }
    zxSheet &g() { return *w.grid(); }
    // Column 0 reads row keys instead of cell text; rows count from 1.
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r <= g().rows(); ++r)
            out << (col == 0 ? g().rowKey(r) : g().cellText(r, col));
        return out;
    }
    // Gives GV01's rows as menukey=quyen in key order, e.g. just sys_cap=10 straight after SetUp.
    QStringList storedRights()
    {
        QStringList out;
        auto q = t.db().query("SELECT menukey, quyen FROM udeRights WHERE mahs = 'GV01' ORDER BY menukey");
        while (q && q->next())
            out << q->value(0).toString() + "=" + q->value(1).toString();
        return out;
    }

    // Declared before w, so the session is built before the dialog and destroyed after it.
    TestSession t{GetParam()};
    sysRights w;
};

// Opened before it was ever shown, the dialog gives its function names the width beside the ticks:
// "Danh mục địa phương" and the indented "Cập nhật thông tin" are not cut.
TEST_P(RightsWindowTest, FunctionNamesAreNotCut)
{
    // The widest function name plus 40 pixels sets the least width column 1 may have.
    int widest = 0;
    for (int r = 1; r <= g().rows(); ++r)
        widest = qMax(widest, g().fontMetrics().horizontalAdvance(g().cellText(r, 1)) + 40); // indent and margins
    EXPECT_GE(g().columnWidth(1), widest);
}

TEST_P(RightsWindowTest, ListsTheFunctionsWithTheirRightsAndThePersonsMarks)
{
    EXPECT_EQ(w.windowTitle(), "Phân quyền truy cập");
    EXPECT_EQ(w.nameLabel()->text(), "Trần Thị Bình");
    EXPECT_EQ(w.accountBox()->text(), "BINH");
    EXPECT_EQ(g().columnHeader(1), "Chức năng");
    EXPECT_EQ(g().columnHeader(2), "Quyền");
    EXPECT_EQ(g().columnType(2), SheetType::Check);
    EXPECT_TRUE(g().outlineMode());
    // Separators, hidden entries and functions with rights below 2 are not listed.
    EXPECT_EQ(column(0),
              (QStringList{"sys_cap", "|nsys_cap", "|dsys_cap", "|psys_cap", "inmavach", "|pinmavach", "sys_dp",
                           "|nsys_dp", "|dsys_dp"}));
    EXPECT_EQ(column(1),
              (QStringList{"Phiếu cấp phát", "Cập nhật thông tin", "Xóa thông tin", "In thông tin", "In mã vạch",
                           "In thông tin", "Danh mục địa phương", "Cập nhật thông tin", "Xóa thông tin"}));
    // Only sys_cap has a stored value, 10 = 2 + 8: its |n and |p rows are ticked and |d is not.
    // Function rows start unticked.
    EXPECT_EQ(column(2), (QStringList{"0", "1", "0", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(g().cellIndent(1, 1), 0);
    EXPECT_EQ(g().cellIndent(2, 1), 16);
    EXPECT_TRUE(g().cellFont(2, 1).italic());
    EXPECT_EQ(g().cellFont(1, 1).family(), "Arial");
}

TEST_P(RightsWindowTest, MarkingAFunctionMarksAllItsRights)
{
    // Ticking a function row ticks it and its three right rows; ticking again clears all four.
    // inmavach's row 5 is untouched either way.
    ASSERT_TRUE(g().toggleCheck(1, 2));
    EXPECT_EQ(column(2).mid(0, 5), (QStringList{"1", "1", "1", "1", "0"}));
    ASSERT_TRUE(g().toggleCheck(1, 2));
    EXPECT_EQ(column(2).mid(0, 5), (QStringList{"0", "0", "0", "0", "0"}));
    // A right row changes only itself.
    ASSERT_TRUE(g().toggleCheck(6, 2));
    EXPECT_EQ(column(2), (QStringList{"0", "0", "0", "0", "0", "1", "0", "0", "0"}));
}

TEST_P(RightsWindowTest, SelectAllAndClearAll)
{
    // selectAll ticks every right row but leaves the three function rows unticked, unlike ticking
    // a function row by hand.
    w.selectAll();
    EXPECT_EQ(column(2), (QStringList{"0", "1", "1", "1", "0", "1", "0", "1", "1"}));
    w.clearAll();
    EXPECT_EQ(column(2), QStringList(9, "0"));
}

TEST_P(RightsWindowTest, SaveReplacesThePersonsRowsWithTheMarkedSums)
{
    QSignalSpy notice(&w, &sysRights::Phamvi);
    w.show();
    ASSERT_TRUE(g().toggleCheck(3, 2)); // delete on sys_cap: 10 + 4
    ASSERT_TRUE(g().toggleCheck(4, 2)); // print off: 6
    ASSERT_TRUE(g().toggleCheck(6, 2)); // print on inmavach
    ASSERT_TRUE(w.save());
    // sys_cap ends at 10 + 4 - 8 = 6. sys_dp has no ticks and so gets no row, while GV02's sys_dp
    // row is left alone.
    EXPECT_EQ(storedRights(), (QStringList{"inmavach=8", "sys_cap=6"}));
    EXPECT_EQ(t.count("udeRights", "mahs = 'GV02'"), 1);
    // Phamvi fires once with 12, GV01's AccountRight, and true while some right is still stored.
    // The dialog stays open with its nine rows.
    ASSERT_EQ(notice.size(), 1);
    EXPECT_EQ(notice.at(0).at(0).toInt(), 12);
    EXPECT_EQ(notice.at(0).at(1).toBool(), true);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.grid()->rows(), 9);
}

TEST_P(RightsWindowTest, SavingWithEveryMarkClearedLeavesNoRightsAtAll)
{
    QSignalSpy notice(&w, &sysRights::Phamvi);
    w.clearAll();
    ASSERT_TRUE(w.save());
    EXPECT_TRUE(storedRights().isEmpty());
    // With nothing stored, Phamvi's second argument is false. Logged in as BINH, the user then has
    // 0 on every listed function.
    EXPECT_EQ(notice.at(0).at(1).toBool(), false);

    t.session.isAdmin = false;
    t.session.user = "BINH";
    t.session.staffCode = "GV01";
    for (const char *key : {"sys_cap", "inmavach", "sys_dp"})
        EXPECT_EQ(userRights(QLatin1String(key)), 0) << key;
}

TEST_P(RightsWindowTest, OnlyTheAdministratorSaves)
{
    // As a non-administrator the save is refused with a message, and GV01's sys_cap=10 row stays
    // as it was.
    t.session.isAdmin = false;
    t.session.user = "BINH";
    w.clearAll();
    EXPECT_FALSE(w.save());
    EXPECT_EQ(t.messages->last(), "Bạn không có quyền sử dụng chức năng này");
    EXPECT_EQ(storedRights(), QStringList{"sys_cap=10"});
}

TEST_P(RightsWindowTest, TheAdministratorIsUnaffectedByRightsRows)
{
    // A rights row for the administrator's own staff code changes nothing: every key still gives
    // 15, all four bits.
    t.exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES (?, 'sys_dp', 2)", {t.session.staffCode});
    EXPECT_EQ(userRights("sys_dp"), 15);
    EXPECT_EQ(userRights("sys_cap"), 15);
}

TEST_P(RightsWindowTest, ButtonsAreLogged)
{
    // The logged text is the window title and the button caption joined by " -> ".
    for (QPushButton *b : w.findChildren<QPushButton *>()) {
        if (b->text() == "Chọn tất")
            b->click();
    }
    EXPECT_EQ(t.scalar("SELECT NoiDung FROM udeGiamSat").toString(), "Phân quyền truy cập -> Chọn tất");
}

QLTS_ON_ALL_BACKENDS(RightsWindowTest);

} // namespace qlts::test
