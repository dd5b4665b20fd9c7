#pragma once

#include "platform/Result.h"

#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the login and the password change: a user account is the staff record
// (udeHoSoGV) whose Account names it.
struct Account {
    QString staffCode;
    QString passwordHash; // as stored: an Argon2id hash, or empty for no password
};

// The account named `account` (compared as the database compares text), or none.
Result<std::optional<Account>> findAccount(Database &db, const QString &account);

// Stores a new password hash for the account; an error when no record has that account.
Status setPasswordHash(Database &db, const QString &account, const QString &hash);

} // namespace qlts
