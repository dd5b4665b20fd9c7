/*
 * Wraps one named QSqlDatabase connection per Database object, built by open() from
 * ConnectionSettings and the backend's Dialect. Statements go through run, which prepares and
 * binds `?` values when there are any, with dates and booleans turned into SQLite's text and
 * integer forms. exec, query and scalar shape what run returns, while cursor on SQLite steps a raw
 * sqlite3 statement instead. Every failure becomes an Error through errorOf and failure, which add
 * the lock-wait sentence when the dialect recognises the code. Primary keys and column names are
 * cached per table until forgetTableInfo.
 */
#include "Database.h"

#include "DriverMessages.h"
#include "SqlServerDriver.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>

#include <sqlite3.h>

namespace qlts {

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    // Each Database registers under its own name in Qt's connection registry, so several can be
    // open together; the atomic counter keeps names unique across threads, the first being
    // "qlts-1".
    return QStringLiteral("qlts-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// "host", "host:port" or "host,port" (SQL Server's form).
void splitServer(const QString &server, QString *host, int *port)
{
    *host = server.trimmed();
    *port = -1;
    // The last ':' or ',' splits off the port: "db.local:5433" gives host "db.local" and port
    // 5433. A separator at the start, or a non-numeric tail, leaves the whole text as host with
    // port -1.
    const qsizetype sep = std::max(host->lastIndexOf(QLatin1Char(':')), host->lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        bool ok = false;
        const int p = host->mid(sep + 1).toInt(&ok);
        if (ok) {
            *port = p;
            host->truncate(sep);
        }
    }
}

} // namespace

Database::Database(const ConnectionSettings &settings, const Dialect &dialect, const QString &name)
    : m_settings(settings), m_dialect(&dialect), m_name(name)
{
}

Database::~Database()
{
    if (m_db.isValid()) {
        m_db.close();
        // The member copy is dropped before removeDatabase, so no handle to the named connection
        // is left when it is unregistered.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

Error Database::errorOf(const QSqlError &error)
{
    // Prefers the server's own text, then the driver's, then Qt's combined text; the number falls
    // back to Qt's error type when the driver gives no native code.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    QString number = error.nativeErrorCode();
    if (number.isEmpty())
        number = QString::number(int(error.type()));
    return explainedDriverError({text, number});
}

QString Database::lockWaitText()
{
    return driverProblemSentence(DriverProblem::Locked);
}

Error Database::failure(const QSqlError &error) const
{
    Error e = errorOf(error);
    // The driver texts of a lock wait vary (SQLite's busy codes carry no telling text); the dialect
    // knows its codes, and the sentence is said once.
    if (m_dialect->isLockWait(e.number) && !e.text.startsWith(lockWaitText()))
        e.text = lockWaitText() + QStringLiteral(". ") + e.text;
    return e;
}

Result<std::unique_ptr<Database>> Database::open(const ConnectionSettings &settings, bool createFile)
{
    const Dialect &dialect = Dialect::forBackend(settings.backend);
    // The driver is checked before a connection is registered, so a missing plugin gives a
    // readable error instead of a failed open.
    if (!QSqlDatabase::isDriverAvailable(dialect.driverName()))
        return Error{QStringLiteral("Không có trình điều khiển CSDL %1").arg(dialect.driverName()),
                     QStringLiteral("-1")};

    std::unique_ptr<Database> db(new Database(settings, dialect, nextConnectionName()));
    // From here on, any error return destroys db, whose destructor closes and unregisters this
    // connection.
    db->m_db = QSqlDatabase::addDatabase(dialect.driverName(), db->m_name);
    QSqlDatabase &sql = db->m_db;

    switch (settings.backend) {
    case Backend::Sqlite: {
        const QString file = settings.database.trimmed();
        // Without createFile the file must already exist, since opening a missing SQLite file
        // would create an empty database.
        if (file.isEmpty() || (!createFile && !QFileInfo::exists(file)))
            return Error{QStringLiteral("Không tìm thấy tệp cơ sở dữ liệu: ") + file, QStringLiteral("2")};
        sql.setDatabaseName(file);
        break;
    }
    case Backend::Postgres: {
        QString host;
        int port;
        splitServer(settings.server, &host, &port);
        sql.setHostName(host);
        if (port > 0)
            sql.setPort(port);
        sql.setDatabaseName(settings.database);
        sql.setUserName(settings.user);
        sql.setPassword(settings.password);
        // Bounds the wait for an unreachable PostgreSQL server to ten seconds.
        sql.setConnectOptions(QStringLiteral("connect_timeout=10"));
        break;
    }
    case Backend::SqlServer: {
        QString host;
        int port;
        splitServer(settings.server, &host, &port);
        // SQL Server gets host, port and database through the ODBC connection text rather than
        // Qt's separate fields.
        sql.setDatabaseName(sqlServerConnectionText(host, port, settings.database));
        sql.setUserName(settings.user);
        sql.setPassword(settings.password);
        break;
    }
    }

    // Order matters: open, then the dialect's own setup, then the lock-wait bound from settings; a
    // failure at any step returns its error.
    if (!sql.open())
        return errorOf(sql.lastError());
    QString error;
    if (!dialect.prepareConnection(sql, &error))
        return explainedDriverError({error, QStringLiteral("-1")});
    if (QSqlQuery q(sql); !q.exec(dialect.lockWaitStatement(settings.lockWaitMs)))
        return errorOf(q.lastError());
    return Result<std::unique_ptr<Database>>(std::move(db));
}

QString Database::placeholders(qsizetype n)
{
    QStringList marks;
    // placeholders(3) gives "(?, ?, ?)"; zero gives "()".
    marks.fill(QStringLiteral("?"), n);
    return QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QVariant Database::bindable(const QVariant &value) const
{
    // Only SQLite values are converted; other drivers get Qt's types as they are, and nulls pass
    // through unchanged.
    if (backend() != Backend::Sqlite || value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // Dates go in as "yyyy-MM-dd" text, so stored values compare and sort in date order.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

Result<QSqlQuery> Database::run(const QString &sql, const QVariantList &params, bool forwardOnly)
{
    ++m_statements;
    QSqlQuery q(m_db);
    // PostgreSQL streams a forward-only result row by row, and a second statement on the
    // connection would then lose the rest of it; there the whole result is read at once.
    q.setForwardOnly(forwardOnly && backend() != Backend::Postgres);
    // Without values the statement runs directly, with no prepare step.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            return failure(q.lastError());
        return q;
    }
    if (!q.prepare(sql))
        return failure(q.lastError());
    for (const QVariant &p : params)
        q.addBindValue(bindable(p));
    if (!q.exec())
        return failure(q.lastError());
    return q;
}

Result<int> Database::exec(const QString &sql, const QVariantList &params)
{
    auto q = run(sql, params, true);
    if (!q)
        return q.error();
    // Qt reports -1 here when the driver cannot tell how many rows changed.
    return q->numRowsAffected();
}

Result<QSqlQuery> Database::query(const QString &sql, const QVariantList &params)
{
    return run(sql, params, true);
}

Result<RowCursor> Database::cursor(const QString &sql, const QVariantList &params)
{
    // Other backends get a RowCursor over an ordinary query from run.
    if (backend() != Backend::Sqlite) {
        auto q = run(sql, params, true);
        if (!q)
            return q.error();
        return RowCursor(std::move(q.value()));
    }
    ++m_statements;
    const QVariant handle = m_db.driver()->handle();
    // The driver handle is a QVariant; the type-name check makes sure it really holds a sqlite3
    // pointer before it is taken out.
    sqlite3 *h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3 *const *>(handle.constData())
        : nullptr;
    if (!h)
        return Error{QStringLiteral("SQLite handle unavailable"), QStringLiteral("-1")};
    // Wraps SQLite's message and extended code in a QSqlError so they pass through failure,
    // lock-wait check included.
    const auto sqliteFailure = [&] {
        return failure(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                                 QString::number(sqlite3_extended_errcode(h))));
    };
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        Error e = sqliteFailure();
        // Finalizing accepts the null statement a failed prepare leaves.
        sqlite3_finalize(statement);
        return e;
    }
    RowCursor rows(statement, this);
    // SQLite numbers parameters from 1, so value i binds to position i + 1.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant value = bindable(params[i]);
        int bound = SQLITE_OK;
        // A null of any type binds SQL NULL; after bindable, dates are already strings and
        // booleans integers.
        switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
        case QMetaType::UnknownType:
            bound = sqlite3_bind_null(statement, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            bound = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            bound = sqlite3_bind_double(statement, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone at the
            // end of this case.
            bound = sqlite3_bind_blob64(statement, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()),
                                        SQLITE_TRANSIENT);
            break;
        }
        // Strings and any other type are bound as UTF-8 text of their toString form.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            bound = sqlite3_bind_text64(statement, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                                        SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (bound != SQLITE_OK)
            return sqliteFailure();
    }
    return rows;
}

Result<QVariant> Database::scalar(const QString &sql, const QVariantList &params)
{
    auto q = run(sql, params, true);
    if (!q)
        return q.error();
    // The first column of the first row; no rows gives a null QVariant, which is not an error.
    if (q->next())
        return q->value(0);
    return QVariant();
}

Status Database::transaction(const std::function<Status()> &work)
{
    // Nested calls join the transaction already open.
    if (m_transactionDepth > 0) {
        // Only the outermost call commits or rolls back: an inner failure undoes the work only if
        // the outer work returns that failure.
        ++m_transactionDepth;
        Status s = work();
        --m_transactionDepth;
        return s;
    }
    ++m_statements;
    if (!m_db.transaction())
        return failure(m_db.lastError());
    // Set after the transaction begins, so nested calls made by work join it.
    m_transactionDepth = 1;
    Status s = work();
    m_transactionDepth = 0;
    ++m_statements;
    if (!s) {
        // The rollback's own result is ignored; the work's error is what the caller sees.
        m_db.rollback();
        return s;
    }
    if (!m_db.commit()) {
        // The error is taken before the rollback, which could replace lastError.
        Error e = failure(m_db.lastError());
        m_db.rollback();
        return e;
    }
    return {};
}

QStringList Database::primaryKey(const QString &table)
{
    return cachedNames(m_keys, table, [this](const QString &name) {
        QStringList names;
        const QSqlIndex index = m_db.primaryIndex(name);
        for (int i = 0; i < index.count(); ++i)
            names.append(index.fieldName(i));
        return names;
    });
}

QStringList Database::columns(const QString &table)
{
    return cachedNames(m_columns, table, [this](const QString &name) {
        QStringList names;
        const QSqlRecord rec = m_db.record(name);
        for (int i = 0; i < rec.count(); ++i)
            names.append(rec.fieldName(i));
        return names;
    });
}

QStringList Database::cachedNames(QHash<QString, QStringList> &cache, const QString &table,
                                  const std::function<QStringList(const QString &)> &read)
{
    // Entries are keyed in lower case, so "Asset" and "ASSET" share one.
    const QString k = table.toLower();
    auto it = cache.constFind(k);
    if (it != cache.constEnd())
        return *it;
    // PostgreSQL keeps unquoted names in lower case.
    const QStringList names = read(backend() == Backend::Postgres ? k : table);
    // Empty lists are not cached, so a table missing now is looked up again once it exists.
    if (!names.isEmpty())
        cache.insert(k, names);
    return names;
}

bool Database::hasTable(const QString &table)
{
    // Not cached: each call asks the driver for the current list and compares case-insensitively.
    const QStringList tables = m_db.tables(QSql::Tables);
    for (const QString &t : tables) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Database::forgetTableInfo()
{
    // Clears both caches so the next lookup reads the schema again, e.g. after tables change.
    m_keys.clear();
    m_columns.clear();
}

} // namespace qlts
