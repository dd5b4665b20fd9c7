#pragma once

#include "data/RowVersion.h"
#include "platform/Recordset.h"
#include "platform/Result.h"
#include "platform/RowCursor.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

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
Result<RowCursor> readAssets(Database &db, const AssetView &view, const QStringList &fields);

// Criteria code (upper case) -> name, for the list columns.
Result<QHash<QString, QString>> criteriaNames(Database &db);

// The store branch an asset is registered in; empty when there is no such asset.
Result<QString> assetBranch(Database &db, const QString &code);

// The rows `ids` (register ids) with the same columns as readAssets, in no particular order.
Result<RowCursor> readAssetRows(Database &db, const QList<qint64> &ids, const QStringList &fields);

// One row to save: its register id (0 for a new row), its code, the fields to write and the row
// version it was read with.
struct AssetRecord {
    qint64 id = 0;
    QString code;
    QVariantMap fields;
    qint64 version = 0;
    // The owned quantity the stored row was read with: a save that lowers it checks it against
    // what is out of the store.
    double readQuantity = 0;
};
// The codes of `codes` that the register holds, folded to lower case (codes compare without case).
Result<QSet<QString>> registeredCodes(Database &db, const QStringList &codes);

// The limits of the register's values, checked as they are typed and again by saveAssets inside its
// transaction: why `value` cannot be stored in the register field `field` ("SoLuong", "GiaGoc",
// "KhauHao" or a date), in words that follow "<<value>> ở cột <caption>"; empty when it can.
QString registerValueProblem(const QString &field, const QVariant &value);
// What of an asset is out of the store: held by the vouchers' holders and disposed of. Its owned
// quantity may not go below their sum.
struct AssetOut {
    double held = 0;
    double disposed = 0;
    double total() const { return held + disposed; }
    // "đang được cấp phát 1 …, số lượng không thể nhỏ hơn 1", after the asset's code.
    QString refusal() const;
};
// What is out of each of the register rows `ids`, from one statement per few hundred rows; a row
// with nothing out may be missing.
Result<QHash<qint64, AssetOut>> assetsOut(Database &db, const QList<qint64> &ids);

// Why a save wrote nothing: row `index` of the rows given holds a value beyond the register's
// limits (`field` and `problem`, as registerValueProblem gives them), or an owned quantity below
// what is out of the store (`out`, `field` "SoLuong", `problem` empty).
struct AssetRefusal {
    int index = -1;
    QString field;
    QVariant value;
    QString problem;
    AssetOut out;
};

// What a save did, row by row in the order given: the register id of each row and the version it
// now has in the database. A row that another seat changed or deleted since it was read is not
// written at all (its index is in `changedElsewhere`, its version stays the one read); the other
// rows are written in one transaction. `duplicateCode` is the code already in the register that
// stopped the save (found by the check or by the database's unique index), `refusal` a value the
// register may not hold: either stops the whole save, so nothing was written then. A stored asset
// keeps its code whatever its record says: vouchers, repairs and disposals name it by that code.
// The save holds the lock of the saves that lower the stock, so that the owned quantity it checks
// against what is out stays true until it commits.
struct AssetSave : VersionedSave {
    QString duplicateCode;
    std::optional<AssetRefusal> refusal;
};
Result<AssetSave> saveAssets(Database &db, const QList<AssetRecord> &rows);

// What keeps an asset in the register: the voucher and disposal lines naming it and its components.
struct AssetUse {
    int voucherLines = 0;
    int disposalLines = 0;
    int components = 0;
    bool inUse() const { return voucherLines > 0 || disposalLines > 0 || components > 0; }
};
// Deletes the register row `id` of asset `code` unless something still names the asset; gives
// what names it (nothing was deleted then). It checks and deletes under the lock the allocation
// and disposal saves take first, so that no line can be saved for the asset in between.
Result<AssetUse> deleteAsset(Database &db, qint64 id, const QString &code);

// What the history, repair and depreciation windows show of an asset's register row.
struct AssetFacts {
    QString name; // TenVT
    QString serial; // SoHieu
    QString supplier; // DonViCC
    double cost = 0; // GiaGoc
    double monthlyRate = 0; // KhauHao, percent of the cost a month
    QDate bought; // NgayMua
    QDate inUse; // NgaySD
};
// The asset with code `code`, or none when the register has no such asset.
Result<std::optional<AssetFacts>> assetFacts(Database &db, const QString &code);

// The history of one asset.
// Voucher lines that allocated or recalled it, with their voucher heads, oldest first.
Result<Recordset> usageRows(Database &db, const QString &code);
// Repairs made while it was held (with the holder of the voucher they name) and in the store.
Result<Recordset> repairsWhileHeld(Database &db, const QString &code);
Result<Recordset> repairsInStore(Database &db, const QString &code);
// Disposal lines naming it, by voucher number; `year` 0 for every year, `branch` 0 for every branch.
Result<Recordset> disposalRows(Database &db, const QString &code, int year, qlonglong branch);

} // namespace qlts
