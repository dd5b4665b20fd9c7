/*
 * Prints a generated asset list through the report preview and reads the exported PDF back as
 * text, then checks that a snapshot of a grid view keeps the view's font, header height, column
 * order, hidden column and cell overrides. fillAssetList fills any SheetData, a zxSheet included,
 * with eight columns, numbered rows and a bold total row. The first test saves report options
 * under the sheet's layout name before ShowReport builds the preview, exports the preview with
 * exportPdf and splits the pdftotext output into pages.
 */
#include "data/ConfigStore.h"
#include "grid/zxSheet.h"
#include "reports/zxRptOption.h"
#include "support/TestSession.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

// An asset list as the register window builds it: ordinal, code, name, unit, quantity, price,
// amount and note, then the grey total row.
void fillAssetList(SheetData &g, int rows)
{
    // The first test saves its options at ReportOptions::pathFor of this name, and its checks on
    // the last page depend on those options being read back.
    g.layoutName = QStringLiteral("frmKho_Grid");
    g.title = QStringLiteral("DANH SÁCH TÀI SẢN TRONG KHO");
    g.addColumn(QStringLiteral("tt"), QStringLiteral("TT"), 5, SheetAlign::Center, -1, 30);
    g.addColumn(QStringLiteral("MaVt"), QStringLiteral("Mã tài sản"), 5, SheetAlign::Center, -1, 80);
    g.addColumn(QStringLiteral("TenVT"), QStringLiteral("Tên tài sản"), 5, SheetAlign::Left, -1, 220);
    g.addColumn(QStringLiteral("DVT"), QStringLiteral("ĐVT"), 5, SheetAlign::Center, -1, 45);
    g.addColumn(QStringLiteral("SoLuong"), QStringLiteral("Số lượng"), 5, SheetAlign::Right, -1, 60, true, 0,
                NumberMask, 102, SheetType::Number);
    g.addColumn(QStringLiteral("DonGia"), QStringLiteral("Đơn giá"), 5, SheetAlign::Right, -1, 90, true, 0, NumberMask,
                102, SheetType::Number);
    g.addColumn(QStringLiteral("ThanhTien"), QStringLiteral("Thành tiền"), 5, SheetAlign::Right, -1, 100, true, 0,
                NumberMask, 102, SheetType::Number);
    g.addColumn(QStringLiteral("GhiChu"), QStringLiteral("Ghi chú"), 5, SheetAlign::Left, -1, 90);
    const QStringList names = {QStringLiteral("Bàn làm việc gỗ"), QStringLiteral("Ghế xoay văn phòng"),
                               QStringLiteral("Máy vi tính để bàn Dell OptiPlex kèm màn hình 22 inch"),
                               QStringLiteral("Tủ hồ sơ sắt 4 ngăn"), QStringLiteral("Máy chiếu Epson")};
    const QStringList units = {QStringLiteral("Cái"), QStringLiteral("Chiếc"), QStringLiteral("Bộ")};
    qint64 total = 0;
    for (int i = 1; i <= rows; ++i) {
        const int r = g.addRow(-1, QStringLiteral("TS%1").arg(i, 5, 10, QLatin1Char('0')), i);
        // Quantity cycles through 1 to 7 and price through 250 000 to 2 750 000; row 1 gets
        // quantity 2 and price 500 000, which is the "500 000" the snapshot test expects in column
        // 6.
        const int qty = 1 + i % 7;
        const qint64 price = 250000LL * (1 + i % 11);
        // One row's amount reaches 7 × 2 750 000 = 19 250 000, so 2000 rows add up past the range
        // of a 32-bit int; qty * price is already computed in qint64.
        total += qty * price;
        g.setCellText(r, 1, QString::number(i));
        g.setCellText(r, 2, QStringLiteral("TS%1").arg(i, 5, 10, QLatin1Char('0')));
        g.setCellText(r, 3, names[i % names.size()]);
        g.setCellText(r, 4, units[i % units.size()]);
        g.setCellText(r, 5, QString::number(qty));
        g.setCellText(r, 6, QString::number(price));
        g.setCellText(r, 7, QString::number(qty * price));
        g.setCellText(r, 8, i % 9 == 0 ? QStringLiteral("Đang sửa chữa") : QString());
    }
    QFont bold;
    bold.setBold(true);
    // The total row comes after all data rows, bold and with its own back colour; the snapshot
    // test reads that colour from its first cell.
    const int last = g.addRow(-1, {}, 0, true, -1, 12632256, -1, bold);
    g.setCellText(last, 3, QStringLiteral("Tổng cộng:"));
    g.setCellText(last, 7, QString::number(total));
}

// pdftotext writes to standard output because of the trailing "-", and ends each page with a form
// feed. If the tool is missing or takes longer than 120 s, the text comes back empty or partial
// and the page count check fails.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PrintGrid, TwoThousandRowsPrintWithHeaderBandRowsInOrderAndPageNumbers)
{
    test::TestSession t;
    ASSERT_TRUE(
        configSet(QString::fromLatin1(ReportContext::kSuperiorKey), QStringLiteral("Bộ Giáo dục và Đào tạo")).ok());
    ASSERT_TRUE(configSet(QString::fromLatin1(ReportContext::kUnitKey), QStringLiteral("Trường Đại học Sư phạm")).ok());
    ASSERT_TRUE(configSet(QStringLiteral("cuoibc"), QStringLiteral("Đà Nẵng, ngày 13 tháng 12 năm 2026")).ok());
    ReportOptions o;
    // The last page must show this statistic as "Tổng số: 2000 tài sản", counting the 2000 data
    // rows but not the total row.
    o.set(QStringLiteral("layRep_ThongKe"), QStringLiteral("Tổng số: [H]+[A] tài sản"));
    o.set(QStringLiteral("Rep_Giamdoc"), true);
    o.set(QStringLiteral("Rep_NguoiLap2"), QStringLiteral("Nguyễn Văn An"));
    o.set(QStringLiteral("Rep_Giamdoc2"), QStringLiteral("Trần Thị Bình"));
    SheetData grid;
    fillAssetList(grid, 2000);
    ASSERT_TRUE(o.save(ReportOptions::pathFor(t.session.programFolder, grid.layoutName)));

    std::unique_ptr<zxPrev> preview(ShowReport(grid, grid.title));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("In báo cáo"));
    // Setting QLTS_KEEP_REPORT_PDF keeps the PDF at that path for inspection; otherwise the PDF
    // goes into the session's program folder.
    const QString pdf = qEnvironmentVariableIsEmpty("QLTS_KEEP_REPORT_PDF")
        ? QDir(t.session.programFolder).filePath(QStringLiteral("kho.pdf"))
        : qEnvironmentVariable("QLTS_KEEP_REPORT_PDF");
    ASSERT_TRUE(preview->exportPdf(pdf));

    // SkipEmptyParts drops the empty piece after the last form feed, so the list matches the
    // preview's page count.
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), preview->pageCount());
    ASSERT_GT(pages.size(), 30);
    // pdftotext may widen the gaps between words of a line that is fuller than its box.
    const QString first = QString(pages.first()).replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    for (const char *line :
         {"CỘNG HÒA XÃ HỘI CHỦ NGHĨA VIỆT NAM", "Độc lập - Tự do - Hạnh phúc", "BỘ GIÁO DỤC VÀ ĐÀO TẠO",
          "TRƯỜNG ĐẠI HỌC SƯ PHẠM", "DANH SÁCH TÀI SẢN TRONG KHO", "Đà Nẵng, ngày 13 tháng 12 năm 2026"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(line))) << line;
    // Asset codes must appear from TS00001 to TS02000 in order across the pages, none skipped or
    // repeated, and the ASSERT stops at the first break. The zero padding in fillAssetList matches
    // the five digits here.
    const QRegularExpression code(QStringLiteral("TS(\\d{5})"));
    int expected = 1;
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages[p];
        for (const char *caption : {"Mã tài sản", "Tên tài sản", "Số lượng", "Thành tiền", "Ghi chú"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(caption))) << "page " << p + 1 << " " << caption;
        for (auto it = code.globalMatch(page); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            ASSERT_EQ(n, expected) << "page " << p + 1;
            ++expected;
        }
        // Blank trailing lines are dropped, so the last line left is the page number, counted from
        // 1.
        QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last().trimmed(), QString::number(p + 1)) << "page " << p + 1;
    }
    EXPECT_EQ(expected, 2001);
    const QString &last = pages.last();
    EXPECT_TRUE(last.contains(QStringLiteral("Tổng cộng:")));
    EXPECT_TRUE(last.contains(QStringLiteral("Tổng số: 2000 tài sản")));
    EXPECT_TRUE(last.contains(QStringLiteral("Người lập")));
    EXPECT_TRUE(last.contains(QStringLiteral("Hiệu trưởng")));
    EXPECT_TRUE(last.contains(QStringLiteral("Trần Thị Bình")));
}

TEST(PrintGrid, SnapshotOfAGridViewTakesItsFontHeaderAndOrder)
{
    test::TestSession t;
    zxSheet grid;
    fillAssetList(grid, 3);
    QFont f = grid.font();
    f.setPointSizeF(13);
    grid.setFont(f);
    grid.setHeaderHeight(40);
    grid.setColumnVisible(QStringLiteral("DVT"), false);
    // Columns are given by number in display order, so MaVt comes first and TT second. The
    // snapshot keeps this order and all eight columns, so index 3 is DVT, hidden but still
    // present.
    grid.setColumnOrder({2, 1, 3, 4, 5, 6, 7, 8});
    QFont own;
    own.setPointSizeF(8);
    own.setItalic(true);
    // The test expects sheet row 2 to appear as snapshot row 1, in the same column 3, with its
    // 8-point italic font overriding the view's 13 points.
    grid.setCellFont(2, 3, own);
    const GridSnapshot s = GridSnapshot::fromSheet(grid);
    EXPECT_EQ(s.headerHeightPx, 40);
    ASSERT_EQ(s.columns.size(), 8u);
    EXPECT_EQ(s.columns[0].key, QStringLiteral("MaVt"));
    EXPECT_FALSE(s.columns[3].visible);
    EXPECT_EQ(s.cell(0, 2)->font.pointSizeF(), 13);
    EXPECT_EQ(s.cell(1, 3)->font.pointSizeF(), 8);
    EXPECT_TRUE(s.cell(1, 3)->font.italic());
    EXPECT_EQ(s.cell(0, 6)->formatted, QStringLiteral("500 000"));
    EXPECT_EQ(s.rows.back().cells[0].backColor, 12632256);
}
