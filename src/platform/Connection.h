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

    // What the login needs filled before it tries to connect.
    bool complete() const;
};

} // namespace qlts
