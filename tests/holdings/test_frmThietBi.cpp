/*
 * Tests the holdings window frmThietBi for one staff unit. It covers the in-use, allocated and
 * recalled views, the person filter, barcode counting, storing a stock check (including refused
 * counts and lines another seat changed), label queuing, class and room nodes, repairs and new
 * vouchers. SetUp seeds one allocation voucher with three lines and a recall voucher that takes
 * both printers back. open() builds, loads, shows and activates the window so that key clicks and
 * focus checks reach it. Tests drive the window through tools named by strings and read the grid
 * through shownColumn and rowOf.
 */
#include "HoldingFixture.h"

#include "grid/zxControls.h"
#include "holdings/HoldingStore.h"
#include "holdings/frmThietBi.h"
#include "holdings/frmbaoHanh.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace qlts::test {

// Unit "Phòng Tài vụ" of the staff tree: GV01 was given 2 printers and had both taken back, holds
// a desk; GV02 holds 3 chairs.
class HoldingsWindowTest : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        addAsset(QStringLiteral("MI01"), QStringLiteral("Máy in"));
        addAsset(QStringLiteral("BA01"), QStringLiteral("Bàn"));
        addAsset(QStringLiteral("GH01"), QStringLiteral("Ghế"));
        allocation = addVoucher(QStringLiteral("1/CP"), true,
                                {{QStringLiteral("MI01"), 2, QStringLiteral("GV01")},
                                 {QStringLiteral("BA01"), 1, QStringLiteral("GV01")},
                                 {QStringLiteral("GH01"), 3, QStringLiteral("GV02")}});
        // The recall takes back both printers, so MI01 drops out of the in-use view but stays in
        // the allocated one and still counts in the total.
        addVoucher(QStringLiteral("1/TH"), false, {{QStringLiteral("MI01"), 2, QStringLiteral("GV01")}});
    }
    void TearDown() override
    {
        w.reset();
        // Repair dialogs are separate top-level windows; the loop deletes them one by one until
        // none is left.
        while (auto *dialog = openTopLevel<frmbaoHanh>())
            delete dialog;
        HoldingTest::TearDown();
    }
    frmThietBi &open()
    {
        w = std::make_unique<frmThietBi>();
        // In every test the holder is set before load, and load fills the grid for that holder.
        w->setVmaLop(unit);
        w->load();
        w->show();
        w->activateWindow();
        // Waits for activation so later key clicks and focus checks reach this window. A timeout
        // is recorded as a failure, but open still returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    zxSheet &grid() { return *w->grid(); }
    int rowOf(const QString &code)
    {
        // Searches from row 1 and stops before the last row, which is the total row. It gives 0
        // when the code is not listed.
        for (int r = 1; r < grid().rows(); ++r) {
            if (grid().cellText(r, frmThietBi::ColCode) == code)
                return r;
        }
        return 0;
    }
    void scan(const QString &code)
    {
        // The box is cleared first so that consecutive codes do not run together; Return submits
        // the code.
        w->scanBox()->clear();
        QTest::keyClicks(w->scanBox(), code);
        QTest::keyClick(w->scanBox(), Qt::Key_Return);
    }

    qint64 allocation = 0;
    std::unique_ptr<frmThietBi> w;
};

TEST_P(HoldingsWindowTest, InUseHidesWhatIsNoLongerHeldAndKeepsOrdinalsAndTotals)
{
    frmThietBi &win = open();
    zxSheet &g = grid();
    EXPECT_EQ(shownColumn(g, frmThietBi::ColCode), (QStringList{"BA01", "GH01", ""}));
    // Ordinals number only the shown rows, so the desk and chairs are 1 and 2. The total row's
    // ordinal is a single space.
    EXPECT_EQ(shownColumn(g, frmThietBi::ColOrdinal), (QStringList{"1", "2", " "}));
    EXPECT_EQ(shownColumn(g, frmThietBi::ColPerson), (QStringList{"Nguyễn Văn An", "Trần Thị Bình", ""}));
    EXPECT_EQ(g.cellText(g.rows(), frmThietBi::ColDate), QStringLiteral("Tổng cộng:"));
    // 1 desk + 3 chairs + the 2 hidden printers = 6, so hiding a row does not remove it from the
    // total.
    EXPECT_EQ(g.cellText(g.rows(), frmThietBi::ColQuantity), QStringLiteral("6")); // the hidden 2 count
    EXPECT_EQ(g.title, QStringLiteral("Phòng Tài vụ"));

    struct Case {
        QRadioButton *option;
        QStringList codes;
        QStringList ordinals;
    };
    // The allocated view shows all three lines in voucher order, the recalled view only the
    // printers, and the in-use view then restores the first list with fresh ordinals.
    const QList<Case> cases = {
        {win.allocatedOption(), {"BA01", "MI01", "GH01", ""}, {"1", "2", "3", " "}},
        {win.recalledOption(), {"MI01", ""}, {"1", " "}},
        {win.inUseOption(), {"BA01", "GH01", ""}, {"1", "2", " "}},
    };
    for (const Case &c : cases) {
        // Labels any failure with the option's caption so each case can be told apart.
        SCOPED_TRACE(c.option->text().toStdString());
        QTest::mouseClick(c.option, Qt::LeftButton);
        EXPECT_EQ(shownColumn(g, frmThietBi::ColCode), c.codes);
        EXPECT_EQ(shownColumn(g, frmThietBi::ColOrdinal), c.ordinals);
    }
}

TEST_P(HoldingsWindowTest, ThePersonFilterListsTheUnitsStaffAndNarrowsTheList)
{
    frmThietBi &win = open();
    zxTxCombo &filter = *win.personFilter();
    // Three entries: the first, keyless "every person" entry, then the unit's two staff. Each
    // entry's text is the name and the birth date joined by a tab, and its key is the staff code.
    ASSERT_EQ(filter.listCount(), 3);
    EXPECT_EQ(filter.itemText(1), QStringLiteral("Nguyễn Văn An\t01/01/1980"));
    EXPECT_EQ(filter.itemKey(2), QStringLiteral("GV02"));
    filter.setFocus();
    // Two Down presses move from the "every person" entry to GV02, which leaves only GV02's chairs
    // shown.
    QTest::keyClick(&filter, Qt::Key_Down);
    QTest::keyClick(&filter, Qt::Key_Down);
    EXPECT_EQ(shownColumn(grid(), frmThietBi::ColCode), (QStringList{"GH01", ""}));
}

TEST_P(HoldingsWindowTest, ScanningCountsInYellowAndStoringMarksDifferencesRed)
{
    open();
    zxSheet &g = grid();
    // Matching ignores case, so three spellings of BA01 count the desk three times and gh01 counts
    // the chairs three times. The unknown XX99 changes no row and, as the end of the test shows,
    // raises no message.
    for (const char *code : {"ba01", "BA01", "Ba01", "gh01", "gh01", "gh01", "XX99"})
        scan(QString::fromLatin1(code));
    const int desk = rowOf(QStringLiteral("BA01"));
    const int chairs = rowOf(QStringLiteral("GH01"));
    EXPECT_EQ(g.cellText(desk, frmThietBi::ColCounted), QStringLiteral("3"));
    EXPECT_EQ(g.cellText(chairs, frmThietBi::ColCounted), QStringLiteral("3"));
    // A counted row's name cell gets the background the test name calls yellow, and its count gets
    // text colour 0xFFFFFF.
    EXPECT_EQ(g.cellBackColor(desk, frmThietBi::ColName), 0xFFFF);
    EXPECT_EQ(g.cellForeColor(desk, frmThietBi::ColCounted), 0xFFFFFF);
    // After scanning, the current row is the line scanned last, and focus stays in the scan box
    // for the next code.
    EXPECT_EQ(g.row(), chairs);
    EXPECT_TRUE(w->scanBox()->hasFocus());

    w->clickTool(QStringLiteral("kiem"));
    // Storing compares the count with the quantity held. The desk (1 held, 3 counted) gets 255,
    // the colour the test name calls red; the chairs (3 held, 3 counted) get -1.
    EXPECT_EQ(g.cellForeColor(desk, frmThietBi::ColCounted), 255); // 1 handed over, 3 counted
    EXPECT_EQ(g.cellForeColor(chairs, frmThietBi::ColCounted), -1);
    // The count is written to the SLKiemkho field of the desk's voucher line.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"),
                        {lineId(allocation, QStringLiteral("BA01"))})
                  .toDouble(),
              3);
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

// A count is never below 0: a list that holds one (a count read from an older program) is not
// stored, nor is a count the store is handed.
TEST_P(HoldingsWindowTest, ACountBelowZeroIsNotStored)
{
    open();
    zxSheet &g = grid();
    const int desk = rowOf(QStringLiteral("BA01"));
    scan(QStringLiteral("BA01"));
    // Clearing here means last() must be the refusal and not anything the scan raised.
    t->messages->clear();
    // Writing the cell directly skips the checks on a typed edit, as a count loaded from older
    // data would.
    g.setCellText(desk, frmThietBi::ColCounted, QStringLiteral("-2"));
    w->clickTool(QStringLiteral("kiem"));
    // The grid refusal names the grid row of the bad count.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dòng %1: số lượng kiểm kho không được nhỏ hơn 0.").arg(desk));
    const qint64 line = lineId(allocation, QStringLiteral("BA01"));
    EXPECT_TRUE(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"), {line}).isNull());

    // The store function is also called directly. Its error numbers the line by its position in
    // the list it was handed (1), not by the grid row.
    const auto stored =
        storeStockCounts(t->db(), {StockCount{.lineId = line, .counted = -1, .note = {}, .person = {}, .version = 0}});
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().text, QStringLiteral("Dòng 1: số lượng kiểm kho không được nhỏ hơn 0."));
    EXPECT_TRUE(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"), {line}).isNull());
}

// Typed into "SL kiểm kho", a minus or half a desk is refused on its row and the cell keeps its count.
TEST_P(HoldingsWindowTest, ACountTypedBelowZeroOrAsAFractionOfAPieceIsRefusedOnItsRow)
{
    open();
    zxSheet &g = grid();
    const int desk = rowOf(QStringLiteral("BA01"));
    scan(QStringLiteral("BA01"));
    // Keeps the count left by one scan to compare with the cell after each refusal.
    const QString counted = g.cellText(desk, frmThietBi::ColCounted);
    const struct {
        const char *typed;
        QString message;
    } cases[] = {
        {"-2", QStringLiteral("Dòng %1: số lượng kiểm kho không được nhỏ hơn 0.").arg(desk)},
        {"0,5", QStringLiteral("Dòng %1: số lượng kiểm kho phải là số nguyên (đơn vị tính <<Bộ>>).").arg(desk)},
    };
    for (const auto &c : cases) {
        t->messages->clear();
        g.setFocus();
        g.selectCell(desk, frmThietBi::ColCounted);
        // The first character starts the cell editor, and the rest of the text is typed into that
        // editor. "0,5" uses a comma decimal to mean half a piece.
        QTest::keyClick(&g, c.typed[0]);
        QWidget *editor = g.indexWidget(g.currentIndex());
        ASSERT_NE(editor, nullptr) << c.typed;
        QTest::keyClicks(editor, QString::fromLatin1(c.typed + 1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the commit and its message run before the checks.
        QApplication::processEvents();
        EXPECT_EQ(t->messages->texts(), QStringList{c.message}) << c.typed;
        EXPECT_EQ(g.cellText(desk, frmThietBi::ColCounted), counted) << c.typed;
    }
}

// Another seat changes a line after the list was read: the stock check writes the other lines,
// keeps what was counted on that one and names it; Yes reads the list again.
TEST_P(HoldingsWindowTest, AStockCheckOverALineAnotherSeatChangedNamesItAndWritesTheRest)
{
    open();
    zxSheet &g = grid();
    // Raising RowVer stands for another seat changing the desk line after this window read the
    // list.
    t->exec(QStringLiteral("UPDATE udeCapPhatCT SET GhiChu = 'đã chuyển phòng', RowVer = RowVer + 1 WHERE ID = ?"),
            {lineId(allocation, QStringLiteral("BA01"))});
    for (const char *code : {"BA01", "GH01"})
        scan(QString::fromLatin1(code));
    t->messages->clear();
    // Answering No keeps the list on screen with what was counted.
    t->messages->answerNo();
    w->clickTool(QStringLiteral("kiem"));
    EXPECT_EQ(t->messages->last(),
              QStringLiteral("Các dòng sau đã được người khác thay đổi sau khi bạn đọc danh sách nên chưa được lưu:\n"
                             "BA01 - ")
                  + g.cellText(rowOf(QStringLiteral("BA01")), frmThietBi::ColName)
                  + QStringLiteral("\nĐọc lại danh sách (bỏ những gì bạn đã nhập trên các dòng này)?"));
    // The changed desk line is not written, but the chairs line gets its count of 1 from the
    // single scan.
    EXPECT_TRUE(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"),
                          {lineId(allocation, QStringLiteral("BA01"))})
                    .isNull());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SLKiemkho FROM udeCapPhatCT WHERE ID = ?"),
                        {lineId(allocation, QStringLiteral("GH01"))})
                  .toDouble(),
              1);
    // The desk keeps its scanned 1 on screen, since the list was not read again.
    EXPECT_EQ(g.cellText(rowOf(QStringLiteral("BA01")), frmThietBi::ColCounted), QStringLiteral("1"));

    // Yes reads the list again, which brings in the other seat's note and drops the desk's typed
    // count.
    t->messages->answerYes();
    w->clickTool(QStringLiteral("kiem"));
    EXPECT_EQ(g.cellText(rowOf(QStringLiteral("BA01")), frmThietBi::ColNote), QStringLiteral("đã chuyển phòng"));
}

TEST_P(HoldingsWindowTest, APersonChosenInTheGridIsStoredWithTheStockCheck)
{
    frmThietBi &win = open();
    zxSheet &g = grid();
    const int desk = rowOf(QStringLiteral("BA01"));
    clickCell(g, desk, frmThietBi::ColPerson);
    // F4 opens the person editor on the cell. Unlike the filter, it lists only the two staff, with
    // no "every person" entry, and starts on the row's current person.
    QTest::keyClick(&g, Qt::Key_F4);
    zxTxCombo &list = *win.personEditor();
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.listCount(), 2);
    EXPECT_EQ(list.text(), QStringLiteral("Nguyễn Văn An"));
    // Down moves to GV02; the cell shows the name and keeps the staff code in its tag.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(g.cellText(desk, frmThietBi::ColPerson), QStringLiteral("Trần Thị Bình"));
    EXPECT_EQ(g.cellTag(desk, frmThietBi::ColPerson), QStringLiteral("GV02"));
    QApplication::processEvents();
    // After a person is chosen, focus goes back to the scan box.
    EXPECT_EQ(win.focusWidget(), win.scanBox());

    // The stock check also stores the chosen person's code in the line's MaCN field.
    win.clickTool(QStringLiteral("kiem"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaCN FROM udeCapPhatCT WHERE ID = ?"),
                        {lineId(allocation, QStringLiteral("BA01"))})
                  .toString(),
              QStringLiteral("GV02"));
}

TEST_P(HoldingsWindowTest, AClassWithoutItsTrainingDatabaseListsItsLinesWithNobodyToFilter)
{
    const QString classCode = QStringLiteral("CNTT2024A1");
    // A kind 3 voucher held by a class code, with a person code that is not among the staff.
    addVoucher(QStringLiteral("3/CP"), true, {{QStringLiteral("GH01"), 5, QStringLiteral("SV0001")}}, classCode, 3);
    chooseNode(TreeMode::YearClass, classCode, QStringLiteral("Lớp CNTT 2024 A1"));
    t->session.classCode = classCode;
    // The window is loaded without being shown; these checks need only the loaded data.
    w = std::make_unique<frmThietBi>();
    w->setVmaLop(classCode);
    w->load();
    // With no training database to list names from, the filter holds only its "every person"
    // entry. The line is still listed and keeps the raw person code in its tag, and no message is
    // raised.
    EXPECT_EQ(w->personFilter()->listCount(), 1); // "every person" only
    EXPECT_EQ(shownColumn(grid(), frmThietBi::ColCode), (QStringList{"GH01", ""}));
    EXPECT_EQ(grid().cellTag(1, frmThietBi::ColPerson), QStringLiteral("SV0001"));
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

TEST_P(HoldingsWindowTest, ChosenLinesGoToTheLabelQueueWithTheirHolder)
{
    open();
    zxSheet &g = grid();
    clickCell(g, rowOf(QStringLiteral("BA01")), frmThietBi::ColName);
    const QPoint centre = g.cellRectPixels(rowOf(QStringLiteral("GH01")), frmThietBi::ColName).center();
    // A control-click adds the chairs row to the selection, so two lines are chosen.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, g.viewport()->mapFrom(w.get(), centre));
    // "chonin" queues each chosen line in InMaVach with its quantity, the holder's name and the
    // person's name.
    w->clickTool(QStringLiteral("chonin"));
    auto q = t->db().query(QStringLiteral("SELECT MaVT, SoLuong, DonVi, CaNhan FROM InMaVach ORDER BY MaVT"));
    ASSERT_TRUE(q);
    QStringList queued;
    while (q->next())
        queued << QStringList{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                              q->value(3).toString()}
                      .join(QLatin1Char('|'));
    EXPECT_EQ(queued,
              (QStringList{QStringLiteral("BA01|1|Phòng Tài vụ|Nguyễn Văn An"),
                           QStringLiteral("GH01|3|Phòng Tài vụ|Trần Thị Bình")}));
}

TEST_P(HoldingsWindowTest, TheRoomTreeHidesThePersonColumnAndFilter)
{
    const QString room = QString::number(addUnit(QStringLiteral("Phòng 101"), 4));
    // A room voucher line with no person; the room is added with unit kind 4.
    addVoucher(QStringLiteral("2/CP"), true, {{QStringLiteral("BA01"), 4, QString()}}, room, 2);
    chooseNode(TreeMode::Room, room, QStringLiteral("Phòng 101"));
    w = std::make_unique<frmThietBi>();
    w->setVmaLop(room);
    w->load();
    w->show();
    // The room tree hides the person column and the person filter. The quantity column shows the
    // line's 4 and a total of 4.
    EXPECT_FALSE(grid().columnVisible(frmThietBi::ColPerson));
    EXPECT_FALSE(w->personFilter()->isVisible());
    EXPECT_EQ(shownColumn(grid(), frmThietBi::ColQuantity), (QStringList{"4", "4"}));
}

TEST_P(HoldingsWindowTest, ARepairUnderTheHolderSetsTheLinesConditionAndTheNewestWins)
{
    // Both repairs carry the same default date; the second one added (TT03) is the one that sets
    // the desk's condition.
    addRepair(QStringLiteral("BA01"), allocation, QStringLiteral("TT01"));
    addRepair(QStringLiteral("BA01"), allocation, QStringLiteral("TT03"));
    open();
    zxSheet &g = grid();
    EXPECT_EQ(g.cellTag(rowOf(QStringLiteral("BA01")), frmThietBi::ColCondition), QStringLiteral("TT03"));
    // The chairs have no repair, so they keep the TT01 from their voucher line.
    EXPECT_EQ(g.cellTag(rowOf(QStringLiteral("GH01")), frmThietBi::ColCondition), QStringLiteral("TT01"));

    // "bh" on the chairs records a repair under the voucher they are held by.
    clickCell(g, rowOf(QStringLiteral("GH01")), frmThietBi::ColName);
    // "bh" on the current row opens the repair dialog with that row's holder and person filled in.
    w->clickTool(QStringLiteral("bh"));
    frmbaoHanh *dialog = w->repairDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->holderLabel()->text(), QStringLiteral("Phòng Tài vụ"));
    EXPECT_EQ(dialog->personLabel()->text(), QStringLiteral("Trần Thị Bình"));
    dialog->conditionAfterList()->setListIndex(dialog->conditionAfterList()->findText(QStringLiteral("Hỏng")));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The saved repair points at the allocation voucher that holds the chairs.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT IDCP FROM udeSua WHERE MaVT = 'GH01'")).toLongLong(), allocation);
    dialog->close();
    // "doc" reads the list again, so the chairs show the condition chosen in the dialog.
    w->clickTool(QStringLiteral("doc"));
    EXPECT_EQ(g.cellTag(rowOf(QStringLiteral("GH01")), frmThietBi::ColCondition), QStringLiteral("TT03"));
}

TEST_P(HoldingsWindowTest, NewVouchersAreForTheHolderAndTheLinesPerson)
{
    TestCommandCenter center;
    t->messages->clear();
    QVariantMap handed;
    QPointer<QWidget> made;
    // For this scope, the frmCapPhat factory is replaced by one that records its parameters and
    // returns a plain widget.
    ScopedWindowFactory voucher(QStringLiteral("frmCapPhat"), [&](const QVariantMap &p) -> QWidget * {
        handed = p;
        made = new QWidget;
        return made;
    });
    open();
    clickCell(grid(), rowOf(QStringLiteral("GH01")), frmThietBi::ColName);
    // "thu" asks for a new recall voucher, hence LoaiCapPhat false and DocPhieu 0. It passes the
    // staff tree mode and, in CapChoCN, the holder unit and the row's person.
    w->clickTool(QStringLiteral("thu"));
    EXPECT_EQ(handed.value(QStringLiteral("LoaiCapPhat")), QVariant(false));
    EXPECT_EQ(handed.value(QStringLiteral("DocPhieu")).toInt(), 0);
    EXPECT_EQ(handed.value(QStringLiteral("VsTreeMode")).toString(), QStringLiteral("canbo"));
    EXPECT_EQ(handed.value(QStringLiteral("CapChoCN")).toStringList(), (QStringList{unit, QStringLiteral("GV02")}));
    // QPointer becomes null if the widget was already destroyed, so this delete is harmless either
    // way.
    delete made;
}

QLTS_ON_ALL_BACKENDS(HoldingsWindowTest);

} // namespace qlts::test
