// The summary report of the whole store in each listing and the report of every category, on the
// large sample, against reading what they list bare.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "platform/Session.h"
#include "reporting/frmBaoCao.h"
#include "reporting/frmTenLoai1.h"

#include <QProgressBar>

namespace kybbench {

namespace {

// Gives the label text of each mode; a value outside the four cases gives an empty string.
QString modeName(qlts::ReportMode mode)
{
    switch (mode) {
    case qlts::ReportMode::AllAssets:
        return QStringLiteral("all assets");
    case qlts::ReportMode::InStore:
        return QStringLiteral("in store");
    case qlts::ReportMode::Allocated:
        return QStringLiteral("allocated");
    case qlts::ReportMode::Recalled:
        return QStringLiteral("recalled");
    }
    return {};
}

// What a listing shows, read bare: the register, or the lines of one kind with their assets.
Timing bareRead(Context &context, qlts::Database &db, qlts::ReportMode mode)
{
    // AllAssets and InStore share the plain register read; the other modes read allocation lines
    // joined to their vouchers and assets.
    if (mode == qlts::ReportMode::AllAssets || mode == qlts::ReportMode::InStore)
        return context.time(QStringLiteral("bare SQL read"), [&] {
            readEveryField(db,
                           QStringLiteral("SELECT MaVt, TenVT, MaDV, SoLuong, GiaGoc FROM udeVatTu ORDER BY TenVT"));
        });
    // Allocated takes isCapPhat = 1. Any other mode takes 0 or NULL, so lines whose flag was never
    // set count as recalled.
    const QString kind = mode == qlts::ReportMode::Allocated
        ? QStringLiteral("cp.isCapPhat = 1")
        : QStringLiteral("(cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
    return context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db,
                       QStringLiteral("SELECT ct.SoLuong, cp.MaDV, ct.MaCN, vt.MaVt, vt.TenVT FROM udeCapPhatCT ct "
                                      "INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                      " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt WHERE ")
                           + kind + QStringLiteral(" ORDER BY cp.MaDV, ct.MaCN"));
    });
}

// Works for any window type that provides chooseMode, load and grid().
template <typename Window>
Figure measureLoad(Context &context, qlts::Database &db, qlts::ReportMode mode, const QString &label)
{
    // The reference is timed before the window is built, so none of the window's setup runs
    // between the two timings.
    const Timing reference = bareRead(context, db, mode);
    Window window;
    // Because chooseMode has already read the listing once, every timed load repeats a read rather
    // than doing the first one.
    window.chooseMode(mode); // sets the listing and reads it once
    int rows = 0;
    const Timing load = context.time(QStringLiteral("load"), [&] {
        window.load();
        rows = window.grid()->rows();
    });
    // The label has two placeholders: %1 takes the mode name and %2 the row count after the last
    // load, e.g. "summary-report (whole store, in store: 1200 rows)".
    return {label.arg(modeName(mode)).arg(rows), load, reference};
}

} // namespace

KYB_BENCH_MEASURE(summaryReportMeasure, "summary-report",
                  "frmBaoCao of the whole store in each listing, and frmTenLoai1 of every category, vs a bare read")
{
    qlts::Database &db = context.large();
    QProgressBar bar;
    storeRootChosen(bar);
    // Collects six figures: four modes for frmBaoCao, then two for frmTenLoai1.
    QList<Figure> figures;
    for (qlts::ReportMode mode : {qlts::ReportMode::AllAssets, qlts::ReportMode::InStore, qlts::ReportMode::Allocated,
                                  qlts::ReportMode::Recalled})
        figures.append(measureLoad<qlts::frmBaoCao>(context, db, mode,
                                                    QStringLiteral("summary-report (whole store, %1: %2 rows)")));
    // The category report is measured only in these two modes.
    for (qlts::ReportMode mode : {qlts::ReportMode::AllAssets, qlts::ReportMode::Allocated})
        figures.append(measureLoad<qlts::frmTenLoai1>(context, db, mode,
                                                      QStringLiteral("category-report (every category, %1: %2 rows)")));
    return figures;
}

} // namespace kybbench
