/*
 * Tests the staff account list window sysGV on every database backend. SetUp seeds three staff
 * members: GV01 with a position, an account, a hashed password and level 12, GV02 with no account,
 * and GV03 in another unit with an account but no password. open sets the session's tree mode and
 * node before it builds and loads the window, rowOf maps a staff code to its grid row, and stored
 * reads a column straight from udeHoSoGV. Each test edits the grid, runs a toolbar command such as
 * "save", "init" or "sysaccount", and checks both the grid and the stored rows.
 */
#include "admin/sysGV.h"
#include "admin/sysRights.h"
#include "grid/zxSheet.h"
#include "platform/PasswordHash.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QTest>

namespace qlts::test {

class UserListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        t->exec("INSERT INTO udeTieuThuc (ma, Ten) VALUES ('CV01', 'Hiệu trưởng')");
        t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV, machucvu, account, matkhau, AccountRight)"
                " VALUES ('GV01', 'Trần Thị Bình', '5', 'CV01', 'BINH', ?, 12)",
                {hashPassword("cu")});
        t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV) VALUES ('GV02', 'Lê Văn An', '5')");
        t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV, account) VALUES ('GV03', 'Phạm Cường', '6', 'CUONG')");
        // The tick shows the older per-user rights, not the rights the menus apply.
        t->exec("INSERT INTO kybRights (UserID, MenuID, UserRight) VALUES ('gv01', 'sys_cap', 10)");
        t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV03', 'sys_cap', 10)");
    }
    // The session has to be set before construction because load reads the tree mode and node from
    // it. The default Store mode with an empty unit lists everyone.
    std::unique_ptr<sysGV> open(TreeMode tree = TreeMode::Store, const QString &unit = {})
    {
        t->session.treeMode = tree;
        t->session.nodeId = unit;
        t->session.nodeName = QStringLiteral("Tổ Toán");
        auto w = std::make_unique<sysGV>();
        w->load();
        return w;
    }
    // The grid row of a staff code.
    static int rowOf(sysGV &w, const QString &code)
    {
        // Grid rows are 1-based, and 0 means the code is not listed.
        for (int r = 1; r <= w.grid()->rows(); ++r) {
            if (w.grid()->rowKey(r) == code)
                return r;
        }
        return 0;
    }
    QVariant stored(const QString &field, const QString &code)
    {
        return t->scalar("SELECT " + field + " FROM udeHoSoGV WHERE MaHS = ?", {code});
    }
};

TEST_P(UserListTest, ListsTheUnitOrEveryoneWithPasswordsHidden)
{
    auto all = open();
    zxSheet &g = *all->grid();
    EXPECT_EQ(g.title, "Tất cả");
    // Ordered by name; the administrator's placeholder record is not listed.
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.rowKey(1), "GV02");
    EXPECT_EQ(g.rowKey(2), "GV03");
    const int binh = rowOf(*all, "GV01");
    EXPECT_EQ(g.cellText(binh, sysGV::ColPosition), "Hiệu trưởng");
    EXPECT_EQ(g.cellText(binh, sysGV::ColAccount), "BINH");
    // The password cell holds no text. Its formatted text shows "*****" only when a hash is
    // stored, so GV03, which has an account but no password, shows nothing.
    EXPECT_EQ(g.cellText(binh, sysGV::ColPassword), "");
    EXPECT_EQ(g.cellFormattedText(binh, sysGV::ColPassword), "*****");
    EXPECT_EQ(g.cellFormattedText(rowOf(*all, "GV03"), sysGV::ColPassword), "");
    // The rights column keeps the account level as its data (12), while its text is the tick "1"
    // taken from the kybRights row.
    EXPECT_EQ(g.cellData(binh, sysGV::ColRights), 12);
    EXPECT_EQ(g.cellText(binh, sysGV::ColRights), "1");
    EXPECT_EQ(g.cellText(rowOf(*all, "GV02"), sysGV::ColRights), "");
    EXPECT_EQ(g.cellText(rowOf(*all, "GV03"), sysGV::ColRights), "");
    EXPECT_FALSE(all->hasUnsavedChanges());

    // Staff mode with unit "5" lists only that unit's people (GV01 and GV02) and uses the node
    // name as its title.
    auto unit = open(TreeMode::Staff, "5");
    EXPECT_EQ(unit->grid()->title, "Tổ Toán");
    EXPECT_EQ(unit->grid()->rows(), 2);
    EXPECT_EQ(rowOf(*unit, "GV03"), 0);
}

TEST_P(UserListTest, TypedAccountIsStoredUpperCaseWithThePasswordHashed)
{
    auto w = open();
    w->resize(900, 400);
    w->show();
    QApplication::processEvents();
    zxSheet &g = *w->grid();
    const int an = rowOf(*w, "GV02");
    // The first key press opens the cell editor and moves the focus into it. The remaining
    // characters go to that editor, and Return commits the edit.
    auto type = [&](int col, const QString &text) {
        g.setFocus();
        g.selectCell(an, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        QWidget *editor = w->focusWidget();
        ASSERT_NE(editor, &g);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    type(sysGV::ColAccount, "an.le");
    type(sysGV::ColPassword, "bi mat");
    // The account is upper-cased as soon as the edit is committed, before any save.
    EXPECT_EQ(g.cellText(an, sysGV::ColAccount), "AN.LE");
    w->doToolBar("save", false);
    EXPECT_TRUE(t->messages->shown.isEmpty()) << t->messages->last().toStdString();
    EXPECT_EQ(stored("account", "GV02").toString(), "AN.LE");
    const QString hash = stored("matkhau", "GV02").toString();
    EXPECT_NE(hash, "bi mat");
    EXPECT_TRUE(verifyPassword(hash, "bi mat"));
    EXPECT_EQ(g.cellFormattedText(an, sysGV::ColPassword), "*****");
    EXPECT_FALSE(w->hasUnsavedChanges());
}

TEST_P(UserListTest, ChangedRowWithoutNewPasswordKeepsTheStoredOne)
{
    auto w = open();
    const int binh = rowOf(*w, "GV01");
    // Only the account changes. The password cell stays empty, so the save keeps GV01's stored
    // hash of "cu".
    ASSERT_TRUE(w->grid()->editText(binh, sysGV::ColAccount, "binh2"));
    w->doToolBar("save", false);
    EXPECT_EQ(stored("account", "GV01").toString(), "BINH2");
    EXPECT_TRUE(verifyPassword(stored("matkhau", "GV01").toString(), "cu"));
}

TEST_P(UserListTest, ClearingTheAccountRemovesPasswordAndLevel)
{
    auto w = open();
    const int binh = rowOf(*w, "GV01");
    ASSERT_TRUE(w->grid()->editText(binh, sysGV::ColAccount, ""));
    w->doToolBar("save", false);
    EXPECT_EQ(stored("account", "GV01").toString(), "");
    EXPECT_EQ(stored("matkhau", "GV01").toString(), "");
    EXPECT_EQ(stored("AccountRight", "GV01").toInt(), 0);
    EXPECT_EQ(w->grid()->cellFormattedText(binh, sysGV::ColPassword), "");
}

TEST_P(UserListTest, LevelsUpToNineAreStoredAsZero)
{
    const struct {
        qint64 level;
        int stored;
    } cases[] = {{9, 0}, {1, 0}, {10, 10}, {12, 12}};
    for (const auto &c : cases) {
        auto w = open();
        const int binh = rowOf(*w, "GV01");
        // Writing the cell data does not count as an edit here, so the row is marked changed
        // explicitly so that the save writes it. Levels 1 and 9 are stored as 0, and 10 and 12 are
        // kept.
        w->grid()->setCellData(binh, sysGV::ColRights, c.level);
        w->grid()->setRowChanged(binh, true);
        w->doToolBar("save", false);
        EXPECT_EQ(stored("AccountRight", "GV01").toInt(), c.stored) << c.level;
    }
}

TEST_P(UserListTest, InitGivesAccountsOnlyToThoseWithout)
{
    auto w = open();
    // init gives an account only to rows without one, using the staff code as the account and
    // ticking rights. Rows that already have an account are not marked changed.
    w->doToolBar("init", false);
    zxSheet &g = *w->grid();
    EXPECT_EQ(g.cellText(rowOf(*w, "GV01"), sysGV::ColAccount), "BINH");
    EXPECT_FALSE(g.rowChanged(rowOf(*w, "GV01")));
    EXPECT_FALSE(g.rowChanged(rowOf(*w, "GV03")));
    const int an = rowOf(*w, "GV02");
    EXPECT_EQ(g.cellText(an, sysGV::ColAccount), "GV02");
    EXPECT_EQ(g.cellText(an, sysGV::ColRights), "1");
    // Nothing is stored before the save.
    EXPECT_EQ(stored("account", "GV02").toString(), "");
    w->doToolBar("save", false);
    EXPECT_EQ(stored("account", "GV02").toString(), "GV02");
    // After the save, the new account's password is its own code.
    EXPECT_TRUE(verifyPassword(stored("matkhau", "GV02").toString(), "GV02"));
    EXPECT_EQ(stored("account", "GV01").toString(), "BINH");
    EXPECT_TRUE(verifyPassword(stored("matkhau", "GV01").toString(), "cu"));
}

TEST_P(UserListTest, DuplicateAccountStopsTheSaveAtItsRow)
{
    auto w = open();
    zxSheet &g = *w->grid();
    const int an = rowOf(*w, "GV02"); // row 1: written before the duplicate
    const int cuong = rowOf(*w, "GV03");
    const int binh = rowOf(*w, "GV01");
    ASSERT_TRUE(g.editText(an, sysGV::ColAccount, "AN"));
    ASSERT_TRUE(g.editText(cuong, sysGV::ColAccount, "binh"));
    ASSERT_TRUE(g.editText(binh, sysGV::ColPassword, "moi"));
    ASSERT_LT(an, cuong);
    ASSERT_LT(cuong, binh);
    // The rows are saved in grid order. GV02's "AN" is written first, then GV03's "binh",
    // upper-cased to BINH, clashes with GV01's stored account, so saving stops before GV01's new
    // password.
    w->doToolBar("save", false);
    EXPECT_EQ(t->messages->texts(), QStringList{"Tài khoản 'BINH' đã có người sử dụng"});
    // The cursor moves to the clashing account cell, and the row stays changed so it can be
    // corrected and saved again.
    EXPECT_EQ(g.row(), cuong);
    EXPECT_EQ(g.col(), int(sysGV::ColAccount));
    EXPECT_EQ(stored("account", "GV02").toString(), "AN");
    EXPECT_EQ(stored("account", "GV03").toString(), "CUONG");
    EXPECT_TRUE(verifyPassword(stored("matkhau", "GV01").toString(), "cu"));
    EXPECT_TRUE(g.rowChanged(cuong));
    // The progress display is closed even though the save stopped early.
    EXPECT_EQ(t->messages->progressDepth, 0);
}

TEST_P(UserListTest, RightsWindowOpensForTheCurrentPersonAndReportsBack)
{
    auto w = open();
    zxSheet &g = *w->grid();
    const int an = rowOf(*w, "GV02");
    g.selectCell(an, sysGV::ColName);
    QString opened;
    // The injected runner stands in for showing the rights window. It receives the window opened
    // for the current row's person, ticks everything and saves.
    w->setRightsRunner([&](sysRights &rights) {
        opened = rights.staffCode();
        rights.selectAll();
        ASSERT_TRUE(rights.save());
    });
    w->doToolBar("sysaccount", false);
    EXPECT_EQ(opened, "GV02");
    // The tick appears on GV02's row while its level data stays 0.
    EXPECT_EQ(g.cellText(an, sysGV::ColRights), "1");
    EXPECT_EQ(g.cellData(an, sysGV::ColRights), 0);
    // Every function of the built-in menu with every right it offers.
    EXPECT_GT(t->count("udeRights", "mahs = ?", {"GV02"}), 0);
}

QLTS_ON_ALL_BACKENDS(UserListTest);

} // namespace qlts::test
