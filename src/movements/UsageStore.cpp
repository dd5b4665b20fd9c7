#include "UsageStore.h"

#include "assets/Depreciation.h"
#include "platform/Collation.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>
#include <algorithm>

namespace qlts {

namespace {

// Lines of a named asset on a voucher of any holder but the staff tree's.
const QString kHolderLineFilter = QStringLiteral(" WHERE len(vt.MaVt) > 0 AND cp.Loai <> 0");

// The code, name and holder conditions both listings share: those on the register's row join
// `lines`, the holder's joins `heads` (the same text when one statement holds both). A filter
// sets one or the other, so `params` follows either order.
void addFilter(const UsageFilter &f, QString &lines, QString &heads, QVariantList &params)
{
    if (!f.code.isEmpty() || !f.name.isEmpty()) {
        if (!f.code.isEmpty()) {
            lines += QStringLiteral(" AND vt.MaVt = ?");
            params << f.code;
        }
        if (!f.name.isEmpty()) {
            lines += QStringLiteral(" AND vt.TenVT LIKE ?");
            params << QLatin1Char('%') + f.name + QLatin1Char('%');
        }
    } else if (!f.holder.isEmpty()) {
        heads += QStringLiteral(" AND cp.MaDV = ?");
        params << f.holder;
    } else {
        heads += QStringLiteral(" AND cp.MaDV <> ''");
    }
}

} // namespace

Result<QList<UsageHolder>> usageHolders(Database &db, const UsageFilter &filter)
{
    // Each voucher asks for one line of a named asset, not for all of them: a holder is listed
    // from its vouchers, without reading every line of the store.
    QString lines = QStringLiteral("SELECT 1 FROM udeCapPhatCT ct INNER JOIN udeVatTu vt ON vt.MaVt = ct.MaVT"
                                   " WHERE ct.MaCP = cp.ID AND len(vt.MaVt) > 0");
    QString heads = QStringLiteral(" WHERE cp.Loai <> 0");
    QVariantList params;
    addFilter(filter, lines, heads, params);
    const QString sql = QStringLiteral("SELECT cp.MaDV, cp.Loai FROM udeCapPhat cp") + heads
        + QStringLiteral(" AND EXISTS (") + lines
        + QStringLiteral(") GROUP BY cp.MaDV, cp.Loai ORDER BY cp.Loai, cp.MaDV");
    return db.rows(sql, params, [](const QSqlQuery &q) {
        return UsageHolder{q.value(0).toString(), q.value(1).toInt()};
    });
}

Result<QList<HolderLine>> usageLines(Database &db, const UsageFilter &filter)
{
    QString sql = holderLineSelect() + kHolderLineFilter;
    QVariantList params;
    addFilter(filter, sql, sql, params);
    if (filter.option == UsageOption::Recalled)
        sql += QStringLiteral(" AND (cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
    else
        sql += QStringLiteral(" AND cp.isCapPhat = 1");
    auto lines = readHolderLines(db, sql, params);
    if (!lines)
        return lines;
    // Ordered here rather than by the statement: sorting the whole store's wide rows cost SQLite
    // more than reading them. Holder kind and holder, person (codes without case), the asset's
    // name in Vietnamese order, and the line id last, so that lines that tie on the rest keep the
    // order they were written in. The same order on every backend.
    std::sort(lines->begin(), lines->end(), [](const HolderLine &a, const HolderLine &b) {
        if (a.holderKind != b.holderKind)
            return a.holderKind < b.holderKind;
        if (const int c = a.holder.compare(b.holder, Qt::CaseInsensitive))
            return c < 0;
        if (const int c = a.person.compare(b.person, Qt::CaseInsensitive))
            return c < 0;
        if (const int c = compareNames(a.name, b.name))
            return c < 0;
        return a.lineId < b.lineId;
    });
    return lines;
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
