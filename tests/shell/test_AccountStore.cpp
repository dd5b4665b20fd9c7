/*
 * Checks account lookup and password storage on each backend run by QLTS_ON_ALL_BACKENDS.
 * findAccount's outer result reports the query, and its inner optional is empty for an unknown
 * account. Lookups ignore letter case. setPasswordHash stores a hash that verifyPassword accepts,
 * and returns false for a missing account.
 */
#include "platform/PasswordHash.h"
#include "shell/AccountStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace qlts::test {

using AccountStoreTest = DbTest;

TEST_P(AccountStoreTest, FindsAnAccountWhateverItsCaseAndStoresItsNewHash)
{
    auto admin = findAccount(t->db(), QStringLiteral("admin"));
    ASSERT_TRUE(admin);
    ASSERT_TRUE(admin.value().has_value());
    EXPECT_EQ(admin.value()->staffCode, QStringLiteral("0000000"));

    const QString hash = hashPassword(QStringLiteral("mật khẩu"));
    ASSERT_TRUE(setPasswordHash(t->db(), QStringLiteral("ADMIN"), hash));
    auto again = findAccount(t->db(), QStringLiteral("ADMIN"));
    ASSERT_TRUE(again && again.value());
    EXPECT_TRUE(verifyPassword(again.value()->passwordHash, QStringLiteral("mật khẩu")));

    auto nobody = findAccount(t->db(), QStringLiteral("KHACH"));
    ASSERT_TRUE(nobody);
    EXPECT_FALSE(nobody.value().has_value());
    EXPECT_FALSE(setPasswordHash(t->db(), QStringLiteral("KHACH"), hash));
}

QLTS_ON_ALL_BACKENDS(AccountStoreTest);

} // namespace qlts::test
