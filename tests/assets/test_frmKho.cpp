/*
 * Tests the asset register window frmKho end to end. It covers loading a view into the grid with
 * its trailing total row, editing and saving rows, and refusals for duplicates, missing fields,
 * bad dates and missing rights. It also covers deletes guarded by components and voucher lines,
 * the component window, series and fill-down, rates, moves into another branch and the
 * unsaved-change prompt. Most tests drive the window through doToolBar with a tool word; later
 * ones click real widgets on a shown window. The session's message recorder takes each message,
 * and answers queued on it reply to questions in the order they are asked, so an answer must be
 * queued before the action that asks.
 */
#include "AssetFixture.h"

#include "grid/zxControls.h"
#include "shell/MainCommands.h"
#include "shell/NavigationTree.h"
#include "shell/zxMain.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace qlts::test {

namespace {
// Taken once when the tests load; empty dates are saved as the current day, and this is what those
// checks compare with.
const QString Today = QDate::currentDate().toString(Qt::ISODate);

// Reads one date column of an asset as yyyy-mm-dd, or an empty string when it is null. The field
// name is spliced into the SQL and the code is bound.
QString dateOf(TestSession &t, const QString &field, const QString &code)
{
    return t.scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM udeVatTu WHERE MaVt = ?"), {code})
        .toDate()
        .toString(Qt::ISODate);
}
} // namespace

using RegisterTest = AssetTest;

TEST_P(RegisterTest, ListsTheViewsAssetsWithoutComponentsAndEndsWithTheTotalRow)
{
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1, QStringLiteral("LO02"), {}, 500000);
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, QStringLiteral("LO01"), {}, 1000000);
    addAsset(QStringLiteral("A01.1"), QStringLiteral("Dây nguồn"), branch1, QStringLiteral("LO01"),
             QStringLiteral("A01"));
    addAsset(QStringLiteral("B01"), QStringLiteral("Máy tính"), branch2, QStringLiteral("LO01"));
    addAsset(QStringLiteral("B02"), QStringLiteral("Ghế"), branch2);
    struct Case {
        QString view;
        QStringList codes;
    };
    // The register hides components and orders by name. Branch1 gives Bàn (A02) then Máy chiếu
    // (A01), without A01.1, and LO01 gives the two LO01 assets across branches. The bare LO gives
    // B02, the one top-level asset with no category. The root gives all four top-level assets in
    // name order.
    const QList<Case> cases = {{QString::number(branch1), {"A02", "A01"}},
                               {QStringLiteral("LO01"), {"A01", "B01"}},
                               {QStringLiteral("LO"), {"B02"}},
                               {QString(), {"A02", "B02", "A01", "B01"}}};
    for (const Case &c : cases) {
        auto w = openRegister(c.view);
        EXPECT_EQ(codes(*w), c.codes) << c.view.toStdString();
    }
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    // Row 2 is A01. Its category cell shows the seeded category name while the tag holds the code,
    // rowData holds the row id and rowKey the code.
    EXPECT_EQ(g.cellText(2, frmKho::ColCategory), QStringLiteral("Máy tính và thiết bị tin học"));
    EXPECT_EQ(g.cellTag(2, frmKho::ColCategory), QStringLiteral("LO01"));
    EXPECT_GT(g.rowData(2), 0);
    EXPECT_EQ(g.rowKey(2), QStringLiteral("A01"));
    // The total row is the last one: quantity 2 and amount 500 000 + 1 000 000 = 1 500 000, since
    // the component A01.1 is not listed.
    const int total = g.rows();
    EXPECT_EQ(g.cellText(total, frmKho::ColName), QStringLiteral("Tổng cộng:"));
    EXPECT_EQ(g.cellValue(total, frmKho::ColQuantity), 2);
    EXPECT_EQ(g.cellValue(total, frmKho::ColAmount), 1500000);
    EXPECT_EQ(g.cellBackColor(total, frmKho::ColName), 12632256);
    EXPECT_EQ(g.layoutName, QStringLiteral("udeKho"));

    // The search bar narrows the list by the chosen column.
    w->searchColumn()->findItem(QStringLiteral("TenVT"), 1, true);
    w->searchText()->setText(QStringLiteral("chiếu"));
    w->doToolBar(QStringLiteral("doc"), false);
    EXPECT_EQ(codes(*w), QStringList{"A01"});
}

// The register lists names as a Vietnamese reader looks them up: "đ" after "d" and before "x",
// "Đ" with "đ", whatever their bytes.
TEST_P(RegisterTest, NamesAreListedInVietnameseOrder)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy tính xách tay"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Máy tính để bàn"), branch1);
    addAsset(QStringLiteral("A03"), QStringLiteral("Đèn chiếu"), branch1);
    addAsset(QStringLiteral("A04"), QStringLiteral("Ghế"), branch1);
    // Expected order: Đèn chiếu, Ghế, Máy tính để bàn, Máy tính xách tay.
    EXPECT_EQ(codes(*openRegister(QString::number(branch1))), (QStringList{"A03", "A04", "A02", "A01"}));
}

TEST_P(RegisterTest, TheYearBoxKeepsTheAssetsBoughtThatYear)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 0, QStringLiteral("2020-12-31"));
    addAsset(QStringLiteral("A02"), QStringLiteral("Máy in"), branch1, {}, {}, 0, QStringLiteral("2021-01-01"));
    // 2021 drops A01, bought on 2020-12-31, and keeps A02, bought the next day.
    t->session.yearBox = 2021;
    EXPECT_EQ(codes(*openRegister(QString::number(branch1))), QStringList{"A02"});
    t->session.yearBox = 2000; // every year
    EXPECT_EQ(codes(*openRegister(QString::number(branch1))), (QStringList{"A01", "A02"}));
}

TEST_P(RegisterTest, LoadOutsideTheStoreTreeIsRefused)
{
    t->session.treeMode = TreeMode::Staff;
    auto w = openRegister(QString::number(branch1));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn cây tổ chức <<Kho tài sản>>"));
    // Not even the total row is built.
    EXPECT_EQ(w->grid()->rows(), 0);
}

TEST_P(RegisterTest, NewRowsAreSavedWithTheirFieldsAndEmptyDatesAsToday)
{
    auto w = openRegister(QString::number(branch1));
    // A new row starts with quantity 1, above a new total row; endEdit ends any edit it started so
    // editText can write the cells.
    w->doToolBar(QStringLiteral("new"), false);
    zxSheet &g = *w->grid();
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cellText(1, frmKho::ColQuantity), QStringLiteral("1"));
    g.endEdit();
    const QString dv = QStringLiteral("DV02");
    const QString lo = QStringLiteral("LO01");
    g.editText(1, frmKho::ColCode, QStringLiteral("MT-01"));
    g.editText(1, frmKho::ColName, QStringLiteral("Máy tính để bàn"));
    // List cells take the key as the list editor gives it, and those keys (DV02, LO01) are what
    // get stored in DVT and MaLoai.
    type(*w, 1, frmKho::ColUnit, QStringLiteral("Bộ"), &dv);
    type(*w, 1, frmKho::ColCategory, QStringLiteral("Máy tính"), &lo);
    g.editText(1, frmKho::ColQuantity, QStringLiteral("3"));
    g.editText(1, frmKho::ColCost, QStringLiteral("12000000"));
    type(*w, 1, frmKho::ColPurchased, QStringLiteral("15/03/2020"));
    // Amount is quantity × cost: 3 × 12 000 000 = 36 000 000.
    EXPECT_EQ(g.cellValue(1, frmKho::ColAmount), 36000000);
    EXPECT_EQ(g.cellValue(2, frmKho::ColAmount), 36000000); // the total follows

    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    auto q = t->db().query(
        QStringLiteral("SELECT TenVT, DVT, MaLoai, SoLuong, GiaGoc, MaDV, ID FROM udeVatTu WHERE MaVt = ?"),
        {QStringLiteral("MT-01")});
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("Máy tính để bàn"));
    EXPECT_EQ(q->value(1).toString(), dv);
    EXPECT_EQ(q->value(2).toString(), lo);
    EXPECT_EQ(q->value(3).toDouble(), 3);
    EXPECT_EQ(q->value(4).toDouble(), 12000000);
    EXPECT_EQ(q->value(5).toString(), QString::number(branch1));
    // After the save the row holds the new ID and is no longer marked changed.
    EXPECT_EQ(g.rowData(1), q->value(6).toLongLong());
    EXPECT_FALSE(g.rowChanged(1));
    EXPECT_EQ(dateOf(*t, QStringLiteral("NgayMua"), QStringLiteral("MT-01")), QStringLiteral("2020-03-15"));
    // The three dates left empty are stored as today.
    for (const char *field : {"NgaySD", "NgayHH", "NgayBH"})
        EXPECT_EQ(dateOf(*t, QString::fromLatin1(field), QStringLiteral("MT-01")), Today) << field;

    // A stored asset keeps its code.
    g.setCellEditing(1, frmKho::ColCode);
    EXPECT_FALSE(g.isEditing());
}

// The save is all or nothing: a duplicate anywhere leaves every row unsaved and marked as changed.
TEST_P(RegisterTest, DuplicateCodeStopsTheWholeSave)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch2);
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    const QStringList newCodes = {"B01", "A01", "C01"};
    for (int i = 0; i < newCodes.size(); ++i) {
        w->doToolBar(QStringLiteral("new"), false);
        g.endEdit();
        g.editText(i + 1, frmKho::ColCode, newCodes[i]);
        g.editText(i + 1, frmKho::ColName, QStringLiteral("Tài sản ") + newCodes[i]);
    }
    w->doToolBar(QStringLiteral("save"), false);
    // A01 exists only in branch2, so codes clash across branches and not just within the open
    // view.
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Mã <<A01>> đã tồn tại, không lưu được.")});
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    // No row got an ID and each stays changed, so the same save can simply be repeated.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(g.rowChanged(r));
        EXPECT_EQ(g.rowData(r), 0);
    }
    // Once the code is mended, the same save stores all three.
    g.editText(2, frmKho::ColCode, QStringLiteral("A02"));
    w->doToolBar(QStringLiteral("save"), false);
    // One stored row plus B01, A02 and C01.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 4);
    EXPECT_FALSE(g.rowChanged(2));
}

TEST_P(RegisterTest, RowWithoutCodeOrNameStopsTheSave)
{
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    w->doToolBar(QStringLiteral("new"), false);
    w->doToolBar(QStringLiteral("new"), false);
    g.endEdit();
    g.editText(1, frmKho::ColCode, QStringLiteral("X1"));
    g.editText(1, frmKho::ColName, QStringLiteral("Tủ"));
    g.editText(2, frmKho::ColCode, QStringLiteral("X2"));
    w->doToolBar(QStringLiteral("save"), false);
    // Row 2 has a code but no name, and row 1, though complete, is not saved either.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dòng 2 không có mã hoặc tên tài sản"));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 0);
    EXPECT_TRUE(g.rowChanged(1));
}

TEST_P(RegisterTest, DateThatIsNoDateIsRefusedWithoutLosingTheRow)
{
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    w->doToolBar(QStringLiteral("new"), false);
    g.endEdit();
    g.editText(1, frmKho::ColCode, QStringLiteral("X1"));
    g.editText(1, frmKho::ColName, QStringLiteral("Tủ"));
    // 31/02/2024 names a day that does not exist; the editor refuses it and leaves the cell empty
    // rather than keeping the typed text.
    type(*w, 1, frmKho::ColWarranty, QStringLiteral("31/02/2024"));
    QCoreApplication::processEvents(); // the refusal is shown once the edit is over
    EXPECT_EQ(t->messages->last(),
              QStringLiteral("Ngày bảo hành (dòng 1): <<31/02/2024>> không phải là ngày (ngày/tháng/năm)"));
    EXPECT_EQ(g.cellText(1, frmKho::ColWarranty), QString());
    // A date cell the program filled is checked again when saved.
    g.setCellText(1, frmKho::ColWarranty, QStringLiteral("31/02/2024"));
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_EQ(t->messages->last(),
              QStringLiteral("Dòng 1: <<31/02/2024>> ở cột Ngày bảo hành không phải là ngày (ngày/tháng/năm)"));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 0);
    // The row stays unsaved and still marked changed.
    EXPECT_TRUE(g.rowChanged(1));
}

TEST_P(RegisterTest, DeleteRefusesAnAssetNamedByAVoucherLine)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Tủ"), branch1);
    // Allocated and recalled again: nothing is held, the lines still name it.
    t->exec(
        QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES ('1/CP', ?, 1, 0, '5')"),
        {QDate(2024, 1, 2)});
    t->exec(
        QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES ('1/TH', ?, 0, 0, '5')"),
        {QDate(2024, 2, 2)});
    // The INSERT … SELECT gives A01 one line on each voucher, the allocation and the recall.
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) SELECT ID, 'A01', 1 FROM udeCapPhat"));
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    ASSERT_EQ(codes(*w), (QStringList{"A01", "A02"}));

    g.selectCell(1, frmKho::ColName);
    t->messages->answerYes();
    w->doToolBar(QStringLiteral("del"), false);
    // The delete asks first, then refuses once it finds the voucher lines.
    EXPECT_EQ(t->messages->texts(),
              (QStringList{QStringLiteral("Chắc chắn xóa hồ sơ này?"),
                           QStringLiteral("Tài sản đã được cấp phát, không thể xóa")}));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'A01'")), 1);

    g.selectCell(2, frmKho::ColName);
    // No keeps A02; the same delete answered Yes removes it from both the table and the grid.
    t->messages->answerNo();
    w->doToolBar(QStringLiteral("del"), false);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'A02'")), 1);
    t->messages->answerYes();
    w->doToolBar(QStringLiteral("del"), false);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'A02'")), 0);
    EXPECT_EQ(codes(*w), QStringList{"A01"});
}

TEST_P(RegisterTest, ComponentWindowListsTheComponentsAndNumbersANewOne)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("A01.1"), QStringLiteral("Màn hình"), branch1, {}, QStringLiteral("A01"));
    addAsset(QStringLiteral("A01.2"), QStringLiteral("Bàn phím"), branch1, {}, QStringLiteral("A01"));
    addAsset(QStringLiteral("B01"), QStringLiteral("Xe đẩy"), branch1);
    addAsset(QStringLiteral("B01.1"), QStringLiteral("Hộp mực"), branch1, {}, QStringLiteral("B01"));
    auto w = openRegister(QString::number(branch1));
    w->grid()->selectCell(1, frmKho::ColName);
    ASSERT_EQ(w->grid()->cellText(1, frmKho::ColCode), QStringLiteral("A01"));
    // "ct" opens the component window for the current row's asset.
    w->doToolBar(QStringLiteral("ct"), false);
    frmKho *parts = w->componentsWindow();
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->windowTitle(), QStringLiteral("Chi tiết tài sản: Máy tính"));
    EXPECT_EQ(parts->grid()->title, QStringLiteral("Chi tiết vật tư: Máy tính"));
    // Only A01's components, in name order, with Bàn phím before Màn hình; B01.1 belongs to
    // another parent and is not listed.
    EXPECT_EQ(codes(*parts), (QStringList{"A01.2", "A01.1"}));

    parts->doToolBar(QStringLiteral("new"), false);
    zxSheet &g = *parts->grid();
    // The new code is the parent's code plus the next number after its two parts, and the cursor
    // waits in the name column.
    EXPECT_EQ(g.cellText(3, frmKho::ColCode), QStringLiteral("A01.3"));
    EXPECT_EQ(g.col(), int(frmKho::ColName));
    g.endEdit();
    g.editText(3, frmKho::ColName, QStringLiteral("Chuột"));
    parts->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(t->messages->texts().isEmpty());
    // The saved component takes MaCT from the parent and MaDV from the branch view.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaCT FROM udeVatTu WHERE MaVt = 'A01.3'")).toString(),
              QStringLiteral("A01"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'A01.3'")).toString(),
              QString::number(branch1));
    // The component window is deleted here by the test.
    delete parts;
}

TEST_P(RegisterTest, SeriesAndFillDownWriteFromTheCurrentRowDown)
{
    for (int i = 1; i <= 5; ++i)
        addAsset(QStringLiteral("A0%1").arg(i), QStringLiteral("Máy %1").arg(i), branch1);
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    g.selectCell(2, frmKho::ColSerial);
    // With only row 2 current, the series runs from row 2 to the last data row. That is four
    // stored assets, numbered PC-7 to PC-10, so the question names 4.
    w->doToolBar(QStringLiteral("tang"), false);
    EXPECT_FALSE(w->seriesPanel()->isHidden());
    w->seriesPrefix()->setText(QStringLiteral("PC-"));
    w->seriesStart()->setText(QStringLiteral("7"));
    t->messages->answerYes();
    w->runSeries();
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Thao tác này sẽ thay đổi 4 tài sản đã lưu. Chắc chắn tiếp tục?")});
    QStringList serials;
    for (int r = 1; r <= 5; ++r)
        serials << g.cellText(r, frmKho::ColSerial);
    EXPECT_EQ(serials, (QStringList{"", "PC-7", "PC-8", "PC-9", "PC-10"}));
    // The panel closes once the series has run.
    EXPECT_TRUE(w->seriesPanel()->isHidden());
    EXPECT_TRUE(g.rowChanged(5));
    EXPECT_EQ(g.cellText(6, frmKho::ColSerial), QString()); // the total row is left alone

    // Row 3 gets a category by program, then it is filled down from row 3. Rows 4 and 5 take LO01,
    // while row 2 above and the total row below stay empty.
    g.setCellText(3, frmKho::ColCategory, QStringLiteral("Máy tính"));
    g.setCellTag(3, frmKho::ColCategory, QStringLiteral("LO01"));
    g.selectCell(3, frmKho::ColCategory);
    t->messages->answerYes();
    w->doToolBar(QStringLiteral("copy"), false);
    for (int r = 4; r <= 5; ++r)
        EXPECT_EQ(g.cellTag(r, frmKho::ColCategory), QStringLiteral("LO01"));
    EXPECT_EQ(g.cellTag(2, frmKho::ColCategory), QString());
    EXPECT_EQ(g.cellText(6, frmKho::ColCategory), QString());
    w->doToolBar(QStringLiteral("save"), false);
    // Rows 3, 4 and 5 are saved with LO01.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaLoai = 'LO01'")), 3);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoHieu FROM udeVatTu WHERE MaVt = 'A05'")).toString(),
              QStringLiteral("PC-10"));
}

TEST_P(RegisterTest, CategoryViewSavesNewRowsToTheChosenBranchAndKeepsOthersBranches)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, QStringLiteral("LO01"));
    auto w = openRegister(QStringLiteral("LO01"));
    zxSheet &g = *w->grid();
    int asked = 0;
    int answer = 0;
    // Stands in for the branch prompt: it counts its calls and returns the branch for new rows,
    // with 0 meaning cancelled.
    w->setBranchChooser([&] {
        ++asked;
        return answer;
    });
    g.editText(1, frmKho::ColSerial, QStringLiteral("SN-1"));
    w->doToolBar(QStringLiteral("new"), false);
    g.endEdit();
    // A new row in a category view takes that category.
    EXPECT_EQ(g.cellTag(2, frmKho::ColCategory), QStringLiteral("LO01"));
    g.editText(2, frmKho::ColCode, QStringLiteral("N01"));
    g.editText(2, frmKho::ColName, QStringLiteral("Máy tính xách tay"));

    w->doToolBar(QStringLiteral("save"), false); // the prompt is cancelled: nothing is saved
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    // Cancelling holds back the whole save, including the serial edited on the stored A01.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoHieu FROM udeVatTu WHERE MaVt = 'A01'")).toString(), QString());

    answer = branch2;
    w->doToolBar(QStringLiteral("save"), false);
    // The new row goes to the chosen branch2, while A01 stays in branch1 and gets its serial.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'N01'")).toString(),
              QString::number(branch2));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaLoai FROM udeVatTu WHERE MaVt = 'N01'")).toString(),
              QStringLiteral("LO01"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QString::number(branch1));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoHieu FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QStringLiteral("SN-1"));

    // Saving again without new rows asks nothing.
    g.editText(1, frmKho::ColNote, QStringLiteral("ghi chú"));
    w->doToolBar(QStringLiteral("save"), false);
    // Still 2, from the two earlier saves.
    EXPECT_EQ(asked, 2);
}

TEST_P(RegisterTest, SaveFromTheRootOfTheStoreIsRefused)
{
    auto w = openRegister(QString());
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không thể lưu, phải chọn nhánh cụ thể"));
}

TEST_P(RegisterTest, MonthlyRatesFollowTheEndOfLife)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("A"), branch1, {}, {}, 12000000, QStringLiteral("2020-03-15"));
    addAsset(QStringLiteral("A02"), QStringLiteral("B"), branch1, {}, {}, 0, QStringLiteral("2020-03-15"));
    addAsset(QStringLiteral("A03"), QStringLiteral("C"), branch1, {}, {}, 5000000, QStringLiteral("2020-03-15"));
    addAsset(QStringLiteral("A04"), QStringLiteral("D"), branch1, {}, {}, 5000000, QStringLiteral("2020-03-15"));
    t->exec(QStringLiteral("UPDATE udeVatTu SET NgayHH = ? WHERE MaVt IN ('A01', 'A02')"), {QDate(2025, 3, 15)});
    t->exec(QStringLiteral("UPDATE udeVatTu SET NgayHH = ? WHERE MaVt = 'A04'"), {QDate(2020, 3, 31)});
    auto w = openRegister(QString::number(branch1));
    // "tinh" computes rates into the grid. A01 has 60 months, so 100 / 60 ≈ 1.67. A02 has no cost
    // and A03 no end of life, so both stay blank. A04 ends in its purchase month, giving 0 months
    // and a shown 0.
    w->doToolBar(QStringLiteral("tinh"), false);
    zxSheet &g = *w->grid();
    EXPECT_EQ(g.cellText(1, frmKho::ColRate), QStringLiteral("1.67"));
    EXPECT_EQ(g.cellText(2, frmKho::ColRate), QString()); // no cost
    EXPECT_EQ(g.cellText(3, frmKho::ColRate), QString()); // no end of life
    EXPECT_EQ(g.cellText(4, frmKho::ColRate), QStringLiteral("0")); // the same month
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("KhauHao > 0")), 0); // nothing stored yet
    w->doToolBar(QStringLiteral("save"), false);
    // The save stores the computed rate.
    EXPECT_NEAR(t->scalar(QStringLiteral("SELECT KhauHao FROM udeVatTu WHERE MaVt = 'A01'")).toDouble(), 1.67, 1e-9);
}

TEST_P(RegisterTest, MoveListsTheSelectedCodes)
{
    for (int i = 1; i <= 3; ++i)
        addAsset(QStringLiteral("A0%1").arg(i), QStringLiteral("Máy %1").arg(i), branch1);
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    g.selectCell(1, frmKho::ColName);
    // Rows 1 and 3 are selected; their codes become the session's pending moves, and the user is
    // told to pick a target branch.
    g.setRowSelected(1, true);
    g.setRowSelected(3, true);
    w->doToolBar(QStringLiteral("chuyen"), false);
    EXPECT_EQ(t->session.pendingMoves, (QStringList{"A01", "A03"}));
    EXPECT_EQ(t->session.pendingMoveKind, Session::MoveKind::Assets);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn một nhánh trên Kho tài sản để chuyển vào."));
    // "hchuyen" drops the pending moves.
    w->doToolBar(QStringLiteral("hchuyen"), false);
    EXPECT_TRUE(t->session.pendingMoves.isEmpty());
}

TEST_P(RegisterTest, CommandsTheUserLacksAreLeftOutAndRefused)
{
    t->session.user = QStringLiteral("NV1");
    t->session.staffCode = QStringLiteral("NV01");
    t->session.isAdmin = false;
    // NV01's rights row for zxlist holds 8; with it the grid is read-only, and both delete and new
    // are refused.
    t->exec(QStringLiteral("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('NV01', 'zxlist', 8)"));
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy"), branch1);
    auto w = openRegister(QString::number(branch1));
    EXPECT_FALSE(w->grid()->editable());
    w->grid()->selectCell(1, frmKho::ColName);
    t->messages->answerYes();
    w->doToolBar(QStringLiteral("del"), false);
    // Delete was answered Yes, yet the row is still stored.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    w->doToolBar(QStringLiteral("new"), false);
    // Still one data row and the total row: no new row was added.
    EXPECT_EQ(w->grid()->rows(), 2);
}

QLTS_ON_ALL_BACKENDS(RegisterTest);

TEST_P(RegisterTest, DeleteRefusesAnAssetWithComponents)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("A01.1"), QStringLiteral("Màn hình"), branch1, {}, QStringLiteral("A01"));
    addAsset(QStringLiteral("A01.2"), QStringLiteral("Chuột"), branch1, {}, QStringLiteral("A01"));
    auto w = openRegister(QString::number(branch1));
    // Shown so the grid and the command bar have on-screen geometry for the mouse clicks.
    w->show();
    clickCell(*w->grid(), 1, frmKho::ColName);
    t->messages->answerYes();
    clickTool(*w, QStringLiteral("del"));
    // The refusal gives the number of components, here 2.
    EXPECT_EQ(
        t->messages->texts(),
        (QStringList{QStringLiteral("Chắc chắn xóa hồ sơ này?"),
                     QStringLiteral("Tài sản có 2 thành phần cấu tạo, không thể xóa. Hãy xóa các thành phần trước.")}));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 3);
    // Only A01 is listed; its components stay hidden.
    EXPECT_EQ(codes(*w), QStringList{"A01"});
}

TEST_P(RegisterTest, FillDownAndSeriesWriteOnlyTheChosenRowsAndNeverAStoredCode)
{
    for (int i = 1; i <= 5; ++i)
        addAsset(QStringLiteral("A0%1").arg(i), QStringLiteral("Máy %1").arg(i), branch1);
    auto w = openRegister(QString::number(branch1));
    w->resize(1200, 500);
    w->show();
    zxSheet &g = *w->grid();
    auto serials = [&] {
        QStringList out;
        for (int r = 1; r <= 5; ++r)
            out << g.cellText(r, frmKho::ColSerial);
        return out;
    };
    const QString askTwo = QStringLiteral("Thao tác này sẽ thay đổi 2 tài sản đã lưu. Chắc chắn tiếp tục?");

    // Rows 2 and 4 chosen with the mouse: the series numbers those two only.
    clickCell(g, 2, frmKho::ColSerial);
    // Ctrl adds row 4 to row 2, so the series numbers only those two, PC-7 and PC-8, and the
    // question counts 2.
    clickCell(g, 4, frmKho::ColSerial, Qt::ControlModifier);
    clickTool(*w, QStringLiteral("tang"));
    w->seriesPrefix()->setText(QStringLiteral("PC-"));
    w->seriesStart()->setText(QStringLiteral("7"));
    t->messages->answerYes();
    QPushButton *run = nullptr;
    for (QPushButton *b : w->seriesPanel()->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Phát sinh"))
            run = b;
    ASSERT_NE(run, nullptr);
    QTest::mouseClick(run, Qt::LeftButton);
    EXPECT_EQ(t->messages->texts(), QStringList{askTwo});
    EXPECT_EQ(serials(), (QStringList{"", "PC-7", "", "PC-8", ""}));
    // Rows outside the selection are neither written nor marked changed.
    for (int r : {1, 3, 5})
        EXPECT_FALSE(g.rowChanged(r)) << r;

    // Filling the code column down leaves every stored code as it is, without a question.
    t->messages->clear();
    // Filling the code column down from A01 would touch only stored codes, which are never
    // overwritten, so nothing is asked.
    clickCell(g, 1, frmKho::ColCode);
    clickTool(*w, QStringLiteral("copy"));
    EXPECT_TRUE(t->messages->texts().isEmpty());
    EXPECT_EQ(codes(*w), (QStringList{"A01", "A02", "A03", "A04", "A05"}));
    EXPECT_FALSE(g.rowChanged(3));

    // Filling row 1's empty serial down would change two stored assets: No changes nothing.
    clickCell(g, 1, frmKho::ColSerial);
    t->messages->answerNo();
    clickTool(*w, QStringLiteral("copy"));
    EXPECT_EQ(t->messages->texts(), QStringList{askTwo});
    EXPECT_EQ(serials(), (QStringList{"", "PC-7", "", "PC-8", ""}));
    EXPECT_FALSE(g.rowChanged(5));
}

TEST_P(RegisterTest, ChangedRowsStayUntilTheUserLetsThemGo)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Tủ"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1);
    auto w = openRegister(QString::number(branch1));
    w->show();
    zxSheet &g = *w->grid();
    const QString ask = QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?");
    // Rows are in name order, so row 1 is A02 (Bàn) and row 2 is A01 (Tủ).
    typeInto(g, 1, frmKho::ColName, QStringLiteral("Bàn mới"));
    ASSERT_TRUE(g.rowChanged(1));

    // Cancel on reading again and on closing: the typed name stays on screen.
    t->messages->answer(AnswerCancel);
    clickTool(*w, QStringLiteral("doc"));
    t->messages->answer(AnswerCancel);
    // Each prompt is answered Cancel: the read does not happen and close returns false.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(t->messages->texts(), (QStringList{ask, ask}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g.cellText(1, frmKho::ColName), QStringLiteral("Bàn mới"));

    // Enter in the search text, answered No: the list is read again and the typing let go.
    t->messages->clear();
    t->messages->answerNo();
    // Return in the search text reads the list again; after No the typed name is dropped and the
    // row unmarked.
    QTest::keyClick(w->searchText(), Qt::Key_Return);
    EXPECT_EQ(t->messages->texts(), QStringList{ask});
    EXPECT_EQ(g.cellText(1, frmKho::ColName), QStringLiteral("Bàn"));
    EXPECT_FALSE(g.rowChanged(1));

    // Closing with a change, answered Yes: saved first, then closed.
    typeInto(g, 2, frmKho::ColName, QStringLiteral("Tủ gỗ"));
    t->messages->clear();
    t->messages->answerYes();
    // Row 2 is A01, so Yes saves its new name before the window closes.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(t->messages->texts(), QStringList{ask});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QStringLiteral("Tủ gỗ"));
}

TEST_P(RegisterTest, TheListFollowsWhatIsTypedInTheSearchText)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("MC01"), QStringLiteral("Máy chiếu"), branch1);
    addAsset(QStringLiteral("TU01"), QStringLiteral("Tủ"), branch1);
    auto w = openRegister(QString::number(branch1));
    w->show();
    // Typing starts the search timer instead of reading at once. The wait gives it up to five
    // seconds to narrow the list to Máy tính, the one name that contains "may t" after folding.
    QTest::keyClicks(w->searchText(), QStringLiteral("may t"));
    EXPECT_TRUE(w->searchTimer()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return codes(*w) == QStringList{"MT01"}; }, 5000))
        << codes(*w).join(' ').toStdString();
    QTest::keyClick(w->searchText(), Qt::Key_Backspace);
    QTest::keyClick(w->searchText(), Qt::Key_Backspace);
    // Two backspaces leave "may"; Return reads at once and stops the timer, listing Máy chiếu then
    // Máy tính.
    QTest::keyClick(w->searchText(), Qt::Key_Return);
    EXPECT_FALSE(w->searchTimer()->isActive());
    EXPECT_EQ(codes(*w), (QStringList{"MC01", "MT01"}));
}

// After a move into another branch, an open register no longer lists the moved assets; its unsaved
// rows are settled before the move, so that a later save cannot carry them back.
TEST_P(RegisterTest, MovedAssetsLeaveTheOpenRegister)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Tủ"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1);
    zxMain main;
    // The register runs inside the main window with its command center, so that choosing a tree
    // node reaches it.
    attachCommandCenter(main);
    main.show();
    auto *w = new frmKho;
    w->setVmaDV(QString::number(branch1));
    w->load();
    main.showChild(w);
    zxSheet &g = *w->grid();
    // Row 2 is A01 (Tủ). Its name is typed but not saved, then its code cell is clicked so that
    // A01 is the one row chosen for the move.
    typeInto(g, 2, frmKho::ColName, QStringLiteral("Tủ gỗ"));
    clickCell(g, 2, frmKho::ColCode);
    clickTool(*w, QStringLiteral("chuyen"));
    ASSERT_EQ(t->session.pendingMoves, QStringList{"A01"});

    NavigationTree *tree = main.tree(TreeMode::Store);
    QTreeWidgetItem *target = tree->findUnit(branch2);
    ASSERT_NE(target, nullptr);
    t->messages->clear();
    // Answers are queued in the order the questions come: the move confirmation, then the save of
    // the typed name.
    t->messages->answerYes(); // move
    t->messages->answerYes(); // save the typed name first
    tree->selectNode(target);
    main.chooseNode(tree, target);
    ASSERT_EQ(t->messages->texts().size(), 2);
    EXPECT_TRUE(t->messages->texts().at(0).startsWith(QStringLiteral("Chắc chắn chuyển vào nhóm: ")));
    EXPECT_EQ(t->messages->texts().at(1), QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?"));
    // A01 is in branch2 and kept the typed name, so the unsaved row was saved before the move.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = 'A01'")).toInt(), branch2);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = 'A01'")).toString(),
              QStringLiteral("Tủ gỗ"));
    // Only A02 is left on the open register.
    EXPECT_EQ(codes(*w), QStringList{"A02"});
}

// The store tree's count of a branch follows what the register saves and removes.
TEST_P(RegisterTest, TheTreeCountsFollowASaveAndARemoval)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Tủ"), branch1);
    zxMain main;
    attachCommandCenter(main);
    main.show();
    NavigationTree *tree = main.tree(TreeMode::Store);
    // A node's caption ends with the branch's asset count in brackets.
    const auto caption = [&] { return NavigationTree::nodeText(tree->findUnit(branch1)); };
    ASSERT_TRUE(caption().endsWith(QStringLiteral(" (1)"))) << caption().toStdString();
    auto *w = new frmKho;
    w->setVmaDV(QString::number(branch1));
    w->load();
    main.showChild(w);
    zxSheet &g = *w->grid();
    w->doToolBar(QStringLiteral("new"), false);
    g.endEdit();
    // rows() − 1 is the new row, the one just above the total row.
    const int r = g.rows() - 1;
    g.editText(r, frmKho::ColCode, QStringLiteral("A02"));
    g.editText(r, frmKho::ColName, QStringLiteral("Bàn"));
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" (2)"))) << caption().toStdString();

    // Row 1 is the new A02, since Bàn sorts before Tủ. After its removal one asset is left and the
    // caption drops back to (1).
    g.selectCell(1, frmKho::ColName);
    t->messages->answerYes();
    w->doToolBar(QStringLiteral("del"), false);
    EXPECT_EQ(
        t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeVatTu WHERE MaDV = ?"), {QString::number(branch1)}).toInt(),
        1);
    EXPECT_TRUE(caption().endsWith(QStringLiteral(" (1)"))) << caption().toStdString();
}

// Two seats save the same new code at once: the program's own check passed on both, the
// database's unique index stops the second. Simulated on the embedded database with a trigger that
// registers the code between the check and the insert.
TEST(RegisterRace, DuplicateCaughtByTheDatabaseGivesTheSameMessageAndSavesNothing)
{
    TestSession t;
    // One store branch inserted by hand, as the fixture's addUnit would insert it.
    t.exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho', 0, 0, 1)"));
    const QString branch = t.scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
    t.session.treeMode = TreeMode::Store;
    frmKho w;
    w.setVmaDV(branch);
    w.load();
    zxSheet &g = *w.grid();
    // Two new rows, B01 then R01, each appended just above the total row.
    for (const QString &code : {QStringLiteral("B01"), QStringLiteral("R01")}) {
        w.doToolBar(QStringLiteral("new"), false);
        g.endEdit();
        const int r = g.rows() - 1;
        g.editText(r, frmKho::ColCode, code);
        g.editText(r, frmKho::ColName, QStringLiteral("Tài sản ") + code);
    }
    // The trigger fires only for R01 and writes an R01 first, so the grid's own insert of R01 then
    // breaks the unique index.
    t.exec(QStringLiteral("CREATE TRIGGER other_seat BEFORE INSERT ON udeVatTu WHEN NEW.MaVt = 'R01' "
                          "BEGIN INSERT INTO udeVatTu (MaVt, TenVT) VALUES ('R01', 'chỗ khác'); END"));
    w.doToolBar(QStringLiteral("save"), false);
    // The database's refusal is reported with the same message as the program's own duplicate
    // check.
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Mã <<R01>> đã tồn tại, không lưu được.")});
    // Zero rows: B01 and the trigger's row are undone along with the failed insert, so this save
    // is all or nothing too.
    EXPECT_EQ(t.count(QStringLiteral("udeVatTu")), 0);
    EXPECT_TRUE(g.rowChanged(1));
    // The row has no ID and stays changed, ready to save again.
    EXPECT_EQ(g.rowData(1), 0);
}

} // namespace qlts::test
