// Filling the grid the register window shows with 100 000 register rows.

#include "Bench.h"
#include "RegisterGrid.h"

#include "grid/zxSheet.h"
#include "platform/ProcessMemory.h"

namespace kybbench {

using qlts::residentMiB;

KYB_BENCH_MEASURE(gridFillMeasure, "grid-fill",
                  "100 000 register rows into a zxSheet (numbers and dates as values), vs reading them from the database alone")
{
    qlts::Database &db = context.large();
    const QString sql = registerStatement(db, 100000);
    // The count of rows read is passed to keep(), so the read cannot be optimised away.
    const Timing reference =
        context.time(context.engine() + QStringLiteral(" read"), [&] { keep(double(readRegisterRows(db, sql))); });
    qlts::zxSheet grid;
    addRegisterColumns(grid);
    typeRegisterColumns(grid);
    int filled = 0;
    // Resident memory is taken before and after the whole timing, so the difference covers the
    // warm-up and every run into this one grid; it is printed rounded to a whole MiB.
    const double before = residentMiB();
    const Timing fill = context.time(QStringLiteral("zxSheet"), [&] { filled = fillRegisterGrid(grid, db, sql); });
    const double held = residentMiB() - before;
    return {{QStringLiteral("grid-fill (%1 rows x %2 columns, %3 MiB resident)")
                 .arg(filled)
                 .arg(grid.columns())
                 .arg(held, 0, 'f', 0),
             fill, reference}};
}

} // namespace kybbench
