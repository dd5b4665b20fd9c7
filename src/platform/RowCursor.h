#pragma once

#include "Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3_stmt;
class QSqlQuery;

namespace qlts {

class Database;

// The rows of one statement, read value by value, for the lists of hundreds of thousands of rows.
// On the embedded backend it reads SQLite's own statement: no QVariant per value, and a text is
// made straight from the stored UTF-8 (through a QSqlQuery, reading the values costs several
// times what the database takes to find them). On a server it reads a QSqlQuery. Forward only.
//
// next() is false at the end and on a failure: a reader checks status() after its loop, so that a
// list cut short by a failing disk or a lock is reported rather than shown as the whole list.
class RowCursor {
public:
    RowCursor(RowCursor &&other) noexcept;
    RowCursor &operator=(RowCursor &&other) noexcept;
    ~RowCursor();

    bool next();
    Status status() const;

    // Columns from 0. A NULL reads as 0, an empty text or an invalid date.
    bool isNull(int col) const;
    qint64 integer(int col) const;
    double number(int col) const;
    QString text(int col) const;
    QDate date(int col) const; // as stored: a date, or text of the stored form
    // The text as UTF-8 without making a string, for looking a code up: valid until the next
    // call of next(). Several columns may be held at once.
    QByteArrayView utf8(int col) const;

private:
    friend class Database;
    RowCursor(sqlite3_stmt *statement, const Database *db);
    explicit RowCursor(QSqlQuery query);

    sqlite3_stmt *m_statement = nullptr;
    const Database *m_db = nullptr;
    std::unique_ptr<QSqlQuery> m_query;
    Error m_error;
    bool m_failed = false;
    mutable std::vector<QByteArray> m_utf8; // utf8() through a QSqlQuery, by column
};

} // namespace qlts
