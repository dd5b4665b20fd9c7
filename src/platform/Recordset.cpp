/*
 * Loads a query's whole result into memory as rows that callers walk, read as typed values and
 * write back one at a time. open fills the field list, a lower-case name index and the rows, and
 * takes the single table the SQL reads from. update and remove go through editable, which needs a
 * current row and that table, and through keyCondition, which finds the row again by the table's
 * primary key. Each row keeps its current values, the values last read or written, and a changed
 * flag per field, so an UPDATE sets only the fields touched.
 */
#include "Recordset.h"

#include "Database.h"
#include "Dates.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace qlts {

namespace {

// The one table a statement reads, or empty when it reads several (joins, lists of tables).
QString baseTable(const QString &sql)
{
    // Group 1 is the table name after FROM, with an optional dbo schema and square brackets; group
    // 2 is everything after it. For "select * from [dbo].[Items] where x=1" group 1 is Items and
    // group 2 is "where x=1".
    static const QRegularExpression from(
        QStringLiteral(R"(\bfrom\s+(?:\[?dbo\]?\.)?\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = from.match(sql);
    if (!m.hasMatch())
        return {};
    // A group 2 that starts with a comma, an alias and a comma, or a join with or without an alias
    // before it means a second table is read: "from A a join B" and "from A, B" both give empty.
    static const QRegularExpression several(
        QStringLiteral(
            R"(^\s*(,|\w+\s*,|(inner|left|right|full|cross|outer)?\s*join\b|\w+\s+(inner|left|right|full|cross|outer)?\s*join\b))"),
        QRegularExpression::CaseInsensitiveOption);
    if (several.match(m.captured(2)).hasMatch())
        return {};
    return m.captured(1);
}

Error noTable()
{
    return {QStringLiteral("Không xác định được bảng dữ liệu để cập nhật"), QStringLiteral("-1")};
}
Error noRow()
{
    return {QStringLiteral("Không có dòng dữ liệu hiện thời"), QStringLiteral("-1")};
}

} // namespace

Result<Recordset> Recordset::read(Database &db, const QString &sql, const QVariantList &params)
{
    Recordset rs;
    if (Status s = rs.open(db, sql, params); !s)
        return s.error();
    return rs;
}

Status Recordset::open(Database &db, const QString &sql, const QVariantList &params)
{
    // Clearing first means a reopened recordset never mixes the old fields or rows with the new
    // ones.
    close();
    m_db = &db;
    // The table is taken from the statement before it runs, so it is set even when the query then
    // fails.
    m_table = baseTable(sql);
    auto q = db.query(sql, params);
    if (!q)
        return q.error();
    const QSqlRecord rec = q->record();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields.append(rec.fieldName(i));
        // Lookups ignore case through the lower-case keys; when two columns share a name apart
        // from case, the later one wins, since insert replaces.
        m_index.insert(rec.fieldName(i).toLower(), i);
    }
    const int n = int(m_fields.size());
    while (q->next()) {
        Row row;
        row.values.resize(n);
        for (int i = 0; i < n; ++i)
            row.values[i] = q->value(i);
        // original starts equal to values; keyCondition uses it to find the row again even after
        // the caller changes a key field.
        row.original = row.values;
        row.changed.fill(false, n);
        m_rows.append(std::move(row));
    }
    m_open = true;
    // On an empty result position 0 is already at eof, since eof() compares the position with the
    // row count.
    m_pos = 0;
    return {};
}

void Recordset::close()
{
    m_db = nullptr;
    m_open = false;
    m_table.clear();
    m_fields.clear();
    m_index.clear();
    m_rows.clear();
    m_pos = -1;
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

const Recordset::Row *Recordset::current() const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return nullptr;
    return &m_rows[m_pos];
}

QVariant Recordset::value(int index) const
{
    const Row *row = current();
    if (!row || index < 0 || index >= row->values.size())
        return {};
    return row->values[index];
}

QVariant Recordset::value(const QString &field) const
{
    return value(fieldIndex(field));
}

bool Recordset::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString Recordset::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    // Doubles are written with 15 significant digits in 'g' form, which also hides binary noise:
    // 0.1 + 0.2 reads as "0.3".
    if (v.metaType().id() == QMetaType::Double) {
        // 12.0 reads as "12", as people write it.
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

double Recordset::number(const QString &field) const
{
    const QVariant v = value(field);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

int Recordset::integer(const QString &field) const
{
    // Rounds to the nearest integer with halves away from zero, rather than truncating: 2.5 gives
    // 3 and -2.5 gives -3.
    return int(std::llround(number(field)));
}

bool Recordset::flag(const QString &field) const
{
    const QVariant v = value(field);
    // A real bool is taken as it is; anything else goes through number, so 2 or the text "1" is
    // true, and null is false.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    return number(field) != 0.0;
}

QDateTime Recordset::dateTime(const QString &field) const
{
    return storedDateTime(value(field));
}

QDate Recordset::date(const QString &field) const
{
    return storedDate(value(field));
}

void Recordset::addNew()
{
    const int n = int(m_fields.size());
    Row row;
    row.values.resize(n);
    // A new row's original values stay null; they are not used as a key, because update inserts a
    // new row and remove drops it without touching the database.
    row.original.resize(n);
    row.changed.fill(false, n);
    row.isNew = true;
    m_rows.append(std::move(row));
    m_pos = int(m_rows.size()) - 1;
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    // Nothing happens when there is no current row or the field is unknown, so a misspelt field
    // name changes nothing.
    if (m_pos < 0 || m_pos >= m_rows.size())
        return;
    const int i = fieldIndex(field);
    if (i < 0)
        return;
    Row &row = m_rows[m_pos];
    row.values[i] = value;
    // Marked changed even when the value is the same, so the next update writes it.
    row.changed[i] = true;
}

Status Recordset::editable(Row **row, QStringList *keys)
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return noRow();
    // A row cannot be written without a database or a single base table (a join, say); setTable
    // can name the table.
    if (!m_db || m_table.isEmpty())
        return noTable();
    *keys = m_db->primaryKey(m_table);
    *row = &m_rows[m_pos];
    return {};
}

QString Recordset::keyCondition(const Row &row, const QStringList &keys, QVariantList *params) const
{
    QStringList where;
    for (const QString &k : keys) {
        const int i = fieldIndex(k);
        // A key column missing from the selected fields empties the whole condition, and so does
        // an empty key list; callers turn that into the noTable error.
        if (i < 0)
            return {};
        where.append(k + QStringLiteral(" = ?"));
        // The original values, not the current ones, so a row whose key the caller changed is
        // still found by the key it had when read.
        params->append(row.original[i]);
    }
    return where.join(QStringLiteral(" AND "));
}

Status Recordset::update()
{
    Row *current = nullptr;
    QStringList keys;
    if (Status s = editable(&current, &keys); !s)
        return s;
    Row &row = *current;

    QStringList columns;
    QVariantList params;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (row.changed[i]) {
            columns.append(m_fields[i]);
            params.append(row.values[i]);
        }
    }

    if (row.isNew) {
        // A single key the caller left empty is the identity: the database hands it back.
        QString returning;
        // Only a single-column key whose column was selected and not set by the caller is asked
        // back; a composite key or one the caller filled in is not.
        if (keys.size() == 1 && fieldIndex(keys.first()) >= 0 && !row.changed[fieldIndex(keys.first())])
            returning = keys.first();
        const QString sql = m_db->dialect().insertReturning(m_table, columns, returning);
        auto q = m_db->query(sql, params);
        if (!q)
            return q.error();
        // The returned identity goes into the row, so later updates and deletes of that row find
        // the inserted record.
        if (!returning.isEmpty() && q->next())
            row.values[fieldIndex(returning)] = q->value(0);
    } else {
        // An existing row with no changed field needs no statement and counts as written.
        if (columns.isEmpty())
            return {};
        QStringList sets;
        for (const QString &c : columns)
            sets.append(c + QStringLiteral(" = ?"));
        const QString where = keyCondition(row, keys, &params);
        // An UPDATE without a key condition would touch every row of the table, so it is refused.
        if (where.isEmpty())
            return noTable();
        auto n = m_db->exec(QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ")
                                + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
                            params);
        if (!n)
            return n.error();
        // No row touched means none still has the original key values; this is reported as an
        // error rather than as success.
        if (n.value() == 0)
            return Error{QStringLiteral("Dòng dữ liệu đã bị người khác xoá hoặc thay đổi"), QStringLiteral("0")};
    }
    // After a successful write the current values become the original ones, so the next update
    // sends only newer changes and finds the row by its new key.
    row.original = row.values;
    row.changed.fill(false);
    row.isNew = false;
    return {};
}

Status Recordset::remove()
{
    Row *current = nullptr;
    QStringList keys;
    if (Status s = editable(&current, &keys); !s)
        return s;
    Row &row = *current;
    if (!row.isNew) {
        QVariantList params;
        const QString where = keyCondition(row, keys, &params);
        if (where.isEmpty())
            return noTable();
        auto n = m_db->exec(QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE ") + where, params);
        if (!n)
            return n.error();
    }
    // m_pos stays as it is, so the current row becomes the one after the removed row, or eof after
    // the last one.
    m_rows.removeAt(m_pos);
    return {};
}

} // namespace qlts
