#include "AccountStore.h"

#include "platform/Database.h"

namespace qlts {

Result<std::optional<Account>> findAccount(Database &db, const QString &account)
{
    auto q = db.query(QStringLiteral("select MaHS, MatKhau from udeHoSoGV where Account = ?"), {account});
    if (!q)
        return q.error();
    if (!q->next())
        return std::optional<Account>();
    return std::optional<Account>(Account{q->value(0).toString(), q->value(1).toString()});
}

Status setPasswordHash(Database &db, const QString &account, const QString &hash)
{
    auto r = db.exec(QStringLiteral("update udeHoSoGV set MatKhau = ? where Account = ?"), {hash, account});
    if (!r)
        return r.error();
    if (r.value() == 0)
        return Error{QStringLiteral("Không xác định được người sử dụng"), QStringLiteral("0")};
    return {};
}

} // namespace qlts
