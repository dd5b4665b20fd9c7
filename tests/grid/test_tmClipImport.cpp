/*
 * Tests the window that turns tab-separated text into a staging grid and imports it into a
 * destination sheet. loadText or loadTable fills the grid with a mapping row 1, which shows
 * "<<Chọn cột>>" until a column is mapped, above the data rows. mapColumn or the F2 picker names a
 * destination field per grid column. doButton("import") then asks a question through the session's
 * message stub and writes rows from the destination's current row. The remove, clear, replace and
 * convert buttons, and the messages for empty input, are checked too.
 */
#include "grid/ClipImport.h"
#include "grid/tmClipImport.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

using namespace qlts;
using namespace qlts::test;

namespace {

// A destination shaped like a list: a code, a name and a list column (its code in the tag).
class ClipImportTest : public ::testing::Test {
protected:
    // Its message stub answers questions: Yes only after answerYes, otherwise No, as the keyboard
    // test relies on; count queries the log table.
    TestSession t;
    zxSheet destination;
    tmClipImport window;

    void SetUp() override
    {
        destination.addColumn("MaHS", "Mã");
        destination.addColumn("HoTen", "Họ và Tên");
        // The third column is a list column, so an import writes its value to the cell tag, not
        // the text.
        destination.addColumn("CV", "Chức vụ", 5, SheetAlign::Left, -1, 80, true, 0, {}, 102, SheetType::List);
        // The destination is set before show, so the F2 picker lists its three columns.
        window.setDestinSheet(&destination);
        window.show();
        QApplication::processEvents();
    }
    // Fills column 1 with "old1".."oldN", so the checks show which rows were overwritten and which
    // were kept.
    void addDestinationRows(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const int r = destination.addRow();
            destination.setCellText(r, 1, "old" + QString::number(i));
        }
    }
    // Reads rows 1..rows(); on the staging grid that includes the mapping row, hence the .mid(1)
    // calls.
    QStringList column(const SheetData &g, int col) const
    {
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r)
            out << g.cellText(r, col);
        return out;
    }
};

TEST_F(ClipImportTest, TextEndingInALineBreakGivesAnEmptyLastRowThatIsImportedToo)
{
    // The trailing CRLF leaves an empty third line: 1 mapping row + 2 lines + 1 empty = 4 rows.
    window.loadText(QStringLiteral("A1\tAn\r\nA2\tBình\r\n"));
    zxSheet &g = *window.grid();
    ASSERT_EQ(g.columns(), 2);
    ASSERT_EQ(g.rows(), 4); // the mapping row, two lines and the empty last line
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("<<Chọn cột>>"));
    EXPECT_EQ(column(g, 1).mid(1), QStringList({"A1", "A2", ""}));
    // An unmapped grid column is headed with its number.
    EXPECT_EQ(g.columnHeader(2), QStringLiteral("Cột 2"));

    window.mapColumn(1, "MaHS");
    window.mapColumn(2, "HoTen");
    // Mapping writes the destination caption into the mapping row.
    EXPECT_EQ(g.cellText(1, 2), QStringLiteral("Họ và Tên"));
    t.messages->answerYes();
    window.doButton("import");
    // The destination had no rows, so all three lines are appended, the empty one as an empty
    // code.
    EXPECT_EQ(column(destination, 1), QStringList({"A1", "A2", ""}));
    EXPECT_EQ(t.messages->last(),
              QStringLiteral("Chắc chắn cập nhật dữ liệu ở đây vào bảng dữ liệu đã chọn từ vị trí "
                             "dòng hiện thời trong bảng đó?"));
    // Each confirmed import writes one log entry.
    EXPECT_EQ(t.count("udeGiamSat", "NoiDung = ?", {QStringLiteral("Dữ liệu từ bộ nhớ tạm -> Cập nhật")}), 1);

    // "Loại bỏ" takes the empty line out first; the mapping row cannot be removed.
    destination.clear();
    // Removing row 4 drops the empty line; removing row 1 is refused, so 4 rows become 3.
    g.selectCell(4, 1);
    window.doButton("remove");
    g.selectCell(1, 1);
    window.doButton("remove");
    EXPECT_EQ(g.rows(), 3);
    t.messages->answerYes();
    window.doButton("import");
    EXPECT_EQ(column(destination, 1), QStringList({"A1", "A2"}));
    // The imported rows are flagged as changed.
    EXPECT_TRUE(destination.rowChanged(1) && destination.rowChanged(2));
}

TEST_F(ClipImportTest, FieldsBeyondTheFirstLineAreDroppedAndMissingOnesLeftEmpty)
{
    // The first line fixes three columns: fields 4 and 5 of the second line are lost, and "x"
    // leaves columns 2 and 3 empty.
    window.loadText(QStringLiteral("a\tb\tc\r\n1\t2\t3\t4\t5\r\nx"));
    zxSheet &g = *window.grid();
    EXPECT_EQ(g.columns(), 3);
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(QStringList({g.cellText(3, 1), g.cellText(3, 2), g.cellText(3, 3)}), QStringList({"1", "2", "3"}));
    EXPECT_EQ(QStringList({g.cellText(4, 1), g.cellText(4, 2)}), QStringList({"x", ""}));
}

TEST_F(ClipImportTest, ImportFromTheCurrentRowOverwritesThenAppends)
{
    // Six rows with row 4 current: n1..n3 overwrite rows 4-6, and n4 and n5 are appended, giving 8
    // rows.
    addDestinationRows(6);
    destination.selectCell(4, 1);
    window.loadTable({{"n1"}, {"n2"}, {"n3"}, {"n4"}, {"n5"}});
    window.mapColumn(1, "MaHS");
    t.messages->answerYes();
    window.doButton("import");
    EXPECT_EQ(column(destination, 1), QStringList({"old1", "old2", "old3", "n1", "n2", "n3", "n4", "n5"}));
}

TEST_F(ClipImportTest, AListKeepingItsLastRowGetsTheRowsBeforeIt)
{
    addDestinationRows(3);
    destination.setCellText(3, 1, "Tổng cộng:");
    // Row 3 holds the total and must stay last, so n1 and n2 are inserted before it rather than
    // overwriting it.
    destination.setKeepLastRow(true);
    destination.selectCell(3, 1);
    window.loadTable({{"n1"}, {"n2"}});
    window.mapColumn(1, "MaHS");
    t.messages->answerYes();
    window.doButton("import");
    EXPECT_EQ(column(destination, 1), QStringList({"old1", "old2", "n1", "n2", "Tổng cộng:"}));
}

TEST_F(ClipImportTest, AListColumnTakesTheValueAsItsHiddenCode)
{
    addDestinationRows(1);
    destination.setCellText(1, 3, "Giảng viên");
    destination.setCellTag(1, 3, "CV01");
    destination.selectCell(1, 1);
    window.loadTable({{"CV02"}});
    window.mapColumn(1, "CV");
    t.messages->answerYes();
    window.doButton("import");
    // The code goes to the tag while the visible text keeps the old caption.
    EXPECT_EQ(destination.cellTag(1, 3), QStringLiteral("CV02"));
    EXPECT_EQ(destination.cellText(1, 3), QStringLiteral("Giảng viên"));
}

TEST_F(ClipImportTest, MessagesOfAnImportWithNothingToWrite)
{
    window.loadTable({{"a", "b"}});
    // With no mapped column, the message names the first data line.
    window.doButton("import"); // nothing mapped
    EXPECT_EQ(t.messages->last(), QStringLiteral("Chưa xác định các cột để cập nhật dữ liệu - (Dòng 1)"));
    window.mapColumn(1, "MaHS");
    t.messages->answerYes(); // "Xóa" asks first
    // Clear removes every row, the mapping row included, so import finds nothing and the
    // destination stays empty.
    window.doButton("clear");
    EXPECT_EQ(window.grid()->rows(), 0);
    window.doButton("import");
    EXPECT_EQ(t.messages->last(), QStringLiteral("Không có dữ liệu để cập nhật"));
    EXPECT_EQ(destination.rows(), 0);

    // An empty clipboard stops readClipboard with a message.
    QApplication::clipboard()->setText(QString());
    window.readClipboard();
    EXPECT_EQ(t.messages->last(), QStringLiteral("Không có dữ liệu trong Clipboard "));
}

TEST_F(ClipImportTest, ReplaceChangesOnlyWholeCellsThatMatchExactly)
{
    // Grid rows 2-5 hold x, xx, X, x below the mapping row.
    window.loadTable({{"x"}, {"xx"}, {"X"}, {"x"}});
    zxSheet &g = *window.grid();
    g.selectCell(2, 1);
    // Selecting a cell copies its text into the find box.
    EXPECT_EQ(window.findBox()->text(), QStringLiteral("x")); // entering a cell offers its text
    window.replaceBox()->setText("y");
    window.doButton("replace");
    // Only whole cells equal to "x", case included, change; "xx", "X" and the mapping row stay.
    EXPECT_EQ(column(g, 1), QStringList({"<<Chọn cột>>", "y", "xx", "X", "y"}));

    // A new window has no current column, so replace stops with a message.
    tmClipImport other;
    other.loadTable({{"x"}});
    other.doButton("replace"); // no current column
    EXPECT_EQ(t.messages->last(), QStringLiteral("Phải xác định cộ dữ liệu cần Tìm và Thay thế dữ liệu"));
}

TEST_F(ClipImportTest, ConversionTurnsTcvn3CodesIntoUnicodeAndLeavesAsciiAlone)
{
    window.loadTable({{QString(QChar(0xB5)) + "n", "Nam"}, {"Hoa", "x"}});
    zxSheet &g = *window.grid();
    g.selectCell(2, 1);
    t.messages->answerYes();
    // Only the current column 1 is converted; ASCII "Hoa" stays as it is.
    window.doButton("convert");
    EXPECT_EQ(t.messages->last(), QStringLiteral("Chắc chắn chuyển mã dữ liệu cột 1 sang unicode?"));
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("àn"));
    EXPECT_EQ(g.cellText(3, 1), QStringLiteral("Hoa"));
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("<<Chọn cột>>"));
    // The mapping row and column 2 are left untouched.
    EXPECT_EQ(g.cellText(2, 2), QStringLiteral("Nam"));
}

TEST_F(ClipImportTest, TheClerkPicksTheDestinationColumnWithTheKeyboard)
{
    window.loadTable({{"A1", "An"}});
    zxSheet &g = *window.grid();
    g.setFocus();
    g.selectCell(1, 2);
    // F2 on a mapping-row cell opens the destination picker.
    QTest::keyClick(g.viewport(), Qt::Key_F2);
    QApplication::processEvents();
    zxTxCombo *list = window.destinationList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->listCount(), 3);
    // The list is open: the clerk goes down to "Họ và Tên" and takes it.
    QWidget *popup = list->view();
    // Down from the first entry "Mã" reaches "Họ và Tên"; Return writes its caption as text and
    // its field code as tag, then closes the list.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(g.cellText(1, 2), QStringLiteral("Họ và Tên"));
    EXPECT_EQ(g.cellTag(1, 2), QStringLiteral("HoTen"));
    EXPECT_FALSE(list->isVisible());

    // No answerYes was given, so the confirmation is declined and nothing is written.
    QTest::mouseClick(window.button("import"), Qt::LeftButton); // the question is answered No
    EXPECT_EQ(destination.rows(), 0);
}

} // namespace
