// Filling the grid the register window shows with 100 000 register rows.

#include "Bench.h"
#include "RegisterGrid.h"

#include "grid/zxSheet.h"

namespace kybbench {

KYB_BENCH_MEASURE(gridFillMeasure, "grid-fill", "100 000 register rows into a zxSheet, vs reading them from SQLite alone")
{
    qlts::Database &db = context.large();
    const QString sql = registerStatement(db, 100000);
    const Timing reference = context.time(QStringLiteral("SQLite read"), [&] { keep(double(readRegisterRows(db, sql))); });
    qlts::zxSheet grid;
    addRegisterColumns(grid);
    int filled = 0;
    const Timing fill = context.time(QStringLiteral("zxSheet"), [&] { filled = fillRegisterGrid(grid, db, sql); });
    return {{QStringLiteral("grid-fill (%1 rows)").arg(filled), fill, reference}};
}

} // namespace kybbench
