/*
 * Detects concurrent edits with a version column on each listed table, which every write through
 * here bumps by one. updateIfUnchanged writes a row only while its version still equals the one
 * read, and reports otherwise. writeReadRow and recordInserted append to a VersionedSave's
 * parallel ids and versions lists and note the indexes written elsewhere. insertRow adds a row and
 * returns its id through the dialect's insert-returning statement.
 */
#include "RowVersion.h"

#include "platform/Database.h"

namespace qlts {

QString rowVersionColumn()
{
    return QStringLiteral("RowVer");
}

const QStringList &versionedTables()
{
    static const QStringList tables = {
        QStringLiteral("udeVatTu"),     QStringLiteral("udeCapPhat"),  QStringLiteral("udeCapPhatCT"),
        QStringLiteral("udeSua"),       QStringLiteral("udeThanhLy"),  QStringLiteral("udeThanhLyCT"),
        QStringLiteral("udeTochuc"),    QStringLiteral("udeHoSoGV"),   QStringLiteral("udeHoSoSV"),
        QStringLiteral("udeDiaphuong"), QStringLiteral("udeTieuThuc"), QStringLiteral("udeLoaiTSCD"),
    };
    return tables;
}

QString rowVersionBump()
{
    return rowVersionColumn() + QStringLiteral(" = ") + rowVersionColumn() + QStringLiteral(" + 1");
}

Result<RowWrite> updateIfUnchanged(Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                                   qint64 readVersion, const QVariantMap &fields)
{
    QStringList sets;
    QVariantList params;
    // The SET list and its values come from the same ordered map walk, so placeholders and values
    // line up. The key and the read version follow for the WHERE. For example, {Ten: "x"} with
    // version 4 binds "x", key, 4.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    sets << rowVersionBump();
    params << key << readVersion;
    auto n = db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ? AND ") + rowVersionColumn()
                         + QStringLiteral(" = ?"),
                     params);
    if (!n)
        return n.error();
    // No matching row, whether the version moved or the key is gone, counts as ChangedElsewhere.
    return n.value() > 0 ? RowWrite::Written : RowWrite::ChangedElsewhere;
}

Result<qint64> insertRow(Database &db, const QString &table, const QVariantMap &fields, const QString &idColumn)
{
    // A QVariantMap's keys() and values() come in the same key order, so each column gets its
    // value.
    auto q = db.query(db.dialect().insertReturning(table, fields.keys(), idColumn), fields.values());
    if (!q)
        return q.error();
    if (!q->next())
        return Error{QStringLiteral("Không nhận được số hiệu của dòng mới"), QStringLiteral("-1")};
    return q->value(0).toLongLong();
}

void recordInserted(VersionedSave &save, qint64 id)
{
    save.ids << id;
    save.versions << 0;
}

Status writeReadRow(Database &db, const QString &table, const QString &keyColumn, qint64 id, qint64 readVersion,
                    const QVariantMap &fields, int index, VersionedSave &save)
{
    auto written = updateIfUnchanged(db, table, keyColumn, id, readVersion, fields);
    if (!written)
        return written.error();
    // ids and versions grow by one entry per call, so the two lists stay parallel. The version
    // stored matches the row after the +1 bump, or the stale version read when the row was not
    // written.
    save.ids << id;
    if (written.value() == RowWrite::Written) {
        save.versions << readVersion + 1;
    } else {
        save.versions << readVersion;
        save.changedElsewhere << index;
    }
    return {};
}

} // namespace qlts
