#include "ConfigStore.h"

#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"

namespace qlts {

QString configGet(const QString &key, const QString &defaultValue)
{
    Recordset rs;
    if (!getrecord(rs, QStringLiteral("select VarValue from Config where VarName = ?"), {key}) || rs.empty())
        return defaultValue;
    return rs.text(QStringLiteral("VarValue"));
}

void configSet(const QString &key, const QString &value)
{
    Database *db = Session::current().db.get();
    if (!db)
        return;
    auto updated = db->exec(QStringLiteral("UPDATE Config SET VarValue = ? WHERE VarName = ?"), {value, key});
    if (updated && updated.value() == 0)
        (void)db->exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, ?)"), {key, value});
}

void configRemove(const QString &key)
{
    if (Database *db = Session::current().db.get())
        (void)db->exec(QStringLiteral("DELETE FROM Config WHERE VarName = ?"), {key});
}

} // namespace qlts
