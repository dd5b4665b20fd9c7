/*
 * Tests the barcode label window InMaVach. It covers reading the print queue from the InMaVach
 * table with names from udeVatTu, printing it through rptInMa into a zxPrev preview, saving edits
 * with LuuIn, the two hiding ticks kept in the configuration store, deleting rows, and opening the
 * window by name from the registry. The fixture puts three assets in the register and stores a
 * unit name. queue() adds rows to the print queue, and open() builds and shows a fresh window.
 * print() clicks the "in" tool and keeps the preview it opened, so the document stays readable.
 * barcodeRows and texts then read the placed controls of that document back.
 */
#include "data/ConfigStore.h"
#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "platform/RightsBits.h"
#include "reporting/InMaVach.h"
#include "reporting/ReportingWindows.h"
#include "reports/rptInMa.h"
#include "reports/rptTemplate.h"
#include "reports/zxPrev.h"
#include "shell/MenuFile.h"
#include "shell/WindowRegistry.h"
#include "support/TestSession.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <ostream>

// Failures name the texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qlts::test {

using Part = rptInMa::Part;

// The fixture owns the current window and the last preview. Both are released in TearDown before
// the base fixture is torn down.
class LabelWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addAsset(QStringLiteral("B01"), QStringLiteral("Máy in laser"));
        addAsset(QStringLiteral("A01"), QStringLiteral("Bàn học sinh"));
        addAsset(QStringLiteral("C01"), QStringLiteral("Tủ sắt"));
        // The value stored under ReportContext::kUnitKey is what the labels print as their School
        // part. If it cannot be set, every test stops here.
        ASSERT_TRUE(configSet(QString::fromLatin1(ReportContext::kUnitKey), QStringLiteral("Trường THPT Lê Lợi")).ok());
    }
    void TearDown() override
    {
        preview.reset();
        window.reset();
        DbTest::TearDown();
    }

    void addAsset(const QString &code, const QString &name)
    {
        // Only code and name matter to the tests. The register quantity is fixed at 10 and never
        // shows on a label.
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong) VALUES (?, ?, 10)"), {code, name});
    }
    void queue(const QString &code, double quantity, const QString &unit = {}, const QString &person = {})
    {
        // Every queued row gets "Kho A" as its note. This is the text expected in the Note column
        // and on the Note part of a label.
        t->exec(QStringLiteral("INSERT INTO InMaVach (MaVT, SoLuong, DonVi, CaNhan, GhiChu) VALUES (?, ?, ?, ?, ?)"),
                {code, quantity, unit, person, QStringLiteral("Kho A")});
    }
    InMaVach &open()
    {
        window = std::make_unique<InMaVach>();
        // load() runs before show(). processEvents() then lets the pending show and resize events
        // run before a test clicks by position.
        window->load();
        window->resize(1400, 500);
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // "In tem mã vạch" clicked; the sheet the preview shows (null when none opened).
    const ReportDocument *print()
    {
        window->clickTool(QStringLiteral("in"));
        // The fixture takes ownership of the preview the click opened, and the previous one is
        // destroyed. If no preview opened, this holds null and the helper returns null.
        preview.reset(window->preview());
        return preview ? &preview->document() : nullptr;
    }
    // The asset codes of the barcodes of the first page, row by row ("" where a position is empty).
    static std::vector<QStringList> barcodeRows(const ReportDocument &doc)
    {
        std::vector<QStringList> rows;
        // Only the first page is read. Each Detail section is one row of labels, and a barcode
        // belongs to that row when its top falls in the section's vertical span [top, top +
        // height).
        for (const PlacedSection &s : doc.pages[0].sections) {
            if (s.kind != SectionKind::Detail)
                continue;
            // The row starts as kAcross empty strings, so positions with no barcode stay "".
            QStringList row(rptInMa::kAcross);
            for (int k = 0; k < rptInMa::kAcross; ++k)
                for (const PlacedControl *c : doc.find(rptInMa::controlName(Part::Barcode, k), 0))
                    if (c->control.top >= s.top && c->control.top < s.top + s.height)
                        row[k] = c->control.text;
            rows.push_back(row);
        }
        return rows;
    }
    static QStringList texts(const ReportDocument &doc, Part part, int k)
    {
        QStringList out;
        // Collects the text of every control found for that part at position k. An empty list
        // means the part was not printed there.
        for (const PlacedControl *c : doc.find(rptInMa::controlName(part, k)))
            out.append(c->control.text);
        return out;
    }
    // Types into a cell as the clerk does: the first key on the grid opens the editor, Return ends it.
    void typeInCell(int row, int col, const QString &text)
    {
        zxSheet &g = *window->grid();
        g.setFocus();
        g.selectCell(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        QWidget *box = window->focusWidget();
        // The first key must have moved focus to an editor. If it stays on the grid, the ASSERT
        // leaves the helper early, and the rest of the text is not typed.
        ASSERT_NE(box, &g);
        QTest::keyClicks(box, text.mid(1));
        // Return commits the edit into the cell. It does not save to the table.
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Finds the command bar action registered under the window's tool key for this key.
    QAction *tick(const char *key) { return window->commandBar()->tool(window->toolKey(QString::fromLatin1(key))); }
    void clickTick(const char *key)
    {
        // The tick is clicked through its visible button, so the click takes the same path a
        // user's would.
        QWidget *button = window->commandBar()->widgetForAction(tick(key));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<InMaVach> window;
    std::unique_ptr<zxPrev> preview;
};

// GONE has no register row, so the grid holds three assets plus a total row. The three are sorted
// by asset name, not by code or queue order.
TEST_P(LabelWindowTest, TheQueueIsListedInNameOrderWithoutAssetsGoneFromTheRegister)
{
    queue(QStringLiteral("B01"), 1, QStringLiteral("Phòng Tài vụ"), QStringLiteral("Nguyễn Văn An"));
    queue(QStringLiteral("A01"), 2);
    queue(QStringLiteral("C01"), 0);
    queue(QStringLiteral("GONE"), 4);
    zxSheet &g = *open().grid();
    ASSERT_EQ(g.rows(), 4);
    const QStringList expected[] = {
        {QStringLiteral("1"),
         QStringLiteral("A01"),
         QStringLiteral("Bàn học sinh"),
         QStringLiteral("2"),
         {},
         {},
         QStringLiteral("Kho A")},
        {QStringLiteral("2"), QStringLiteral("B01"), QStringLiteral("Máy in laser"), QStringLiteral("1"),
         QStringLiteral("Phòng Tài vụ"), QStringLiteral("Nguyễn Văn An"), QStringLiteral("Kho A")},
        {QStringLiteral("3"),
         QStringLiteral("C01"),
         QStringLiteral("Tủ sắt"),
         QStringLiteral("0"),
         {},
         {},
         QStringLiteral("Kho A")},
    };
    for (int r = 1; r <= 3; ++r) {
        QStringList row;
        for (int c = InMaVach::ColOrdinal; c <= InMaVach::ColNote; ++c)
            row.append(g.cellText(r, c));
        EXPECT_EQ(row, expected[r - 1]) << r;
        // Each row's key is its asset code.
        EXPECT_EQ(g.rowKey(r), expected[r - 1][1]);
    }
    EXPECT_EQ(g.cellText(4, InMaVach::ColCode), QString());
    // The total row has no code. Its quantity sums 2 + 1 + 0, making 3, and the zero row C01 is
    // still listed.
    EXPECT_EQ(g.cellValue(4, InMaVach::ColQuantity), 3);
}

TEST_P(LabelWindowTest, PrintingGivesEachAssetItsLabelsTogetherInNameOrderAndSkipsNoughtAndOrphans)
{
    queue(QStringLiteral("B01"), 1, QStringLiteral("Phòng Tài vụ"), QStringLiteral("Nguyễn Văn An"));
    queue(QStringLiteral("A01"), 2);
    queue(QStringLiteral("C01"), 0);
    queue(QStringLiteral("GONE"), 4);
    open();
    const ReportDocument *doc = print();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("In tem"));
    ASSERT_EQ(doc->pageCount(), 1);
    // One row of kAcross labels holds A01's 2 labels followed by B01's 1. C01 with quantity 0 and
    // the unregistered GONE give none.
    EXPECT_EQ(barcodeRows(*doc), (std::vector<QStringList>{{"A01", "A01", "B01"}}));
    // Positions count within the row, so k = 0 is A01's first label and k = 2 is B01's. The name
    // prints in upper case.
    EXPECT_EQ(texts(*doc, Part::Name, 0), QStringList{QStringLiteral("BÀN HỌC SINH")});
    EXPECT_EQ(texts(*doc, Part::Name, 2), QStringList{QStringLiteral("MÁY IN LASER")});
    EXPECT_EQ(texts(*doc, Part::Unit, 2), QStringList{QStringLiteral("Phòng Tài vụ")});
    EXPECT_EQ(texts(*doc, Part::Person, 2), QStringList{QStringLiteral("Nguyễn Văn An")});
    EXPECT_EQ(texts(*doc, Part::Note, 2), QStringList{QStringLiteral("Kho A")});
    EXPECT_EQ(texts(*doc, Part::School, 1), QStringList{QStringLiteral("Trường THPT Lê Lợi")});
    EXPECT_EQ(t->messages->texts(), QStringList());
}

TEST_P(LabelWindowTest, SevenLabelsPrintAsTwoFullRowsAndARowWithOnlyTheFirstPosition)
{
    queue(QStringLiteral("A01"), 3);
    queue(QStringLiteral("B01"), 4);
    open();
    const ReportDocument *doc = print();
    ASSERT_NE(doc, nullptr);
    // The quantities 3 + 4 give 7 labels. At three per row that is two full rows and a last row
    // with only position 0 filled.
    EXPECT_EQ(barcodeRows(*doc),
              (std::vector<QStringList>{{"A01", "A01", "A01"}, {"B01", "B01", "B01"}, {"B01", "", ""}}));
}

TEST_P(LabelWindowTest, NothingToPrintSaysSoAndOpensNoPreview)
{
    struct Case {
        const char *what;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"empty queue", [] {}},
        {"only quantities of 0", [this] { queue(QStringLiteral("A01"), 0); }},
        {"only assets gone from the register", [this] { queue(QStringLiteral("GONE"), 2); }},
    };
    // Each case empties the queue and the recorded messages before filling and opening a new
    // window. This keeps the one-message check per case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        t->exec(QStringLiteral("DELETE FROM InMaVach"));
        t->messages->clear();
        c.fill();
        open();
        EXPECT_EQ(print(), nullptr);
        EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Không có tem nào để in")});
    }
}

TEST_P(LabelWindowTest, AQuantityTypedButNotSavedPrintsTheOldOneAndSavingWritesIt)
{
    queue(QStringLiteral("A01"), 2);
    open();
    typeInCell(1, InMaVach::ColQuantity, QStringLiteral("5"));
    zxSheet &g = *window->grid();
    ASSERT_EQ(g.cellText(1, InMaVach::ColQuantity), QStringLiteral("5"));
    // The total row is the second row here, since the queue holds one asset.
    EXPECT_EQ(g.cellValue(2, InMaVach::ColQuantity), 5); // the total follows the typing
    EXPECT_TRUE(window->hasUnsavedChanges());
    const ReportDocument *doc = print();
    ASSERT_NE(doc, nullptr);
    // Printing reads the stored quantity 2 rather than the unsaved 5 in the grid.
    EXPECT_EQ(barcodeRows(*doc), (std::vector<QStringList>{{"A01", "A01", ""}}));

    window->clickTool(QStringLiteral("luu"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toInt(),
              5);
    EXPECT_FALSE(window->hasUnsavedChanges());
    doc = print();
    ASSERT_NE(doc, nullptr);
    // After "luu" the 5 labels print as a row of 3 and a row of 2.
    EXPECT_EQ(barcodeRows(*doc), (std::vector<QStringList>{{"A01", "A01", "A01"}, {"A01", "A01", ""}}));
}

TEST_P(LabelWindowTest, ReadingTheListAgainAsksFirstAboutUnsavedQuantities)
{
    queue(QStringLiteral("A01"), 2);
    open();
    typeInCell(1, InMaVach::ColQuantity, QStringLiteral("4"));
    t->messages->answerNo();
    // With unsaved changes, "doc" asks one question first. Answering No drops the edit and
    // re-reads the stored 2.
    window->clickTool(QStringLiteral("doc"));
    EXPECT_EQ(t->messages->shown.size(), 1);
    EXPECT_EQ(window->grid()->cellText(1, InMaVach::ColQuantity), QStringLiteral("2")); // read again, edit dropped

    typeInCell(1, InMaVach::ColQuantity, QStringLiteral("6"));
    t->messages->answerYes();
    // Answering Yes saves the 6 before reading again, so the table and grid agree and nothing is
    // left unsaved.
    window->clickTool(QStringLiteral("doc"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toInt(),
              6);
    EXPECT_EQ(window->grid()->cellText(1, InMaVach::ColQuantity), QStringLiteral("6"));
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_P(LabelWindowTest, SavingWritesTheTextsAndPutsBackARowAnotherSeatDeleted)
{
    queue(QStringLiteral("A01"), 1);
    queue(QStringLiteral("B01"), 1);
    zxSheet &g = *open().grid();
    g.setCellText(1, InMaVach::ColUnit, QStringLiteral("Phòng Đào tạo"));
    g.setCellText(1, InMaVach::ColPerson, QStringLiteral("Lê Thị Hoa"));
    g.setCellText(1, InMaVach::ColNote, QStringLiteral("Dán mặt trước"));
    // The B01 row is removed from the table behind the open window. The following save writes
    // every grid row back, so the row is added again.
    t->exec(QStringLiteral("DELETE FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("B01")});
    ASSERT_TRUE(window->LuuIn());
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), 2);
    EXPECT_EQ(
        t->scalar(QStringLiteral("SELECT DonVi FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toString(),
        QStringLiteral("Phòng Đào tạo"));
    EXPECT_EQ(
        t->scalar(QStringLiteral("SELECT CaNhan FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toString(),
        QStringLiteral("Lê Thị Hoa"));
    EXPECT_EQ(
        t->scalar(QStringLiteral("SELECT GhiChu FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toString(),
        QStringLiteral("Dán mặt trước"));
}

TEST_P(LabelWindowTest, AQuantityThatIsNoCountOfLabelsIsRefusedAndNothingIsWritten)
{
    queue(QStringLiteral("A01"), 2);
    queue(QStringLiteral("B01"), 1);
    // Each typed value falls outside the whole-number range 0 to 32767 that the refusal message
    // names. The whole save is refused, so A01's valid 7 is not written either.
    for (const QString &typed : {QStringLiteral("-3"), QStringLiteral("40000"), QStringLiteral("abc")}) {
        SCOPED_TRACE(typed.toStdString());
        t->messages->clear();
        // A new window each time re-reads the queue, so every case starts from the stored
        // quantities 2 and 1.
        zxSheet &g = *open().grid();
        g.setCellText(1, InMaVach::ColQuantity, QStringLiteral("7"));
        g.setCellText(2, InMaVach::ColQuantity, typed);
        EXPECT_FALSE(window->LuuIn());
        EXPECT_EQ(t->messages->texts(),
                  QStringList{QStringLiteral("Số lượng tem của tài sản B01 phải là một số từ 0 đến 32767")});
        EXPECT_EQ(
            t->scalar(QStringLiteral("SELECT SoLuong FROM InMaVach WHERE MaVT = ?"), {QStringLiteral("A01")}).toInt(),
            2);
        EXPECT_EQ(g.cellText(2, InMaVach::ColQuantity), typed); // what was typed stays to be mended
        // The cursor is left on the refused row.
        EXPECT_EQ(g.row(), 2);
    }
}

TEST_P(LabelWindowTest, TheTicksAreStoredAtOnceShownOnOpeningAndHideOnlyTheirTexts)
{
    queue(QStringLiteral("A01"), 1, QStringLiteral("Phòng Tài vụ"), QStringLiteral("Nguyễn Văn An"));
    open();
    ASSERT_NE(tick(InMaVach::kHideCodeKey), nullptr);
    EXPECT_FALSE(tick(InMaVach::kHideCodeKey)->isChecked());
    clickTick(InMaVach::kHideCodeKey);
    // The tick is written to the configuration as soon as it is clicked, as "1" under "khonginma".
    // The other tick's key stays unset, and the default "0" passed to configGet comes back.
    EXPECT_EQ(configGet(QStringLiteral("khonginma")), QStringLiteral("1"));
    EXPECT_EQ(configGet(QStringLiteral("khongdv"), QStringLiteral("0")), QStringLiteral("0"));

    const ReportDocument *doc = print();
    ASSERT_NE(doc, nullptr);
    // Hiding the code removes only the printed code text. The barcode itself still prints.
    EXPECT_EQ(texts(*doc, Part::Barcode, 0), QStringList{QStringLiteral("A01")}); // the barcode still prints
    EXPECT_TRUE(texts(*doc, Part::Code, 0).isEmpty());
    EXPECT_EQ(texts(*doc, Part::Unit, 0), QStringList{QStringLiteral("Phòng Tài vụ")});

    // A new window reads the stored ticks, so the code tick opens checked.
    open(); // a new window shows the stored ticks
    EXPECT_TRUE(tick(InMaVach::kHideCodeKey)->isChecked());
    clickTick(InMaVach::kHideUnitPersonKey);
    clickTick(InMaVach::kHideCodeKey);
    EXPECT_EQ(configGet(QStringLiteral("khonginma")), QStringLiteral("0"));
    EXPECT_EQ(configGet(QStringLiteral("khongdv")), QStringLiteral("1"));
    doc = print();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(texts(*doc, Part::Code, 0), QStringList{QStringLiteral("A01")});
    // The unit and person tick hides both of those texts.
    EXPECT_TRUE(texts(*doc, Part::Unit, 0).isEmpty());
    EXPECT_TRUE(texts(*doc, Part::Person, 0).isEmpty());
}

TEST_P(LabelWindowTest, DeletingRemovesTheMarkedRowsForGoodAndDeletingAllEmptiesTheQueue)
{
    queue(QStringLiteral("A01"), 2);
    queue(QStringLiteral("B01"), 1);
    queue(QStringLiteral("C01"), 4);
    zxSheet &g = *open().grid();
    const QPoint at = g.cellRectPixels(2, InMaVach::ColName).center();
    // Clicking row 2's name cell selects B01 through the viewport. The cell's position is mapped
    // from the grid's parent into viewport coordinates.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.viewport()->mapFrom(g.parentWidget(), at));
    ASSERT_EQ(g.row(), 2);
    // "del" deletes the marked row from the table at once, without a save.
    window->clickTool(QStringLiteral("del"));
    EXPECT_EQ(t->count(QStringLiteral("InMaVach"), QStringLiteral("MaVT = ?"), {QStringLiteral("B01")}), 0);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(2, InMaVach::ColCode), QStringLiteral("C01"));
    // The total row is now row 3 and holds 2 + 4, making 6.
    EXPECT_EQ(g.cellValue(3, InMaVach::ColQuantity), 6);
    ASSERT_TRUE(window->LuuIn()); // a save after the delete does not bring the row back
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), 2);

    window->clickTool(QStringLiteral("delall"));
    // "delall" empties the table. The grid keeps only its total row, with a quantity of 0.
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), 0);
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.cellValue(1, InMaVach::ColQuantity), 0);
}

TEST_P(LabelWindowTest, TheWindowOpensByItsNameWithItsCaptionsAndColumns)
{
    queue(QStringLiteral("A01"), 1);
    WindowRegistry registry;
    registerReportingWindows(registry);
    // The window is created by its registered name, the same way the shell opens it. It is then
    // cast back to check its type.
    std::unique_ptr<QWidget> w(registry.create(QStringLiteral("InMaVach"), {}));
    auto *labels = qobject_cast<InMaVach *>(w.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->windowTitle(), QStringLiteral("In tem mã vạch"));
    EXPECT_EQ(labels->commandBar()->bandCaption(labels->commandBar()->shownBand()),
              QStringLiteral("Danh sách kho vật tư"));
    const zxSheet &g = *labels->grid();
    EXPECT_EQ(g.layoutName, QStringLiteral("InMaVach"));
    QStringList captions;
    for (int c = 1; c <= g.columns(); ++c)
        captions.append(g.columnHeader(c));
    EXPECT_EQ(captions, (QStringList{"TT", "Mã tài sản", "Tên tài sản", "Số lượng", "Đơn vị", "Cá nhân", "Ghi chú"}));
    // Creating the window already loads the queue, because row 1 shows the queued asset without a
    // load() call.
    EXPECT_EQ(g.cellText(1, InMaVach::ColCode), QStringLiteral("A01"));
}

// The window's commands and its editable grid need these bits; the menu file says which bits the
// rights window may grant on it.
TEST(LabelWindowRights, TheShippedMenuLetsEditDeleteAndPrintBeGrantedOnTheLabelWindow)
{
    // The built-in menu entry "inmavach" allows exactly the edit, delete and print bits to be
    // granted.
    EXPECT_EQ(MenuFile::builtIn().entryRights(QStringLiteral("inmavach")), RightEdit | RightDelete | RightPrint);
}

// Runs every label window test on each database backend.
QLTS_ON_ALL_BACKENDS(LabelWindowTest);

} // namespace qlts::test
