// Closing a year of the wear ledger on the large sample: every fixed asset of 100 000 computed
// and written in one transaction.

#include "Bench.h"

#include "data/SampleData.h"
#include "data/WearStore.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <algorithm>

namespace kybbench {

namespace {

constexpr int kYear = 2026;

// The year's close, timed alone: the year is reopened before each run, untimed.
Timing timeClose(Context &context, qlts::Database &db, int &rows)
{
    QList<double> runs;
    for (int i = 0; i <= context.runs(); ++i) { // the first is the warm-up
        const QList<int> closed = valueOrFail(qlts::closedWearYears(db));
        if (closed.contains(kYear)) {
            if (const qlts::Status s = qlts::reopenWearYear(db, kYear, QStringLiteral("bench")); !s)
                fail(s.error().text);
        }
        QElapsedTimer timer;
        timer.start();
        rows = valueOrFail(qlts::closeWearYear(db, kYear, QStringLiteral("bench"))).rows;
        if (i > 0)
            runs.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return {QStringLiteral("closeWearYear"), runs[runs.size() / 2], false};
}

} // namespace

KYB_BENCH_MEASURE(wearCloseMeasure, "wear-close",
                  "Closing a year of the wear ledger (every fixed asset computed and stored in one transaction), "
                  "vs reading the register's rows it needs bare")
{
    qlts::Database &db = context.large();
    // A sample cached before the classes came: its categories get theirs, as a new sample has them.
    if (const qlts::Status s = qlts::mapSampleCategoriesToWearClasses(db); !s)
        fail(s.error().text);
    const Timing reference = context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db,
                       QStringLiteral("SELECT vt.MaVt, vt.GiaGoc, vt.SoLuong, vt.NgayMua, vt.NgaySD,"
                                      " vt.SoNamDaDung, vt.DacThu, vt.MaLoaiTSCD, tt.MaLoaiTSCD FROM udeVatTu vt"
                                      " LEFT JOIN udeTieuThuc tt ON tt.ma = vt.MaLoai"));
    });
    int rows = 0;
    const Timing close = timeClose(context, db, rows);
    return {{QStringLiteral("wear-close (year %1, %2 fixed assets)").arg(kYear).arg(rows), close, reference}};
}

} // namespace kybbench
