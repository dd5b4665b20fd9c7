// The organization units behind the trees: adding, numbering, deleting with their records,
// moving records into a unit, and placing a unit before a sibling.
#include "data/OrgStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace qlts::test {

namespace {

class OrgStoreTest : public DbTest {
protected:
    // insertUnit takes the flag before the kind; a failed insert fails the test and returns 0, so
    // later steps run with id 0.
    int add(int parent, const QString &name, int kind, int flag = 0)
    {
        auto id = insertUnit(t->db(), parent, name, flag, kind);
        EXPECT_TRUE(id) << id.error().text.toStdString();
        return id ? id.value() : 0;
    }
    // stt is the place of a unit among its siblings.
    int order(int id) { return t->scalar(QStringLiteral("SELECT stt FROM udeTochuc WHERE id = ?"), {id}).toInt(); }
};

} // namespace

TEST_P(OrgStoreTest, UnitsAreNumberedAfterTheirSiblingsAndDeletedWithTheirRecords)
{
    const int top = add(0, QStringLiteral("Kho chính"), 1);
    const int first = add(top, QStringLiteral("Kệ 1"), 1);
    const int second = add(top, QStringLiteral("Kệ 2"), 1);
    // A new unit is numbered just after the sibling added before it.
    EXPECT_EQ(order(second), order(first) + 1);
    auto children = hasChildUnits(t->db(), top);
    ASSERT_TRUE(children);
    EXPECT_TRUE(children.value());

    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV) VALUES ('A01', 'Tủ', ?)"),
            {QString::number(first)});
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV) VALUES ('A02', 'Bàn', ?)"),
            {QString::number(second)});
    // Deleting unit `first` also deletes A01, the asset placed in it; A02 in the other unit stays,
    // so one asset is left.
    ASSERT_TRUE(deleteUnit(t->db(), first, 1));
    EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {first}), 0);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);

    ASSERT_TRUE(moveIntoUnit(t->db(), Session::MoveKind::Assets, {QStringLiteral("A02")}, top));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'A02'")).toString(),
              QString::number(top));
    // Parent 0 makes the unit a top unit.
    ASSERT_TRUE(setUnitParent(t->db(), second, 0));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT macha FROM udeTochuc WHERE id = ?"), {second}).toInt(), 0);
}

TEST_P(OrgStoreTest, SavingAUnitBeforeASiblingRenumbersTheSiblings)
{
    const int parent = add(0, QStringLiteral("Khoa"), 2);
    QList<int> units;
    for (const char *name : {"Tổ A", "Tổ B", "Tổ C"})
        units.append(add(parent, QString::fromUtf8(name), 2));
    // The siblings of units[2] under the same parent and kind leave units[2] itself out: Tổ A and
    // Tổ B, Tổ A first.
    auto siblings = siblingUnits(t->db(), parent, 2, units[2]);
    ASSERT_TRUE(siblings);
    ASSERT_EQ(siblings->size(), 2);
    EXPECT_EQ(siblings->at(0).name, QStringLiteral("Tổ A"));

    // The last field names units[0] as the sibling to stand before, so Tổ C moves ahead of Tổ A
    // and Tổ B and the result is true.
    auto moved = saveUnit(t->db(), {units[2], parent, 0, 2, QStringLiteral("Tổ Cờ"), QStringLiteral("ghi"), units[0]});
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved.value());
    EXPECT_LT(order(units[2]), order(units[0]));
    EXPECT_LT(order(units[0]), order(units[1]));
    auto record = unitRecord(t->db(), units[2]);
    ASSERT_TRUE(record);
    record->moveFirst();
    EXPECT_EQ(record->text(QStringLiteral("TenDV")), QStringLiteral("Tổ Cờ"));
    EXPECT_EQ(record->text(QStringLiteral("GhiChu")), QStringLiteral("ghi"));

    // With 0 as the sibling to stand before, nothing is placed and the result is false.
    auto kept = saveUnit(t->db(), {units[1], parent, 0, 2, QStringLiteral("Tổ B"), {}, 0});
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept.value());
}

TEST_P(OrgStoreTest, ATreeListsItsUnflaggedTopUnitsEachFollowedByEverythingUnderIt)
{
    // Emptying the table first makes the count of eight cover only the units added here.
    t->exec(QStringLiteral("DELETE FROM udeTochuc"));
    const int store = add(0, QStringLiteral("Kho chính"), 1);
    const int shelf = add(store, QStringLiteral("Kệ 1"), 1);
    // A kind-2 unit under a store unit still belongs to the store tree.
    const int bin = add(shelf, QStringLiteral("Ngăn A"), 2); // below a store unit, whatever its kind
    const int other = add(0, QStringLiteral("Kho phụ"), 1);
    add(0, QStringLiteral("Kho cũ"), 1, 1); // flagged: kept out
    add(0, QStringLiteral("Khoa Toán"), 2);
    const int first = add(other, QStringLiteral("Kệ A"), 1);
    const int moved = add(store, QStringLiteral("Kệ B"), 1);
    // Kệ B has a higher id than Kệ A yet now hangs under it; the listing must follow parent links,
    // not ids.
    ASSERT_TRUE(setUnitParent(t->db(), moved, first)); // a child listed after its parent, not by number

    auto units = readTreeUnits(t->db());
    ASSERT_TRUE(units) << units.error().text.toStdString();
    // All eight units are read, the flagged one and the kind-2 top unit included; only the tree
    // order for kind 1 leaves those two out.
    EXPECT_EQ(units->size(), 8);
    QStringList listed;
    for (const TreeUnit &u : unitsInTreeOrder(units.value(), 1))
        listed << QStringLiteral("%1<%2@%3").arg(u.name).arg(u.parentId).arg(u.rootId);
    const QStringList expected = {
        QStringLiteral("Kho chính<0@%1").arg(store),
        QStringLiteral("Kệ 1<%1@%1").arg(store),
        QStringLiteral("Ngăn A<%1@%2").arg(shelf).arg(store),
        QStringLiteral("Kho phụ<0@%1").arg(other),
        QStringLiteral("Kệ A<%1@%1").arg(other),
        QStringLiteral("Kệ B<%1@%2").arg(first).arg(other),
    };
    EXPECT_EQ(listed, expected);
    EXPECT_NE(bin, 0);
}

TEST_P(OrgStoreTest, AssetsAreCountedPerUnitWithoutComponentsAndPerCategoryWithThem)
{
    t->exec(QStringLiteral("DELETE FROM udeVatTu"));
    // Each row gives the code, the unit, the category and the asset it is a component of.
    const char *rows[][4] = {
        {"A01", "7", "LO01", ""},    {"A02", "7", "LO01", ""}, {"A03", "8", "LO02", ""},
        {"A04", "7", "LO01", "A01"}, {"A05", "8", "", ""},
    };
    for (const auto &r : rows)
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, MaDV, MaLoai, MaCT) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                 QString::fromLatin1(r[3])});
    auto byUnit = assetCounts(t->db(), AssetCountKey::Unit);
    ASSERT_TRUE(byUnit) << byUnit.error().text.toStdString();
    // A04 is a component of A01, so per unit it is not counted: unit 7 has A01 and A02, unit 8 has
    // A03 and A05.
    EXPECT_EQ(byUnit.value(), (QHash<QString, int>{{QStringLiteral("7"), 2}, {QStringLiteral("8"), 2}}));
    auto byCategory = assetCounts(t->db(), AssetCountKey::Category);
    ASSERT_TRUE(byCategory) << byCategory.error().text.toStdString();
    // Per category components count: LO01 has A01, A02 and A04, and A05 with no category is
    // counted under the empty key.
    EXPECT_EQ(byCategory.value(),
              (QHash<QString, int>{{QStringLiteral("LO01"), 3}, {QStringLiteral("LO02"), 1}, {QString(), 1}}));
}

QLTS_ON_ALL_BACKENDS(OrgStoreTest);

} // namespace qlts::test
