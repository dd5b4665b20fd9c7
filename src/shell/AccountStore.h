#pragma once

#include "platform/Result.h"

#include <QString>
#include <optional>

namespace qlts {

class Database;
class Session;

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

// The rights bits of the staff member `staffCode` (matched without regard to case) on the menu
// function `menuKey`; 0 when no row grants any.
Result<int> functionRights(Database &db, const QString &staffCode, const QString &menuKey);

// Gives an account a new password on the session's database, for an administrator locked out of it
// (a forgotten password, or one stored by another program in a form this one cannot check), and
// writes it to the activity log under that account. An unknown account is an error naming it.
Status resetAccountPassword(Session &session, const QString &account, const QString &password);

} // namespace qlts
