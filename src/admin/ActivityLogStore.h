#pragma once

#include "platform/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qlts {

class Database;

// The statements of the activity-log viewer: the users the log names, one day of it, and deleting
// entries by id.

// Every distinct user of the log, in order.
Result<QStringList> logUsers(Database &db);

struct LogEntry {
    qint64 id = 0;
    QString when; // as stored: "dd/mm/yyyy hh:mm:ss"
    QString text;
    QString user;
};

// The entries of `day`, of one user when `user` is not empty, ordered by their time.
Result<QList<LogEntry>> logDay(Database &db, const QDate &day, const QString &user);

// Deletes the entries, in one transaction; how many went.
Result<int> deleteLogEntries(Database &db, const QList<qint64> &ids);

} // namespace qlts
