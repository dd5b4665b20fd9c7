/*
 * Checks the summary report window over the fixture's store tree, on each backend. Each test seeds
 * assets, vouchers or disposals and opens an frmBaoCao through open(). It fills the grid with
 * load(), a mode button or chooseMode, then compares the visible rows column by column. Two tests
 * print the grid through ShowReport and search the laid-out page controls by text or position. The
 * fixture owns the window and destroys it in TearDown before the base fixture's teardown.
 */
#include "ReportFixture.h"

#include "grid/zxControls.h"
#include "reporting/frmBaoCao.h"
#include "reporting/frmTenLoai1.h"
#include "reports/GridSnapshot.h"
#include "reports/ReportLayout.h"
#include "reports/zxPrev.h"
#include "reports/zxRptOption.h"

#include <QRadioButton>

namespace qlts::test {

using W = ReportWindow;

class SummaryReportTest : public ReportTest {
protected:
    // Each call replaces any window opened earlier in the same test.
    frmBaoCao &open()
    {
        w = std::make_unique<frmBaoCao>();
        w->show();
        return *w;
    }
    zxSheet &grid() { return *w->grid(); }
    void TearDown() override
    {
        // The window goes first, so it is destroyed while the fixture's database is still set up.
        w.reset();
        ReportTest::TearDown();
    }
    std::unique_ptr<frmBaoCao> w;
};

TEST_P(SummaryReportTest, OutlineNestsBranchesAssetsAndComponents)
{
    // Kho A holds MT01 (3 owned) with its component CP01, Phòng máy holds BA01 and Tủ 1 holds
    // GH01; Kho B stays empty.
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 3});
    addAsset(
        {QStringLiteral("CP01"), QStringLiteral("Chuột"), a, 0, QStringLiteral("LO01"), 50, QStringLiteral("MT01")});
    addAsset({QStringLiteral("BA01"), QStringLiteral("Bàn"), a1, 2});
    addAsset({QStringLiteral("GH01"), QStringLiteral("Ghế"), a11, 4});
    open().load();
    zxSheet &g = grid();
    const QString ia = QString::number(a), ia1 = QString::number(a1), ia11 = QString::number(a11);
    // Shown rows in order: Kho A, MT01, CP01, Phòng máy, BA01, Tủ 1, GH01, Kho B. Only sub-branch
    // captions land in the first column, indented four spaces per depth; top branches show in the
    // name column instead.
    EXPECT_EQ(shownColumn(g, W::ColFirst), (QStringList{"", "", "", "    Phòng máy", "", "        Tủ 1", "", ""}));
    // Each outline step is 16. Branches sit at 0, their assets and Phòng máy at 16, CP01 one step
    // below MT01 at 32, and GH01 under Tủ 1 at 48.
    EXPECT_EQ(shownLevels(g), (QList<int>{0, 16, 32, 16, 32, 32, 48, 0}));
    // Assets are numbered from 1 again inside each branch; the component carries no number.
    EXPECT_EQ(shownColumn(g, W::ColCode), (QStringList{"", "1. MT01", "CP01", "", "1. BA01", "", "1. GH01", ""}));
    EXPECT_EQ(shownColumn(g, W::ColName).first(), QStringLiteral("1. Kho A"));
    EXPECT_EQ(shownColumn(g, W::ColName).last(), QStringLiteral("2. Kho B"));
    // Branch rows are keyed by unit id; asset rows are keyed by code, which the rate test relies
    // on with rowOfKey.
    EXPECT_EQ(g.rowKey(1), ia);
    EXPECT_EQ(g.rowKey(4), ia1);
    EXPECT_EQ(g.rowKey(6), ia11);
    // The top branch caption spans three columns; the component (quantity 0) is listed in blue
    // italics with its own quantity and no amount.
    EXPECT_EQ(g.cellExtraIcon(1, W::ColName), 1003);
    EXPECT_EQ(g.cellText(3, W::ColQuantity), QStringLiteral("0"));
    EXPECT_EQ(g.cellText(3, W::ColAmount), QString());
    EXPECT_EQ(g.cellForeColor(3, W::ColName), 16711680);
    EXPECT_TRUE(g.cellFont(3, W::ColName).italic());
    EXPECT_TRUE(g.cellFont(1, W::ColName).bold());
    // An asset row: quantity, amount, unit of measure by name with its code kept, remaining value.
    EXPECT_EQ(g.cellText(2, W::ColQuantity), QStringLiteral("3"));
    // 3 owned times the 1000 price gives the amount 3000.
    EXPECT_EQ(g.cellText(2, W::ColAmount), QStringLiteral("3000"));
    // The measure cell shows the unit's name, while its tag keeps the code DV01 that addAsset
    // wrote.
    EXPECT_EQ(g.cellText(2, W::ColMeasure), QStringLiteral("Cái"));
    EXPECT_EQ(g.cellTag(2, W::ColMeasure), QStringLiteral("DV01"));
    EXPECT_EQ(g.cellText(2, W::ColPercentLeft), QStringLiteral("90"));
    EXPECT_EQ(g.cellText(2, W::ColValueLeft), QStringLiteral("900"));
    // The title is the node name SetUp chose.
    EXPECT_EQ(g.title, QStringLiteral("Kho tài sản"));
}

// A branch's assets come in Vietnamese order ("đ" between "d" and "e"), on every backend.
TEST_P(SummaryReportTest, AssetsOfABranchComeInVietnameseOrder)
{
    // All four go under Tủ 1. The expected order is X3 (Đèn), X4 (Ghế), X2 (để bàn), X1 (xách
    // tay), the last two split by đ coming before x.
    addAsset({QStringLiteral("X1"), QStringLiteral("Máy tính xách tay"), a11});
    addAsset({QStringLiteral("X2"), QStringLiteral("Máy tính để bàn"), a11});
    addAsset({QStringLiteral("X3"), QStringLiteral("Đèn chiếu"), a11});
    addAsset({QStringLiteral("X4"), QStringLiteral("Ghế"), a11});
    open().load();
    QStringList codes;
    // Branch rows have an empty code cell and are dropped, leaving only asset codes.
    for (const QString &code : shownColumn(grid(), W::ColCode)) {
        if (!code.isEmpty())
            codes << code;
    }
    EXPECT_EQ(codes, (QStringList{"1. X3", "2. X4", "3. X2", "4. X1"}));
}

TEST_P(SummaryReportTest, InStoreLeavesOutWhatIsAllAllocatedAndNumbersWithoutGaps)
{
    addAsset({QStringLiteral("X1"), QStringLiteral("A máy chiếu"), a, 2});
    addAsset({QStringLiteral("X2"), QStringLiteral("B loa"), a, 1});
    addAsset({QStringLiteral("X3"), QStringLiteral("C bảng"), a, 5});
    addAsset({QStringLiteral("Y1"), QStringLiteral("D tủ"), b, 1});
    // X1 gets all 2 of its units allocated, and X2 gets 3 though only 1 is owned.
    addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("X1"), 2}, {QStringLiteral("X2"), 3}});
    // One of the five boards was disposed of.
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (1, 'X3', 1)"));
    struct Case {
        ReportMode mode;
        QStringList codes;
        QStringList quantities;
    };
    // AllAssets lists X1 and X2 with what is owned. InStore drops X1 (2 - 2 = 0), shows X2 at 1 -
    // 3 = -2 and renumbers from 1 with no gap. The empty Phòng máy and Tủ 1 rows stay in both
    // modes.
    const Case cases[] = {
        {ReportMode::AllAssets,
         {"", "1. X1", "2. X2", "3. X3", "", "", "", "1. Y1"},
         {"", "2", "1", "4", "", "", "", "1"}},
        {ReportMode::InStore, {"", "1. X2", "2. X3", "", "", "", "1. Y1"}, {"", "-2", "4", "", "", "", "1"}},
    };
    frmBaoCao &win = open();
    for (const Case &c : cases) {
        // No load() follows: a mode button click alone refills the grid.
        QTest::mouseClick(win.optionButton(c.mode), Qt::LeftButton);
        EXPECT_EQ(shownColumn(grid(), W::ColCode), c.codes) << int(c.mode);
        EXPECT_EQ(shownColumn(grid(), W::ColQuantity), c.quantities) << int(c.mode);
    }
}

TEST_P(SummaryReportTest, CodeTheBranchDoesNotOwnListsNoAssetButKeepsTheBranchRows)
{
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 1});
    addAsset({QStringLiteral("Y1"), QStringLiteral("Tủ"), b, 1});
    // The node is Kho A, so Kho B and Y1 are outside the report.
    chooseNode(TreeMode::Store, QString::number(a), QStringLiteral("Kho A"));
    frmBaoCao &win = open();
    QTest::keyClicks(win.codeBox(), QStringLiteral("Y1"));
    QTest::keyClick(win.codeBox(), Qt::Key_Return);
    // Filtering by Y1, a code Kho A does not own, keeps Kho A and its sub-branches but no asset
    // row.
    EXPECT_EQ(shownColumn(grid(), W::ColFirst), (QStringList{"", "    Phòng máy", "        Tủ 1"}));
    EXPECT_EQ(shownColumn(grid(), W::ColName).first(), QStringLiteral("1. Kho A"));

    win.codeBox()->clear();
    // An empty code box and Return list Kho A's assets again, here only MT01 under Kho A, then
    // Phòng máy and Tủ 1.
    QTest::keyClick(win.codeBox(), Qt::Key_Return);
    EXPECT_EQ(shownColumn(grid(), W::ColCode), (QStringList{"", "1. MT01", "", ""}));
}

TEST_P(SummaryReportTest, VoucherLinesStandUnderTheBranchAndUnderEachAssetGroup)
{
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 5});
    addAsset({QStringLiteral("BA01"), QStringLiteral("Bàn"), a1, 5});
    // The first voucher allocates 2 MT01 and 1 BA01; the second, with isCapPhat 0, takes back 1
    // MT01.
    const qint64 given =
        addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("MT01"), 2}, {QStringLiteral("BA01"), 1}});
    addVoucher(QStringLiteral("1/TH"), false, {{QStringLiteral("MT01"), 1}});
    frmBaoCao &win = open();
    win.chooseMode(ReportMode::Allocated);
    zxSheet &g = grid();
    // A line row is made when shown, from what the load read: showing it asks the database nothing.
    const int statements = t->db().statementCount();
    EXPECT_EQ(g.cellText(2, W::ColPerson), QStringLiteral("Nguyễn Văn An"));
    EXPECT_EQ(t->db().statementCount(), statements);
    // Rows: Kho A, MT01's line directly under it, Phòng máy, a Bàn group row, BA01's line, Tủ 1,
    // Kho B.
    EXPECT_EQ(shownColumn(g, W::ColFirst),
              (QStringList{"", "", "    Phòng máy", "            Bàn", "", "        Tủ 1", ""}));
    EXPECT_EQ(shownLevels(g), (QList<int>{0, 16, 16, 32, 48, 32, 0}));
    EXPECT_EQ(shownColumn(g, W::ColCode), (QStringList{"", "MT01", "", "BA01", "BA01", "", ""}));
    EXPECT_EQ(g.cellText(2, W::ColHolder), QStringLiteral("Phòng Tài vụ"));
    EXPECT_EQ(g.cellTag(2, W::ColHolder), QStringLiteral("GV01"));
    EXPECT_EQ(g.cellText(2, W::ColPerson), QStringLiteral("Nguyễn Văn An"));
    EXPECT_EQ(g.cellText(2, W::ColQuantity), QStringLiteral("2"));
    EXPECT_EQ(g.cellText(2, W::ColAmount), QStringLiteral("2000"));
    // 800 is the GiatriConLai that addVoucher writes. Line rows leave the measure blank and carry
    // the voucher id as row data.
    EXPECT_EQ(g.cellText(2, W::ColValueLeft), QStringLiteral("800"));
    EXPECT_EQ(g.cellText(2, W::ColMeasure), QString());
    EXPECT_EQ(g.rowData(2), given);
    EXPECT_EQ(g.cellBackColor(4, W::ColCode), 13618944);

    win.chooseMode(ReportMode::Recalled);
    // Recalled lists only the 1/TH voucher's line, one MT01; BA01 was never taken back, so Phòng
    // máy has no line under it.
    EXPECT_EQ(shownColumn(g, W::ColCode), (QStringList{"", "MT01", "", "", ""}));
    EXPECT_EQ(g.cellText(2, W::ColQuantity), QStringLiteral("1"));
}

// The lines are put in order after reading: by holder, person and line with case ignored, or by
// asset name, assets of one name mixing by line.
TEST_P(SummaryReportTest, LinesComeByHolderAndPersonOrByAssetName)
{
    // B1 and B2 share a name up to case; M1 is reached below through the lower-case code m1.
    addAsset({QStringLiteral("B1"), QStringLiteral("Bàn"), a});
    addAsset({QStringLiteral("B2"), QStringLiteral("BÀN"), a});
    addAsset({QStringLiteral("M1"), QStringLiteral("Máy"), a});
    int number = 0;
    // Each voucher's holder goes into MaDV as bare text, so holders B, a and A can be ordered;
    // vouchers are numbered 1, 2, 3.
    const auto voucher = [&](const QString &holder) {
        t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, isCapPhat, Loai, MaDV) VALUES (?, 1, 0, ?)"),
                {QString::number(++number), holder});
        return t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhat")).toLongLong();
    };
    const auto line = [&](qint64 head, const QString &asset, const QString &person) {
        t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN) VALUES (?, ?, 1, ?)"),
                {head, asset, person});
        return t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhatCT")).toLongLong();
    };
    const qint64 big = voucher(QStringLiteral("B")), small = voucher(QStringLiteral("a")),
                 capital = voucher(QStringLiteral("A"));
    const qint64 l1 = line(big, QStringLiteral("B2"), QStringLiteral("p2"));
    const qint64 l2 = line(big, QStringLiteral("m1"), QStringLiteral("P1")); // the code in other letters
    const qint64 l3 = line(small, QStringLiteral("B1"), QStringLiteral("x"));
    const qint64 l4 = line(capital, QStringLiteral("B2"), QStringLiteral("a"));

    const auto order = [&](LineOrder o) {
        // Lines are read straight from the store without a window, in the order asked for.
        auto read = readReportLines(t->db(), true, o);
        EXPECT_TRUE(read.ok()) << read.error().text.toStdString();
        QList<qint64> ids;
        QStringList codes;
        for (const ReportLine &l : read->lines) {
            ids << l.lineId;
            codes << read->assetOf(l).code;
        }
        return std::pair{ids, codes};
    };
    // ByHolder: a and A tie ignoring case, so the person decides, l4 (a) before l3 (x). Holder B
    // follows, with P1 before p2, giving l2 then l1.
    EXPECT_EQ(order(LineOrder::ByHolder).first, (QList<qint64>{l4, l3, l2, l1}));
    const auto [byName, codes] = order(LineOrder::ByAssetName);
    // ByAssetName: Bàn and BÀN tie, so their lines l1, l3, l4 keep line order whatever their
    // codes, and Máy comes last. assetOf resolves m1 to M1.
    EXPECT_EQ(byName, (QList<qint64>{l1, l3, l4, l2}));
    EXPECT_EQ(codes, (QStringList{"B2", "B1", "B2", "M1"}));
}

TEST_P(SummaryReportTest, OnlyTheStoreTreeIsReported)
{
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 1});
    // A staff unit is not a store branch: nothing is loaded, and one message asks for a branch of
    // the store tree.
    chooseNode(TreeMode::Staff, QString::number(staffUnit), QStringLiteral("Phòng Tài vụ"));
    open().load();
    EXPECT_EQ(grid().rows(), 0);
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chọn một nhánh trong <<Kho tài sản>>")});

    // A store-tree node that is a category code, not a branch id, also loads nothing, and no
    // second message appears.
    chooseNode(TreeMode::Store, QStringLiteral("LO01"), QStringLiteral("Máy tính"));
    w->load();
    EXPECT_EQ(grid().rows(), 0);
    EXPECT_EQ(t->messages->texts().size(), 1);
}

TEST_P(SummaryReportTest, EachListingKeepsItsOwnLayoutWord)
{
    frmBaoCao &win = open();
    EXPECT_EQ(grid().layoutName, QStringLiteral("udeBaoCao1"));
    // Each mode has its own layout name and all have 16 columns; going back to AllAssets gives
    // udeBaoCao1 again.
    const std::pair<ReportMode, const char *> cases[] = {{ReportMode::Allocated, "udeBaoCao2"},
                                                         {ReportMode::Recalled, "udeBaoCao3"},
                                                         {ReportMode::InStore, "udeBaoCao4"},
                                                         {ReportMode::AllAssets, "udeBaoCao1"}};
    for (const auto &[mode, word] : cases) {
        win.chooseMode(mode);
        EXPECT_EQ(grid().layoutName, QString::fromLatin1(word));
        EXPECT_EQ(grid().columns(), 16);
    }
}

TEST_P(SummaryReportTest, PrintedTopBranchCaptionSpansColumnsSixToEight)
{
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 1});
    open().load();
    // The preview holds a laid-out document whose pages list controls with absolute positions.
    std::unique_ptr<zxPrev> preview(ShowReport(*w->grid()));
    ASSERT_TRUE(preview);
    const ReportDocument &doc = preview->document();
    // The first control that passes `match`, on any page.
    const auto find = [&](const auto &match) -> const ReportControl * {
        // Pages and controls are searched in order and the first match is returned, so a repeated
        // text yields its first placement.
        for (const LaidOutPage &page : doc.pages) {
            for (const PlacedControl &c : page.items) {
                if (match(c.control))
                    return &c.control;
            }
        }
        return nullptr;
    };
    const auto withText = [&](const QString &text) {
        return find([&](const ReportControl &c) { return c.text == text; });
    };
    // The cell right of `cell` on its row.
    const auto nextCell = [&](const ReportControl *cell) {
        // The next cell starts where this one ends, on the same top; a gap below 1e-6 counts as
        // touching, to avoid exact float equality.
        return find([&](const ReportControl &c) {
            return std::abs(c.top - cell->top) < 1e-6 && std::abs(c.left - (cell->left + cell->width)) < 1e-6;
        });
    };
    const ReportControl *caption = withText(QStringLiteral("1. Kho A"));
    const ReportControl *name = withText(QStringLiteral("Máy tính"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(name, nullptr);
    const ReportControl *measure = nextCell(name);
    ASSERT_NE(measure, nullptr);
    const ReportControl *quantity = nextCell(measure);
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->text, QStringLiteral("1"));
    // The caption starts at the name column and ends with the quantity column.
    EXPECT_NEAR(caption->left, name->left, 1e-6);
    // The caption runs from the name cell's left edge to the quantity cell's right edge, so it
    // covers name, measure and quantity.
    EXPECT_NEAR(caption->left + caption->width, quantity->left + quantity->width, 1e-6);
}

// The line rows are made when shown; the printed report reads every one of them.
TEST_P(SummaryReportTest, PrintedLineListingHasEveryLine)
{
    // Allocated lines of 2 MT01 and 3 BA01 at the default price 1000.
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 5});
    addAsset({QStringLiteral("BA01"), QStringLiteral("Bàn"), a1, 5});
    addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("MT01"), 2}, {QStringLiteral("BA01"), 3}});
    frmBaoCao &win = open();
    win.chooseMode(ReportMode::Allocated);
    std::unique_ptr<zxPrev> preview(ShowReport(*w->grid()));
    ASSERT_TRUE(preview);
    QStringList texts;
    for (const LaidOutPage &page : preview->document().pages) {
        for (const PlacedControl &c : page.items)
            texts << c.control.text;
    }
    // MT01's line under its branch, BA01's under its asset group.
    EXPECT_EQ(texts.count(QStringLiteral("Nguyễn Văn An")), 2);
    // The amounts 2 × 1000 and 3 × 1000 are printed with a space between thousands.
    EXPECT_TRUE(texts.contains(QStringLiteral("2 000")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3 000")));
}

// The monthly rate keeps its decimals, as the register shows it, on screen and on paper.
TEST_P(SummaryReportTest, MonthlyRateKeepsTwoDecimalsInBothReports)
{
    addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 5});
    // 0.83 replaces the whole-number rate addAsset writes, so the decimals must survive
    // formatting.
    t->exec(QStringLiteral("UPDATE udeVatTu SET KhauHao = 0.83 WHERE MaVt = 'MT01'"));
    addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("MT01"), 2}});
    frmBaoCao summary;
    frmTenLoai1 categories;
    // Both windows are built but not shown; chooseMode alone fills each grid.
    for (ReportWindow *report : {static_cast<ReportWindow *>(&summary), static_cast<ReportWindow *>(&categories)}) {
        for (ReportMode mode : {ReportMode::AllAssets, ReportMode::Allocated}) {
            report->chooseMode(mode);
            const zxSheet &g = *report->grid();
            const int r = rowOfKey(g, QStringLiteral("MT01"));
            ASSERT_GT(r, 0) << report->objectName().toStdString() << int(mode);
            EXPECT_EQ(g.cellFormattedText(r, W::ColRate), QStringLiteral("0.83"))
                << report->objectName().toStdString() << int(mode);
            const GridSnapshot printed = GridSnapshot::fromSheet(g);
            // Snapshot rows count from 0 while sheet rows count from 1, hence r - 1.
            EXPECT_EQ(printed.cell(r - 1, W::ColRate)->formatted, QStringLiteral("0.83"));
        }
    }
}

// Runs each TEST_P above once per backend.
QLTS_ON_ALL_BACKENDS(SummaryReportTest);

} // namespace qlts::test
