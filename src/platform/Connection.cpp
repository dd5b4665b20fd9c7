/*
 * Converts between Backend values and the names kept in settings, and judges whether settings are
 * filled enough to connect. Names are matched trimmed and in lower case, and each name backendName
 * gives reads back through backendFromName to the same value.
 */
#include "Connection.h"

namespace qlts {

QString backendName(Backend backend)
{
    switch (backend) {
    case Backend::Postgres:
        return QStringLiteral("postgres");
    case Backend::SqlServer:
        return QStringLiteral("sqlserver");
    case Backend::Sqlite:
        break;
    }
    return QStringLiteral("sqlite");
}

Backend backendFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql"))
        return Backend::Postgres;
    if (n == QLatin1String("sqlserver") || n == QLatin1String("mssql"))
        return Backend::SqlServer;
    return Backend::Sqlite;
}

bool ConnectionSettings::complete() const
{
    if (backend == Backend::Sqlite)
        return !database.trimmed().isEmpty();
    // Server backends need server, database and user; an empty password is accepted.
    return !server.trimmed().isEmpty() && !database.trimmed().isEmpty() && !user.trimmed().isEmpty();
}

} // namespace qlts
