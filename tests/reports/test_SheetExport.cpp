#include "grid/SheetData.h"
#include "reports/SheetExport.h"
#include "support/FileSizeLimit.h"
#include "support/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlts;
using qlts::test::XlsxContents;

namespace {

// A register-like grid: ordinal, code, name, a header group over quantity and cost (with a hidden
// note between them), a purchase date; an outline parent row in bold, a child row, a hidden row
// and the total row.
GridSnapshot registerGrid()
{
    SheetData sheet;
    sheet.title = QStringLiteral("Danh sách kho");
    sheet.addColumn(QStringLiteral("tt"), QStringLiteral("TT"), 5, SheetAlign::Center, -1, 40, true, 0, {}, 102,
                    SheetType::Ordinal);
    sheet.addColumn(QStringLiteral("MaVt"), QStringLiteral("Mã"), 5, SheetAlign::Left, -1, 80);
    sheet.addColumn(QStringLiteral("TenVT"), QStringLiteral("Tên tài sản"), 5, SheetAlign::Left, -1, 220);
    sheet.addColumn(QStringLiteral("SoLuong"), QStringLiteral("Số lượng"), 5, SheetAlign::Right, -1, 70, true, 0,
                    NumberMask, 102, SheetType::Number, 0, false, {}, QStringLiteral("CELL3"));
    sheet.addColumn(QStringLiteral("Ghichu"), QStringLiteral("Ghi chú"), 5, SheetAlign::Left, -1, 90);
    sheet.addColumn(QStringLiteral("GiaGoc"), QStringLiteral("Đơn giá"), 5, SheetAlign::Right, -1, 100, true, 0,
                    NumberMask, 102, SheetType::Number);
    sheet.addColumn(QStringLiteral("NgayMua"), QStringLiteral("Ngày mua"), 5, SheetAlign::Center, -1, 85, true, 0, {},
                    102, SheetType::Date);
    sheet.setColumnVisible(QStringLiteral("Ghichu"), false);
    // The user dragged the name before the code.
    sheet.setColumnOrder({1, 3, 2, 4, 5, 6, 7});
    const auto row = [&](const QStringList &cells) {
        const int r = sheet.addRow();
        for (int c = 0; c < cells.size(); ++c)
            sheet.setCellText(r, c + 2, cells[c]);
        return r;
    };
    QFont bold;
    bold.setBold(true);
    const int parent = row({"MT", "Máy tính, \"bộ\"", "2", "", "7500000", "2024-03-15"});
    for (int c = 1; c <= sheet.columns(); ++c)
        sheet.setCellFont(parent, c, bold);
    const int child = row({"MT.1", "Màn hình\nLCD", "1", "", "0", "15/03/2024"});
    sheet.setCellIndent(child, 1, 20);
    const int hidden = row({"AN", "Ẩn", "9", "", "9", ""});
    sheet.setRowVisible(hidden, false);
    row({"", "Tổng cộng:", "3", "", "7500000", ""});
    sheet.setKeepLastRow(true);
    return GridSnapshot::fromSheet(sheet);
}

class SheetExportTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    QTemporaryDir folder;
};

TEST_F(SheetExportTest, XlsxHoldsTheShownGridWithRealNumbersDatesAndItsLooks)
{
    const QString file = path(QStringLiteral("kho.xlsx"));
    ASSERT_TRUE(exportSheet(registerGrid(), file, SheetFormat::Xlsx).ok());
    const XlsxContents x = XlsxContents::read(file);
    ASSERT_TRUE(x.ok);

    // Visible columns in screen order; the group's caption is one merged cell over its two
    // visible columns.
    EXPECT_EQ(x.rowTexts(1), (QStringList{"TT", "Tên tài sản", "Mã", "Số lượng\nĐơn giá", "", "Ngày mua"}));
    EXPECT_EQ(x.merged, QStringList{"D1:E1"});
    EXPECT_EQ(x.frozenTopLeft, QStringLiteral("A2"));
    EXPECT_TRUE(x.styleOf(QStringLiteral("A1")).bold);

    // The hidden row is left out; the total row closes the rows.
    EXPECT_EQ(x.rowTexts(2), (QStringList{"1", "Máy tính, \"bộ\"", "MT", "2", "7500000", "45366"}));
    EXPECT_EQ(x.rowTexts(3), (QStringList{"2", "Màn hình\nLCD", "MT.1", "1", "0", "45366"}));
    EXPECT_EQ(x.rowTexts(4), (QStringList{"", "Tổng cộng:", "", "3", "7500000", ""}));
    EXPECT_EQ(x.rowTexts(5), QStringList{});

    // Numbers and dates are numbers with the grid's display formats; codes stay text.
    for (const char *ref : {"A2", "D2", "E2", "F2", "E3"})
        EXPECT_TRUE(x.cells.value(ref).type.isEmpty() || x.cells.value(ref).type == "n") << ref;
    EXPECT_EQ(x.cells.value("C2").type, QStringLiteral("inlineStr"));
    EXPECT_EQ(x.styleOf(QStringLiteral("E2")).numberFormat, QStringLiteral("#,##0;-#,##0;"));
    EXPECT_EQ(x.styleOf(QStringLiteral("F2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(x.styleOf(QStringLiteral("F3")).numberFormat, QStringLiteral("dd/mm/yyyy"));

    // Bold and outline indent as on screen; the total row in bold.
    EXPECT_TRUE(x.styleOf(QStringLiteral("B2")).bold);
    EXPECT_FALSE(x.styleOf(QStringLiteral("B3")).bold);
    EXPECT_EQ(x.styleOf(QStringLiteral("A3")).indent, 2);
    EXPECT_TRUE(x.styleOf(QStringLiteral("B4")).bold);

    // Column widths follow the screen's: the 220-pixel name column is the widest.
    ASSERT_EQ(x.columnWidths.size(), size_t(6));
    EXPECT_NEAR(x.columnWidths[1], 220 / 7.0, 2);
    EXPECT_NEAR(x.columnWidths[0], 40 / 7.0, 2);
}

TEST_F(SheetExportTest, CsvIsUtf8WithMarkQuotedAsRfc4180WithDatesAsDayMonthYear)
{
    const QString file = path(QStringLiteral("kho.csv"));
    ASSERT_TRUE(exportSheet(registerGrid(), file, SheetFormat::Csv).ok());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral("TT,Tên tài sản,Mã,\"Số lượng\nĐơn giá\",,Ngày mua\r\n"
                         "1,\"Máy tính, \"\"bộ\"\"\",MT,2,7500000,15/03/2024\r\n"
                         "2,\"Màn hình\nLCD\",MT.1,1,,15/03/2024\r\n"
                         ",Tổng cộng:,,3,7500000,\r\n")
              .toUtf8();
    EXPECT_EQ(f.readAll(), expected);
}

TEST_F(SheetExportTest, RowsUnderACollapsedOutlineRowAreLeftOutAsOnScreen)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("Ten"), QStringLiteral("Tên"));
    sheet.setOutlineMode(true);
    for (const auto &[name, indent] :
         {std::pair{"Kho chính", 0}, std::pair{"Phòng máy", 20}, std::pair{"Kho phụ", 0}, std::pair{"Thư viện", 20}}) {
        const int r = sheet.addRow();
        sheet.setCellText(r, 1, QString::fromUtf8(name));
        sheet.setCellIndent(r, 1, indent);
    }
    sheet.setRowCollapsed(3, true);
    const QString file = path(QStringLiteral("cay.csv"));
    ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), file, SheetFormat::Csv).ok());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Tên\r\nKho chính\r\nPhòng máy\r\nKho phụ\r\n").toUtf8());
}

// A report's grid declares its running number and its dates as text columns; what they hold is
// numbers and dates all the same, and the spreadsheet gets them so. Codes stay text.
TEST_F(SheetExportTest, NumbersAndDatesInTextColumnsAreExportedAsNumbersAndDates)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("tt"), QStringLiteral("TT"), 5, SheetAlign::Center, -1, 60);
    sheet.addColumn(QStringLiteral("MaVT"), QStringLiteral("Mã tài sản"));
    sheet.addColumn(QStringLiteral("SoHieu"), QStringLiteral("Số hiệu"));
    sheet.addColumn(QStringLiteral("SoLuong"), QStringLiteral("Số lượng"), 5, SheetAlign::Right, -1, 60, true, 0, {},
                    102, SheetType::Number);
    sheet.addColumn(QStringLiteral("NgayMua"), QStringLiteral("Ngày mua"));
    sheet.addColumn(QStringLiteral("Ghichu"), QStringLiteral("Ghi chú"));
    // A category caption spanning two columns, two assets, a component, and the total row.
    const int caption = sheet.addRow();
    sheet.setCell(caption, 2, QStringLiteral("Máy tính"), -1, -1, -1, -1, std::nullopt, 0, 1002);
    const QList<QStringList> records{
        {"1", "0012", "123", "2", "15/03/2024", "31/02/2024"},
        {"2", "MT01", "1.10", "-1", "", "Mới"},
        {"  -", "MT01.1", "", "1", "01/01/2025", ""},
        {"", "Tổng cộng:", "", "2", "", ""},
    };
    for (const QStringList &cells : records) {
        const int r = sheet.addRow();
        for (int c = 0; c < cells.size(); ++c)
            sheet.setCellText(r, c + 1, cells[c]);
    }
    sheet.setKeepLastRow(true);
    const QString file = path(QStringLiteral("bao-cao.xlsx"));
    ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), file, SheetFormat::Xlsx).ok());
    const XlsxContents x = XlsxContents::read(file);
    ASSERT_TRUE(x.ok);
    const auto isNumber = [&](const char *ref) {
        return x.cells.value(ref).type.isEmpty() || x.cells.value(ref).type == QLatin1String("n");
    };
    // The running number and the dates are numbers; the mark before a component, the codes, the
    // serial numbers (one of which only looks like a number) and the notes are text.
    for (const char *ref : {"A3", "A4", "D3", "D4", "D5", "E3", "E5"})
        EXPECT_TRUE(isNumber(ref)) << ref;
    for (const char *ref : {"A5", "B3", "B4", "C3", "C4", "F3", "F4", "B2", "B6"})
        EXPECT_FALSE(isNumber(ref)) << ref;
    EXPECT_EQ(x.text(QStringLiteral("A4")), QStringLiteral("2"));
    EXPECT_EQ(x.text(QStringLiteral("E3")), QStringLiteral("45366"));
    EXPECT_EQ(x.styleOf(QStringLiteral("E3")).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(x.text(QStringLiteral("D4")), QStringLiteral("-1"));
}

// Numbers and dates a window wrote as values reach the spreadsheet as themselves, whatever the
// column's declared kind, and codes written as text beside them stay text.
TEST_F(SheetExportTest, ValuesWrittenByAWindowAreExportedAsTheValues)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("MaVT"), QStringLiteral("Mã tài sản"));
    sheet.addColumn(QStringLiteral("GiaTri"), QStringLiteral("Giá trị"));
    sheet.addColumn(QStringLiteral("NgayMua"), QStringLiteral("Ngày mua"));
    const int a = sheet.addRow();
    sheet.setCellText(a, 1, QStringLiteral("0012"));
    sheet.setCellValue(a, 2, SheetValue::number(1234567.5));
    sheet.setCellValue(a, 3, SheetValue::date(QDate(2024, 3, 15)));
    const int b = sheet.addRow();
    sheet.setCellText(b, 1, QStringLiteral("1.10"));
    sheet.setCellValue(b, 2, SheetValue::number(-3));
    const QString file = path(QStringLiteral("gia-tri.xlsx"));
    ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), file, SheetFormat::Xlsx).ok());
    const XlsxContents x = XlsxContents::read(file);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text(QStringLiteral("A2")), QStringLiteral("0012"));
    EXPECT_NE(x.cells.value("A2").type, QStringLiteral("n"));
    EXPECT_FALSE(x.cells.value("A2").type.isEmpty());
    EXPECT_EQ(x.text(QStringLiteral("A3")), QStringLiteral("1.10"));
    EXPECT_EQ(x.text(QStringLiteral("B2")), QStringLiteral("1234567.5"));
    EXPECT_EQ(x.text(QStringLiteral("B3")), QStringLiteral("-3"));
    EXPECT_EQ(x.text(QStringLiteral("C2")), QStringLiteral("45366"));
    EXPECT_EQ(x.styleOf(QStringLiteral("C2")).numberFormat, QStringLiteral("dd/mm/yyyy"));
}

// A text that a spreadsheet program would run as a formula is written as text; numbers, negative
// ones too, stay numbers.
TEST_F(SheetExportTest, CsvWritesFormulaLikeTextsAsText)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("TenVT"), QStringLiteral("=Tên"));
    sheet.addColumn(QStringLiteral("GiaGoc"), QStringLiteral("Đơn giá"), 5, SheetAlign::Right, -1, 100, true, 0,
                    NumberMask, 102, SheetType::Number);
    const QList<QStringList> rows{
        {"=HYPERLINK(\"http://x.vn\",\"Bấm\")", "-1500"},
        {"+84 912 345 678", "2"},
        {"-hỏng", "0"},
        {"@SUM(A1)", "-0.5"},
        {"Bàn = ghế", ""},
    };
    for (const QStringList &cells : rows) {
        const int r = sheet.addRow();
        sheet.setCellText(r, 1, cells[0]);
        sheet.setCellText(r, 2, cells[1]);
    }
    const QString file = path(QStringLiteral("cong-thuc.csv"));
    ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), file, SheetFormat::Csv).ok());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF")
                               + QStringLiteral("'=Tên,Đơn giá\r\n"
                                                "\"'=HYPERLINK(\"\"http://x.vn\"\",\"\"Bấm\"\")\",-1500\r\n"
                                                "'+84 912 345 678,2\r\n"
                                                "'-hỏng,\r\n"
                                                "'@SUM(A1),-0.5\r\n"
                                                "Bàn = ghế,\r\n")
                                     .toUtf8());
}

TEST_F(SheetExportTest, LongExportsReportProgressAndEndIt)
{
    SheetData sheet;
    sheet.addColumn(QStringLiteral("MaVt"), QStringLiteral("Mã"));
    for (int r = 0; r < 2 * ExportProgressRows + 1; ++r)
        sheet.setCellText(sheet.addRow(), 1, QString::number(r));
    QStringList calls;
    const ExportProgress progress{[&](int steps) { calls << QStringLiteral("begin %1").arg(steps); },
                                  [&] { calls << QStringLiteral("advance"); }, [&] { calls << QStringLiteral("end"); }};
    for (SheetFormat format : {SheetFormat::Xlsx, SheetFormat::Csv}) {
        calls.clear();
        ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(sheet), path(QStringLiteral("dai")), format, progress).ok());
        EXPECT_EQ(calls, (QStringList{"begin 3", "advance", "advance", "end"}));
    }
}

TEST_F(SheetExportTest, AFolderThatCannotBeWrittenGivesTheMessageAndLeavesNoFile)
{
    QFile plain(path(QStringLiteral("tep")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A folder that does not exist, and a "folder" that is a file.
    for (const QString &dir : {path(QStringLiteral("khong-co")), path(QStringLiteral("tep"))}) {
        for (const QString &name : {QStringLiteral("kho.xlsx"), QStringLiteral("kho.csv")}) {
            const QString file = QDir(dir).filePath(name);
            const Status s = exportSheet(registerGrid(), file, *sheetFormatOf(file));
            ASSERT_FALSE(s.ok());
            EXPECT_EQ(s.error().text,
                      QStringLiteral("Không ghi được vào thư mục %1: thư mục không có hoặc không cho "
                                     "phép ghi.")
                          .arg(QDir::toNativeSeparators(dir)));
            EXPECT_FALSE(QFile::exists(file));
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"tep"});
}

// A write that fails half-way (here: the process may write no more than 64 bytes into a file,
// as a full disk would stop it) leaves the older file as it was and no temporary file beside it.
TEST_F(SheetExportTest, AWriteThatFailsHalfWayKeepsTheOlderFile)
{
    QLTS_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const QString file = path(QStringLiteral("kho.csv"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("cu");
    }
    const GridSnapshot grid = registerGrid();
    const Status s = [&] {
        const qlts::test::FileSizeLimit limit(64);
        EXPECT_TRUE(limit.set());
        return exportSheet(grid, file, SheetFormat::Csv);
    }();

    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, QStringLiteral("Không ghi được tệp %1.").arg(QDir::toNativeSeparators(file)));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("cu"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"kho.csv"});
}

// What stopped a write names its cause: the disk, the folder, or the file held by another program.
TEST(SheetFileError, TheMessageNamesTheCause)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("kho.xlsx"));
    const QString shown = QDir::toNativeSeparators(file);
    const QString missingFolder = QDir(folder.path()).filePath(QStringLiteral("khong-co/kho.xlsx"));
    const struct {
        QString target;
        int err;
        bool atCommit;
        QString message;
    } cases[] = {
        {file, ENOSPC, false, QStringLiteral("Không đủ chỗ trên đĩa để ghi tệp %1.").arg(shown)},
        {file, ENOSPC, true, QStringLiteral("Không đủ chỗ trên đĩa để ghi tệp %1.").arg(shown)},
#ifdef EDQUOT
        {file, EDQUOT, false, QStringLiteral("Không đủ chỗ trên đĩa để ghi tệp %1.").arg(shown)},
#endif
        {file, EACCES, true,
         QStringLiteral("Không ghi được tệp %1: tệp đang được mở trong chương trình khác. Hãy đóng tệp rồi thử lại.")
             .arg(shown)},
        {file, EIO, false, QStringLiteral("Không ghi được tệp %1.").arg(shown)},
        {missingFolder, ENOENT, false,
         QStringLiteral("Không ghi được vào thư mục %1: thư mục không có hoặc không cho phép ghi.")
             .arg(QDir::toNativeSeparators(QFileInfo(missingFolder).absolutePath()))},
    };
    for (const auto &c : cases) {
        const Error e = sheetFileError(c.target, QStringLiteral("chi tiết"), c.err, c.atCommit);
        EXPECT_EQ(e.text, c.message) << c.err;
        EXPECT_EQ(e.number, QStringLiteral("chi tiết"));
    }
}

} // namespace
