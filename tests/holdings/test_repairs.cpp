/*
 * Tests the repair dialog frmbaoHanh and the repair list frmListbaoHanh. The dialog is opened from
 * the store register, directly, from the list's tool and from a double click. The tests cover its
 * date check and in-place saving, and the list's delete tool, which must leave the total row
 * alone. SetUp registers the holding windows and adds printer MI01 to the branch store. Repairs
 * seeded by addRepair cost 100000 with reason "Hỏng" and point at a voucher id, or at 0 for none.
 * TearDown removes the list and any repair dialog still open.
 */
#include "HoldingFixture.h"

#include "assets/frmKho.h"
#include "grid/zxControls.h"
#include "holdings/HoldingWindows.h"
#include "holdings/frmListbaoHanh.h"
#include "holdings/frmbaoHanh.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qlts::test {

class RepairTest : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        registerHoldingWindows(WindowRegistry::instance());
        addAsset(QStringLiteral("MI01"), QStringLiteral("Máy in"));
    }
    void TearDown() override
    {
        list.reset();
        while (auto *dialog = openTopLevel<frmbaoHanh>())
            delete dialog;
        HoldingTest::TearDown();
    }
    frmListbaoHanh &openList()
    {
        list = std::make_unique<frmListbaoHanh>();
        list->load();
        list->show();
        return *list;
    }
    static void clickSave(frmbaoHanh &dialog) { QTest::mouseClick(dialog.saveButton(), Qt::LeftButton); }

    std::unique_ptr<frmListbaoHanh> list;
};

TEST_P(RepairTest, ARepairFromTheRegisterHasNoVoucherAndListsAsRepairedInTheStore)
{
    TestCommandCenter center;
    chooseNode(TreeMode::Store, QString::number(branch), QStringLiteral("Kho chính"));
    frmKho store;
    store.setVmaDV(QString::number(branch));
    store.load();
    store.show();
    // The store's first row is the only asset, MI01.
    clickCell(*store.grid(), 1, frmKho::ColName);
    store.clickTool(QStringLiteral("bh"));
    frmbaoHanh *dialog = openTopLevel<frmbaoHanh>();
    ASSERT_NE(dialog, nullptr);
    // The heading is the asset name in capitals. The holder is blank because the repair is not
    // under any voucher.
    EXPECT_EQ(dialog->heading()->text(), QStringLiteral("MÁY IN"));
    EXPECT_EQ(dialog->holderLabel()->text(), QString());
    typeText(dialog->reasonBox(), QStringLiteral("Kẹt giấy"));
    QTest::keyClicks(dialog->amountBox(), QStringLiteral("150000"));
    clickSave(*dialog);
    // The first save wrote the record; the second save updates it, so one row remains.
    clickSave(*dialog); // the second "Lưu" updates the record the first one wrote
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 1);
    // A repair made from the register gets IDCP 0, meaning no voucher.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT IDCP FROM udeSua")).toInt(), 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tien FROM udeSua")).toDouble(), 150000);

    zxSheet &g = *openList().grid();
    ASSERT_EQ(g.rows(), 2);
    // A repair with no voucher is listed as "Sửa tại kho", with holder data 0 and person tag "0".
    // Row 2 is the total row carrying the 150000.
    EXPECT_EQ(g.cellText(1, frmListbaoHanh::ColHolder), QStringLiteral("Sửa tại kho"));
    EXPECT_EQ(g.cellData(1, frmListbaoHanh::ColHolder), 0);
    EXPECT_EQ(g.cellTag(1, frmListbaoHanh::ColPerson), QStringLiteral("0"));
    EXPECT_EQ(g.cellText(1, frmListbaoHanh::ColReason), QStringLiteral("Kẹt giấy"));
    EXPECT_EQ(g.cellText(2, frmListbaoHanh::ColAmount), QStringLiteral("150000"));
}

TEST_P(RepairTest, ARepairWithoutADateIsRefusedAndNothingIsWritten)
{
    // Opens the dialog directly for MI01, with every other field left at its default.
    frmbaoHanh *dialog = openRepairDialog({.asset = QStringLiteral("MI01")});
    QLineEdit *date = dialog->dateBox()->editor();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    typeText(dialog->reasonBox(), QStringLiteral("Rơi vỡ"));
    clickSave(*dialog);
    // The refusal writes nothing and keeps the typed reason, so the user only has to add a date.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không có ngày sửa chữa - bảo trì"));
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 0);
    EXPECT_EQ(dialog->reasonBox()->text(), QStringLiteral("Rơi vỡ"));
}

TEST_P(RepairTest, TheListOpensAndDeletesRepairsButNotItsTotalRow)
{
    // One repair under GV02's voucher and one with no voucher give 2 rows plus a total of 100000 +
    // 100000 = 200000.
    const qint64 voucher =
        addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("MI01"), 1, QStringLiteral("GV02")}});
    const qint64 held = addRepair(QStringLiteral("MI01"), voucher, QStringLiteral("TT01"));
    addRepair(QStringLiteral("MI01"), 0, QStringLiteral("TT03"));
    frmListbaoHanh &w = openList();
    zxSheet &g = *w.grid();
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(1, frmListbaoHanh::ColHolder), QStringLiteral("Phòng Tài vụ"));
    EXPECT_EQ(g.cellText(1, frmListbaoHanh::ColPerson), QStringLiteral("Trần Thị Bình"));
    EXPECT_EQ(g.cellText(3, frmListbaoHanh::ColHolder), QStringLiteral("Tổng cộng:"));
    EXPECT_EQ(g.cellText(3, frmListbaoHanh::ColAmount), QStringLiteral("200000"));

    // The total row: nothing opens, nothing is asked or deleted.
    clickCell(g, 3, frmListbaoHanh::ColName);
    w.clickTool(QStringLiteral("bh"));
    w.clickTool(QStringLiteral("xoa"));
    EXPECT_EQ(w.repairDialog(), nullptr);
    EXPECT_TRUE(t->messages->texts().isEmpty());
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 2);

    // A double click opens the record under its holder.
    const QPoint at = g.viewport()->mapFrom(g.parentWidget(), g.cellRectPixels(1, frmListbaoHanh::ColName).center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
    ASSERT_NE(w.repairDialog(), nullptr);
    EXPECT_EQ(w.repairDialog()->repairId(), held);
    EXPECT_EQ(w.repairDialog()->personLabel()->text(), QStringLiteral("Trần Thị Bình"));
    EXPECT_EQ(w.repairDialog()->reasonBox()->text(), QStringLiteral("Hỏng"));
    // The dialog shows the amount grouped with a space, which is trimmed before comparing.
    EXPECT_EQ(w.repairDialog()->amountBox()->text().trimmed(), QStringLiteral("100 000"));

    // After Yes, the record the dialog opened is deleted, leaving the store repair and a total of
    // 100000.
    t->messages->answerYes();
    w.clickTool(QStringLiteral("xoa"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa phiếu sửa chữa - bảo trì này?"));
    EXPECT_EQ(t->count(QStringLiteral("udeSua"), QStringLiteral("ID = ?"), {held}), 0);
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cellText(1, frmListbaoHanh::ColHolder), QStringLiteral("Sửa tại kho"));
    EXPECT_EQ(g.cellText(2, frmListbaoHanh::ColAmount), QStringLiteral("100000"));
}

TEST_P(RepairTest, ARepairWithAnIdBeyondSixteenBitsOpensAndSavesInPlace)
{
    const qint64 stored = addRepair(QStringLiteral("MI01"), 0, QStringLiteral("TT01"));
    // 40000 is above 32767, the largest signed 16-bit value.
    constexpr qint64 wide = 40000;
    // Moves the seeded record to the wide id.
    t->exec(QStringLiteral("UPDATE udeSua SET ID = ? WHERE ID = ?"), {wide, stored});
    frmListbaoHanh &w = openList();
    // The row data carries the full id, which then reaches the dialog unchanged.
    ASSERT_EQ(w.grid()->rowData(1), wide);
    clickCell(*w.grid(), 1, frmListbaoHanh::ColName);
    w.clickTool(QStringLiteral("bh"));
    frmbaoHanh *dialog = w.repairDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->repairId(), wide);
    EXPECT_EQ(dialog->reasonBox()->text(), QStringLiteral("Hỏng"));
    dialog->reasonBox()->clear();
    typeText(dialog->reasonBox(), QStringLiteral("Thay pin"));
    clickSave(*dialog);
    // Saving updates the record in place: still one record, with the new reason under id 40000.
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), 1);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT LyDo FROM udeSua WHERE ID = ?"), {wide}).toString(),
              QStringLiteral("Thay pin"));
}

QLTS_ON_ALL_BACKENDS(RepairTest);

} // namespace qlts::test
