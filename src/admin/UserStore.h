#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the user list: the staff records with their login name, whether they have a
// password and rights, and the account written back row by row. A password leaves this store only
// as whether one is stored, and enters it only to be hashed.

struct UserRow {
    qint64 id = 0;
    QString code; // MaHS
    QString name;
    QString position; // the position's criteria name
    QString account;
    bool hasPassword = false;
    int accountRight = 0;
    bool hasRights = false; // some row of the older per-user rights (kybRights) names the person
    qint64 version = 0;
};

// The staff of one unit, or every staff member when `unit` is empty, ordered by name, leaving out
// the placeholder code "0000000".
Result<QList<UserRow>> listUsers(Database &db, const QString &unit);

struct AccountChange {
    qint64 id = 0;
    qint64 version = 0; // as read
    QString account; // empty: the record loses its account, password and level
    std::optional<QString> newPassword; // none: the stored one stays
    int accountRight = 0;
};

enum class AccountWrite {
    Written,
    Duplicate, // another record has the login name: nothing written
    ChangedElsewhere, // another seat changed the record since it was read: nothing written
};

// Writes one record's account (upper case), its new password as a hash and its level.
Result<AccountWrite> saveAccount(Database &db, const AccountChange &change);

} // namespace qlts
