#include "SampleReports.h"
#include "reports/zxPrev.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

struct ListSource : ReportSource {
    explicit ListSource(int rows) : list(rows) { }
    Report &report() override { return list.report; }
    test::ListReport list;
};

} // namespace

TEST(Preview, ShowsTheRunReportWithPageNavigationAndZoom)
{
    test::TestSession t;
    zxPrev prev;
    EXPECT_EQ(prev.windowTitle(), QStringLiteral("Trang in"));
    prev.setReportSource(std::make_unique<ListSource>(200));
    ASSERT_TRUE(prev.hasReport());
    const int pages = prev.pageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(prev.currentPage(), 1);
    prev.nextPage();
    EXPECT_EQ(prev.currentPage(), 2);
    prev.lastPage();
    EXPECT_EQ(prev.currentPage(), pages);
    prev.nextPage();
    EXPECT_EQ(prev.currentPage(), pages);
    prev.setCurrentPage(0);
    EXPECT_EQ(prev.currentPage(), 1);

    prev.setZoomFactor(1.0);
    prev.zoomIn();
    EXPECT_DOUBLE_EQ(prev.zoomFactor(), 1.25);
    prev.zoomOut();
    EXPECT_DOUBLE_EQ(prev.zoomFactor(), 1.0);
}

TEST(Preview, ExportsPdfAndReportsAFileItCannotWrite)
{
    test::TestSession t;
    zxPrev prev;
    prev.setReportSource(std::make_unique<ListSource>(50));
    const QString pdf = QDir(t.session.programFolder).filePath(QStringLiteral("bao-cao.pdf"));
    ASSERT_TRUE(prev.exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(t.messages->texts().isEmpty());

    const QString bad = QDir(t.session.programFolder).filePath(QStringLiteral("khong-co/bao-cao.pdf"));
    EXPECT_FALSE(prev.exportPdf(bad));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Không ghi được tệp ") + bad});
}

TEST(Preview, ClosingReleasesTheReport)
{
    test::TestSession t;
    auto *prev = new zxPrev;
    prev->setAttribute(Qt::WA_DeleteOnClose, false);
    prev->setReportSource(std::make_unique<ListSource>(5));
    prev->show();
    prev->close();
    EXPECT_FALSE(prev->hasReport());
    delete prev;
}

TEST(Preview, PrintsTheChosenPageRangeOnThePrinter)
{
    test::TestSession t;
    zxPrev prev;
    prev.setReportSource(std::make_unique<ListSource>(200));
    ASSERT_GE(prev.pageCount(), 3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir(t.session.programFolder).filePath(QStringLiteral("in.pdf"));
    printer.setOutputFileName(pdf);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(prev.printTo(printer));
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QStringList pages =
        QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    // The page footers carry the page numbers of the report, 2 and 3.
    EXPECT_EQ(pages[0].trimmed().split(QLatin1Char('\n')).last().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(pages[1].trimmed().split(QLatin1Char('\n')).last().trimmed(), QStringLiteral("3"));
}
