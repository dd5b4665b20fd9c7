/*
 * Reads and writes name/value pairs in the table Config. Reads use whichever database is open and
 * return the default when there is none or the read fails, after passing the error to
 * showReadError. Writes and removals go through the main database and return its error as a
 * Status.
 */
#include "ConfigStore.h"

#include "platform/Access.h"
#include "platform/Database.h"

namespace qlts {

QString configGet(const QString &key, const QString &defaultValue)
{
    Database *db = openedDatabase();
    if (!db)
        return defaultValue;
    auto values = db->rows(QStringLiteral("select VarValue from Config where VarName = ?"), {key},
                           [](const QSqlQuery &q) { return q.value(0).toString(); });
    if (!values) {
        showReadError(values.error());
        return defaultValue;
    }
    // A key with no row gives the default; if several rows share the key, the first one read wins.
    return values->isEmpty() ? defaultValue : values->first();
}

QHash<QString, QString> configGetMany(const QStringList &keys)
{
    QHash<QString, QString> values;
    // An empty key list returns at once, so no statement with an empty "in ()" list is ever built.
    Database *db = keys.isEmpty() ? nullptr : openedDatabase();
    if (!db)
        return values;
    QVariantList params;
    for (const QString &key : keys)
        params << key;
    auto rows =
        db->rows(QStringLiteral("select VarName, VarValue from Config where VarName in ")
                     + Database::placeholders(params.size()),
                 params, [](const QSqlQuery &q) { return std::pair(q.value(0).toString(), q.value(1).toString()); });
    if (!rows) {
        showReadError(rows.error());
        return values;
    }
    for (const auto &[key, value] : rows.value())
        values.insert(key.toLower(), value);
    return values;
}

Status configSet(const QString &key, const QString &value)
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    return configSet(*db.value(), key, value);
}

Status configSet(Database &db, const QString &key, const QString &value)
{
    auto updated = db.exec(QStringLiteral("UPDATE Config SET VarValue = ? WHERE VarName = ?"), {value, key});
    // A failed update, or one that changed a row, ends here. Only an update of zero rows goes on
    // to insert: for a new key the update counts 0, then the row is added.
    if (!updated || updated.value() > 0)
        return statusOf(updated);
    return statusOf(db.exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, ?)"), {key, value}));
}

Status configRemove(const QString &key)
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    // Deleting a key that has no row changes zero rows and still succeeds.
    return statusOf(db.value()->exec(QStringLiteral("DELETE FROM Config WHERE VarName = ?"), {key}));
}

} // namespace qlts
