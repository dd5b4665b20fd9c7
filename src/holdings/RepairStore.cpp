/*
 * Reads and writes repair records in udeSua. Each record is read by position from kRecordColumns
 * through readRecord, and list statements append their asset and holder columns after those ten.
 * Saving runs in a transaction that updates a stored record or inserts it. The latest-condition
 * lookups share one join and take the first row of a newest-first order.
 */
#include "RepairStore.h"

#include "data/RowVersion.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>

namespace qlts {

namespace {

// The record's own columns, in the order readRecord takes them.
const QString kRecordColumns = QStringLiteral(
    "s.ID, s.IDCP, s.MaVT, s.NgayCT, s.LyDo, s.NguoiSua, s.TinhTrangTruoc, s.TinhTrang, s.Tien, s.GhiChu");
// Must equal the number of names in kRecordColumns, because the extra columns of a list statement
// are read from this index on.
constexpr int kRecordColumnCount = 10;

RepairRecord readRecord(const QSqlQuery &q)
{
    RepairRecord r;
    r.id = q.value(0).toLongLong();
    r.voucherId = q.value(1).toLongLong();
    r.asset = q.value(2).toString();
    r.date = storedDate(q.value(3));
    r.reason = q.value(4).toString();
    r.repairer = q.value(5).toString();
    r.conditionBefore = q.value(6).toString();
    r.conditionAfter = q.value(7).toString();
    r.amount = q.value(8).toDouble();
    r.note = q.value(9).toString();
    return r;
}

// Year 0 adds neither a clause nor a parameter. Any other year appends its parameter to `params`,
// so that list must be the one bound to the statement this clause ends up in.
QString yearCondition(int year, QVariantList &params)
{
    if (year == 0)
        return {};
    params << year;
    return QStringLiteral(" AND year(s.NgayCT) = ?");
}

// Appends the rows of one pass; `held` says whether the statement names the holder columns.
Status readListPass(Database &db, const QString &sql, const QVariantList &params, bool held, QList<RepairListRow> &out)
{
    auto q = db.query(sql, params);
    if (!q)
        return q.error();
    constexpr int n = kRecordColumnCount;
    while (q->next()) {
        RepairListRow row;
        row.repair = readRecord(q.value());
        // In the held pass the extra columns sit at 10 (TenVT), 11 (DVT), 12 (MaDV), 13 (MaCN), 14
        // (Loai) and 15 (line TinhTrang); the store pass stops at 11.
        row.assetName = q->value(n).toString();
        row.unitOfMeasure = q->value(n + 1).toString();
        row.inStore = !held;
        if (held) {
            row.holder = q->value(n + 2).toString();
            row.person = q->value(n + 3).toString();
            row.holderKind = q->value(n + 4).toInt();
            row.lineCondition = q->value(n + 5).toString();
        }
        out.append(std::move(row));
    }
    return {};
}

// Repairs made under the holder's vouchers, on lines of the asset: the join both statements of
// the latest condition share.
const QString kHeldRepairs = QStringLiteral(" FROM udeSua s"
                                            " INNER JOIN udeCapPhat cp ON s.IDCP = cp.ID"
                                            " INNER JOIN udeCapPhatCT ct ON ct.MaCP = cp.ID AND ct.MaVT = s.MaVT"
                                            " WHERE cp.MaDV = ?");

} // namespace

Result<std::optional<RepairRecord>> repairById(Database &db, qint64 id)
{
    auto q =
        db.query(QStringLiteral("SELECT ") + kRecordColumns + QStringLiteral(" FROM udeSua s WHERE s.ID = ?"), {id});
    if (!q)
        return q.error();
    if (!q->next())
        return std::optional<RepairRecord>();
    return std::optional<RepairRecord>(readRecord(q.value()));
}

Result<qint64> saveRepair(Database &db, const RepairRecord &record)
{
    // Shared by both statements: the update appends the id and the insert appends the voucher id
    // as IDCP, so an update never moves a record to another voucher.
    const QVariantList values{record.asset,           record.date,           record.reason, record.repairer,
                              record.conditionBefore, record.conditionAfter, record.amount, record.note};
    qint64 stored = 0;
    auto status = db.transaction([&]() -> Status {
        if (record.id > 0) {
            auto updated = db.exec(QStringLiteral("UPDATE udeSua SET MaVT = ?, NgayCT = ?, LyDo = ?, NguoiSua = ?,"
                                                  " TinhTrangTruoc = ?, TinhTrang = ?, Tien = ?, GhiChu = ?, ")
                                       + rowVersionBump() + QStringLiteral(" WHERE ID = ?"),
                                   QVariantList(values) << record.id);
            if (!updated)
                return updated.error();
            if (updated.value() > 0) {
                stored = record.id;
                return {};
            }
            // The record was deleted meanwhile: it is written again as a new one.
        }
        // The new id comes back from the insert itself through the dialect, and becomes the id
        // this call returns.
        auto id =
            db.scalar(db.dialect().insertReturning(
                          QStringLiteral("udeSua"),
                          {QStringLiteral("MaVT"), QStringLiteral("NgayCT"), QStringLiteral("LyDo"),
                           QStringLiteral("NguoiSua"), QStringLiteral("TinhTrangTruoc"), QStringLiteral("TinhTrang"),
                           QStringLiteral("Tien"), QStringLiteral("GhiChu"), QStringLiteral("IDCP")},
                          QStringLiteral("ID")),
                      QVariantList(values) << record.voucherId);
        if (!id)
            return id.error();
        stored = id.value().toLongLong();
        return {};
    });
    if (!status)
        return status.error();
    return stored;
}

Status deleteRepair(Database &db, qint64 id)
{
    return statusOf(db.exec(QStringLiteral("DELETE FROM udeSua WHERE ID = ?"), {id}));
}

Result<QList<RepairListRow>> repairList(Database &db, int year)
{
    QList<RepairListRow> out;
    QVariantList heldParams;
    // Gives one row per voucher line naming the repaired asset, so a voucher with two lines of
    // that asset lists the repair twice. Rows are ordered by date, then record, then line.
    const QString held = QStringLiteral("SELECT ") + kRecordColumns
        + QStringLiteral(", vt.TenVT, vt.DVT, cp.MaDV, ct.MaCN, cp.Loai, ct.TinhTrang"
                         " FROM udeCapPhat cp"
                         " INNER JOIN udeCapPhatCT ct ON cp.ID = ct.MaCP"
                         " INNER JOIN udeSua s ON ct.MaVT = s.MaVT AND cp.ID = s.IDCP"
                         " INNER JOIN udeVatTu vt ON vt.MaVt = s.MaVT"
                         " WHERE s.ID > 0")
        + yearCondition(year, heldParams) + QStringLiteral(" ORDER BY s.NgayCT, s.ID, ct.ID");
    if (auto s = readListPass(db, held, heldParams, true, out); !s)
        return s.error();
    // This second pass has its own parameter list, and its rows follow all the held ones whatever
    // their dates.
    QVariantList storeParams;
    const QString inStore = QStringLiteral("SELECT ") + kRecordColumns
        + QStringLiteral(", vt.TenVT, vt.DVT FROM udeVatTu vt INNER JOIN udeSua s ON vt.MaVt = s.MaVT"
                         " WHERE s.IDCP = 0")
        + yearCondition(year, storeParams) + QStringLiteral(" ORDER BY s.NgayCT, s.ID");
    if (auto s = readListPass(db, inStore, storeParams, false, out); !s)
        return s.error();
    return out;
}

Result<QString> lastRepairStatus(Database &db, const QString &asset, const QString &holder, const QString &person)
{
    auto q = db.query(QStringLiteral("SELECT s.TinhTrang") + kHeldRepairs
                          + QStringLiteral(" AND s.MaVT = ? AND COALESCE(ct.MaCN, '') = ? ORDER BY s.ID DESC"),
                      {holder, asset, person.isNull() ? QStringLiteral("") : person}); // a null would bind NULL
    if (!q)
        return q.error();
    // Rows come newest id first, so the first one is the latest repair.
    return q->next() ? q->value(0).toString() : QString();
}

size_t qHash(const AssetPerson &key, size_t seed)
{
    // Both codes are upper-cased so that keys equal under the case-blind operator== hash alike, as
    // "ab01" and "AB01" do; the two must change together.
    return qHashMulti(seed, key.asset.toUpper(), key.person.toUpper());
}

Result<QHash<AssetPerson, QString>> lastRepairStatusOfHolder(Database &db, const QString &holder)
{
    auto q = db.query(QStringLiteral("SELECT s.MaVT, COALESCE(ct.MaCN, ''), s.TinhTrang") + kHeldRepairs
                          + QStringLiteral(" ORDER BY s.ID DESC"),
                      {holder});
    if (!q)
        return q.error();
    QHash<AssetPerson, QString> out;
    while (q->next()) {
        const AssetPerson key{q->value(0).toString(), q->value(1).toString()};
        // Any later row of the same key is an older repair and is dropped.
        if (!out.contains(key)) // the newest repair came first
            out.insert(key, q->value(2).toString());
    }
    return out;
}

} // namespace qlts
