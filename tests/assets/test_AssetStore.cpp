/*
 * Tests the asset store functions directly against a seeded database, with no window involved.
 * Views are read by branch, category, parent, search and year through readAssets and countAssets,
 * saveAssets takes a whole batch at once, and deleteAsset reports what keeps an asset. The history
 * readers cover voucher lines, repairs and disposals, and assetFacts looks an asset up by code.
 * Each test builds its rows through the fixture's addAsset or raw SQL, asserts that the Result
 * succeeded, and then compares the codes, counts or fields that come back.
 */
#include "AssetFixture.h"

#include "assets/AssetStore.h"

namespace qlts::test {

namespace {

// Turns a read into its list of codes by taking text(1) of each row.
QStringList codesOf(Result<RowCursor> q)
{
    QStringList out;
    // A failed read is recorded as a test failure and gives an empty list, so the caller's
    // comparison fails as well.
    if (!q) {
        ADD_FAILURE() << q.error().text.toStdString();
        return out;
    }
    while (q->next())
        out << q->text(1);
    // Checked after the loop because a read that stops on an error also ends next(), and the
    // shorter list alone would not say why.
    EXPECT_TRUE(q->status().ok());
    return out;
}

} // namespace

using AssetStoreTest = AssetTest;

TEST_P(AssetStoreTest, EachViewReadsItsRowsByName)
{
    // A01 and B01 are LO01 computers in different branches, A02 has no category, and A02.1 is
    // A02's component; names sort as Bàn, Máy chiếu, Tủ.
    addAsset(QStringLiteral("A01"), QStringLiteral("Tủ"), branch1, QStringLiteral("LO01"), {}, 0, "2023-05-01");
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1, {}, {}, 0, "2024-05-01");
    addAsset(QStringLiteral("A02.1"), QStringLiteral("Ngăn kéo"), branch1, {}, QStringLiteral("A02"));
    addAsset(QStringLiteral("B01"), QStringLiteral("Máy chiếu"), branch2, QStringLiteral("LO01"));
    // Gives the SoHieu search case a serial to match inside.
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoHieu = 'SN-77' WHERE MaVt = 'B01'"));
    const QString b1 = QString::number(branch1);
    struct Case {
        AssetView view;
        QStringList codes;
    };
    // Each case is an AssetView of selector, parent code, search field, search text and year, with
    // the expected codes in name order. The branch gives A02 and A01 but not the component A02.1.
    // LO01 gives both computers across branches, and the bare LO gives A02, the one top-level row
    // with no category. Parent A02 gives only its component, year 2024 keeps A02, bought
    // 2024-05-01, and "N-7" matches inside SN-77.
    const Case cases[] = {
        {{b1, {}, {}, {}, 0}, {"A02", "A01"}},
        {{{}, {}, {}, {}, 0}, {"A02", "B01", "A01"}},
        {{QStringLiteral("LO01"), {}, {}, {}, 0}, {"B01", "A01"}},
        {{QStringLiteral("LO"), {}, {}, {}, 0}, {"A02"}},
        {{b1, QStringLiteral("A02"), {}, {}, 0}, {"A02.1"}},
        {{{}, {}, QStringLiteral("SoHieu"), QStringLiteral("N-7"), 0}, {"B01"}},
        {{b1, {}, {}, {}, 2024}, {"A02"}},
        // A search field that is no register column is left out, never put into the statement.
        {{b1, {}, QStringLiteral("x; drop table udeVatTu"), QStringLiteral("1"), 0}, {"A02", "A01"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(codesOf(readAssets(t->db(), c.view, {QStringLiteral("MaVt")})), c.codes);
        // countAssets is checked against the same view, so the count and the read must agree on
        // which rows a view holds.
        auto n = countAssets(t->db(), c.view);
        ASSERT_TRUE(n);
        EXPECT_EQ(n.value(), c.codes.size());
    }
}

// A search ignores case and Vietnamese marks, and without a chosen column looks in the code, the
// name, the serial number and the note.
TEST_P(AssetStoreTest, SearchFoldsCaseAndMarks)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("DH01"), QStringLiteral("Điều hòa"), branch1);
    addAsset(QStringLiteral("TU01"), QStringLiteral("Tủ hồ sơ"), branch1);
    // A serial and a note give the search fields beyond code and name something to match.
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoHieu = 'SN-Ấ77' WHERE MaVt = 'TU01'"));
    t->exec(QStringLiteral("UPDATE udeVatTu SET Ghichu = 'Phòng Đào tạo' WHERE MaVt = 'DH01'"));
    struct Case {
        QString field;
        QString text;
        QStringList codes;
    };
    // "sn-a7" finds SN-Ấ77 once Ấ folds to a, and "dao tao" finds DH01 only through its note. "ho"
    // finds both hòa and hồ. The same "dao tao" limited to TenVT finds nothing, because the text
    // lives only in Ghichu.
    const Case cases[] = {
        {{}, QStringLiteral("may tinh"), {"MT01"}},
        {{}, QStringLiteral("MÁY TÍNH"), {"MT01"}},
        {{}, QStringLiteral("dieu HOA"), {"DH01"}},
        {{}, QStringLiteral("sn-a7"), {"TU01"}},
        {{}, QStringLiteral("dao tao"), {"DH01"}},
        {{}, QStringLiteral("mt0"), {"MT01"}},
        {{}, QStringLiteral("ho"), {"DH01", "TU01"}},
        {QStringLiteral("TenVT"), QStringLiteral("dao tao"), {}},
        {QStringLiteral("Ghichu"), QStringLiteral("ĐÀO"), {"DH01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Sorted here: how "Đ" sorts among the names is the backend's collation.
        QStringList found =
            codesOf(readAssets(t->db(), {QString::number(branch1), {}, c.field, c.text, 0}, {QStringLiteral("MaVt")}));
        found.sort();
        EXPECT_EQ(found, c.codes);
    }
}

TEST_P(AssetStoreTest, SaveIsAllOrNothingAndNamesTheDuplicate)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Tủ"), branch1);
    const qint64 a01 = t->scalar(QStringLiteral("SELECT ID FROM udeVatTu WHERE MaVt = 'A01'")).toLongLong();
    // Builds an AssetRecord from an id, a code and the fields to write; id 0 marks a row to
    // insert.
    auto record = [](qint64 id, const QString &code, const QString &name) {
        return AssetRecord{id, code, {{QStringLiteral("MaVt"), code}, {QStringLiteral("TenVT"), name}}};
    };
    // The batch updates the stored A01 by its id, inserts B01, then inserts a second A01 with id
    // 0, which clashes with the stored one.
    auto refused = saveAssets(t->db(),
                              {record(a01, QStringLiteral("A01"), QStringLiteral("Tủ gỗ")),
                               record(0, QStringLiteral("B01"), QStringLiteral("Bàn")),
                               record(0, QStringLiteral("A01"), QStringLiteral("Ghế"))});
    // The call still succeeds as a Result and reports the clash through duplicateCode rather than
    // as an error.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->duplicateCode, QStringLiteral("A01"));
    // One row and the old name show that neither the insert of B01 nor the rename of A01 was kept.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QStringLiteral("Tủ"));

    // Without the clash the same records save. Ids come back in input order: the existing row
    // keeps its id and the new one gets the id the database assigned.
    auto saved = saveAssets(t->db(),
                            {record(a01, QStringLiteral("A01"), QStringLiteral("Tủ gỗ")),
                             record(0, QStringLiteral("B01"), QStringLiteral("Bàn"))});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->duplicateCode.isEmpty());
    ASSERT_EQ(saved->ids.size(), 2);
    EXPECT_EQ(saved->ids[0], a01);
    EXPECT_EQ(saved->ids[1], t->scalar(QStringLiteral("SELECT ID FROM udeVatTu WHERE MaVt = 'B01'")).toLongLong());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QStringLiteral("Tủ gỗ"));
}

TEST_P(AssetStoreTest, DeleteKeepsAnAssetThatVouchersOrComponentsName)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("A01.1"), QStringLiteral("Màn hình"), branch1, {}, QStringLiteral("A01"));
    addAsset(QStringLiteral("B01"), QStringLiteral("Tủ"), branch1);
    addAsset(QStringLiteral("C01"), QStringLiteral("Ghế"), branch1);
    // MaCP 1 names no voucher row in this test, so the line alone is what deleteAsset counts.
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (1, 'B01', 1)"));
    auto idOf = [&](const char *code) {
        return t->scalar(QStringLiteral("SELECT ID FROM udeVatTu WHERE MaVt = ?"), {QString::fromLatin1(code)})
            .toLongLong();
    };
    // deleteAsset reports why an asset is kept: A01 for its one component and B01 for its one
    // voucher line. Only C01, with neither, is removed, leaving three rows.
    auto parent = deleteAsset(t->db(), idOf("A01"), QStringLiteral("A01"));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->components, 1);
    EXPECT_EQ(parent->voucherLines, 0);
    auto allocated = deleteAsset(t->db(), idOf("B01"), QStringLiteral("B01"));
    ASSERT_TRUE(allocated);
    EXPECT_EQ(allocated->voucherLines, 1);
    auto free = deleteAsset(t->db(), idOf("C01"), QStringLiteral("C01"));
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->inUse());
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 3);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'C01'")), 0);
}

TEST_P(AssetStoreTest, HistoryReadsTheAssetsVoucherLinesRepairsAndDisposals)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1);
    // One allocation voucher with one line for A01, a repair tied to that voucher through IDCP, a
    // repair with IDCP 0, and one disposal dated 2025.
    t->exec(
        QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES ('1/CP', ?, 1, 0, '5')"),
        {QDate(2024, 1, 2)});
    const int voucher = t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhat")).toInt();
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN) VALUES (?, 'A01', 2, 'GV1')"),
            {voucher});
    t->exec(QStringLiteral("INSERT INTO udeSua (IDCP, MaVT, NgayCT, LyDo) VALUES (?, 'A01', ?, 'Hỏng đèn')"),
            {voucher, QDate(2024, 3, 1)});
    t->exec(QStringLiteral("INSERT INTO udeSua (IDCP, MaVT, NgayCT, LyDo) VALUES (0, 'A01', ?, 'Bụi')"),
            {QDate(2024, 4, 1)});
    t->exec(QStringLiteral("INSERT INTO udeThanhLy (SoCT, NgayCT) VALUES ('1/TL', ?)"), {QDate(2025, 1, 5)});
    const int disposal = t->scalar(QStringLiteral("SELECT max(ID) FROM udeThanhLy")).toInt();
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (?, 'A01', 1)"), {disposal});

    auto usage = usageRows(t->db(), QStringLiteral("A01"));
    ASSERT_TRUE(usage);
    ASSERT_EQ(usage->count(), 1);
    usage->moveFirst();
    EXPECT_EQ(usage->text(QStringLiteral("MaCN")), QStringLiteral("GV1"));
    // repairsWhileHeld takes the repair whose IDCP names the voucher, and repairsInStore the one
    // with IDCP 0, whose reason is "Bụi".
    auto held = repairsWhileHeld(t->db(), QStringLiteral("A01"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->count(), 1);
    auto inStore = repairsInStore(t->db(), QStringLiteral("A01"));
    ASSERT_TRUE(inStore);
    ASSERT_EQ(inStore->count(), 1);
    inStore->moveFirst();
    EXPECT_EQ(inStore->text(QStringLiteral("LyDo")), QStringLiteral("Bụi"));
    struct Case {
        int year;
        qlonglong branch;
        int rows;
    };
    // A year or branch of 0 lets the disposal through, 2025 and branch1 match it, and 2024 and
    // branch2 filter it out. The disposal voucher has no branch, so branch1 can only match through
    // the asset, the one row here placed in branch1.
    for (const Case &c : {Case{0, 0, 1}, Case{2025, branch1, 1}, Case{2024, 0, 0}, Case{0, branch2, 0}}) {
        auto rows = disposalRows(t->db(), QStringLiteral("A01"), c.year, c.branch);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->count(), c.rows) << c.year << " " << c.branch;
    }
}

TEST_P(AssetStoreTest, AnAssetsFactsAreReadByItsCodeWhateverItsCase)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 12000000, "2023-05-01");
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoHieu = 'SN-77', DonViCC = 'Công ty Ánh Dương', KhauHao = 2.5,"
                           " NgaySD = ? WHERE MaVt = 'A01'"),
            {QDate(2023, 6, 15)});
    // The code is given in lower case and still finds A01.
    auto facts = assetFacts(t->db(), QStringLiteral("a01"));
    ASSERT_TRUE(facts) << facts.error().text.toStdString();
    ASSERT_TRUE(facts->has_value());
    const AssetFacts &a = **facts;
    EXPECT_EQ(a.name, QStringLiteral("Máy chiếu"));
    EXPECT_EQ(a.serial, QStringLiteral("SN-77"));
    EXPECT_EQ(a.supplier, QStringLiteral("Công ty Ánh Dương"));
    EXPECT_DOUBLE_EQ(a.cost, 12000000);
    EXPECT_DOUBLE_EQ(a.monthlyRate, 2.5);
    EXPECT_EQ(a.bought, QDate(2023, 5, 1));
    EXPECT_EQ(a.inUse, QDate(2023, 6, 15));

    // An unknown code is a successful read with no value, not an error.
    auto none = assetFacts(t->db(), QStringLiteral("B99"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());
}

QLTS_ON_ALL_BACKENDS(AssetStoreTest);

} // namespace qlts::test
