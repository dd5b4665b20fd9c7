// The staff and student lists: what they list, what their saves store and refuse, and the
// commands a clerk runs on them.
#include "data/RowVersion.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "org/PeopleStore.h"
#include "org/udeListHosoGV.h"
#include "org/udeListHosoSV.h"
#include "platform/Dates.h"
#include "platform/PasswordHash.h"
#include "shell/SheetImport.h"
#include "support/CellTyping.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// The fixture puts GV001 and GV002 in unit 5 with orders 1 and 2, and GV009 in unit 6 with order
// 1. It also moves the reserved staff row into unit 5, so the list has to hide it by its code
// rather than by its unit.
class PeopleListTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Once moved into unit 5, the reserved row matches the unit filter, so only its code can
        // keep it off the list.
        t->exec("UPDATE udeHoSoGV SET MaDV = ? WHERE MaHS = ?", {"5", ReservedStaffCode}); // the seed's own
        staff("GV001", "Nguyễn Văn An", "5", 1);
        staff("GV002", "Trần Thị Bình", "5", 2);
        staff("GV009", "Lê Văn Chín", "6", 1); // another unit
        // A field the school added to the staff table, and one its dictionary names wrongly.
        t->exec("ALTER TABLE udeHoSoGV ADD NgayVao varchar(20)");
        // The date is stored as text in year-month-day order; the list shows it as 02/01/2020.
        t->exec("UPDATE udeHoSoGV SET NgayVao = ? WHERE MaHS = ?", {QStringLiteral("2020-01-02"), "GV001"});
        // The field helper writes a dictionary row in udeSysFields that shows in the list; the
        // kind code is passed as given.
        field("udehosogv", "NgayVao", "Ngày vào", "135", 8);
        // This dictionary entry has no matching column in the table.
        field("udehosogv", "KhongCo", "Không có", "202", 9);
        t->session.treeMode = TreeMode::Staff;
    }
    void staff(const QString &code, const QString &name, const QString &unit, int order)
    {
        t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV, stt) VALUES (?, ?, ?, ?)", {code, name, unit, order});
    }
    void student(const QString &code, const QString &name, const QString &unit, int order)
    {
        t->exec("INSERT INTO udeHoSoSV (MaHS, HoTen, MaDV, stt) VALUES (?, ?, ?, ?)", {code, name, unit, order});
    }
    void field(const QString &tab, const QString &name, const QString &caption, const QString &kind, int order)
    {
        t->exec("INSERT INTO udeSysFields (tab, TenField, TenGoi, kieu, hidden, stt, bosung, ViewList, trich, noview,"
                " noin) VALUES (?, ?, ?, ?, 0, ?, '', 1, 0, 0, 0)",
                {tab, name, caption, kind, order});
    }
    std::unique_ptr<udeListHosoGV> openStaff(const QString &unit = QStringLiteral("5"))
    {
        auto w = std::make_unique<udeListHosoGV>();
        w->resize(1000, 500);
        w->show();
        // Setting the unit loads the rows; processEvents lets queued work finish before the test
        // reads the grid.
        w->setBoPhanMa(unit);
        QApplication::processEvents();
        return w;
    }
    std::unique_ptr<udeListHosoSV> openStudents(const QString &unit)
    {
        // Student lists are opened with the Training tree current.
        t->session.treeMode = TreeMode::Training;
        auto w = std::make_unique<udeListHosoSV>();
        w->resize(1000, 500);
        w->show();
        w->setBoPhan(unit);
        QApplication::processEvents();
        return w;
    }
    // Types into a cell as the clerk does: the first key on the grid, the rest in the editor.
    static void typeInto(ListWindow &w, int row, const QString &key, const QString &text)
    {
        // The column is found by its field key rather than by its position.
        typeIntoCell(*w.grid(), row, w.grid()->columnIndex(key), text);
    }
    // A new row from the command, its code and name typed.
    static int newRow(ListWindow &w, const QString &code, const QString &name)
    {
        // "new" appends a row at the end; endEdit closes any editor the command opened, so the
        // typing starts on the grid and the last row is the new one.
        w.doToolBar("new", false);
        zxSheet &g = *w.grid();
        g.endEdit();
        const int r = g.rows();
        typeInto(w, r, "MaHS", code);
        typeInto(w, r, "HoTen", name);
        return r;
    }
    QStringList codes(const zxSheet &g)
    {
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r)
            out << g.cellText(r, 2);
        return out;
    }
    QVariant stored(const QString &table, const QString &column, const QString &code)
    {
        // The table and column names are joined into the text of the query; only the code is bound
        // as a parameter.
        return t->scalar("SELECT " + column + " FROM " + table + " WHERE MaHS = ?", {code});
    }
};

TEST_P(PeopleListTest, TheStaffListShowsItsUnitWithoutTheReservedCodeAndOnlyRealColumns)
{
    // The unit "~" lists every unit except the reserved code: ordered by stt, with equal orders
    // left as stored, which gives GV001 and GV009 at 1, then GV002.
    auto w = openStaff("~");
    zxSheet &g = *w->grid();
    EXPECT_EQ(codes(g), QStringList({"GV001", "GV009", "GV002"})); // by their order, then as stored
    EXPECT_EQ(g.cellText(1, 3), QStringLiteral("Nguyễn Văn An"));
    EXPECT_EQ(g.cellText(1, g.columnIndex("NgayVao")), QStringLiteral("02/01/2020"));
    // A dictionary field that has no column gets no grid column (index 0); the list reports it in
    // a message instead.
    EXPECT_EQ(g.columnIndex("KhongCo"), 0);
    EXPECT_TRUE(t->messages->texts().contains(
        QStringLiteral("Trường <<KhongCo>> của từ điển dữ liệu không có trong bảng udeHoSoGV, không hiện cột này.")));

    w->setBoPhanMa("5");
    EXPECT_EQ(codes(g), QStringList({"GV001", "GV002"}));
}

TEST_P(PeopleListTest, ADuplicateNewCodeStopsTheWholeSaveAtItsRow)
{
    auto w = openStaff();
    zxSheet &g = *w->grid();
    newRow(*w, "GV003", "Pham Van Ba");
    // A code the list shows already is taken back as it is typed.
    const int again = newRow(*w, "GV001", "Ho Van Bon");
    // GV001 is already on the list, so the code is cleared as soon as it is typed.
    EXPECT_EQ(g.cellText(again, 2), QString());
    // GV009 is stored in unit 6 and is not on this list, so it is caught only at save time.
    typeInto(*w, again, "MaHS", "GV009"); // stored, in another unit
    w->doToolBar("save", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Mã: GV009 đã tồn tại"));
    // The refusal moves the cursor to the offending row, writes neither new row, and keeps the
    // changes pending.
    EXPECT_EQ(g.row(), again);
    EXPECT_EQ(t->count("udeHoSoGV", "MaHS = ?", {"GV003"}), 0); // nothing of that save
    EXPECT_TRUE(w->hasUnsavedChanges());

    typeInto(*w, again, "MaHS", "GV004");
    w->doToolBar("save", false);
    EXPECT_FALSE(w->hasUnsavedChanges());
    EXPECT_EQ(stored("udeHoSoGV", "MaDV", "GV004").toString(), QStringLiteral("5"));
    EXPECT_EQ(stored("udeHoSoGV", "stt", "GV004").toInt(), 4);
    // At save time TenViet is filled from the name through nameSortKey.
    EXPECT_EQ(stored("udeHoSoGV", "TenViet", "GV003").toString(), nameSortKey(QStringLiteral("Pham Van Ba")));
}

TEST_P(PeopleListTest, ADateCellHoldingNoDateLeavesTheStoredField)
{
    auto w = openStaff();
    zxSheet &g = *w->grid();
    const int col = g.columnIndex("NgayVao");
    // An import may put any text into a date cell.
    g.setCellText(1, col, "135");
    g.setRowChanged(1, true);
    g.setCellText(2, col, "05/06/2021");
    g.setRowChanged(2, true);
    w->doToolBar("save", false);
    EXPECT_EQ(stored("udeHoSoGV", "NgayVao", "GV001").toString(), QStringLiteral("2020-01-02"));
    EXPECT_EQ(parseDate(stored("udeHoSoGV", "NgayVao", "GV002").toString()), QDate(2021, 6, 5));
}

TEST_P(PeopleListTest, DeletingARowNeverSavedOnlyTakesItFromTheGrid)
{
    auto w = openStaff();
    zxSheet &g = *w->grid();
    newRow(*w, "GV003", "Pham Van Ba");
    const int before = t->count("udeHoSoGV");
    t->messages->answerYes();
    // A row that was never saved is removed after the confirmation, and the table count does not
    // change.
    w->doToolBar("del", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa hồ sơ này?"));
    EXPECT_EQ(codes(g), QStringList({"GV001", "GV002"}));
    EXPECT_EQ(t->count("udeHoSoGV"), before);

    // A stored row deleted the same way leaves the table.
    g.selectCell(1, 2);
    t->messages->answerYes();
    w->doToolBar("del", false);
    EXPECT_EQ(t->count("udeHoSoGV", "MaHS = ?", {"GV001"}), 0);
}

TEST_P(PeopleListTest, MovingStaffTakesTheMarkedRowsAndNoneWhenNoneIsMarked)
{
    auto w = openStaff();
    zxSheet &g = *w->grid();
    g.selectCell(1, 2);
    // Selecting a cell can leave its row marked, so every row is unmarked explicitly.
    for (int r = 1; r <= g.rows(); ++r)
        g.setRowSelected(r, false);
    // With no row marked, "chuyen" shows this message and leaves the session's pending moves empty
    // with kind None.
    w->doToolBar("chuyen", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn một nhánh trên <<Tổ chức - Cán bộ>> để chuyển vào."));
    EXPECT_TRUE(t->session.pendingMoves.isEmpty());
    EXPECT_EQ(t->session.pendingMoveKind, Session::MoveKind::None);

    g.setRowSelected(1, true);
    g.setRowSelected(2, true);
    w->doToolBar("chuyen", false);
    // The marked codes are queued in the session in row order for a later move; "hchuyen" empties
    // the queue.
    EXPECT_EQ(t->session.pendingMoves, QStringList({"GV001", "GV002"}));
    EXPECT_EQ(t->session.pendingMoveKind, Session::MoveKind::Staff);
    w->doToolBar("hchuyen", false);
    EXPECT_TRUE(t->session.pendingMoves.isEmpty());
}

TEST_P(PeopleListTest, ARowAnotherSeatChangedIsNamedAndNotOverwritten)
{
    auto w = openStaff();
    // Another seat renames GV001 and bumps its row version, while the open list still holds the
    // old version.
    t->exec("UPDATE udeHoSoGV SET HoTen = ?, " + rowVersionBump() + " WHERE MaHS = ?",
            {QStringLiteral("Nguyễn Văn Ân"), "GV001"});
    typeInto(*w, 1, "HoTen", "An Moi");
    typeInto(*w, 2, "HoTen", "Binh Moi");
    // Answering Yes to the conflict message reads the row again; GV002 is saved, and GV001 keeps
    // the other seat's name.
    t->messages->answerYes();
    w->doToolBar("save", false);
    EXPECT_TRUE(t->messages->last().contains(QStringLiteral("GV001 - An Moi")));
    EXPECT_EQ(stored("udeHoSoGV", "HoTen", "GV001").toString(), QStringLiteral("Nguyễn Văn Ân"));
    EXPECT_EQ(stored("udeHoSoGV", "HoTen", "GV002").toString(), QStringLiteral("Binh Moi"));
    EXPECT_EQ(w->grid()->cellText(1, 3), QStringLiteral("Nguyễn Văn Ân")); // read again on Yes
}

TEST_P(PeopleListTest, ClosingLogsWhetherTheRowsWereSaved)
{
    auto w = openStaff();
    typeInto(*w, 1, "HoTen", "An Moi");
    // Yes to the save prompt on close stores the edit, and the log row records that it was saved.
    t->messages->answerYes();
    w->close();
    EXPECT_EQ(stored("udeHoSoGV", "HoTen", "GV001").toString(), QStringLiteral("An Moi"));
    EXPECT_EQ(
        t->count("udeGiamSat", "NoiDung = ?", {QStringLiteral("Danh sách giảng viên -> Đóng cửa sổ -> Lưu thông tin")}),
        1);
    auto s = openStudents("8");
    // A student list closed with no changes logs "Không lưu thông tin", with a dash in place of
    // the arrow.
    s->close();
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = ?",
                       {QStringLiteral("Danh sách sinh viên -> Đóng cửa sổ - Không lưu thông tin")}),
              1);
}

TEST_P(PeopleListTest, AClassListAsksForItsTreeWhenAnotherIsCurrent)
{
    t->session.treeMode = TreeMode::YearClass;
    udeListHosoSV w;
    // Under the YearClass tree with no year-based database, the list is empty and cannot be
    // edited.
    w.setBoPhan("CNTT01K15A"); // no year-based database: the list is empty
    EXPECT_EQ(w.grid()->rows(), 0);
    EXPECT_FALSE(w.grid()->editable());
    t->session.treeMode = TreeMode::Staff;
    // A refresh while the Staff tree is current asks for the year-class tree and leaves the list
    // empty.
    w.doToolBar("refresh", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn cây tổ chức <<Đào tạo Niên chế>>"));
    EXPECT_EQ(w.grid()->rows(), 0);

    udeListHosoSV fromStaff; // opened while the staff tree is current
    // A student list opened while the Staff tree is current asks for the training tree instead.
    fromStaff.setBoPhan("5");
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn cây tổ chức <<Hệ thống tổ chức đào tạo>>"));
}

TEST_P(PeopleListTest, ADuplicateStudentCodeIsReportedWithItsRow)
{
    student("SV001", "Nguyễn Thị Mai", "7", 1);
    auto w = openStudents("8");
    newRow(*w, "SV002", "Le Van Hung");
    newRow(*w, "SV001", "Tran Van Tu");
    w->doToolBar("save", false);
    // SV001 is stored in unit 7, yet it still clashes with the new row 2; the message is compared
    // exactly, with its two spaces, and nothing is written for unit 8.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Trùng mã sinh viên tại dòng số:  2"));
    EXPECT_EQ(t->count("udeHoSoSV", "MaDV = ?", {"8"}), 0);
}

TEST_P(PeopleListTest, AnEmptyConditionCodeOfANewStudentIsStoredAsOneAndTheListOffersTheConditions)
{
    t->exec("ALTER TABLE udeHoSoSV ADD TrangThai varchar(5)");
    // A field of kind COD is edited through a list of condition items.
    field("udehososv", "TrangThai", "Trạng thái", "COD", 8);
    auto w = openStudents("8");
    newRow(*w, "SV010", "Do Van Muoi");
    const int chosen = newRow(*w, "SV012", "Do Van Hai");

    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(chosen, g.columnIndex("TrangThai"));
    // F4 opens the list editor on the chosen cell, offering three condition names in alphabetical
    // order.
    QTest::keyClick(&g, Qt::Key_F4);
    zxTxCombo &list = *w->listEditor();
    ASSERT_TRUE(list.isVisible());
    QStringList offered;
    for (int i = 0; i < list.listCount(); ++i)
        offered << list.itemText(i);
    EXPECT_EQ(offered, (QStringList{"Cần sửa chữa", "Hỏng", "Tốt"}));
    // Key Down picks an item, which leaves a tag starting with "TT" on the cell.
    QTest::keyClick(&list, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(g.cellTag(chosen, g.columnIndex("TrangThai")).left(2), QStringLiteral("TT"));

    w->doToolBar("save", false);
    // The first new row, left empty, stores "1"; the chosen row stores its tag.
    EXPECT_EQ(stored("udeHoSoSV", "TrangThai", "SV010").toString(), QStringLiteral("1"));
    EXPECT_EQ(stored("udeHoSoSV", "MaDV", "SV010").toString(), QStringLiteral("8"));
    EXPECT_EQ(stored("udeHoSoSV", "TrangThai", "SV012").toString().left(2), QStringLiteral("TT"));
}

TEST_P(PeopleListTest, ANewStudentGetsTheDefaultItemWhereTheRowLeftItEmpty)
{
    t->exec("ALTER TABLE udeHoSoSV ADD MaDT varchar(5)");
    field("udehososv", "MaDT", "Dân tộc", "DT", 8);
    // DT is the group row; DT001 "Kinh" carries defa 1 and so is the default item.
    t->exec("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('DT', 'Dân tộc', 0, 0)");
    t->exec("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('DT001', 'Kinh', 0, 1)");
    t->exec("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('DT002', 'Tày', 0, 0)");
    auto w = openStudents("8");
    newRow(*w, "SV020", "Ha Van Hai");
    const int chosen = newRow(*w, "SV021", "Ha Van Ba");
    // The tag is set directly, the way the list editor leaves it after a choice.
    w->grid()->setCellTag(chosen, w->grid()->columnIndex("MaDT"), "DT002"); // as the list editor leaves it
    w->doToolBar("save", false);
    // The row left empty gets the default DT001, while the chosen DT002 is kept; a reopened list
    // shows the item's name, not its code.
    EXPECT_EQ(stored("udeHoSoSV", "MaDT", "SV020").toString(), QStringLiteral("DT001"));
    EXPECT_EQ(stored("udeHoSoSV", "MaDT", "SV021").toString(), QStringLiteral("DT002"));
    auto again = openStudents("8");
    EXPECT_EQ(again->grid()->cellText(1, again->grid()->columnIndex("MaDT")), QStringLiteral("Kinh"));
}

TEST_P(PeopleListTest, ABirthDateIsADateOrAYearButNotAWord)
{
    auto w = openStudents("8");
    const int r = newRow(*w, "SV011", "Vu Thi Hoa");
    // A bare year is accepted as it stands.
    typeInto(*w, r, "NgaySinh", "1999");
    EXPECT_EQ(w->grid()->cellText(r, w->grid()->columnIndex("NgaySinh")), QStringLiteral("1999"));
    typeInto(*w, r, "NgaySinh", "abc");
    QApplication::processEvents();
    // The word is refused with a message, and the cell keeps 1999.
    EXPECT_EQ(t->messages->last(), QStringLiteral("Dữ liẹu phải là Ngày hoặc Năm"));
    EXPECT_EQ(w->grid()->cellText(r, w->grid()->columnIndex("NgaySinh")), QStringLiteral("1999"));
    typeInto(*w, r, "NgaySinh", "12/05/2001");
    w->doToolBar("save", false);
    // A full date is stored as the text typed.
    EXPECT_EQ(stored("udeHoSoSV", "NgaySinh", "SV011").toString(), QStringLiteral("12/05/2001"));
}

TEST_P(PeopleListTest, AStudentPasswordIsShownMaskedAndStoredAsAHash)
{
    t->exec("ALTER TABLE udeHoSoSV ADD MATKHAU varchar(255)");
    field("udehososv", "MATKHAU", "Mật khẩu", "202", 8);
    student("SV001", "Nguyễn Thị Mai", "8", 1);
    const QString oldHash = hashPassword("cu");
    t->exec("UPDATE udeHoSoSV SET MATKHAU = ? WHERE MaHS = ?", {oldHash, "SV001"});
    auto w = openStudents("8");
    zxSheet &g = *w->grid();
    const int col = g.columnIndex("MATKHAU");
    // A stored hash is shown as five stars, never as the hash itself.
    EXPECT_EQ(g.cellText(1, col), QStringLiteral("*****"));

    const int r = newRow(*w, "SV002", "Le Van Hung");
    typeInto(*w, r, "MATKHAU", "moi123");
    typeInto(*w, 1, "HoTen", "Nguyen Thi Mai");
    w->doToolBar("save", false);
    // Saving the row for a name change leaves the masked password's stored hash untouched.
    EXPECT_EQ(stored("udeHoSoSV", "MATKHAU", "SV001").toString(), oldHash); // kept while masked
    const QString hash = stored("udeHoSoSV", "MATKHAU", "SV002").toString();
    EXPECT_NE(hash, QStringLiteral("moi123"));
    // The typed password is stored as a hash, not as plain text, and verifyPassword accepts it.
    EXPECT_TRUE(verifyPassword(hash, "moi123"));
}

TEST_P(PeopleListTest, TheStoreWritesOnlyRealColumns)
{
    PersonRecord bad;
    bad.code = "GV050";
    // The second field name is not a column of the staff table, so the whole save fails and no row
    // is written, not even the code.
    bad.fields = {{"MaHS", "GV050"}, {"HoTen) values ('x'); --", "y"}};
    auto saved = savePeople(t->db(), PeopleKind::Staff, {bad});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(t->count("udeHoSoGV", "MaHS = ?", {"GV050"}), 0);
}

TEST_P(PeopleListTest, PastingIntoAListItMayNotEditIsRefused)
{
    auto staffList = openStaff();
    // With the grid made read-only, "excel" is refused with a message that depends on the list
    // kind.
    staffList->grid()->setEditable(false);
    staffList->doToolBar("excel", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không có quyền thêm hồ sơ"));
    auto students = openStudents("8");
    students->grid()->setEditable(false);
    students->doToolBar("excel", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không có quyền thêm hồ sơ sinh viên"));
    // "Nhập từ Excel…" likewise, before asking for any file.
    int asked = 0;
    const SheetImportDialogs saved = sheetImportDialogs();
    // The file chooser is replaced with a counter, so the test can show that "xlsin" is refused
    // before any file is asked for; the dialogs are restored at the end.
    sheetImportDialogs().chooseFile = [&](const QString &) {
        ++asked;
        return QString();
    };
    staffList->doToolBar("xlsin", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không có quyền thêm hồ sơ"));
    students->doToolBar("xlsin", false);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không có quyền thêm hồ sơ sinh viên"));
    EXPECT_EQ(asked, 0);
    sheetImportDialogs() = saved;
}

QLTS_ON_ALL_BACKENDS(PeopleListTest);

} // namespace
