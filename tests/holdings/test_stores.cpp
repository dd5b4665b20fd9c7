/*
 * Checks the holding and repair store functions on a fresh database, once per backend. Fixture
 * helpers add assets, units, allocation or recall vouchers, and repairs tied to a voucher line,
 * where voucher id 0 marks a repair of an asset in the store. Each test then reads back through
 * the store functions and compares the result with counts or raw SQL. The cases cover which repair
 * condition counts as the latest for a holder and person, and saving a repair as an update once
 * its id is set. They also cover case-insensitive summing of held quantities, and stock counts
 * that skip stale lines and roll back entirely on a failed write.
 */
#include "HoldingFixture.h"

#include "data/Quantities.h"
#include "holdings/HoldingStore.h"
#include "holdings/RepairStore.h"

namespace qlts::test {

using StoreTest = HoldingTest;

TEST_P(StoreTest, LatestRepairConditionIsTheHighestIdOnLinesOfThatPerson)
{
    addAsset(QStringLiteral("A"), QStringLiteral("Máy in"));
    const QString other = QString::number(addUnit(QStringLiteral("Phòng Đào tạo"), 2));
    const qint64 v1 = addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("A"), 1, QStringLiteral("GV01")}});
    const qint64 v2 = addVoucher(QStringLiteral("2/CP"), true, {{QStringLiteral("A"), 1, QString()}});
    const qint64 v3 = addVoucher(QStringLiteral("3/CP"), true, {{QStringLiteral("A"), 1, QString()}}, other);
    // Both of these repairs sit on v1's line; the later one added has the higher id, so GV01's
    // condition is TT01, not TT03.
    addRepair(QStringLiteral("A"), v1, QStringLiteral("TT03"));
    addRepair(QStringLiteral("A"), v1, QStringLiteral("TT01")); // the newer one wins
    addRepair(QStringLiteral("A"), v2, QStringLiteral("TT03"));
    addRepair(QStringLiteral("A"), v3, QStringLiteral("TT01"));
    // Its TT01 must not reach the unit's no-person case, which still expects TT03 from v2's line.
    addRepair(QStringLiteral("A"), 0, QStringLiteral("TT01")); // in the store: no holder's

    struct Case {
        QString holder;
        QString person;
        QString expected;
    };
    // GV02 holds nothing of A, so its lookup gives an empty condition rather than falling back to
    // the unit's.
    const QList<Case> cases = {
        {unit, QStringLiteral("GV01"), QStringLiteral("TT01")},
        {unit, QString(), QStringLiteral("TT03")}, // only the line without a person
        {unit, QStringLiteral("GV02"), QString()},
        {other, QString(), QStringLiteral("TT01")},
    };
    // The per-holder map is keyed by (asset, person) with the asset in lower case, so it is looked
    // up with "a" while lastRepairStatus is asked with "A"; both must agree on each case of this
    // unit.
    const auto ofUnit = valueOf(lastRepairStatusOfHolder(t->db(), unit));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.person.toStdString());
        EXPECT_EQ(valueOf(lastRepairStatus(t->db(), QStringLiteral("A"), c.holder, c.person)), c.expected);
        // Only the unit's cases are in ofUnit; the other holder's line is not part of it.
        if (c.holder == unit) {
            EXPECT_EQ(ofUnit.value({QStringLiteral("a"), c.person}), c.expected);
        }
    }
}

TEST_P(StoreTest, SavingARepairTwiceKeepsOneRecordAndTheListHasBothPasses)
{
    addAsset(QStringLiteral("A"), QStringLiteral("Máy in"));
    const qint64 v = addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("A"), 1, QStringLiteral("GV01")}});
    RepairRecord r;
    r.voucherId = v;
    r.asset = QStringLiteral("A");
    r.date = QDate(2024, 6, 1);
    r.conditionAfter = QStringLiteral("TT01");
    r.amount = 250000;
    // The first save inserts and gives the new id; keeping it in r.id makes the next save update
    // that row instead of adding one.
    r.id = valueOf(saveRepair(t->db(), r));
    r.reason = QStringLiteral("Kẹt giấy");
    // Same id back and still one row in udeSua: the reason was changed in place.
    EXPECT_EQ(valueOf(saveRepair(t->db(), r)), r.id);
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 1);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT LyDo FROM udeSua")).toString(), QStringLiteral("Kẹt giấy"));

    // Two store repairs (voucher 0), one dated 2024 and one 2023; the year filter below drops the
    // 2023 one.
    addRepair(QStringLiteral("A"), 0, QStringLiteral("TT03"), QDate(2024, 1, 5));
    addRepair(QStringLiteral("A"), 0, QStringLiteral("TT03"), QDate(2023, 1, 5));
    // For 2024 this gives the repair on v's line (1 June) and the store repair of 5 January, two
    // rows; the 2023 one is left out.
    const auto list = valueOf(repairList(t->db(), 2024));
    ASSERT_EQ(list.size(), 2);
    EXPECT_FALSE(list[0].inStore);
    // A repair on a voucher line reports that voucher's holder and person.
    EXPECT_EQ(list[0].holder, unit);
    EXPECT_EQ(list[0].person, QStringLiteral("GV01"));
    EXPECT_EQ(list[0].lineCondition, QStringLiteral("TT01"));
    EXPECT_EQ(list[0].repair.reason, QStringLiteral("Kẹt giấy"));
    EXPECT_TRUE(list[1].inStore);
    EXPECT_EQ(list[1].repair.date, QDate(2024, 1, 5));
    // Year 0 lists every year: the same two plus the 2023 store repair, 3 rows.
    EXPECT_EQ(valueOf(repairList(t->db(), 0)).size(), 3);

    ASSERT_TRUE(deleteRepair(t->db(), r.id));
    // Only the two store repairs remain after the delete.
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 2);
}

TEST_P(StoreTest, HeldQuantitiesSumCodesSpeltInAnyCase)
{
    // Codes compare without case in the store: a recall that spells the person and the asset in
    // small letters takes from the same holding, whichever spelling a window asks with.
    addAsset(QStringLiteral("MAY01"), QStringLiteral("Máy in"));
    // 3 allocated in upper case here and 1 recalled in lower case below are the same holding: 3 −
    // 1 = 2.
    addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("MAY01"), 3, QStringLiteral("GV01")}});
    addVoucher(QStringLiteral("1/TH"), false, {{QStringLiteral("may01"), 1, QStringLiteral("gv01")}});
    // Both the per-holder and the all-holders results go through HeldByPerson::of, which must find
    // the 2 under any spelling of person and asset.
    const HeldByPerson ofUnit(valueOf(heldQuantityOfHolder(unit)));
    const HeldByPerson ofAll(valueOf(heldQuantityByPerson()));
    for (const HeldByPerson *held : {&ofUnit, &ofAll}) {
        EXPECT_EQ(held->of(unit, QStringLiteral("GV01"), QStringLiteral("MAY01")), 2);
        EXPECT_EQ(held->of(unit, QStringLiteral("gv01"), QStringLiteral("May01")), 2);
        // With an empty person, of() also gives 2 here, where GV01 is the only one holding MAY01.
        EXPECT_EQ(held->of(unit, QString(), QStringLiteral("may01")), 2);
    }
    // The two spellings fold into one entry, not two.
    EXPECT_EQ(valueOf(heldQuantityOfHolder(unit)).size(), 1);
}

TEST_P(StoreTest, HolderQuantitiesPerPersonAndStockCountsInOneGo)
{
    addAsset(QStringLiteral("A"), QStringLiteral("Máy in"));
    // GV01 gets 3, the unit with no person gets 2, then GV01 gives 1 back.
    const qint64 v = addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("A"), 3, QStringLiteral("GV01")}});
    addVoucher(QStringLiteral("2/CP"), true, {{QStringLiteral("A"), 2, QString()}});
    addVoucher(QStringLiteral("1/TH"), false, {{QStringLiteral("A"), 1, QStringLiteral("GV01")}});
    const auto held = valueOf(heldQuantityOfHolder(unit));
    // Per person: GV01 holds 3 − 1 = 2, and the no-person line holds 2.
    EXPECT_EQ(held.value({unit, QStringLiteral("GV01"), QStringLiteral("A")}), 2);
    EXPECT_EQ(held.value({unit, QString(), QStringLiteral("A")}), 2);
    // heldQuantity sums all persons of the holder: 2 + 2 = 4.
    EXPECT_EQ(valueOf(heldQuantity(QStringLiteral("A"), unit)), 4);

    const qint64 line = lineId(v, QStringLiteral("A"));
    // The last field tells which state of the line the count was taken against, and 0 fits the
    // line as saved. The result lists the ids of lines not written, empty here.
    auto first = storeStockCounts(t->db(), {{line, 5, QStringLiteral("thiếu tem"), QStringLiteral("GV02"), 0}});
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.value().isEmpty());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"), {line}).toDouble(), 5);
    // The count also writes the person on the line (MaCN), now GV02.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaCN FROM udeCapPhatCT WHERE ID = ?"), {line}).toString(),
              QStringLiteral("GV02"));
    // A count over a line another seat changed since it was read is not written.
    auto stale = storeStockCounts(t->db(), {{line, 7, QString(), QString(), 0}});
    ASSERT_TRUE(stale.ok());
    // A stale line is not an error: ok() is true and its id comes back in the list, while
    // SLKiemkho stays 5.
    EXPECT_EQ(stale.value(), QList<qint64>{line});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"), {line}).toDouble(), 5);
    // A count that cannot be written leaves every line as it was.
    EXPECT_FALSE(
        storeStockCounts(t->db(), {{line, 9, QString(), QString(), 1}, {line, 1, QString(1000, 'x'), {}, 2}}).ok());
    // The second entry's 1000-character note cannot be stored, so the call fails and the first
    // entry's 9 is rolled back too.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"), {line}).toDouble(), 5);
}

QLTS_ON_ALL_BACKENDS(StoreTest);

} // namespace qlts::test
