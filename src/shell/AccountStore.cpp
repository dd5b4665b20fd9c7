/*
 * Runs the account statements against udeHoSoGV and udeRights with bound parameters and turns
 * database failures into errors. resetAccountPassword chains them: it looks up the normalised
 * account name, stores the hash of the new password, then sets the session user so the log entry
 * is written under that account.
 */
#include "AccountStore.h"

#include "data/ActivityLog.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "platform/Session.h"

namespace qlts {

Result<std::optional<Account>> findAccount(Database &db, const QString &account)
{
    auto q = db.query(QStringLiteral("select MaHS, MatKhau from udeHoSoGV where Account = ?"), {account});
    if (!q)
        return q.error();
    // Only the first matching row is read; no row is a successful empty result, not an error.
    if (!q->next())
        return std::optional<Account>();
    return std::optional<Account>(Account{q->value(0).toString(), q->value(1).toString()});
}

Status setPasswordHash(Database &db, const QString &account, const QString &hash)
{
    auto r = db.exec(QStringLiteral("update udeHoSoGV set MatKhau = ? where Account = ?"), {hash, account});
    if (!r)
        return r.error();
    // The statement's result is the number of rows changed; zero means no record has that account.
    if (r.value() == 0)
        return Error{QStringLiteral("Không xác định được người sử dụng"), QStringLiteral("0")};
    return {};
}

Result<int> functionRights(Database &db, const QString &staffCode, const QString &menuKey)
{
    auto rights = db.scalar(QStringLiteral("select quyen from udeRights where (upper(mahs)=?) and (menukey=?)"),
                            {staffCode.toUpper(), menuKey});
    if (!rights)
        return rights.error();
    // Without a matching row the scalar comes back empty, and an empty QVariant converts to 0.
    return rights->toInt();
}

Status resetAccountPassword(Session &session, const QString &account, const QString &password)
{
    // The name is trimmed and upper-cased before the lookup, so " admin " finds ADMIN on a
    // database that compares text by case.
    const QString name = account.trimmed().toUpper();
    auto found = findAccount(*session.db, name);
    if (!found)
        return found.error();
    if (!found.value())
        return Error{QStringLiteral("Không có tài khoản %1 trong cơ sở dữ liệu").arg(name), QStringLiteral("0")};
    if (Status s = setPasswordHash(*session.db, name, hashPassword(password)); !s)
        return s;
    // Set only after the hash is stored, so a failed reset leaves the session user as it was.
    session.user = name;
    writeLog(QStringLiteral("Đặt lại mật khẩu từ dòng lệnh"));
    return {};
}

} // namespace qlts
