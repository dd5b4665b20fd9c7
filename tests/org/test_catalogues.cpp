// The localities and criteria catalogues: the save checks, the outline, deleting with and without
// what depends on a row, weights, generated codes, code changes and seats that changed a row.
#include "data/SampleData.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "org/CatalogueStore.h"
#include "org/udeDiaphuong.h"
#include "org/udeListHosoSV.h"
#include "org/udeTieuThuc.h"
#include "platform/MessageService.h"
#include "support/CellTyping.h"
#include "support/TestSession.h"
#include "support/Typing.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// ---- the localities' save checks ---------------------------------------------------------------

struct LocalityCase {
    const char *name;
    QStringList codes;
    QString refusal; // empty: the rows pass
};

// checkLocalities returns the first refusal as message text, or an empty string when every row
// passes. Each case below adds one code pattern to the outline rules: the prefix of the level
// above, an even length, skipped blanks, comparison only against a shorter code, and letter case.
TEST(LocalityChecks, OrderLengthAndLevel)
{
    // Taken together, the expected results show how codes are read. A code longer than an earlier
    // shorter code must start with it: "0201" after "01" is refused on level. Odd length 3 is
    // refused while 2, 4, 6 and 8 pass. "02" after "0101" is not checked against it. "ab01"
    // matches "AB" regardless of case.
    const QList<LocalityCase> cases = {
        {"a district under another province", {"01", "0201"}, QStringLiteral("Mã địa phương 0201 không hợp lệ về cấp")},
        {"two districts of one province", {"01", "0101", "0102"}, {}},
        {"a commune under another district",
         {"0101", "010201"},
         QStringLiteral("Mã địa phương 010201 không hợp lệ về cấp")},
        {"three characters", {"01", "010"}, QStringLiteral("Mã địa phương 010 không hợp lệ về độ dài")},
        {"eight characters under four", {"0101", "01010203"}, {}},
        {"rows without a code are skipped", {"01", "", "0105"}, {}},
        {"compared only with a shorter code", {"0101", "02"}, {}},
        {"case ignored", {"AB", "ab01"}, {}},
    };
    // Every code gets the same placeholder name, so only the code rules can produce a refusal.
    for (const LocalityCase &c : cases) {
        QList<LocalityLine> lines;
        for (const QString &code : c.codes)
            lines.append({code, QStringLiteral("Tên")});
        // Streaming the case name labels which row of the table failed.
        EXPECT_EQ(checkLocalities(lines), c.refusal) << c.name;
    }
    // Here only the name is missing. The refusal counts rows from 1, so the second line is
    // reported as row 2.
    EXPECT_EQ(checkLocalities({{QStringLiteral("01"), QStringLiteral("Hà Nội")}, {QStringLiteral("0101"), {}}}),
              QStringLiteral("Thiếu tên địa phương dòng thứ 2"));
}

// generatedCodes fills only the blank codes of rows that have a name. It uses the group prefix and
// the digit width of the first code, and skips numbers already held anywhere in the list.
TEST(CriteriaCodes, GeneratedFromTheFirstCodesWidth)
{
    // LO005 gives three digits; LO002 is held by a row above the second gap.
    const QStringList codes = {QStringLiteral("LO005"), {}, QStringLiteral("LO002"), {}, {}, {}};
    // Trace: LO005 fixes the width at three digits. Row 2 takes 1, giving LO001. Row 3 keeps
    // LO002. Row 4 skips the held 2 and takes LO003. Row 5 has no name and stays blank. Row 6
    // takes LO004.
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), {},
                               QStringLiteral("f")};
    EXPECT_EQ(generatedCodes(QStringLiteral("LO"), codes, names),
              (QStringList{QStringLiteral("LO005"),
                           QStringLiteral("LO001"),
                           QStringLiteral("LO002"),
                           QStringLiteral("LO003"),
                           {},
                           QStringLiteral("LO004")}));
    // A short first code still gives one digit at least.
    EXPECT_EQ(
        generatedCodes(QStringLiteral("DV"), {QStringLiteral("DV"), {}}, {QStringLiteral("a"), QStringLiteral("b")}),
        (QStringList{QStringLiteral("DV"), QStringLiteral("DV1")}));
}

// checkCriteria validates every item against the group prefix and returns the first refusal, or
// empty. The last check shows that it also rewrites codes to upper case in the list it is given.
TEST(CriteriaChecks, NameLengthAndGroup)
{
    struct Case {
        QString code;
        QString name;
        QString refusal;
    };
    // A code must be 3 to 5 characters and start with the group prefix, ignoring case, since
    // "lo01" passes. A name is required. "LO" (2 characters) and "LO0001" (6) fall outside the
    // length range.
    const QList<Case> cases = {
        {QStringLiteral("lo01"), QStringLiteral("Máy"), {}},
        {QStringLiteral("LO01"), {}, QStringLiteral("Thiếu nội dung thông tin")},
        {QStringLiteral("LO"), QStringLiteral("Máy"), QStringLiteral("Mã thông tin phải từ 3 đến 5 ký tự")},
        {QStringLiteral("LO0001"), QStringLiteral("Máy"), QStringLiteral("Mã thông tin phải từ 3 đến 5 ký tự")},
        {QStringLiteral("DV01"), QStringLiteral("Máy"),
         QStringLiteral("Sai mã nhóm thông tin' DV01' .Mã nhóm phải bắt đầu bằng 'LO'")},
    };
    for (const Case &c : cases) {
        // Each check runs on a one-row list, so the refusal can come only from that case's own
        // code and name.
        QList<Criterion> lines = {{0, c.code, c.name}};
        EXPECT_EQ(checkCriteria(QStringLiteral("LO"), lines), c.refusal) << c.code.toStdString();
    }
    // The list is kept in a named variable so it can be inspected after the check has changed it.
    QList<Criterion> lines = {{0, QStringLiteral("lo01"), QStringLiteral("Máy")}};
    ASSERT_TRUE(checkCriteria(QStringLiteral("LO"), lines).isEmpty());
    // A lower-case "lo01" that passes is stored back as "LO01".
    EXPECT_EQ(lines[0].code, QStringLiteral("LO01"));
}

// ---- the localities window -----------------------------------------------------------------------

class LocalitiesTest : public DbTest {
protected:
    // The seed holds one row of each level: province 01, district 0101, commune 010101, plus a
    // second province 02. Each level adds two characters to its parent's code.
    void SetUp() override
    {
        DbTest::SetUp();
        for (const auto &[code, name] : QList<QPair<QString, QString>>{
                 {"01", "Hà Nội"}, {"0101", "Ba Đình"}, {"010101", "Phúc Xá"}, {"02", "Hà Giang"}})
            t->exec(QStringLiteral("insert into udeDiaphuong (MaDP, TenDP) values (?, ?)"), {code, name});
    }
    // storedName reads the database directly, so the assertions see what was written rather than
    // what the grid shows.
    QString storedName(const QString &code)
    {
        return t->scalar(QStringLiteral("select TenDP from udeDiaphuong where MaDP = ?"), {code}).toString();
    }
    // Buttons are found by a fixed word, not by their caption.
    static void click(udeDiaphuong &w, const char *word)
    {
        QTest::mouseClick(w.button(QString::fromLatin1(word)), Qt::LeftButton);
    }
};

TEST_P(LocalitiesTest, LoadsAnOutlineShowingOnlyTheProvinces)
{
    // Building the window reads the localities at once; no load call is needed.
    udeDiaphuong w;
    zxSheet &g = *w.grid();
    // All four rows are loaded even though the collapsed outline shows fewer.
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("01"));
    EXPECT_EQ(g.cellText(2, 2), QStringLiteral("Ba Đình"));
    // Indentation grows by 16 per level under a province: 0, 16, 32, then 0 again for province 02.
    EXPECT_EQ((QList<int>{g.cellIndent(1, 1), g.cellIndent(2, 1), g.cellIndent(3, 1), g.cellIndent(4, 1)}),
              (QList<int>{0, 16, 32, 0}));
    // Only the two provinces are visible, because their children start collapsed.
    EXPECT_EQ(g.shownCount(), 2);
    // The code column allows 8 characters, the deepest length the checks accept above; the name
    // column allows 50.
    EXPECT_EQ(g.columnMaxLength(1), 8);
    EXPECT_EQ(g.columnMaxLength(2), 50);
    EXPECT_TRUE(g.outlineMode());
}

TEST_P(LocalitiesTest, AProvinceWithDistrictsIsNotDeletedACommuneIs)
{
    udeDiaphuong w;
    zxSheet &g = *w.grid();
    // Rows 1 and 2 are expanded so that the commune in row 3 can be selected.
    g.setRowCollapsed(1, false);
    g.setRowCollapsed(2, false);
    // Province 01 still has its district below it, so deletion must be refused.
    g.selectCell(1, 1);
    click(w, "delete");
    // The refusal comes without a confirmation question, and all four rows remain.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Cần xóa các dữ liệu cấp dưới trước!"));
    EXPECT_EQ(t->count(QStringLiteral("udeDiaphuong")), 4);

    // Clearing the log means the next texts() check sees only this deletion's messages.
    t->messages->clear();
    // The queued yes answers the confirmation that a deletable row triggers.
    t->messages->answerYes();
    g.selectCell(3, 1);
    click(w, "delete");
    // Only the confirmation is expected here, with no refusal or error after it.
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chắc chắn xóa dữ liệu về địa phương hành chính này")});
    EXPECT_EQ(t->count(QStringLiteral("udeDiaphuong"), QStringLiteral("MaDP = '010101'")), 0);
    // The grid drops the deleted row without rereading the outline: 4 rows become 3.
    EXPECT_EQ(g.rows(), 3);
    // One line in the activity log per click, naming the window and the button.
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"),
                       {QStringLiteral("Danh mục địa phương -> Xóa")}),
              2);
}

TEST_P(LocalitiesTest, ARefusedCheckWritesNothingAndAPassingSaveWritesTheRows)
{
    udeDiaphuong w;
    zxSheet &g = *w.grid();
    // A district inserted under Hà Nội but coded under another province.
    g.setRowCollapsed(1, false);
    g.setRowCollapsed(2, false);
    // Inserting at district row 2 puts a blank row there at the same level. Ba Đình moves to row 3
    // and Phúc Xá to row 4.
    g.selectCell(2, 1);
    click(w, "insert");
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cellText(2, 1), QString());
    // An indent of 16 confirms that the new row takes the level of the row it was inserted at.
    EXPECT_EQ(g.cellIndent(2, 1), 16);
    g.editText(2, 1, QStringLiteral("0201"));
    g.editText(2, 2, QStringLiteral("Hoàn Kiếm"));
    // The save is refused before any write, so the row count stays at 4 and the name edit made
    // earlier is not stored either.
    click(w, "save");
    EXPECT_EQ(t->messages->last(), QStringLiteral("Mã địa phương 0201 không hợp lệ về cấp"));
    EXPECT_EQ(t->count(QStringLiteral("udeDiaphuong")), 4);

    // The code now starts with 01, which satisfies the level rule.
    g.editText(2, 1, QStringLiteral("0102"));
    // Row 3 is Ba Đình after the insert moved it down.
    g.editText(3, 2, QStringLiteral("Quận Ba Đình"));
    // A code edited in the grid adds a record under the new code and keeps the old one.
    g.editText(4, 1, QStringLiteral("010109"));
    t->messages->clear();
    click(w, "save");
    // On failure, the joined text shows every message that appeared.
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedName(QStringLiteral("0102")), QStringLiteral("Hoàn Kiếm"));
    EXPECT_EQ(storedName(QStringLiteral("0101")), QStringLiteral("Quận Ba Đình"));
    EXPECT_EQ(storedName(QStringLiteral("010101")), QStringLiteral("Phúc Xá"));
    // The record under the old code stays unchanged, while a new record carries the edited code.
    EXPECT_EQ(storedName(QStringLiteral("010109")), QStringLiteral("Phúc Xá"));
    // After the save the outline is read again: 4 seeded rows plus 0102 and 010109 make 6.
    EXPECT_EQ(g.rows(), 6); // read again
}

TEST_P(LocalitiesTest, ANameAnotherSeatChangedIsNotOverwritten)
{
    udeDiaphuong w;
    zxSheet &g = *w.grid();
    // The grid edit happens before the outside update, so the window holds the older version of
    // row 02.
    g.editText(4, 2, QStringLiteral("Tỉnh Hà Giang"));
    // Raising RowVer is what makes this look like another seat's save; the test expects the
    // window's save to refuse this row because of it.
    t->exec(QStringLiteral("update udeDiaphuong set TenDP = ?, RowVer = RowVer + 1 where MaDP = '02'"),
            {QStringLiteral("Hà Giang (sửa)")});
    // No is queued for the question that follows the report of changed rows.
    t->messages->answerNo();
    click(w, "save");
    EXPECT_TRUE(t->messages->last().startsWith(QStringLiteral("Địa phương sau đã được người khác thay đổi")));
    // The report lists each refused row as its code, a dash and the name typed in this window.
    EXPECT_TRUE(t->messages->last().contains(QStringLiteral("02 - Tỉnh Hà Giang")));
    EXPECT_EQ(storedName(QStringLiteral("02")), QStringLiteral("Hà Giang (sửa)"));
    // The typed name stays in the grid and the row stays marked as changed, so nothing is lost and
    // it can be saved again.
    EXPECT_EQ(g.cellText(4, 2), QStringLiteral("Tỉnh Hà Giang"));
    EXPECT_TRUE(g.rowChanged(4));
}

TEST_P(LocalitiesTest, ASaveMakesTheOpenStudentListReadItsLocalitiesAgain)
{
    // The student list is opened before the localities window, as a form left open elsewhere would
    // be.
    udeListHosoSV students;
    // A stale item that no locality has is planted. Its disappearance proves that the save reached
    // the other window.
    students.localityEditor()->addItem(QStringLiteral("99 - Tỉnh cũ"), -1, false, -1, QStringLiteral("99"));
    udeDiaphuong w;
    w.grid()->editText(4, 2, QStringLiteral("Tỉnh Hà Giang"));
    click(w, "save");
    EXPECT_EQ(storedName(QStringLiteral("02")), QStringLiteral("Tỉnh Hà Giang"));
    // A count of 0 shows that the list was emptied rather than kept, so it must be read again on
    // its next use.
    EXPECT_EQ(students.localityEditor()->listCount(), 0);
}

// gtest runs TEST_P cases only for suites that are instantiated, so without this line the tests
// above would never run.
QLTS_ON_ALL_BACKENDS(LocalitiesTest);

// ---- the criteria window -------------------------------------------------------------------------

// A new database has no locality: the clerk adds the first rows with the keys and buttons.
class EmptyLocalitiesTest : public DbTest { };

TEST_P(EmptyLocalitiesTest, TheFirstRowsAreAddedWithTheInsertButtonAndTheDownKey)
{
    udeDiaphuong w;
    // The window is shown and events are processed so that mouse and key events reach real,
    // focused widgets.
    w.resize(600, 400);
    w.show();
    QApplication::processEvents();
    zxSheet &g = *w.grid();
    // With no localities the grid starts with zero rows, so the insert button is the only way to
    // begin.
    ASSERT_EQ(g.rows(), 0);
    QTest::mouseClick(w.button(QStringLiteral("insert")), Qt::LeftButton);
    // Insert on an empty grid creates the first row.
    ASSERT_EQ(g.rows(), 1);
    typeIntoCell(g, 1, 1, QStringLiteral("01"));
    typeIntoCell(g, 1, 2, QStringLiteral("Ha Noi"));
    // The grid takes focus back from the cell editor so that the Down key goes to the grid itself.
    g.setFocus();
    g.selectCell(1, 1);
    // Down on the last row appends a new row, taking the count from 1 to 2.
    QTest::keyClick(&g, Qt::Key_Down);
    ASSERT_EQ(g.rows(), 2);
    typeIntoCell(g, 2, 1, QStringLiteral("0101"));
    typeIntoCell(g, 2, 2, QStringLiteral("Ba Dinh"));
    QTest::mouseClick(w.button(QStringLiteral("save")), Qt::LeftButton);
    // No message of any kind is expected: "01" and "0101" pass both the level and the length
    // checks.
    EXPECT_TRUE(t->messages->shown.isEmpty()) << t->messages->last().toStdString();
    EXPECT_EQ(t->scalar(QStringLiteral("select TenDP from udeDiaphuong where MaDP = '01'")).toString(),
              QStringLiteral("Ha Noi"));
    EXPECT_EQ(t->scalar(QStringLiteral("select TenDP from udeDiaphuong where MaDP = '0101'")).toString(),
              QStringLiteral("Ba Dinh"));
}

// This instantiation is what makes the empty-database test run.
QLTS_ON_ALL_BACKENDS(EmptyLocalitiesTest);

class CriteriaTest : public DbTest {
protected:
    // The fixture builds a known LO group: the group row itself with code LO, two items, and an
    // asset A1 that uses LO005.
    void SetUp() override
    {
        DbTest::SetUp();
        // Any LO rows the new database may hold are removed first, so the row counts below depend
        // only on this setup.
        t->exec(QStringLiteral("delete from udeTieuThuc where ma like 'LO%'"));
        // The group row's code equals the prefix; the grid lists only the items under it.
        t->exec(QStringLiteral("insert into udeTieuThuc (ma, ten, trongso, defa) values ('LO', 'Loại tài sản', 0, 0)"));
        item(QStringLiteral("LO005"), QStringLiteral("Máy tính"), 0);
        item(QStringLiteral("LO006"), QStringLiteral("Bàn ghế"), 2.5);
        // A1 puts LO005 in use, which blocks its deletion and gives a rename something to carry
        // along.
        t->exec(QStringLiteral("insert into udeVatTu (MaVt, TenVt, MaLoai) values ('A1', 'Máy tính 1', 'LO005')"));
    }
    void item(const QString &code, const QString &name, double weight)
    {
        t->exec(QStringLiteral("insert into udeTieuThuc (ma, ten, trongso, defa) values (?, ?, ?, 0)"),
                {code, name, weight});
    }
    // The field name is spliced into the SQL text, so pass only a column name; the code is bound
    // as a parameter.
    QVariant stored(const QString &field, const QString &code)
    {
        return t->scalar(QStringLiteral("select ") + field + QStringLiteral(" from udeTieuThuc where ma = ?"), {code});
    }
    // chooseGroup loads the LO items into the grid; every criteria test starts from this state.
    std::unique_ptr<udeTieuThuc> open()
    {
        auto w = std::make_unique<udeTieuThuc>();
        w->chooseGroup(QStringLiteral("LO"));
        return w;
    }
    static void click(udeTieuThuc &w, const char *word)
    {
        QTest::mouseClick(w.button(QString::fromLatin1(word)), Qt::LeftButton);
    }
};

TEST_P(CriteriaTest, ListsTheGroupWithWeightZeroEmptyAndStoresZeroAgain)
{
    auto w = open();
    zxSheet &g = *w->grid();
    EXPECT_GE(w->groupList()->findItem(QStringLiteral("LO"), 1, false), 0);
    // Two rows means the group row LO itself is not listed among its items.
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("LO005"));
    // A weight of 0 is shown as an empty cell, while 2.5 is shown as written.
    EXPECT_EQ(g.cellText(1, 3), QString());
    EXPECT_EQ(g.cellText(2, 3), QStringLiteral("2.5"));
    // The weight column is hidden for LO, but the HB group below shows it.
    EXPECT_FALSE(g.columnVisible(QStringLiteral("trongso")));
    EXPECT_EQ(g.columnHeader(QStringLiteral("ten")), QStringLiteral("Tên gọi"));

    g.editText(1, 2, QStringLiteral("Máy vi tính"));
    // The edit raises the window's changed flag; a successful save clears it again.
    EXPECT_TRUE(w->changed());
    click(*w, "save");
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO005")).toString(), QStringLiteral("Máy vi tính"));
    // The empty weight cell is written back as 0, not as null.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("trongso"), QStringLiteral("LO005")).toDouble(), 0);
    EXPECT_FALSE(w->changed());
}

TEST_P(CriteriaTest, GroupCaptionsAndColumns)
{
    // HB gets its own group row so that chooseGroup has a group to open.
    t->exec(QStringLiteral("insert into udeTieuThuc (ma, ten, trongso, defa) values ('HB', 'Học bổng', 0, 0)"));
    auto w = std::make_unique<udeTieuThuc>();
    w->chooseGroup(QStringLiteral("HB"));
    zxSheet &g = *w->grid();
    EXPECT_EQ(g.columnHeader(QStringLiteral("ten")), QStringLiteral("Mức học bổng"));
    EXPECT_EQ(g.columnHeader(QStringLiteral("trongso")), QStringLiteral("Điểm"));
    // For HB the weight column is shown under its own caption, while the defa column stays hidden.
    EXPECT_TRUE(g.columnVisible(QStringLiteral("trongso")));
    EXPECT_FALSE(g.columnVisible(QStringLiteral("defa")));
}

TEST_P(CriteriaTest, AnItemAnAssetUsesIsNotDeleted)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // Yes answers the confirmation, which is asked before the use check refuses.
    t->messages->answerYes();
    g.selectCell(1, 1);
    click(*w, "delete");
    // The order is confirmation first, then refusal, so the question is asked even for an item
    // that cannot be deleted.
    EXPECT_EQ(t->messages->texts(),
              (QStringList{QStringLiteral("Chắc chắn xóa thông tin này?"),
                           QStringLiteral("Nhóm đã được sử dụng, không xóa được")}));
    EXPECT_EQ(t->count(QStringLiteral("udeTieuThuc"), QStringLiteral("ma = 'LO005'")), 1);

    // Each queued answer serves one question, so a new one is needed for the second delete.
    t->messages->answerYes();
    g.selectCell(2, 1);
    click(*w, "delete");
    EXPECT_EQ(t->count(QStringLiteral("udeTieuThuc"), QStringLiteral("ma = 'LO006'")), 0);
    EXPECT_EQ(g.rows(), 1);
    // Both clicks are logged, the refused one included, and the log text names the group row's
    // name between the window and the button.
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"),
                       {QStringLiteral("Danh mục tiêu thức -> Loại tài sản -> Xóa")}),
              2);
}

TEST_P(CriteriaTest, GeneratedCodesAreSavedAsNewItems)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // appendUserRow returns the new row's index, here 3 and then 4.
    for (const QString &name : {QStringLiteral("Máy chiếu"), QStringLiteral("Tủ")}) {
        const int r = g.appendUserRow();
        g.editText(r, 2, name);
    }
    // The width comes from LO005, the first code, giving three digits; 001 and 002 are free.
    click(*w, "generate");
    EXPECT_EQ(g.cellText(3, 1), QStringLiteral("LO001"));
    EXPECT_EQ(g.cellText(4, 1), QStringLiteral("LO002"));
    click(*w, "save");
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO001")).toString(), QStringLiteral("Máy chiếu"));
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO002")).toString(), QStringLiteral("Tủ"));
    EXPECT_EQ(g.rows(), 4);
    EXPECT_GT(g.rowData(1), 0); // read again, LO001 first
}

// A stored item's code changes only through "Đổi mã": typed over, its cell opens no editor, and Tab
// passes it.
TEST_P(CriteriaTest, TypingOverAStoredCodeKeepsTheStoredCode)
{
    auto w = open();
    // Showing the window lets key presses and focus changes take effect.
    w->show();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(2, 1);
    // A letter typed on a stored code opens no editor, so the cell keeps LO006.
    QTest::keyClick(&g, 'L');
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("LO006"));
    g.selectCell(1, 2);
    QTest::keyClick(&g, Qt::Key_Tab); // over the class cell of row 1
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape); // the class list Tab opened there
    g.setFocus();
    // From row 1's class cell, Tab goes to row 2 column 2 and passes over row 2's stored code.
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 2); // the name: the stored code is no stop
    // The save finds nothing to change in the code, so LO006 remains stored once.
    click(*w, "save");
    EXPECT_EQ(t->count(QStringLiteral("udeTieuThuc"), QStringLiteral("ma = 'LO006'")), 1);
}

// New items typed one after another with Tab: code, name, then the category's wear class, chosen
// from its list with the keys; past the last cell of the new row the cursor goes to another new
// row, never round to row 1 over its stored code.
TEST_P(CriteriaTest, TabAfterTheLastCellOfANewRowStartsAnotherRow)
{
    auto w = open();
    w->show();
    zxSheet &g = *w->grid();
    g.setFocus();
    // A new row's code cell accepts typing, unlike a stored code.
    g.selectCell(g.appendUserRow(), 1);
    // Events are processed after each Tab so that an editor Tab opens has focus before the next
    // key.
    const auto tab = [&w] {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    const auto type = [&w, &tab](const QString &text) {
        typeAtFocus(*w, text);
        tab();
    };
    type(QStringLiteral("LO010"));
    type(QStringLiteral("Tủ sắt"));
    // From the name, Tab lands on column 5, so columns 3 and 4 are not stops in this group.
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 5);
    // Enter opens the class list over the cell; Down walks it; Enter chooses.
    ASSERT_TRUE(chooseFromList(*w, QStringLiteral("0502 ")));
    // The tag holds the bare class code, while the cell text holds the code followed by the class
    // name.
    EXPECT_EQ(g.cellTag(3, 5), QStringLiteral("0502"));
    EXPECT_TRUE(g.cellText(3, 5).startsWith(QStringLiteral("0502 - Tủ tài liệu"))) << g.cellText(3, 5).toStdString();
    tab();
    // Tab past the last cell of new row 3 opens row 4 at its code column.
    EXPECT_EQ(g.row(), 4);
    EXPECT_EQ(g.col(), 1);
    type(QStringLiteral("LO011"));
    typeAtFocus(*w, QStringLiteral("Giá sách"));
    // Return ends the last name without a Tab, so no further row is started.
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    // Row 1's stored code is untouched by anything typed in the new rows.
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("LO005"));
    click(*w, "save");
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO010")).toString(), QStringLiteral("Tủ sắt"));
    EXPECT_EQ(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO010")).toString(), QStringLiteral("0502"));
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO011")).toString(), QStringLiteral("Giá sách"));
    // A row with no class chosen stores null, not an empty string.
    EXPECT_TRUE(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO011")).isNull());
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO005")).toString(), QStringLiteral("Máy tính"));
}

// A category's class is shown with its name, written back with the row, and a class another seat
// deleted meanwhile refuses the save with a message and loses nothing typed.
TEST_P(CriteriaTest, ACategorysWearClassIsSavedOnlyWhileTheClassExists)
{
    // LO005 starts with a class so the test can check how it is shown and later how it is removed.
    t->exec(QStringLiteral("update udeTieuThuc set MaLoaiTSCD = '0503' where ma = 'LO005'"));
    auto w = open();
    zxSheet &g = *w->grid();
    // The wear-class column is shown for LO.
    EXPECT_TRUE(g.columnVisible(QStringLiteral("maloaitscd")));
    EXPECT_TRUE(g.cellText(1, 5).startsWith(QStringLiteral("0503 - Máy vi tính"))) << g.cellText(1, 5).toStdString();
    EXPECT_EQ(g.cellText(2, 5), QString());

    g.selectCell(2, 5);
    const QString gone = QStringLiteral("0202");
    // writeEditorAnswer sets the text and the tag as a choice from the list would.
    writeEditorAnswer(g, QStringLiteral("0202 - Giếng"), &gone);
    // The class is deleted after it was chosen, as another seat's deletion would do.
    t->exec(QStringLiteral("delete from udeLoaiTSCD where Ma = '0202'"));
    click(*w, "save");
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Loại tài sản cố định 0202 không còn trong danh mục loại TSCĐ: hãy chọn lại.")});
    // The refusal writes nothing, so LO006 still has no class stored.
    EXPECT_TRUE(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO006")).isNull());
    // The chosen code stays in the tag, so the user loses nothing and can choose again.
    EXPECT_EQ(g.cellTag(2, 5), gone);

    t->messages->clear();
    const QString chosen = QStringLiteral("0501");
    // Only the tag decides what is stored; here the text is the bare code.
    writeEditorAnswer(g, QStringLiteral("0501"), &chosen);
    click(*w, "save");
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO006")).toString(), QStringLiteral("0501"));
    // LO005's class is unchanged, because a save writes only the class of its own row.
    EXPECT_EQ(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO005")).toString(), QStringLiteral("0503"));

    // The list's first item takes the class away.
    g.selectCell(1, 5);
    // An empty tag clears the class: the text goes blank and null is stored.
    const QString none;
    writeEditorAnswer(g, QStringLiteral("(không thuộc loại nào)"), &none);
    EXPECT_EQ(g.cellText(1, 5), QString());
    click(*w, "save");
    EXPECT_TRUE(stored(QStringLiteral("MaLoaiTSCD"), QStringLiteral("LO005")).isNull());

    // Other groups have no such column.
    t->exec(QStringLiteral("insert into udeTieuThuc (ma, ten, trongso, defa) values ('HB', 'Học bổng', 0, 0)"));
    // The same window and grid are reused for HB, and for that group the column is hidden.
    w->chooseGroup(QStringLiteral("HB"));
    EXPECT_FALSE(g.columnVisible(QStringLiteral("maloaitscd")));
}

TEST_P(CriteriaTest, ChangingACodeRenamesItWhereTheRecordsKeepIt)
{
    // This dictionary row lists udeVatTu.MaLoai as a field holding LO codes, which is how the
    // rename finds A1.
    t->exec(QStringLiteral("insert into MSysFields (Tab, TenField, kieu, stt) values ('udeVatTu', 'MaLoai', 'LO', 1)"));
    auto w = open();
    zxSheet &g = *w->grid();
    g.selectCell(1, 1);
    // The queued text answers the prompt for a new code; yes answers the confirmation.
    t->messages->type(QStringLiteral("LO009"));
    t->messages->answerYes();
    click(*w, "changecode");
    EXPECT_EQ(t->messages->prompts, QStringList{QStringLiteral("Nhập mã thông tin mới:")});
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn thay thế mã 'LO005' bằng 'LO009' ?"));
    // The grid shows the new code at once, and both the item and A1's MaLoai carry it.
    EXPECT_EQ(g.cellText(1, 1), QStringLiteral("LO009"));
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO009")).toString(), QStringLiteral("Máy tính"));
    EXPECT_EQ(t->scalar(QStringLiteral("select MaLoai from udeVatTu where MaVt = 'A1'")).toString(),
              QStringLiteral("LO009"));

    // A row the user added has no stored code to change.
    t->messages->clear();
    // A row added by the user has no stored code, so the button answers with a message and asks
    // nothing.
    g.selectCell(g.appendUserRow(), 1);
    click(*w, "changecode");
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Mã mới! Có thể sửa dữ liệu trực tiếp")});
}

TEST_P(CriteriaTest, AFailingRenameLeavesTheCodeEverywhere)
{
    // A dictionary row naming no real field: the rename fails, and the item keeps its code too.
    t->exec(QStringLiteral("insert into MSysFields (Tab, TenField, kieu, stt) values ('udeVatTu', 'MaLoai', 'LO', 1)"));
    // KhongCo is not a column of udeVatTu, so updating through this row fails.
    t->exec(
        QStringLiteral("insert into MSysFields (Tab, TenField, kieu, stt) values ('udeVatTu', 'KhongCo', 'LO', 2)"));
    auto w = open();
    w->grid()->selectCell(1, 1);
    t->messages->type(QStringLiteral("LO009"));
    t->messages->answerYes();
    click(*w, "changecode");
    // Only the ending of the failure message is compared.
    EXPECT_TRUE(t->messages->last().endsWith(QStringLiteral("-udeTieuThuc)-thayma")))
        << t->messages->last().toStdString();
    // The failure undoes everything: the item, A1 and the grid all keep LO005.
    EXPECT_EQ(t->count(QStringLiteral("udeTieuThuc"), QStringLiteral("ma = 'LO005'")), 1);
    EXPECT_EQ(t->scalar(QStringLiteral("select MaLoai from udeVatTu where MaVt = 'A1'")).toString(),
              QStringLiteral("LO005"));
    EXPECT_EQ(w->grid()->cellText(1, 1), QStringLiteral("LO005"));
}

TEST_P(CriteriaTest, ClosingAsksToSaveAndAFailedSaveKeepsTheWindowOpen)
{
    auto w = open();
    w->show();
    zxSheet &g = *w->grid();
    // An emptied name is a change that the save checks will refuse.
    g.editText(1, 2, QString());
    // Yes answers the save question that closing asks.
    t->messages->answerYes();
    // Closing is refused because the save it started failed.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(t->messages->texts(),
              (QStringList{QStringLiteral("Dữ liệu có thay đổi. Có lưu lại hay không ?"),
                           QStringLiteral("Thiếu nội dung thông tin")}));
    // The flag went with the answer: the next close does not ask.
    EXPECT_TRUE(w->close());
    // Nothing was written, and the second close drops the change.
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO005")).toString(), QStringLiteral("Máy tính"));
}

// Esc closes the window as its close button does: changes are asked about first, not lost.
TEST_P(CriteriaTest, EscAsksToSaveAsTheCloseButtonDoes)
{
    auto w = open();
    w->show();
    zxSheet &g = *w->grid();
    g.editText(1, 2, QStringLiteral("Máy vi tính"));
    t->messages->answerYes();
    // Escape is sent to the window itself, not to the grid.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Processing events lets the close started by Escape finish before the checks.
    QApplication::processEvents();
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Dữ liệu có thay đổi. Có lưu lại hay không ?")});
    // The yes answer saved the edit, and the window is then hidden.
    EXPECT_EQ(stored(QStringLiteral("ten"), QStringLiteral("LO005")).toString(), QStringLiteral("Máy vi tính"));
    EXPECT_FALSE(w->isVisible());
}

QLTS_ON_ALL_BACKENDS(CriteriaTest);

// On the sample school as the program makes it: "Đổi mã" takes a category's assets to the new code,
// and raises their row versions so that a register opened before cannot write the old code back.
class SampleCriteriaTest : public DbTest { };

TEST_P(SampleCriteriaTest, ChangingACategoryCodeTakesItsAssetsAlong)
{
    // The sample school fills the database as the program would, so the chosen LO code has many
    // assets.
    auto filled = fillSampleData(t->db(), {sampleShape(SampleSize::School), 1, {}, {}});
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    // The LO code used by the most assets is picked, so the rename moves as many rows as possible.
    const QString code = t->scalar(QStringLiteral("select MaLoai from udeVatTu where MaLoai like 'LO%' "
                                                  "group by MaLoai order by count(*) desc"))
                             .toString();
    const int assets = t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaLoai = ?"), {code});
    // More than 10 assets are required so the test moves a real set of rows rather than one.
    ASSERT_GT(assets, 10);
    // The version sum is taken before the rename; each asset's version should rise by exactly 1.
    const qint64 versions =
        t->scalar(QStringLiteral("select sum(RowVer) from udeVatTu where MaLoai = ?"), {code}).toLongLong();

    udeTieuThuc w;
    w.chooseGroup(QStringLiteral("LO"));
    zxSheet &g = *w.grid();
    int row = 1;
    // The grid is searched for the chosen code's row; the assertion after the loop fails if no row
    // has it.
    while (row <= g.rows() && g.cellText(row, 1) != code)
        ++row;
    ASSERT_LE(row, g.rows());
    g.selectCell(row, 1);
    // LO90 has 4 characters, inside the 3 to 5 that codes allow.
    t->messages->type(QStringLiteral("LO90"));
    t->messages->answerYes();
    QTest::mouseClick(w.button(QStringLiteral("changecode")), Qt::LeftButton);

    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaLoai = ?"), {code}), 0);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaLoai = 'LO90'")), assets);
    // Worked example: with 12 assets whose versions sum to 30, the new sum must be 42, one more
    // per asset.
    EXPECT_EQ(t->scalar(QStringLiteral("select sum(RowVer) from udeVatTu where MaLoai = 'LO90'")).toLongLong(),
              versions + assets);
}

// This instantiation is what makes the sample test run.
QLTS_ON_ALL_BACKENDS(SampleCriteriaTest);

} // namespace
