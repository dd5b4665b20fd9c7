/*
 * Tests zxPrev, the preview window that takes a ReportSource, runs its report, shows the pages in
 * a ReportPageView, and exports or prints them. ListSource wraps a test list report whose page
 * count grows with its row count. pdfPages and pageFooter read a written PDF back through
 * pdftotext, so page order and numbering can be checked. The tests cover navigation and zoom
 * limits, export errors, releasing the report on close, printing a page range, and painting pages
 * only as they come into view.
 */
#include "SampleReports.h"
#include "reports/ReportPageView.h"
#include "reports/zxPrev.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

struct ListSource : ReportSource {
    explicit ListSource(int rows) : list(rows) { }
    Report &report() override { return list.report; }
    test::ListReport list;
};

// The text of each page of a PDF file, in order.
QStringList pdfPages(const QString &pdf)
{
    // Given "-" as the output, pdftotext writes to standard output with a form feed after each
    // page. On a timeout the list is empty, which fails the callers' page-count checks.
    QProcess info;
    info.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!info.waitForFinished(30000))
        return {};
    return QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The last line of a page of the list report: its page number.
QString pageFooter(const QString &page)
{
    // Trimming first drops the trailing blank lines, so the last line is the page number.
    return page.trimmed().split(QLatin1Char('\n')).last().trimmed();
}

} // namespace

// Navigation is clamped: nextPage on the last page stays there, and page 0 becomes 1. Each zoom
// step multiplies or divides by 1.25.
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

    // The folder khong-co does not exist, so the export fails and reports the full path.
    const QString bad = QDir(t.session.programFolder).filePath(QStringLiteral("khong-co/bao-cao.pdf"));
    EXPECT_FALSE(prev.exportPdf(bad));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Không ghi được tệp ") + bad});
}

TEST(Preview, ClosingReleasesTheReport)
{
    test::TestSession t;
    auto *prev = new zxPrev;
    // Turning off delete-on-close keeps the window alive after close, so hasReport can still be
    // called and the test can delete it.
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
    // Printing pages 2 to 3 gives two PDF pages whose footers keep the report's own numbers
    // instead of restarting at 1.
    printer.setFromTo(2, 3);
    ASSERT_TRUE(prev.printTo(printer));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    // The page footers carry the page numbers of the report, 2 and 3.
    EXPECT_EQ(pageFooter(pages[0]), QStringLiteral("2"));
    EXPECT_EQ(pageFooter(pages[1]), QStringLiteral("3"));
}

// The preview paints a page when it comes into view, not before; the file written and the
// printer still get every page, in order.
TEST(Preview, PaintsOnlyThePagesInViewAndWritesThemAll)
{
    test::TestSession t;
    zxPrev prev;
    prev.setReportSource(std::make_unique<ListSource>(400));
    const int pages = prev.pageCount();
    ASSERT_GT(pages, 5);
    prev.resize(900, 500);
    prev.show();
    prev.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prev));
    auto *view = prev.findChild<ReportPageView *>();
    ASSERT_NE(view, nullptr);
    // Key presses go to the focused widget, so the page view must hold focus for the key clicks
    // below to reach it.
    ASSERT_EQ(QApplication::focusWidget(), view);
    QApplication::processEvents();
    // Fitted to the width, the first page is taller than the window: only it shows.
    EXPECT_EQ(view->paintedPages(), QList<int>{1});

    // End jumps straight to the last page, which is painted while every page in between is
    // skipped.
    QTest::keyClick(view, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(prev.currentPage(), pages);
    EXPECT_EQ(prev.findChild<QSpinBox *>(QStringLiteral("pageBox"))->value(), pages);
    EXPECT_EQ(view->paintedPages(), (QList<int>{1, pages}));

    QTest::keyClick(view, Qt::Key_Home);
    // One PageDown may not reach the next page at this zoom, so it is pressed up to 10 times until
    // the page changes.
    for (int i = 0; i < 10 && prev.currentPage() == 1; ++i)
        QTest::keyClick(view, Qt::Key_PageDown);
    QApplication::processEvents();
    EXPECT_EQ(prev.currentPage(), 2);
    EXPECT_EQ(view->paintedPages(), (QList<int>{1, 2, pages}));

    // The wheel scrolls on to the next page; with Ctrl it zooms, as Ctrl++ and Ctrl+- do.
    const auto turnWheel = [view](int notches, Qt::KeyboardModifiers keys) {
        const QPoint at = view->viewport()->rect().center();
        // 120 is one wheel notch; a negative value scrolls down toward later pages.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    };
    for (int i = 0; i < 100 && prev.currentPage() == 2; ++i)
        turnWheel(-1, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(prev.currentPage(), 3);
    EXPECT_EQ(view->paintedPages(), (QList<int>{1, 2, 3, pages}));
    const double fitted = prev.zoomFactor();
    turnWheel(1, Qt::ControlModifier);
    // Ctrl with the wheel zooms by the same factor of 1.25 that Ctrl++ and Ctrl+- use.
    EXPECT_DOUBLE_EQ(prev.zoomFactor(), fitted * 1.25);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(prev.zoomFactor(), fitted);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(prev.zoomFactor(), fitted * 1.25);
    EXPECT_EQ(prev.currentPage(), 3);

    const QString pdf = QDir(t.session.programFolder).filePath(QStringLiteral("ca-bao-cao.pdf"));
    ASSERT_TRUE(prev.exportPdf(pdf));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = QDir(t.session.programFolder).filePath(QStringLiteral("in-ca-bao-cao.pdf"));
    printer.setOutputFileName(printed);
    ASSERT_TRUE(prev.printTo(printer));
    // Both outputs must hold every page in order, although only four pages were ever painted in
    // the view.
    for (const QString &file : {pdf, printed}) {
        const QStringList written = pdfPages(file);
        ASSERT_EQ(written.size(), pages) << file.toStdString();
        for (int p = 0; p < pages; ++p)
            EXPECT_EQ(pageFooter(written[p]), QString::number(p + 1)) << file.toStdString();
    }
}
