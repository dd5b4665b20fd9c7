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
