// Printing a 10 000-row, 12-column table to PDF, side by side with LibreOffice converting the same
// table (as CSV) to PDF on the same machine.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "reports/GridSnapshot.h"
#include "reports/ReportPainter.h"
#include "reports/zxRptOption.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <cstdio>

namespace kybbench {

namespace {

// The eleven asset fields selected and shown. With the ordinal column they make the 12 columns in
// the figure's name.
const char *const kFields[] = {"MaVt",   "TenVT", "DVT",     "SoHieu", "MaLoai", "SoLuong",
                               "GiaGoc", "NamSx", "NgayMua", "NgaySD", "KhauHao"};

// Adds the ordinal and one column per field, then loads up to `limit` assets ordered by ID.
// Returns the grid's row count. Painting is off while the rows go in and is turned back on at the
// end.
int fillTable(qlts::zxSheet &grid, qlts::Database &db, int limit)
{
    grid.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, qlts::SheetAlign::Right, -1, 30, true, 0, {}, 102,
                   qlts::SheetType::Ordinal);
    for (const char *field : kFields)
        grid.addColumn(QString::fromLatin1(field), QString::fromLatin1(field));
    // The select list is built from kFields itself, so query column c always matches field c.
    const QString rest = QStringList(std::begin(kFields), std::end(kFields)).join(QStringLiteral(", "))
        + QStringLiteral(" FROM udeVatTu ORDER BY ID");
    grid.setRedraw(false);
    auto q = db.query(db.dialect().selectFirst(limit, rest));
    while (q && q->next()) {
        // Each row is keyed by its asset code, the first selected field.
        const int row = grid.addRow(-1, q->value(0).toString());
        for (int c = 0; c < int(std::size(kFields)); ++c)
            grid.setCellText(row, c + 2, q->value(c).toString());
    }
    grid.setRedraw(true);
    return grid.rows();
}

// Quotes a field and doubles any quotes inside it, as CSV requires: a"b becomes "a""b".
QString csvField(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Writes the snapshot as CSV with CRLF line ends: one header line from the column headers, then
// each row's formatted cell texts. LibreOffice thus reads the same texts the report prints.
// Returns false only when the file cannot be opened.
bool writeCsv(const qlts::GridSnapshot &grid, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    QStringList line;
    for (const auto &column : grid.columns)
        line.append(csvField(column.header));
    out << line.join(QLatin1Char(',')) << "\r\n";
    for (const auto &row : grid.rows) {
        line.clear();
        for (const auto &cell : row.cells)
            line.append(csvField(cell.formatted));
        out << line.join(QLatin1Char(',')) << "\r\n";
    }
    return true;
}

} // namespace

KYB_BENCH_MEASURE(reportVsLibreOfficeMeasure, "report-pdf-lo",
                  "A 10 000-row, 12-column table to PDF through the report template, vs LibreOffice converting the "
                  "same table as CSV to PDF")
{
    // Without soffice on the PATH the measure prints a note and returns no figures.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::fprintf(stderr,
                     "report-pdf-lo: LibreOffice (soffice) is not installed; "
                     "apt-get install libreoffice-calc-nogui\n");
        return {};
    }
    qlts::Database &db = context.large();
    QTemporaryDir folder;
    qlts::zxSheet grid;
    grid.layoutName = QStringLiteral("benchbang");
    // The table is filled once, and both the report and the CSV are made from the same snapshot.
    const int rows = fillTable(grid, db, 10000);
    const qlts::GridSnapshot snapshot = qlts::GridSnapshot::fromSheet(grid);
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("report.pdf"));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("bang.csv"));
    if (!writeCsv(snapshot, csv)) {
        std::fprintf(stderr, "report-pdf-lo: cannot write %s\n", qPrintable(csv));
        return {};
    }
    // Runs are capped at three for both sides.
    const int runs = std::min(context.runs(), 3);
    int pages = 0;
    const Timing report = context.time(
        QStringLiteral("report"),
        [&] {
            // Each timed run builds the report template again into a .brt file in the temporary
            // folder, runs it and exports the PDF. Building the template is therefore part of the
            // report's time.
            auto t = qlts::BuildReport(QDir(folder.path()).filePath(QStringLiteral("benchbang.brt")), snapshot,
                                       QStringLiteral("DANH MỤC TÀI SẢN"), {}, {}, 0, {});
            const qlts::ReportDocument doc = qlts::runReport(t->report());
            // pages holds the last run's page count, or -1 if its export failed.
            pages = doc.pageCount();
            if (!qlts::ReportPainter::exportPdf(doc, pdf))
                pages = -1;
        },
        runs);

    // LibreOffice runs as its own process: always timed by the wall clock, its start-up included,
    // with a profile of its own so that no other copy interferes.
    const QString profile = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("lo-profile"))).toString();
    const QString outDir = QDir(folder.path()).filePath(QStringLiteral("lo"));
    bool converted = true;
    // Each call starts a fresh soffice and waits up to 600 000 ms. converted is combined with AND,
    // so any failed run leaves it false.
    const auto convert = [&] {
        QProcess p;
        p.start(soffice,
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--infilter=CSV:44,34,76,1"),
                 QStringLiteral("--outdir"), outDir, csv});
        converted = converted && p.waitForFinished(600000) && p.exitCode() == 0
            && QFile::exists(QDir(outDir).filePath(QStringLiteral("bang.pdf")));
    };
    const Timing libreOffice = timeOutsideProgram(QStringLiteral("LibreOffice CSV to PDF"), runs, convert);
    if (!converted)
        std::fprintf(stderr, "report-pdf-lo: LibreOffice did not convert the table\n");
    // The timings are taken as milliseconds: 400 pages in a 2 000 ms median gives 200.0 pages/s. A
    // zero median gives 0, which avoids a division by zero.
    const double perSecond = report.median > 0 ? pages * 1000.0 / report.median : 0;
    return {{QStringLiteral("report-pdf-lo (%1 rows x 12 columns, %2 pages, %3 pages/s)")
                 .arg(rows)
                 .arg(pages)
                 .arg(perSecond, 0, 'f', 1),
             report, libreOffice}};
}

} // namespace kybbench
