#pragma once

#include "platform/Dialect.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

// The steps of a new database's creation, in their order.
enum class CreationStep {
    Schema, // the tables and indexes
    Seed, // the administrator account and the rows every database starts with
    Fill, // what the caller adds (a sample school), when it asks for it
    Publish, // the finished embedded file takes its name
};

// What a new database starts with. `observer` is told of each step before it runs; when it gives
// false the creation ends there at once, as if the program had been killed at that moment (tests
// use it to show that no step leaves a database the program would adopt).
struct CreationOptions {
    QString adminPassword;
    std::function<Status(Database &)> fill;
    std::function<bool(CreationStep)> observer;
};

// Creates the embedded file `file` and runs `build` on it, leaving it in one file (no
// write-ahead log beside it) so that it can be renamed.
Status buildEmbeddedFile(const QString &file, const std::function<Status(Database &)> &build);

// A file made with a new embedded database and belonging to it (a sample school's training
// databases): `build` fills the new embedded file.
struct CompanionFile {
    QString file;
    std::function<Status(Database &)> build;
};

// A new embedded database file with schema and seed. It is built in a temporary file beside the
// target and takes the target's name only once complete, so that an interrupted creation never
// leaves a file under that name. An existing file is never touched. The companions are built the
// same way beside their names and take them just before the main file takes its own; a creation
// that finds no main file clears what killed creations left beside each of them.
Status createEmbeddedDatabase(const QString &file, const CreationOptions &options,
                              const QList<CompanionFile> &companions = {});
Status createEmbeddedDatabase(const QString &file, const QString &adminPassword);

// The tables, the seed and the fill on an empty server database, in one transaction (a fill's own
// transactions join it). A database that already has the program's tables is refused.
Status createServerDatabase(Database &db, const CreationOptions &options);

// Whether a database is one the program can work on: it has the program's tables and the
// administrator account. The error says in Vietnamese what is missing.
Status checkUsableDatabase(Database &db);

// True when the database refuses writes (a read-only file or server, or an account with read rights
// only). Found with a write that touches no row, so that it is known before the user's first save.
bool databaseIsReadOnly(Database &db);

} // namespace qlts
