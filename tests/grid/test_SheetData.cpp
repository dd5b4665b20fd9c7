/*
 * Tests SheetData, the model under the grids: rows and columns numbered from 1, row keys and data,
 * column settings, cell looks and spans, sorting, hidden and collapsed rows, masks, typed cell
 * values, copy text, layout files and rows filled on first read. A column order and visibility
 * change only how columns are shown, copied and saved; cells are always addressed by the numbers
 * they were built with. Sorting and filling move tags, data and flags together with their rows.
 * Notifications go through overridable hooks and are held back while redraw is off.
 */
#include "grid/SheetData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

// A small list: code, name, quantity (number mask), one row per given code.
void buildList(SheetData &s, const QStringList &codes)
{
    // MaVt is a unique column 60 wide, TenVT takes the defaults (80 wide), and SoLuong is numeric
    // under NumberMask.
    s.addColumn("MaVt", "Mã ", 5, SheetAlign::Center, -1, 60, true, 0, {}, 102, SheetType::Text, 0, true);
    s.addColumn("TenVT", "Tên tài sản");
    s.addColumn("SoLuong", "Số lượng", 5, SheetAlign::Right, -1, 90, true, 0, NumberMask, 102, SheetType::Number);
    for (int i = 0; i < codes.size(); ++i) {
        // Each row's key is its code, its data 100 + i, and its quantity 10, 20, 30, and so on.
        const int r = s.addRow(-1, codes[i], 100 + i);
        s.setCellText(r, 1, codes[i]);
        s.setCellText(r, 2, "Tên " + codes[i]);
        s.setCellText(r, 3, QString::number((i + 1) * 10));
    }
}

QStringList column(const SheetData &s, int col)
{
    QStringList out;
    for (int r = 1; r <= s.rows(); ++r)
        out << s.cellText(r, col);
    return out;
}

QStringList keys(const SheetData &s)
{
    QStringList out;
    for (int r = 1; r <= s.rows(); ++r)
        out << s.rowKey(r);
    return out;
}

} // namespace

TEST(SheetData, AddInsertRemoveRowsKeepKeysAndData)
{
    SheetData s;
    buildList(s, {"A", "B", "C"});
    // Adding at 2 inserts before the old row 2 and returns 2; the new row has empty cells and the
    // rows after it shift with their data.
    const int inserted = s.addRow(2, "X", 7);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(keys(s), QStringList({"A", "X", "B", "C"}));
    EXPECT_EQ(s.rowData(2), 7);
    EXPECT_EQ(s.rowData(3), 101);
    EXPECT_EQ(s.cellText(2, 1), "");

    const int appended = s.addRow();
    EXPECT_EQ(appended, 5);
    EXPECT_EQ(s.rowKey(5), "");
    EXPECT_EQ(s.rowData(5), 0);

    s.removeRow(1);
    EXPECT_EQ(keys(s), QStringList({"X", "B", "C", ""}));
    s.removeRow(99); // out of range: nothing happens
    EXPECT_EQ(s.rows(), 4);

    // A plain clear keeps the columns; clear(true) drops them too.
    s.clear();
    EXPECT_EQ(s.rows(), 0);
    EXPECT_EQ(s.columns(), 3);
    s.clear(true);
    EXPECT_EQ(s.columns(), 0);
}

TEST(SheetData, AddColumnArgumentsLandWhereTheyBelong)
{
    SheetData s;
    QFont bold("Arial", 9, QFont::Bold);
    s.addColumn("GiaGoc", "Đơn Giá gốc", 5, SheetAlign::Right, -1, 120, true, 0, NumberMask, 102, SheetType::Number, 12,
                true, "tagtext", "CELL2", 1, true, true, 7593215, -1, bold);
    s.addColumn("ghichu", "Ghi chú");
    // Column keys are matched without regard to case, and an unknown key gives 0, which is no
    // column.
    EXPECT_EQ(s.columnIndex("GIAGOC"), 1);
    EXPECT_EQ(s.columnIndex("none"), 0);
    EXPECT_EQ(s.columnKey(1), "GiaGoc");
    EXPECT_EQ(s.columnHeader("giagoc"), "Đơn Giá gốc");
    EXPECT_EQ(s.columnWidth(1), 120);
    EXPECT_EQ(s.columnValueAlign(1), SheetAlign::Right);
    EXPECT_EQ(s.columnType(1), SheetType::Number);
    EXPECT_EQ(s.columnMask(1), NumberMask);
    EXPECT_EQ(s.columnMaxLength(1), 12);
    EXPECT_TRUE(s.columnUnique(1));
    EXPECT_EQ(s.columnTag(1), "tagtext");
    EXPECT_EQ(s.columnField(1), "CELL2");
    EXPECT_EQ(s.columnBackColor(1), 7593215);
    // The short form takes the defaults.
    EXPECT_EQ(s.columnType(2), SheetType::Text);
    EXPECT_EQ(s.columnValueAlign(2), SheetAlign::Left);
    EXPECT_TRUE(s.columnVisible(2));
    EXPECT_FALSE(s.columnUnique(2));

    s.addRow();
    // A new row's cells take the column's back color and font; a column without a color gives -1.
    EXPECT_EQ(s.cellBackColor(1, 1), 7593215);
    EXPECT_EQ(s.cellFont(1, 1), bold);
    EXPECT_EQ(s.cellBackColor(1, 2), -1);
}

TEST(SheetData, AddRowLongFormAndSetCellLooks)
{
    SheetData s;
    buildList(s, {});
    QFont italic("Arial", 9);
    italic.setItalic(true);
    const int r = s.addRow(-1, "C01", 12, false, -1, -1, 16711680, italic);
    EXPECT_EQ(s.cellForeColor(r, 2), 16711680);
    // 16711680 is 0xFF0000; colorFromLong reads the low byte as red, so the high byte gives blue.
    EXPECT_EQ(colorFromLong(16711680), QColor(0, 0, 255)); // blue
    EXPECT_EQ(s.cellFont(r, 2), italic);
    EXPECT_FALSE(s.rowFlag(r));

    s.setCell(r, 2, "Nhóm", 262176, -1, 12632256, -1, std::nullopt, 0, 1002, 0, "dòng phụ", true);
    EXPECT_EQ(s.cellText(r, 2), "Nhóm");
    EXPECT_EQ(s.cellAlign(r, 2), 262176);
    EXPECT_EQ(s.cellBackColor(r, 2), 12632256);
    EXPECT_EQ(s.cellExtraIcon(r, 2), 1002);
    // The span 2 given to setCell is read back; a cell outside any span reports 1.
    EXPECT_EQ(s.cellMerge(r, 2), 2);
    EXPECT_EQ(s.cellSubText(r, 2), "dòng phụ");
    EXPECT_EQ(s.cellMerge(r, 1), 1);
    // A span never reaches past the last column.
    s.setCellMerge(r, 3, 5);
    // Three plus five would pass the third column, so the span stays 1; zero also gives 1.
    EXPECT_EQ(s.cellMerge(r, 3), 1);
    s.setCellMerge(r, 1, 0);
    EXPECT_EQ(s.cellMerge(r, 1), 1);
}

TEST(SheetData, TagsDataAndFlagsTravelWithTheirRowWhenSorted)
{
    SheetData s;
    buildList(s, {"C", "A", "B"});
    for (int r = 1; r <= 3; ++r) {
        s.setCellTag(r, 2, "tag" + s.rowKey(r));
        s.setCellData(r, 2, r * 1000);
    }
    s.setRowChanged(1, true); // C
    s.setRowSelected(3, true); // B
    s.setSortKeys(1, 1, 1, 0);
    // Sorting by codes C, A, B moves A's tag, cell data and row data (101) to row 1, C's changed
    // flag to row 3 and B's selection to row 2.
    s.sort();
    EXPECT_EQ(keys(s), QStringList({"A", "B", "C"}));
    EXPECT_EQ(column(s, 1), QStringList({"A", "B", "C"}));
    EXPECT_EQ(s.cellTag(1, 2), "tagA");
    EXPECT_EQ(s.cellData(1, 2), 2000);
    EXPECT_EQ(s.rowData(1), 101);
    EXPECT_TRUE(s.rowChanged(3));
    EXPECT_TRUE(s.rowSelected(2));
    EXPECT_FALSE(s.rowSelected(1));

    s.setSortKeys(1, 3, 2, 0); // quantity, descending, numerically
    s.sort();
    EXPECT_EQ(column(s, 3), QStringList({"30", "20", "10"}));
}

TEST(SheetData, SortKindsCompareNumbersDatesTextAndTags)
{
    struct Case {
        int type;
        QStringList in;
        int kind;
        QStringList out;
    };
    const QList<Case> cases = {
        {SheetType::Number, {"100", "9", "25"}, 0, {"9", "25", "100"}},
        {SheetType::Date, {"05/03/2024", "2023-12-31", "01/01/2024"}, 0, {"2023-12-31", "01/01/2024", "05/03/2024"}},
        {SheetType::Text, {"Đào", "An", "Bình"}, 0, {"An", "Bình", "Đào"}},
        // The Vietnamese alphabet, not the order of the character codes: đ after d, before e.
        {SheetType::Text,
         {"Máy tính xách tay", "Tình trạng", "máy tính để bàn", "Đơn vị tính"},
         0,
         {"Đơn vị tính", "máy tính để bàn", "Máy tính xách tay", "Tình trạng"}},
        {SheetType::Number, {"1 200 000", "95 000", "-5"}, 0, {"-5", "95 000", "1 200 000"}},
        // Kind 900 orders by the hidden tags ("z", "a", "m"), not by the texts.
        {SheetType::Text, {"first", "second", "third"}, SortByTag, {"second", "third", "first"}},
    };
    const QStringList tags = {"z", "a", "m"};
    for (const Case &c : cases) {
        SheetData s;
        s.addColumn("k", "K", 5, SheetAlign::Left, -1, -1, true, 0, {}, 102, c.type);
        for (int i = 0; i < c.in.size(); ++i) {
            s.addRow();
            s.setCellText(i + 1, 1, c.in[i]);
            // Every case gets the tags z, a, m, which only the SortByTag case uses.
            s.setCellTag(i + 1, 1, tags.value(i));
        }
        s.setSortKeys(1, 1, 1, c.kind);
        s.sort();
        EXPECT_EQ(column(s, 1), c.out) << "type " << c.type << " kind " << c.kind;
    }
}

TEST(SheetData, ExcludedAndKeptLastRowsKeepTheirPlace)
{
    SheetData s;
    buildList(s, {"D", "C", "B", "A"});
    s.setSortExcludeRows(2);
    s.setSortKeys(1, 1, 1, 0);
    s.sort();
    // With 2 excluded rows, the last two (B, A) keep their places and only D, C are sorted, giving
    // C, D, B, A.
    EXPECT_EQ(keys(s), QStringList({"C", "D", "B", "A"}));

    // A kept total row stays last even without excluded rows.
    SheetData t;
    buildList(t, {"D", "C", "B"});
    const int total = t.addRow(-1, "", 0);
    t.setCellDisplayText(total, 2, "Tổng cộng:");
    t.setKeepLastRow(true);
    t.setSortKeys(1, 1, 1, 0);
    t.sort();
    // The total row stays last while the three rows above it sort, and keeps its display text.
    EXPECT_EQ(column(t, 1), QStringList({"B", "C", "D", ""}));
    EXPECT_EQ(t.cellFormattedText(4, 2), "Tổng cộng:");
}

TEST(SheetData, HiddenRowsAreNotShownButKeepTheirNumbers)
{
    SheetData s;
    buildList(s, {"A", "B", "C", "D"});
    s.setRowVisible(2, false);
    // shownRows lists the visible row numbers; shownIndexOf gives a row's position among them from
    // 0, or -1 when hidden.
    EXPECT_EQ(s.shownRows(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(s.shownIndexOf(3), 1);
    EXPECT_EQ(s.shownIndexOf(2), -1);
    EXPECT_EQ(s.cellText(2, 1), "B"); // still addressable
    // findInColumn ignores case and passes over hidden rows, returning 0 when nothing is found.
    EXPECT_EQ(s.findInColumn(1, "b", 0), 0); // the find skips hidden rows
    EXPECT_EQ(s.findInColumn(1, "d", 0), 4);
}

TEST(SheetData, UserRowsGoBeforeAKeptTotalRow)
{
    SheetData s;
    buildList(s, {"A", "B"});
    s.addRow(-1, "", 0); // total row
    s.setCellDisplayText(3, 2, "Tổng cộng:");
    s.setKeepLastRow(true);
    const int added = s.appendUserRow();
    // With a kept total row, the user row goes before it (row 3) and the total moves to row 4;
    // without one it is appended (row 5).
    EXPECT_EQ(added, 3);
    EXPECT_EQ(s.rows(), 4);
    EXPECT_EQ(s.rowKey(3), "");
    EXPECT_EQ(s.rowData(3), 0);
    EXPECT_EQ(s.cellFormattedText(4, 2), "Tổng cộng:");
    s.setKeepLastRow(false);
    EXPECT_EQ(s.appendUserRow(), 5);
}

TEST(SheetData, OutlineCollapsesDeeperRowsOfAParent)
{
    SheetData s;
    buildList(s, {"P1", "c1", "g1", "c2", "P2", "c3"});
    const int indents[] = {0, 16, 32, 16, 0, 16};
    for (int r = 1; r <= 6; ++r)
        s.setCellIndent(r, 1, indents[r - 1]);
    // A row has children when the next row is indented deeper than it.
    EXPECT_TRUE(s.hasChildRows(1));
    EXPECT_TRUE(s.hasChildRows(2));
    EXPECT_FALSE(s.hasChildRows(3));
    EXPECT_FALSE(s.hasChildRows(6));

    s.setRowCollapsed(1, true); // no effect outside outline mode
    EXPECT_EQ(s.shownRows().size(), 6u);
    s.setOutlineMode(true);
    // Collapsing row 1 hides every row after it until the next row at its indent or shallower (row
    // 5), so 2, 3 and 4 go.
    EXPECT_EQ(s.shownRows(), (std::vector<int>{1, 5, 6}));
    s.setRowCollapsed(1, false);
    s.setRowCollapsed(2, true);
    // Collapsing row 2 hides only row 3; row 4 has the same indent.
    EXPECT_EQ(s.shownRows(), (std::vector<int>{1, 2, 4, 5, 6}));
    s.setRowCollapsed(2, false);
    EXPECT_EQ(s.shownRows().size(), 6u);
}

TEST(SheetData, DuplicateOnAUniqueColumnIgnoresCaseAndEmptyCells)
{
    SheetData s;
    buildList(s, {"A01", "B02", "a01"});
    s.addRow();
    s.addRow();
    // duplicateRow returns the first other row with the same text in the column, ignoring case, or
    // 0 when there is none.
    EXPECT_EQ(s.duplicateRow(3, 1), 1);
    EXPECT_EQ(s.duplicateRow(2, 1), 0);
    EXPECT_EQ(s.duplicateRow(4, 1), 0); // empty cells are no duplicates of each other
}

TEST(SheetData, NumberMaskGroupsThousandsAndHidesZero)
{
    struct Case {
        QString text;
        QString mask;
        QString shown;
    };
    const QList<Case> cases = {
        {"12000000", NumberMask, "12 000 000"},
        {"0", NumberMask, ""},
        {"", NumberMask, ""},
        {"999", NumberMask, "999"},
        {"-1500", NumberMask, "-1 500"},
        {"1234.6", NumberMask, "1 235"},
        {"12 000 000", NumberMask, "12 000 000"},
        {"abc", NumberMask, "abc"},
        {"1234.5", "#,##0.00", "1,234.50"},
        {"0", "#,##0", "0"},
        {"12.5", "", "12.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatWithMask(c.text, c.mask), c.shown) << c.text.toStdString() << " / " << c.mask.toStdString();

    SheetData s;
    buildList(s, {"A"});
    s.setCellText(1, 3, "12000000");
    EXPECT_EQ(s.cellFormattedText(1, 3), "12 000 000");
    EXPECT_EQ(s.cellValue(1, 3), 12000000.0);
    // The plain text is kept; only the shown text goes through the mask.
    EXPECT_EQ(s.cellText(1, 3), "12000000");
    s.setCellText(1, 3, "0");
    EXPECT_EQ(s.cellFormattedText(1, 3), "");
    s.setCellDisplayText(1, 3, "*****");
    // A display text replaces what the mask would show.
    EXPECT_EQ(s.cellFormattedText(1, 3), "*****");
}

TEST(SheetData, DatesShowDayMonthYear)
{
    EXPECT_EQ(formatDateText("2024-03-05"), "05/03/2024");
    EXPECT_EQ(formatDateText("2024-03-05T10:20:00"), "05/03/2024");
    EXPECT_EQ(formatDateText("5/3/2024"), "05/03/2024");
    EXPECT_EQ(formatDateText(""), "");
    // Unlike the date box, text that is no date comes back unchanged rather than empty.
    EXPECT_EQ(formatDateText("not a date"), "not a date");
}

TEST(SheetData, OnlyTheTextANumberOrDateWouldShowIsTakenForIt)
{
    // The plain text of a number or a date is taken for the value only when the value gives that
    // same text back: anything else stays a text, as typed.
    struct Case {
        QString text;
        bool number;
    };
    // A text counts as a number only when numberText gives the same text back, so "007", "1.50"
    // and "-0" stay texts. Fifteen digits are taken and sixteen are not; 0.0001 is taken and
    // 0.00001 is not.
    const QList<Case> numbers = {
        {"0", true},          {"7", true},         {"-3", true},          {"1500000", true},
        {"2.5", true},        {"-0.25", true},     {"0.0001", true},      {"123456789012345", true},
        {"0.00001", false},   {"1234567890123456", false}, {"-0", false}, {"007", false},
        {"1.50", false},      {"1,5", false},      {"1 500", false},      {"+1", false},
        {"1e5", false},       {".5", false},       {"5.", false},         {"", false},
        {"12a", false},       {"--1", false},
    };
    for (const Case &c : numbers) {
        const std::optional<double> v = numberOfPlainText(c.text);
        EXPECT_EQ(v.has_value(), c.number) << c.text.toStdString();
        if (v) {
            EXPECT_EQ(numberText(*v), c.text);
        }
    }
    EXPECT_EQ(dateOfPlainText(u"29/02/2024"), QDate(2024, 2, 29));
    // Only strict dd/MM/yyyy naming a real day, with a four-digit year from 1000, is taken as a
    // date.
    for (const QString text : {"29/02/2023", "5/3/2024", "2024-03-05", "05/03/0999", "05-03-2024", "aa/bb/cccc"})
        EXPECT_FALSE(dateOfPlainText(text).isValid()) << text.toStdString();
    EXPECT_EQ(dateText(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(dateText(QDate()), "");
}

TEST(SheetData, NumbersAndDatesAreKeptAsValuesAndReadBackAsTheSameTexts)
{
    SheetData s;
    s.addColumn("Ten", "Tên");
    s.addColumn("Gia", "Giá", 5, SheetAlign::Right, -1, 90, true, 0, NumberMask, 102, SheetType::Number);
    s.addColumn("Ngay", "Ngày", 5, SheetAlign::Left, -1, 90, true, 0, {}, 102, SheetType::Date);
    const int a = s.addRow();
    const int b = s.addRow();
    const int c = s.addRow();

    // Written as values.
    s.setCellValue(a, 2, SheetValue::number(1500000));
    // A value written as a number or date gives its plain text (1500000, 05/03/2024) and its
    // masked form, and is kept as that kind.
    s.setCellValue(a, 3, SheetValue::date(QDate(2024, 3, 5)));
    EXPECT_EQ(s.cellText(a, 2), "1500000");
    EXPECT_EQ(s.cellFormattedText(a, 2), "1 500 000");
    EXPECT_EQ(s.cellValue(a, 2), 1500000.0);
    EXPECT_EQ(s.cellText(a, 3), "05/03/2024");
    EXPECT_EQ(s.cellFormattedText(a, 3), "05/03/2024");
    EXPECT_EQ(s.cellDate(a, 3), QDate(2024, 3, 5));
    EXPECT_EQ(s.cellContent(a, 2).kind(), SheetValue::Number);
    EXPECT_EQ(s.cellContent(a, 3).kind(), SheetValue::Date);

    // Written as their plain texts: kept as values all the same; anything else stays as typed.
    s.setCellText(b, 2, "2.5");
    // The plain texts "2.5" and "01/01/2020" are kept as values too.
    s.setCellText(b, 3, "01/01/2020");
    EXPECT_EQ(s.cellContent(b, 2).kind(), SheetValue::Number);
    EXPECT_EQ(s.cellContent(b, 3).kind(), SheetValue::Date);
    EXPECT_EQ(s.cellText(b, 2), "2.5");
    s.setCellText(c, 2, "1,5");
    s.setCellText(c, 3, "2024-03-05");
    // "1,5" stays a text as typed, yet cellValue still reads 1.5; the yyyy-MM-dd date likewise
    // stays a text that cellDate and the shown text can read.
    EXPECT_EQ(s.cellContent(c, 2).kind(), SheetValue::Text);
    EXPECT_EQ(s.cellText(c, 2), "1,5");
    EXPECT_EQ(s.cellValue(c, 2), 1.5);
    EXPECT_EQ(s.cellText(c, 3), "2024-03-05");
    EXPECT_EQ(s.cellFormattedText(c, 3), "05/03/2024");
    EXPECT_EQ(s.cellDate(c, 3), QDate(2024, 3, 5));

    // A value overwritten by a text, a text column given a number, an empty value.
    s.setCellText(a, 2, "");
    // An empty text leaves the cell Empty; a number in a text column shows as "42", and an invalid
    // date as "".
    EXPECT_EQ(s.cellText(a, 2), "");
    EXPECT_EQ(s.cellContent(a, 2).kind(), SheetValue::Empty);
    s.setCellValue(a, 1, SheetValue::number(42));
    EXPECT_EQ(s.cellText(a, 1), "42");
    s.setCellValue(a, 3, SheetValue::date(QDate()));
    EXPECT_EQ(s.cellText(a, 3), "");

    // Values sort as numbers and dates, and travel with their rows.
    s.setCellValue(a, 3, SheetValue::date(QDate(2025, 1, 1)));
    // Sorting by column 3 compares value dates and text dates alike (2020, 2024, 2025), and row
    // a's "42" moves with its date to row 3.
    s.setSortKeys(1, 3, 1);
    s.sort();
    EXPECT_EQ(s.cellText(1, 3), "01/01/2020");
    EXPECT_EQ(s.cellText(2, 3), "2024-03-05");
    EXPECT_EQ(s.cellText(3, 3), "01/01/2025");
    EXPECT_EQ(s.cellText(3, 1), "42");
}

TEST(SheetData, ValueCellsBeyondTheSixtyFourthColumnKeepTheirTexts)
{
    SheetData s;
    // Seventy number columns, more than 64, each with a value cell.
    for (int c = 1; c <= 70; ++c)
        s.addColumn(QString("C%1").arg(c), {}, 5, SheetAlign::Right, -1, 40, true, 0, NumberMask, 102,
                    SheetType::Number);
    const int r = s.addRow();
    for (int c = 1; c <= 70; ++c)
        s.setCellValue(r, c, SheetValue::number(c * 1000));
    // The column added after the values lengthens the row's cells without disturbing the values
    // before it.
    s.addColumn("Ghi", "Ghi chú"); // the row's cells grow after the values
    s.setCellText(r, 71, "cuối");
    for (int c = 1; c <= 70; ++c) {
        EXPECT_EQ(s.cellText(r, c), QString::number(c * 1000)) << c;
        EXPECT_EQ(s.cellValue(r, c), c * 1000.0) << c;
    }
    EXPECT_EQ(s.cellFormattedText(r, 70), "70 000");
    EXPECT_EQ(s.cellText(r, 71), "cuối");
}

TEST(SheetData, OrdinalColumnNumbersRowsButNotTheTotalRow)
{
    SheetData s;
    s.addColumn("tt1", "TT", 5, SheetAlign::Center, -1, 30, true, 0, {}, 102, SheetType::Ordinal);
    s.addColumn("ten", "Tên");
    s.addRow();
    s.addRow();
    s.addRow();
    s.setKeepLastRow(true);
    // The ordinal column numbers each row by its position, leaves the kept total row blank, and
    // yields to a text written into it.
    EXPECT_EQ(s.cellText(2, 1), "2");
    EXPECT_EQ(s.cellText(3, 1), "");
    s.setCellText(1, 1, "I");
    EXPECT_EQ(s.cellText(1, 1), "I");
}

TEST(SheetData, CopyTextIsTabSeparatedWithCrLfAndShownRowsOnly)
{
    SheetData s;
    buildList(s, {"A", "B"});
    s.setCellText(1, 3, "1500");
    s.setCellText(2, 2, "Tên\tcó tab");
    s.setColumnVisible(2, false);
    s.addRow(-1, "hidden");
    s.setRowVisible(3, false);
    // Copy text has a caption line, then one line per shown row, tab separated and CRLF ended,
    // using masked values (1 500); the hidden column and hidden row are left out.
    EXPECT_EQ(s.copyText(), "Mã \tSố lượng\r\nA\t1 500\r\nB\t20\r\n");
    s.setColumnVisible(2, true);
    s.setColumnOrder({3, 1, 2});
    // With the column order 3, 1, 2, copy follows it, and a tab inside a cell becomes a space.
    EXPECT_EQ(s.copyText().section("\r\n", 2, 2), "20\tB\tTên có tab");
}

class LayoutFile : public ::testing::Test {
protected:
    // The temporary directory lives as long as the fixture, so each test gets a fresh path.
    QTemporaryDir dir;
    QString path() const { return dir.filePath("udeKho1.zxl"); }
    void write(const QByteArray &content)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static void expectAsBuilt(const SheetData &s)
    {
        // The built state: order 1, 2, 3 with widths 60 and 80 and column 2 shown.
        EXPECT_EQ(s.columnOrder(), (QVector<int>{1, 2, 3}));
        EXPECT_EQ(s.columnWidth(1), 60);
        EXPECT_EQ(s.columnWidth(2), 80);
        EXPECT_TRUE(s.columnVisible(2));
    }
};

TEST_F(LayoutFile, SaveThenLoadRestoresOrderWidthsAndVisibility)
{
    SheetData a;
    buildList(a, {"A"});
    a.setColumnWidth(2, 222);
    a.setColumnVisible(1, false);
    a.setColumnOrder({2, 3, 1});
    ASSERT_TRUE(a.saveLayout(path()));

    SheetData b;
    buildList(b, {"A"});
    ASSERT_TRUE(b.loadLayout(path()));
    EXPECT_EQ(b.columnOrder(), (QVector<int>{2, 3, 1}));
    EXPECT_EQ(b.columnWidth(2), 222);
    EXPECT_FALSE(b.columnVisible(1));
    EXPECT_TRUE(b.columnVisible(3));
    // Column numbers stay as built: the windows address cells by them.
    EXPECT_EQ(b.columnKey(1), "MaVt");
    EXPECT_EQ(b.cellText(1, 1), "A");
}

TEST_F(LayoutFile, MissingOrDamagedFileLeavesTheGridAsBuilt)
{
    SheetData s;
    buildList(s, {"A"});
    // A missing file gives false and changes nothing.
    EXPECT_FALSE(s.loadLayout(path()));
    expectAsBuilt(s);

    // Each bad file, whether empty, not a layout, with a non-numeric width, a missing field, a
    // visibility of 7 or a negative width, is refused whole, so no line of it is applied.
    const QList<QByteArray> damaged = {
        QByteArray(),
        QByteArray("garbage\n"),
        QByteArray("zxl 1\nTenVT\t300\t1\nMaVt\tabc\t1\n"),
        QByteArray("zxl 1\nTenVT\t300\n"),
        QByteArray("zxl 1\nTenVT\t300\t7\n"),
        QByteArray("zxl 1\nTenVT\t-5\t1\n"),
        QByteArray("\x00\x01\x02\xff", 4),
    };
    for (const QByteArray &content : damaged) {
        write(content);
        EXPECT_FALSE(s.loadLayout(path())) << content.toStdString();
        expectAsBuilt(s);
    }
}

TEST_F(LayoutFile, ColumnsUnknownToTheFileKeepTheirPlaceAfterTheOthers)
{
    // The file holds a "zxl 1" line, then key, width and visible per line; "Gone" matches no
    // column and is passed over, and TenVT, absent from the file, goes after the named columns,
    // giving 3, 1, 2.
    write("zxl 1\nSoLuong\t50\t1\nGone\t10\t0\nMaVt\t70\t0\n");
    SheetData s;
    buildList(s, {"A"});
    ASSERT_TRUE(s.loadLayout(path()));
    EXPECT_EQ(s.columnOrder(), (QVector<int>{3, 1, 2}));
    EXPECT_EQ(s.columnWidth(3), 50);
    EXPECT_FALSE(s.columnVisible(1));
}

TEST(SheetData, PaintingOffDefersOneResetUntilSwitchedOn)
{
    struct Counting : SheetData {
        int resets = 0;
        int cells = 0;
        // The hooks only count, so the test sees how many resets and cell notices the model
        // raises.
        void sheetReset() override { ++resets; }
        void sheetCellChanged(int, int) override { ++cells; }
    } s;
    s.setRedraw(false);
    buildList(s, {"A", "B", "C"});
    s.sort();
    EXPECT_EQ(s.resets, 0);
    EXPECT_EQ(s.cells, 0);
    s.setRedraw(true);
    // Building and sorting with redraw off raised nothing; switching it on raises one reset, and
    // later edits notify one cell each.
    EXPECT_EQ(s.resets, 1);
    s.setCellText(1, 2, "x");
    EXPECT_EQ(s.cells, 1);
}

namespace {

// Three columns and rows whose cells come from a filler: row source n gets the key "K<n>", the
// text "T<n>" in column 1 and the number n in column 3. Each call of the filler is recorded.
struct PendingList {
    SheetData s;
    // Each filler call is recorded as (row, source) so the tests can check when, where and how
    // often rows were filled.
    QList<std::pair<int, int>> calls; // (row, source)

    explicit PendingList(const QList<int> &sources)
    {
        buildList(s, {"A"});
        // The filler writes the key and two cells of the row it is given; it runs inside the
        // model, so it must not read a pending row.
        s.setRowFiller([this](int row, int source) {
            calls.append({row, source});
            s.setRowKey(row, "K" + QString::number(source));
            s.setCellText(row, 1, "T" + QString::number(source));
            s.setCellText(row, 3, QString::number(source));
        });
        for (int source : sources)
            s.addPendingRow(source, 1000 + source, 16);
    }
};

} // namespace

TEST(SheetData, APendingRowIsFilledOnceWhenItsKeyOrACellIsFirstReadAndNotBefore)
{
    PendingList list({7, 8, 9});
    SheetData &s = list.s;
    ASSERT_EQ(s.rows(), 4);
    // What was given when the row was added needs no filling.
    EXPECT_EQ(s.rowData(3), 1008);
    EXPECT_EQ(s.cellIndent(3, 1), 16);
    EXPECT_EQ(s.cellMerge(3, 1), 1);
    EXPECT_TRUE(s.rowPending(3));
    EXPECT_TRUE(list.calls.isEmpty());

    EXPECT_EQ(s.cellText(3, 1), "T8");
    EXPECT_EQ(s.cellText(3, 3), "8");
    EXPECT_EQ(s.rowKey(4), "K9");
    // The first read of a cell fills row 3 and the first read of a key fills row 4, each only
    // once.
    EXPECT_EQ(list.calls, (QList<std::pair<int, int>>{{3, 8}, {4, 9}}));
    EXPECT_FALSE(s.rowPending(3));
    // Writing into a pending row fills it first, so the filler does not overwrite what was written.
    s.setCellText(2, 3, "55");
    // Writing into pending row 2 fills it first, so "55" survives while the filled "T7" shows in
    // column 1.
    EXPECT_EQ(s.cellText(2, 3), "55");
    EXPECT_EQ(s.cellText(2, 1), "T7");
    EXPECT_EQ(list.calls.size(), 3);
    // The eager row was never the filler's.
    EXPECT_EQ(s.cellText(1, 1), "A");
}

TEST(SheetData, WholeListWorkFillsPendingRowsInTheirPlaces)
{
    PendingList list({3, 1, 2});
    SheetData &s = list.s;
    // Copy text fills every pending row: one caption line plus four row lines.
    EXPECT_EQ(s.copyText().count("\r\n"), 5); // captions and four rows
    EXPECT_EQ(list.calls.size(), 3);

    PendingList sorted({3, 1, 2});
    sorted.s.setSortKeys(1, 3, 1);
    sorted.s.sort();
    // Sorting fills the rows before comparing, so 3, 1, 2 sort to K1, K2, K3, and the eager row's
    // empty quantity sorts last.
    EXPECT_EQ(keys(sorted.s), (QStringList{"K1", "K2", "K3", "A"}));
    EXPECT_EQ(column(sorted.s, 1), (QStringList{"T1", "T2", "T3", "A"}));

    // Rows moved before they are filled are filled where they stand then.
    PendingList swapped({3, 1});
    swapped.s.swapRows(2, 3);
    EXPECT_EQ(column(swapped.s, 1), (QStringList{"A", "T1", "T3"}));
    // The swapped rows are filled where they stand when first read: source 1 at row 2, source 3 at
    // row 3.
    EXPECT_EQ(swapped.calls, (QList<std::pair<int, int>>{{2, 1}, {3, 3}}));
}

TEST(SheetData, ClearingDropsTheFillerWithThePendingRows)
{
    PendingList list({1});
    list.s.clear();
    list.s.addPendingRow(5, 0, 0);
    // After clear the filler is gone, so a new pending row reads empty and the filler is never
    // called.
    EXPECT_EQ(list.s.cellText(1, 1), QString());
    EXPECT_TRUE(list.calls.isEmpty());
}
