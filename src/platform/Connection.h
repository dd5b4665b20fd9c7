#pragma once

#include <QString>

namespace qlts {

enum class Backend { Sqlite, Postgres, SqlServer };

QString backendName(Backend backend); // "sqlite", "postgres", "sqlserver"
Backend backendFromName(const QString &name); // unknown names give Sqlite

// Where the data lives. For the embedded backend only `database` matters: the database file,
// relative to the program folder unless absolute.
struct ConnectionSettings {
    Backend backend = Backend::Sqlite;
    QString server; // host, host:port, or host\instance (SQL Server)
    QString database; // file (embedded), database name, or ODBC catalogue
    QString user;
    QString password; // plain text in memory only
    // How long a statement waits for rows or a file another seat holds before it gives up: the
    // embedded busy timeout and the server's lock timeout. Bounded so that a window never freezes
    // without end behind another seat's save.
    int lockWaitMs = 5000;

    // What the login needs filled before it tries to connect.
    bool complete() const;
};

} // namespace qlts
