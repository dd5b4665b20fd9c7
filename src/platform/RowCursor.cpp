/*
 * Gives one forward-only reader over either a raw SQLite statement or a QSqlQuery; each accessor
 * checks which one it holds. The SQLite path reads values straight from the sqlite3_column
 * functions and finalizes the statement as soon as stepping ends. The QSqlQuery path goes through
 * QVariant. A failure while stepping is stored, next() returns false, and status() reports the
 * failure afterwards.
 */
#include "RowCursor.h"

#include "Database.h"
#include "Dates.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace qlts {

RowCursor::RowCursor(sqlite3_stmt *statement, const Database *db) : m_statement(statement), m_db(db) { }

RowCursor::RowCursor(QSqlQuery query) : m_query(std::make_unique<QSqlQuery>(std::move(query))) { }

// The moved-from cursor gives up its statement, so only one destructor finalizes it.
RowCursor::RowCursor(RowCursor &&other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)),
      m_db(other.m_db),
      m_query(std::move(other.m_query)),
      m_error(std::move(other.m_error)),
      m_failed(other.m_failed)
{
}

RowCursor &RowCursor::operator=(RowCursor &&other) noexcept
{
    if (this != &other) {
        // The statement this cursor held is finalized before it takes the other's;
        // sqlite3_finalize does nothing when given null.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_db = other.m_db;
        m_query = std::move(other.m_query);
        m_error = std::move(other.m_error);
        m_failed = other.m_failed;
    }
    return *this;
}

RowCursor::~RowCursor()
{
    sqlite3_finalize(m_statement);
}

bool RowCursor::next()
{
    if (m_query) {
        if (m_query->next())
            return true;
        // On a QSqlQuery, running out of rows and failing both make next() false, so lastError
        // tells the two apart.
        if (m_query->lastError().isValid()) {
            m_error = Database::errorOf(m_query->lastError());
            m_failed = true;
        }
        return false;
    }
    // After the end or a failure the statement is gone or the cursor has failed, so further calls
    // return false without stepping.
    if (!m_statement || m_failed)
        return false;
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE) {
        sqlite3 *handle = sqlite3_db_handle(m_statement);
        // The message and the extended error code come from the connection that owns the
        // statement, and Database::failure turns them into the stored Error.
        m_error =
            m_db->failure(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                                    QString::number(sqlite3_extended_errcode(handle))));
        m_failed = true;
    }
    // Done: the statement goes now rather than with the cursor, so that it holds no read lock.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return false;
}

Status RowCursor::status() const
{
    return m_failed ? Status(m_error) : Status();
}

bool RowCursor::isNull(int col) const
{
    if (m_query)
        return m_query->isNull(col);
    return sqlite3_column_type(m_statement, col) == SQLITE_NULL;
}

qint64 RowCursor::integer(int col) const
{
    if (m_query)
        return m_query->value(col).toLongLong();
    return sqlite3_column_int64(m_statement, col);
}

double RowCursor::number(int col) const
{
    if (m_query)
        return m_query->value(col).toDouble();
    return sqlite3_column_double(m_statement, col);
}

QString RowCursor::text(int col) const
{
    if (m_query)
        return m_query->value(col).toString();
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, col));
    if (!utf8)
        return {};
    return QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, col));
}

QByteArrayView RowCursor::utf8(int col) const
{
    if (m_query) {
        if (size_t(col) >= m_utf8.size())
            m_utf8.resize(col + 1);
        // The bytes are kept per column in m_utf8, so the returned view stays valid after this
        // call and views of different columns do not overwrite each other.
        m_utf8[col] = m_query->value(col).toString().toUtf8();
        return m_utf8[col];
    }
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, col));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(m_statement, col)) : QByteArrayView();
}

QDate RowCursor::date(int col) const
{
    if (m_query)
        return storedDate(m_query->value(col));
    if (sqlite3_column_type(m_statement, col) == SQLITE_NULL)
        return {};
    const auto *utf8 = sqlite3_column_text(m_statement, col);
    const int size = sqlite3_column_bytes(m_statement, col);
    // A stored date is short and plain ASCII: read it without making a string.
    char16_t plain[32];
    // A value of up to 32 bytes, all below 0x80, is widened one byte per character into a stack
    // buffer; a longer or non-ASCII value goes through a full UTF-8 decode.
    if (size <= int(std::size(plain))) {
        bool ascii = true;
        for (int i = 0; i < size && ascii; ++i) {
            ascii = utf8[i] < 0x80;
            plain[i] = utf8[i];
        }
        if (ascii)
            return parseStoredDate(QStringView(plain, size));
    }
    return parseStoredDate(QString::fromUtf8(reinterpret_cast<const char *>(utf8), size));
}

} // namespace qlts
