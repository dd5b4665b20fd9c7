#pragma once

#include "data/RowVersion.h"
#include "platform/Recordset.h"
#include "platform/Result.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qlts {

class Database;

// The statements of the asset register (udeVatTu) and of an asset's history, for the register,
// the history window and the voucher windows that pick assets. No widgets: each takes the
// connection and returns the rows or the driver's error.

// Which register rows a view shows.
struct AssetView {
    // A store branch id as text, a category code beginning "LO", "LO" for the uncategorised
    // assets, or empty for every top-level asset.
    QString branchOrCategory;
    // Non-empty: the components of this asset instead.
    QString parentCode;
    // Text the rows must contain, whatever its case and marks (empty: no search), in one register
    // column, or in the code, name, serial number or note when no column is given.
    QString searchField;
    QString searchText;
    // Only the assets bought in this year; 0 for every year.
    int year = 0;
};

bool isCategoryCode(const QString &code);

// How many rows the view holds.
Result<int> countAssets(Database &db, const AssetView &view);
// The view's rows ordered by name: the column ID, then `fields` in their order ("NULL" gives an
// empty column). `fields` are the register's own column names, never the user's text.
Result<QSqlQuery> readAssets(Database &db, const AssetView &view, const QStringList &fields);

// Criteria code (upper case) -> name, for the list columns.
Result<QHash<QString, QString>> criteriaNames(Database &db);

// The store branch an asset is registered in; empty when there is no such asset.
Result<QString> assetBranch(Database &db, const QString &code);

// The rows `ids` (register ids) with the same columns as readAssets, in no particular order.
Result<QSqlQuery> readAssetRows(Database &db, const QList<qint64> &ids, const QStringList &fields);

// One row to save: its register id (0 for a new row), its code, the fields to write and the row
// version it was read with.
struct AssetRecord {
    qint64 id = 0;
    QString code;
    QVariantMap fields;
    qint64 version = 0;
};
// What a save did, row by row in the order given: the register id of each row and the version it
// now has in the database. A row that another seat changed or deleted since it was read is not
// written at all (its index is in `changedElsewhere`, its version stays the one read); the other
// rows are written in one transaction. `duplicateCode` is the code already in the register that
// stopped the save (found by the check or by the database's unique index): a duplicate stops the
// whole save, so nothing was written then.
struct AssetSave : VersionedSave {
    QString duplicateCode;
};
Result<AssetSave> saveAssets(Database &db, const QList<AssetRecord> &rows);

// What keeps an asset in the register: the voucher lines naming it and its components.
struct AssetUse {
    int voucherLines = 0;
    int components = 0;
    bool inUse() const { return voucherLines > 0 || components > 0; }
};
// Deletes the register row `id` of asset `code` unless something still names the asset; gives
// what names it (nothing was deleted then).
Result<AssetUse> deleteAsset(Database &db, qint64 id, const QString &code);

// The history of one asset.
Result<Recordset> assetRecord(Database &db, const QString &code);
// Voucher lines that allocated or recalled it, with their voucher heads, oldest first.
Result<Recordset> usageRows(Database &db, const QString &code);
// Repairs made while it was held (with the holder of the voucher they name) and in the store.
Result<Recordset> repairsWhileHeld(Database &db, const QString &code);
Result<Recordset> repairsInStore(Database &db, const QString &code);
// Disposal lines naming it, by voucher number; `year` 0 for every year, `branch` 0 for every branch.
Result<Recordset> disposalRows(Database &db, const QString &code, int year, qlonglong branch);

} // namespace qlts
