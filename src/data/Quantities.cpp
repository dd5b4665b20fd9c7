#include "Quantities.h"

#include "platform/Database.h"
#include "platform/Session.h"

namespace qlts {

namespace {

// Allocation lines add, recall lines (and lines of a voucher of no kind) take away.
const QString kSignedLines = QStringLiteral(
    "SELECT COALESCE(SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END), 0)"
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
        auto inserted = db->exec(QStringLiteral("INSERT INTO InMaVach (MaVT, DonVi, CaNhan, SoLuong) VALUES (?, ?, ?, ?)"),
                                 {asset, unitText, personText, labels});
        return inserted ? Status() : Status(inserted.error());
    });
}

} // namespace qlts
