#include "ConfigStore.h"

#include "platform/Access.h"
#include "platform/Database.h"

namespace qlts {

QString configGet(const QString &key, const QString &defaultValue)
{
    Recordset rs;
    if (!getrecord(rs, QStringLiteral("select VarValue from Config where VarName = ?"), {key}) || rs.empty())
        return defaultValue;
    return rs.text(QStringLiteral("VarValue"));
}

QHash<QString, QString> configGetMany(const QStringList &keys)
{
    QHash<QString, QString> values;
    if (keys.isEmpty())
        return values;
    QVariantList params;
    for (const QString &key : keys)
        params << key;
    Recordset rs;
    if (!getrecord(rs,
                   QStringLiteral("select VarName, VarValue from Config where VarName in ")
                       + Database::placeholders(params.size()),
                   params))
        return values;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        values.insert(rs.text(QStringLiteral("VarName")).toLower(), rs.text(QStringLiteral("VarValue")));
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
    if (!updated || updated.value() > 0)
        return statusOf(updated);
    return statusOf(db.exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, ?)"), {key, value}));
}

Status configRemove(const QString &key)
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    return statusOf(db.value()->exec(QStringLiteral("DELETE FROM Config WHERE VarName = ?"), {key}));
}

} // namespace qlts
