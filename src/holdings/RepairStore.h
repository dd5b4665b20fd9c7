#pragma once

#include "platform/Result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the repair and warranty records (udeSua): one record, the list of a year and
// the condition an asset is in after its latest repair. Ids are full-width. No widgets.

struct RepairRecord {
    qint64 id = 0; // 0: not stored yet
    qint64 voucherId = 0; // the allocation voucher the unit was held under; 0 repaired in the store
    QString asset;
    QDate date;
    QString reason;
    QString repairer;
    QString conditionBefore; // criteria codes beginning "TT"
    QString conditionAfter;
    double amount = 0;
    QString note;
};

// The record `id`, or none when there is no such record.
Result<std::optional<RepairRecord>> repairById(Database &db, qint64 id);
// Writes the record in one transaction: an update of record.id when it is stored, else an insert.
// Gives the stored id, so that saving again updates the same record.
Result<qint64> saveRepair(Database &db, const RepairRecord &record);
Status deleteRepair(Database &db, qint64 id);

// One row of the repair list: the record with its asset and, for a repair made under a voucher,
// that voucher's holder and the line's person and condition.
struct RepairListRow {
    RepairRecord repair;
    bool inStore = false; // no voucher: "Sửa tại kho"
    int holderKind = 0; // voucher Loai
    QString holder; // voucher MaDV
    QString person; // line MaCN
    QString lineCondition; // the condition the line was handed over in
    QString assetName;
    QString unitOfMeasure;
};
// The repairs of `year` (0: every year): first those made under a voucher (one row per line of
// that voucher naming the asset) by date, then those made in the store.
Result<QList<RepairListRow>> repairList(Database &db, int year);

// The condition after the latest repair (highest id) made under one of the holder's vouchers, on a
// line of that person (an empty person matches only lines without a person); empty when none.
Result<QString> lastRepairStatus(Database &db, const QString &asset, const QString &holder, const QString &person);

// lastRepairStatus of every asset and person of one holder, from one statement. Codes match
// whatever their case, as the database compares them.
struct AssetPerson {
    QString asset;
    QString person;
    friend bool operator==(const AssetPerson &a, const AssetPerson &b)
    {
        return a.asset.compare(b.asset, Qt::CaseInsensitive) == 0
            && a.person.compare(b.person, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const AssetPerson &key, size_t seed = 0);
Result<QHash<AssetPerson, QString>> lastRepairStatusOfHolder(Database &db, const QString &holder);

} // namespace qlts
