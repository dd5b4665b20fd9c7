/*
 * Tests for the report engine. Most tests build a sample list report, lay it out with runReport
 * and check the resulting ReportDocument by looking up placed controls by name, optionally on one
 * page. Others check page sizes computed from paper kind and orientation, count the bars of a
 * Code128 barcode by scanning pixels, and compare ReportPainter's page rendering pixel for pixel
 * with a reference drawn by hand. The PDF tests read an exported file back with the external
 * pdftotext tool. The last test checks how a fitting cell wraps or shrinks its text.
 */
#include "SampleReports.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace qlts;

using test::ListReport;

// Lays out 200 rows over several pages and checks each page: one column band at the top, one page
// number, and body cells that never cross into the page number's area.
TEST(ReportEngine, RepeatsTheColumnBandOnEveryPageAndNumbersPages)
{
    ListReport list(200);
    const ReportDocument doc = runReport(list.report);
    ASSERT_GT(doc.pageCount(), 2);
    int row = 0;
    // This is the same offset as the page number's top checked below, so every cell has to end
    // above the page number.
    const double bodyBottom = doc.pageHeight - 567 - 300;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto band = doc.find(QStringLiteral("h1"), p);
        ASSERT_EQ(band.size(), 1u) << "page " << p + 1;
        EXPECT_DOUBLE_EQ(band[0]->control.top, 567);
        const auto page = doc.find(QStringLiteral("lPage"), p);
        ASSERT_EQ(page.size(), 1u);
        EXPECT_EQ(page[0]->control.text, QString::number(p + 1));
        EXPECT_DOUBLE_EQ(page[0]->control.top, doc.pageHeight - 567 - 300);
        double lastTop = 0;
        // The row counter carries over from page to page, so a row that is lost or printed twice
        // at a page break breaks the 1, 2, 3 sequence.
        for (const PlacedControl *cell : doc.find(QStringLiteral("f0"), p)) {
            EXPECT_EQ(cell->control.text, QString::number(++row));
            EXPECT_GE(cell->control.top, 567 + 400);
            EXPECT_GT(cell->control.top, lastTop);
            EXPECT_LE(cell->control.top + cell->control.height, bodyBottom);
            lastTop = cell->control.top;
        }
    }
    EXPECT_EQ(row, 200);
}

TEST(ReportEngine, ColumnBandPrintsOnceWhenNotRepeated)
{
    ListReport list(200);
    // With the group header not repeated, page 2 gets no band, and its first cell starts at 567,
    // where the band starts on a repeating page.
    list.report.section(SectionKind::GroupHeader).repeatOnEveryPage = false;
    const ReportDocument doc = runReport(list.report);
    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_EQ(doc.find(QStringLiteral("h0")).size(), 1u);
    EXPECT_DOUBLE_EQ(doc.find(QStringLiteral("f0"), 1).front()->control.top, 567);
}

// Only the first name is long. Its cell grows past the 300 row height, the number cell in the same
// row is stretched to match, and the next row starts right below the taller row.
TEST(ReportEngine, AGrowingCellKeepsItsRowLevel)
{
    ListReport list(2);
    list.names = {QStringLiteral("Máy vi tính để bàn kèm màn hình, bàn phím, chuột và bộ lưu điện dự phòng"),
                  QStringLiteral("Ghế")};
    const ReportDocument doc = runReport(list.report);
    const auto numbers = doc.find(QStringLiteral("f0"));
    const auto names = doc.find(QStringLiteral("f1"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_GT(names[0]->control.height, 300);
    EXPECT_DOUBLE_EQ(numbers[0]->control.height, names[0]->control.height);
    EXPECT_DOUBLE_EQ(names[1]->control.height, 300);
    EXPECT_DOUBLE_EQ(names[1]->control.top, names[0]->control.top + names[0]->control.height);
}

// Landscape swaps the width and height of a standard paper kind. For example, A4 portrait is 11907
// by 16839.9 and landscape is 16839.9 by 11907.
TEST(ReportEngine, PageSizesFollowPaperAndOrientation)
{
    struct Case {
        int kind;
        Orientation orientation;
        double width, height;
    } cases[] = {
        {PageSettings::PaperA4, Orientation::Portrait, 11907, 16839.9},
        {PageSettings::PaperA4, Orientation::Landscape, 16839.9, 11907},
        {PageSettings::PaperA3, Orientation::Portrait, 16839.9, 23814},
        {PageSettings::PaperA3, Orientation::Landscape, 23814, 16839.9},
    };
    for (const Case &c : cases) {
        PageSettings page;
        page.paperKind = c.kind;
        page.orientation = c.orientation;
        EXPECT_NEAR(page.pageWidth(), c.width, 0.01);
        EXPECT_NEAR(page.pageHeight(), c.height, 0.01);
    }
    // Custom paper keeps the width and height it was given even in landscape, although its width
    // here is less than its height.
    PageSettings custom;
    custom.paperKind = PageSettings::PaperCustom;
    custom.orientation = Orientation::Landscape;
    custom.paperWidth = 10701;
    custom.paperHeight = 11907;
    EXPECT_DOUBLE_EQ(custom.pageWidth(), 10701);
    EXPECT_DOUBLE_EQ(custom.pageHeight(), 11907);
}

TEST(ReportEngine, Code128DrawsStartDataCheckAndStopBars)
{
    // Start, three characters, check character: three bars each; the stop pattern has four.
    QImage image(1100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASSERT_TRUE(paintCode128(painter, QRectF(0, 0, 1100, 40), QStringLiteral("ABC")));
    painter.end();
    // Each change from a light pixel to a dark one along the middle row counts as one bar. For
    // "ABC" that gives 5 symbols times 3 bars, plus 4 stop bars, which is 19.
    int bars = 0;
    bool dark = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool now = qGray(image.pixel(x, 20)) < 128;
        if (now && !dark)
            ++bars;
        dark = now;
    }
    EXPECT_EQ(bars, 5 * 3 + 4);

    QPainter nothing(&image);
    // An empty text draws nothing, and the call reports the failure by returning false.
    EXPECT_FALSE(paintCode128(nothing, QRectF(0, 0, 100, 40), QString()));
}

// A page is painted as its controls drawn one by one, plainly: every background, then each text
// with its own pen and each border side as a line of its own. Cells of every set of sides, white
// and coloured backgrounds side by side or over one another, texts and borders of other colours, a
// box of no width.
TEST(ReportEngine, APagePaintsAsItsControlsDrawnOneByOne)
{
    ReportDocument doc;
    doc.pageWidth = 8000;
    doc.pageHeight = 3000;
    LaidOutPage &page = doc.pages.emplace_back();
    const QColor colours[] = {Qt::black, Qt::red, Qt::blue};
    // The 16 values of sides cover every combination of the four border flags, one flag per bit,
    // in two rows of eight cells. The moduli vary the other properties across cells: sides 4, 9
    // and 14 are transparent, and sides 1, 5, 9 and 13 get the coloured background.
    for (int sides = 0; sides < 16; ++sides) {
        ReportControl c;
        c.kind = ControlKind::Field;
        c.left = 200 + (sides % 8) * 900;
        c.top = 200 + (sides / 8) * 700;
        c.width = 900;
        c.height = 500 + (sides % 3) * 100;
        c.text = QStringLiteral("Ô %1 ấy").arg(sides);
        c.align = HAlign(sides % 3);
        c.valign = VAlign::Middle;
        c.transparent = sides % 5 == 4;
        c.backColor = sides % 4 == 1 ? QColor(224, 240, 240) : QColor(Qt::white);
        c.foreColor = colours[sides % 3];
        // sides % 2 * 2 is 0 or 2, so even cells get black borders and odd cells get blue ones.
        c.borderColor = colours[sides % 2 * 2];
        c.lineWidth = sides % 2 ? 15 : 40;
        c.border = Borders{(sides & 1) != 0, (sides & 2) != 0, (sides & 4) != 0, (sides & 8) != 0};
        page.items.push_back({c, SectionKind::Detail});
    }
    // A white background over half of a coloured one painted before it.
    for (const QColor &back : {QColor(255, 255, 192), QColor(Qt::white)}) {
        ReportControl c;
        c.left = back == Qt::white ? 1500 : 1000;
        c.top = 1800;
        c.width = 1000;
        c.height = 600;
        c.transparent = false;
        c.backColor = back;
        page.items.push_back({c, SectionKind::Detail});
    }
    // A label of zero width with all borders on, whose left and right lines fall on the same x.
    ReportControl flat;
    flat.kind = ControlKind::Label;
    flat.left = 300;
    flat.top = 1800;
    flat.width = 0;
    flat.height = 600;
    flat.border.setAll(true);
    page.items.push_back({flat, SectionKind::Detail});

    // Each image starts white. The 0.1 scale maps the 8000 by 3000 page onto the 800 by 300
    // pixels.
    const auto paint = [&](const std::function<void(QPainter &)> &draw) {
        QImage image(800, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        draw(painter);
        return image;
    };
    const QImage painted = paint([&](QPainter &painter) { ReportPainter::paintPage(painter, doc, 0); });
    // The reference turns shape antialiasing off and text antialiasing on. The pixels can only
    // match if paintPage renders with the same settings.
    const QImage plain = paint([&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // All backgrounds are filled in a first pass, so a later control's background can cover an
        // earlier background but never an earlier text or border.
        for (const PlacedControl &item : page.items)
            if (!item.control.transparent)
                painter.fillRect(QRectF(item.control.left, item.control.top, item.control.width, item.control.height),
                                 item.control.backColor);
        for (const PlacedControl &item : page.items) {
            const ReportControl &c = item.control;
            const QRectF r(c.left, c.top, c.width, c.height);
            if (!c.text.isEmpty()) {
                painter.setFont(ReportText::deviceFont(c.font));
                painter.setPen(c.foreColor);
                // The text box is inset by paddingX on the left and the right only.
                painter.drawText(r.adjusted(c.paddingX, 0, -c.paddingX, 0), ReportText::textFlags(c), c.text);
            }
            QPen pen(c.borderColor);
            pen.setWidthF(c.lineWidth);
            // A square cap extends each side by half the pen width past its ends, so the corners
            // where two sides meet are filled.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            if (c.border.left)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (c.border.right)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (c.border.top)
                painter.drawLine(r.topLeft(), r.topRight());
            if (c.border.bottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
    });
    // QImage equality compares every pixel, so any difference in order, pen or font fails the
    // test.
    EXPECT_TRUE(painted == plain);
}

// 120 rows across several pages, with a custom first name. The column title must appear on every
// page, and the last row's name must appear on the last page.
TEST(ReportEngine, PdfCarriesTheTextOfEveryPage)
{
    ListReport list(120);
    list.names = {QStringLiteral("Tủ hồ sơ sắt")};
    const ReportDocument doc = runReport(list.report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_TRUE(ReportPainter::exportPdf(doc, pdf));
    QProcess text;
    // With -layout and "-" as the output, pdftotext writes the text to stdout and separates pages
    // with form feeds.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If pdftotext cannot be started or runs longer than 30 seconds, this assertion fails.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // SkipEmptyParts drops the empty piece after the last form feed, so the piece count equals the
    // page count.
    const QStringList pages = out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), doc.pageCount());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Tủ hồ sơ sắt")));
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Tên tài sản")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Bàn học 120")));
}

TEST(ReportEngine, PdfToAFolderThatDoesNotExistFails)
{
    ListReport list(1);
    const ReportDocument doc = runReport(list.report);
    // Export reports a file that cannot be created by returning false.
    EXPECT_FALSE(ReportPainter::exportPdf(doc, QStringLiteral("/nonexistent-folder/x.pdf")));
}

TEST(ReportEngine, AFooterOnAPageOfItsOwnHasNoColumnBand)
{
    // The same checks are run for the report footer and the group footer.
    for (SectionKind kind : {SectionKind::ReportFooter, SectionKind::GroupFooter}) {
        SCOPED_TRACE(int(kind));
        ListReport list(40);
        ReportSection &footer = list.report.section(kind);
        // At 12000 high, the footer is expected to land alone on page 2. There its label must sit
        // at 567 with no column band above it, and the page number must read 2.
        footer.height = 12000;
        ReportControl &sign = footer.add(ControlKind::Label, QStringLiteral("sign"));
        sign.text = QStringLiteral("Người lập");
        sign.width = 3000;
        sign.height = 300;
        const ReportDocument doc = runReport(list.report);
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.find(QStringLiteral("sign"), 1).size(), 1u);
        EXPECT_DOUBLE_EQ(doc.find(QStringLiteral("sign"), 1)[0]->control.top, 567);
        EXPECT_TRUE(doc.find(QStringLiteral("h0"), 1).empty());
        EXPECT_EQ(doc.find(QStringLiteral("lPage"), 1)[0]->control.text, QStringLiteral("2"));
    }
}

// Each case sets the width of the name cell, turns fitting on at 10 points, and checks the placed
// result. For example, "127 264 000" in a single-line cell 700 wide stays on one line and its font
// shrinks.
TEST(ReportEngine, AFittingCellWrapsAtSpacesAndShrinksWhatCannotWrap)
{
    struct Case {
        QString text;
        bool multiLine;
        double width;
        // Empty means the exact placed text is not compared.
        QString lines; // the text as placed, "" when only the size is checked
        bool smaller; // the font had to shrink
    } cases[] = {
        {QStringLiteral("Máy chiếu EB-X41"), true, 3000, QStringLiteral("Máy chiếu EB-X41"), false},
        {QStringLiteral("Máy chiếu Epson EB-X41 kèm màn chiếu"), true, 1500, {}, false},
        {QStringLiteral("127 264 000"), false, 700, QStringLiteral("127 264 000"), true},
        {QStringLiteral("15/02/2020"), false, 600, QStringLiteral("15/02/2020"), true},
        {QStringLiteral("TS000123456789 mới"), true, 700, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ListReport list(1);
        list.names = QStringList{c.text};
        ReportControl &cell = *list.report.control(QStringLiteral("f1"));
        cell.width = c.width;
        cell.fitText = true;
        cell.multiLine = c.multiLine;
        cell.font.setPointSizeF(10);
        const ReportDocument doc = runReport(list.report);
        const ReportControl &placed = doc.find(QStringLiteral("f1"))[0]->control;
        // Metrics come from the placed font, which may have shrunk, so the width checks use the
        // size actually printed.
        const QFontMetricsF &fm = ReportText::metrics(ReportText::deviceFont(placed.font));
        const QStringList lines = placed.text.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), c.width - 2 * placed.paddingX) << line.toStdString();
        EXPECT_GE(placed.height, lines.size() * fm.height());
        // Lines break at spaces only: the words come back whole.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), c.text);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(placed.text, c.lines);
        }
        EXPECT_EQ(placed.font.pointSizeF() < 10, c.smaller);
        // Only the multiline cases narrower than 2000 are expected to wrap. The 700-wide case
        // wraps and also shrinks, because its long word cannot wrap.
        EXPECT_EQ(lines.size() > 1, c.multiLine && c.width < 2000);
    }
}
