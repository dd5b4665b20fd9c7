/*
 * Tests disposal vouchers on the DisposalTest fixture, once per backend. There TV has 10 owned
 * with 3 allocated to the staff unit, so 7 are in the store, and TV, TVR and PC belong to a store
 * branch. A disposal takes units out of the store without touching the register count or what a
 * holder holds, and its head keeps a total that follows its lines. Each test saves through
 * saveDisposal and checks stock, rows or stored columns; a refused save must leave heads, lines
 * and the number counter as they were. A save over a version another seat changed is refused,
 * while a seat saving again from its own last save is not.
 */
#include "DisposalFixture.h"

#include "assets/AssetStore.h"
#include "data/Quantities.h"
#include "platform/Dates.h"

namespace qlts::test {

using DisposalStoreTest = DisposalTest;

TEST_P(DisposalStoreTest, DisposingOfTwoLowersTheStoreStockFromSevenToFive)
{
    // 10 owned − 3 allocated = 7 in the store before any disposal.
    ASSERT_EQ(stock(QStringLiteral("TV")), 7);
    const Disposal d = saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 2, 150000}}));
    EXPECT_EQ(stock(QStringLiteral("TV")), 5);
    // The all-assets stock map agrees with the single-asset query.
    EXPECT_EQ(valueOf(storeStockAll()).value(QStringLiteral("TV")), 5);
    // The register row and the holder keep what they had.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeVatTu WHERE MaVt = 'TV'")).toDouble(), 10);
    EXPECT_EQ(held(QStringLiteral("TV"), unit), 3);
    // The asset's history finds the disposal.
    Recordset history = valueOf(disposalRows(t->db(), QStringLiteral("TV"), 0, 0));
    ASSERT_FALSE(history.eof());
    history.moveFirst();
    // The number is stored as number and series joined with a slash.
    EXPECT_EQ(history.text(QStringLiteral("SoCT")), QStringLiteral("1/TL2024"));
    EXPECT_EQ(history.number(QStringLiteral("SoLuong")), 2);

    // Deleting gives the 2 back, 7 again, and removes the line rows together with the head.
    ASSERT_TRUE(deleteDisposal(t->db(), d.id).ok());
    EXPECT_EQ(stock(QStringLiteral("TV")), 7);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 0);
}

TEST_P(DisposalStoreTest, NumbersStartAtOneOfTheYearAndFollowTheLastSaved)
{
    // With no disposal yet, the TL series of the year starts at 1; the fixture's allocation "1"
    // makes the allocation series propose 2, so the two counters run apart.
    EXPECT_EQ(proposeDisposalNumber(t->db(), QDate(2024, 1, 2)).text(), QStringLiteral("1/TL2024"));
    EXPECT_EQ(proposeVoucherNumber(t->db(), true, QDate(2024, 1, 2)).text(), QStringLiteral("2/CP2024"));
    Disposal d = disposal(QStringLiteral("7"), {{QStringLiteral("TV"), 1, 0}});
    d.number.series = QStringLiteral("TLX");
    // Saved as number 7 in a series that carries no year.
    saveDisposal(d);
    // The proposal follows the last saved number and its series, 7/TLX giving 8/TLX, even for a
    // 2025 date.
    EXPECT_EQ(proposeDisposalNumber(t->db(), QDate(2025, 1, 2)).text(), QStringLiteral("8/TLX"));
}

TEST_P(DisposalStoreTest, ReadingBackGivesWhatWasSavedWithTheTotalFromTheLines)
{
    // Total 2 × 150000 + 1 × 2500000 = 2800000, checked in Tongtien below.
    Disposal d = disposal(QStringLiteral("3"), {{QStringLiteral("TV"), 2, 150000}, {QStringLiteral("PC"), 1, 2500000}});
    d.note = QStringLiteral("Hội đồng thanh lý");
    d = saveDisposal(d);
    auto read = valueOf(readDisposal(t->db(), d.id));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->number.text(), QStringLiteral("3/TL2024"));
    EXPECT_EQ(read->date, QDate(2024, 3, 5));
    EXPECT_EQ(read->person, QStringLiteral("Trần Bình"));
    EXPECT_EQ(read->note, QStringLiteral("Hội đồng thanh lý"));
    ASSERT_EQ(read->lines.size(), 2);
    EXPECT_EQ(read->lines[0].asset, QStringLiteral("TV"));
    // The name comes from the register row of TV, as the saved line was given none.
    EXPECT_EQ(read->lines[0].name, QStringLiteral("Ti vi"));
    EXPECT_EQ(read->lines[0].unitPrice, 150000);
    EXPECT_EQ(read->lines[1].unitPrice, 2500000);
    EXPECT_EQ(read->lines[0].condition, QStringLiteral("TT03"));
    EXPECT_EQ(read->lines[0].reason, QStringLiteral("Hỏng"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 2800000);
    // An id with no voucher is a successful read with no value, not an error.
    EXPECT_FALSE(valueOf(readDisposal(t->db(), d.id + 1)).has_value());
}

// Each refusal leaves the database as it was: no head, no line, no number kept.
TEST_P(DisposalStoreTest, ARefusedSaveWritesNothing)
{
    // One saved disposal with one line; every case below must leave exactly that, and the soct1
    // value in Config at 1.
    saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("PC"), 1, 0}}));
    const struct {
        Disposal disposal;
        QString message;
    } cases[] = {
        {disposal(QStringLiteral("2"), {{QStringLiteral("PC"), 1, 5}, {QStringLiteral("TV"), 1, 12345678901.0}}),
         QStringLiteral("Dòng 2: đơn giá 12345678901 dài quá 10 chữ số nên không lưu được. Phiếu chưa được lưu.")},
        {disposal(QStringLiteral("2"), {{QStringLiteral("TV"), 8, 0}}),
         QStringLiteral("Dòng 1: trong kho chỉ còn 7 TV, không thanh lý nhiều hơn được.")},
        {disposal(QStringLiteral("2"), {{QStringLiteral("TV"), 4, 0}, {QStringLiteral("TV"), 4, 0}}),
         QStringLiteral("Dòng 2: trong kho chỉ còn 3 TV, không thanh lý nhiều hơn được.")},
        {disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 1, 0}}), QStringLiteral("Số chứng từ này đã tồn tại.")},
        {disposal(QStringLiteral("01"), {{QStringLiteral("TV"), 1, 0}}), QStringLiteral("Số chứng từ này đã tồn tại.")},
        // A negative quantity would put units back into the store.
        {disposal(QStringLiteral("2"), {{QStringLiteral("TV"), -2, 0}}),
         QStringLiteral("Dòng 1: số lượng phải lớn hơn 0.")},
        {disposal(QStringLiteral("2"), {{QStringLiteral("TV"), 1, -5}}),
         QStringLiteral("Dòng 1: đơn giá không được nhỏ hơn 0.")},
        {disposal(QStringLiteral("2"), {{QStringLiteral("TV"), 1, 0}}, QDate()), QStringLiteral("Nhập ngày chứng từ.")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(disposalRefusal(c.disposal), c.message);
        EXPECT_EQ(t->count(QStringLiteral("udeThanhLy")), 1);
        EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 1);
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT VarValue FROM Config WHERE VarName = 'soct1'")).toString(),
                  QStringLiteral("1"));
    }
    // Ten characters fit.
    EXPECT_EQ(disposalRefusal(disposal(QStringLiteral("2"), {{QStringLiteral("TV"), 1, 1234567890}})), QString());
    // The stored price is read as text and trimmed, so only the digits are compared.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT DonGia FROM udeThanhLyCT WHERE MaVT = 'TV'")).toString().trimmed(),
              QStringLiteral("1234567890"));
}

// The stored total follows the lines at once, whether or not the voucher is saved again; the
// window that removed the line keeps a version it can save over.
TEST_P(DisposalStoreTest, RemovingALineSetsTheStoredTotalToTheLinesLeft)
{
    // Total 2 × 100 + 1 × 1000 = 1200.
    Disposal d = saveDisposal(
        disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 2, 100}, {QStringLiteral("PC"), 1, 1000}}));
    ASSERT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 1200);
    // deleteDisposalLine is handed this version and leaves the new one in it, so the window can
    // still save afterwards.
    qint64 version = d.version;
    ASSERT_TRUE(deleteDisposalLine(t->db(), d.lines[1].id, version).ok());
    // Only TV's 2 × 100 = 200 remains, with no new save of the head.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 200);
    d.lines.removeLast();
    d.version = version;
    d.note = QStringLiteral("sau khi xóa");
    // The window drops the same line, takes the new version and saves a note change: no refusal.
    EXPECT_EQ(disposalRefusal(d), QString());
}

TEST_P(DisposalStoreTest, SavingAgainCountsTheVoucherOwnLinesAsInTheStore)
{
    // Disposing of all 7 leaves 0 in the store.
    Disposal d = saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 7, 0}}));
    ASSERT_EQ(stock(QStringLiteral("TV")), 0);
    d.lines[0].quantity = 6;
    // Lowering to 6 is checked against 0 plus the voucher's own 7 = 7, so it passes and 1 returns
    // to the store.
    d = saveDisposal(d);
    EXPECT_EQ(stock(QStringLiteral("TV")), 1);
    // The save replaces the line and keeps the one head.
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLy")), 1);
}

TEST_P(DisposalStoreTest, ASaveOverAnotherSeatsChangeIsRefused)
{
    Disposal mine = saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 2, 100}}));
    // A second seat reads the same stored version.
    Disposal theirs = valueOf(readDisposal(t->db(), mine.id)).value();
    theirs.person = QStringLiteral("Lê Chi");
    // Its save moves the stored version past the one mine holds.
    saveDisposal(theirs);
    mine.lines[0].quantity = 1;
    mine.note = QStringLiteral("sửa");
    // Mine is refused, named by its number, whatever it changed.
    EXPECT_EQ(disposalRefusal(mine),
              QStringLiteral("Phiếu 1/TL2024 đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa được lưu."));
    // Nothing of mine was written: their person, no note, quantity still 2.
    const Disposal stored = valueOf(readDisposal(t->db(), mine.id)).value();
    EXPECT_EQ(stored.person, QStringLiteral("Lê Chi"));
    EXPECT_EQ(stored.note, QString());
    ASSERT_EQ(stored.lines.size(), 1);
    EXPECT_EQ(stored.lines[0].quantity, 2);
}

TEST_P(DisposalStoreTest, ListsFilterByYearAndTheLinesByStoreBranch)
{
    // The 2024 voucher's total is 100 + 50 = 150.
    saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 1, 100}, {QStringLiteral("BAN"), 1, 50}}));
    // Number 1 again, but dated 2023 its series is TL2023, so it is no duplicate.
    saveDisposal(disposal(QStringLiteral("1"), {{QStringLiteral("PC"), 1, 10}}, QDate(2023, 5, 6)));
    const auto numbers = [](const QList<DisposalListRow> &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << r.number;
        return out;
    };
    // Year 0 lists every year, the 2023 voucher first.
    EXPECT_EQ(numbers(valueOf(listDisposals(t->db(), 0))),
              (QStringList{QStringLiteral("1/TL2023"), QStringLiteral("1/TL2024")}));
    EXPECT_EQ(numbers(valueOf(listDisposals(t->db(), 2024))), QStringList{QStringLiteral("1/TL2024")});
    EXPECT_EQ(valueOf(listDisposals(t->db(), 2024)).value(0).total, 150);
    const auto assets = [](const QList<DisposalLineRow> &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << r.line.asset + QLatin1Char('@') + r.voucher.number;
        return out;
    };
    // Branch 0 takes lines of every branch: both 2024 lines, TV then BAN.
    EXPECT_EQ(assets(valueOf(listDisposalLines(t->db(), 2024, 0))),
              (QStringList{QStringLiteral("TV@1/TL2024"), QStringLiteral("BAN@1/TL2024")}));
    // The branch filter keeps assets the fixture moved to the branch (TV, TVR, PC); BAN is not
    // one, so it drops out, and year 0 brings back the 2023 PC line.
    EXPECT_EQ(assets(valueOf(listDisposalLines(t->db(), 0, branch.toLongLong()))),
              (QStringList{QStringLiteral("PC@1/TL2023"), QStringLiteral("TV@1/TL2024")}));
}

QLTS_ON_ALL_BACKENDS(DisposalStoreTest);

} // namespace qlts::test
