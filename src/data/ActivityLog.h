#pragma once

#include "platform/Result.h"

#include <QDateTime>
#include <QString>

namespace qlts {

class Database;

// The date and time as the activity log keeps it: "dd/mm/yyyy hh:mm:ss".
QString logTimestamp(const QDateTime &when);

// One row of the activity log for the current user. A failed write never bothers the user.
void writeLog(const QString &text);
void writeLog(const QString &text, const QDateTime &when);

// A line written with the work it records, on that work's connection and in its transaction, under
// `user`: the work is never done without its line, on whichever seat. Its failure is the work's.
Status writeLogLine(Database &db, const QString &text, const QString &user);

} // namespace qlts
