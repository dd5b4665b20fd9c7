/*
 * Checks how rptTemplate lays a GridSnapshot out as a printed table. It covers scaling to the
 * printable width or widening the paper, grouped captions, printed text by column type, row
 * feeding with merges and colours, the split full-name column, turned captions and an extra empty
 * last column. Each test builds a snapshot with column() and gridOf() and passes it with
 * ReportOptions to tableOf(). It then runs the report with runReport and inspects the placed
 * controls by section, by tag or by name: H plus the column number for captions, F plus the number
 * for cells. context() fixes 15 twips per pixel.
 */
#include "reports/zxRptOption.h"

#include <gtest/gtest.h>

using namespace qlts;

namespace {

using Col = GridSnapshot::Column;

// The column number is the cell index plus one in gridOf and the tag of the printed controls; the
// caption starts out equal to the key.
Col column(int number, const QString &key, int widthPx, bool visible = true, const QString &field = {}, int type = 0,
           int valueAlign = -1)
{
    Col c;
    c.number = number;
    c.key = key;
    c.header = key;
    c.field = field;
    c.widthPx = widthPx;
    c.visible = visible;
    c.type = type;
    c.valueAlign = valueAlign;
    return c;
}

// A grid whose cell (r, c) holds "r.c" unless `text` says otherwise.
GridSnapshot gridOf(
    std::vector<Col> columns, int rows,
    const std::function<QString(int, int)> &text = [](int r, int c) { return QStringLiteral("%1.%2").arg(r).arg(c); })
{
    GridSnapshot g;
    g.layoutName = QStringLiteral("Test");
    g.columns = std::move(columns);
    // Each row gets as many cells as the highest column number, so cells[number - 1] exists even
    // when numbers skip. For example, columns 1, 2 and 4 give four cells, and the third is unused.
    int maxNumber = 0;
    for (const Col &c : g.columns)
        maxNumber = std::max(maxNumber, c.number);
    for (int r = 0; r < rows; ++r) {
        GridSnapshot::Row row;
        row.cells.resize(size_t(maxNumber));
        for (int c = 1; c <= maxNumber; ++c) {
            // Text and formatted text are both "r.c", so the printed value is the same whichever
            // of the two the template reads.
            row.cells[size_t(c - 1)].text = text(r, c);
            row.cells[size_t(c - 1)].formatted = text(r, c);
        }
        g.rows.push_back(std::move(row));
    }
    return g;
}

ReportContext context()
{
    ReportContext c;
    c.superiorName = QStringLiteral("Bộ Giáo dục và Đào tạo");
    c.unitName = QStringLiteral("Trường Đại học Sư phạm");
    c.placeDateLine = QStringLiteral("Đà Nẵng, ngày 05 tháng 03 năm 2024");
    // At 15 twips per pixel, a 400 px column is 6000 twips before scaling; the tests multiply by
    // 15 × (1 + scale).
    c.twipsPerPixel = 15;
    return c;
}

// A template with the given options and grid, the table laid out.
std::unique_ptr<rptTemplate> tableOf(const GridSnapshot &grid, const ReportOptions &options = {})
{
    // Options go in before the grid, so the table that setMyGrid lays out can follow the paper,
    // margin and extra-column settings.
    auto t = std::make_unique<rptTemplate>(context());
    t->setOptions(options);
    t->setMyGrid(grid);
    return t;
}

// Only controls with a positive tag are table cells; their tag is the column number, or 9999 for
// the extra last column.
std::vector<const PlacedControl *> detailCells(const ReportDocument &doc, int page = 0)
{
    std::vector<const PlacedControl *> out;
    for (const PlacedControl *p : doc.inSection(SectionKind::Detail, page))
        if (p->control.tag > 0)
            out.push_back(p);
    return out;
}

} // namespace

TEST(ReportTable, NoVisibleColumnsGivesNoFieldsAndNoScale)
{
    auto t = tableOf(gridOf({column(1, QStringLiteral("A"), 100, false)}, 3));
    EXPECT_EQ(t->scale(), 0);
    EXPECT_EQ(t->visibleColumnCount(), 0);
    for (const ReportControl &c : t->report().section(SectionKind::Detail).controls)
        EXPECT_EQ(c.tag, 0) << c.name.toStdString();
    const ReportDocument doc = runReport(t->report());
    EXPECT_EQ(doc.pageCount(), 1);
}

TEST(ReportTable, FitToPageScalesColumnsToThePrintableWidth)
{
    // (210 - 2 x 16.8166...) mm x 56.7 = 10000 twips of printable width, on a portrait page the
    // user chose.
    ReportOptions o;
    o.set(QStringLiteral("Giay_loai"), QStringLiteral("90"));
    // The margins leave 10000 / 56.7 ≈ 176.37 mm of the 210. The two columns need (400 + 600) × 15
    // = 15000 twips, so scale = 10000 / 15000 − 1 = −1/3.
    const double margin = (210 - 10000 / kTwipsPerMm) / 2;
    o.set(QStringLiteral("Giay_Trai"), margin);
    o.set(QStringLiteral("Giay_Phai"), margin);
    auto t = tableOf(gridOf({column(1, QStringLiteral("A"), 400), column(2, QStringLiteral("B"), 600)}, 1), o);
    EXPECT_NEAR(t->reportWidth(), 10000, 1e-6);
    EXPECT_NEAR(t->scale(), -1.0 / 3, 1e-9);
    const ReportDocument doc = runReport(t->report());
    const auto cells = detailCells(doc);
    ASSERT_EQ(cells.size(), 2u);
    // Each width is its natural twips times 2/3, giving 4000 and 6000; the first cell starts at
    // the left margin and the second right after it.
    EXPECT_NEAR(cells[0]->control.width, 400 * 15 * 2.0 / 3, 1e-6);
    EXPECT_NEAR(cells[1]->control.width, 600 * 15 * 2.0 / 3, 1e-6);
    EXPECT_NEAR(cells[1]->control.left - cells[0]->control.left, cells[0]->control.width, 1e-6);
    EXPECT_NEAR(cells[0]->control.left, margin * kTwipsPerMm, 1e-6);
}

TEST(ReportTable, NaturalWidthsMakeAPaperAsWideAsTheTable)
{
    ReportOptions o;
    // Without fit-to-page the table keeps its 600 px = 9000 twips. The custom paper is made that
    // wide plus the margins: 9000 + (20 + 10) × 56.7 = 10701. Its height, 11907, is 210 × 56.7.
    o.set(QStringLiteral("layRep_VuaTrang"), false);
    o.set(QStringLiteral("Giay_Trai"), 20);
    o.set(QStringLiteral("Giay_Phai"), 10);
    o.set(QStringLiteral("Giay_loai"), QStringLiteral("91"));
    auto t = tableOf(gridOf({column(1, QStringLiteral("A"), 250), column(2, QStringLiteral("B"), 350)}, 1), o);
    const PageSettings &page = t->report().page;
    EXPECT_EQ(page.paperKind, PageSettings::PaperCustom);
    EXPECT_NEAR(page.pageWidth(), 10701, 1e-6);
    EXPECT_NEAR(page.pageHeight(), 11907, 1e-6);
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_EQ(t->scale(), 0);
    // The content spans the table, between the margins.
    EXPECT_NEAR(t->reportWidth(), 9000, 1e-6);
    const ReportDocument doc = runReport(t->report());
    const auto cells = detailCells(doc);
    EXPECT_NEAR(cells[1]->control.left + cells[1]->control.width, 10701 - 10 * kTwipsPerMm, 1e-6);
}

TEST(ReportTable, CellGroupSpansItsVisibleColumns)
{
    // Column 2's field makes its caption a group. With column 3 hidden, the test expects that
    // caption to cover columns 2 and 4 and carry tag 2.
    std::vector<Col> cols = {column(1, QStringLiteral("TT"), 40),
                             column(2, QStringLiteral("Số lượng"), 100, true, QStringLiteral("CELL3")),
                             column(3, QStringLiteral("Ẩn"), 70, false), column(4, QStringLiteral("Thực tế"), 80),
                             column(5, QStringLiteral("Ghi chú"), 90)};
    auto t = tableOf(gridOf(cols, 2));
    const ReportDocument doc = runReport(t->report());
    std::vector<const PlacedControl *> header;
    for (const PlacedControl *p : doc.inSection(SectionKind::GroupHeader, 0))
        header.push_back(p);
    ASSERT_EQ(header.size(), 3u);
    const double f = 15 * (1 + t->scale());
    EXPECT_EQ(header[1]->control.text, QStringLiteral("Số lượng\nThực tế"));
    EXPECT_NEAR(header[1]->control.width, (100 + 80) * f, 1e-6);
    EXPECT_EQ(header[1]->control.tag, 2);
    EXPECT_EQ(header[2]->control.text, QStringLiteral("Ghi chú"));
    // The last caption keeps a right border, while the group caption has none.
    EXPECT_TRUE(header[2]->control.border.right);
    EXPECT_FALSE(header[1]->control.border.right);
    // Both columns of the group still print.
    QStringList texts;
    // Cells sharing the first cell's top make up the first printed row. Columns 2 and 4 of the
    // group still print as separate cells, and the hidden column 3 is skipped.
    for (const PlacedControl *p : detailCells(doc))
        if (p->control.top == detailCells(doc).front()->control.top)
            texts << p->control.text;
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.4"), QStringLiteral("0.5")}));
}

TEST(ReportTable, PrintedTextFollowsTheColumnType)
{
    // Each case pairs a column type and key, a cell's text, formatted text and sub text, and
    // whether sub text is wanted, with the expected printed string. Gender keys print as words in
    // any letter case, and a checked flag prints as "x" or nothing. A number prints its formatted
    // text when set, and otherwise "0" as is. Sub text goes on a second line only when asked for.
    struct Case {
        int type;
        const char *key;
        QString text, formatted, sub;
        bool inSub;
        QString printed;
    } cases[] = {
        {6, "GioiTinh", QStringLiteral("1"), QString(), QString(), false, QStringLiteral("Nam")},
        {6, "GIOITINH", QStringLiteral("0"), QString(), QString(), false, QStringLiteral("Nữ")},
        {11, "gioitinh", QString(), QString(), QString(), false, QString()},
        {6, "DaKiemKe", QStringLiteral("1"), QString(), QString(), false, QStringLiteral("x")},
        {6, "DaKiemKe", QStringLiteral("0"), QString(), QString(), false, QString()},
        {1, "SoLuong", QStringLiteral("0"), QString(), QString(), false, QStringLiteral("0")},
        {1, "SoLuong", QStringLiteral("1500000"), QStringLiteral("1 500 000"), QString(), false,
         QStringLiteral("1 500 000")},
        {0, "Ten", QStringLiteral("Bàn"), QStringLiteral("Bàn"), QStringLiteral("Gỗ lim"), true,
         QStringLiteral("Bàn\nGỗ lim")},
        {0, "Ten", QStringLiteral("Bàn"), QStringLiteral("Bàn"), QStringLiteral("Gỗ lim"), false,
         QStringLiteral("Bàn")},
    };
    for (const Case &c : cases) {
        Col col = column(1, QString::fromLatin1(c.key), 50, true, {}, c.type);
        GridSnapshot::Cell cell;
        cell.text = c.text;
        cell.formatted = c.formatted;
        cell.subText = c.sub;
        EXPECT_EQ(rptTemplate::printedText(col, cell, c.inSub), c.printed) << c.key << " " << c.text.toStdString();
    }
}

TEST(ReportTable, RowsFeedInOrderWithAlignmentColoursAndMergedCells)
{
    // The valueAlign numbers are passed as given. The test expects STT centred whatever its value,
    // then centre, left and right for the other three columns.
    std::vector<Col> cols = {column(1, QStringLiteral("STT"), 40, true, {}, 0, 264230),
                             column(2, QStringLiteral("Ten"), 200, true, {}, 0, 264229),
                             column(3, QStringLiteral("Loai"), 100, true, {}, 0, 264228),
                             column(4, QStringLiteral("SoLuong"), 80, true, {}, 1, 264230)};
    GridSnapshot g = gridOf(cols, 4);
    // Hiding row 1 leaves three rows to print; the merged row prints three cells, so there are 4 +
    // 3 + 4 fields.
    g.rows[1].visible = false;
    g.rows[2].cells[1].extraIcon = 1002; // "Ten" spans "Loai" on the third row
    g.rows[3].cells[0].backColor = 12632256;
    auto t = tableOf(g);
    EXPECT_EQ(t->snapshotRows(), 3);
    const ReportDocument doc = runReport(t->report());
    const auto cells = detailCells(doc);
    // Rows 0, 2 and 3 of the grid; the merged row has one field fewer.
    ASSERT_EQ(cells.size(), 4u + 3u + 4u);
    EXPECT_EQ(cells[0]->control.text, QStringLiteral("0.1"));
    EXPECT_EQ(cells[0]->control.align, HAlign::Center); // ordinal key, whatever its flags
    EXPECT_EQ(cells[1]->control.align, HAlign::Center);
    EXPECT_EQ(cells[2]->control.align, HAlign::Left);
    EXPECT_EQ(cells[3]->control.align, HAlign::Right);
    EXPECT_EQ(cells[4]->control.text, QStringLiteral("2.1"));
    const double f = 15 * (1 + t->scale());
    EXPECT_EQ(cells[5]->control.text, QStringLiteral("2.2"));
    // The merged cell covers Ten and Loai, (200 + 100) px, and the SoLuong cell starts at its
    // right edge.
    EXPECT_NEAR(cells[5]->control.width, 300 * f, 1e-6);
    EXPECT_EQ(cells[6]->control.text, QStringLiteral("2.4"));
    EXPECT_NEAR(cells[6]->control.left, cells[5]->control.left + cells[5]->control.width, 1e-6);
    // The next row is whole again and carries its grey cell.
    EXPECT_NEAR(cells[8]->control.width, 200 * f, 1e-6);
    EXPECT_EQ(cells[7]->control.backColor, colorFromNumber(12632256));
    EXPECT_FALSE(cells[7]->control.transparent);
    EXPECT_EQ(cells[8]->control.backColor, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(cells[7]->control.top, cells[4]->control.top + cells[4]->control.height);
}

TEST(ReportTable, FullNameColumnCarriesTheGivenNameAtItsRightEnd)
{
    std::vector<Col> cols = {column(1, QStringLiteral("STT"), 40), column(2, QStringLiteral("HoTen"), 200)};
    // The row's ordinal is 1 and its full name is four words. The last word moves to its own
    // control, Ften, and the rest stays in field F2.
    auto t = tableOf(gridOf(
        cols, 1, [](int, int c) { return c == 1 ? QStringLiteral("1") : QStringLiteral("Nguyễn Thị Minh Khai"); }));
    const ReportDocument doc = runReport(t->report());
    const auto name = doc.find(QStringLiteral("Ften"));
    const auto field = doc.find(QStringLiteral("F2"));
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0]->control.text, QStringLiteral("Khai"));
    EXPECT_EQ(field[0]->control.text, QStringLiteral("Nguyễn Thị Minh"));
    // Ften is 850 twips wide and left aligned, and its right edge meets that of F2, so it sits at
    // the right end of the name column.
    EXPECT_DOUBLE_EQ(name[0]->control.width, 850);
    EXPECT_NEAR(name[0]->control.left + 850, field[0]->control.left + field[0]->control.width, 1e-6);
    EXPECT_EQ(name[0]->control.align, HAlign::Left);
}

TEST(ReportTable, VerticalCaptionsAreTurnedAndRewritten)
{
    Col c = column(1, QStringLiteral("Lý do"), 30);
    c.header = QStringLiteral("Lý do");
    // This header alignment value turns the caption. The test expects an angle of 900, with the
    // accented "ý" rewritten as "y" followed by the combining acute accent U+0301.
    c.headerAlign = 6;
    auto t = tableOf(gridOf({c}, 1));
    const ReportControl *label = t->report().control(QStringLiteral("H1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->angle, 900);
    EXPECT_EQ(label->text, QStringLiteral("Ly") + QChar(0x0301) + QStringLiteral(" do"));
    // Called directly with both flags set, rewriteCaption turns "Lý do" into "Ly' do" and drops
    // the "ò" of "Tiòn"; with the first flag off, the caption is left as it is.
    EXPECT_EQ(rptTemplate::rewriteCaption(QStringLiteral("Lý do"), true, true), QStringLiteral("Ly' do"));
    EXPECT_EQ(rptTemplate::rewriteCaption(QStringLiteral("Tiòn"), true, true), QStringLiteral("Tin"));
    EXPECT_EQ(rptTemplate::rewriteCaption(QStringLiteral("Bìa"), false, true), QStringLiteral("Bìa"));
}

TEST(ReportTable, ExtraLastColumnPrintsEmptyAndClosesTheTable)
{
    ReportOptions o;
    // The extra column is switched on with its caption and a width of 120 px. It appears as H9999
    // in the header and as FGhiChu in each detail row.
    o.set(QStringLiteral("Rep_GhiChu"), true);
    o.set(QStringLiteral("Rep_GhiChuText"), QStringLiteral("Ký nhận"));
    o.set(QStringLiteral("Rep_GhiChuRong"), 120);
    auto t = tableOf(gridOf({column(1, QStringLiteral("A"), 200), column(2, QStringLiteral("B"), 180)}, 2), o);
    const double f = 15 * (1 + t->scale());
    const ReportDocument doc = runReport(t->report());
    const auto caption = doc.find(QStringLiteral("H9999"));
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0]->control.text, QStringLiteral("Ký nhận"));
    EXPECT_TRUE(caption[0]->control.font.bold());
    EXPECT_NEAR(caption[0]->control.width, 120 * f, 1e-6);
    EXPECT_NEAR(caption[0]->control.left + caption[0]->control.width, doc.page.leftMargin + t->reportWidth(), 1e-6);
    // Column 2's caption and cells lose their right border, while the extra column's cells carry
    // left, right and bottom borders.
    EXPECT_FALSE(doc.find(QStringLiteral("H2"))[0]->control.border.right);
    const auto cells = doc.find(QStringLiteral("FGhiChu"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->control.tag, 9999);
    EXPECT_TRUE(cells[0]->control.text.isEmpty());
    EXPECT_TRUE(cells[0]->control.border.left && cells[0]->control.border.right && cells[0]->control.border.bottom);
    EXPECT_FALSE(doc.find(QStringLiteral("F2"))[0]->control.border.right);
}

TEST(ReportTable, NumbersAndDatesNeverWrapWhateverTheColumnType)
{
    // Narrow columns: a text column holding amounts and dates, a number column, a text column.
    const QStringList texts = {QStringLiteral("1 250 000 000"), QStringLiteral("15/02/2020"),
                               QStringLiteral("Máy chiếu Epson EB-X41")};
    std::vector<Col> cols = {column(1, QStringLiteral("A"), 30), column(2, QStringLiteral("B"), 30, true, {}, 1),
                             column(3, QStringLiteral("C"), 60)};
    ReportOptions o;
    o.set(QStringLiteral("layRep_VuaTrang"), false);
    // Row 0 puts the amount in columns A and B, and row 1 puts the date there; column C always
    // holds the long asset name. Without fit-to-page the widths stay at 30, 30 and 60 px.
    auto t = tableOf(gridOf(cols, 2, [&](int r, int c) { return c == 3 ? texts[2] : texts[r]; }), o);
    const ReportDocument doc = runReport(t->report());
    const auto cells = detailCells(doc);
    ASSERT_EQ(cells.size(), 6u);
    const double own = GridSnapshot::Cell().font.pointSizeF(); // the cells' own size, 10 when unset
    const double size = own > 0 ? own : 10;
    for (const PlacedControl *p : cells) {
        const ReportControl &c = p->control;
        const QFontMetricsF &fm = ReportText::metrics(ReportText::deviceFont(c.font));
        for (const QString &line : c.text.split(QLatin1Char('\n')))
            EXPECT_LE(fm.horizontalAdvance(line), c.width - 2 * c.paddingX) << line.toStdString();
        // Column C wraps at word breaks at full size. The amount and the date shrink their font
        // instead of wrapping, in the text column as in the number column.
        if (c.tag == 3) {
            EXPECT_TRUE(c.text.contains(QLatin1Char('\n'))); // words wrap
            EXPECT_EQ(c.font.pointSizeF(), size);
        } else {
            EXPECT_FALSE(c.text.contains(QLatin1Char('\n'))) << c.text.toStdString();
            EXPECT_LT(c.font.pointSizeF(), size); // shrunk to fit its cell
        }
    }
}
