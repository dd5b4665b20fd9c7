#include "VoucherFixture.h"

#include <latch>
#include <memory>
#include <thread>

namespace qlts::test {

// Two seats on one server database save at the same moment, each on its own connection (opened in
// its own thread, as a connection belongs to the thread that opened it).
class TwoSeatsTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        if (GetParam() != Backend::Postgres)
            GTEST_SKIP() << "two seats at once need a database server";
    }

    // The refusal message of each seat ("" when it saved).
    QStringList saveAtOnce(const Voucher &first, const Voucher &second)
    {
        const ConnectionSettings settings = t->db().settings();
        std::latch start(2);
        QStringList outcome(2);
        const auto seat = [&](int i, Voucher v) {
            auto db = Database::open(settings);
            start.arrive_and_wait();
            if (!db) {
                outcome[i] = db.error().text;
                return;
            }
            auto r = saveVoucher(*db.value(), v);
            outcome[i] = !r ? r.error().text : r.value() ? r.value()->message() : QString();
        };
        std::thread a(seat, 0, first);
        std::thread b(seat, 1, second);
        a.join();
        b.join();
        outcome.sort(); // who wins is up to the server
        return outcome;
    }
};

TEST_P(TwoSeatsTest, TheSameNewNumberSavedAtOnceGivesOneVoucher)
{
    const QStringList outcome = saveAtOnce(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}),
                                           voucher(true, QStringLiteral("1"), room, {{QStringLiteral("BAN"), 1}}));
    EXPECT_EQ(outcome, (QStringList{QString(), QStringLiteral("Số chứng từ này đã tồn tại.")}));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 1);
}

TEST_P(TwoSeatsTest, TheLastUnitAllocatedTwiceAtOnceGivesOneLine)
{
    const QStringList outcome = saveAtOnce(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}),
                                           voucher(true, QStringLiteral("2"), room, {{QStringLiteral("MAY"), 1}}));
    EXPECT_EQ(outcome, (QStringList{QString(), QStringLiteral("Số lượng tồn kho: 0")}));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaVT = 'MAY'")), 1);
    EXPECT_EQ(stock(QStringLiteral("MAY")), 0);
}

QLTS_ON_ALL_BACKENDS(TwoSeatsTest);

} // namespace qlts::test
