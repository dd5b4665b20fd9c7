// The voucher windows on the large sample: the allocation picker of the largest category (every
// top-level asset of it with its store stock, one statement) and the list of every allocation
// voucher of all years, each against reading the same rows bare.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "movements/VoucherStore.h"
#include "movements/frmListCapPhat.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kybbench {

namespace {

// A statement read to its last row, every column as text, nothing kept.
Timing readBare(Context &context, const QString &sql, const QVariantList &params)
{
    // Always runs against the large sample, whatever the caller holds.
    qlts::Database &db = context.large();
    return context.time(QStringLiteral("bare SQL read"), [&] {
        // A null query ends the loop at once, so a failed statement is timed as an empty read.
        auto q = db.query(sql, params);
        qsizetype chars = 0;
        while (q && q->next()) {
            for (int c = 0; c < q->record().count(); ++c)
                chars += q->value(c).toString().size();
        }
        keep(double(chars));
    });
}

} // namespace

KYB_BENCH_MEASURE(voucherPickerMeasure, "voucher-picker",
                  "The allocation picker of the largest category (assets with their store stock) vs reading the "
                  "category's assets without stock")
{
    qlts::Database &db = context.large();
    // Counts the top-level assets of each category (those with no MaCT), largest first; only the
    // first row is used.
    auto biggest = db.query(QStringLiteral("SELECT MaLoai, count(*) AS n FROM udeVatTu WHERE (MaCT IS NULL OR "
                                           "len(MaCT) = 0) AND MaLoai IS NOT NULL GROUP BY MaLoai ORDER BY n DESC"));
    // With no category, this measure gives no figures.
    if (!biggest || !biggest->next())
        return {};
    const QString category = biggest->value(0).toString();
    const int assets = biggest->value(1).toInt();
    // Reads only the names of the same category's top-level assets, without the stock that the
    // picker adds.
    const Timing reference = readBare(context,
                                      QStringLiteral("SELECT MaVt, TenVT FROM udeVatTu WHERE MaLoai = ? AND (MaCT IS "
                                                     "NULL OR MaCT = '') ORDER BY TenVT"),
                                      {category});
    int listed = 0;
    const Timing picker = context.time(QStringLiteral("allocationPicker"), [&] {
        // listed is the number of entries the picker returns; the label calls it "in stock".
        listed = int(valueOrFail(qlts::allocationPicker(db, category)).size());
        keep(listed);
    });
    return {{QStringLiteral("voucher-picker (largest category, %1 assets, %2 in stock)").arg(assets).arg(listed),
             picker, reference}};
}

KYB_BENCH_MEASURE(voucherListMeasure, "voucher-list",
                  "frmListCapPhat listing every allocation voucher of all years with holder and person names vs "
                  "reading the heads bare")
{
    // The return value goes unused; the call is made before the session is set up.
    context.large();
    qlts::Session &s = qlts::Session::current();
    // A helper service is created only when the session has none, so one left by an earlier
    // measure stays.
    if (!s.helper)
        s.helper = std::make_unique<qlts::HelperService>(nullptr);
    s.user = QStringLiteral("ADMIN");
    s.isAdmin = true;
    s.yearBox = 2000; // every year
    const Timing reference = readBare(
        context,
        QStringLiteral("SELECT ID, SoCT, NgayCT, Loai, MaDV, MaCN, GhiChu FROM udeCapPhat WHERE isCapPhat = 1 ORDER "
                       "BY NgayCT, SoCT"),
        {});
    qlts::frmListCapPhat window(true);
    const Timing list = context.time(QStringLiteral("frmListCapPhat load"), [&] { window.load(); });
    // The row count is read after the timed runs, so it reflects the last load.
    return {{QStringLiteral("voucher-list (all years, %1 allocation vouchers)").arg(window.grid()->rows()), list,
             reference}};
}

} // namespace kybbench
