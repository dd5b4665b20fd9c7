#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "support/ScriptedMessages.h"
#include "support/Typing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

// The asset-register shape: code (unique), name, unit (list), quantity, in-use date, a check
// column, a read-only amount and a mark column.
class GridTest : public ::testing::Test {
protected:
    QWidget window;
    zxSheet *grid = nullptr;
    QStringList events;

    void SetUp() override
    {
        window.resize(900, 400);
        grid = new zxSheet(&window);
        grid->setGeometry(10, 20, 880, 360);
        grid->addColumn("MaVt", "Mã ", 5, SheetAlign::Center, -1, 60, true, 0, {}, 102, SheetType::Text, 10, true);
        grid->addColumn("TenVT", "Tên tài sản", 5, SheetAlign::Left, -1, 150);
        grid->addColumn("DVT", "ĐVT", 5, SheetAlign::Center, -1, 60, true, 0, {}, 102, SheetType::List);
        grid->addColumn("SoLuong", "Số lượng", 5, SheetAlign::Right, -1, 80, true, 0, NumberMask, 102,
                        SheetType::Number);
        grid->addColumn("NgaySD", "Ngày sử dụng", 5, SheetAlign::Center, -1, 90, true, 0, {}, 102, SheetType::Date);
        grid->addColumn("chon", "Chọn", 5, SheetAlign::Center, -1, 40, true, 0, {}, 102, SheetType::Check);
        grid->addColumn("TT", "Thành tiền", 5, SheetAlign::Right, -1, 90, true, 0, NumberMask, 102,
                        SheetType::ReadOnlyNumber);
        grid->addColumn("mark", "Đánh dấu", 5, SheetAlign::Center, -1, 40, true, 0, {}, 102, SheetType::Mark);
        grid->setRedraw(false);
        for (const QString code : {"A01", "A02", "A03"}) {
            const int r = grid->addRow(-1, code, 1);
            grid->setCellText(r, 1, code);
            grid->setCellText(r, 2, "Máy " + code);
        }
        grid->setRedraw(true);
        QObject::connect(grid, &zxSheet::dropDown, grid,
                         [this](int r, int c) { events << QString("dropDown %1,%2").arg(r).arg(c); });
        QObject::connect(grid, &zxSheet::afterEdit, grid,
                         [this](int r, int c) { events << QString("afterEdit %1,%2").arg(r).arg(c); });
        QObject::connect(grid, &zxSheet::duplicateValue, grid, [this](int r, int c, int other) {
            events << QString("duplicate %1,%2 of %3").arg(r).arg(c).arg(other);
        });
        window.show();
        QApplication::processEvents();
    }

    QRect cellOnScreen(int row, int col) { return grid->visualRect(grid->model()->index(row - 1, col - 1)); }
    // A session whose messages the test reads.
    test::ScriptedMessages *recordMessages()
    {
        session = std::make_unique<Session>();
        auto messages = std::make_unique<test::ScriptedMessages>();
        test::ScriptedMessages *shown = messages.get();
        session->helper = std::make_unique<HelperService>(std::move(messages));
        return shown;
    }
    std::unique_ptr<Session> session;
    void clickCell(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cellOnScreen(row, col).center());
    }
};

} // namespace

TEST_F(GridTest, CheckBoxTogglesBetweenOneAndZeroAndMarksTheRowChanged)
{
    clickCell(2, 6);
    EXPECT_EQ(grid->cellText(2, 6), "1");
    EXPECT_TRUE(grid->rowChanged(2));
    EXPECT_FALSE(grid->rowChanged(1));
    clickCell(2, 6);
    EXPECT_EQ(grid->cellText(2, 6), "0");
    grid->selectCell(1, 6);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->cellText(1, 6), "1");
    EXPECT_EQ(events, QStringList({"afterEdit 2,6", "afterEdit 2,6", "afterEdit 1,6"}));
}

TEST_F(GridTest, DateAndListColumnsRaiseDropDownInsteadOfAnEditor)
{
    grid->setCellEditing(2, 3);
    EXPECT_FALSE(grid->isEditing());
    grid->selectCell(3, 5);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(events, QStringList({"dropDown 2,3", "dropDown 3,5"}));
}

TEST_F(GridTest, ReadOnlyTypesAndANonEditableGridRefuseEditing)
{
    for (int col : {7, 8}) {
        grid->setCellEditing(1, col);
        EXPECT_FALSE(grid->isEditing()) << col;
        EXPECT_FALSE(grid->editText(1, col, "5")) << col;
    }
    grid->setCellEditing(1, 2);
    EXPECT_TRUE(grid->isEditing());
    grid->endEdit();

    grid->setEditable(false);
    grid->setCellEditing(1, 2);
    EXPECT_FALSE(grid->isEditing());
    clickCell(1, 6);
    EXPECT_EQ(grid->cellText(1, 6), "");
    grid->setCellEditing(1, 3);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(GridTest, TypingIntoACellStoresTheTextAndRaisesTheEditEvents)
{
    grid->selectCell(2, 2);
    QTest::keyClick(grid, 'B'); // the first key opens the editor
    ASSERT_TRUE(grid->isEditing());
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "an");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits on the next turn of the loop
    EXPECT_EQ(grid->cellText(2, 2), "Ban");
    EXPECT_TRUE(grid->rowChanged(2));
    EXPECT_EQ(events, QStringList({"afterEdit 2,2"}));
}

TEST_F(GridTest, EndEditKeepsWhatWasTypedAndClosesTheEditor)
{
    grid->setCellEditing(1, 4);
    ASSERT_TRUE(grid->isEditing());
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "x1500"); // the number editor refuses letters
    grid->endEdit();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(1, 4), "1500");
    EXPECT_EQ(grid->cellFormattedText(1, 4), "1 500");
}

TEST_F(GridTest, BeforeEditCancelAndValidateTextRewrite)
{
    QObject::connect(grid, &zxSheet::beforeEdit, grid, [](int, int col, bool &cancel) { cancel = col == 1; });
    QObject::connect(grid, &zxSheet::validateText, grid,
                     [](int, int, const QString &text, QString &newText) { newText = text.toUpper(); });
    grid->setCellEditing(1, 1);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_TRUE(grid->editText(1, 2, "ghế"));
    EXPECT_EQ(grid->cellText(1, 2), "GHẾ");
}

TEST_F(GridTest, DuplicateInAUniqueColumnIsReportedWithTheOtherRow)
{
    grid->editText(3, 1, "a01");
    grid->editText(2, 2, "Máy A01"); // not a unique column
    EXPECT_EQ(events, QStringList({"duplicate 3,1 of 1", "afterEdit 3,1", "afterEdit 2,2"}));
    EXPECT_EQ(grid->cellText(3, 1), "a01"); // the window decides what to do
}

TEST_F(GridTest, MaximumLengthCutsTypedText)
{
    grid->editText(1, 1, "ABCDEFGHIJKLMN");
    EXPECT_EQ(grid->cellText(1, 1), "ABCDEFGHIJ");
}

TEST_F(GridTest, DownOnTheLastFilledRowAddsARowBeforeTheTotal)
{
    const int total = grid->addRow(-1, "", 0);
    grid->setCellDisplayText(total, 2, "Tổng cộng:");
    grid->setKeepLastRow(true);
    grid->selectCell(3, 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->rowKey(4), "");
    EXPECT_EQ(grid->rowData(4), 0);
    EXPECT_EQ(grid->cellFormattedText(5, 2), "Tổng cộng:");
    // The new row is empty: another Down adds nothing.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rows(), 5);
    // The total row takes no edits.
    EXPECT_FALSE(grid->editText(5, 2, "x"));
}

TEST_F(GridTest, MergeMarkerSpansColumnsOnScreen)
{
    grid->setCell(2, 2, "Nhóm máy", 262176, -1, 12632256, -1, std::nullopt, 0, 1003);
    EXPECT_EQ(grid->columnSpan(1, 1), 3);
    EXPECT_EQ(grid->columnSpan(0, 1), 1);
    grid->setSortKeys(1, 1, 2, 0);
    grid->sort(); // the merged row moves: its span follows it
    EXPECT_EQ(grid->rowKey(2), "A02");
    grid->setSortKeys(1, 1, 1, 0);
    grid->sort();
    EXPECT_EQ(grid->columnSpan(1, 1), 3);
}

TEST_F(GridTest, OutlineParentCollapsesOnItsBox)
{
    grid->setCellIndent(2, 1, 16);
    grid->setCellIndent(3, 1, 16);
    grid->setOutlineMode(true);
    const QRect first = cellOnScreen(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 5, first.center().y()));
    EXPECT_TRUE(grid->rowCollapsed(1));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    grid->selectCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

TEST_F(GridTest, MarkedRowsFollowTheSelectionAndSurviveSorting)
{
    clickCell(1, 2);
    clickCell(3, 2, Qt::ControlModifier);
    EXPECT_TRUE(grid->rowSelected(1));
    EXPECT_FALSE(grid->rowSelected(2));
    EXPECT_TRUE(grid->rowSelected(3));
    grid->setSortKeys(1, 1, 2, 0);
    grid->sort(); // A03 A02 A01
    EXPECT_TRUE(grid->rowSelected(1));
    EXPECT_TRUE(grid->selectionModel()->rowIntersectsSelection(0, {}));
    EXPECT_FALSE(grid->selectionModel()->rowIntersectsSelection(1, {}));
}

TEST_F(GridTest, CurrentCellAndCellRectInTwipsOfTheParent)
{
    grid->selectCell(3, 2);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 2);
    int left = 0, top = 0, width = 0, height = 0;
    grid->cellRect(3, 2, left, top, width, height);
    const QRect px = grid->cellRectPixels(3, 2);
    const int tpp = grid->twipsPerPixel();
    EXPECT_NEAR(px.width(), 150, 1); // less the grid line
    EXPECT_EQ(width, px.width() * tpp);
    EXPECT_EQ(left, px.left() * tpp);
    EXPECT_GT(px.left(), 10 + 60); // right of the grid's left edge and of column 1
    EXPECT_GT(px.top(), 20);
    grid->clear();
    EXPECT_EQ(grid->row(), 0);
}

TEST_F(GridTest, HiddenColumnsAndWidthsReachTheView)
{
    grid->setColumnVisible("TenVT", false);
    EXPECT_TRUE(grid->isColumnHidden(1));
    grid->setColumnWidth("MaVt", 123);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 123);
    grid->horizontalHeader()->resizeSection(3, 77); // the user drags a border
    EXPECT_EQ(grid->columnWidth(4), 77);
    grid->setColumnOrder({2, 1, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 1);
}

TEST_F(GridTest, AutoFitWidensToTheLongestShownText)
{
    grid->setCellText(2, 2, QString(60, QChar('W')));
    grid->autoFitColumn("TenVT");
    const int w = grid->columnWidth(2);
    EXPECT_GE(w, QFontMetrics(grid->font()).horizontalAdvance(QString(60, QChar('W'))));
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), w);
}

TEST_F(GridTest, FindColumnOpensTheFindBarAndFindsInThatColumn)
{
    grid->setFindColumn(2);
    auto *edit = grid->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, "a03");
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(grid->findNext("máy"), 1); // wraps round
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(GridTest, CopyToClipboardPutsTheShownGrid)
{
    grid->setCellText(1, 4, "12000000");
    for (int c = 3; c <= 8; ++c)
        grid->setColumnVisible(c, c == 4);
    grid->copyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Mã \tTên tài sản\tSố lượng\r\nA01\tMáy A01\t12 000 000\r\nA02\tMáy A02\t\r\nA03\tMáy A03\t\r\n");
}

TEST_F(GridTest, RefusedNoticesKeepTheRowAndTheColumnOrder)
{
    bool refuse = true;
    QList<int> asked;
    QObject::connect(grid, &zxSheet::beforeRowRemove, grid, [&](int row, bool &cancel) {
        asked << row;
        cancel = refuse;
    });
    QObject::connect(grid, &zxSheet::beforeColumnMove, grid, [&](int col, bool &cancel) {
        asked << -col;
        cancel = refuse;
    });
    grid->selectCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->rows(), 3);
    grid->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(grid->columnOrder().first(), 1);
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 0);

    refuse = false;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->rowKey(2), "A03");
    grid->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(grid->columnOrder().mid(0, 3), (QVector<int>{2, 3, 1}));
    EXPECT_EQ(asked, (QList<int>{2, -1, 2, -1}));
}

TEST_F(GridTest, VerticalCaptionsStandUpright)
{
    // The caption's ink is wider than tall when lying, taller than wide when standing.
    grid->setHeaderHeight(120);
    grid->setColumnHeader(2, "Tên tài sản dài");
    const auto inkSize = [this] {
        QHeaderView *h = grid->horizontalHeader();
        const QImage img = h->grab(QRect(h->sectionViewportPosition(1) + 2, 2, h->sectionSize(1) - 4, 116)).toImage();
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    ink |= QRect(x, y, 1, 1);
        return ink.size();
    };
    const QSize lying = inkSize();
    grid->setHeaderVertical(1);
    const QSize standing = inkSize();
    EXPECT_GT(lying.width(), lying.height());
    EXPECT_GT(standing.height(), standing.width());
    grid->setHeaderVertical(0);
    grid->setColumnAlign(2, SheetAlign::Vertical); // one column only
    EXPECT_GT(inkSize().height(), inkSize().width());
}

TEST_F(GridTest, KeysOnCellsThatTakeNoTypingNeverMoveTheCursor)
{
    for (int r = 1; r <= 3; ++r)
        grid->setCellText(r, 7, QString::number(r * 100));
    grid->setCellText(1, 3, "Cái");
    grid->setCellText(2, 3, "Bộ");
    grid->setCellText(3, 3, "Chiếc");
    struct Case {
        int row;
        int col;
        const char *keys;
        QStringList events;
    };
    const Case cases[] = {
        {1, 7, "300", {}}, // read-only amount: "3" is how row 3's amount begins
        {1, 8, "1", {}}, // mark column
        {2, 3, "C", {"dropDown 2,3"}}, // list: asks for its list and stays on the row
    };
    for (const Case &c : cases) {
        events.clear();
        grid->selectCell(c.row, c.col);
        QTest::keyClicks(grid, c.keys);
        EXPECT_EQ(grid->row(), c.row) << c.col;
        EXPECT_EQ(grid->col(), c.col) << c.col;
        EXPECT_FALSE(grid->isEditing()) << c.col;
        EXPECT_EQ(events, c.events) << c.col;
    }
    EXPECT_EQ(grid->cellText(3, 7), "300");
    EXPECT_EQ(grid->cellText(2, 3), "Bộ");
    EXPECT_FALSE(grid->rowChanged(1) || grid->rowChanged(2) || grid->rowChanged(3));
}

TEST_F(GridTest, ADateTypedIntoADateCellIsStoredAndAnImpossibleOneRefused)
{
    test::ScriptedMessages *messages = recordMessages();
    struct Case {
        QString typed;
        QString stored;
        QStringList shown;
    };
    const QString refusal = "Ngày sử dụng (dòng 2): <<%1>> không phải là ngày (ngày/tháng/năm)";
    const Case cases[] = {
        {"15/03/2024", "15/03/2024", {}},
        {"5-3-24", "05/03/2024", {}},
        {"31/04/2024", "05/03/2024", {refusal.arg("31/04/2024")}},
        {"29/02/2023", "05/03/2024", {refusal.arg("29/02/2023")}},
        {"29/02/2024", "29/02/2024", {}},
    };
    for (const Case &c : cases) {
        messages->clear();
        grid->selectCell(2, 5);
        QTest::keyClick(grid, c.typed.at(0).toLatin1()); // no window places an editor: the cell's own opens
        ASSERT_TRUE(grid->isEditing()) << c.typed.toStdString();
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, c.typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits
        EXPECT_EQ(grid->cellText(2, 5), c.stored) << c.typed.toStdString();
        EXPECT_EQ(messages->texts(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(grid->row(), 2);
        // A refused date stays in its open editor for the clerk to correct.
        EXPECT_EQ(grid->isEditing(), !c.shown.isEmpty()) << c.typed.toStdString();
        if (grid->isEditing()) {
            EXPECT_EQ(editor->text(), c.typed);
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
    EXPECT_EQ(events.count("afterEdit 2,5"), 3); // refused dates raise no edit
}

// Tab walks the cells a clerk types into, row after row: past the read-only amount and the mark
// column, never onto the total row, and never round to row 1.
TEST_F(GridTest, TabAndShiftTabStopOnlyOnCellsThatTakeTyping)
{
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int col;
    };
    const auto walk = [this](int row, int col, std::initializer_list<Step> steps) {
        grid->selectCell(row, col);
        for (const Step &s : steps) {
            QTest::keyClick(grid, Qt::Key(s.key), s.modifiers);
            EXPECT_EQ(grid->row(), s.row) << row << "," << col << " key " << s.key;
            EXPECT_EQ(grid->col(), s.col) << row << "," << col << " key " << s.key;
        }
    };
    walk(1, 4,
         {{Qt::Key_Tab, {}, 1, 5},
          {Qt::Key_Tab, {}, 1, 6},
          {Qt::Key_Tab, {}, 2, 1},
          {Qt::Key_Tab, Qt::ShiftModifier, 1, 6},
          {Qt::Key_Backtab, {}, 1, 5}});
    walk(1, 1, {{Qt::Key_Backtab, {}, 1, 1}});

    // The last cell of the last row: a new row when the user may add rows and this one holds
    // something, otherwise the cursor stays.
    grid->setAllowUserAddRows(false);
    walk(3, 6, {{Qt::Key_Tab, {}, 3, 6}});
    grid->setAllowUserAddRows(true);
    walk(3, 6, {{Qt::Key_Tab, {}, 4, 1}});
    EXPECT_EQ(grid->rows(), 4);
    walk(4, 6, {{Qt::Key_Tab, {}, 4, 6}}); // an empty new row gets no second one
    EXPECT_EQ(grid->rows(), 4);

    // A kept total row is no stop.
    grid->setKeepLastRow(true);
    grid->setAllowUserAddRows(false);
    walk(3, 6, {{Qt::Key_Tab, {}, 3, 6}});
    EXPECT_EQ(grid->cellText(1, 1), "A01");
}

// A cell the window locks (a stored row's code) takes no typing and is no Tab stop either way; the
// same column of a row that is not locked still is.
TEST_F(GridTest, ALockedCellTakesNoTypingAndIsNoTabStop)
{
    grid->setCellLock([this](int row, int col) { return col == 1 && grid->rowData(row) > 0; });
    const int added = grid->appendUserRow();
    const auto at = [this] { return std::pair{grid->row(), grid->col()}; };
    grid->setFocus();
    grid->selectCell(1, 6);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(2, 2));
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(at(), std::pair(1, 6));
    grid->selectCell(3, 6);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(added, 1));

    grid->selectCell(2, 1);
    QTest::keyClick(grid, 'X');
    EXPECT_FALSE(grid->isEditing());
    EXPECT_FALSE(grid->editText(2, 1, "X"));
    EXPECT_EQ(grid->cellText(2, 1), "A02");
    EXPECT_TRUE(grid->editText(added, 1, "B01"));
    EXPECT_EQ(grid->cellText(added, 1), "B01");
}

// Typing with Tab between values: each value lands in the cell the cursor showed, the check cell
// takes Space, and the next row begins at its first cell.
TEST_F(GridTest, ValuesTypedWithTabLandInTheirOwnCells)
{
    test::ScriptedMessages *messages = recordMessages();
    grid->setFocus();
    grid->selectCell(1, 4);
    const auto type = [this](const QString &text) { test::typeAtFocus(window, text); };
    type("7");
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    type("01/02/2024");
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    type("B07");
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    type("Bàn học");
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->cellText(1, 4), "7");
    EXPECT_EQ(grid->cellText(1, 5), "01/02/2024");
    EXPECT_EQ(grid->cellText(1, 6), "1");
    EXPECT_EQ(grid->cellText(2, 1), "B07");
    EXPECT_EQ(grid->cellText(2, 2), "Bàn học");
    EXPECT_EQ(grid->cellText(1, 7), "");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
}

TEST_F(GridTest, TheDateBoxOverACellTakesTypedDatesAndOpensItsCalendarOnF4)
{
    test::ScriptedMessages *messages = recordMessages();
    zxLich box(&window);
    box.hide();
    connectOutsideEditors(*grid, nullptr, &box);
    QObject::connect(grid, &zxSheet::dropDown, grid, [&](int r, int c) {
        if (c == 5)
            showCalendar(*grid, r, c, box);
    });
    grid->setCellText(3, 5, "01/01/2020");
    grid->selectCell(3, 5);
    QTest::keyClick(grid, '1');
    ASSERT_TRUE(box.isVisible());
    EXPECT_FALSE(box.calendar()->isVisible()); // typing does not need the calendar
    ASSERT_EQ(window.focusWidget(), box.editor());
    EXPECT_EQ(box.dateText(), "1"); // the key that opened the box replaced its date
    QTest::keyClicks(box.editor(), "5/3/2024");
    QTest::keyClick(box.editor(), Qt::Key_Return);
    EXPECT_EQ(grid->cellText(3, 5), "15/03/2024");
    EXPECT_TRUE(grid->rowChanged(3));
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(grid->row(), 3);

    QTest::keyClick(grid, '3');
    QTest::keyClicks(box.editor(), "1/04/2024");
    QTest::keyClick(box.editor(), Qt::Key_Return);
    EXPECT_EQ(messages->texts(),
              QStringList{"Ngày sử dụng (dòng 3): <<31/04/2024>> không phải là ngày (ngày/tháng/năm)"});
    EXPECT_EQ(grid->cellText(3, 5), "15/03/2024");
    EXPECT_TRUE(box.isVisible()); // the impossible date stays there to be corrected
    EXPECT_EQ(box.dateText(), "31/04/2024");
    QTest::keyClick(box.editor(), Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());

    // Tab and Shift+Tab take the date and move on, opening the next cell's editor.
    QTest::keyClick(grid, '2');
    QTest::keyClicks(box.editor(), "/5/2024");
    QTest::keyClick(box.editor(), Qt::Key_Tab);
    EXPECT_EQ(grid->cellText(3, 5), "02/05/2024");
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(grid->col(), 6);
    grid->selectCell(2, 5);
    QTest::keyClick(grid, '3');
    QTest::keyClicks(box.editor(), "/5/2024");
    QTest::keyClick(box.editor(), Qt::Key_Backtab);
    EXPECT_EQ(grid->cellText(2, 5), "03/05/2024");
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 4);
    EXPECT_TRUE(grid->isEditing());
    grid->endEdit();
    grid->selectCell(3, 5);
    messages->clear();

    // F4 asks for the calendar; digits typed while it is open still go to the box.
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(box.calendar()->isVisible());
    auto *days = box.calendar()->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClicks(days, "20/11/2025");
    EXPECT_FALSE(box.calendar()->isVisible());
    EXPECT_EQ(box.dateText(), "20/11/2025");
    QTest::keyClick(box.editor(), Qt::Key_Tab);
    EXPECT_EQ(grid->cellText(3, 5), "20/11/2025");
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// The editors a window places over cells go with Escape in the open list and when the rows are
// read again: nothing stays drawn over a cell that may have changed.
TEST_F(GridTest, EditorsOverCellsGoWithEscapeAndWithAReload)
{
    recordMessages();
    zxTxCombo list(&window);
    zxLich box(&window);
    list.hide();
    box.hide();
    connectOutsideEditors(*grid, &list, &box);
    QObject::connect(grid, &zxSheet::dropDown, grid, [&](int r, int c) {
        if (c == 3) {
            list.clear();
            list.addItem("Cái", -1, false, -1, "C");
            list.addItem("Bộ", -1, false, -1, "B");
            showListEditor(*grid, r, c, list);
        } else if (c == 5) {
            showCalendar(*grid, r, c, box);
        }
    });
    grid->setFocus();
    grid->selectCell(1, 3);
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(list.isVisible());
    ASSERT_TRUE(list.view()->isVisible());
    QTest::keyClick(list.view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(grid->cellText(1, 3), "");

    // Tab in the open list takes the highlighted item and moves on.
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_TRUE(list.view()->isVisible());
    QTest::keyClick(list.view(), Qt::Key_Down);
    QTest::keyClick(list.view(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(grid->cellTag(1, 3), "B");
    EXPECT_EQ(grid->cellText(1, 3), "Bộ");
    EXPECT_EQ(grid->col(), 4);

    grid->selectCell(2, 5);
    QTest::keyClick(grid, '1');
    ASSERT_TRUE(box.isVisible());
    grid->addRow(-1, "A04", 1); // the window reads its rows again
    QApplication::processEvents();
    EXPECT_FALSE(box.isVisible());
}

// A long listing's rows are made as they come into sight: setting the merged captions up and
// painting the screen fill the rows shown, not the ten thousand, and filling tells the view nothing.
TEST_F(GridTest, OnlyThePendingRowsOnScreenAreFilled)
{
    int filled = 0;
    grid->setRedraw(false);
    grid->setCell(1, 1, "Nhóm", -1, -1, -1, -1, std::nullopt, 0, 1003);
    grid->setRowFiller([&](int row, int source) {
        ++filled;
        grid->setCellText(row, 1, "B" + QString::number(source));
        grid->setCellText(row, 2, "Bàn học");
    });
    for (int i = 0; i < 10000; ++i)
        grid->addPendingRow(i, 0, 0);
    grid->setRedraw(true);
    EXPECT_EQ(grid->cellMerge(1, 1), 3);
    EXPECT_EQ(filled, 0);

    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    grid->viewport()->grab();
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 100);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(grid->cellText(4, 1), "B0");
    EXPECT_EQ(grid->cellText(10003, 2), "Bàn học");
}

// A row without an outline box gives up indentation before its text: a two-digit number at the
// third level of a 60-pixel first column is drawn whole, not cut to nothing.
TEST_F(GridTest, ANarrowFirstColumnKeepsALeafRowsTextWhole)
{
    grid->setOutlineMode(true);
    const int r = grid->addRow(-1, "X", 0);
    grid->setCellText(r, 1, "10");
    grid->setCellIndent(r, 1, 32);
    ASSERT_FALSE(grid->hasChildRows(r));
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect cell = cellOnScreen(r, 1).adjusted(1, 1, -2, -2);
    // The ink of the digits: two glyphs' width and a digit's height (an ellipsis would be flat).
    int left = cell.right(), right = cell.left(), top = cell.bottom(), bottom = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(right - left + 1, grid->fontMetrics().horizontalAdvance("10") / 2);
    EXPECT_GE(bottom - top + 1, grid->fontMetrics().ascent() / 2);
}

namespace {

// A window in two parts, as the program's windows are: a base that holds the grid and detaches it
// in its destructor, and the window's own part whose checks the grid calls. `lateCalls` counts
// the calls that come after the window's own part is gone.
struct GridWindowBase : QDialog {
    zxSheet *grid = new zxSheet(this);
    GridWindowBase()
    {
        resize(400, 200);
        grid->setGeometry(0, 0, 400, 200);
        grid->addColumn("TenVT", "Tên tài sản", 5, SheetAlign::Left, -1, 150);
        grid->setCellText(grid->addRow(-1, "A01", 1), 1, "Máy A01");
    }
    ~GridWindowBase() override { grid->detachFromWindow(); }
};

struct GridWindow : GridWindowBase {
    bool *gone;
    GridWindow(int *late, bool *goneFlag) : gone(goneFlag)
    {
        const auto called = [late, goneFlag] { *late += *goneFlag ? 1 : 0; };
        grid->setCellLock([called](int, int) {
            called();
            return false;
        });
        connect(grid, &zxSheet::cellChanged, grid, called);
        connect(grid, &zxSheet::cellEnter, grid, called);
    }
    ~GridWindow() override { *gone = true; }
};

} // namespace

// Deleted while shown with typing still in a cell's editor (its owner closing, say): the base's
// hiding must neither write the editor into the cell nor move the focus into the grid, for both
// would call the checks of the part already gone.
TEST(GridWindowTest, AWindowDeletedWithAnOpenEditorCallsNothingOfItsPartAlreadyGone)
{
    int lateCalls = 0;
    bool gone = false;
    auto *w = new GridWindow(&lateCalls, &gone);
    w->show();
    QApplication::processEvents();
    w->grid->setFocus();
    w->grid->selectCell(1, 1);
    test::typeAtFocus(*w, QStringLiteral("Bàn"));
    ASSERT_TRUE(w->grid->isEditing());
    delete w;
    EXPECT_TRUE(gone);
    EXPECT_EQ(lateCalls, 0);
}
