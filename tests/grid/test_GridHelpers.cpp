/*
 * Tests the helpers that build list grids over the database. setupListGrid applies rights, a
 * layout file found by layout name, and caption overrides kept in the config store under a key
 * made of window name, grid object name and column key. addDictionaryColumns turns udeSysFields
 * rows into typed columns. Outside list and calendar editors are placed over a cell and write back
 * as user edits, fitColumns widens every column, and the SheetOption dialog edits captions and
 * visibility. Fixtures run on each backend through DbTest, and shown messages are collected in
 * t->messages.
 */
#include "grid/RowMapping.h"
#include "grid/SheetOption.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"

#include "data/ConfigStore.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace qlts;
using namespace qlts::test;

namespace {

// The notice shown once per store of the chooser's captions; tests compare the collected messages
// against it.
const QString ReadAgain = QStringLiteral("Cần đọc lại dữ liệu trên lưới để xem kết quả");

// Four columns: MaVt and TenVT with default settings (MaVt is built 80 wide), then a List column
// and a Date column, 60 and 90 wide.
void addAssetColumns(zxSheet &g)
{
    g.addColumn("MaVt", "Mã ");
    g.addColumn("TenVT", "Tên tài sản");
    g.addColumn("DVT", "ĐVT", 5, SheetAlign::Center, -1, 60, true, 0, {}, 102, SheetType::List);
    g.addColumn("NgayMua", "Ngày mua", 5, SheetAlign::Center, -1, 90, true, 0, {}, 102, SheetType::Date);
}

// Writes one dictionary row with the given caption, kind, order and hidden flag; bosung is empty
// and the other flags are zero.
void insertField(TestSession &t, const QString &tab, const QString &field, const QString &caption, const QString &kind,
                 int stt, int hidden = 0)
{
    t.exec("insert into udeSysFields (tab, TenField, TenGoi, kieu, hidden, stt, bosung, ViewList, trich, noview, noin)"
           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {tab, field, caption, kind, hidden, stt, QString(), 0, 0, 0, 0});
}

} // namespace

class GridHelpers : public DbTest {
protected:
    QWidget window;
    zxSheet *grid = nullptr;

    void SetUp() override
    {
        DbTest::SetUp();
        // The object name "grdList" is part of every caption override key used below.
        grid = new zxSheet(&window);
        grid->setObjectName("grdList");
    }

    // Rebuilds the same grid with the given rights, layout name and window name, so the tests can
    // set it up again with other values.
    void setUp(int rights, const QString &layout = "udeKho1", const QString &windowName = "frmKho1")
    {
        setupListGrid(*grid, {"udevattu", layout, windowName, rights, addAssetColumns});
    }
};

TEST_P(GridHelpers, StandardSetUpAppliesRightsLayoutAndCaptionOverrides)
{
    // Only the TenVT override for frmKho1 changes a caption: the empty DVT value leaves the built
    // caption, and the frmKho2 value belongs to another window.
    ASSERT_TRUE(configSet(captionOverrideKey("frmKho1", "grdList", "TenVT"), "Tên thiết bị"));
    ASSERT_TRUE(configSet(captionOverrideKey("frmKho1", "grdList", "DVT"), "")); // empty: keeps the caption
    ASSERT_TRUE(configSet(captionOverrideKey("frmKho2", "grdList", "MaVt"), "Mã khác")); // another window's
    {
        // A layout saved from a freshly built grid, with column 1 140 wide and column 4 hidden, is
        // what setupListGrid must load by the name "udeKho1".
        zxSheet saved;
        addAssetColumns(saved);
        saved.setColumnWidth(1, 140);
        saved.setColumnVisible(4, false);
        ASSERT_TRUE(saved.saveLayout(layoutFilePath("udeKho1")));
    }
    EXPECT_EQ(layoutFilePath("udeKho1"), t->session.programFolder + "/udeKho1.zxl");

    setUp(2);
    // The table name ends up in the grid's tag.
    EXPECT_EQ(grid->tag, "udevattu");
    EXPECT_EQ(grid->layoutName, "udeKho1");
    EXPECT_TRUE(grid->redraw());
    EXPECT_EQ(grid->columnHeader(2), "Tên thiết bị");
    EXPECT_EQ(grid->columnHeader(3), "ĐVT");
    EXPECT_EQ(grid->columnHeader(1), "Mã ");
    EXPECT_EQ(grid->columnWidth(1), 140);
    EXPECT_FALSE(grid->columnVisible(4));
    // Rights 2 allow editing without copying; rights 8 below allow copying without editing.
    EXPECT_TRUE(grid->editable());
    EXPECT_FALSE(grid->enableCopy());

    setUp(8, "udeKhoMoi"); // no layout file yet: columns as built
    EXPECT_FALSE(grid->editable());
    EXPECT_TRUE(grid->enableCopy());
    EXPECT_EQ(grid->columnWidth(1), 80);
    EXPECT_TRUE(grid->columnVisible(4));
    EXPECT_EQ(grid->columns(), 4);
}

TEST_P(GridHelpers, DictionaryKindsBecomeColumnsOfTheirType)
{
    struct Case {
        QString kind;
        bool staffColumn;
        bool studentColumn;
        int type;
        int align;
    };
    // Per dictionary kind: whether staff and student lists get a column, and the column's type and
    // alignment. Kind "3" is a staff column only, "5" and "7" never become columns, and the type
    // and alignment are not compared for those two.
    const QList<Case> cases = {
        {"11", true, true, SheetType::Check, SheetAlign::Center},
        {"4", true, true, SheetType::Number, SheetAlign::Right},
        {"3", true, false, SheetType::Number, SheetAlign::Right},
        {"135", true, true, SheetType::Date, SheetAlign::Right},
        {"202", true, true, SheetType::Text, SheetAlign::Left},
        {"5", false, false, 0, 0},
        {"7", false, false, 0, 0},
        {"DT", true, true, SheetType::List, SheetAlign::Left},
    };
    t->exec("delete from udeSysFields"); // this test makes its own dictionary
    for (int i = 0; i < cases.size(); ++i) {
        // stt runs 10 down to 3, so dictionary order is the reverse of this list, which is why the
        // expected keys are gathered backwards. The table is written as udeHosoGV yet asked for as
        // udehosogv, so the lookup must not depend on case.
        insertField(*t, "udeHosoGV", "F" + cases[i].kind, "Cột " + cases[i].kind, cases[i].kind, 10 - i);
        insertField(*t, "udehososv", "F" + cases[i].kind, "Cột " + cases[i].kind, cases[i].kind, 10 - i);
    }
    insertField(*t, "udehosogv", "An", "Ẩn", "202", 1, 1); // hidden: never a column
    // HoTen and HOTEN are skipped through the list {"hoten"}, whatever their case.
    insertField(*t, "udehosogv", "HoTen", "Họ tên", "202", 0); // built by the window itself
    insertField(*t, "udehososv", "HOTEN", "Họ tên", "202", 0);

    for (bool staff : {true, false}) {
        zxSheet g;
        const QFont font("Arial", 10);
        addDictionaryColumns(g, staff ? "udehosogv" : "udehososv", staff, font, {"hoten"});
        QStringList expected;
        for (int i = cases.size() - 1; i >= 0; --i) { // dictionary order (stt)
            if (staff ? cases[i].staffColumn : cases[i].studentColumn)
                expected << "F" + cases[i].kind;
        }
        QStringList keys;
        for (int c = 1; c <= g.columns(); ++c)
            keys << g.columnKey(c);
        EXPECT_EQ(keys, expected) << (staff ? "staff" : "students");
        for (const Case &k : cases) {
            const int c = g.columnIndex("F" + k.kind);
            if (!c)
                continue;
            EXPECT_EQ(g.columnType(c), k.type) << k.kind.toStdString();
            EXPECT_EQ(g.columnValueAlign(c), k.align) << k.kind.toStdString();
            // The dictionary kind is kept in the column tag and the dictionary caption becomes the
            // header.
            EXPECT_EQ(g.columnTag(c), k.kind);
            EXPECT_EQ(g.columnHeader(c), "Cột " + k.kind);
            EXPECT_FALSE(g.columnUnique(c));
        }
        if (staff) {
            g.addRow();
            // The font passed in reaches the cells of rows added later.
            EXPECT_EQ(g.cellFont(1, 1), font);
        }
    }
}

TEST_P(GridHelpers, ListEditorSelectsTheCellsKeyAndItsAnswerIsAUserEdit)
{
    setUp(2);
    zxTxCombo combo(&window);
    zxLich dates(&window);
    // Ties both editors to the grid, so their answers are written into the cell they were shown
    // over.
    connectOutsideEditors(*grid, &combo, &dates);
    combo.addItem("Cái", -1, false, -1, "DV01");
    combo.addItem("Bộ", -1, false, -1, "DV02");
    grid->addRow(-1, "A01", 5);
    grid->setCellText(1, 3, "Bộ");
    // The cell tag holds the code; showListEditor selects the combo item with that key (index 1)
    // and places the combo at the cell's top left.
    grid->setCellTag(1, 3, "DV02");
    window.resize(600, 300);
    grid->setGeometry(0, 30, 600, 270);
    window.show();

    grid->selectCell(1, 3);
    showListEditor(*grid, 1, 3, combo);
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_TRUE(combo.isVisible());
    EXPECT_EQ(combo.geometry().topLeft(), grid->cellRectPixels(1, 3).topLeft());

    combo.setCurrentIndex(0);
    // The choice writes caption and key into the cell, marks the row changed, as a user edit does,
    // and hides the combo.
    emit combo.activated(0); // the user picks "Cái"
    EXPECT_EQ(grid->cellText(1, 3), "Cái");
    EXPECT_EQ(grid->cellTag(1, 3), "DV01");
    EXPECT_TRUE(grid->rowChanged(1));
    EXPECT_FALSE(combo.isVisible());

    grid->setRowChanged(1, false);
    grid->selectCell(1, 4);
    // A yyyy-MM-dd cell text opens the calendar as 01/02/2024, and the picked day is written back
    // as dd/MM/yyyy.
    grid->setCellText(1, 4, "2024-02-01");
    showCalendar(*grid, 1, 4, dates);
    EXPECT_EQ(dates.dateText(), "01/02/2024");
    EXPECT_EQ(dates.calendar()->selectedDate(), QDate(2024, 2, 1));
    dates.pickDate(QDate(2024, 3, 9));
    EXPECT_EQ(grid->cellText(1, 4), "09/03/2024");
    EXPECT_TRUE(grid->rowChanged(1));
    EXPECT_FALSE(dates.isVisible());

    showListEditor(*grid, 1, 3, combo);
    // Escape hides the combo and leaves the cell as it was.
    QTest::keyClick(&combo, Qt::Key_Escape);
    EXPECT_FALSE(combo.isVisible());
    EXPECT_EQ(grid->cellText(1, 3), "Cái");

    // Scrolling the grid hides the editors.
    for (int i = 0; i < 60; ++i)
        grid->addRow();
    // Sixty more rows give the vertical scroll bar a range, so moving it to 10 really scrolls and
    // hides the shown calendar.
    showCalendar(*grid, 1, 4, dates);
    EXPECT_TRUE(dates.isVisible());
    grid->verticalScrollBar()->setValue(10);
    EXPECT_FALSE(dates.isVisible());
}

TEST_P(GridHelpers, FitColumnsGivesEveryColumnItsContentWidthPlusSix)
{
    setUp(2);
    grid->addRow();
    grid->setCellText(1, 2, QString(40, QChar('M')));
    zxSheet probe;
    addAssetColumns(probe);
    probe.addRow();
    probe.setCellText(1, 2, QString(40, QChar('M')));
    // The probe grid gives the plain content width of the same text; fitColumns must add 6 to it
    // and leave painting on.
    probe.autoFitColumn("TenVT");
    fitColumns(*grid);
    EXPECT_EQ(grid->columnWidth(2), probe.columnWidth(2) + 6);
    EXPECT_TRUE(grid->redraw());
}

// ---- column chooser ------------------------------------------------------------------------------

class ChooserTest : public GridHelpers {
protected:
    SheetOption *chooser = nullptr;
    void SetUp() override
    {
        GridHelpers::SetUp();
        // Rights 15, with column 4 hidden before the chooser reads the grid, so its visibility box
        // starts empty.
        setUp(15);
        grid->setColumnVisible(4, false);
        chooser = new SheetOption(&window);
        chooser->vFName = "frmKho1";
        chooser->setCustomgrid(grid);
    }
    QString stored(const QString &key) { return configGet(captionOverrideKey("frmKho1", "grdList", key), "<none>"); }
};

TEST_P(ChooserTest, ListsTheColumnsWithCaptionKeyAndVisibility)
{
    zxSheet *g = chooser->grid();
    // One chooser row per grid column: column 1 holds the position, column 2 the caption with the
    // key as tag, column 3 "1" for shown and "" for hidden.
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->rowKey(2), "TenVT");
    EXPECT_EQ(g->cellText(2, 1), "2");
    EXPECT_EQ(g->cellText(2, 2), "Tên tài sản");
    EXPECT_EQ(g->cellTag(2, 2), "TenVT");
    EXPECT_EQ(g->cellText(2, 3), "1");
    EXPECT_EQ(g->cellText(4, 3), "");
    // The key prefix joins "ingrid", the window name and the grid name.
    EXPECT_EQ(chooser->keyPrefix(), "ingridfrmKho1grdList");
    EXPECT_EQ(chooser->button(SheetOption::Apply)->text(), "Xác lập");
    EXPECT_EQ(chooser->button(SheetOption::Reset)->toolTip(), "Lưu lại tên tiêu đề cột");
    EXPECT_FALSE(chooser->edited());
}

TEST_P(ChooserTest, TickingABoxThenAButtonStoresEveryCaption)
{
    chooser->grid()->toggleCheck(4, 3);
    // Ticking a box marks the dialog edited; Close then stores every column's current caption and
    // shows the notice once, but applies no visibility.
    EXPECT_TRUE(chooser->edited());
    chooser->press(SheetOption::Close);
    EXPECT_EQ(stored("MaVt"), "Mã ");
    EXPECT_EQ(stored("TenVT"), "Tên tài sản");
    EXPECT_EQ(stored("NgayMua"), "Ngày mua");
    EXPECT_EQ(t->messages->texts(), QStringList({ReadAgain}));
    EXPECT_FALSE(grid->columnVisible(4)); // closing applies nothing
}

TEST_P(ChooserTest, ApplyWithoutATickedBoxHidesEveryColumnAndShowAllShowsThemAgain)
{
    // Writing the texts directly does not mark the dialog edited, so Apply hides all four columns
    // and shows no notice.
    for (int r = 1; r <= 4; ++r)
        chooser->grid()->setCellText(r, 3, "");
    chooser->press(SheetOption::Apply);
    for (int c = 1; c <= 4; ++c)
        EXPECT_FALSE(grid->columnVisible(c)) << c;
    EXPECT_TRUE(t->messages->texts().isEmpty()); // nothing was edited by the user

    // The chooser reads the grid again, now fully hidden, before ShowAll shows every column.
    chooser->setCustomgrid(grid);
    chooser->press(SheetOption::ShowAll);
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(grid->columnVisible(c)) << c;
}

TEST_P(ChooserTest, ResetAfterAnEditStoresThenRemovesTheCaptions)
{
    ASSERT_TRUE(configSet(captionOverrideKey("frmKho1", "grdList", "MaVt"), "Mã cũ"));
    chooser->grid()->editText(2, 2, "Tên mới");
    // The edit is stored first (one notice), then every override is removed, including the "Mã cũ"
    // written before the dialog (second notice).
    chooser->press(SheetOption::Reset);
    for (const char *key : {"MaVt", "TenVT", "DVT", "NgayMua"})
        EXPECT_EQ(stored(key), "<none>") << key;
    EXPECT_EQ(t->messages->texts(), QStringList({ReadAgain, ReadAgain}));
}

TEST_P(ChooserTest, AStoredCaptionReachesOnlyThatWindowsNextGridBuild)
{
    chooser->grid()->editText(1, 2, "Mã tài sản");
    // A stored caption changes only grids built afterwards and only under the same window name.
    chooser->press(SheetOption::Apply);
    EXPECT_EQ(grid->columnHeader(1), "Mã "); // the open grid keeps its caption
    setUp(15);
    EXPECT_EQ(grid->columnHeader(1), "Mã tài sản");
    setUp(15, "udeKho2", "frmKho2");
    EXPECT_EQ(grid->columnHeader(1), "Mã ");
}

TEST_P(ChooserTest, AFailedWriteIsShownAndNothingIsClaimedStored)
{
    // The message: the driver's text for the missing table in the one-line form of the failed
    // operation. A server's text goes on with the statement it prepared (a numbered name), so only
    // its first line is fixed.
    const auto expectFailure = [this](const QString &shown, const QString &operation) {
        // SQLite's message is fixed whole; the other servers are checked by first line and ending.
        if (GetParam() == Backend::Sqlite) {
            EXPECT_EQ(shown, QStringLiteral("no such table: Config (1)-") + operation);
            return;
        }
        const QString firstLine = GetParam() == Backend::Postgres
            ? QStringLiteral("ERROR:  relation \"config\" does not exist\n")
            : QStringLiteral("Invalid object name 'Config'");
        EXPECT_TRUE(shown.startsWith(firstLine) && shown.endsWith(QStringLiteral(")-") + operation))
            << shown.toStdString();
    };
    const struct {
        SheetOption::Button button;
        bool edit;
        QString operation;
    } cases[] = {
        {SheetOption::Apply, true, QStringLiteral("configSet")},
        {SheetOption::Reset, false, QStringLiteral("configRemove")},
    };
    // With Config renamed, every write the chooser tries fails.
    t->exec(QStringLiteral("ALTER TABLE Config RENAME TO ConfigCu"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        chooser->setCustomgrid(grid);
        // Clears the messages already collected, so only the failure of this press is counted.
        t->messages->clear(); // the captions could not be read either
        if (c.edit)
            chooser->grid()->editText(2, 2, "Tên mới");
        // The button is clicked with the mouse here, so the failure goes through the dialog's own
        // click handling.
        QTest::mouseClick(chooser->button(c.button), Qt::LeftButton);
        ASSERT_EQ(t->messages->shown.size(), 1);
        expectFailure(t->messages->last(), c.operation);
        // The failure is shown once, with the session's message caption and the error style.
        EXPECT_EQ(t->messages->shown[0].caption, t->session.messageCaption());
        EXPECT_EQ(t->messages->shown[0].style, StyleError);
        // The dialog stays open with what the user typed.
        EXPECT_EQ(chooser->result(), QDialog::Rejected);
        // A failed Reset leaves the dialog unedited; a failed Apply keeps the typed caption.
        EXPECT_EQ(chooser->edited(), c.edit);
        EXPECT_EQ(chooser->grid()->cellText(2, 2), c.edit ? "Tên mới" : "Tên tài sản");
    }
}

QLTS_ON_ALL_BACKENDS(GridHelpers);
QLTS_ON_ALL_BACKENDS(ChooserTest);

namespace {

struct Line {
    QString code;
    QString unit; // a code, shown by its name
    double quantity = 0;
    // No value here leaves the cell empty; a number read back fills it.
    std::optional<double> left;
    QDate date;
};

} // namespace

// A record goes into a row as the columns declare it (texts, a code's name with the code as tag,
// numbers with every digit, an empty cell for no value, dates as dd/MM/yyyy) and comes back whole
// from the columns that read back.
TEST(RowMappingTest, ARecordGoesIntoARowAndComesBack)
{
    TestSession t; // the masks are the session's
    // Each entry gives the column spec, what writes the cell text, what writes the tag, and what
    // reads the cell back into the record. The ordinal column has only its spec, and the date
    // column has no reader. For the unit, the lambda shows the name "Cái" for DV01 and the code
    // itself goes into the tag, where the reader finds it.
    const RowMapping<Line> mapping({
        {{"tt", "TT", SheetType::Ordinal, SheetAlign::Center, 30}},
        {{"code", "Mã", SheetType::Text, SheetAlign::Left, 80}, fieldText(&Line::code), nullptr, cellText(&Line::code)},
        {{"unit", "ĐVT", SheetType::List, SheetAlign::Left, 60, ValueKind::CodeList},
         [](const Line &l) { return l.unit == QLatin1String("DV01") ? QStringLiteral("Cái") : QString(); },
         fieldText(&Line::unit), cellTag(&Line::unit)},
        {{"qty", "Số lượng", SheetType::Number, SheetAlign::Right, 60, ValueKind::Integer}, fieldText(&Line::quantity),
         nullptr, cellText(&Line::quantity)},
        {{"left", "Còn lại", SheetType::Number, SheetAlign::Right, 60, ValueKind::Amount}, fieldText(&Line::left),
         nullptr, cellText(&Line::left)},
        {{"date", "Ngày", SheetType::Date, SheetAlign::Center, 80, ValueKind::Date}, fieldText(&Line::date)},
    });
    zxSheet grid;
    mapping.addColumns(grid);
    ASSERT_EQ(grid.columns(), 6);
    EXPECT_EQ(grid.columnHeader(3), QStringLiteral("ĐVT"));
    // The quantity keeps every digit in the cell text, while the quantity mask shows it rounded
    // with grouped thousands.
    const Line in{QStringLiteral("TS01"), QStringLiteral("DV01"), 1234567.25, std::nullopt, QDate(2024, 3, 5)};
    const int r = grid.addRow();
    mapping.fill(grid, r, in);
    EXPECT_EQ((QStringList{grid.cellText(r, 2), grid.cellText(r, 3), grid.cellTag(r, 3), grid.cellText(r, 4),
                           grid.cellText(r, 5), grid.cellText(r, 6)}),
              (QStringList{"TS01", "Cái", "DV01", "1234567.25", "", "05/03/2024"}));
    EXPECT_EQ(grid.cellFormattedText(r, 4), QStringLiteral("1 234 567")); // shown through the quantity mask

    // An edit to a column with a reader comes back in the record: "900" becomes the value 900.
    grid.setCellText(r, 5, QStringLiteral("900"));
    const Line out = mapping.record(grid, r);
    EXPECT_EQ(out.code, in.code);
    EXPECT_EQ(out.unit, in.unit);
    EXPECT_EQ(out.quantity, in.quantity);
    EXPECT_EQ(out.left, std::optional<double>(900));
    EXPECT_FALSE(out.date.isValid()); // the date column does not read back
}
