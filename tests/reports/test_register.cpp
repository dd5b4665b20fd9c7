// The asset register of a sample school printed on A4 with the table fitted to the page.
#include "RegisterSample.h"

#include "data/SampleData.h"
#include "reports/ReportPainter.h"
#include "reports/zxRptOption.h"
#include "support/TestSession.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

// Whether a placed text box shows its whole text: no line wider than the box inside its inner
// spaces, all lines within its height.
::testing::AssertionResult showsWhole(const ReportControl &c)
{
    const QFontMetricsF &fm = ReportText::metrics(ReportText::deviceFont(c.font));
    const QStringList lines = c.text.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (fm.horizontalAdvance(line) > c.width - 2 * c.paddingX + 0.5)
            return ::testing::AssertionFailure() << "\"" << line.toStdString() << "\" is wider than its cell";
    if (!c.multiLine && lines.size() * fm.height() > c.height + 0.5)
        return ::testing::AssertionFailure() << "\"" << c.text.toStdString() << "\" is taller than its cell";
    return ::testing::AssertionSuccess();
}

// The register's text columns; the others hold numbers and dates, which never wrap.
bool wraps(int columnNumber)
{
    static const QList<int> text = {2, 3, 4, 5, 6, 10, 11, 12, 17, 19};
    return text.contains(columnNumber);
}

struct RegisterPrint {
    test::TestSession t;
    SheetData grid;
    int assets = 0;
    std::unique_ptr<rptTemplate> report;
    ReportDocument doc;

    // QLTS_REGISTER_SAMPLE=school prints a big branch of the school sample (for looking at it);
    // the tests use the small one.
    RegisterPrint()
    {
        const auto size = sampleSizeFromName(qEnvironmentVariable("QLTS_REGISTER_SAMPLE", QStringLiteral("small")));
        SampleOptions options{sampleShape(size.value_or(SampleSize::Small)), 7, {}, {}};
        EXPECT_TRUE(fillSampleData(t.db(), options));
        assets = test::fillRegister(grid, t.db(), test::largestBranch(t.db()));
    }

    void print(const ReportOptions &options)
    {
        const QString path = ReportOptions::pathFor(t.session.programFolder, grid.layoutName);
        ASSERT_TRUE(options.save(path));
        ReportContext c;
        c.superiorName = QStringLiteral("Sở Giáo dục và Đào tạo thành phố Đà Nẵng");
        c.unitName = QStringLiteral("Trường Trung học phổ thông Phan Châu Trinh");
        c.placeDateLine = QStringLiteral("Đà Nẵng, ngày 13 tháng 12 năm 2026");
        c.programFolder = t.session.programFolder;
        report = BuildReport(path, GridSnapshot::fromSheet(grid), grid.title, {}, {}, 0, c);
        doc = runReport(report->report());
        // QLTS_KEEP_REPORT_PDF=/tmp/register-%p.pdf keeps each print, %p standing for its paper.
        if (QString keep = qEnvironmentVariable("QLTS_KEEP_REPORT_PDF"); !keep.isEmpty())
            ReportPainter::exportPdf(doc, keep.replace(QStringLiteral("%p"), report->paper()));
    }
};

} // namespace

TEST(RegisterPrint, FitToPageShrinksTheWholeTableAndEveryCellShowsItsText)
{
    struct Case {
        const char *paper; // null: never chosen
        Orientation orientation;
    } cases[] = {{nullptr, Orientation::Landscape}, {"90", Orientation::Portrait}};
    RegisterPrint p;
    ASSERT_GT(p.assets, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paper ? c.paper : "no paper chosen");
        ReportOptions o;
        o.set(QStringLiteral("layRep_ThongKe"), QStringLiteral("Tổng số: [H]+[A] tài sản"));
        if (c.paper)
            o.set(QStringLiteral("Giay_loai"), QString::fromLatin1(c.paper));
        p.print(o);
        EXPECT_EQ(p.doc.page.orientation, c.orientation);
        EXPECT_EQ(p.doc.page.paperKind, PageSettings::PaperA4);

        // The whole table shrinks by the factor of its columns: fonts and rows too.
        const double factor = 1 + p.report->scale();
        ASSERT_LT(factor, 1);
        EXPECT_DOUBLE_EQ(p.report->fontScale(), factor);
        const auto header = p.doc.inSection(SectionKind::GroupHeader, 0);
        ASSERT_EQ(header.size(), 19u);
        EXPECT_NEAR(header[0]->control.font.pointSizeF(), 10 * factor, 1e-9);
        EXPECT_NEAR(header.back()->control.left + header.back()->control.width,
                    p.doc.page.leftMargin + p.report->reportWidth(), 1e-6);
        EXPECT_NEAR(p.report->report().section(SectionKind::Detail).height, std::round(factor * 5 * kTwipsPerMm), 1e-9);

        int cells = 0;
        for (int page = 0; page < p.doc.pageCount(); ++page) {
            for (const PlacedControl *h : p.doc.inSection(SectionKind::GroupHeader, page))
                EXPECT_TRUE(showsWhole(h->control)) << "page " << page + 1;
            for (const PlacedControl *d : p.doc.inSection(SectionKind::Detail, page)) {
                const ReportControl &cell = d->control;
                if (cell.tag <= 0 || cell.text.isEmpty())
                    continue;
                ++cells;
                EXPECT_TRUE(showsWhole(cell)) << "page " << page + 1 << " column " << cell.tag;
                EXPECT_LE(cell.font.pointSizeF(), std::max(QFont().pointSizeF(), 10.0) * factor + 1e-9);
                if (!wraps(cell.tag)) {
                    EXPECT_FALSE(cell.text.contains(QLatin1Char('\n'))) << cell.text.toStdString();
                }
            }
        }
        EXPECT_GT(cells, p.assets * 10);

        // The report name and the list's title stand below the heading block.
        const auto heading = p.doc.inSection(SectionKind::ReportHeader, 0);
        double headingBottom = 0, titleTop = 0;
        for (const PlacedControl *h : heading) {
            const ReportControl &c = h->control;
            if (c.text == p.grid.title)
                titleTop = c.top;
            else if (c.name == QLatin1String("Label6") || c.name == QLatin1String("Label9")
                     || c.text.startsWith(QStringLiteral("TRƯỜNG")))
                headingBottom = std::max(headingBottom, c.top + c.height);
        }
        EXPECT_GT(headingBottom, 0);
        EXPECT_GE(titleTop, headingBottom);

        // The statistic counts the assets, not the total row.
        bool statistic = false;
        for (const PlacedControl *f : p.doc.inSection(SectionKind::ReportFooter, p.doc.pageCount() - 1))
            statistic = statistic || f->control.text == QStringLiteral("Tổng số: %1 tài sản").arg(p.assets);
        EXPECT_TRUE(statistic);
    }
}
