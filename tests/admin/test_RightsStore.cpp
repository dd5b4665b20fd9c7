/*
 * Checks the rights store on every backend: looking up a rights holder, replacing one person's
 * rights and leaving everyone else's rows alone.
 */
#include "admin/RightsStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace qlts::test {

using RightsStoreTest = DbTest;

TEST_P(RightsStoreTest, SavingReplacesThePersonsRightsAndKeepsOthers)
{
    t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, Account, AccountRight) VALUES ('gv01', 'Lê Văn An', "
                           "'an', 3)"));
    t->exec(QStringLiteral("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV01', 'zxlist', 15)"));
    t->exec(QStringLiteral("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV02', 'zxlist', 2)"));

    // The staff code is matched regardless of case ('gv01' is found as "GV01"), and the account is
    // returned upper-cased.
    auto holder = rightsHolder(t->db(), QStringLiteral("GV01"));
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->found);
    EXPECT_EQ(holder->name, QStringLiteral("Lê Văn An"));
    EXPECT_EQ(holder->account, QStringLiteral("AN"));
    EXPECT_EQ(holder->accountRight, 3);

    // Saving one entry for GV01 drops its earlier 'zxlist' row, so only 'capphat' remains, while
    // GV02's row survives.
    ASSERT_TRUE(saveRights(t->db(), QStringLiteral("GV01"), {{QStringLiteral("capphat"), 6}}));
    auto stored = storedRights(t->db(), QStringLiteral("gv01"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value(), (QHash<QString, int>{{QStringLiteral("capphat"), 6}}));
    EXPECT_EQ(t->count(QStringLiteral("udeRights"), QStringLiteral("mahs = 'GV02'")), 1);

    // An unknown code still gives a value, with found false.
    auto nobody = rightsHolder(t->db(), QStringLiteral("GV09"));
    ASSERT_TRUE(nobody);
    EXPECT_FALSE(nobody->found);
}

QLTS_ON_ALL_BACKENDS(RightsStoreTest);

} // namespace qlts::test
