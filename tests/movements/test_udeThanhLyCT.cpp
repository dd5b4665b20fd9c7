/*
 * Tests the disposal voucher window as a clerk uses it: choose the store branch in a tree, tick
 * assets in a check-list and add them to the grid. The clerk then types quantities and prices,
 * saves, starts a new voucher, reopens a stored one, deletes a line and prints. The store holds
 * seven TV, as the stock checks show. Each test opens the window through applyProperties with
 * DocPhieu: 0 for a new voucher, or a stored id to load that voucher. The tests then check the
 * grid, the boxes, the stored tables and the stock. The helpers send real clicks and keys, so the
 * window's own handlers run.
 */
#include "DisposalFixture.h"

#include "data/Lookups.h"
#include "grid/zxControls.h"
#include "movements/AssetPicker.h"
#include "movements/udeThanhLyCT.h"
#include "platform/Dates.h"
#include "reports/zxPrev.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace qlts::test {

class DisposalWindowTest : public DisposalTest {
protected:
    std::unique_ptr<udeThanhLyCT> open(qint64 id = 0)
    {
        auto w = std::make_unique<udeThanhLyCT>();
        // DocPhieu 0 gives an empty new voucher; a stored id loads that voucher's head and lines.
        w->applyProperties({{QStringLiteral("DocPhieu"), id}});
        w->show();
        return w;
    }

    static void click(udeThanhLyCT &w, const QString &caption)
    {
        QPushButton *b = w.button(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Opens the store tree with its button and clicks the store branch.
    static void chooseStoreBranch(udeThanhLyCT &w)
    {
        // The branch button must show the tree; after a branch is clicked, the tree hides again.
        QTest::mouseClick(w.branchButton(), Qt::LeftButton);
        ASSERT_TRUE(w.storeTree()->isVisible());
        // The branch is the first child of the first top-level node; clicking the centre of its
        // rectangle in the viewport chooses it.
        QTreeWidgetItem *branchNode = w.storeTree()->topLevelItem(0)->child(0);
        ASSERT_NE(branchNode, nullptr);
        const QRect at = w.storeTree()->visualItemRect(branchNode);
        QTest::mouseClick(w.storeTree()->viewport(), Qt::LeftButton, {}, at.center());
    }

    // Ticks the check-list's items with the space bar and presses the add button.
    static void tickAndAdd(udeThanhLyCT &w, const QList<int> &rows)
    {
        QTableView *list = w.checkList()->view();
        list->setFocus();
        for (int row : rows) {
            // Model rows are 0-based, unlike the grid's 1-based rows; Space on the current row
            // toggles its tick.
            list->setCurrentIndex(list->model()->index(row, 0));
            QTest::keyClick(list, Qt::Key_Space);
        }
        QTest::mouseClick(w.addButton(), Qt::LeftButton);
    }

    // A stored voucher of two TV at 150 000 and one PC at 1 000 000, dated 5 March 2024.
    Disposal storedVoucher()
    {
        // Its total is 2 × 150 000 + 1 000 000 = 1 300 000.
        return saveDisposal(
            disposal(QStringLiteral("4"), {{QStringLiteral("TV"), 2, 150000}, {QStringLiteral("PC"), 1, 1000000}}));
    }
};

TEST_P(DisposalWindowTest, AClerkDisposesOfTwoOfTheSevenInStore)
{
    auto w = open();
    // The series is TL followed by the current year; with nothing stored, the number proposed is 1
    // and the date is today.
    const QString series = QStringLiteral("TL") + QString::number(QDate::currentDate().year());
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->seriesBox()->text(), series);
    EXPECT_EQ(w->dateBox()->dateText(), formatDate(QDate::currentDate()));

    chooseStoreBranch(*w);
    EXPECT_FALSE(w->storeTree()->isVisible());
    EXPECT_EQ(w->branchBox()->text(), QStringLiteral("Kho chính"));
    // The branch holds two assets; model row 1 is the TV.
    ASSERT_EQ(w->checkList()->model()->rowCount(), 2);
    EXPECT_EQ(w->checkList()->model()->item(1).name, QStringLiteral("Ti vi"));
    tickAndAdd(*w, {1});
    ASSERT_EQ(w->grid()->rows(), 1);
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColCode), QStringLiteral("TV"));
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColName), QStringLiteral("Ti vi"));
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColUnit), criteriaName(QStringLiteral("DV02")));
    // A line added from the check-list starts at quantity 1.
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColQuantity), QStringLiteral("1"));

    typeCell(*w->grid(), 1, udeThanhLyCT::ColQuantity, QStringLiteral("2"));
    typeCell(*w->grid(), 1, udeThanhLyCT::ColPrice, QStringLiteral("150000"));
    // 2 × 150 000 = 300 000, and the total box shows it with spaces between thousands.
    EXPECT_EQ(w->grid()->cellValue(1, udeThanhLyCT::ColAmount), 300000);
    EXPECT_EQ(w->totalBox()->text(), QStringLiteral("300 000"));
    w->personBox()->setFocus();
    QTest::keyClicks(w->personBox(), QStringLiteral("Tran Binh"));
    click(*w, QStringLiteral("Lưu"));

    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->last().toStdString();
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoCT FROM udeThanhLy")).toString(), QStringLiteral("1/") + series);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT NguoiTL FROM udeThanhLy")).toString(), QStringLiteral("Tran Binh"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 300000);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeThanhLyCT WHERE MaVT = 'TV'")).toDouble(), 2);
    // Disposing of 2 leaves 7 − 2 = 5 in store.
    EXPECT_EQ(stock(QStringLiteral("TV")), 5);
    EXPECT_GT(w->voucherId(), 0);
    // The save reports exactly one status line, naming the number with its series.
    EXPECT_EQ(t->messages->statuses, QStringList{QStringLiteral("Đã lưu phiếu 1/") + series});

    // "Mới" keeps the person responsible and the total, and proposes the next number.
    click(*w, QStringLiteral("Mới"));
    // The proposed number moves on to 2; the grid, the branch and the voucher id are cleared.
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->personBox()->text(), QStringLiteral("Tran Binh"));
    EXPECT_EQ(w->totalBox()->text(), QStringLiteral("300 000"));
    EXPECT_EQ(w->grid()->rows(), 0);
    EXPECT_TRUE(w->branchBox()->text().isEmpty());
    EXPECT_EQ(w->voucherId(), 0);
}

TEST_P(DisposalWindowTest, ReopeningShowsTheStoredDateAndSavingAgainKeepsIt)
{
    const Disposal d = storedVoucher();
    auto w = open(d.id);
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("4"));
    EXPECT_EQ(w->seriesBox()->text(), QStringLiteral("TL2024"));
    EXPECT_EQ(w->dateBox()->dateText(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(w->personBox()->text(), QStringLiteral("Trần Bình"));
    // The reloaded total equals the stored one, 1 300 000.
    EXPECT_EQ(w->totalBox()->text(), QStringLiteral("1 300 000"));
    ASSERT_EQ(w->grid()->rows(), 2);
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColCondition), criteriaName(QStringLiteral("TT03")));
    EXPECT_EQ(w->grid()->cellText(1, udeThanhLyCT::ColReason), QStringLiteral("Hỏng"));

    typeCell(*w->grid(), 1, udeThanhLyCT::ColQuantity, QStringLiteral("3"));
    // Raising TV to 3 gives 3 × 150 000 + 1 000 000 = 1 450 000.
    EXPECT_EQ(w->totalBox()->text(), QStringLiteral("1 450 000"));
    click(*w, QStringLiteral("Lưu"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->last().toStdString();
    // The stored date stays 5 March 2024; saving again does not replace it with today's date.
    EXPECT_EQ(storedDate(t->scalar(QStringLiteral("SELECT NgayCT FROM udeThanhLy"))), QDate(2024, 3, 5));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 1450000);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 2);
    // Stock follows the new quantity rather than adding to the old one: 7 − 3 = 4.
    EXPECT_EQ(stock(QStringLiteral("TV")), 4);
}

TEST_P(DisposalWindowTest, AVoucherWithALargeIdOpens)
{
    // A head with id 40000 and its line are written straight into the tables, so the window must
    // find them by that id alone.
    t->exec(QStringLiteral("INSERT INTO udeThanhLy (ID, SoCT, NgayCT, NguoiTL, Tongtien) "
                           "VALUES (40000, '9/TL2024', ?, 'Lê Chi', 0)"),
            {QDate(2024, 6, 1)});
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong, DonGia) VALUES (40000, 'PC', 1, '0')"));
    auto w = open(40000);
    EXPECT_EQ(w->voucherId(), 40000);
    EXPECT_EQ(w->numberBox()->text(), QStringLiteral("9"));
    EXPECT_EQ(w->grid()->rowKey(1), QStringLiteral("PC"));
}

// What the clerk types that cannot be stored is refused with the row named; nothing is written.
TEST_P(DisposalWindowTest, WhatCannotBeStoredIsRefusedWithTheRowNamed)
{
    // Each case types a quantity and a price into a new voucher's TV line: an 11-digit price, then
    // a quantity of 8 against the 7 in store.
    const struct {
        const char *quantity;
        const char *price;
        QString message;
    } cases[] = {
        {"1", "12345678901",
         QStringLiteral("Dòng 1: đơn giá 12345678901 dài quá 10 chữ số nên không lưu được. "
                        "Phiếu chưa được lưu.")},
        {"8", "100", QStringLiteral("Dòng 1: trong kho chỉ còn 7 TV, không thanh lý nhiều hơn được.")},
    };
    for (const auto &c : cases) {
        auto w = open();
        chooseStoreBranch(*w);
        tickAndAdd(*w, {1});
        typeCell(*w->grid(), 1, udeThanhLyCT::ColQuantity, QString::fromLatin1(c.quantity));
        typeCell(*w->grid(), 1, udeThanhLyCT::ColPrice, QString::fromLatin1(c.price));
        click(*w, QStringLiteral("Lưu"));
        EXPECT_EQ(t->messages->last(), c.message);
        EXPECT_EQ(t->count(QStringLiteral("udeThanhLy")), 0);
        EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 0);
        EXPECT_EQ(w->voucherId(), 0);
        // A refused save keeps the grid as typed, so the clerk can correct it.
        EXPECT_EQ(w->grid()->rows(), 1); // what was typed stays
    }
}

TEST_P(DisposalWindowTest, AddingNeedsATickAndAnAssetOnlyOnce)
{
    auto w = open();
    chooseStoreBranch(*w);
    // Pressing add with nothing ticked only shows "Chọn tài sản".
    QTest::mouseClick(w->addButton(), Qt::LeftButton);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn tài sản"));
    tickAndAdd(*w, {1});
    // Both rows are ticked again: the TV already on the grid is refused with its code named, while
    // the PC is still added after it.
    tickAndAdd(*w, {0, 1});
    EXPECT_EQ(t->messages->last(), QStringLiteral("Đã có mã tài sản <<TV>> trong danh sách"));
    QStringList codes;
    for (int r = 1; r <= w->grid()->rows(); ++r)
        codes << w->grid()->rowKey(r);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("TV"), QStringLiteral("PC")}));
    // Every tick is cleared after an add.
    EXPECT_TRUE(w->checkList()->checkedCodes().isEmpty());
}

// Typing before a branch is chosen searches the assets of every branch; the typed text stays.
TEST_P(DisposalWindowTest, TypingBeforeABranchSearchesEveryBranch)
{
    auto w = open();
    QLineEdit *edit = w->checkList()->filterBox();
    edit->setFocus();
    // The text goes into the filter box before any branch is chosen; the branch box then switches
    // to "Tất cả" and the text stays.
    QTest::keyClicks(edit, QStringLiteral("ti v"));
    EXPECT_EQ(w->branchBox()->text(), QStringLiteral("Tất cả"));
    EXPECT_EQ(edit->text(), QStringLiteral("ti v"));
    ASSERT_EQ(w->checkList()->model()->rowCount(), 1);
    EXPECT_EQ(w->checkList()->model()->item(0).code, QStringLiteral("TV"));
}

TEST_P(DisposalWindowTest, DeletingAStoredLineAsksRemovesItAndUpdatesTheTotal)
{
    const Disposal d = storedVoucher();
    auto w = open(d.id);
    // A cell on row 1, the TV line, is selected so that "Xóa" acts on that line.
    w->grid()->selectCell(1, udeThanhLyCT::ColName);
    t->messages->answerYes();
    click(*w, QStringLiteral("Xóa"));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa dòng tài sản này"));
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT"), QStringLiteral("MaVT = 'TV'")), 0);
    // The deleted line's 2 TV go back to the store: 5 + 2 = 7.
    EXPECT_EQ(stock(QStringLiteral("TV")), 7);
    ASSERT_EQ(w->grid()->rows(), 1);
    EXPECT_EQ(w->totalBox()->text(), QStringLiteral("1 000 000"));
    // The stored total follows at once: the window may be closed without saving.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT Tongtien FROM udeThanhLy")).toDouble(), 1000000);
    t->messages->clear();
    // A save after the delete raises no message.
    click(*w, QStringLiteral("Lưu"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->last().toStdString();
}

// A minus typed into the quantity would put units back into the store, into the price a negative
// amount: the cell keeps what it held and the row is named.
TEST_P(DisposalWindowTest, ANegativeQuantityOrPriceTypedIsRefusedOnItsRow)
{
    const struct {
        int col;
        const char *typed;
        QString message;
    } cases[] = {
        {udeThanhLyCT::ColQuantity, "-2", QStringLiteral("Dòng 2: số lượng phải lớn hơn 0.")},
        {udeThanhLyCT::ColQuantity, "0.5", QStringLiteral("Dòng 2: số lượng phải là số nguyên (đơn vị tính <<Bộ>>).")},
        {udeThanhLyCT::ColPrice, "-5", QStringLiteral("Dòng 2: đơn giá không được nhỏ hơn 0.")},
    };
    auto w = open();
    chooseStoreBranch(*w);
    // Both assets are added with quantity 1; each case types into grid row 2.
    tickAndAdd(*w, {0, 1});
    ASSERT_EQ(w->grid()->rows(), 2);
    for (const auto &c : cases) {
        // The cell text is taken before each case, so that a refused entry can be shown to leave
        // it unchanged.
        const QString before = w->grid()->cellText(2, c.col);
        t->messages->clear();
        typeCell(*w->grid(), 2, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(t->messages->texts(), QStringList{c.message}) << c.typed;
        EXPECT_EQ(w->grid()->cellText(2, c.col), before) << c.typed;
    }
    click(*w, QStringLiteral("Lưu"));
    // The refused entries leave every line at quantity 1, so saving leaves 7 − 1 = 6 TV in store.
    EXPECT_EQ(stock(QStringLiteral("TV")), 6);
}

// Set QLTS_DISPOSAL_PNG to keep the first printed page as a picture.
TEST_P(DisposalWindowTest, ThePrintedVoucherCarriesItsHeadingAndLines)
{
    const Disposal d = storedVoucher();
    auto w = open(d.id);
    EXPECT_EQ(w->printHeading(),
              QStringLiteral("Số CT: 4/TL2024 - Ngày: 05/03/2024\n"
                             "Người chịu trách nhiệm: Trần Bình"));
    QWidget *shown = nullptr;
    // The print path hands out its preview widget through previewReady; it is taken into a
    // unique_ptr, and qobject_cast gives null if the widget is not a zxPrev.
    QObject::connect(w.get(), &udeThanhLyCT::previewReady, [&](QWidget *p) { shown = p; });
    click(*w, QStringLiteral("In"));
    std::unique_ptr<zxPrev> preview(qobject_cast<zxPrev *>(shown));
    ASSERT_NE(preview, nullptr);
    const QString page = firstPageText(*preview);
    for (const char *expected : {"Số CT: 4/TL2024 - Ngày: 05/03/2024", "Người chịu trách nhiệm: Trần Bình", "Ti vi",
                                 "Máy tính", "Tên tài sản", "Thành tiền", "Hỏng"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;

    const QDir folder(t->session.programFolder);
    const QString pdf = folder.filePath(QStringLiteral("thanhly.pdf"));
    ASSERT_TRUE(preview->exportPdf(pdf));
    const QString kept = qEnvironmentVariable("QLTS_DISPOSAL_PNG");
    // A kept name has its last four characters cut off, as with ".png", because pdftoppm adds the
    // extension itself when -singlefile is used.
    const QString stem = kept.isEmpty() ? folder.filePath(QStringLiteral("thanhly")) : kept.chopped(4);
    // pdftoppm must be on the path; it renders the first page at 80 dpi into a single PNG file.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                 QStringLiteral("-singlefile"), pdf, stem}),
              0);
    const QImage picture(stem + QStringLiteral(".png"));
    ASSERT_FALSE(picture.isNull());
    // Something is printed in the top band of the page, where the heading stands.
    int inked = 0;
    // The top quarter of the page is scanned, and pixels darker than grey level 128 count as ink;
    // more than 200 of them are required.
    for (int y = 0; y < picture.height() / 4; ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += qGray(picture.pixel(x, y)) < 128;
    EXPECT_GT(inked, 200);
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

QLTS_ON_ALL_BACKENDS(DisposalWindowTest);

} // namespace qlts::test
