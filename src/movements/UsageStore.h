#pragma once

#include "assets/HolderLines.h"
#include "platform/Result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the usage overview: the holders outside the staff tree (training units, rooms,
// classes) that vouchers name, and their voucher lines, each listing read with one statement.

// Which lines the overview lists.
enum class UsageOption {
    InUse, // "Đang sử dụng": allocation lines (the window hides those no longer held)
    Allocated, // "Đã cấp phát": every allocation line
    Recalled, // "Đã thu hồi": recall lines (and lines of a voucher of no kind)
};

struct UsageFilter {
    QString code; // an asset code: only its lines, whatever the holder
    QString name; // a part of asset names
    QString holder; // one holder (voucher MaDV); empty for all. Ignored when a code or name is given.
    UsageOption option = UsageOption::InUse;
};

struct UsageHolder {
    QString holder; // voucher MaDV
    int kind = 0; // voucher Loai
};

// The holders with a line of an asset matching the code and name (any option), ordered by kind and
// holder. Vouchers of the staff tree (Loai 0) are never among them.
Result<QList<UsageHolder>> usageHolders(Database &db, const UsageFilter &filter);


// The lines of those holders that the option keeps, ordered by holder (as usageHolders), person,
// asset name and voucher kind.
Result<QList<HolderLine>> usageLines(Database &db, const UsageFilter &filter);

// The criteria code of the condition after the latest repair of each asset a holder's line names,
// keyed by holderRepairKey(holder, asset, person), from one statement.
QString holderRepairKey(const QString &holder, const QString &asset, const QString &person);
Result<QHash<QString, QString>> lastRepairStatusOfHolders(Database &db);

} // namespace qlts
