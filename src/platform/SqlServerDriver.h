#pragma once

#include <QString>

namespace qlts {

// The ODBC connection text that reaches a SQL Server, without the user and password (Qt passes
// those to the driver apart, so that they never stand in a text that may be shown). On Windows it
// names the "SQL Server" driver every Windows has; elsewhere FreeTDS. `port` is -1 for the
// server's own.
QString sqlServerConnectionText(const QString &host, int port, const QString &database);

} // namespace qlts
