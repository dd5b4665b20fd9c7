// The register's owned quantities and removals against what the vouchers took out of the store.
#include "VoucherFixture.h"
#include "assets/AssetStore.h"
#include "assets/frmKho.h"
#include "support/AtOnce.h"

namespace qlts::test {

class RegisterStockTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        branch = QString::number(addUnit(QStringLiteral("Kho chính"), 1));
        t->session.treeMode = TreeMode::Store;
    }

    // A new asset registered in the branch as the register saves one; its register id.
    qint64 registerAsset(const QString &code, double owned)
    {
        AssetRecord row{0,
                        code,
                        {{QStringLiteral("MaVt"), code},
                         {QStringLiteral("TenVT"), QStringLiteral("Ti vi ") + code},
                         {QStringLiteral("SoLuong"), owned},
                         {QStringLiteral("MaDV"), branch}}};
        auto saved = saveAssets(t->db(), {row});
        EXPECT_TRUE(saved.ok() && saved->ids.size() == 1);
        return saved && saved->ids.size() == 1 ? saved->ids.first() : 0;
    }

    qint64 versionOf(qint64 id)
    {
        return t->scalar(QStringLiteral("SELECT RowVer FROM udeVatTu WHERE ID = ?"), {id}).toLongLong();
    }

    // Runs the two on their own connections, let go at the same moment.
    void atOnce(const std::function<void(Database &)> &first, const std::function<void(Database &)> &second)
    {
        const auto saying = [](const std::function<void(Database &)> &work) {
            return [work](Database &db) {
                work(db);
                return QString();
            };
        };
        outcomesAtOnce(t->db().settings(), saying(first), saying(second));
    }

    QString branch;
};

// The owned quantity typed below what is allocated is refused as it is typed, naming the
// allocated quantity; the cell keeps what it held.
TEST_P(RegisterStockTest, TheOwnedQuantityTypedBelowWhatIsAllocatedIsRefused)
{
    registerAsset(QStringLiteral("TV"), 2);
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("TV"), 1}}));
    frmKho w;
    w.setVmaDV(branch);
    w.load();
    w.show();
    zxSheet &g = *w.grid();
    ASSERT_EQ(g.cellText(1, frmKho::ColCode), QStringLiteral("TV"));
    t->messages->clear();
    typeCell(g, 1, frmKho::ColQuantity, QStringLiteral("0"));
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Dòng 1: tài sản <<TV>> đang được cấp phát 1, số lượng không thể nhỏ hơn 1")});
    EXPECT_EQ(g.cellText(1, frmKho::ColQuantity), QStringLiteral("2"));
    EXPECT_FALSE(g.rowChanged(1));

    typeCell(g, 1, frmKho::ColQuantity, QStringLiteral("1"));
    w.doToolBar(QStringLiteral("save"), false);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeVatTu WHERE MaVt = 'TV'")).toDouble(), 1);
    EXPECT_EQ(stock(QStringLiteral("TV")), 0);
}

// The store checks again inside the save: a lowered quantity that the vouchers no longer leave room
// for writes nothing.
TEST_P(RegisterStockTest, TheStoreRefusesAnOwnedQuantityBelowWhatIsOut)
{
    const qint64 id = registerAsset(QStringLiteral("TV"), 3);
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("TV"), 2}}));
    AssetRecord row{id, QStringLiteral("TV"), {{QStringLiteral("SoLuong"), 1}}, versionOf(id), 3};
    auto saved = saveAssets(t->db(), {row});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_TRUE(saved->refusal.has_value());
    EXPECT_EQ(saved->refusal->out.total(), 2);
    EXPECT_EQ(saved->refusal->out.refusal(), QStringLiteral("đang được cấp phát 2, số lượng không thể nhỏ hơn 2"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeVatTu WHERE MaVt = 'TV'")).toDouble(), 3);
}

// One seat lowers the owned quantity while another allocates what was in the store: never more
// allocated than owned.
TEST_P(RegisterStockTest, LoweringTheOwnedQuantityWhileAnotherSeatAllocatesNeverLeavesLessThanAllocated)
{
    int overdrawn = 0;
    for (int run = 1; run <= 200; ++run) {
        const QString code = QStringLiteral("TV%1").arg(run);
        const qint64 id = registerAsset(code, 2);
        Voucher v = voucher(true, QString::number(run), unit, {{code, 2}});
        const AssetRecord lowered{id, code, {{QStringLiteral("SoLuong"), 1}}, versionOf(id), 2};
        atOnce([&](Database &db) { (void)saveVoucher(db, v); }, [&](Database &db) { (void)saveAssets(db, {lowered}); });
        if (stock(code) < 0)
            ++overdrawn;
    }
    EXPECT_EQ(overdrawn, 0);
}

// One seat deletes an asset while another allocates it: never a voucher line for an asset that is
// gone.
TEST_P(RegisterStockTest, DeletingAnAssetWhileAnotherSeatAllocatesItLeavesNoLineWithoutItsAsset)
{
    int orphans = 0;
    for (int run = 1; run <= 200; ++run) {
        const QString code = QStringLiteral("D%1").arg(run);
        const qint64 id = registerAsset(code, 1);
        Voucher v = voucher(true, QString::number(run), unit, {{code, 1}});
        atOnce([&](Database &db) { (void)saveVoucher(db, v); }, [&](Database &db) { (void)deleteAsset(db, id, code); });
        const bool gone = t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = ?"), {code}) == 0;
        if (gone && t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaVT = ?"), {code}) > 0)
            ++orphans;
    }
    EXPECT_EQ(orphans, 0);
}

QLTS_ON_ALL_BACKENDS(RegisterStockTest);

} // namespace qlts::test
