/*
 * Reads a person's staff record and rights rows, and rewrites those rows; every lookup upper-cases
 * both the stored mahs and the given code, so case never matters. saveRights deletes and then
 * inserts inside one transaction.
 */
#include "RightsStore.h"

#include "platform/Database.h"

namespace qlts {

Result<RightsHolder> rightsHolder(Database &db, const QString &staffCode)
{
    auto q = db.query(QStringLiteral("select hoten, account, AccountRight from udeHoSoGV where (upper(mahs)=?)"),
                      {staffCode.toUpper()});
    if (!q)
        return q.error();
    RightsHolder out;
    // When no record matches, found stays false and the call still succeeds.
    if (q->next())
        out = {true, q->value(0).toString(), q->value(1).toString().toUpper(), q->value(2).toInt()};
    return out;
}

Result<QHash<QString, int>> storedRights(Database &db, const QString &staffCode)
{
    auto q =
        db.query(QStringLiteral("select menukey, quyen from udeRights where (upper(mahs)=?)"), {staffCode.toUpper()});
    if (!q)
        return q.error();
    QHash<QString, int> out;
    while (q->next())
        out.insert(q->value(0).toString(), q->value(1).toInt());
    return out;
}

Status saveRights(Database &db, const QString &staffCode, const QList<QPair<QString, int>> &rights)
{
    return db.transaction([&]() -> Status {
        if (auto r = db.exec(QStringLiteral("delete from udeRights where (upper(mahs)=?)"), {staffCode.toUpper()}); !r)
            return r.error();
        for (const auto &row : rights) {
            // The new rows store staffCode as given; the upper-casing lookups still match them.
            if (auto r = db.exec(QStringLiteral("insert into udeRights (mahs, menukey, quyen) values (?, ?, ?)"),
                                 {staffCode, row.first, row.second});
                !r)
                return r.error();
        }
        return {};
    });
}

} // namespace qlts
