#include "UsageStore.h"

#include "assets/Depreciation.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>

namespace qlts {

namespace {

// Lines of a named asset on a voucher of any holder but the staff tree's.
const QString kHolderLineFilter = QStringLiteral(" WHERE len(vt.MaVt) > 0 AND cp.Loai <> 0");
const QString kHolderLines = QStringLiteral(" FROM udeVatTu vt"
                                            " INNER JOIN udeCapPhatCT ct ON vt.MaVt = ct.MaVT"
                                            " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID")
    + kHolderLineFilter;

// The code, name and holder conditions both listings share.
void addFilter(const UsageFilter &f, QString &sql, QVariantList &params)
{
    if (!f.code.isEmpty() || !f.name.isEmpty()) {
        if (!f.code.isEmpty()) {
            sql += QStringLiteral(" AND vt.MaVt = ?");
            params << f.code;
        }
        if (!f.name.isEmpty()) {
            sql += QStringLiteral(" AND vt.TenVT LIKE ?");
            params << QLatin1Char('%') + f.name + QLatin1Char('%');
        }
    } else if (!f.holder.isEmpty()) {
        sql += QStringLiteral(" AND cp.MaDV = ?");
        params << f.holder;
    } else {
        sql += QStringLiteral(" AND cp.MaDV <> ''");
    }
}


} // namespace

Result<QList<UsageHolder>> usageHolders(Database &db, const UsageFilter &filter)
{
    QString sql = QStringLiteral("SELECT cp.MaDV, cp.Loai") + kHolderLines;
    QVariantList params;
    addFilter(filter, sql, params);
    sql += QStringLiteral(" GROUP BY cp.MaDV, cp.Loai ORDER BY cp.Loai, cp.MaDV");
    return db.rows(sql, params, [](const QSqlQuery &q) {
        return UsageHolder{q.value(0).toString(), q.value(1).toInt()};
    });
}

Result<QList<HolderLine>> usageLines(Database &db, const UsageFilter &filter)
{
    QString sql = holderLineSelect() + kHolderLineFilter;
    QVariantList params;
    addFilter(filter, sql, params);
    if (filter.option == UsageOption::Recalled)
        sql += QStringLiteral(" AND (cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
    else
        sql += QStringLiteral(" AND cp.isCapPhat = 1");
    // Line id last: lines that tie on the rest keep the order they were written in.
    sql += QStringLiteral(" ORDER BY cp.Loai, cp.MaDV, ct.MaCN, ") + db.dialect().orderByName(QStringLiteral("vt.TenVT"))
        + QStringLiteral(", cp.isCapPhat, ct.ID");
    return db.rows(sql, params, readHolderLine);
}

QString holderRepairKey(const QString &holder, const QString &asset, const QString &person)
{
    return holder + QLatin1Char('\t') + asset.toUpper() + QLatin1Char('\t') + person.toUpper();
}

Result<QHash<QString, QString>> lastRepairStatusOfHolders(Database &db)
{
    auto q = db.query(QStringLiteral("SELECT cp.MaDV, s.MaVT, COALESCE(ct.MaCN, ''), s.TinhTrang FROM udeSua s"
                                     " INNER JOIN udeCapPhat cp ON s.IDCP = cp.ID"
                                     " INNER JOIN udeCapPhatCT ct ON ct.MaCP = cp.ID AND ct.MaVT = s.MaVT"
                                     " WHERE cp.Loai <> 0 ORDER BY s.ID DESC"));
    if (!q)
        return q.error();
    QHash<QString, QString> out;
    while (q->next()) {
        const QString key = holderRepairKey(q->value(0).toString(), q->value(1).toString(), q->value(2).toString());
        if (!out.contains(key)) // the newest repair came first
            out.insert(key, q->value(3).toString());
    }
    return out;
}

} // namespace qlts
