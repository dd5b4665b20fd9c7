// The organization units behind the trees: adding, numbering, deleting with their records,
// moving records into a unit, and placing a unit before a sibling.
#include "data/OrgStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace qlts::test {

namespace {

class OrgStoreTest : public DbTest {
protected:
    int add(int parent, const QString &name, int kind, int flag = 0)
    {
        auto id = insertUnit(t->db(), parent, name, flag, kind);
        EXPECT_TRUE(id) << id.error().text.toStdString();
        return id ? id.value() : 0;
    }
    int order(int id) { return t->scalar(QStringLiteral("SELECT stt FROM udeTochuc WHERE id = ?"), {id}).toInt(); }
};

} // namespace

TEST_P(OrgStoreTest, UnitsAreNumberedAfterTheirSiblingsAndDeletedWithTheirRecords)
{
    const int top = add(0, QStringLiteral("Kho chính"), 1);
    const int first = add(top, QStringLiteral("Kệ 1"), 1);
    const int second = add(top, QStringLiteral("Kệ 2"), 1);
    EXPECT_EQ(order(second), order(first) + 1);
    auto children = hasChildUnits(t->db(), top);
    ASSERT_TRUE(children);
    EXPECT_TRUE(children.value());

    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV) VALUES ('A01', 'Tủ', ?)"),
            {QString::number(first)});
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV) VALUES ('A02', 'Bàn', ?)"),
            {QString::number(second)});
    ASSERT_TRUE(deleteUnit(t->db(), first, 1));
    EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {first}), 0);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);

    ASSERT_TRUE(moveIntoUnit(t->db(), Session::MoveKind::Assets, {QStringLiteral("A02")}, top));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'A02'")).toString(),
              QString::number(top));
    ASSERT_TRUE(setUnitParent(t->db(), second, 0));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT macha FROM udeTochuc WHERE id = ?"), {second}).toInt(), 0);
}

TEST_P(OrgStoreTest, SavingAUnitBeforeASiblingRenumbersTheSiblings)
{
    const int parent = add(0, QStringLiteral("Khoa"), 2);
    QList<int> units;
    for (const char *name : {"Tổ A", "Tổ B", "Tổ C"})
        units.append(add(parent, QString::fromUtf8(name), 2));
    auto siblings = siblingUnits(t->db(), parent, 2, units[2]);
    ASSERT_TRUE(siblings);
    ASSERT_EQ(siblings->size(), 2);
    EXPECT_EQ(siblings->at(0).name, QStringLiteral("Tổ A"));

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

    auto kept = saveUnit(t->db(), {units[1], parent, 0, 2, QStringLiteral("Tổ B"), {}, 0});
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept.value());
}

QLTS_ON_ALL_BACKENDS(OrgStoreTest);

} // namespace qlts::test
