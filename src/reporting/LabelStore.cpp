/*
 * Reads and writes the label queue (InMaVach), joined with the register (udeVatTu) for each
 * asset's name. Listing and printing share one select and one order, so the sheets follow the
 * window's list. Printing repeats each asset's label as many times as its quantity. Saving updates
 * the row, or inserts it when none exists, inside one transaction; removal deletes by code or
 * empties the queue.
 */
#include "LabelStore.h"

#include "platform/Database.h"

#include <QSqlQuery>
#include <cmath>

namespace qlts {

namespace {

const QString kQueueSelect = QStringLiteral(
    "SELECT v.MaVt, v.TenVT, q.SoLuong, q.DonVi, q.CaNhan, q.GhiChu FROM udeVatTu v INNER JOIN InMaVach q ON "
    "v.MaVt = q.MaVT");
// By name in Vietnamese order; the code after the name keeps an asset's labels together when two
// assets share a name.
QString queueOrder(const Database &db)
{
    return QStringLiteral(" ORDER BY ") + db.dialect().orderByName(QStringLiteral("v.TenVT"))
        + QStringLiteral(", v.MaVt");
}

QueuedLabel readQueued(const QSqlQuery &q)
{
    // The value indexes follow kQueueSelect: code, name, quantity, unit, person, note.
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

} // namespace

Result<std::vector<QueuedLabel>> readLabelQueue(Database &db)
{
    auto rows = db.rows(kQueueSelect + queueOrder(db), {}, readQueued);
    if (!rows)
        return rows.error();
    return std::vector<QueuedLabel>(rows->begin(), rows->end());
}

Result<std::vector<LabelItem>> labelsToPrint(Database &db)
{
    auto rows = db.rows(kQueueSelect + QStringLiteral(" WHERE q.SoLuong > 0") + queueOrder(db), {}, readQueued);
    if (!rows)
        return rows.error();
    std::vector<LabelItem> labels;
    for (const QueuedLabel &row : rows.value()) {
        const LabelItem label{row.code, row.name, row.unit, row.person, row.note};
        // Rounded to the nearest whole number: 2.5 gives 3 copies and 2.4 gives 2. A quantity such
        // as 0.3 passes the filter but rounds to 0 and prints nothing.
        const auto copies = std::llround(row.quantity);
        for (long long i = 0; i < copies; ++i)
            labels.push_back(label);
    }
    return labels;
}

Status saveLabelQueue(Database &db, const std::vector<QueuedLabel> &rows)
{
    return db.transaction([&]() -> Status {
        for (const QueuedLabel &row : rows) {
            auto updated = db.exec(
                QStringLiteral("UPDATE InMaVach SET SoLuong = ?, DonVi = ?, CaNhan = ?, GhiChu = ? WHERE MaVT = ?"),
                {row.quantity, row.unit, row.person, row.note, row.code});
            if (!updated)
                return updated.error();
            // One or more rows changed means the asset was already queued. If a code appears twice
            // in `rows`, the second row updates the row the first one inserted.
            if (updated.value() > 0)
                continue;
            auto added = db.exec(
                QStringLiteral("INSERT INTO InMaVach (MaVT, SoLuong, DonVi, CaNhan, GhiChu) VALUES (?, ?, ?, ?, ?)"),
                {row.code, row.quantity, row.unit, row.person, row.note});
            if (!added)
                return added.error();
        }
        return {};
    });
}

Status removeQueuedLabels(Database &db, const QStringList &codes)
{
    return db.transaction([&]() -> Status {
        for (const QString &code : codes) {
            // The first failed delete returns its error and stops the loop.
            if (auto removed = db.exec(QStringLiteral("DELETE FROM InMaVach WHERE MaVT = ?"), {code}); !removed)
                return removed.error();
        }
        return {};
    });
}

Status clearLabelQueue(Database &db)
{
    // This also removes rows for assets gone from the register, which the reads never show.
    return statusOf(db.exec(QStringLiteral("DELETE FROM InMaVach")));
}

} // namespace qlts
