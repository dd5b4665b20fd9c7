/*
 * Tests the asset history window. SetUp seeds a unit, a staff record and two assets, and each test
 * adds allocation and recall vouchers, repairs and disposals before opening the window through
 * showFor. The tests then read its heading and labels and its usage, repair and disposal grids.
 * One window is reused: showFor on another asset returns the same window and refills it. TearDown
 * deletes whatever openWindow returns, so each test starts with no window open.
 */
#include "AssetFixture.h"

#include "assets/frmLichSu.h"

#include <QLabel>

namespace qlts::test {

class HistoryTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        unit = addUnit(QStringLiteral("Phòng Đào tạo"), 0, 2);
        // GV01 is the holder that every voucher line names (MaCN), so it shows as the holder in
        // the usage and repair grids.
        t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen) VALUES ('GV01', 'Nguyễn Văn An')"));
        // The purchase date is stored as 2020-03-15 and is expected back in the purchase label as
        // 15/03/2020.
        addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 1000000,
                 QStringLiteral("2020-03-15"));
        addAsset(QStringLiteral("B01"), QStringLiteral("Bàn"), branch1);
        // The serial number and supplier are set directly on the stored row, since addAsset takes
        // neither; the serial and supplier labels read them back.
        t->exec(QStringLiteral("UPDATE udeVatTu SET SoHieu = 'SN1', DonViCC = 'Công ty An Phát' WHERE MaVt = 'A01'"));
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also holds when a test opened no window.
        delete frmLichSu::openWindow();
        AssetTest::TearDown();
    }

    // A voucher of holder kind 0 with one line of `asset`; its id.
    int addVoucher(const QString &number, const QDate &date, bool allocation, const QString &asset)
    {
        // Loai is always 0, MaDV is the unit's id as text, and the allocation flag is stored as 1
        // or 0.
        t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES (?, ?, ?, 0, ?)"),
                {number, date, allocation ? 1 : 0, QString::number(unit)});
        // The new voucher's id is taken as the highest id, which holds because rows are inserted
        // one at a time.
        const int id = t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhat")).toInt();
        // Each line has quantity 1, condition TT01, holder GV01 and remaining value 80.
        t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, TinhTrang, MaCN, ConLai) "
                               "VALUES (?, ?, 1, 'TT01', 'GV01', 80)"),
                {id, asset});
        return id;
    }
    void addDisposal(const QString &number, const QDate &date, const QString &asset, double quantity, int price)
    {
        t->exec(QStringLiteral("INSERT INTO udeThanhLy (SoCT, NgayCT, NguoiTL) VALUES (?, ?, 'Trần Bình')"),
                {number, date});
        const int id = t->scalar(QStringLiteral("SELECT max(ID) FROM udeThanhLy")).toInt();
        t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong, DonGia, TinhTrang, LyDo) "
                               "VALUES (?, ?, ?, ?, 'TT03', 'Hỏng')"),
                {id, asset, quantity, QString::number(price)});
    }
    // Rows are numbered from 1, so this reads rows 1 through rows() of column `col`.
    static QStringList column(zxSheet &g, int col)
    {
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r)
            out << g.cellText(r, col);
        return out;
    }

    // Id of the unit from SetUp; addVoucher stores it as each voucher's MaDV.
    int unit = 0;
};

TEST_P(HistoryTest, ShowsUsageRepairsAndTheFirstDisposal)
{
    // The recall is entered first, on the day of the allocation: the allocation still comes first.
    addVoucher(QStringLiteral("1/TH"), QDate(2021, 5, 10), false, QStringLiteral("A01"));
    // The allocation's id is kept so that a repair can point at it through IDCP.
    const int allocation = addVoucher(QStringLiteral("1/CP"), QDate(2021, 5, 10), true, QStringLiteral("A01"));
    // This voucher is for B01 only; it is used at the end of the test, when the window switches
    // assets.
    addVoucher(QStringLiteral("2/CP"), QDate(2021, 4, 1), true, QStringLiteral("B01"));
    // IDCP 0 ties the repair to no voucher, so its row shows "Sửa tại kho" and an empty holder.
    t->exec(QStringLiteral("INSERT INTO udeSua (MaVT, IDCP, NgayCT, LyDo, NguoiSua, TinhTrang, Tien) "
                           "VALUES ('A01', 0, ?, 'Mất nguồn', 'Cửa hàng Minh', 'TT01', 350000)"),
            {QDate(2022, 1, 5)});
    // This repair points at the allocation, so its row takes that voucher's unit and holder. It is
    // dated 2021-06-01, before the other repair, so it is listed first.
    t->exec(QStringLiteral("INSERT INTO udeSua (MaVT, IDCP, NgayCT, LyDo, NguoiSua, TinhTrang, Tien) "
                           "VALUES ('A01', ?, ?, 'Vỡ ống kính', 'Hãng', 'TT01', 900000)"),
            {allocation, QDate(2021, 6, 1)});
    addDisposal(QStringLiteral("2/TL"), QDate(2023, 1, 1), QStringLiteral("A01"), 1, 200000);
    // Only one disposal row is expected. "10/TL" sorts before "2/TL" as text because '1' < '2'.
    addDisposal(QStringLiteral("10/TL"), QDate(2023, 2, 1), QStringLiteral("A01"), 2, 150000);

    frmLichSu *w = frmLichSu::showFor(QStringLiteral("A01"));
    EXPECT_EQ(w->heading()->text(), QStringLiteral("MÁY CHIẾU"));
    EXPECT_EQ(w->serialLabel()->text(), QStringLiteral("SN1"));
    EXPECT_EQ(w->purchaseLabel()->text(), QStringLiteral("15/03/2020"));
    EXPECT_EQ(w->supplierLabel()->text(), QStringLiteral("Công ty An Phát"));

    zxSheet &usage = *w->usageGrid();
    EXPECT_EQ(column(usage, 2), (QStringList{"10/05/2021 (1/CP)", "10/05/2021 (1/TH)"}));
    EXPECT_EQ(column(usage, 3), (QStringList{"Cấp phát", "Thu hồi"}));
    EXPECT_EQ(usage.cellText(1, 4), QStringLiteral("Phòng Đào tạo"));
    EXPECT_EQ(usage.cellText(1, 5), QStringLiteral("Nguyễn Văn An"));
    // The cell shows the condition's name, and its tag keeps the code TT01.
    EXPECT_EQ(usage.cellText(1, 9), QStringLiteral("Tốt"));
    EXPECT_EQ(usage.cellTag(1, 9), QStringLiteral("TT01"));
    EXPECT_FALSE(usage.editable());

    zxSheet &repairs = *w->repairGrid();
    EXPECT_EQ(column(repairs, 3), (QStringList{"Phòng Đào tạo", "Sửa tại kho"}));
    EXPECT_EQ(column(repairs, 4), (QStringList{"Nguyễn Văn An", ""}));
    EXPECT_EQ(column(repairs, 5), (QStringList{"Vỡ ống kính", "Mất nguồn"}));

    zxSheet &disposal = *w->disposalGrid();
    ASSERT_EQ(disposal.rows(), 1);
    EXPECT_EQ(disposal.cellText(1, 2), QStringLiteral("10/TL")); // the first by number as text
    // 300000 is quantity 2 × unit price 150000.
    EXPECT_EQ(disposal.cellValue(1, 8), 300000);
    EXPECT_EQ(disposal.cellText(1, 5), QStringLiteral("Hỏng"));

    // Called again on another asset, the same window shows that one.
    EXPECT_EQ(frmLichSu::showFor(QStringLiteral("B01")), w);
    EXPECT_EQ(w->heading()->text(), QStringLiteral("BÀN"));
    EXPECT_EQ(column(usage, 2), QStringList{"01/04/2021 (2/CP)"});
    EXPECT_EQ(repairs.rows(), 0);
    EXPECT_EQ(disposal.rows(), 0);
}

// The dates with their voucher numbers, and the kinds, are shown whole.
TEST_P(HistoryTest, DatesWithTheirVoucherNumbersAreNotCut)
{
    addVoucher(QStringLiteral("287/CP2026"), QDate(2026, 11, 5), true, QStringLiteral("A01"));
    frmLichSu *w = frmLichSu::showFor(QStringLiteral("A01"));
    zxSheet &usage = *w->usageGrid();
    ASSERT_EQ(usage.cellText(1, 2), QStringLiteral("05/11/2026 (287/CP2026)"));
    // Each column must be at least its text's pixel width plus 8.
    for (int col : {2, 3})
        EXPECT_GE(usage.columnWidth(col), usage.fontMetrics().horizontalAdvance(usage.cellText(1, col)) + 8) << col;
}

TEST_P(HistoryTest, TheYearBoxLimitsOnlyTheDisposalGrid)
{
    addVoucher(QStringLiteral("1/CP"), QDate(2021, 5, 10), true, QStringLiteral("A01"));
    addDisposal(QStringLiteral("1/TL"), QDate(2022, 1, 1), QStringLiteral("A01"), 1, 100);
    addDisposal(QStringLiteral("2/TL"), QDate(2023, 1, 1), QStringLiteral("A01"), 1, 100);
    // With the year set to 2023, the 2022 disposal drops out and the 2023 one stays. The 2021
    // usage row is not filtered.
    t->session.yearBox = 2023;
    frmLichSu *w = frmLichSu::showFor(QStringLiteral("A01"));
    EXPECT_EQ(w->usageGrid()->rows(), 1);
    ASSERT_EQ(w->disposalGrid()->rows(), 1);
    EXPECT_EQ(w->disposalGrid()->cellText(1, 2), QStringLiteral("2/TL"));
    t->session.yearBox = 2020;
    // vatTu reloads the window for the asset, so the new year applies. No disposal falls in 2020.
    w->vatTu(QStringLiteral("A01"));
    EXPECT_EQ(w->usageGrid()->rows(), 1);
    EXPECT_EQ(w->disposalGrid()->rows(), 0);
}

TEST_P(HistoryTest, RegisterOpensTheHistoryOfTheCurrentAsset)
{
    auto reg = openRegister(QString::number(branch1));
    // The ASSERT on the next line confirms that row 2 holds A01, so the "ls" command acts on that
    // asset.
    reg->grid()->selectCell(2, frmKho::ColName);
    ASSERT_EQ(reg->grid()->cellText(2, frmKho::ColCode), QStringLiteral("A01"));
    reg->doToolBar(QStringLiteral("ls"), false);
    ASSERT_NE(frmLichSu::openWindow(), nullptr);
    EXPECT_EQ(frmLichSu::openWindow()->assetCode(), QStringLiteral("A01"));
}

QLTS_ON_ALL_BACKENDS(HistoryTest);

} // namespace qlts::test
