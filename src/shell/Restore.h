#pragma once

#include "platform/Connection.h"
#include "platform/Result.h"

#include <QString>

class QWidget;

namespace qlts {

// Puts the contents of a backup made by backupTo into the database of `settings`, in one
// transaction where the backend allows: the embedded database takes every table's rows from the
// backup file, PostgreSQL runs pg_restore (dropping the objects first), SQL Server RESTORE
// DATABASE with REPLACE. A file that is not a backup of this program changes nothing.
Status restoreFrom(const ConnectionSettings &settings, const QString &file);

class zxMain;

// The running program's restore of `file`: asks for confirmation, closes the child windows of
// `frame` (each asking first when it holds unsaved rows; one kept open stops the restore), backs
// up the present data next to the chosen file, restores, reopens the main connection and reads
// the trees again. True when restored.
bool restoreDatabase(const QString &file, zxMain *frame = nullptr);

// The command "sys_restore" (administrator only): chooses a backup file and restores it.
void runRestoreCommand(QWidget *parent);

} // namespace qlts
