/*
 * Exercises the category report window frmTenLoai1 over the same five assets and one allocation
 * voucher, which SetUp adds for every test. Each test picks a tree node with chooseNode before
 * open(), then fills the grid by calling load() or by choosing or clicking a report mode. It then
 * reads the grid back through shownColumn, shownLevels and rowOfKey. The expected lists are the
 * displayed texts row by row, with category rows at level 0, assets at 16, and components and
 * voucher lines at 32. Grid rows are numbered from 1, so rows() is also the index of the total
 * row.
 */
#include "ReportFixture.h"

#include "grid/zxControls.h"
#include "reporting/frmTenLoai1.h"

#include <QRadioButton>

namespace qlts::test {

using W = ReportWindow;

// Computers (LO01): a computer with a mouse as its component, and a screen; office equipment
// (LO02): a copier, all of it allocated; one uncategorised asset.
class CategoryReportTest : public ReportTest {
protected:
    // The argument order the tests rely on is code, name, branch, quantity, category code, unit
    // price and, optionally, the code of the asset it belongs to. The traced sums in the first
    // test show this.
    void SetUp() override
    {
        // The base fixture's SetUp runs before any row is added.
        ReportTest::SetUp();
        addAsset({QStringLiteral("MT01"), QStringLiteral("Máy tính"), a, 2, QStringLiteral("LO01"), 1000});
        // Naming MT01 as its parent makes the mouse a component. It is shown under the computer at
        // level 32, with "  -" in place of an ordinal.
        addAsset({QStringLiteral("CP01"), QStringLiteral("Chuột"), a, 3, QStringLiteral("LO01"), 50,
                  QStringLiteral("MT01")});
        addAsset({QStringLiteral("MH01"), QStringLiteral("Màn hình"), b, 1, QStringLiteral("LO01"), 500});
        addAsset({QStringLiteral("PT01"), QStringLiteral("Máy photo"), a, 1, QStringLiteral("LO02"), 9000});
        // An empty category code leaves the shelf out of every category at the store root. It only
        // appears under "Chưa phân loại" when a group node is chosen.
        addAsset({QStringLiteral("KL01"), QStringLiteral("Kệ lạ"), a, 4, QString(), 10});
        // The voucher passed true takes one copier and one of the two computers. The InStore
        // expectations drop PT01 and cut MT01 to 1 because of it.
        addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("PT01"), 1}, {QStringLiteral("MT01"), 1}});
    }
    void TearDown() override
    {
        // The window is destroyed first, so it does not outlive the base fixture's teardown.
        w.reset();
        ReportTest::TearDown();
    }
    frmTenLoai1 &open()
    {
        // Each call replaces any earlier window with a new one. A test that changes data and calls
        // open() again gets a window that reads that data afresh.
        w = std::make_unique<frmTenLoai1>();
        w->show();
        return *w;
    }
    // This is only valid after open(), because it dereferences the current window.
    zxSheet &grid() { return *w->grid(); }
    std::unique_ptr<frmTenLoai1> w;
};

// At the store root, every category is listed in name order, even those with no assets. Ordinals
// restart at 1 in each category.
TEST_P(CategoryReportTest, StoreRootListsEveryCategoryWithItsAssetsAndSums)
{
    open().load();
    zxSheet &g = grid();
    // Categories by name: "Bàn ghế, tủ kệ", "Máy tính…", "Thiết bị dạy học", "Thiết bị văn phòng".
    EXPECT_EQ(shownColumn(g, W::ColFirst), (QStringList{"", "", "1", "2", "  -", "", "", "1", ""}));
    EXPECT_EQ(shownColumn(g, W::ColCode),
              (QStringList{"Bàn ghế, tủ kệ", "Máy tính và thiết bị tin học", "MH01", "MT01", "CP01", "Thiết bị dạy học",
                           "Thiết bị văn phòng", "PT01", "Tổng cộng:"}));
    // Categories are at level 0, assets at 16 and the component CP01 at 32.
    EXPECT_EQ(shownLevels(g), (QList<int>{0, 0, 16, 16, 32, 0, 0, 16, 0}));
    const int computers = rowOfKey(g, QStringLiteral("LO01"));
    EXPECT_EQ(g.cellExtraIcon(computers, W::ColCode), 1002);
    EXPECT_EQ(g.cellBackColor(computers, W::ColFirst), 7584699);
    // Screen 1 + mouse 3 + computer 2; 500 + 150 + 2000.
    EXPECT_EQ(g.cellText(computers, W::ColQuantity), QStringLiteral("6"));
    EXPECT_EQ(g.cellText(computers, W::ColAmount), QStringLiteral("2650"));
    EXPECT_EQ(g.cellText(computers, W::ColValueLeft), QStringLiteral("1350")); // 90 % of each unit price
    const int last = g.rows();
    EXPECT_EQ(g.cellDisplayText(last, W::ColCode), QStringLiteral("Tổng cộng:"));
    // The total quantity is 6 computers-category units plus the copier's 1, making 7. The shelf's
    // 4 is left out because it has no category row.
    EXPECT_EQ(g.cellText(last, W::ColQuantity), QStringLiteral("7"));
    // The total amount is 2650 plus the copier's 9000, making 11650.
    EXPECT_EQ(g.cellText(last, W::ColAmount), QStringLiteral("11650"));
    EXPECT_EQ(g.cellText(last, W::ColPercentLeft), QStringLiteral("0"));

    // In store: the copier is all allocated, half of the computers too; its category row stays.
    QTest::mouseClick(w->optionButton(ReportMode::InStore), Qt::LeftButton);
    EXPECT_EQ(shownColumn(g, W::ColCode),
              (QStringList{"Bàn ghế, tủ kệ", "Máy tính và thiết bị tin học", "MH01", "MT01", "CP01", "Thiết bị dạy học",
                           "Thiết bị văn phòng", "Tổng cộng:"}));
    // MT01 shows 2 units minus the 1 on the voucher.
    EXPECT_EQ(g.cellText(rowOfKey(g, QStringLiteral("MT01")), W::ColQuantity), QStringLiteral("1"));
}

// A category with defa = 1 in udeTieuThuc overrides the chosen node. The category box shows its
// name and is hidden.
TEST_P(CategoryReportTest, DefaultCategoryWinsWhateverTheNode)
{
    t->exec(QStringLiteral("UPDATE udeTieuThuc SET defa = 1 WHERE ma = 'LO02'"));
    chooseNode(TreeMode::Store, QString::number(b), QStringLiteral("Kho B"));
    frmTenLoai1 &win = open();
    EXPECT_EQ(win.categoryBox()->text(), QStringLiteral("Thiết bị văn phòng"));
    EXPECT_FALSE(win.categoryBox()->isVisible());
    win.load();
    // The branch node narrows the category's assets: the copier is in branch A.
    EXPECT_EQ(shownColumn(grid(), W::ColCode), (QStringList{"Thiết bị văn phòng", "Tổng cộng:"}));
    // The "^" key is used here as the store root node. At that node, the default category's copier
    // shows again.
    chooseNode(TreeMode::Store, QStringLiteral("^"), QStringLiteral("Kho tài sản"));
    win.load();
    EXPECT_EQ(shownColumn(grid(), W::ColCode), (QStringList{"Thiết bị văn phòng", "PT01", "Tổng cộng:"}));
}

// At branch node a, only assets of that branch are listed. The category rows still cover every
// category.
TEST_P(CategoryReportTest, BranchNodeReportsEveryCategoryOfTheBranchsAssets)
{
    chooseNode(TreeMode::Store, QString::number(a), QStringLiteral("Kho A"));
    open().load();
    // The screen MH01 stands in branch B; the uncategorised shelf has no category row.
    EXPECT_EQ(shownColumn(grid(), W::ColCode),
              (QStringList{"Bàn ghế, tủ kệ", "Máy tính và thiết bị tin học", "MT01", "CP01", "Thiết bị dạy học",
                           "Thiết bị văn phòng", "PT01", "Tổng cộng:"}));
    // This is the root total of 11650 minus MH01's 500, since the screen belongs to branch b.
    EXPECT_EQ(grid().cellText(grid().rows(), W::ColAmount), QStringLiteral("11150"));
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

// A node from the Staff tree loads nothing and shows a single message that names the store tree.
TEST_P(CategoryReportTest, AnotherTreesNodeIsToldToChooseInTheStore)
{
    chooseNode(TreeMode::Staff, QString::number(staffUnit), QStringLiteral("Phòng Tài vụ"));
    frmTenLoai1 &win = open();
    win.load();
    EXPECT_EQ(grid().rows(), 0);
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chọn một nhánh trong <<Kho tài sản>>")});
    // A category marked default is reported from any tree.
    t->exec(QStringLiteral("UPDATE udeTieuThuc SET defa = 1 WHERE ma = 'LO02'"));
    // A fresh window is needed for the new default to be read. It loads without adding a second
    // message.
    open().load();
    EXPECT_EQ(shownColumn(grid(), W::ColCode), (QStringList{"Thiết bị văn phòng", "PT01", "Tổng cộng:"}));
    EXPECT_EQ(t->messages->texts().size(), 1);
}

// The two vouchers on KL01 give it lines for both the Allocated and Recalled listings. This lets
// the group node "LO" show the uncategorised shelf in all four modes.
TEST_P(CategoryReportTest, GroupNodeReportsTheUncategorisedInEveryListing)
{
    addVoucher(QStringLiteral("2/CP"), true, {{QStringLiteral("KL01"), 1}});
    addVoucher(QStringLiteral("2/TH"), false, {{QStringLiteral("KL01"), 1}});
    chooseNode(TreeMode::Store, QStringLiteral("LO"), QStringLiteral("Loại tài sản"));
    struct Case {
        ReportMode mode;
        int captionCol;
        QStringList codes;
    };
    const Case cases[] = {
        {ReportMode::AllAssets, W::ColCode, {"Chưa phân loại", "KL01", "Tổng cộng:"}},
        {ReportMode::InStore, W::ColCode, {"Chưa phân loại", "KL01", "Tổng cộng:"}},
        {ReportMode::Allocated, W::ColHolder, {"Chưa phân loại", "KL01", ""}},
        {ReportMode::Recalled, W::ColHolder, {"Chưa phân loại", "KL01", ""}},
    };
    // The same window is reused. Each click switches mode and reloads.
    frmTenLoai1 &win = open();
    for (const Case &c : cases) {
        QTest::mouseClick(win.optionButton(c.mode), Qt::LeftButton);
        EXPECT_EQ(shownColumn(grid(), W::ColCode), c.codes) << int(c.mode);
        // In the voucher listings the total caption moves to ColHolder, and the ColCode cell of
        // the total row is empty.
        EXPECT_EQ(grid().cellDisplayText(grid().rows(), c.captionCol), QStringLiteral("Tổng cộng:")) << int(c.mode);
    }
}

// In the Allocated listing, each voucher line is a row at level 32. Categories with no lines, such
// as "Bàn ghế, tủ kệ" and "Thiết bị dạy học", are not shown.
TEST_P(CategoryReportTest, VoucherLinesNumberPerCategoryAndHideEmptyCategories)
{
    addVoucher(QStringLiteral("2/CP"), true, {{QStringLiteral("MH01"), 1}});
    frmTenLoai1 &win = open();
    // chooseMode fills the grid without a separate load().
    win.chooseMode(ReportMode::Allocated);
    zxSheet &g = grid();
    EXPECT_EQ(shownColumn(g, W::ColCode),
              (QStringList{"Máy tính và thiết bị tin học", "MH01", "MT01", "Thiết bị văn phòng", "PT01", ""}));
    EXPECT_EQ(shownColumn(g, W::ColFirst), (QStringList{"", "1", "2", "", "1", ""}));
    EXPECT_EQ(shownLevels(g), (QList<int>{0, 32, 32, 0, 32, 0}));
    const int line = rowOfKey(g, QStringLiteral("PT01"));
    EXPECT_EQ(g.cellText(line, W::ColHolder), QStringLiteral("Phòng Tài vụ"));
    // The holder cell keeps the staff unit's id as its data, next to the displayed name.
    EXPECT_EQ(g.cellData(line, W::ColHolder), staffUnit);
    EXPECT_EQ(g.cellText(line, W::ColPerson), QStringLiteral("Nguyễn Văn An"));
    const int last = g.rows();
    EXPECT_EQ(g.cellDisplayText(last, W::ColHolder), QStringLiteral("Tổng cộng:"));
    // This is one line each for MH01, MT01 and PT01, making 3.
    EXPECT_EQ(g.cellText(last, W::ColQuantity), QStringLiteral("3"));
    // The amount is 500 + 1000 + 9000, making 10500.
    EXPECT_EQ(g.cellText(last, W::ColAmount), QStringLiteral("10500"));
    EXPECT_EQ(g.cellText(last, W::ColValueLeft), QStringLiteral("2400"));
}

// Each listing stores its grid layout under its own name. Column 1 keeps the caption "TT" in all
// of them.
TEST_P(CategoryReportTest, EachListingKeepsItsOwnLayoutWord)
{
    frmTenLoai1 &win = open();
    const std::pair<ReportMode, const char *> cases[] = {{ReportMode::AllAssets, "udeTenLoai1"},
                                                         {ReportMode::Allocated, "udeTenLoai2"},
                                                         {ReportMode::Recalled, "udeTenLoai3"},
                                                         {ReportMode::InStore, "udeTenLoai4"}};
    for (const auto &[mode, word] : cases) {
        win.chooseMode(mode);
        EXPECT_EQ(grid().layoutName, QString::fromLatin1(word));
        EXPECT_EQ(grid().columnHeader(1), QStringLiteral("TT"));
    }
}

// Runs every test of the fixture on each database backend.
QLTS_ON_ALL_BACKENDS(CategoryReportTest);

} // namespace qlts::test
