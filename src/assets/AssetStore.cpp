#include "AssetStore.h"

#include "data/RowVersion.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/TextFold.h"

#include <QSet>

namespace qlts {

namespace {

// The condition that chooses a view's rows, its values appended to `params`.
QString viewCondition(Database &db, const AssetView &view, QVariantList &params)
{
    const QString topLevel = QStringLiteral("(MaCT is null or len(MaCT)=0)");
    const QString &code = view.branchOrCategory;
    QString where;
    if (!view.parentCode.isEmpty()) {
        where = QStringLiteral("MaCT = ?");
        params << view.parentCode;
    } else if (code.isEmpty()) {
        where = topLevel;
    } else if (!isCategoryCode(code)) {
        where = QStringLiteral("MaDV = ? and ") + topLevel;
        params << code;
    } else if (code.compare(QLatin1String("LO"), Qt::CaseInsensitive) == 0) {
        where = QStringLiteral("(MaLoai = '' or MaLoai is null) and ") + topLevel;
    } else {
        where = QStringLiteral("MaLoai = ? and ") + topLevel;
        params << code;
    }
    if (!view.searchText.isEmpty()) {
        // Without a chosen column the search looks where users look for an asset; a chosen column
        // must be one of the register's own.
        QStringList fields = {QStringLiteral("MaVt"), QStringLiteral("TenVT"), QStringLiteral("SoHieu"),
                              QStringLiteral("Ghichu")};
        if (!view.searchField.isEmpty())
            fields = db.columns(QStringLiteral("udeVatTu")).contains(view.searchField, Qt::CaseInsensitive)
                ? QStringList{view.searchField}
                : QStringList();
        // Case and marks do not count: "may tinh" finds "Máy tính".
        const QString pattern = QStringLiteral("%") + foldText(view.searchText) + QStringLiteral("%");
        QStringList tests;
        for (const QString &field : fields) {
            tests << foldedSql(db.backend(), QStringLiteral("udeVatTu.") + field) + QStringLiteral(" like ?");
            params << pattern;
        }
        if (!tests.isEmpty())
            where += QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
    }
    if (view.year != 0) {
        where += QStringLiteral(" and (year(NgayMua) = ?)");
        params << view.year;
    }
    return where;
}

Result<int> countOf(Database &db, const QString &sql, const QVariantList &params)
{
    auto n = db.scalar(sql, params);
    if (!n)
        return n.error();
    return n.value().toInt();
}

// The first code of a new row that the register already holds, or that an earlier new row of the
// same save takes; empty when every new code is free. One read per few hundred new rows.
Result<QString> takenCode(Database &db, const QList<AssetRecord> &rows)
{
    QStringList codes;
    QSet<QString> seen;
    for (const AssetRecord &row : rows) {
        if (row.id > 0)
            continue;
        const QString folded = row.code.toLower();
        if (seen.contains(folded))
            return row.code;
        seen.insert(folded);
        codes << row.code;
    }
    QSet<QString> registered;
    constexpr qsizetype Chunk = 500; // well under every backend's limit of bound values
    for (qsizetype from = 0; from < codes.size(); from += Chunk) {
        QVariantList params;
        for (const QString &code : codes.mid(from, Chunk))
            params << code;
        auto q = db.query(
            QStringLiteral("select MaVt from udeVatTu where MaVt in ") + Database::placeholders(params.size()), params);
        if (!q)
            return q.error();
        while (q->next())
            registered.insert(q->value(0).toString().toLower());
    }
    for (const QString &code : codes) {
        if (registered.contains(code.toLower()))
            return code;
    }
    return QString();
}

} // namespace

bool isCategoryCode(const QString &code)
{
    return code.startsWith(QLatin1String("LO"), Qt::CaseInsensitive);
}

Result<int> countAssets(Database &db, const AssetView &view)
{
    QVariantList params;
    const QString where = viewCondition(db, view, params);
    return countOf(db, QStringLiteral("select count(*) from udeVatTu where ") + where, params);
}

Result<QSqlQuery> readAssets(Database &db, const AssetView &view, const QStringList &fields)
{
    QVariantList params;
    const QString where = viewCondition(db, view, params);
    return db.query(QStringLiteral("select ID, ") + fields.join(QStringLiteral(", "))
                        + QStringLiteral(" from udeVatTu where ") + where + QStringLiteral(" order by TenVT"),
                    params);
}

Result<QHash<QString, QString>> criteriaNames(Database &db)
{
    auto q = db.query(QStringLiteral("select ma, ten from udeTieuThuc"));
    if (!q)
        return q.error();
    QHash<QString, QString> names;
    while (q->next())
        names.insert(q->value(0).toString().toUpper(), q->value(1).toString());
    return names;
}

Result<QString> assetBranch(Database &db, const QString &code)
{
    auto branch = db.scalar(QStringLiteral("select MaDV from udeVatTu where MaVt = ?"), {code});
    if (!branch)
        return branch.error();
    return branch.value().toString();
}

Result<QSqlQuery> readAssetRows(Database &db, const QList<qint64> &ids, const QStringList &fields)
{
    QVariantList params;
    for (qint64 id : ids)
        params << id;
    return db.query(QStringLiteral("select ID, ") + fields.join(QStringLiteral(", "))
                        + QStringLiteral(" from udeVatTu where ID in ") + Database::placeholders(params.size()),
                    params);
}

Result<AssetSave> saveAssets(Database &db, const QList<AssetRecord> &rows)
{
    // Checked before the transaction, so that the save's first statement is a write: an embedded
    // transaction that has read may not wait for another seat's write, it fails at once.
    auto taken = takenCode(db, rows);
    if (!taken)
        return taken.error();
    if (!taken->isEmpty())
        return AssetSave{{}, taken.value()};

    AssetSave out;
    QString duplicate;
    const Status st = db.transaction([&]() -> Status {
        for (int i = 0; i < rows.size(); ++i) {
            const AssetRecord &row = rows[i];
            if (row.id <= 0) {
                auto id = insertRow(db, QStringLiteral("udeVatTu"), row.fields);
                if (!id) {
                    // Another seat registered the code between the check and the insert.
                    if (isDuplicateKey(id.error()))
                        duplicate = row.code;
                    return id.error();
                }
                recordInserted(out, id.value());
                continue;
            }
            const Status written = writeReadRow(db, QStringLiteral("udeVatTu"), QStringLiteral("ID"), row.id,
                                                row.version, row.fields, i, out);
            if (!written)
                return written;
        }
        return {};
    });
    if (!duplicate.isEmpty())
        return AssetSave{{}, duplicate};
    if (!st)
        return st.error();
    return out;
}

Result<AssetUse> deleteAsset(Database &db, qint64 id, const QString &code)
{
    AssetUse use;
    const Status st = db.transaction([&]() -> Status {
        auto lines = countOf(db, QStringLiteral("select count(*) from udeCapPhatCT where MaVT = ?"), {code});
        if (!lines)
            return lines.error();
        auto parts = countOf(db, QStringLiteral("select count(*) from udeVatTu where MaCT = ?"), {code});
        if (!parts)
            return parts.error();
        use = {lines.value(), parts.value()};
        if (use.inUse() || id <= 0)
            return {};
        auto removed = db.exec(QStringLiteral("delete from udeVatTu where ID = ?"), {id});
        return removed ? Status() : Status(removed.error());
    });
    if (!st)
        return st.error();
    return use;
}

Result<Recordset> assetRecord(Database &db, const QString &code)
{
    return Recordset::read(db, QStringLiteral("select * from udeVatTu where MaVt = ?"), {code});
}

Result<Recordset> usageRows(Database &db, const QString &code)
{
    return Recordset::read(
        db,
        QStringLiteral(
            "SELECT l.SoLuong, l.TinhTrang, l.MucDich, l.GhiChu, l.ConLai, l.GiatriConLai, l.MaCN, l.ID as IDCT,"
            " h.SoCT, h.NgayCT, h.MaDV, h.Loai, h.ID, h.isCapPhat"
            " FROM udeCapPhatCT l INNER JOIN udeCapPhat h ON l.MaCP = h.ID"
            " INNER JOIN udeVatTu v ON l.MaVT = v.MaVt"
            " WHERE v.MaVt = ? ORDER BY h.NgayCT, h.isCapPhat DESC, h.ID, l.ID"),
        {code});
}

Result<Recordset> repairsWhileHeld(Database &db, const QString &code)
{
    return Recordset::read(db,
                           QStringLiteral("SELECT s.MaVT, s.NgayCT, s.NguoiSua, s.LyDo, s.TinhTrang, s.GhiChu, s.Tien,"
                                          " h.MaDV, l.MaCN, h.Loai"
                                          " FROM udeCapPhat h INNER JOIN udeSua s ON h.ID = s.IDCP"
                                          " INNER JOIN udeCapPhatCT l ON h.ID = l.MaCP AND s.MaVT = l.MaVT"
                                          " WHERE s.MaVT = ?"),
                           {code});
}

Result<Recordset> repairsInStore(Database &db, const QString &code)
{
    return Recordset::read(db,
                           QStringLiteral("SELECT MaVT, NgayCT, NguoiSua, LyDo, TinhTrang, GhiChu, Tien FROM udeSua"
                                          " WHERE IDCP = 0 AND MaVT = ?"),
                           {code});
}

Result<Recordset> disposalRows(Database &db, const QString &code, int year, qlonglong branch)
{
    QString sql = QStringLiteral("SELECT l.SoLuong, l.TinhTrang, l.DonGia, l.LyDo, l.ID as IDTLCT, v.MaVt,"
                                 " h.SoCT, h.NgayCT, h.NguoiTL, h.ID"
                                 " FROM udeThanhLyCT l INNER JOIN udeThanhLy h ON l.IDTL = h.ID"
                                 " INNER JOIN udeVatTu v ON l.MaVT = v.MaVt"
                                 " WHERE h.ID > 0 AND l.MaVT = ?");
    QVariantList params{code};
    if (year != 0) {
        sql += QStringLiteral(" and (year(h.NgayCT) = ?)");
        params << year;
    }
    if (branch != 0) {
        sql += QStringLiteral(" AND v.MaDV = ?");
        params << QString::number(branch);
    }
    sql += QStringLiteral(" ORDER BY h.SoCT, h.NgayCT");
    return Recordset::read(db, sql, params);
}

} // namespace qlts
