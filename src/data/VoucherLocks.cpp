/*
 * Creates the configuration rows that voucher saves use as locks and takes their row locks.
 * lockRow writes VarValue back onto itself, which locks the row without changing its value.
 * ensureNumberRow looks the row up before inserting it, and the take functions lock the allocation
 * row before the recall row, the same order the prepare functions create them in.
 */
#include "VoucherLocks.h"

#include "platform/Access.h"
#include "platform/Database.h"

namespace qlts {

namespace {

Status lockRow(Database &db, const QString &key)
{
    return statusOf(db.exec(QStringLiteral("UPDATE Config SET VarValue = VarValue WHERE VarName = ?"), {key}));
}

} // namespace

QString voucherNumberKey(bool allocation)
{
    return allocation ? QStringLiteral("soct1CP") : QStringLiteral("soct1TH");
}

Status ensureNumberRow(Database &db, const QString &key)
{
    auto existing = db.scalar(QStringLiteral("SELECT VarName FROM Config WHERE VarName = ?"), {key});
    if (!existing)
        return existing.error();
    if (existing.value().isValid())
        return {};
    auto inserted = db.exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, '0')"), {key});
    // A duplicate key means another seat inserted the row between the lookup and this insert, so
    // the row exists and that counts as success.
    if (!inserted && !isDuplicateKey(inserted.error()))
        return inserted.error();
    return {};
}

Status prepareStockLock(Database &db)
{
    return ensureNumberRow(db, voucherNumberKey(true));
}

Status takeStockLock(Database &db)
{
    return lockRow(db, voucherNumberKey(true));
}

Status prepareVoucherLocks(Database &db)
{
    if (Status s = prepareStockLock(db); !s)
        return s;
    return ensureNumberRow(db, voucherNumberKey(false));
}

Status takeVoucherLocks(Database &db)
{
    if (Status s = takeStockLock(db); !s)
        return s;
    return lockRow(db, voucherNumberKey(false));
}

} // namespace qlts
