#include "VoucherFixture.h"
#include "movements/DisposalStore.h"
#include "support/AtOnce.h"
#include "support/LedgerInvariants.h"

#include <functional>
#include <memory>

namespace qlts::test {

// Two seats on one database save at the same moment, each on its own connection (opened in its own
// thread, as a connection belongs to the thread that opened it).
class TwoSeatsTest : public VoucherTest {
protected:
    // Whoever won, the ledger they leave behind is sound.
    void TearDown() override
    {
        EXPECT_EQ(ledgerViolations(t->db()), QString());
        VoucherTest::TearDown();
    }

    // A seat's save on its own connection: the refusal message, "" when it saved.
    using Save = std::function<QString(Database &)>;
    template <typename Document, typename Refusal>
    static Save saving(Document document, Result<std::optional<Refusal>> (*save)(Database &, Document &))
    {
        return [document, save](Database &db) mutable {
            auto r = save(db, document);
            return !r ? r.error().text : r.value() ? r.value()->message() : QString();
        };
    }
    static Save allocating(const Voucher &v) { return saving(v, saveVoucher); }

    // The refusal message of each seat ("" when it saved), sorted.
    QStringList saveAtOnce(const Save &first, const Save &second)
    {
        return outcomesAtOnce(t->db().settings(), first, second);
    }
};

TEST_P(TwoSeatsTest, TheSameNewNumberSavedAtOnceGivesOneVoucher)
{
    const QStringList outcome =
        saveAtOnce(allocating(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}})),
                   allocating(voucher(true, QStringLiteral("1"), room, {{QStringLiteral("BAN"), 1}})));
    EXPECT_EQ(outcome, (QStringList{QString(), QStringLiteral("Số chứng từ này đã tồn tại.")}));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 1);
}

TEST_P(TwoSeatsTest, TheLastUnitAllocatedTwiceAtOnceGivesOneLine)
{
    const QStringList outcome =
        saveAtOnce(allocating(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}})),
                   allocating(voucher(true, QStringLiteral("2"), room, {{QStringLiteral("MAY"), 1}})));
    EXPECT_EQ(outcome, (QStringList{QString(), QStringLiteral("Số lượng tồn kho: 0")}));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaVT = 'MAY'")), 1);
    EXPECT_EQ(stock(QStringLiteral("MAY")), 0);
}

// Allocation and disposal both take from the store: the last unit goes to one of them.
TEST_P(TwoSeatsTest, TheLastUnitAllocatedAndDisposedAtOnceLeavesTheStoreEmpty)
{
    Disposal d;
    d.number = {QStringLiteral("1"), QStringLiteral("TL2024")};
    d.date = QDate(2024, 3, 5);
    DisposalLine line;
    line.asset = QStringLiteral("MAY");
    line.quantity = 1;
    d.lines.append(line);
    const QStringList outcome = saveAtOnce(
        allocating(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}})), saving(d, saveDisposal));
    EXPECT_EQ(outcome.count(QString()), 1) << outcome.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaVT = 'MAY'"))
                  + t->count(QStringLiteral("udeThanhLyCT"), QStringLiteral("MaVT = 'MAY'")),
              1);
    EXPECT_EQ(stock(QStringLiteral("MAY")), 0);
}

// A recall at the same moment as a change of the allocation it recalls from: lowering the line
// below what is recalled, removing the line, removing the voucher. Whichever comes first, the
// other is refused and no holder is left holding less than nothing.
TEST_P(TwoSeatsTest, ARecallAndALoweredOrDeletedAllocationAtOnceNeverLeaveAHolderBelowZero)
{
    const auto outcome = [](const Result<std::optional<SaveRefusal>> &r) {
        return !r ? r.error().text : r.value() ? r.value()->message() : QString();
    };
    const struct {
        const char *name;
        std::function<Result<std::optional<SaveRefusal>>(Database &, const Voucher &)> change;
    } changes[] = {
        {"lower",
         [](Database &db, const Voucher &v) {
             Voucher lowered = v;
             lowered.lines.first().quantity = 1;
             return saveVoucher(db, lowered);
         }},
        {"delete line", [](Database &db, const Voucher &v) { return deleteVoucherLine(db, v.lines.first().id); }},
        {"delete voucher", [](Database &db, const Voucher &v) { return deleteVoucher(db, v.id); }},
    };
    for (const auto &c : changes) {
        int violations = 0;
        for (int run = 0; run < 200; ++run) {
            t->exec(QStringLiteral("DELETE FROM udeCapPhatCT"));
            t->exec(QStringLiteral("DELETE FROM udeCapPhat"));
            const qint64 id = save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 3}}));
            const Voucher allocation = valueOf(readVoucher(t->db(), id)).value();
            const auto change = c.change;
            const QStringList seats =
                saveAtOnce([&](Database &db) { return outcome(change(db, allocation)); },
                           saving(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}), saveVoucher));
            EXPECT_EQ(seats.count(QString()), 1) << c.name << ": " << seats.join(QLatin1Char('|')).toStdString();
            if (!ledgerViolations(t->db()).isEmpty())
                ++violations;
        }
        EXPECT_EQ(violations, 0) << c.name;
    }
}

QLTS_ON_ALL_BACKENDS(TwoSeatsTest);

} // namespace qlts::test
