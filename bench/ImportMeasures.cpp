// 10 000 register rows written to XLSX by the grid's export, then read back into a table of strings
// as "Nhập từ Excel…" reads a workbook, side by side with reading the same rows from our CSV.

#include "Bench.h"
#include "RegisterGrid.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "reports/GridSnapshot.h"
#include "reports/SheetExport.h"
#include "reports/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kybbench {

namespace {

// Reads the file and checks that it holds a caption row and the grid's rows with their codes.
void readOrFail(const QString &path, const qlts::zxSheet &grid)
{
    const QList<QStringList> rows = valueOrFail(qlts::readSheet(path));
    const int code = grid.columnIndex(QStringLiteral("MaVt"));
    if (rows.size() != grid.rows() + 1)
        fail(QStringLiteral("xlsx-import: %1 rows read for %2").arg(rows.size()).arg(grid.rows()));
    for (int r = 1; r <= grid.rows(); ++r)
        if (rows[r].value(code - 1) != grid.cellText(r, code))
            fail(QStringLiteral("xlsx-import: row %1 reads %2").arg(r).arg(rows[r].join(QLatin1Char(','))));
}

} // namespace

KYB_BENCH_MEASURE(xlsxImportMeasure, "xlsx-import",
                  "10 000 register rows read from an XLSX made by the grid's export, vs reading them from our CSV")
{
    QTemporaryDir folder;
    qlts::Database &db = context.large();
    qlts::zxSheet grid;
    addRegisterColumns(grid);
    typeRegisterColumns(grid);
    const int rows = fillRegisterGrid(grid, db, registerStatement(db, 10000));
    const QString xlsx = QDir(folder.path()).filePath(QStringLiteral("kho.xlsx"));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("kho.csv"));
    for (const auto &[path, format] :
         {std::pair{xlsx, qlts::SheetFormat::Xlsx}, std::pair{csv, qlts::SheetFormat::Csv}})
        if (const qlts::Status s = qlts::exportSheet(qlts::GridSnapshot::fromSheet(grid), path, format); !s)
            fail(QStringLiteral("xlsx-import: ") + s.error().text);
    const Timing ours = context.time(QStringLiteral("SheetReader XLSX"), [&] { readOrFail(xlsx, grid); });
    const Timing ownCsv = context.time(QStringLiteral("SheetReader CSV"), [&] { readOrFail(csv, grid); });
    const QString what = QStringLiteral("xlsx-import (%1 rows x %2 columns, %3 MB)")
                             .arg(rows)
                             .arg(grid.columns())
                             .arg(QFile(xlsx).size() / 1e6, 0, 'f', 1);
    return {{what + QStringLiteral(" vs own CSV"), ours, ownCsv}};
}

} // namespace kybbench
