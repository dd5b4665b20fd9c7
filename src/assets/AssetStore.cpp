#include "AssetStore.h"

#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/TextFold.h"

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

Result<AssetSave> saveAssets(Database &db, const QList<AssetRecord> &rows)
{
    AssetSave out;
    // A duplicate ends the work with this error so that the transaction rolls back.
    const Error duplicate{QStringLiteral("duplicate"), QStringLiteral("0")};
    const Status st = db.transaction([&]() -> Status {
        for (const AssetRecord &row : rows) {
            Recordset rs;
            if (Status s = rs.open(db, QStringLiteral("select * from udeVatTu where ID = ?"), {row.id}); !s)
                return s;
            if (rs.empty()) {
                auto same = db.scalar(QStringLiteral("select ID from udeVatTu where MaVt = ?"), {row.code});
                if (!same)
                    return same.error();
                if (same.value().isValid()) {
                    out.duplicateCode = row.code;
                    return duplicate;
                }
                rs.addNew();
            } else {
                rs.moveFirst();
            }
            for (auto it = row.fields.cbegin(); it != row.fields.cend(); ++it)
                rs.setValue(it.key(), it.value());
            if (Status s = rs.update(); !s) {
                // Another seat registered the code between the check and the insert.
                if (isDuplicateKey(s.error()))
                    out.duplicateCode = row.code;
                return s;
            }
            out.ids.append(rs.value(QStringLiteral("ID")).toLongLong());
        }
        return {};
    });
    if (!out.duplicateCode.isEmpty())
        return AssetSave{{}, out.duplicateCode};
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
