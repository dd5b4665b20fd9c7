/*
 * Checks the figures derived from assets, disposals and allocation/recall vouchers: how many of an
 * asset a unit holds, optionally per person, and how many remain in store. Each case seeds rows
 * through `t` and the voucher helper, then reads figures through heldQuantity, storeStock and
 * their All forms. It also covers where queueLabel stores label requests, and reads that fail when
 * voucher lines cannot be read.
 */
#include "support/TestSession.h"

#include "data/Quantities.h"

using namespace qlts;
using namespace qlts::test;

namespace {

// Voucher `id` of kind allocation/recall for `unit`, one line of `qty` of `asset`.
void voucher(TestSession &t, int id, bool allocation, const QString &unit, const QString &asset, double qty,
             const QString &person = {})
{
    // Writes the voucher header, whose SoCT is "id/CP", with isCapPhat 1 for allocation and 0 for
    // recall, then one line tied to it by MaCP. An empty `person` leaves MaCN empty.
    t.exec(QStringLiteral("INSERT INTO udeCapPhat (ID, SoCT, isCapPhat, Loai, MaDV) VALUES (?, ?, ?, 0, ?)"),
           {id, QStringLiteral("%1/CP").arg(id), allocation ? 1 : 0, unit});
    t.exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN) VALUES (?, ?, ?, ?)"),
           {id, asset, qty, person});
}

// The error a read gave, or "<figure>" when it gave one.
template <typename T> QString errorOf(const Result<T> &read)
{
    // Turns a result into a string that can be checked for the table name, whatever type the
    // figure has.
    return read ? QStringLiteral("<figure>") : read.error().text;
}

} // namespace

class QuantitiesTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(QuantitiesTest);

TEST_P(QuantitiesTest, HeldAndStockOfTheWorkedExample)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, SoLuong) VALUES ('A01', 10)"));
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (1, 'A01', 1)"));
    int id = 0;
    for (int i = 0; i < 5; ++i)
        voucher(*t, ++id, true, QStringLiteral("7"), QStringLiteral("A01"), 1,
                i == 0 ? QStringLiteral("GV01") : QString());
    for (int i = 0; i < 2; ++i)
        voucher(*t, ++id, false, QStringLiteral("7"), QStringLiteral("A01"), 1);

    // Five allocations minus two recalls to unit 7 leave 3 held. Only the first allocation names
    // GV01, so GV01 holds 1, and unit 8 holds 0.
    EXPECT_DOUBLE_EQ(valueOf(heldQuantity(QStringLiteral("A01"), QStringLiteral("7"))), 3);
    EXPECT_DOUBLE_EQ(valueOf(heldQuantity(QStringLiteral("A01"), QStringLiteral("7"), QStringLiteral("GV01"))), 1);
    EXPECT_DOUBLE_EQ(valueOf(heldQuantity(QStringLiteral("A01"), QStringLiteral("8"))), 0);
    // Store stock is owned minus disposed minus held, 10 − 1 − 3 = 6. With `true` it is owned
    // minus disposed only, 9.
    EXPECT_DOUBLE_EQ(valueOf(storeStock(QStringLiteral("A01"))), 6);
    EXPECT_DOUBLE_EQ(valueOf(storeStock(QStringLiteral("A01"), true)), 9);
}

TEST_P(QuantitiesTest, BaseOfZeroOrLessIsReturnedUnchanged)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, SoLuong) VALUES ('B', 2)"));
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (1, 'B', 3)"));
    voucher(*t, 1, false, QStringLiteral("7"), QStringLiteral("B"), 5);
    // Owned minus disposed is 2 − 3 = −1. A base of zero or less is returned as is, without
    // subtracting the −5 held from the recall.
    EXPECT_DOUBLE_EQ(valueOf(storeStock(QStringLiteral("B"))), -1);
}

TEST_P(QuantitiesTest, LinesOfUnregisteredAssetCountNowhere)
{
    voucher(*t, 1, true, QStringLiteral("7"), QStringLiteral("GHOST"), 4);
    // Voucher lines for an asset absent from udeVatTu count as nothing, both held and in store.
    EXPECT_DOUBLE_EQ(valueOf(heldQuantity(QStringLiteral("GHOST"), QStringLiteral("7"))), 0);
    EXPECT_DOUBLE_EQ(valueOf(storeStock(QStringLiteral("GHOST"))), 0);
}

TEST_P(QuantitiesTest, QueueLabelStoresOneForZeroAndReplacesOnSecondCall)
{
    // A requested count of 0 is stored as 1.
    ASSERT_TRUE(queueLabel(QStringLiteral("A01"), 0).ok());
    EXPECT_EQ(t->scalar(QStringLiteral("select SoLuong from InMaVach where MaVT = 'A01'")).toInt(), 1);
    ASSERT_TRUE(
        queueLabel(QStringLiteral("A01"), 3, QStringLiteral("Phòng Đào tạo"), QStringLiteral("Nguyễn Văn A")).ok());
    // The second call replaces the asset's row rather than adding one, storing the new count and
    // the person.
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), 1);
    EXPECT_EQ(t->scalar(QStringLiteral("select SoLuong from InMaVach where MaVT = 'A01'")).toInt(), 3);
    EXPECT_EQ(t->scalar(QStringLiteral("select CaNhan from InMaVach where MaVT = 'A01'")).toString(),
              QStringLiteral("Nguyễn Văn A"));
}

TEST_P(QuantitiesTest, UnreadableVoucherLinesGiveAnErrorNotAFigure)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, SoLuong) VALUES ('A01', 10)"));
    voucher(*t, 1, true, QStringLiteral("7"), QStringLiteral("A01"), 4, QStringLiteral("GV01"));
    t->exec(QStringLiteral("ALTER TABLE udeCapPhatCT RENAME TO udeCapPhatCTCu"));

    const QString a01 = QStringLiteral("A01"), unit = QStringLiteral("7");
    const std::pair<const char *, QString> reads[] = {
        {"storeStock", errorOf(storeStock(a01))},
        {"heldQuantity", errorOf(heldQuantity(a01, unit))},
        {"heldQuantity of a person", errorOf(heldQuantity(a01, unit, QStringLiteral("GV01")))},
        {"storeStockAll", errorOf(storeStockAll())},
        {"storeStockAll owned only", errorOf(storeStockAll(true))},
        {"heldQuantityAll", errorOf(heldQuantityAll())},
        {"heldQuantityAll per person", errorOf(heldQuantityAll(true))},
    };
    for (const auto &[name, error] : reads)
        EXPECT_TRUE(error.contains(QLatin1String("udeCapPhatCT"), Qt::CaseInsensitive))
            << name << ": " << error.toStdString();
    // What owned minus disposed needs is still read.
    EXPECT_DOUBLE_EQ(valueOf(storeStock(a01, true)), 10);
}
