// StoreStock and HeldQuantity for the whole register: one query per asset (or per holder and
// asset) against the set-based forms the lists use, each against the bare aggregate statement.

#include "Bench.h"

#include "data/Quantities.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace kybbench {

namespace {

// The aggregate statement run and read to its last row, nothing kept.
Timing bareStatement(Context &context, const QString &name, const QString &sql, int columns)
{
    qlts::Database &db = context.large();
    return context.time(name, [&] {
        auto q = db.query(sql);
        double sum = 0;
        while (q && q->next()) {
            for (int c = 0; c < columns; ++c)
                sum += q->value(c).toDouble();
        }
        keep(sum);
    });
}

// The per-asset forms take minutes on the large sample: fewer runs.
int slowRuns(const Context &context)
{
    // Capped at three runs.
    return std::min(context.runs(), 3);
}

} // namespace

KYB_BENCH_MEASURE(storeStockAllMeasure, "storestock-all",
                  "StoreStock of every asset: one query per asset and set-based, vs the aggregate SQL")
{
    // Called first for the large sample only; its return value is not used here.
    context.large();
    const Timing reference = bareStatement(context, QStringLiteral("aggregate SQL"), qlts::storeStockAllSql(), 4);
    const Timing set =
        context.time(QStringLiteral("set-based"), [] { keep(valueOrFail(qlts::storeStockAll()).size()); });
    // The asset list comes from the set-based result and is sorted, so the per-asset loop asks in
    // the same order on every run.
    QStringList assets = valueOrFail(qlts::storeStockAll()).keys();
    std::sort(assets.begin(), assets.end());
    const Timing perAsset = context.time(
        QStringLiteral("per asset"),
        [&] {
            double sum = 0;
            // One storeStock query per asset, with the results summed and kept.
            for (const QString &asset : assets)
                sum += valueOrFail(qlts::storeStock(asset));
            keep(sum);
        },
        slowRuns(context));
    // Both the set-based and the per-asset timings are compared against the same aggregate
    // statement.
    return {{QStringLiteral("storestock-all (set-based, %1 assets)").arg(assets.size()), set, reference},
            {QStringLiteral("storestock-all (one query per asset)"), perAsset, reference}};
}

KYB_BENCH_MEASURE(heldAllMeasure, "held-all",
                  "HeldQuantity of every holder and asset: one query each and set-based, vs the aggregate SQL")
{
    context.large();
    const Timing reference =
        bareStatement(context, QStringLiteral("aggregate SQL"), qlts::heldQuantityAllSql(false), 4);
    const Timing set =
        context.time(QStringLiteral("set-based"), [] { keep(valueOrFail(qlts::heldQuantityAll()).size()); });
    QList<qlts::HeldKey> keys = valueOrFail(qlts::heldQuantityAll()).keys();
    // Keys are sorted by unit, then asset, using std::tie's lexicographic order, which fixes the
    // order of the per-pair queries.
    std::sort(keys.begin(), keys.end(),
              [](const auto &a, const auto &b) { return std::tie(a.unit, a.asset) < std::tie(b.unit, b.asset); });
    const Timing perPair = context.time(
        QStringLiteral("per holder and asset"),
        [&] {
            double sum = 0;
            for (const qlts::HeldKey &k : keys)
                sum += valueOrFail(qlts::heldQuantity(k.asset, k.unit));
            keep(sum);
        },
        slowRuns(context));
    // The per-person forms, heldQuantityAllSql(true) and heldQuantityAll(true), are measured
    // against each other as a third figure.
    const Timing personReference =
        bareStatement(context, QStringLiteral("aggregate SQL per person"), qlts::heldQuantityAllSql(true), 4);
    const Timing perPerson =
        context.time(QStringLiteral("set-based"), [] { keep(valueOrFail(qlts::heldQuantityAll(true)).size()); });
    return {{QStringLiteral("held-all (set-based, %1 holder-asset pairs)").arg(keys.size()), set, reference},
            {QStringLiteral("held-all (one query per holder and asset)"), perPair, reference},
            {QStringLiteral("held-all (set-based, per person)"), perPerson, personReference}};
}

} // namespace kybbench
