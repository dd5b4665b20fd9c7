#pragma once

#include "platform/Connection.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QString>

namespace qlts {

// ---- names ----
// The database name that backups carry: the catalogue, or the embedded file's base name.
QString backupDatabaseName(const ConnectionSettings &settings);
// database + "_" + "dd.MM.yyyy_hh.mm.ss" (24-hour clock), without an extension.
QString backupName(const QString &database, const QDateTime &when);
// The chosen folder with a trailing separator.
QString backupFolder(const QString &folder);
// The server name up to its first backslash (the whole name when it has none or starts with one).
QString backupServerHost(const QString &server);
// "\\" + host + "\SharedDocs\", where a SQL Server on another machine leaves its backup file.
QString backupShareFolder(const QString &server);

// Backs up the database of `settings` into `folder` as backupName(…) + ".bak": SQLite through an
// online copy of the database (VACUUM INTO, consistent while others work), PostgreSQL through
// pg_dump (custom format), SQL Server with BACKUP DATABASE. Gives the file written.
Result<QString> backupTo(const ConnectionSettings &settings, const QString &folder, const QDateTime &when);

// The backup of the running program into `folder`: false, after telling the user why, when it was
// not made ("Không xác định được đường dẫn lưu trữ" for an empty folder). Used by "dbzip" and by
// the automatic backup at exit.
bool backupDatabase(const QString &folder);

// The command "dbzip": the backup folder of the options, the messages of success and failure.
void runBackupCommand();

} // namespace qlts
