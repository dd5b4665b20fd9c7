#pragma once

#include "platform/Dialect.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qlts {

class Database;

struct ColumnDef {
    QString name;
    ColumnKind kind;
    int length = 0; // text columns: the most characters; 0 = unbounded
    bool notNull = false;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList primaryKey; // for tables whose key is not an identity column

    const ColumnDef *column(const QString &name) const;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
    QString where; // partial index condition, or empty
};

// Every table the program reads and writes, with the constraints its own checks imply and the
// indexes its lists and derived quantities need.
const QList<TableDef> &schemaTables();
const QList<IndexDef> &schemaIndexes();
const TableDef *schemaTable(const QString &name);

QString createTableSql(const TableDef &table, const Dialect &dialect);
QString createIndexSql(const IndexDef &index);

// Creates every table and index on an empty database, in one transaction.
Status createSchema(Database &db);

// Fills a new database with what the program relies on: the administrator account "ADMIN" with
// the given password, the criteria groups "LO", "DV" and "TT" with a few items, one top-level unit
// per tree, and the upgrade keys marked as done.
Status seedDatabase(Database &db, const QString &adminPassword);

// A new embedded database file with schema and seed. An existing file is never touched.
Status createEmbeddedDatabase(const QString &file, const QString &adminPassword);

} // namespace qlts
