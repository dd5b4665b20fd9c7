/*
 * Reads and writes the staff and student records behind the lists. Each function takes the
 * connection and returns the rows or the driver's error. Column names that come from the field
 * dictionary or from callers are matched to the table's real columns, ignoring case, before they
 * reach a statement. Unknown names are either set apart or refused. The three list reads share
 * readPeople, which keeps every column in query order. savePeople looks for code clashes among new
 * records before any write, then writes inserts and version-checked updates in one transaction.
 */
#include "PeopleStore.h"

#include "data/RowVersion.h"
#include "platform/Access.h"
#include "platform/Database.h"

#include <QSet>
#include <QSqlRecord>

namespace qlts {

namespace {

// Column name in lower case -> the name as the table spells it.
QHash<QString, QString> realColumns(Database &db, const QString &table)
{
    // Keyed by the lower-case name, so any spelling of a column finds it. If two columns differ
    // only in case, the later one returned by db.columns wins.
    QHash<QString, QString> out;
    for (const QString &c : db.columns(table))
        out.insert(c.toLower(), c);
    return out;
}

// `fields` with each name replaced by the table's own spelling; an error names the first field
// that is not a column of the table (nothing may join a statement unchecked).
Result<QVariantMap> onRealColumns(const QHash<QString, QString> &columns, const QString &table,
                                  const QVariantMap &fields)
{
    QVariantMap out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // A field name that folds to no column finds nothing, and the whole map is refused. For
        // example, {"hoten": x} on a table with column "Hoten" becomes {"Hoten": x}.
        const QString real = columns.value(it.key().toLower());
        if (real.isEmpty())
            return Error{QStringLiteral("Bảng ") + table + QStringLiteral(" không có cột ") + it.key(),
                         QStringLiteral("-1")};
        // Two keys of `fields` that fold to the same column both land on one entry, and the later
        // key in map order overwrites the earlier one.
        out.insert(real, it.value());
    }
    return out;
}

// The index of the first new record whose code is stored already or repeats an earlier new one;
// -1 when none.
Result<int> firstTakenCode(Database &db, const QString &table, const QList<PersonRecord> &records)
{
    QHash<QString, int> indexOfCode;
    int repeated = -1;
    for (int i = 0; i < records.size(); ++i) {
        // Records with an id are stored already, so only new ones (id <= 0) take part in the
        // check.
        if (records[i].id > 0)
            continue;
        // Codes are compared folded, so "AB01" and "ab01" clash.
        const QString folded = records[i].code.toLower();
        // A repeat is not looked up in the database. For new codes "a", "b", "A" at indexes 0, 1
        // and 2, repeated becomes 2.
        if (indexOfCode.contains(folded)) {
            if (repeated < 0)
                repeated = i;
            continue;
        }
        indexOfCode.insert(folded, i);
    }
    int first = repeated;
    // The folded codes are sent as parameters, and each code the query returns is folded again to
    // find its index.
    const QStringList codes = indexOfCode.keys();
    constexpr qsizetype Chunk = 500; // well under every backend's limit of bound values
    // For example, 1200 codes are asked about in queries of 500, 500 and 200.
    for (qsizetype from = 0; from < codes.size(); from += Chunk) {
        QVariantList params;
        for (const QString &code : codes.mid(from, Chunk))
            params << code;
        auto q = db.query(QStringLiteral("select MaHS from ") + table + QStringLiteral(" where MaHS in ")
                              + Database::placeholders(params.size()),
                          params);
        if (!q)
            return q.error();
        while (q->next()) {
            const int i = indexOfCode.value(q->value(0).toString().toLower(), -1);
            // Keeps the smallest index over all chunks and the earlier repeat, so the answer is
            // the first offending record in the order given.
            if (i >= 0 && (first < 0 || i < first))
                first = i;
        }
    }
    return first;
}

} // namespace

QString peopleTable(PeopleKind kind)
{
    // Any kind other than Staff reads and writes the student table.
    return kind == PeopleKind::Staff ? QStringLiteral("udeHoSoGV") : QStringLiteral("udeHoSoSV");
}

QString peopleListWord(PeopleKind kind)
{
    // The list word is the table's name in lower case, as the dictionary and layout key on it.
    return peopleTable(kind).toLower();
}

Result<CheckedFields> checkedDictionaryFields(Database &db, PeopleKind kind)
{
    auto fields = dictionaryFields(db, peopleListWord(kind));
    if (!fields)
        return fields.error();
    const QHash<QString, QString> columns = realColumns(db, peopleTable(kind));
    CheckedFields out;
    for (DictionaryField f : fields.value()) {
        // Trimmed and folded, so a dictionary name with stray spaces or other casing still finds
        // its column.
        const QString real = columns.value(f.field.trimmed().toLower());
        if (real.isEmpty()) {
            out.skipped << f.field;
            continue;
        }
        // Carries the table's own spelling, so later statements use the real column name.
        f.field = real;
        out.fields << f;
    }
    return out;
}

int PeopleRows::columnIndex(const QString &name) const
{
    // Linear scan; the first matching column wins.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

Result<PeopleRows> readPeople(Database &db, const QString &sql, const QVariantList &params = {})
{
    auto q = db.query(sql, params);
    if (!q)
        return q.error();
    PeopleRows out;
    // Names come from the query's record, so column i matches q->value(i) for every row.
    const QSqlRecord record = q->record();
    for (int i = 0; i < record.count(); ++i)
        out.columns.append(record.fieldName(i));
    while (q->next()) {
        // Each row is sized to the column list and filled by position.
        QVector<QVariant> row(out.columns.size());
        for (int i = 0; i < row.size(); ++i)
            row[i] = q->value(i);
        out.rows.append(std::move(row));
    }
    return out;
}

} // namespace

Result<PeopleRows> readStaff(Database &db, const QString &unit)
{
    // "~" reads every unit. Both branches leave out the reserved staff code.
    if (unit == QLatin1String("~"))
        return readPeople(db, QStringLiteral("select * from udeHoSoGV where MaHS <> ? order by stt, ID"),
                          {ReservedStaffCode});
    return readPeople(db, QStringLiteral("select * from udeHoSoGV where MaDV = ? and MaHS <> ? order by stt, ID"),
                      {unit, ReservedStaffCode});
}

Result<PeopleRows> readStudents(Database &db, const QString &unit)
{
    // Without a unit, every student is listed, ordered by TenViet rather than by stt.
    if (unit.isEmpty())
        return readPeople(db, QStringLiteral("select * from udeHoSoSV order by TenViet"));
    return readPeople(db, QStringLiteral("select * from udeHoSoSV where MaDV = ? order by stt, ID"), {unit});
}

Result<PeopleRows> readClassStudents(Database &trainingDb, const QString &classCode)
{
    // A class is matched against the first 10 characters of MaHS.
    return readPeople(trainingDb,
                      QStringLiteral("select * from udeHoSoSV where substring(MaHS, 1, 10) = ? order by stt, ID"),
                      {classCode});
}

Result<QHash<QString, QString>> majorNames(Database &db)
{
    auto q = db.query(QStringLiteral("select manganh, tennganh, MoTa from udeNganh"));
    if (!q)
        return q.error();
    QHash<QString, QString> out;
    while (q->next()) {
        const QString note = q->value(2).toString().trimmed();
        // The key is upper-cased, and the note follows the name after one space. Code "abc" with
        // name "N" and note "D" gives "ABC" -> "N D".
        out.insert(q->value(0).toString().toUpper(),
                   q->value(1).toString() + (note.isEmpty() ? QString() : QStringLiteral(" ") + note));
    }
    return out;
}

Result<QVariantMap> studentDefaults(Database &db)
{
    // Pairs each default criteria item (defa = 1, code longer than 2) with the student-list fields
    // whose kind is the item's first two characters. Rows come ordered by item, then by field
    // order.
    auto q = db.query(QStringLiteral("select t.ma, f.TenField from udeTieuThuc t"
                                     " join udeSysFields f on f.kieu = substring(t.ma, 1, 2)"
                                     " where t.defa = 1 and len(t.ma) > 2 and f.tab = ?"
                                     " order by t.ma, f.stt"),
                      {peopleListWord(PeopleKind::Students)});
    if (!q)
        return q.error();
    const QHash<QString, QString> columns = realColumns(db, peopleTable(PeopleKind::Students));
    QVariantMap out;
    QSet<QString> seenItems;
    while (q->next()) {
        const QString item = q->value(0).toString();
        // Items are compared folded, so only the first row of each item counts.
        if (seenItems.contains(item.toLower()))
            continue; // the first dictionary field of the group takes it
        seenItems.insert(item.toLower());
        // A dictionary field that is not a column of the table gets no default.
        const QString real = columns.value(q->value(1).toString().trimmed().toLower());
        if (!real.isEmpty())
            out.insert(real, item);
    }
    return out;
}

Result<PeopleSave> savePeople(Database &db, PeopleKind kind, const QList<PersonRecord> &records)
{
    const QString table = peopleTable(kind);
    // Read once and used for every record of the save.
    const QHash<QString, QString> columns = realColumns(db, table);
    // Checked before the transaction, so that the save's first statement is a write.
    auto taken = firstTakenCode(db, table, records);
    if (!taken)
        return taken.error();
    PeopleSave out;
    // On a clash, only `duplicate` is set and nothing is written.
    if (taken.value() >= 0) {
        out.duplicate = taken.value();
        return out;
    }
    // Lives outside the lambda so that, after a failed transaction, it still holds the index of
    // the record being written.
    int current = -1;
    const Status st = db.transaction([&]() -> Status {
        for (current = 0; current < records.size(); ++current) {
            const PersonRecord &record = records[current];
            // A field that is not a column ends the transaction with that error.
            auto fields = onRealColumns(columns, table, record.fields);
            if (!fields)
                return fields.error();
            // New records are inserted, and their ids go into the result in the given order.
            if (record.id <= 0) {
                auto id = insertRow(db, table, fields.value());
                if (!id)
                    return id.error();
                recordInserted(out, id.value());
                continue;
            }
            // Gets the version the record was read with and its index, so the result can name the
            // record by position.
            const Status written =
                writeReadRow(db, table, QStringLiteral("ID"), record.id, record.version, fields.value(), current, out);
            if (!written)
                return written;
        }
        return {};
    });
    if (!st) {
        // Another seat stored the code between the check and the insert: the database refused it.
        if (isDuplicateKey(st.error()) && current >= 0 && current < records.size() && records[current].id <= 0)
            return PeopleSave{{}, current};
        return st.error();
    }
    return out;
}

Status deletePerson(Database &db, PeopleKind kind, qint64 id)
{
    // Deletes by id alone, whatever code the record has.
    auto r = db.exec(QStringLiteral("delete from ") + peopleTable(kind) + QStringLiteral(" where ID = ?"), {id});
    return r ? Status() : Status(r.error());
}

} // namespace qlts
