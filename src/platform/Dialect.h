#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace qlts {

// The kinds of column the schema is written in; each backend names them its own way.
// RowVersion: an integer that every update of the row raises by one, 0 for rows written without it.
enum class ColumnKind { Identity, Int, SmallInt, Bit, Float, DateTime, Text, FixedText, RowVersion };

// What really differs between the backends, and nothing else: DDL types, case-insensitive text,
// getting an identity back from an insert, limiting rows, the functions every backend must have.
class Dialect {
public:
    virtual ~Dialect() = default;

    static const Dialect &forBackend(Backend backend);

    virtual Backend backend() const = 0;
    virtual QString driverName() const = 0;

    // Column definition for CREATE TABLE: name, type, nullability, length check.
    virtual QString columnDefinition(const QString &name, ColumnKind kind, int length, bool notNull) const = 0;

    // INSERT of the given columns (`?` for each value) that hands back the value of `returning` as
    // the query's one row; a plain INSERT when `returning` is empty.
    virtual QString insertReturning(const QString &table, const QStringList &columns,
                                    const QString &returning) const = 0;

    // A SELECT limited to n rows: the statement without its leading "select".
    virtual QString selectFirst(int n, const QString &rest) const = 0;

    // Statements run once on a freshly created database before its tables (functions, extensions).
    virtual QStringList preamble() const { return {}; }

    // Set-up of every new connection (pragmas, functions the driver does not have).
    virtual bool prepareConnection(QSqlDatabase &db, QString *error) const;

    // The statement that bounds how long the connection waits for what another connection holds.
    virtual QString lockWaitStatement(int milliseconds) const = 0;
    // True when the error says the statement gave up waiting for another connection.
    virtual bool isLockWait(const QString &errorNumber) const = 0;

    // An ORDER BY term that puts names in Vietnamese order, as `compareNames` does: the embedded
    // database's collation VI (registered on each connection), the server's ICU or Windows
    // collation for Vietnamese.
    virtual QString orderByName(const QString &expression) const = 0;

    // The text a statement used to carry for a date: CONVERT(DATETIME, 'y-m-d', 102) on SQL Server.
    // Values are bound as parameters; this is only kept for statements shown to people.
    static QString dateLiteral(const QString &text);
};

} // namespace qlts
