// Printing a long register list to PDF through the report template.

#include "Bench.h"
#include "RegisterGrid.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "reports/GridSnapshot.h"
#include "reports/ReportPainter.h"
#include "reports/zxRptOption.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace kybbench {

namespace {

// The store branch that keeps the most assets.
QString largestBranch(qlts::Database &db)
{
    // Groups the assets by MaDV, largest count first, so the first row names the branch; a failed
    // query or an empty table gives an empty QString.
    auto q = db.query(QStringLiteral("SELECT MaDV, COUNT(*) FROM udeVatTu GROUP BY MaDV ORDER BY COUNT(*) DESC"));
    return q && q->next() ? q->value(0).toString() : QString();
}

// Only programFolder comes from the caller; the other header texts are constants.
qlts::ReportContext schoolContext(const QString &folder)
{
    qlts::ReportContext c;
    c.superiorName = QStringLiteral("Bộ Giáo dục và Đào tạo");
    c.unitName = QStringLiteral("Trường Cao đẳng Kỹ thuật");
    c.placeDateLine = QStringLiteral("Đà Nẵng, ngày     tháng     năm");
    c.programFolder = folder;
    return c;
}

} // namespace

KYB_BENCH_MEASURE(
    reportPdfMeasure, "report-pdf",
    "The register of the largest store branch to PDF through the report template, vs drawing its texts on "
    "a QPdfWriter")
{
    qlts::Database &db = context.large();
    // Holds both the template file and the PDF; QTemporaryDir removes the folder when it goes out
    // of scope.
    QTemporaryDir folder;
    const QString branch = largestBranch(db);
    qlts::zxSheet grid;
    addRegisterColumns(grid);
    grid.layoutName = QStringLiteral("benchkho");
    // The statement is bound to the branch found above, and rows is the count that
    // fillRegisterGrid returns.
    const int rows = fillRegisterGrid(grid, db, registerStatement(db, 100000, QStringLiteral("MaDV = ?")), {branch});
    // The snapshot is taken once, outside the timing, so the report runs and the reference all
    // draw the same grid data.
    const qlts::GridSnapshot snapshot = qlts::GridSnapshot::fromSheet(grid);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    // At most three runs, or fewer when the context asks for fewer.
    const int runs = std::min(context.runs(), 3);
    const Timing report = context.time(
        QStringLiteral("report"),
        [&] {
            // The template is built inside each run, so building it counts in the report's timing.
            auto t = qlts::BuildReport(QDir(folder.path()).filePath(QStringLiteral("benchkho.brt")), snapshot,
                                       QStringLiteral("DANH MỤC TÀI SẢN"), {}, {}, 0, schoolContext(folder.path()));
            const qlts::ReportDocument doc = qlts::runReport(t->report());
            pages = doc.pageCount();
            // A failed export sets pages to -1, which then shows in the figure's label.
            if (!qlts::ReportPainter::exportPdf(doc, path))
                pages = -1;
        },
        runs);
    // The reference writes to the same path and overwrites the report's PDF.
    const Timing reference = context.time(
        QStringLiteral("plain QPdfWriter"), [&] { plainPdf(snapshot, path); }, runs);
    return {{QStringLiteral("report-pdf (%1 rows, %2 pages)").arg(rows).arg(pages), report, reference}};
}

} // namespace kybbench
