// "Danh mục loại tài sản cố định" on the class table a new database starts with: typing rows with
// the keys, the checks as typed and at the save, Tab past the stored codes, deleting, closing with
// changes, another seat's change, and the buttons each user's rights allow.
#include "data/test_sample_support.h"

#include "data/WearClassStore.h"
#include "grid/zxSheet.h"
#include "platform/RightsBits.h"
#include "reporting/frmLoaiTSCD.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qlts::test {

class ClassTableTest : public DbTest {
protected:
    // processEvents lets the shown window handle its pending events before the test types or
    // clicks.
    std::unique_ptr<frmLoaiTSCD> open()
    {
        auto w = std::make_unique<frmLoaiTSCD>();
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Buttons are found by their word: add, save, delete or close.
    static void click(frmLoaiTSCD &w, const char *word)
    {
        QTest::mouseClick(w.button(QString::fromLatin1(word)), Qt::LeftButton);
    }
    // The stored rows as "code year life rate name | source", by code and year.
    QStringList stored()
    {
        QStringList out;
        for (const WearClassRow &r : valueOf(readWearClasses(t->db())))
            out << QStringLiteral("%1 %2 %3 %4 %5 | %6")
                       .arg(r.code)
                       .arg(r.fromYear)
                       .arg(r.lifeYears)
                       .arg(r.ratePercent)
                       .arg(r.name, r.source);
        return out;
    }
    static int rowOf(const zxSheet &g, const QString &code, const QString &year)
    {
        for (int r = 1; r <= g.rows(); ++r) {
            if (g.cellText(r, frmLoaiTSCD::ColCode) == code && g.cellText(r, frmLoaiTSCD::ColFromYear) == year)
                return r;
        }
        // 0 means the code and year pair is not in the grid.
        return 0;
    }
    // The cursor as row and column, compared against std::pair in the tests.
    static std::pair<int, int> cursor(const zxSheet &g) { return {g.row(), g.col()}; }
};
// Each TEST_P in this file runs once per backend.
QLTS_ON_ALL_BACKENDS(ClassTableTest);

TEST_P(ClassTableTest, NewRowsTypedWithTheKeysAreSavedAndTheirCodesThenStay)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // A new database starts with 14 class rows; row 12 is 0503 from 2026.
    ASSERT_EQ(g.rows(), 14);
    EXPECT_EQ(g.cellText(12, frmLoaiTSCD::ColCode), "0503");
    EXPECT_EQ(g.cellText(12, frmLoaiTSCD::ColRate), "14.29");
    EXPECT_EQ(g.cellText(12, frmLoaiTSCD::ColFromYear), "2026");
    EXPECT_EQ(g.cellText(12, frmLoaiTSCD::ColSource), "Thông tư 141/2025/TT-BTC, cần đối chiếu với Phụ lục I");

    click(*w, "add");
    ASSERT_EQ(g.rows(), 15);
    // Add appends an empty row and puts the cursor on its code.
    EXPECT_EQ(cursor(g), std::pair(15, int(frmLoaiTSCD::ColCode)));
    // Types into the focused editor, leaves it with Tab or the given key, and lets events settle
    // so the next call lands in the next cell.
    const auto type = [&w](const QString &text, Qt::Key end = Qt::Key_Tab) {
        typeAtFocus(*w, text);
        QTest::keyClick(w->focusWidget(), end);
        QApplication::processEvents();
    };
    // Fills row 15 cell by cell: code, name, life, rate, year, source.
    for (const QString &text :
         QStringList{"0503", "Máy vi tính (bảng năm 2023)", "5", "20", "2023", "Thông tư 23/2023/TT-BTC"})
        type(text);
    // Past the last cell of a filled new row comes another, its code the first stop.
    EXPECT_EQ(cursor(g), std::pair(16, int(frmLoaiTSCD::ColCode)));
    type(QStringLiteral("tb01"));
    type(QStringLiteral("Thiết bị thí nghiệm"));
    type(QStringLiteral("8"));
    // The rate is typed with a decimal comma and is stored as 12.5.
    type(QStringLiteral("12,5"));
    // Return ends row 16 at the year, leaving its source empty, which is stored as empty text.
    type(QStringLiteral("2026"), Qt::Key_Return);
    // The typed code is upper-cased.
    EXPECT_EQ(g.cellText(16, frmLoaiTSCD::ColCode), "TB01");
    EXPECT_TRUE(w->changed());

    click(*w, "save");
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join('|').toStdString();
    // The two saved rows are reported in the status line, not as a message.
    EXPECT_EQ(t->messages->statuses, QStringList{"Đã lưu 2 dòng"});
    const QStringList rows = stored();
    EXPECT_EQ(rows.size(), 16);
    EXPECT_TRUE(rows.contains("0503 2023 5 20 Máy vi tính (bảng năm 2023) | Thông tư 23/2023/TT-BTC"))
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("TB01 2026 8 12.5 Thiết bị thí nghiệm | ")) << rows.join('\n').toStdString();
    EXPECT_FALSE(w->changed());

    // Read again in code and year order; the saved rows' codes take no more typing.
    ASSERT_EQ(g.rows(), 16);
    // 0503 from 2023 now sorts before 0503 from 2026, pushing the latter to row 13.
    const int computers2023 = rowOf(g, "0503", "2023");
    EXPECT_EQ(computers2023, 12);
    EXPECT_EQ(rowOf(g, "0503", "2026"), 13);
    // A saved row's code can no longer be edited, and editText returns false.
    EXPECT_FALSE(g.editText(computers2023, frmLoaiTSCD::ColCode, "0504"));
    // One audit entry names both saved rows.
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = ?",
                       {QStringLiteral("Danh mục loại tài sản cố định: lưu 0503 (từ năm 2023), TB01 (từ năm 2026)")}),
              1);
}

TEST_P(ClassTableTest, TabOverStoredRowsPassesTheirCodes)
{
    auto w = open();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(1, frmLoaiTSCD::ColSource);
    // Tab from the last column of row 1 lands on row 2's name, skipping its stored code; Backtab
    // goes back.
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(cursor(g), std::pair(2, int(frmLoaiTSCD::ColName)));
    QTest::keyClick(&g, Qt::Key_Backtab);
    EXPECT_EQ(cursor(g), std::pair(1, int(frmLoaiTSCD::ColSource)));
    // Typing on a stored code opens nothing and changes nothing.
    g.selectCell(2, frmLoaiTSCD::ColCode);
    // A key on a stored code opens no editor.
    QTest::keyClick(&g, '9');
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(2, frmLoaiTSCD::ColCode), "0102");
    EXPECT_FALSE(w->changed());
}

TEST_P(ClassTableTest, ValuesOutOfTheirLimitsAreRefusedAsTypedAndTheCellKeepsItsValue)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // The added row is row 15; the cases on row 1 start from its stored 80, 1.25 and 2026.
    const int added = w->addRow();
    struct Case {
        int row;
        int col;
        QString typed;
        QString message; // empty: taken
        QString kept;
    };
    const QString life = QStringLiteral("Dòng 1: số năm sử dụng phải là số nguyên từ 1 đến 100.");
    const QString rate = QStringLiteral("Dòng 1: tỷ lệ hao mòn phải lớn hơn 0 và không quá 100 (%/năm).");
    const QString year = QStringLiteral("Dòng 1: năm áp dụng phải là số nguyên từ 1990 đến 2100.");
    // Limits: life a whole number from 1 to 100, rate above 0 up to 100, year 1990 to 2100, code 2
    // to 10 letters or digits. Cases run in order on the same cells, and each refusal keeps the
    // last accepted value (80, 1.25, 2026, an empty code). An accepted rate keeps its comma as
    // typed, and " x9 " is trimmed and upper-cased.
    const QList<Case> cases = {
        {1, frmLoaiTSCD::ColLife, "0", life, "80"},
        {1, frmLoaiTSCD::ColLife, "101", life, "80"},
        {1, frmLoaiTSCD::ColLife, "7,5", life, "80"},
        {1, frmLoaiTSCD::ColLife, "tám", life, "80"},
        {1, frmLoaiTSCD::ColLife, "100", {}, "100"},
        {1, frmLoaiTSCD::ColRate, "0", rate, "1.25"},
        {1, frmLoaiTSCD::ColRate, "-1", rate, "1.25"},
        {1, frmLoaiTSCD::ColRate, "100,5", rate, "1.25"},
        {1, frmLoaiTSCD::ColRate, "1,5", {}, "1,5"},
        {1, frmLoaiTSCD::ColFromYear, "1989", year, "2026"},
        {1, frmLoaiTSCD::ColFromYear, "2101", year, "2026"},
        {1, frmLoaiTSCD::ColFromYear, "2023", {}, "2023"},
        {added, frmLoaiTSCD::ColCode, "A",
         QStringLiteral("Dòng 15: mã loại phải gồm từ 2 đến 10 chữ cái (không dấu) hoặc chữ số."), ""},
        {added, frmLoaiTSCD::ColCode, "01234567890",
         QStringLiteral("Dòng 15: mã loại phải gồm từ 2 đến 10 chữ cái (không dấu) hoặc chữ số."), ""},
        {added, frmLoaiTSCD::ColCode, " x9 ", {}, "X9"},
    };
    for (const Case &c : cases) {
        t->messages->clear();
        // The return value is not checked; the messages and the kept text decide each case.
        g.editText(c.row, c.col, c.typed);
        EXPECT_EQ(t->messages->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.typed.toStdString();
        EXPECT_EQ(g.cellText(c.row, c.col), c.kept) << c.typed.toStdString();
    }
}

// Typed with the keys, a refused value stays in its editor, selected, so that the clerk types the
// right one over it and Tab then goes on; nothing typed after it lands in the wrong cell.
TEST_P(ClassTableTest, ARefusedValueTypedWithTheKeysStaysForTheCorrection)
{
    auto w = open();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(1, frmLoaiTSCD::ColLife);
    const auto tab = [&w] {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    typeAtFocus(*w, QStringLiteral("0"));
    tab();
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Dòng 1: số năm sử dụng phải là số nguyên từ 1 đến 100.")});
    // The refused 0 keeps the cursor in the life column.
    EXPECT_EQ(g.col(), frmLoaiTSCD::ColLife);
    auto *box = qobject_cast<QLineEdit *>(w->focusWidget());
    ASSERT_NE(box, nullptr);
    // The refused text stays selected, so the next keys overwrite it: 60 replaces 0.
    EXPECT_EQ(box->selectedText(), QStringLiteral("0"));
    typeAtFocus(*w, QStringLiteral("60"));
    tab();
    EXPECT_EQ(g.col(), frmLoaiTSCD::ColRate);
    typeAtFocus(*w, QStringLiteral("2"));
    tab();
    // Both corrected values end up in their own cells, and the cursor has moved on to the year.
    EXPECT_EQ(g.cellText(1, frmLoaiTSCD::ColLife), QStringLiteral("60"));
    EXPECT_EQ(g.cellText(1, frmLoaiTSCD::ColRate), QStringLiteral("2"));
    EXPECT_EQ(g.col(), frmLoaiTSCD::ColFromYear);
}

TEST_P(ClassTableTest, ARefusedSaveTellsTheRowAndKeepsWhatWasTyped)
{
    auto w = open();
    zxSheet &g = *w->grid();
    const QStringList before = stored();
    // A change on a stored row rides along, to show that a refused save leaves it unsaved too.
    g.editText(1, frmLoaiTSCD::ColName, QStringLiteral("Biệt thự"));
    const int r = w->addRow();
    const QStringList typed = {"0503", "Máy tính (gõ trùng năm)", "7", "14.29", "2026", "Ghi chú của kế toán"};
    // typed[c - 1] lines up with the columns only while ColCode is 1 and the six columns run in
    // order up to ColSource.
    for (int c = frmLoaiTSCD::ColCode; c <= frmLoaiTSCD::ColSource; ++c)
        g.editText(r, c, typed[c - 1]);
    const auto shown = [&] {
        QStringList out;
        for (int c = frmLoaiTSCD::ColCode; c <= frmLoaiTSCD::ColSource; ++c)
            out << g.cellText(r, c);
        return out;
    };

    struct Case {
        int col;
        QString value;
        QString refusal;
    };
    // Each case breaks one cell of row 15, checks that the refusal names the row and that nothing
    // was stored or lost, then puts the typed value back. Year 2026 duplicates row 12's 0503 from
    // 2026.
    const QList<Case> cases = {
        {frmLoaiTSCD::ColFromYear, "2026", QStringLiteral("Dòng 15: mã 0503 áp dụng từ năm 2026 trùng với dòng 12.")},
        {frmLoaiTSCD::ColName, "", QStringLiteral("Dòng 15: thiếu tên loại tài sản cố định.")},
        {frmLoaiTSCD::ColLife, "", QStringLiteral("Dòng 15: số năm sử dụng phải là số nguyên từ 1 đến 100.")},
    };
    for (const Case &c : cases) {
        QStringList expected = typed;
        expected[c.col - 1] = c.value;
        g.editText(r, c.col, c.value);
        t->messages->clear();
        click(*w, "save");
        EXPECT_EQ(t->messages->texts(), QStringList{c.refusal});
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(g.cellText(1, frmLoaiTSCD::ColName), "Biệt thự");
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(w->changed());
        g.editText(r, c.col, typed[c.col - 1]);
    }
    // Year 2023 makes the row unique, so the save stores it together with row 1's new name.
    g.editText(r, frmLoaiTSCD::ColFromYear, "2023");
    t->messages->clear();
    click(*w, "save");
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join('|').toStdString();
    EXPECT_EQ(stored().size(), before.size() + 1);
    EXPECT_TRUE(
        stored().contains("0101 2026 80 1.25 Biệt thự | Thông tư 141/2025/TT-BTC, cần đối chiếu với Phụ lục I"));
}

TEST_P(ClassTableTest, ARowAnotherSeatChangedKeepsWhatThisSeatTyped)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // Another seat corrects the rate of row 3 (0103) after this window read it.
    WearClassRow theirs = valueOf(readWearClasses(t->db()))[2];
    // Row 3 is index 2; another seat saves a rate of 2.5 for it first.
    theirs.ratePercent = 2.5;
    ASSERT_TRUE(valueOf(saveWearClasses(t->db(), {theirs}, QStringLiteral("SEAT2"))).changedElsewhere.isEmpty());

    g.editText(3, frmLoaiTSCD::ColLife, "40");
    g.editText(4, frmLoaiTSCD::ColLife, "30");
    t->messages->answerNo();
    // Row 4 is saved, while row 3, changed elsewhere, is held back and listed; answering No keeps
    // this seat's 40 in the grid.
    click(*w, "save");
    EXPECT_EQ(t->messages->texts(),
              QStringList{"Các dòng sau đã được người khác thay đổi sau khi bạn đọc danh sách nên chưa được lưu:\n"
                          "Dòng 3: 0103 (từ năm 2026) - Nhà, công trình xây dựng cấp II\n"
                          "Đọc lại danh sách (bỏ những gì bạn đã nhập trên các dòng này)?"});
    // The database keeps the other seat's rate together with the life it had, 50.
    EXPECT_EQ(t->scalar("SELECT SoNam || ' ' || TyLe FROM udeLoaiTSCD WHERE Ma = '0103'").toString(), "50 2.5");
    EXPECT_EQ(t->scalar("SELECT SoNam FROM udeLoaiTSCD WHERE Ma = '0104'").toInt(), 30);
    EXPECT_EQ(g.cellText(3, frmLoaiTSCD::ColLife), "40");
    EXPECT_TRUE(g.rowChanged(3));
    // Row 4 is no longer marked changed once saved; row 3 stays marked.
    EXPECT_FALSE(g.rowChanged(4));
}

TEST_P(ClassTableTest, ClosingWithChangesAsksAndAFailedSaveKeepsTheWindowOpen)
{
    auto w = open();
    zxSheet &g = *w->grid();
    // An empty name makes any save fail.
    g.editText(2, frmLoaiTSCD::ColName, "");
    t->messages->answerYes();
    // Yes starts a save that is refused, so close returns false and the window stays.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(t->messages->texts(),
              (QStringList{"Dữ liệu có thay đổi. Có lưu lại hay không ?", "Dòng 2: thiếu tên loại tài sản cố định."}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g.cellText(2, frmLoaiTSCD::ColName), "");
    // Asked again; No lets the change go.
    t->messages->clear();
    t->messages->answerNo();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(t->messages->texts(), QStringList{"Dữ liệu có thay đổi. Có lưu lại hay không ?"});
    // No closes without saving, and row 2 keeps its stored name.
    EXPECT_EQ(t->scalar("SELECT Ten FROM udeLoaiTSCD WHERE Ma = '0102'").toString(), "Nhà, công trình xây dựng cấp I");
}

// The title bar's close comes while the editor still holds what was typed: it counts as typed.
TEST_P(ClassTableTest, ClosingWithTheEditorStillOpenAsksAndSavesWhatItHolds)
{
    auto w = open();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(2, frmLoaiTSCD::ColName);
    // The editor is still open when close is called.
    typeAtFocus(*w, QStringLiteral("Nhà cấp I (đã sửa)"));
    ASSERT_TRUE(g.isEditing());
    t->messages->answerYes();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(t->messages->texts(), QStringList{"Dữ liệu có thay đổi. Có lưu lại hay không ?"});
    // Yes saved the text the editor held.
    EXPECT_EQ(t->scalar("SELECT Ten FROM udeLoaiTSCD WHERE Ma = '0102'").toString(), "Nhà cấp I (đã sửa)");
}

TEST_P(ClassTableTest, DeletingARowNeverStoredAsksNothingAStoredOneIsAskedFirst)
{
    auto w = open();
    zxSheet &g = *w->grid();
    const int added = w->addRow();
    // A row never saved is removed without a question, and the grid is back to 14 rows.
    g.editText(added, frmLoaiTSCD::ColCode, "X9");
    click(*w, "delete");
    EXPECT_TRUE(t->messages->texts().isEmpty());
    EXPECT_EQ(g.rows(), 14);

    g.selectCell(7, frmLoaiTSCD::ColName); // 0202, used by nothing in a new database
    t->messages->answerNo();
    // This delete is answered No and leaves 14 rows; the next, answered Yes, removes 0202.
    click(*w, "delete");
    EXPECT_EQ(t->count("udeLoaiTSCD"), 14);
    t->messages->answerYes();
    click(*w, "delete");
    EXPECT_EQ(t->messages->texts(), (QStringList{"Chắc chắn xóa thông tin này?", "Chắc chắn xóa thông tin này?"}));
    EXPECT_EQ(t->count("udeLoaiTSCD", "Ma = '0202'"), 0);
    EXPECT_EQ(g.rows(), 13);
    EXPECT_EQ(rowOf(g, "0202", "2026"), 0);
    // Three delete clicks give three generic audit entries; only the removed row also gets an
    // entry naming it.
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = 'Danh mục loại tài sản cố định -> Xóa'"), 3);
    EXPECT_EQ(t->count("udeGiamSat", "NoiDung = 'Danh mục loại tài sản cố định: xóa 0202 (từ năm 2026)'"), 1);
}

// The sample school gives its categories classes: the computers' class cannot lose its only row.
TEST_P(ClassTableTest, AClassTheCategoriesUseIsNotDeleted)
{
    // The sample data links two categories to class 0503.
    auto filled = fillSampleData(t->db(), smallSchool(7));
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    auto w = open();
    zxSheet &g = *w->grid();
    g.selectCell(rowOf(g, "0503", "2026"), frmLoaiTSCD::ColName);
    t->messages->answerYes();
    click(*w, "delete");
    EXPECT_EQ(t->messages->last(),
              "Không xóa được loại 0503: đang được dùng cho 2 loại tài sản của danh mục tiêu thức.");
    EXPECT_EQ(t->count("udeLoaiTSCD", "Ma = '0503'"), 1);
    // The refused row keeps its place, row 12.
    EXPECT_EQ(rowOf(g, "0503", "2026"), 12);
}

TEST_P(ClassTableTest, TheButtonsFollowTheUsersRights)
{
    struct Case {
        int rights;
        bool add, remove, save, editable;
    };
    // RightEdit alone allows add, save and editing; RightDelete alone allows only delete; both
    // together allow everything. Close is enabled in each case.
    const QList<Case> cases = {
        {RightEdit, true, false, true, true},
        {RightDelete, false, true, false, false},
        {RightEdit | RightDelete, true, true, true, true},
    };
    // The session runs as a non-administrator whose staff code NV01 carries the rights row.
    Session &s = t->session;
    s.user = QStringLiteral("NV1");
    s.staffCode = QStringLiteral("NV01");
    s.isAdmin = false;
    for (const Case &c : cases) {
        t->exec("DELETE FROM udeRights");
        // The single rights row for menu key sys_lts is replaced before each new window opens, so
        // each case sees only its own bits.
        t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('NV01', 'sys_lts', ?)", {c.rights});
        auto w = open();
        EXPECT_EQ(w->button("add")->isEnabled(), c.add) << c.rights;
        EXPECT_EQ(w->button("delete")->isEnabled(), c.remove) << c.rights;
        EXPECT_EQ(w->button("save")->isEnabled(), c.save) << c.rights;
        EXPECT_TRUE(w->button("close")->isEnabled());
        EXPECT_EQ(w->grid()->editable(), c.editable) << c.rights;
    }
}

} // namespace qlts::test
