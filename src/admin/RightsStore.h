#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace qlts {

class Database;

// The statements of the rights window: the person whose rights are edited and their udeRights
// rows. (The shell reads a user's rights on one function itself, in shell/Rights.)

struct RightsHolder {
    bool found = false;
    QString name;
    QString account;
    int accountRight = 0;
};
// The staff record of `staffCode` (matched without regard to case).
Result<RightsHolder> rightsHolder(Database &db, const QString &staffCode);

// Function key -> stored rights bits of the person.
Result<QHash<QString, int>> storedRights(Database &db, const QString &staffCode);

// Replaces the person's rows with `rights` (function key, bits), in one transaction.
Status saveRights(Database &db, const QString &staffCode, const QList<QPair<QString, int>> &rights);

} // namespace qlts
