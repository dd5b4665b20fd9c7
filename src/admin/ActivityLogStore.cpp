#include "ActivityLogStore.h"

#include "data/ActivityLog.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace qlts {

Result<QStringList> logUsers(Database &db)
{
    return db.rows(QStringLiteral("SELECT NguoiDung FROM udeGiamSat GROUP BY NguoiDung ORDER BY NguoiDung"), {},
                   [](const QSqlQuery &q) { return q.value(0).toString(); });
}

Result<QList<LogEntry>> logDay(Database &db, const QDate &day, const QString &user)
{
    // The stored time begins with the day as the log writes it ("dd/mm/yyyy" and the time): a
    // prefix match, which the date index answers. A range on the text would depend on each
    // server's collation of "/" and ":".
    const QString dayText = logTimestamp(QDateTime(day, QTime(0, 0))).left(10);
    QString sql = QStringLiteral("SELECT ID, Ngay, NoiDung, NguoiDung FROM udeGiamSat WHERE Ngay LIKE ?");
    QVariantList params{dayText + QLatin1Char('%')};
    if (!user.isEmpty()) {
        sql += QStringLiteral(" AND NguoiDung = ?");
        params << user;
    }
    sql += QStringLiteral(" ORDER BY Ngay, ID");
    return db.rows(sql, params, [](const QSqlQuery &q) {
        return LogEntry{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    });
}

Result<int> deleteLogEntries(Database &db, const QList<qint64> &ids)
{
    int deleted = 0;
    const Status s = db.transaction([&]() -> Status {
        for (qint64 id : ids) {
            auto r = db.exec(QStringLiteral("DELETE FROM udeGiamSat WHERE ID = ?"), {id});
            if (!r)
                return r.error();
            deleted += int(r.value());
        }
        return {};
    });
    if (!s)
        return s.error();
    return deleted;
}

} // namespace qlts
