#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace qlts {

class Database;

// Several seats editing one database. Every table a window edits carries an integer row version
// (`RowVer`) that every update raises by one. A window keeps the version of each row it read and
// writes a row back only while the database still holds that version, so that a seat never
// overwrites what another seat saved after it read the list.
//
// A version and not a comparison of the read values: one integer per row to keep and compare
// instead of every column; it sees a change to a column the window does not show; and it does not
// depend on how each backend compares floats, dates or case-insensitive text (on those columns
// "máy" = "MÁY", so a change of case alone would pass unseen).

// The version column's name, for statements and readers.
QString rowVersionColumn();
// The tables that carry it.
const QStringList &versionedTables();
// "RowVer = RowVer + 1": every other UPDATE of a versioned table adds it to its SET list.
QString rowVersionBump();

// How a guarded write ended when the statement itself ran.
enum class RowWrite {
    Written,
    // Another seat changed or deleted the row since it was read: nothing of it was written.
    ChangedElsewhere,
};

// UPDATE table SET fields..., RowVer = RowVer + 1 WHERE keyColumn = key AND RowVer = readVersion.
// `table`, `keyColumn` and the field names are the program's own constants, never a user's text.
// Run it inside the save's transaction; a driver error (a lock wait that ran out among them) comes
// back as the error, the row having been left as it was.
Result<RowWrite> updateIfUnchanged(Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                                   qint64 readVersion, const QVariantMap &fields);

// What a save of several rows did, row by row in the order given: the key of each row and the
// version it now has in the database; the indexes of the rows another seat changed or deleted since
// they were read (not written; their version stays the one read).
struct VersionedSave {
    QList<qint64> ids;
    QList<qint64> versions;
    QList<int> changedElsewhere;
};
// Inserts a row of `table` (field names are the program's own or checked against the table) and gives
// the identity `idColumn` the database assigned it.
Result<qint64> insertRow(Database &db, const QString &table, const QVariantMap &fields,
                         const QString &idColumn = QStringLiteral("ID"));
// A new row the save inserted as `id`.
void recordInserted(VersionedSave &save, qint64 id);
// updateIfUnchanged for the save's row `index`, read as `id` with `readVersion`, recording the outcome
// in `save`. The error is the driver's.
Status writeReadRow(Database &db, const QString &table, const QString &keyColumn, qint64 id, qint64 readVersion,
                    const QVariantMap &fields, int index, VersionedSave &save);

} // namespace qlts
