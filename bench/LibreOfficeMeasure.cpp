// Printing a 10 000-row, 12-column table to PDF, side by side with LibreOffice converting the same
// table (as CSV) to PDF on the same machine.

#include "Bench.h"
#include "LibreOffice.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "reports/GridSnapshot.h"
#include "reports/ReportPainter.h"
#include "reports/SheetExport.h"
#include "reports/zxRptOption.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace kybbench {

namespace {

const char *const kFields[] = {"MaVt",   "TenVT", "DVT",     "SoHieu", "MaLoai", "SoLuong",
                               "GiaGoc", "NamSx", "NgayMua", "NgaySD", "KhauHao"};

int fillTable(qlts::zxSheet &grid, qlts::Database &db, int limit)
{
    grid.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, qlts::SheetAlign::Right, -1, 30, true, 0, {}, 102,
                   qlts::SheetType::Ordinal);
    for (const char *field : kFields)
        grid.addColumn(QString::fromLatin1(field), QString::fromLatin1(field));
    const QString rest = QStringList(std::begin(kFields), std::end(kFields)).join(QStringLiteral(", "))
        + QStringLiteral(" FROM udeVatTu ORDER BY ID");
    grid.setRedraw(false);
    auto q = db.query(db.dialect().selectFirst(limit, rest));
    while (q && q->next()) {
        const int row = grid.addRow(-1, q->value(0).toString());
        for (int c = 0; c < int(std::size(kFields)); ++c)
            grid.setCellText(row, c + 2, q->value(c).toString());
    }
    grid.setRedraw(true);
    return grid.rows();
}

} // namespace

KYB_BENCH_MEASURE(reportVsLibreOfficeMeasure, "report-pdf-lo",
                  "A 10 000-row, 12-column table to PDF through the report template, vs LibreOffice converting the "
                  "same table as CSV to PDF")
{
    QTemporaryDir folder;
    const LibreOffice libreOffice(folder.path(), "report-pdf-lo");
    if (!libreOffice.installed())
        return {};
    qlts::Database &db = context.large();
    qlts::zxSheet grid;
    grid.layoutName = QStringLiteral("benchbang");
    const int rows = fillTable(grid, db, 10000);
    const qlts::GridSnapshot snapshot = qlts::GridSnapshot::fromSheet(grid);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("report.pdf"));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("bang.csv"));
    if (const qlts::Status written = qlts::exportSheet(snapshot, csv, qlts::SheetFormat::Csv); !written)
        fail(QStringLiteral("report-pdf-lo: ") + written.error().text);
    const int runs = std::min(context.runs(), 3);
    int pages = 0;
    const Timing report = context.time(
        QStringLiteral("report"),
        [&] {
            auto t = qlts::BuildReport(QDir(folder.path()).filePath(QStringLiteral("benchbang.brt")), snapshot,
                                       QStringLiteral("DANH MỤC TÀI SẢN"), {}, {}, 0, {});
            const qlts::ReportDocument doc = qlts::runReport(t->report());
            pages = doc.pageCount();
            if (!qlts::ReportPainter::exportPdf(doc, pdf))
                pages = -1;
        },
        runs);

    bool converted = false;
    const Timing lo = libreOffice.time(QStringLiteral("LibreOffice CSV to PDF"), runs, csv, QStringLiteral("pdf"),
                                       QDir(folder.path()).filePath(QStringLiteral("lo")),
                                       QStringLiteral("CSV:44,34,76,1"), &converted);
    if (!converted)
        std::fprintf(stderr, "report-pdf-lo: LibreOffice did not convert the table\n");
    const double perSecond = report.median > 0 ? pages * 1000.0 / report.median : 0;
    return {{QStringLiteral("report-pdf-lo (%1 rows x 12 columns, %2 pages, %3 pages/s)")
                 .arg(rows)
                 .arg(pages)
                 .arg(perSecond, 0, 'f', 1),
             report, lo}};
}

} // namespace kybbench
