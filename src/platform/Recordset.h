#pragma once

#include "Result.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qlts {

class Database;

// Rows read into memory that can be walked, changed and written back, one row at a time:
// read, add new, set fields, update. Field names are matched without regard to case. Writing back
// needs the statement to read one table ("select ... from T ..."); rows are found again by that
// table's primary key, and a new row gets its identity back.
class Recordset {
public:
    Recordset() = default;

    Status open(Database &db, const QString &sql, const QVariantList &params = {});
    // A recordset opened on the statement, or why it could not be read.
    static Result<Recordset> read(Database &db, const QString &sql, const QVariantList &params = {});
    void close();
    bool isOpen() const { return m_open; }

    // Navigation
    int count() const { return m_rows.size(); }
    bool eof() const { return m_pos >= m_rows.size() || m_pos < 0; }
    bool bof() const { return m_pos < 0; }
    bool empty() const { return m_rows.isEmpty(); }
    void moveFirst() { m_pos = 0; }
    void moveNext() { ++m_pos; }
    void moveLast() { m_pos = m_rows.size() - 1; }
    void move(int row) { m_pos = row; }
    int position() const { return m_pos; }

    // Fields of the current row
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QVariant value(const QString &field) const;
    QVariant value(int index) const;
    QString text(const QString &field) const; // null reads as empty text
    double number(const QString &field) const; // null and text that is no number read as 0
    int integer(const QString &field) const;
    bool flag(const QString &field) const; // bit columns: non-zero is true
    QDate date(const QString &field) const; // invalid when null or no date
    QDateTime dateTime(const QString &field) const;
    bool isNull(const QString &field) const;

    // Editing
    void addNew();
    void setValue(const QString &field, const QVariant &value);
    Status update(); // writes the current row: INSERT for a new row, UPDATE of the changed fields
    Status remove(); // deletes the current row from its table
    QString table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }

private:
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;
        QVector<bool> changed;
        bool isNew = false;
    };

    const Row *current() const;
    // The current row and its table's primary key, or why the row cannot be written.
    Status editable(Row **row, QStringList *keys);
    // "k1 = ? AND k2 = ?" with the row's original key values appended to params; empty when the
    // table has no key or the recordset lacks a key column.
    QString keyCondition(const Row &row, const QStringList &keys, QVariantList *params) const;

    Database *m_db = nullptr;
    bool m_open = false;
    QString m_table;
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QVector<Row> m_rows;
    int m_pos = -1;
};

} // namespace qlts
