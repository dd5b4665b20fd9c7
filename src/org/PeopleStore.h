#pragma once

#include "data/RowVersion.h"
#include "grid/FieldDictionaryStore.h"
#include "platform/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace qlts {

class Database;

// The statements of the staff list (udeHoSoGV) and of the student list (udeHoSoSV). No widgets:
// each takes the connection and returns the rows or the driver's error.

enum class PeopleKind { Staff, Students };

// The table of the records ("udeHoSoGV", "udeHoSoSV") and the word the field dictionary and the
// grid's layout use for it ("udehosogv", "udehososv").
QString peopleTable(PeopleKind kind);
QString peopleListWord(PeopleKind kind);

// The staff code kept for the program itself: never listed.
inline const QString ReservedStaffCode = QStringLiteral("0000000");

// The shown fields of the dictionary whose names are real columns of the table, spelled as the
// table spells them; the names that are not (a school's dictionary may name a column its table
// lacks) are given apart, so that no such name ever reaches a statement.
struct CheckedFields {
    QList<DictionaryField> fields;
    QStringList skipped;
};
Result<CheckedFields> checkedDictionaryFields(Database &db, PeopleKind kind);

// People's records as the lists show them: every column of the table, the names as the table spells
// them, and the rows' values in that order.
struct PeopleRows {
    QStringList columns;
    QList<QVector<QVariant>> rows;
    // The column's position, its name compared without regard to case; -1 when there is none.
    int columnIndex(const QString &name) const;
};

// The staff of unit `unit` (a udeTochuc id as text), or of every unit for "~", in their order.
Result<PeopleRows> readStaff(Database &db, const QString &unit);
// The students of unit `unit` in their order, or every student by the sort key of the name when
// `unit` is empty.
Result<PeopleRows> readStudents(Database &db, const QString &unit);
// The students of a class (the first 10 characters of their code) on a training database (see
// trainingDatabase), in their order.
Result<PeopleRows> readClassStudents(Database &trainingDb, const QString &classCode);

// Major code -> name (the description after it when there is one), for the "MNG" columns.
Result<QHash<QString, QString>> majorNames(Database &db);

// For the student records a new row starts with: each field whose dictionary kind is a criteria
// group with a default item gets that item's code (field name -> code).
Result<QVariantMap> studentDefaults(Database &db);

// One record to save: its id (0 for a new one), its code, the fields to write (column names of the
// table, any case) and the row version it was read with.
struct PersonRecord {
    qint64 id = 0;
    QString code;
    QVariantMap fields;
    qint64 version = 0;
};
// What a save did, record by record in the order given: the id of each and the version it now has.
// A record another seat changed or deleted since it was read is not written (its index is in
// `changedElsewhere`). The others are written in one transaction. `duplicate` is the index of the
// first new record whose code is taken (by a stored record or an earlier one of the save): a
// duplicate stops the whole save, nothing is written then.
struct PeopleSave : VersionedSave {
    int duplicate = -1;
};
Result<PeopleSave> savePeople(Database &db, PeopleKind kind, const QList<PersonRecord> &records);

// Deletes the record `id`.
Status deletePerson(Database &db, PeopleKind kind, qint64 id);

} // namespace qlts
