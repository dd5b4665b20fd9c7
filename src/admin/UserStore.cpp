/*
 * Lists staff records for the user window and writes one record's account back with a version
 * check. listUsers adds the unit filter only when a unit is given and maps each row to a UserRow.
 * saveAccount upper-cases the login name, rejects a name held by another record, and writes
 * through updateIfUnchanged, so a record changed since its version was read is left as it is.
 */
#include "UserStore.h"

#include "data/RowVersion.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"

#include <QSqlQuery>

namespace qlts {

namespace {

const QString kNoStaff = QStringLiteral("0000000");

} // namespace

Result<QList<UserRow>> listUsers(Database &db, const QString &unit)
{
    QString sql = QStringLiteral(
        "SELECT gv.ID, gv.MaHS, gv.HoTen, tt.Ten, gv.account, gv.matkhau, gv.AccountRight, gv.RowVer,"
        " CASE WHEN EXISTS (SELECT 1 FROM kybRights r WHERE upper(r.UserID) = upper(gv.MaHS)) THEN 1 ELSE 0 END"
        " FROM udeHoSoGV gv LEFT JOIN udeTieuThuc tt ON gv.MaChucVu = tt.ma WHERE gv.MaHS <> ?");
    QVariantList params{kNoStaff};
    if (!unit.isEmpty()) {
        sql += QStringLiteral(" AND gv.MaDV = ?");
        params << unit;
    }
    // The database dialect decides how names sort; ID comes second so that equal names keep a
    // fixed order.
    sql += QStringLiteral(" ORDER BY ") + db.dialect().orderByName(QStringLiteral("gv.HoTen"))
        + QStringLiteral(", gv.ID");
    return db.rows(sql, params, [](const QSqlQuery &q) {
        UserRow u;
        u.id = q.value(0).toLongLong();
        u.code = q.value(1).toString();
        u.name = q.value(2).toString();
        u.position = q.value(3).toString();
        u.account = q.value(4).toString();
        // Only whether matkhau is non-empty leaves this function, never its value.
        u.hasPassword = !q.value(5).toString().isEmpty();
        u.accountRight = q.value(6).toInt();
        u.version = q.value(7).toLongLong();
        u.hasRights = q.value(8).toInt() != 0;
        return u;
    });
}

Result<AccountWrite> saveAccount(Database &db, const AccountChange &change)
{
    const QString account = change.account.trimmed().toUpper();
    QVariantMap fields{{QStringLiteral("account"), account}, {QStringLiteral("AccountRight"), change.accountRight}};
    // An empty account also clears the password and sets the level to 0, overriding
    // change.accountRight.
    if (account.isEmpty()) {
        fields.insert(QStringLiteral("matkhau"), QString());
        fields.insert(QStringLiteral("AccountRight"), 0);
    } else {
        // Excluding the record's own ID lets it keep its current name. For example, " abc " is
        // checked as "ABC".
        auto other = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeHoSoGV WHERE account = ? AND ID <> ?"),
                               {account, change.id});
        if (!other)
            return other.error();
        if (other->toInt() > 0)
            return AccountWrite::Duplicate;
        if (change.newPassword)
            fields.insert(QStringLiteral("matkhau"), hashPassword(*change.newPassword));
    }
    auto written =
        updateIfUnchanged(db, QStringLiteral("udeHoSoGV"), QStringLiteral("ID"), change.id, change.version, fields);
    if (!written)
        return written.error();
    // Any outcome other than Written is reported as ChangedElsewhere.
    return written.value() == RowWrite::Written ? AccountWrite::Written : AccountWrite::ChangedElsewhere;
}

} // namespace qlts
