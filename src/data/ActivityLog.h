#pragma once

#include <QDateTime>
#include <QString>

namespace qlts {

// The date and time as the activity log keeps it: "dd/mm/yyyy hh:mm:ss".
QString logTimestamp(const QDateTime &when);

// One row of the activity log for the current user. A failed write never bothers the user.
void writeLog(const QString &text);
void writeLog(const QString &text, const QDateTime &when);

} // namespace qlts
