#pragma once

#include "Connection.h"
#include "Dialect.h"
#include "Result.h"
#include "RowCursor.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

namespace qlts {

// One open connection. Every value reaches SQL as a bound parameter: statements are text with `?`
// placeholders and the values travel separately.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens a connection. The embedded backend takes the file as given (callers resolve it
    // against the program folder); it is created only when `createFile` is set.
    static Result<std::unique_ptr<Database>> open(const ConnectionSettings &settings, bool createFile = false);

    Backend backend() const { return m_dialect->backend(); }
    const Dialect &dialect() const { return *m_dialect; }
    QSqlDatabase &sql() { return m_db; }
    const ConnectionSettings &settings() const { return m_settings; }

    // A statement without rows; gives the number of rows it touched.
    Result<int> exec(const QString &sql, const QVariantList &params = {});
    // A forward-only query positioned before its first row.
    Result<QSqlQuery> query(const QString &sql, const QVariantList &params = {});
    // The same rows read value by value, for lists long enough that a QVariant per value counts
    // (see RowCursor). The cursor must not outlive the connection.
    Result<RowCursor> cursor(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid value when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &params = {});
    // Every row of a query, each turned into a value by `row(const QSqlQuery &)`, in order.
    template <class RowFn>
    auto rows(const QString &sql, const QVariantList &params, RowFn row)
        -> Result<QList<std::invoke_result_t<RowFn, const QSqlQuery &>>>
    {
        auto q = query(sql, params);
        if (!q)
            return q.error();
        QList<std::invoke_result_t<RowFn, const QSqlQuery &>> out;
        while (q->next())
            out.append(row(*q));
        return out;
    }
    // Runs `work` in a transaction: commits when it succeeds, rolls back when it fails.
    Status transaction(const std::function<Status()> &work);
    bool inTransaction() const { return m_transactionDepth > 0; }

    // The primary key columns of a table, as the database names them (cached).
    QStringList primaryKey(const QString &table);
    // The column names of a table, as the database names them (cached).
    QStringList columns(const QString &table);
    bool hasTable(const QString &table);
    void forgetTableInfo();

    // "(?, ?, ...)" with n marks, for "x in (...)" with bound values.
    static QString placeholders(qsizetype n);

    // Values as the driver wants them (dates as ISO text on the embedded backend).
    QVariant bindable(const QVariant &value) const;

    static Error errorOf(const QSqlError &error);

    // What a user reads first when a statement gave up waiting for what another seat holds; the
    // driver's own text follows it.
    static QString lockWaitText();

    // Every round trip this connection has made: statements, and the begin and the end of each
    // transaction. Tests hold common actions to a fixed number with it: a seat on a network pays
    // for each one.
    int statementCount() const { return m_statements; }

private:
    friend class RowCursor;
    Database(const ConnectionSettings &settings, const Dialect &dialect, const QString &name);
    QStringList cachedNames(QHash<QString, QStringList> &cache, const QString &table,
                            const std::function<QStringList(const QString &)> &read);
    Result<QSqlQuery> run(const QString &sql, const QVariantList &params, bool forwardOnly);
    // errorOf, with the lock-wait sentence in front of a lock wait that ran out.
    Error failure(const QSqlError &error) const;

    ConnectionSettings m_settings;
    const Dialect *m_dialect;
    QString m_name;
    QSqlDatabase m_db;
    int m_transactionDepth = 0;
    int m_statements = 0;
    QHash<QString, QStringList> m_keys;
    QHash<QString, QStringList> m_columns;
};

} // namespace qlts
