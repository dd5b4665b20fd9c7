/*
 * Tests the voucher list window frmListCapPhat on every backend, for both the allocation list and
 * the recall list. Each test saves vouchers through the VoucherTest fixture, then opens a list and
 * drives it the way a clerk would, with row clicks and command-bar tools. It then checks the
 * grid's numbers, dates and holders, the messages shown, and the held and stock amounts that
 * follow. Opening a voucher goes through an opener set with setVoucherOpener, so a test can count
 * the calls and see the properties the list passes to a local frmCapPhat.
 */
#include "VoucherFixture.h"

#include "grid/zxCmdBar.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "movements/AssetPicker.h"
#include "movements/frmCapPhat.h"
#include "movements/frmListCapPhat.h"

#include <QLineEdit>
#include <QTest>

namespace qlts::test {

class VoucherListTest : public VoucherTest {
protected:
    // The year box is written to the session before the window is built, because load() reads it.
    // The default 2000 is the value that lists vouchers of every year in the year-box test.
    std::unique_ptr<frmListCapPhat> openList(bool allocation, int yearBox = 2000)
    {
        t->session.yearBox = yearBox;
        auto w = std::make_unique<frmListCapPhat>(allocation);
        w->load();
        w->show();
        return w;
    }

    // Grid rows are 1-based and are read in the order shown, so the result also checks the list's
    // sort order.
    static QStringList numbers(const frmListCapPhat &w)
    {
        QStringList out;
        for (int r = 1; r <= w.grid()->rows(); ++r)
            out << w.grid()->cellText(r, frmListCapPhat::ColNumber);
        return out;
    }

    // Returns nullptr when the command bar has no action for the word's key. The first test relies
    // on this to prove that a tool is absent.
    static QWidget *tool(frmListCapPhat &w, const QString &word)
    {
        QAction *a = w.commandBar()->tool(w.toolKey(word));
        return a ? w.commandBar()->widgetForAction(a) : nullptr;
    }

    // The cell rectangle at column 2 is in the parent widget's coordinates, so it is mapped into
    // the viewport before clicking. With twice set, a plain click selects the row first and a
    // double click follows.
    static void clickRow(zxSheet &g, int row, bool twice = false)
    {
        const QPoint at = g.viewport()->mapFrom(g.parentWidget(), g.cellRectPixels(row, 2).center());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    }
};

// The allocation list offers no "new" tool but still has "xem"; only the recall list can start a
// voucher.
TEST_P(VoucherListTest, OnlyTheRecallListStartsAVoucher)
{
    auto allocations = openList(true);
    auto recalls = openList(false);
    EXPECT_EQ(tool(*allocations, QStringLiteral("new")), nullptr);
    EXPECT_NE(tool(*allocations, QStringLiteral("xem")), nullptr);
    EXPECT_NE(tool(*recalls, QStringLiteral("new")), nullptr);
}

// Two vouchers share 2024-06-01, and "10" comes before "2" because numbers compare as text. The
// year box 2023 keeps only the December voucher, and 2000 lists all three with 2023 first.
TEST_P(VoucherListTest, TheYearBoxFiltersAndOneDayIsOrderedByNumberAsText)
{
    // Raises BAN's quantity to 10 before two allocations each take one of it.
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoLuong = 10 WHERE MaVt = 'BAN'"));
    save(voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("BAN"), 1}}, QDate(2024, 6, 1)));
    save(voucher(true, QStringLiteral("10"), unit, {{QStringLiteral("BAN"), 1}}, QDate(2024, 6, 1)));
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}, QDate(2023, 12, 30)));
    const struct {
        int yearBox;
        QStringList numbers;
    } cases[] = {
        {2024, {QStringLiteral("10/CP2024"), QStringLiteral("2/CP2024")}},
        {2023, {QStringLiteral("1/CP2023")}},
        {2000, {QStringLiteral("1/CP2023"), QStringLiteral("10/CP2024"), QStringLiteral("2/CP2024")}},
    };
    // Each case opens a fresh list, so the year box takes effect through load().
    for (const auto &c : cases) {
        auto w = openList(true, c.yearBox);
        EXPECT_EQ(numbers(*w), c.numbers) << c.yearBox;
    }
    auto w = openList(true, 2023);
    // The only 2023 row shows its date as dd/MM/yyyy and the unit's name, and the holder cell's
    // tag carries the unit id.
    EXPECT_EQ(w->grid()->cellText(1, frmListCapPhat::ColDate), QStringLiteral("30/12/2023"));
    EXPECT_EQ(w->grid()->cellText(1, frmListCapPhat::ColHolder), QStringLiteral("Phòng Đào tạo"));
    EXPECT_EQ(w->grid()->cellTag(1, frmListCapPhat::ColHolder), unit);
}

// Allocating 2 and then 1 PC brings the stock to 0. Deleting the 2-PC voucher returns its 2 to
// stock and leaves the unit holding 1, with one detail line left.
TEST_P(VoucherListTest, DeletingAVoucherChangesHeldAndStockAtOnce)
{
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    save(voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("PC"), 1}}));
    ASSERT_EQ(stock(QStringLiteral("PC")), 0);
    auto w = openList(true);
    // Row 1 is 1/CP2024, first in text order. The confirmation is answered yes in advance, before
    // "del" is pressed.
    clickRow(*w->grid(), 1);
    t->messages->answerYes();
    QTest::mouseClick(tool(*w, QStringLiteral("del")), Qt::LeftButton);
    // The confirmation names the voucher's number and date.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa hồ sơ cấp phát này?\nPhiếu 1/CP2024 ngày 05/03/2024"));
    EXPECT_EQ(numbers(*w), QStringList{QStringLiteral("2/CP2024")});
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 1);
    EXPECT_EQ(stock(QStringLiteral("PC")), 2);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), 1);
}

// 3 PC allocated and 2 recalled: deleting the allocation would take the held amount below what was
// already recalled, so it is refused and the unit still holds 3 - 2 = 1.
TEST_P(VoucherListTest, AnAllocationAlreadyPartlyRecalledIsNotDeleted)
{
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 3}}));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    auto w = openList(true);
    clickRow(*w->grid(), 1);
    t->messages->answerYes();
    QTest::mouseClick(tool(*w, QStringLiteral("del")), Qt::LeftButton);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Máy tính (PC) của Phòng Đào tạo: đã thu hồi 2, không giảm xuống 0 được."));
    EXPECT_EQ(numbers(*w), QStringList{QStringLiteral("1/CP2024")});
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 1);
}

// Staff units and rooms are named with the units above them.
TEST_P(VoucherListTest, TheHolderColumnShowsTheUnitPath)
{
    // The new kind-2 unit becomes the parent of the fixture's unit, so the unit's holder text
    // gains ", Khoa Toán".
    const QString faculty = QString::number(addUnit(QStringLiteral("Khoa Toán"), 2));
    t->exec(QStringLiteral("UPDATE udeTochuc SET macha = ? WHERE id = ?"), {faculty, unit});
    // holderKind 2 is the kind the usage tests also give to room holders.
    Voucher inRoom = voucher(true, QStringLiteral("2"), room, {{QStringLiteral("BAN"), 1}});
    inRoom.holderKind = 2;
    save(inRoom);
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 1}}));
    auto w = openList(true);
    EXPECT_EQ(w->grid()->cellText(1, frmListCapPhat::ColHolder), QStringLiteral("Phòng Đào tạo, Khoa Toán"));
    EXPECT_EQ(w->grid()->cellText(2, frmListCapPhat::ColHolder), QStringLiteral("Phòng 101"));
}

// "Thu hồi tài sản" recalls from the holder chosen in the trees; with none chosen it says so
// instead of opening a voucher that no save can accept.
TEST_P(VoucherListTest, ARecallFromTheListTakesTheHolderChosenInTheTrees)
{
    // Allocates 2 PC so the recall has something to take back.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    auto w = openList(false);
    frmCapPhat voucherWindow;
    int opened = 0;
    // Replaces the window creation. Each call is counted and its properties are handed to the
    // local voucher window, which is returned.
    w->setVoucherOpener([&](const QVariantMap &p) -> QWidget * {
        ++opened;
        voucherWindow.takeProperties(p);
        return &voucherWindow;
    });
    // No node has been chosen in the session yet, so the click must only show the message and open
    // nothing.
    QTest::mouseClick(tool(*w, QStringLiteral("new")), Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn đơn vị, phòng hoặc lớp đang giữ thiết bị trên cây bên trái rồi "
                                                  "chọn \"Thu hồi tài sản\"."));

    // With the staff tree and the unit chosen, "new" opens a recall (loaiCapPhat false) for that
    // unit.
    t->session.treeMode = TreeMode::Staff;
    t->session.nodeId = unit;
    QTest::mouseClick(tool(*w, QStringLiteral("new")), Qt::LeftButton);
    ASSERT_EQ(opened, 1);
    EXPECT_FALSE(voucherWindow.loaiCapPhat());
    EXPECT_EQ(voucherWindow.unitBox()->text(), QStringLiteral("Phòng Đào tạo"));
    // Typing PC in the picker filter and pressing Return adds a PC line. The messages are cleared
    // so that a failed save reports only its own message. After the save the unit holds 2 - 1 = 1.
    QLineEdit *filter = voucherWindow.picker()->filterBox();
    filter->setFocus();
    QTest::keyClicks(filter, QStringLiteral("PC"));
    QTest::keyClick(filter, Qt::Key_Return);
    t->messages->clear();
    ASSERT_TRUE(voucherWindow.save()) << t->messages->last().toStdString();
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 1);
}

// A double click hands the opener the list's kind as LoaiCapPhat and the row's voucher id as
// DocPhieu; the window then shows that voucher.
TEST_P(VoucherListTest, ADoubleClickOpensTheVoucherOfTheRow)
{
    const qint64 id = save(voucher(true, QStringLiteral("5"), unit, {{QStringLiteral("PC"), 1}}));
    auto w = openList(true);
    frmCapPhat voucherWindow;
    QVariantMap asked;
    w->setVoucherOpener([&](const QVariantMap &p) -> QWidget * {
        asked = p;
        voucherWindow.takeProperties(p);
        return &voucherWindow;
    });
    // A click and then a double click on row 1, the only voucher.
    clickRow(*w->grid(), 1, true);
    EXPECT_EQ(asked.value(QStringLiteral("LoaiCapPhat")), QVariant(true));
    EXPECT_EQ(asked.value(QStringLiteral("DocPhieu")).toLongLong(), id);
    EXPECT_EQ(voucherWindow.voucherId(), id);
    EXPECT_EQ(voucherWindow.numberBox()->text(), QStringLiteral("5"));
}

QLTS_ON_ALL_BACKENDS(VoucherListTest);

} // namespace qlts::test
