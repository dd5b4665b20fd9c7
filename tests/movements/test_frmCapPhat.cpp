/*
 * Drives the frmCapPhat voucher window through its widgets as a clerk would, checking both what it
 * shows and what it writes to the test database. VoucherWindowTest builds the window itself with
 * the properties that open it on the fixture's unit, then uses pick, click and typeCell to add
 * lines, edit quantities and save. Messages are read back from t->messages, which also supplies
 * the answers to any question the window asks. Stock and holdings are seeded with
 * save(voucher(...)) and checked with held, stock, count and scalar. VoucherCommandTest instead
 * reaches the window through the command center's tc_cap and tc_thu commands on a tree node it
 * inserts.
 */
#include "VoucherFixture.h"

#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "movements/AssetPicker.h"
#include "movements/MovementWindows.h"
#include "movements/frmCapPhat.h"
#include "platform/Dates.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace qlts::test {

class VoucherWindowTest : public VoucherTest {
protected:
    // The window as "tc_cap" / "tc_thu" open it on the staff unit.
    std::unique_ptr<frmCapPhat> open(bool allocation, const QString &holder = {})
    {
        // LoaiCapPhat true gives an allocation voucher and false a recall, as the two window
        // titles checked below show; CapChoDV falls back to the fixture's unit when no holder is
        // given.
        auto w = std::make_unique<frmCapPhat>();
        w->applyProperties({{QStringLiteral("LoaiCapPhat"), allocation},
                            {QStringLiteral("DocPhieu"), 0},
                            {QStringLiteral("VsTreeMode"), QStringLiteral("canbo")},
                            {QStringLiteral("CapChoDV"), holder.isEmpty() ? unit : holder}});
        // Shown so that isVisible checks on child widgets, such as the category tree and the
        // person box, can come out true at all.
        w->show();
        return w;
    }

    // Types a code into the picker and presses Enter, as the clerk adds a line. A code the list
    // does not show is named by leaving the list (Up from its first row) before Enter.
    static void pick(frmCapPhat &w, const QString &code)
    {
        QLineEdit *edit = w.picker()->filterBox();
        edit->setFocus();
        QTest::keyClicks(edit, code);
        // In LinesAreRefusedWithTheirMessages the picker offers only PC, so MAY and BAN take this
        // branch and are added or refused by their typed code.
        if (w.picker()->model()->rowOfCode(code) < 0)
            QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void click(frmCapPhat &w, const QString &caption)
    {
        QPushButton *b = w.button(caption);
        // ASSERT here only returns from this helper, so a missing button is reported and the
        // calling test goes on.
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The picker's rows as "code=quantity".
    static QStringList pickerItems(const frmCapPhat &w)
    {
        QStringList out;
        const PickerModel &m = *w.picker()->model();
        // For example, one row with code PC and quantity 3 becomes "PC=3".
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.item(r).code + QLatin1Char('=') + QString::number(m.item(r).quantity);
        return out;
    }

    static QStringList lineCodes(const frmCapPhat &w)
    {
        QStringList out;
        // Grid rows are numbered from 1 here, matching the row 1 used with typeCell and cellText
        // for a voucher's first line.
        for (int r = 1; r <= w.grid()->rows(); ++r)
            out << w.grid()->rowKey(r);
        return out;
    }
};

TEST_P(VoucherWindowTest, AClerkMakesTwoAllocationVouchersInARow)
{
    // A fresh allocation window numbers its first voucher 1 in series CP plus the current year,
    // and saves it as "1/CP" plus that year with Loai 0.
    auto w = open(true);
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("THÔNG TIN CẤP PHÁT THIẾT BỊ"));
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Phòng Đào tạo"));
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->seriesBox()->text(), QStringLiteral("CP") + year);
    pick(*w, QStringLiteral("PC"));
    ASSERT_EQ(lineCodes(*w), QStringList{QStringLiteral("PC")});
    EXPECT_EQ(w->grid()->cellText(1, frmCapPhat::ColName), QStringLiteral("Máy tính (S1)"));
    EXPECT_EQ(w->grid()->cellText(1, frmCapPhat::ColQuantity), QStringLiteral("1"));
    typeCell(*w->grid(), 1, frmCapPhat::ColQuantity, QStringLiteral("2"));
    w->noteBox()->setText(QStringLiteral("đầu năm"));
    click(*w, QStringLiteral("Lưu"));
    EXPECT_EQ(t->messages->texts(), QStringList());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoCT FROM udeCapPhat")).toString(), QStringLiteral("1/CP") + year);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Loai FROM udeCapPhat")).toInt(), 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeCapPhatCT WHERE MaVT = 'PC'")).toDouble(), 2);
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 2);
    EXPECT_EQ(t->messages->statuses, QStringList{QStringLiteral("Đã lưu phiếu 1/CP") + year});

    // "Mới" moves on to number 2 and clears the lines but keeps the holder, and records the action
    // in udeGiamSat as "title -> Mới".
    click(*w, QStringLiteral("Mới"));
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->grid()->rows(), 0);
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Phòng Đào tạo")); // the holder stays
    const QString log = t->scalar(QStringLiteral("SELECT NoiDung FROM udeGiamSat ORDER BY ID DESC")).toString();
    EXPECT_EQ(log, QStringLiteral("THÔNG TIN CẤP PHÁT THIẾT BỊ -> Mới"));
}

TEST_P(VoucherWindowTest, TheCategoryTreeFillsThePickerWithAssetsInStockOnly)
{
    // Allocating the single MAY to the room leaves none of it in the store, so only PC, 3 pieces,
    // can appear in the picker.
    save(voucher(true, QStringLiteral("1"), room, {{QStringLiteral("MAY"), 1}}));
    auto w = open(true);
    QTest::mouseClick(w->groupButton(), Qt::LeftButton);
    ASSERT_TRUE(w->categoryTree()->isVisible());
    QTreeWidgetItem *computers = w->categoryTree()->findNode(QStringLiteral("LO01"));
    ASSERT_NE(computers, nullptr);
    const QRect at = w->categoryTree()->visualItemRect(computers);
    // Clicking the node closes the tree and puts its text in the group box, which is what fills
    // the picker.
    QTest::mouseClick(w->categoryTree()->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_FALSE(w->categoryTree()->isVisible());
    EXPECT_EQ(w->groupBox()->text(), computers->text(0));
    // MAY is all out on the room's voucher.
    EXPECT_EQ(pickerItems(*w), QStringList{QStringLiteral("PC=3")});
}

TEST_P(VoucherWindowTest, LinesAreRefusedWithTheirMessages)
{
    // The unit then holds PC 2 and MAY 0: MAY was allocated once and recalled once.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}, {QStringLiteral("PC"), 2}}));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}));
    auto w = open(false);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("THÔNG TIN THU HỒI THIẾT BỊ"));
    // The group box is disabled in a recall window.
    EXPECT_FALSE(w->groupBox()->isEnabled());
    // The fully recalled projector is not offered, but typing its code adds it.
    EXPECT_EQ(pickerItems(*w), QStringList{QStringLiteral("PC=2")});
    const struct {
        QString code;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Chọn tài sản")},
        {QStringLiteral("MAY"), QString()},
        {QStringLiteral("MAY"), QStringLiteral("Đã có mã tài sản này trong danh sách")},
        {QStringLiteral("BAN"), QStringLiteral("Mã tài sản này không được cấp phát cho: \nĐơn vị: Phòng Đào tạo")},
    };
    // The cases run in order on one window, so the second MAY meets the line the first one added;
    // the first MAY expects an empty message, and the empty code is refused with "Chọn tài sản".
    for (const auto &c : cases) {
        t->messages->clear();
        pick(*w, c.code);
        EXPECT_EQ(t->messages->last(), c.message) << c.code.toStdString();
        // Each attempt, accepted or refused, leaves the filter box empty.
        EXPECT_EQ(w->picker()->filterBox()->text(), QString());
    }
    EXPECT_EQ(lineCodes(*w), QStringList{QStringLiteral("MAY")});
}

TEST_P(VoucherWindowTest, AQuantityAboveWhatIsThereIsTakenBack)
{
    // PC starts with 3 in the store; after this the store has 1 and the unit holds 2.
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    const struct {
        bool allocation;
        QString message;
        QString cell;
    } cases[] = {
        {true, QStringLiteral("Số lượng tồn kho: 1"), QStringLiteral("0")},
        {false, QStringLiteral("Số lượng đang sử dụng: 2"), QStringLiteral("2")},
    };
    // Typing 5 is refused both ways, but the cell ends differently: an allocation falls to 0 when
    // the stock of 1 is exceeded, while a recall is capped at the 2 the unit holds.
    for (const auto &c : cases) {
        auto w = open(c.allocation);
        pick(*w, QStringLiteral("PC"));
        t->messages->clear();
        typeCell(*w->grid(), 1, frmCapPhat::ColQuantity, QStringLiteral("5"));
        EXPECT_EQ(t->messages->last(), c.message);
        EXPECT_EQ(w->grid()->cellText(1, frmCapPhat::ColQuantity), c.cell);
    }
}

// A minus typed into the quantity would give the holder less than nothing and the store more than
// the school owns: the cell keeps what it held and the clerk is told which row.
TEST_P(VoucherWindowTest, ANegativeQuantityTypedIsRefusedOnItsRow)
{
    save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}, {QStringLiteral("BAN"), 1}}));
    for (const bool allocation : {true, false}) {
        auto w = open(allocation);
        // BAN is picked first so that PC lands on row 2 and the message must name "Dòng 2".
        pick(*w, QStringLiteral("BAN"));
        pick(*w, QStringLiteral("PC"));
        t->messages->clear();
        typeCell(*w->grid(), 2, frmCapPhat::ColQuantity, QStringLiteral("-3"));
        EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Dòng 2: số lượng phải lớn hơn 0.")});
        EXPECT_EQ(w->grid()->cellText(2, frmCapPhat::ColQuantity), QStringLiteral("1"));
        // After the clear, the refusal is the only message, so this save adds none and goes
        // through with PC still at 1.
        click(*w, QStringLiteral("Lưu"));
        EXPECT_EQ(t->messages->texts().size(), 1) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    }
    // Stock goes 3, minus 2 on the seeded voucher, minus 1 on the allocation pass, plus 1 on the
    // recall pass, leaving 1.
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 2); // 2 + 1 - 1
    EXPECT_EQ(stock(QStringLiteral("PC")), 1);
}

// With no category chosen, typing searches every category's stock; text that names no asset adds
// no line and stays to be corrected.
TEST_P(VoucherWindowTest, TypingBeforeACategorySearchesTheWholeStoreAndAnUnknownCodeAddsNoLine)
{
    auto w = open(true);
    QLineEdit *edit = w->picker()->filterBox();
    edit->setFocus();
    // Lower-case "may" finds both MAY and PC across categories, since no category is chosen yet.
    QTest::keyClicks(edit, QStringLiteral("may"));
    EXPECT_EQ(pickerItems(*w), (QStringList{QStringLiteral("MAY=1"), QStringLiteral("PC=3")}));
    edit->clear();
    t->messages->clear();
    QTest::keyClicks(edit, QStringLiteral("khong co"));
    // Return is pressed straight away, without the Up that pick uses, so the unknown text is
    // looked up as typed and kept in the box.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Không có tài sản mã <<khong co>> trong kho.")});
    EXPECT_EQ(w->grid()->rows(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("khong co"));
}

// Half a computer typed into the quantity is refused on its row, as a minus is.
TEST_P(VoucherWindowTest, AFractionOfAPieceTypedIsRefusedOnItsRow)
{
    auto w = open(true);
    pick(*w, QStringLiteral("PC"));
    t->messages->clear();
    // "1,5" uses a comma decimal; the message names the asset's unit "Bộ" and the cell keeps its
    // earlier 1.
    typeCell(*w->grid(), 1, frmCapPhat::ColQuantity, QStringLiteral("1,5"));
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Dòng 1: số lượng phải là số nguyên (đơn vị tính <<Bộ>>).")});
    EXPECT_EQ(w->grid()->cellText(1, frmCapPhat::ColQuantity), QStringLiteral("1"));
}

// The date box emptied (or a year typed wrong) is refused on "Lưu": every list filters by year.
TEST_P(VoucherWindowTest, AVoucherWithoutADateIsRefused)
{
    auto w = open(true);
    pick(*w, QStringLiteral("PC"));
    QLineEdit *date = w->dateBox()->editor();
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    // Tab leaves the date editor, so the emptied date is what "Lưu" sees.
    QTest::keyClick(date, Qt::Key_Tab);
    t->messages->clear();
    click(*w, QStringLiteral("Lưu"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Nhập ngày chứng từ."));
    // Nothing reaches udeCapPhat and no status line is shown after the refusal.
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 0);
    EXPECT_TRUE(t->messages->statuses.isEmpty());
}

// Opening a voucher whose lines were all removed shows that voucher, not the one shown before:
// a line added and saved goes to it, and the other voucher keeps its lines.
TEST_P(VoucherWindowTest, AVoucherWithoutLinesOpensAsItselfAndTheOneBeforeKeepsItsLines)
{
    const qint64 full = save(voucher(true, QStringLiteral("1"), unit, {{QStringLiteral("PC"), 2}}));
    const qint64 emptied = save(voucher(true, QStringLiteral("2"), room, {{QStringLiteral("BAN"), 1}}));
    const Voucher stored = valueOf(readVoucher(t->db(), emptied)).value();
    // The emptied voucher loses its only line directly in the database, not through the window.
    ASSERT_TRUE(deleteVoucherLine(t->db(), stored.lines.first().id).ok());

    auto w = open(true);
    // The full voucher is shown first so that its PC line would still be there if the emptied
    // voucher did not replace it.
    w->applyProperties({{QStringLiteral("DocPhieu"), full}});
    ASSERT_EQ(lineCodes(*w), QStringList{QStringLiteral("PC")});
    w->applyProperties({{QStringLiteral("DocPhieu"), emptied}});
    EXPECT_EQ(w->voucherId(), emptied);
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Phòng 101"));
    pick(*w, QStringLiteral("MAY"));
    click(*w, QStringLiteral("Lưu"));
    // The full voucher still has exactly one PC line, and the MAY saved here went to the room on
    // the emptied voucher.
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaCP = ? AND MaVT = 'PC'"), {full}), 1);
    EXPECT_EQ(held(QStringLiteral("PC"), unit), 2);
    EXPECT_EQ(held(QStringLiteral("MAY"), room), 1);
}

// A unit or room deep in the organization is named with the units above it, on the voucher and on
// its printout.
TEST_P(VoucherWindowTest, TheUnitBoxAndThePrintoutNameTheHolderWithItsPath)
{
    // Inserts a room whose parent is the fixture's room; its id is then read back with max(id).
    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, 'Phòng D208', 0, 0, 4)"),
            {room});
    const QString d208 = t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
    auto w = open(true, d208);
    // The holder is named first and its parent after it, separated by a comma.
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Phòng D208, Phòng 101"));
    EXPECT_TRUE(w->printHeading().endsWith(QStringLiteral("Đơn vị: Phòng D208, Phòng 101")));
}

TEST_P(VoucherWindowTest, AZeroQuantityBlocksTheSave)
{
    auto w = open(true);
    pick(*w, QStringLiteral("PC"));
    pick(*w, QStringLiteral("BAN"));
    // Row 2 is BAN; a zero there blocks the save for the whole voucher, not just that row.
    typeCell(*w->grid(), 2, frmCapPhat::ColQuantity, QStringLiteral("0"));
    click(*w, QStringLiteral("Lưu"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dòng 2 chưa có số lượng"));
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 0);
    // The refused save leaves the lines counted as unsaved, which is why "Mới" asks before
    // clearing them.
    EXPECT_TRUE(w->hasUnsavedLines());
    // "Mới" on unsaved lines asks first; Cancel keeps them.
    t->messages->answer(AnswerCancel);
    click(*w, QStringLiteral("Mới"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?"));
    EXPECT_EQ(w->grid()->rows(), 2);
}

TEST_P(VoucherWindowTest, AVoucherOpensByItsFullWidthIdAndItsLineIsDeleted)
{
    // SoCT "7/TH2024" is shown split into number 7 and series TH2024; isCapPhat 0 matches the
    // recall mode set below.
    t->exec(QStringLiteral("INSERT INTO udeCapPhat (ID, SoCT, NgayCT, isCapPhat, Loai, MaDV, GhiChu)"
                           " VALUES (40000, '7/TH2024', ?, 0, 2, ?, 'trả lại')"),
            {QDate(2024, 5, 6), room});
    t->exec(
        QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, TinhTrang) VALUES (40000, 'PC', 1, 'TT01')"));
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (40000, 'BAN', 1)"));
    auto w = open(true);
    // Reusing one window, LoaiCapPhat false and DocPhieu switch it to recall and load voucher
    // 40000.
    w->applyProperties({{QStringLiteral("LoaiCapPhat"), false}, {QStringLiteral("DocPhieu"), qint64(40000)}});
    EXPECT_EQ(w->voucherId(), 40000);
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("7"));
    EXPECT_EQ(w->seriesBox()->text(), QStringLiteral("TH2024"));
    EXPECT_EQ(w->dateBox()->dateText(), QStringLiteral("06/05/2024"));
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Phòng 101"));
    EXPECT_FALSE(w->personBox()->isVisible());
    EXPECT_EQ(w->noteBox()->text(), QStringLiteral("trả lại"));
    EXPECT_EQ(lineCodes(*w), (QStringList{QStringLiteral("PC"), QStringLiteral("BAN")}));
    // The stored TinhTrang code is kept as the cell's tag on the condition column.
    EXPECT_EQ(w->grid()->cellTag(1, frmCapPhat::ColCondition), QStringLiteral("TT01"));

    w->grid()->selectCell(1, frmCapPhat::ColName);
    t->messages->answerYes();
    // After a yes to the question, the selected line goes from both the grid and udeCapPhatCT,
    // leaving BAN alone.
    click(*w, QStringLiteral("Xóa"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa dòng tài sản này"));
    EXPECT_EQ(lineCodes(*w), QStringList{QStringLiteral("BAN")});
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT"), QStringLiteral("MaCP = 40000")), 1);
}

// Another seat saves the voucher this window has open: "Lưu" is refused with the voucher named, and
// the clerk chooses between keeping the typing (No) and reading the stored voucher again (Yes).
TEST_P(VoucherWindowTest, ASaveOverAVoucherAnotherSeatChangedAsksAndReloadsOnYes)
{
    save(voucher(true, QStringLiteral("1"), room, {{QStringLiteral("BAN"), 1}}));
    t->exec(QStringLiteral("INSERT INTO udeCapPhat (ID, SoCT, NgayCT, isCapPhat, Loai, MaDV, GhiChu)"
                           " VALUES (50, '7/TH2024', ?, 0, 2, ?, 'trả lại')"),
            {QDate(2024, 5, 6), room});
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (50, 'BAN', 1)"));
    auto w = open(true);
    w->applyProperties({{QStringLiteral("LoaiCapPhat"), false}, {QStringLiteral("DocPhieu"), qint64(50)}});
    // the other seat
    t->exec(QStringLiteral("UPDATE udeCapPhat SET GhiChu = 'ghế hỏng', RowVer = RowVer + 1 WHERE ID = 50"));

    const QString changed = QStringLiteral("Phiếu 7/TH2024 đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa "
                                           "được lưu.\nĐọc lại phiếu từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên "
                                           "phiếu này)?");
    w->noteBox()->setFocus();
    w->noteBox()->selectAll();
    QTest::keyClicks(w->noteBox(), QStringLiteral("cua toi"));
    t->messages->clear();
    // With No, the refused save keeps the typed note on screen and the other seat's note in the
    // database.
    t->messages->answerNo();
    click(*w, QStringLiteral("Lưu"));
    EXPECT_EQ(t->messages->last(), changed);
    EXPECT_EQ(w->noteBox()->text(), QStringLiteral("cua toi"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT GhiChu FROM udeCapPhat WHERE ID = 50")).toString(),
              QStringLiteral("ghế hỏng"));

    // With Yes, the window reads the voucher back, and the next typing is appended to the reloaded
    // note, which then saves without a message.
    t->messages->answerYes();
    click(*w, QStringLiteral("Lưu"));
    EXPECT_EQ(w->noteBox()->text(), QStringLiteral("ghế hỏng"));
    t->messages->clear();
    QTest::keyClicks(w->noteBox(), QStringLiteral(", da thay"));
    click(*w, QStringLiteral("Lưu"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT GhiChu FROM udeCapPhat WHERE ID = 50")).toString(),
              QStringLiteral("ghế hỏng, da thay"));
}

// The voucher window asked for again from the trees while it is open.
class VoucherCommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerMovementWindows(WindowRegistry::instance());
        // A unit, Tổ Toán, and 3 PCs in the store; the host node below points the staff tree at
        // that unit, which tc_cap and tc_thu open on.
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Tổ Toán', 0, 0, 2)"));
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong) VALUES ('PC', 'Máy tính', 3)"));
        host->node = {TreeMode::Staff,
                      t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString(),
                      QStringLiteral("Tổ Toán"),
                      {}};
    }
    frmCapPhat *voucherWindow()
    {
        // Null when there is no voucher window or more than one, so a second window opened by a
        // command fails the checks.
        const auto all = host->frame.findChildren<frmCapPhat *>();
        return all.size() == 1 ? all.first() : nullptr;
    }
};

TEST_F(VoucherCommandTest, RecallAfterAllocationShowsARecallVoucherAskingFirstForUnsavedLines)
{
    // Voucher 9 allocates one PC to the node's unit, which is what the recall picker later offers.
    t->exec(QStringLiteral("INSERT INTO udeCapPhat (ID, SoCT, isCapPhat, Loai, MaDV) VALUES (9, '9/CP2024', 1, 0, ?)"),
            {host->node.nodeId});
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (9, 'PC', 1)"));
    center->dispatch(QStringLiteral("tc_cap"));
    frmCapPhat *w = voucherWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->loaiCapPhat());
    // The line is added by setting the filter text and calling addLine directly, without key
    // events.
    w->picker()->filterBox()->setText(QStringLiteral("PC"));
    w->addLine();
    ASSERT_EQ(w->grid()->rows(), 1);

    // Cancel leaves the same window in allocation mode with its line.
    t->messages->answer(AnswerCancel);
    center->dispatch(QStringLiteral("tc_thu"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?"));
    EXPECT_EQ(voucherWindow(), w);
    EXPECT_TRUE(w->loaiCapPhat());
    EXPECT_EQ(w->grid()->rows(), 1);

    // No discards the unsaved line and turns the same window into a recall on the same unit.
    t->messages->answerNo();
    center->dispatch(QStringLiteral("tc_thu"));
    EXPECT_EQ(voucherWindow(), w);
    EXPECT_FALSE(w->loaiCapPhat());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("THÔNG TIN THU HỒI THIẾT BỊ"));
    EXPECT_EQ(w->grid()->rows(), 0);
    EXPECT_EQ(w->unitBox()->text(), QStringLiteral("Tổ Toán"));
    EXPECT_EQ(w->seriesBox()->text().left(2), QStringLiteral("TH"));
    ASSERT_EQ(w->picker()->model()->rowCount(), 1); // what the unit holds, ready to be recalled
    EXPECT_EQ(w->picker()->model()->item(0).code, QStringLiteral("PC"));
    EXPECT_EQ(w->picker()->model()->item(0).quantity, 1);
}

// Instantiates the TEST_P cases above through QLTS_ON_ALL_BACKENDS; the TEST_F cases of
// VoucherCommandTest are not part of it.
QLTS_ON_ALL_BACKENDS(VoucherWindowTest);

} // namespace qlts::test
