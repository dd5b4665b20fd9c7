#include "Dialect.h"

#include "Collation.h"
#include "Dates.h"
#include "TextFold.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace qlts {

namespace {

// Empty for a length of zero or less; otherwise, for example, ("Ten", 50, "length") gives " CHECK
// (length(Ten) <= 50)", the two-argument arg filling %1 with the function and %2 with the column.
QString lengthCheck(const QString &name, int length, const QString &lengthFunction)
{
    if (length <= 0)
        return {};
    return QStringLiteral(" CHECK (%1(%2) <= %3)").arg(lengthFunction, name).arg(length);
}

// Always spells out NULL or NOT NULL rather than leaving the backend's default.
QString nullability(bool notNull)
{
    return notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
}

// ---- embedded -------------------------------------------------------------------------------

QString textOf(sqlite3_value *value)
{
    // text16 is read before bytes16 so that the byte count is of the UTF-16 form; halving it gives
    // the number of UTF-16 code units.
    const auto *chars = static_cast<const ushort *>(sqlite3_value_text16(value));
    const int bytes = sqlite3_value_bytes16(value);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(chars), bytes / 2);
}

void resultText(sqlite3_context *context, const QString &text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, because the QString is a temporary that is gone
    // once the function returns; the length is passed in bytes.
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

// Unicode-aware replacements for SQLite's ASCII-only lower() and upper().
void sqliteLower(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL in gives NULL out, as SQLite's own functions do; the same test opens every function
    // below.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0]).toLower());
}

void sqliteUpper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0]).toUpper());
}

// fold(x): the text as searches compare it (TextFold.h).
void sqliteFold(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, foldText(textOf(argv[0])));
}

// len(x): characters without the trailing blanks, as SQL Server counts them.
void sqliteLen(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    QString text = textOf(argv[0]);
    qsizetype n = text.size();
    // Only spaces are stripped, not tabs: "ab  " counts 2 and a text of blanks alone counts 0.
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    sqlite3_result_int(context, int(n));
}

// year(x) of a date stored as ISO text ("yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss").
void sqliteYear(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // Text that is not the stored form, or a day that does not exist such as February 30, yields
    // NULL rather than an error.
    const QDate date = parseStoredDate(textOf(argv[0]));
    if (!date.isValid())
        return sqlite3_result_null(context);
    sqlite3_result_int(context, date.year());
}

// NOCASE that folds every letter, not only A to Z, so that "MÁY" matches "máy" as it does on
// SQL Server. Plain ASCII, most codes, takes the quick way.
int sqliteNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // The collation receives UTF-8 bytes, since it is registered with SQLITE_UTF8.
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    const int n = std::min(lengthA, lengthB);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = pa[i], cb = pb[i];
        // Stops at the first byte with the high bit set in either string, where a multi-byte UTF-8
        // character begins.
        if ((ca | cb) & 0x80)
            break;
        // Only A to Z are folded here, by adding 32, so "ABC" and "abc" compare equal byte by
        // byte.
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return la - lb;
    }
    // The shorter string ran out with everything equal, and no non-ASCII byte follows in the
    // longer one, so length decides: "abc" against "ABCD" gives -1.
    if (i == n && !((i < lengthA && (pa[i] & 0x80)) || (i < lengthB && (pb[i] & 0x80))))
        return lengthA - lengthB;
    // Every byte before i is ASCII, so i falls on a character boundary in both strings and only
    // the remaining suffixes need full Unicode case-insensitive comparison.
    const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(pa + i), lengthA - i);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(pb + i), lengthB - i);
    return QString::compare(sa, sb, Qt::CaseInsensitive);
}

// VI: names in Vietnamese order, for ORDER BY only (no index is built on it, so how it orders may
// change with the collation library without harm to a stored file).
int sqliteVietnamese(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // Both sides are decoded from UTF-8 and ordered by compareNames.
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return compareNames(sa, sb);
}

// The embedded backend: SQLite's own lower(), upper() and NOCASE are replaced per connection in
// prepareConnection, so the schema's NOCASE columns get Unicode folding.
class SqliteDialect : public Dialect {
public:
    Backend backend() const override { return Backend::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    QString columnDefinition(const QString &name, ColumnKind kind, int length, bool notNull) const override
    {
        switch (kind) {
        case ColumnKind::Identity:
            // INTEGER PRIMARY KEY makes the column the rowid; AUTOINCREMENT keeps the ids of
            // deleted rows from being handed out again.
            return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnKind::Int:
        case ColumnKind::SmallInt:
        case ColumnKind::Bit:
            // SQLite types values dynamically, so all three integer kinds share INTEGER.
            return name + QStringLiteral(" INTEGER") + nullability(notNull);
        case ColumnKind::RowVersion:
            return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
        case ColumnKind::Float:
            return name + QStringLiteral(" REAL") + nullability(notNull);
        case ColumnKind::DateTime:
            // Dates are kept as ISO text, which the Dates.h parsers and the year() function read.
            return name + QStringLiteral(" TEXT") + nullability(notNull);
        case ColumnKind::Text:
        case ColumnKind::FixedText:
            // NOCASE here is the Unicode-aware collation registered on each connection, not
            // SQLite's ASCII-only one.
            return name + QStringLiteral(" TEXT COLLATE NOCASE") + nullability(notNull)
                + lengthCheck(name, length, QStringLiteral("length"));
        }
        return {};
    }

    QString insertReturning(const QString &table, const QStringList &columns, const QString &returning) const override
    {
        if (returning.isEmpty())
            return plainInsert(table, columns);
        return plainInsert(table, columns) + QStringLiteral(" RETURNING ") + returning;
    }

    QString selectFirst(int n, const QString &rest) const override
    {
        // The limit is appended after the rest, so `rest` must not carry its own LIMIT: (1, "x
        // FROM t ORDER BY x") gives "SELECT x FROM t ORDER BY x LIMIT 1".
        return QStringLiteral("SELECT ") + rest + QStringLiteral(" LIMIT ") + QString::number(n);
    }

    QString orderByName(const QString &expression) const override
    {
        // VI exists only on connections that went through prepareConnection.
        return expression + QStringLiteral(" COLLATE VI");
    }

    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        // The QSQLITE driver exposes its handle as a QVariant of type "sqlite3*"; the type name is
        // checked before the cast below.
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
            *error = QStringLiteral("SQLite handle unavailable");
            return false;
        }
        // The handle may still be null when the connection is not open.
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
        if (!h) {
            *error = QStringLiteral("SQLite handle unavailable");
            return false;
        }
        // SQLITE_UTF16 matches the text16 calls in the functions; SQLITE_DETERMINISTIC lets SQLite
        // treat equal inputs as giving equal results. The return codes of the registrations are
        // not checked.
        const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, sqliteLower, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, sqliteUpper, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(h, "len", 1, flags, nullptr, sqliteLen, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(h, "fold", 1, flags, nullptr, sqliteFold, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(h, "year", 1, flags, nullptr, sqliteYear, nullptr, nullptr, nullptr);
        // Collations are per connection, so both must be registered on every connection before any
        // statement compares or sorts text.
        sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, sqliteNoCase, nullptr);
        sqlite3_create_collation_v2(h, "VI", SQLITE_UTF8, nullptr, sqliteVietnamese, nullptr);
        QSqlQuery q(db);
        // WAL keeps readers and the writer apart; FULL sync so that a saved row survives a power cut.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF",
                                   // Long lists read many pages: map the file and keep more of it.
                                   "PRAGMA mmap_size=268435456", "PRAGMA cache_size=-65536"}) {
            if (!q.exec(QString::fromLatin1(pragma))) {
                *error = q.lastError().text();
                return false;
            }
        }
        return true;
    }

    QString lockWaitStatement(int milliseconds) const override
    {
        // busy_timeout makes SQLite retry a locked database for up to that many milliseconds
        // before failing with SQLITE_BUSY.
        return QStringLiteral("PRAGMA busy_timeout=%1").arg(milliseconds);
    }

    // SQLITE_BUSY and SQLITE_LOCKED with their extended forms (the low byte is the primary code).
    bool isLockWait(const QString &errorNumber) const override
    {
        // Extended codes carry the primary code in the low byte; for example SQLITE_BUSY_SNAPSHOT,
        // 517, masks to 5, SQLITE_BUSY. Text that is not a number gives false.
        bool ok = false;
        const int code = errorNumber.toInt(&ok) & 0xff;
        return ok && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
    }

    // ("t", {"a", "b"}) gives "INSERT INTO t (a, b) VALUES (?, ?)"; no columns gives "INSERT INTO
    // t DEFAULT VALUES". The server dialects call it as well.
    static QString plainInsert(const QString &table, const QStringList &columns)
    {
        if (columns.isEmpty())
            return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
};

// ---- PostgreSQL -----------------------------------------------------------------------------

class PostgresDialect : public Dialect {
public:
    Backend backend() const override { return Backend::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    QString columnDefinition(const QString &name, ColumnKind kind, int length, bool notNull) const override
    {
        switch (kind) {
        case ColumnKind::Identity:
            // BY DEFAULT, unlike ALWAYS, still lets an insert supply an explicit id.
            return name + QStringLiteral(" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case ColumnKind::Int:
            return name + QStringLiteral(" INTEGER") + nullability(notNull);
        case ColumnKind::RowVersion:
            return name + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
        case ColumnKind::SmallInt:
        case ColumnKind::Bit:
            // Bit is stored as SMALLINT here, not boolean.
            return name + QStringLiteral(" SMALLINT") + nullability(notNull);
        case ColumnKind::Float:
            return name + QStringLiteral(" DOUBLE PRECISION") + nullability(notNull);
        case ColumnKind::DateTime:
            // TIMESTAMP without a time zone.
            return name + QStringLiteral(" TIMESTAMP") + nullability(notNull);
        case ColumnKind::Text:
        case ColumnKind::FixedText:
            // CITEXT needs the citext extension, which preamble creates first; the length is
            // counted with char_length.
            return name + QStringLiteral(" CITEXT") + nullability(notNull)
                + lengthCheck(name, length, QStringLiteral("char_length"));
        }
        return {};
    }

    QString insertReturning(const QString &table, const QStringList &columns, const QString &returning) const override
    {
        if (returning.isEmpty())
            return SqliteDialect::plainInsert(table, columns);
        return SqliteDialect::plainInsert(table, columns) + QStringLiteral(" RETURNING ") + returning;
    }

    QString selectFirst(int n, const QString &rest) const override
    {
        return QStringLiteral("SELECT ") + rest + QStringLiteral(" LIMIT ") + QString::number(n);
    }

    // ICU's Vietnamese, which initdb brings into every cluster built with ICU (as Debian's and the
    // Windows installers' are).
    QString orderByName(const QString &expression) const override
    {
        // The name is double-quoted because it contains hyphens.
        return expression + QStringLiteral(" COLLATE \"vi-x-icu\"");
    }

    QString lockWaitStatement(int milliseconds) const override
    {
        // lock_timeout is in milliseconds; running out raises 55P03, which isLockWait recognises.
        return QStringLiteral("SET lock_timeout = %1").arg(milliseconds);
    }

    // lock_not_available: lock_timeout ran out, or NOWAIT found the row taken.
    bool isLockWait(const QString &errorNumber) const override { return errorNumber == QLatin1String("55P03"); }

    // citext comes first because the CITEXT columns depend on it. len mirrors the SQLite len by
    // trimming trailing spaces before counting, and the doubled quotes put ' ' inside the function
    // body.
    QStringList preamble() const override
    {
        return {
            QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
            QStringLiteral("CREATE OR REPLACE FUNCTION len(text) RETURNS integer AS "
                           "'SELECT char_length(rtrim($1, '' ''))' LANGUAGE sql IMMUTABLE"),
            QStringLiteral("CREATE OR REPLACE FUNCTION year(timestamp) RETURNS integer AS "
                           "'SELECT CAST(extract(year FROM $1) AS integer)' LANGUAGE sql IMMUTABLE"),
            foldFunction(),
        };
    }

    // fold(x) through the unaccent extension where the server has it: on 20 000 assets a search of
    // four columns took 47 ms with unaccent() and 550 ms with one translate() over the precomposed
    // letters, which stays the way for a server without the extension.
    static QString foldFunction()
    {
        // The DO block tries to create unaccent and swallows any failure. If the extension then
        // exists, fold is lower(unaccent(x)), declared STABLE; otherwise it is lower(translate(x,
        // from, to)), declared IMMUTABLE, mapping each letter of the first list to the one at the
        // same place in the second.
        return QStringLiteral(
                   "DO $do$ BEGIN "
                   "BEGIN CREATE EXTENSION IF NOT EXISTS unaccent; EXCEPTION WHEN others THEN NULL; END; "
                   "IF EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'unaccent') THEN "
                   "CREATE OR REPLACE FUNCTION fold(text) RETURNS text AS "
                   "$f$SELECT lower(unaccent($1))$f$ LANGUAGE sql STABLE; "
                   "ELSE CREATE OR REPLACE FUNCTION fold(text) RETURNS text AS $f$SELECT lower(translate($1, '")
            + foldedLettersFrom() + QStringLiteral("', '") + foldedLettersTo()
            + QStringLiteral("'))$f$ LANGUAGE sql IMMUTABLE; END IF; END $do$");
    }

    bool prepareConnection(QSqlDatabase &db, QString *error) const override
    {
        QSqlQuery q(db);
        // Without UTF-8 client encoding the connection is refused.
        if (!q.exec(QStringLiteral("SET client_encoding TO 'UTF8'"))) {
            *error = q.lastError().text();
            return false;
        }
        // A database made before the searches folded text gets fold(x) on its first connection.
        // Without the right to create it the connection still opens; the searches then report
        // the missing function.
        if (q.exec(QStringLiteral("SELECT to_regprocedure('fold(text)') IS NULL")) && q.next() && q.value(0).toBool())
            q.exec(foldFunction());
        // The outcome of creating fold is ignored: once the encoding is set the connection always
        // opens.
        return true;
    }
};

// ---- SQL Server -----------------------------------------------------------------------------

class SqlServerDialect : public Dialect {
public:
    Backend backend() const override { return Backend::SqlServer; }
    // SQL Server is reached through the ODBC driver.
    QString driverName() const override { return QStringLiteral("QODBC"); }

    QString columnDefinition(const QString &name, ColumnKind kind, int length, bool notNull) const override
    {
        switch (kind) {
        case ColumnKind::Identity:
            return name + QStringLiteral(" INT IDENTITY(1,1) NOT NULL PRIMARY KEY");
        case ColumnKind::Int:
            return name + QStringLiteral(" INT") + nullability(notNull);
        case ColumnKind::RowVersion:
            return name + QStringLiteral(" INT NOT NULL DEFAULT 0");
        case ColumnKind::SmallInt:
            return name + QStringLiteral(" SMALLINT") + nullability(notNull);
        case ColumnKind::Bit:
            // Only this backend has a real BIT type.
            return name + QStringLiteral(" BIT") + nullability(notNull);
        case ColumnKind::Float:
            return name + QStringLiteral(" FLOAT") + nullability(notNull);
        case ColumnKind::DateTime:
            return name + QStringLiteral(" DATETIME") + nullability(notNull);
        case ColumnKind::Text:
            // A positive length becomes NVARCHAR(n), which enforces the limit itself, so no CHECK
            // is added; otherwise NVARCHAR(MAX).
            return name + (length > 0 ? QStringLiteral(" NVARCHAR(%1)").arg(length) : QStringLiteral(" NVARCHAR(MAX)"))
                + nullability(notNull);
        case ColumnKind::FixedText:
            return name + QStringLiteral(" NCHAR(%1)").arg(length) + nullability(notNull);
        }
        return {};
    }

    QString insertReturning(const QString &table, const QStringList &columns, const QString &returning) const override
    {
        if (returning.isEmpty())
            return SqliteDialect::plainInsert(table, columns);
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        // OUTPUT INSERTED.<column> must come before VALUES or DEFAULT VALUES: ("t", {"a"}, "id")
        // gives "INSERT INTO t (a) OUTPUT INSERTED.id VALUES (?)".
        if (columns.isEmpty())
            return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" OUTPUT INSERTED.") + returning
                + QStringLiteral(" DEFAULT VALUES");
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
            + QStringLiteral(") OUTPUT INSERTED.") + returning + QStringLiteral(" VALUES (")
            + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    }

    QString selectFirst(int n, const QString &rest) const override
    {
        // TOP goes right after SELECT, so (5, "x FROM t") gives "SELECT TOP 5 x FROM t".
        return QStringLiteral("SELECT TOP %1 ").arg(n) + rest;
    }

    QString orderByName(const QString &expression) const override
    {
        // A case-insensitive, accent-sensitive Windows collation.
        return expression + QStringLiteral(" COLLATE Vietnamese_CI_AS");
    }

    QString lockWaitStatement(int milliseconds) const override
    {
        // The timeout is in milliseconds; running out raises error 1222.
        return QStringLiteral("SET LOCK_TIMEOUT %1").arg(milliseconds);
    }

    // "Lock request time out period exceeded."
    bool isLockWait(const QString &errorNumber) const override { return errorNumber == QLatin1String("1222"); }
};

} // namespace

// By default nothing is set up and the connection always counts as prepared; of the three
// dialects, only SQL Server keeps this default.
bool Dialect::prepareConnection(QSqlDatabase &, QString *) const
{
    return true;
}

// The dialects are static locals built once on first use and alive until exit, so the returned
// reference may be stored; any value not matched below falls through to SQLite.
const Dialect &Dialect::forBackend(Backend backend)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    static const SqlServerDialect sqlServer;
    switch (backend) {
    case Backend::Postgres:
        return postgres;
    case Backend::SqlServer:
        return sqlServer;
    case Backend::Sqlite:
        break;
    }
    return sqlite;
}

QString Dialect::dateLiteral(const QString &text)
{
    // Accepts the typed or the stored form; text that is neither gives an empty string.
    const QDate d = parseDate(text);
    if (!d.isValid())
        return {};
    // Month and day are not zero-padded: day 5 of month 3 is written as year-3-5.
    return QStringLiteral("CONVERT(DATETIME, '%1-%2-%3', 102)").arg(d.year()).arg(d.month()).arg(d.day());
}

} // namespace qlts
