/*
 * Tests the disposal list window over two stored vouchers: 1/TL2024 with TV 2 at 150 000 and BAN 1
 * at 50 000 (350 000), and 2/TL2024 with PC 1 at 1 000 000. The window has a voucher view with one
 * row per voucher and a line view with one row per line, and each view ends in a total row. The
 * tests switch views with the "ct" and "doc" tools and delete with "del". Opening a voucher goes
 * through an injected opener that only records the id it was asked for. The helpers press tools
 * and click cells with real mouse events, so the window's own handlers run.
 */
#include "DisposalFixture.h"

#include "grid/zxCmdBar.h"
#include "movements/DisposalGrid.h"
#include "movements/udeThanhLy.h"

namespace qlts::test {

class DisposalListTest : public DisposalTest {
protected:
    void SetUp() override
    {
        DisposalTest::SetUp();
        first = saveDisposal(
            disposal(QStringLiteral("1"), {{QStringLiteral("TV"), 2, 150000}, {QStringLiteral("BAN"), 1, 50000}}));
        second = saveDisposal(disposal(QStringLiteral("2"), {{QStringLiteral("PC"), 1, 1000000}}, QDate(2024, 4, 1)));
    }

    std::unique_ptr<udeThanhLy> openList()
    {
        t->session.yearBox = 2000;
        auto w = std::make_unique<udeThanhLy>();
        w->load();
        // This opener stands in for the voucher window: it records the DocPhieu id of each request
        // and returns null, so no window opens; the list of ids in asked is checked afterwards.
        w->setVoucherOpener([this](const QVariantMap &p) -> QWidget * {
            asked.append(p.value(QStringLiteral("DocPhieu")).toLongLong());
            return nullptr;
        });
        w->show();
        return w;
    }

    static QWidget *tool(udeThanhLy &w, const QString &word)
    {
        QAction *a = w.commandBar()->tool(w.toolKey(word));
        return a ? w.commandBar()->widgetForAction(a) : nullptr;
    }

    static void press(udeThanhLy &w, const QString &word)
    {
        QWidget *button = tool(w, word);
        ASSERT_NE(button, nullptr) << word.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void clickRow(zxSheet &g, int row, bool twice = false)
    {
        // The click lands on column 2 of the row; the cell rectangle is given in the parent
        // widget's coordinates, so it is mapped into the viewport first.
        const QPoint at = g.viewport()->mapFrom(g.parentWidget(), g.cellRectPixels(row, 2).center());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
        // The double click follows a single click, as it does when a user double-clicks.
        if (twice)
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    }

    static QStringList column(const zxSheet &g, int col)
    {
        QStringList out;
        // Rows are 1-based and the total row is included, so each list ends with that row's text,
        // empty in the number column.
        for (int r = 1; r <= g.rows(); ++r)
            out << g.cellText(r, col);
        return out;
    }

    Disposal first;
    Disposal second;
    QList<qint64> asked;
};

TEST_P(DisposalListTest, TheVoucherViewListsTheHeadsWithTheirTotal)
{
    auto w = openList();
    const zxSheet &g = *w->grid();
    EXPECT_FALSE(w->lineView());
    EXPECT_EQ(g.columns(), 6);
    EXPECT_EQ(column(g, udeThanhLy::ColNumber),
              (QStringList{QStringLiteral("1/TL2024"), QStringLiteral("2/TL2024"), QString()}));
    EXPECT_EQ(g.cellText(1, udeThanhLy::ColDate), QStringLiteral("05/03/2024"));
    EXPECT_EQ(g.cellText(1, udeThanhLy::ColPerson), QStringLiteral("Trần Bình"));
    // 2 × 150 000 + 1 × 50 000 = 350 000.
    EXPECT_EQ(g.cellValue(1, udeThanhLy::ColTotal), 350000);
    EXPECT_EQ(g.rowData(2), second.id);
    EXPECT_EQ(g.cellText(3, udeThanhLy::ColPerson), QStringLiteral("Tổng cộng"));
    // The total row adds both vouchers: 350 000 + 1 000 000 = 1 350 000.
    EXPECT_EQ(g.cellValue(3, udeThanhLy::ColTotal), 1350000);
}

TEST_P(DisposalListTest, TheLineViewListsEachLineWithItsVoucher)
{
    auto w = openList();
    press(*w, QStringLiteral("ct"));
    const zxSheet &g = *w->grid();
    ASSERT_TRUE(w->lineView());
    EXPECT_EQ(g.columns(), 12);
    EXPECT_EQ(g.columnHeader(5), QStringLiteral("Mã "));
    EXPECT_EQ(g.columnHeader(12), QStringLiteral("Lý do"));
    // In the line view the line's own columns are offsets from LineViewFirstLineCol.
    const int code = udeThanhLy::LineViewFirstLineCol + LineCode;
    EXPECT_EQ(column(g, code),
              (QStringList{QStringLiteral("TV"), QStringLiteral("BAN"), QStringLiteral("PC"), QString()}));
    EXPECT_EQ(column(g, udeThanhLy::ColNumber).first(), QStringLiteral("1/TL2024"));
    EXPECT_EQ(g.rowKey(1), QStringLiteral("TV"));
    EXPECT_EQ(g.rowData(1), first.lines[0].id);
    // The TV line's amount is 2 × 150 000 = 300 000.
    EXPECT_EQ(g.cellValue(1, udeThanhLy::LineViewFirstLineCol + LineAmount), 300000);
    EXPECT_EQ(g.cellText(4, udeThanhLy::ColPerson), QStringLiteral("Tổng cộng"));
    EXPECT_EQ(g.cellValue(4, 11), 1350000);

    // The list saves nothing, so a key typed on a line changes nothing.
    zxSheet &editable = *w->grid();
    const int quantity = udeThanhLy::LineViewFirstLineCol + LineQuantity;
    editable.setFocus();
    editable.selectCell(1, quantity);
    QTest::keyClick(&editable, '9');
    QTest::keyClick(&editable, Qt::Key_Return);
    // The typed 9 is not kept: the quantity still reads 2.
    EXPECT_EQ(g.cellText(1, quantity), QStringLiteral("2"));

    // A voucher is opened from the voucher view only.
    press(*w, QStringLiteral("xem"));
    // In the line view "xem" only shows this hint and asks the opener for nothing.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Đọc danh sách phiếu, sau đó xem chi tiết một phiếu."));
    EXPECT_TRUE(asked.isEmpty());
    press(*w, QStringLiteral("doc"));
    EXPECT_FALSE(w->lineView());
    EXPECT_EQ(w->grid()->columns(), 6);
}

TEST_P(DisposalListTest, NewAndOpenHandTheVoucherIdToTheVoucherWindow)
{
    auto w = openList();
    press(*w, QStringLiteral("new"));
    // "new" asks for id 0; a double click on row 2 asks for the second voucher, and a click on row
    // 1 followed by "xem" asks for the first.
    clickRow(*w->grid(), 2, true);
    clickRow(*w->grid(), 1);
    press(*w, QStringLiteral("xem"));
    // The total row opens nothing.
    clickRow(*w->grid(), 3, true);
    EXPECT_EQ(asked, (QList<qint64>{0, second.id, first.id}));
}

TEST_P(DisposalListTest, DeletingAVoucherGivesItsQuantitiesBackToTheStore)
{
    // Five TV are in stock while voucher 1 holds 2; deleting that voucher brings the stock back to
    // 7.
    ASSERT_EQ(stock(QStringLiteral("TV")), 5);
    auto w = openList();
    clickRow(*w->grid(), 1);
    t->messages->answerYes();
    press(*w, QStringLiteral("del"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa phiếu thanh lý này?"));
    EXPECT_EQ(stock(QStringLiteral("TV")), 7);
    // One head and one line remain, both of the second voucher.
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLy")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 1);
    EXPECT_EQ(column(*w->grid(), udeThanhLy::ColNumber), (QStringList{QStringLiteral("2/TL2024"), QString()}));
    // After the delete, row 2 is the total row, now only the PC voucher.
    EXPECT_EQ(w->grid()->cellValue(2, udeThanhLy::ColTotal), 1000000);

    // In the line view the command deletes nothing.
    press(*w, QStringLiteral("ct"));
    clickRow(*w->grid(), 1);
    press(*w, QStringLiteral("del"));
    // The head count is unchanged after "del" in the line view.
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLy")), 1);
}

QLTS_ON_ALL_BACKENDS(DisposalListTest);

} // namespace qlts::test
