/*
 * Checks that the bulk quantity queries give, key for key, what the one-asset forms give.
 * storeStockAll is compared with storeStock in both ownedOnly modes, and heldQuantityAll and
 * heldQuantityByPerson with heldQuantity per holder, person and asset. Each test runs on every
 * backend over the small sample school of seed 7, with the rows of addOddRows added after the
 * fill. Keys are gathered straight from the tables, and each map's size is compared with their
 * count so no extra key can hide. Each entry is then compared, and the odd rows' values are
 * pinned.
 */
#include "test_sample_support.h"

#include "data/Quantities.h"

using namespace qlts;
using namespace qlts::test;

namespace {

// Rows that take the odd paths of the two quantities: a line whose asset has no register row, an
// asset disposed beyond what it owns that vouchers still name, a voucher of no kind, a line that
// writes the asset code in other letters, and lines without a person.
void addOddRows(TestSession &t)
{
    // ODD2 owns a NULL quantity; the store stock test below expects it to come out as 0.
    t.exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, SoLuong) VALUES ('ODD1', 2), ('ODD2', NULL)"));
    t.exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (900, 'ODD1', 5)"));
    // Two vouchers of unit U9: '1/X' is an issue (isCapPhat 1), '2/X' has a NULL isCapPhat.
    t.exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, isCapPhat, Loai, MaDV) VALUES ('1/X', 1, 0, 'U9'), "
                          "('2/X', NULL, 0, 'U9')"));
    // The voucher IDs are generated by the database, so they are read back by their SoCT.
    const QVariant allocation = t.scalar(QStringLiteral("SELECT ID FROM udeCapPhat WHERE SoCT = '1/X'"));
    const QVariant noKind = t.scalar(QStringLiteral("SELECT ID FROM udeCapPhat WHERE SoCT = '2/X'"));
    const QString line = QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN) VALUES (?, ?, ?, ?)");
    // GHOST has no register row, so no map keyed by register code may list it.
    t.exec(line, {allocation, QStringLiteral("GHOST"), 4, QStringLiteral("P1")});
    t.exec(line, {allocation, QStringLiteral("ODD1"), 3, QStringLiteral("P1")});
    // Lowercase 'odd2' with no person: the expectations below count it under the register's ODD2
    // for U9, and under no person.
    t.exec(line, {allocation, QStringLiteral("odd2"), 1, QString()});
    t.exec(line, {noKind, QStringLiteral("ODD1"), 1, QStringLiteral("P2")});
    t.exec(line, {allocation, QStringLiteral("TS000001"), 1, QString()});
}

} // namespace

class QuantitiesAllTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Fills the sample before the odd rows, so the odd rows sit beside a full history rather
        // than an empty one.
        auto filled = fillSampleData(t->db(), smallSchool(7));
        ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
        addOddRows(*t);
    }
};
QLTS_ON_ALL_BACKENDS(QuantitiesAllTest);

TEST_P(QuantitiesAllTest, StoreStockOfEveryAssetMatchesTheOneAssetForm)
{
    const QStringList assets = column(*t, QStringLiteral("SELECT MaVt FROM udeVatTu"));
    // More than 300 register rows shows the fill ran, so the loop compares real data.
    ASSERT_GT(assets.size(), 300);
    for (bool ownedOnly : {false, true}) {
        const QHash<QString, double> all = valueOf(storeStockAll(ownedOnly));
        // Same size as the register: every register asset gets an entry, even one no line names,
        // and nothing else does.
        EXPECT_EQ(all.size(), assets.size());
        for (const QString &asset : assets) {
            ASSERT_TRUE(all.contains(asset)) << asset.toStdString();
            EXPECT_DOUBLE_EQ(all.value(asset), valueOf(storeStock(asset, ownedOnly)))
                << asset.toStdString() << " ownedOnly " << ownedOnly;
        }
    }
    // The odd rows took the paths they were meant to.
    const QHash<QString, double> all = valueOf(storeStockAll());
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("ODD1")), -3);
    // ODD2's NULL register quantity and its one lowercase line still give 0 in the store.
    EXPECT_DOUBLE_EQ(all.value(QStringLiteral("ODD2")), 0);
    // GHOST gets no entry even though a voucher line names it.
    EXPECT_FALSE(all.contains(QStringLiteral("GHOST")));
}

TEST_P(QuantitiesAllTest, HeldOfEveryHolderAndAssetMatchesTheOneAssetForm)
{
    // Every holder and asset a line names, as the register knows the asset.
    const QString pairs =
        QStringLiteral("SELECT DISTINCT cp.MaDV, ct.MaCN, vt.MaVt FROM udeCapPhatCT ct"
                       " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt");
    const QHash<HeldKey, double> byUnit = valueOf(heldQuantityAll());
    const QHash<HeldKey, double> byPerson = valueOf(heldQuantityAll(true));
    QSet<HeldKey> units, persons;
    auto q = t->db().query(pairs);
    ASSERT_TRUE(q.ok()) << q.error().text.toStdString();
    while (q->next()) {
        const QString unit = q->value(0).toString(), person = q->value(1).toString(), asset = q->value(2).toString();
        units.insert({unit, QString(), asset});
        // A line without a person counts only toward the holder-wide key, whose person is empty.
        if (!person.isEmpty())
            persons.insert({unit, person, asset});
    }
    ASSERT_GT(units.size(), 100);
    ASSERT_GT(persons.size(), 20);
    // Equal sizes mean the bulk maps hold no keys beyond those the lines name.
    EXPECT_EQ(byUnit.size(), units.size());
    EXPECT_EQ(byPerson.size(), persons.size());
    for (const HeldKey &k : units) {
        ASSERT_TRUE(byUnit.contains(k)) << k.unit.toStdString() << " " << k.asset.toStdString();
        EXPECT_DOUBLE_EQ(byUnit.value(k), valueOf(heldQuantity(k.asset, k.unit)))
            << k.unit.toStdString() << " " << k.asset.toStdString();
    }
    for (const HeldKey &k : persons) {
        ASSERT_TRUE(byPerson.contains(k)) << k.person.toStdString() << " " << k.asset.toStdString();
        EXPECT_DOUBLE_EQ(byPerson.value(k), valueOf(heldQuantity(k.asset, k.unit, k.person)))
            << k.unit.toStdString() << " " << k.person.toStdString() << " " << k.asset.toStdString();
    }
    // 2 is the 3 issued under '1/X' less the 1 under '2/X', whose NULL isCapPhat counts against
    // the holder; P2 has only that line, hence -1 below.
    EXPECT_DOUBLE_EQ(byUnit.value({QStringLiteral("U9"), QString(), QStringLiteral("ODD1")}), 2);
    // Only the lowercase 'odd2' line reaches ODD2, so the match on asset code ignores letter case.
    EXPECT_DOUBLE_EQ(byUnit.value({QStringLiteral("U9"), QString(), QStringLiteral("ODD2")}), 1);
    EXPECT_DOUBLE_EQ(byPerson.value({QStringLiteral("U9"), QStringLiteral("P2"), QStringLiteral("ODD1")}), -1);
}

TEST_P(QuantitiesAllTest, HeldPerPersonOfEveryHolderMatchesTheOneAssetForm)
{
    // Built once from the bulk result, then asked per row through of(unit, person, asset).
    const HeldByPerson held(valueOf(heldQuantityByPerson()));
    auto q = t->db().query(
        QStringLiteral("SELECT DISTINCT cp.MaDV, COALESCE(ct.MaCN, ''), vt.MaVt FROM udeCapPhatCT ct"
                       " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt"));
    ASSERT_TRUE(q.ok()) << q.error().text.toStdString();
    int checked = 0;
    while (q->next()) {
        const QString unit = q->value(0).toString(), person = q->value(1).toString(), asset = q->value(2).toString();
        // A line of no person counts what the holder holds over all its persons.
        EXPECT_DOUBLE_EQ(held.of(unit, person, asset), valueOf(heldQuantity(asset, unit, person)))
            << unit.toStdString() << " " << person.toStdString() << " " << asset.toStdString();
        ++checked;
    }
    // More than 100 rows checked shows the join found real lines.
    ASSERT_GT(checked, 100);
    // Same figures as the unit and person maps give for the odd rows.
    EXPECT_DOUBLE_EQ(held.of(QStringLiteral("U9"), QString(), QStringLiteral("ODD1")), 2);
    EXPECT_DOUBLE_EQ(held.of(QStringLiteral("U9"), QStringLiteral("P2"), QStringLiteral("ODD1")), -1);
}
