/*
 * Tests how rights are read and applied. userRights gives a user's rights for a menu key from the
 * udeRights row of their staff code, compared without case, and 15 for the administrator;
 * applyRights enables each button whose ItemRightProperty mask is wholly within the rights and
 * sets a zxSheet's editing and copying. RightsDbTest runs the query on every database backend.
 */
#include "ShellFixture.h"

#include "grid/zxSheet.h"
#include "shell/Rights.h"

#include <QPushButton>

namespace qlts::test {

TEST_F(ShellTest, RightsComeFromTheUsersRowsAndTheAdministratorHasAll)
{
    // The fixture's default user is the administrator and gets every bit, 15.
    EXPECT_EQ(userRights("sys_cap"), 15);
    becomeUser({{"sys_cap", 6}, {"sys_th", 8}});
    // Another person's rows do not count.
    t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('NV02', 'sys_dp', 14)");
    EXPECT_EQ(userRights("sys_cap"), 6);
    EXPECT_EQ(userRights("sys_th"), 8);
    EXPECT_EQ(userRights("sys_dp"), 0);
    // The account ADMIN in any case has every right whatever its rows say.
    t->session.user = "admin";
    EXPECT_EQ(userRights("sys_dp"), 15);
}

TEST_F(ShellTest, StaffCodeIsComparedWithoutCase)
{
    becomeUser({{"sys_cap", 6}});
    t->session.staffCode = "nv01";
    EXPECT_EQ(userRights("sys_cap"), 6);
}

TEST_F(ShellTest, ApplyRightsEnablesButtonsByTheirMasksAndSetsTheGrids)
{
    QWidget dialog;
    auto *save = new QPushButton("&Lưu", &dialog);
    save->setProperty(ItemRightProperty, 2);
    auto *remove = new QPushButton("Xóa", &dialog);
    remove->setProperty(ItemRightProperty, 4);
    auto *both = new QPushButton("In và xóa", &dialog);
    both->setProperty(ItemRightProperty, 12);
    auto *close = new QPushButton("&Xong", &dialog);
    auto *grid = new zxSheet(&dialog);

    const struct {
        int rights;
        bool save, remove, both, editable, copy;
    } cases[] = {
        {0, false, false, false, false, false}, {2, true, false, false, true, false},
        {4, false, true, false, false, false},  {8, false, false, false, false, true},
        {12, false, true, true, false, true},   {15, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        applyRights(&dialog, c.rights);
        EXPECT_EQ(save->isEnabled(), c.save) << c.rights;
        EXPECT_EQ(remove->isEnabled(), c.remove) << c.rights;
        EXPECT_EQ(both->isEnabled(), c.both) << c.rights;
        EXPECT_TRUE(close->isEnabled());
        EXPECT_EQ(grid->editable(), c.editable) << c.rights;
        EXPECT_EQ(grid->enableCopy(), c.copy) << c.rights;
    }
    becomeUser({{"sys_data", 4}});
    // Given a key, applyRights looks up the user's rights for it, applies them and returns them.
    EXPECT_EQ(applyRights(&dialog, QString("sys_data")), 4);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(save->isEnabled());
}

} // namespace qlts::test

namespace qlts::test {

class RightsDbTest : public DbTest { };

// The rights query on every backend: bound values, the staff code compared without case.
TEST_P(RightsDbTest, UsersRowDecides)
{
    t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('NV01', 'sys_cap', 6)");
    // The row says NV01 while the session's staff code is lower case, so a match depends on
    // comparing without case.
    t->session.isAdmin = false;
    t->session.user = "NV1";
    t->session.staffCode = "nv01";
    EXPECT_EQ(userRights("sys_cap"), 6);
    EXPECT_EQ(userRights("sys_th"), 0);
    EXPECT_EQ(userRights("sys_cap' OR '1'='1"), 0);
}

QLTS_ON_ALL_BACKENDS(RightsDbTest);

} // namespace qlts::test
