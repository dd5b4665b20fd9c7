#pragma once

#include "platform/Connection.h"
#include "platform/Result.h"

#include <QStringList>

namespace qlts {

// Runs a PostgreSQL client program (pg_dump, pg_restore) against the server of `settings`. The
// server, port and user go into the child's environment with the password (PGPASSWORD), so that
// the password never appears on a command line. Fails with the program's own error output.
Status runPgTool(const QString &program, const ConnectionSettings &settings, const QStringList &arguments);

} // namespace qlts
