// 10 000 register rows written to XLSX by the grid's export, then read back and written into a
// register grid through the clipboard import's rules, as "Nhập từ Excel…" does; side by side with
// the same from our CSV of the rows.

#include "Bench.h"
#include "RegisterGrid.h"

#include "grid/ClipImport.h"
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

// Reads the file and imports its rows below the caption row into an empty register grid, every
// column onto the column it came from; checks that each row arrives with its code.
void importOrFail(const QString &path, const qlts::zxSheet &source)
{
    QList<QStringList> rows = valueOrFail(qlts::readSheet(path));
    if (rows.size() != source.rows() + 1)
        fail(QStringLiteral("xlsx-import: %1 rows read for %2").arg(rows.size()).arg(source.rows()));
    rows.removeFirst();
    qlts::zxSheet grid;
    addRegisterColumns(grid);
    typeRegisterColumns(grid);
    QList<qlts::ImportPair> pairs;
    for (int c = 1; c <= grid.columns(); ++c)
        pairs.append({c, c});
    grid.setRedraw(false);
    qlts::importRows(grid, rows, pairs, 1);
    const int code = source.columnIndex(QStringLiteral("MaVt"));
    for (int r = 1; r <= source.rows(); ++r)
        if (grid.cellText(r, code) != source.cellText(r, code))
            fail(QStringLiteral("xlsx-import: row %1 has the code %2").arg(r).arg(grid.cellText(r, code)));
}

} // namespace

KYB_BENCH_MEASURE(xlsxImportMeasure, "xlsx-import",
                  "10 000 register rows from an XLSX made by the grid's export into a register grid through the "
                  "import's rules, vs the same from our CSV")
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
    const Timing ours = context.time(QStringLiteral("XLSX into the grid"), [&] { importOrFail(xlsx, grid); });
    const Timing ownCsv = context.time(QStringLiteral("CSV into the grid"), [&] { importOrFail(csv, grid); });
    const QString what = QStringLiteral("xlsx-import (%1 rows x %2 columns, %3 MB)")
                             .arg(rows)
                             .arg(grid.columns())
                             .arg(QFile(xlsx).size() / 1e6, 0, 'f', 1);
    return {{what + QStringLiteral(" vs own CSV"), ours, ownCsv}};
}

} // namespace kybbench
