#include "Quantities.h"

#include "platform/Database.h"
#include "platform/Session.h"

#include <QSqlQuery>

namespace qlts {

namespace {

// Allocation lines add, recall lines (and lines of a voucher of no kind) take away.
const QString kSignedSum = QStringLiteral("SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END)");

const QString kSignedLines = QStringLiteral("SELECT COALESCE(") + kSignedSum
    + QStringLiteral(", 0)"
                     " FROM udeCapPhatCT ct"
                     " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                     " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt"
                     " WHERE ct.MaVT = ?");

double number(const QString &sql, const QVariantList &params)
{
    Database *db = Session::current().db.get();
    if (!db)
        return 0;
    auto r = db->scalar(sql, params);
    return r ? r.value().toDouble() : 0.0;
}

} // namespace

double heldQuantity(const QString &asset, const QString &unit, const QString &person)
{
    QString sql = kSignedLines + QStringLiteral(" AND cp.MaDV = ?");
    QVariantList params{asset, unit};
    if (!person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params.append(person);
    }
    return number(sql, params);
}

double storeStock(const QString &asset, bool ownedOnly)
{
    Database *db = Session::current().db.get();
    if (!db)
        return 0;
    auto owned = db->scalar(QStringLiteral("SELECT COALESCE(SoLuong, 0) FROM udeVatTu WHERE MaVt = ?"), {asset});
    if (!owned || !owned.value().isValid())
        return 0;
    const double disposed =
        number(QStringLiteral("SELECT COALESCE(SUM(SoLuong), 0) FROM udeThanhLyCT WHERE MaVT = ?"), {asset});
    const double base = owned.value().toDouble() - disposed;
    if (base <= 0 || ownedOnly)
        return base;
    return base - number(kSignedLines, {asset});
}

QString storeStockAllSql()
{
    return QStringLiteral(
               "SELECT vt.MaVt, COALESCE(vt.SoLuong, 0), COALESCE(d.Qty, 0), COALESCE(n.Qty, 0)"
               " FROM udeVatTu vt"
               " LEFT JOIN (SELECT MaVT, SUM(SoLuong) AS Qty FROM udeThanhLyCT GROUP BY MaVT) d ON d.MaVT = vt.MaVt"
               " LEFT JOIN (SELECT ct.MaVT, ")
        + kSignedSum
        + QStringLiteral(" AS Qty"
                         "   FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID GROUP BY ct.MaVT) n"
                         "   ON n.MaVT = vt.MaVt"
                         " WHERE vt.MaVt IS NOT NULL");
}

QString heldQuantityAllSql(bool perPerson)
{
    const QString person = perPerson ? QStringLiteral("ct.MaCN") : QStringLiteral("''");
    QString sql = QStringLiteral("SELECT cp.MaDV, %1, vt.MaVt, ") + kSignedSum
        + QStringLiteral(" FROM udeCapPhatCT ct"
                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                         " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt"
                         " WHERE cp.MaDV IS NOT NULL");
    sql = sql.arg(person);
    if (perPerson)
        sql += QStringLiteral(" AND ct.MaCN IS NOT NULL AND ct.MaCN <> ''");
    sql += QStringLiteral(" GROUP BY cp.MaDV, ");
    if (perPerson)
        sql += QStringLiteral("ct.MaCN, ");
    return sql + QStringLiteral("vt.MaVt");
}

QHash<QString, double> storeStockAll(bool ownedOnly)
{
    QHash<QString, double> out;
    Database *db = Session::current().db.get();
    if (!db)
        return out;
    auto q = db->query(storeStockAllSql());
    if (!q)
        return out;
    while (q->next()) {
        const double base = q->value(1).toDouble() - q->value(2).toDouble();
        out.insert(q->value(0).toString(), base <= 0 || ownedOnly ? base : base - q->value(3).toDouble());
    }
    return out;
}

size_t qHash(const HeldKey &key, size_t seed)
{
    return qHashMulti(seed, key.unit, key.person, key.asset);
}

QHash<HeldKey, double> heldQuantityAll(bool perPerson)
{
    QHash<HeldKey, double> out;
    Database *db = Session::current().db.get();
    if (!db)
        return out;
    auto q = db->query(heldQuantityAllSql(perPerson));
    if (!q)
        return out;
    while (q->next())
        out.insert({q->value(0).toString(), perPerson ? q->value(1).toString() : QString(), q->value(2).toString()},
                   q->value(3).toDouble());
    return out;
}

void queueLabel(const QString &asset, qint16 quantity, const QString &unitText, const QString &personText)
{
    Database *db = Session::current().db.get();
    if (!db)
        return;
    const int labels = quantity == 0 ? 1 : quantity;
    db->transaction([&]() -> Status {
        auto updated = db->exec(QStringLiteral("UPDATE InMaVach SET DonVi = ?, CaNhan = ?, SoLuong = ? WHERE MaVT = ?"),
                                {unitText, personText, labels, asset});
        if (!updated)
            return updated.error();
        if (updated.value() > 0)
            return {};
        auto inserted =
            db->exec(QStringLiteral("INSERT INTO InMaVach (MaVT, DonVi, CaNhan, SoLuong) VALUES (?, ?, ?, ?)"),
                     {asset, unitText, personText, labels});
        return inserted ? Status() : Status(inserted.error());
    });
}

} // namespace qlts
