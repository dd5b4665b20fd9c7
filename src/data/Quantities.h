#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace qlts {

class Database;

// No table stores what a holder has or what is left in the store: both come from the voucher and
// disposal lines. Lines whose asset has no register row count nowhere. A figure that could not be
// read (no database, a failing statement) is an error, never 0: a window would otherwise allow an
// allocation on a stock it never saw.

// Allocated minus recalled of an asset for one holder (and one person of it, when given). May be
// negative when more was recalled than allocated.
Result<double> heldQuantity(const QString &asset, const QString &unit, const QString &person = {});
// The same on a given connection (a save's transaction reads what it is about to change).
Result<double> heldQuantity(Database &db, const QString &asset, const QString &unit, const QString &person = {});

// What is in the store: owned minus disposed, and, unless `ownedOnly`, minus what the vouchers hold
// out. Owned minus disposed of 0 or less is returned as it is.
Result<double> storeStock(const QString &asset, bool ownedOnly = false);
Result<double> storeStock(Database &db, const QString &asset, bool ownedOnly = false);

// The same numbers for many assets at once, from one statement each, for the lists that show
// hundreds of thousands of them. Keys are the codes as the register stores them.

// storeStock(code, ownedOnly) of every asset of the register.
Result<QHash<QString, double>> storeStockAll(bool ownedOnly = false);

// A holder (voucher MaDV), optionally one person of it (line MaCN), and an asset (register MaVt).
struct HeldKey {
    QString unit;
    QString person;
    QString asset;
    friend bool operator==(const HeldKey &, const HeldKey &) = default;
};
size_t qHash(const HeldKey &key, size_t seed = 0);

// heldQuantity(asset, unit) of every holder and asset that some voucher line names (person empty).
// With `perPerson`, heldQuantity(asset, unit, person) instead, for every person named on a line;
// lines without a person then count nowhere, as no per-person call can ask for them.
Result<QHash<HeldKey, double>> heldQuantityAll(bool perPerson = false);

// What one holder (voucher MaDV) holds, per person of its lines (line MaCN, empty for the lines of
// no person) and asset, from one statement: the holdings window of a busy unit asks once, not per
// line. heldQuantity(asset, unit) is the sum over the persons of an asset.
Result<QHash<HeldKey, double>> heldQuantityOfHolder(const QString &unit);

// heldQuantity(asset, unit, person) answered from what heldQuantityOfHolder or heldQuantityByPerson
// read: a line that names no
// person counts what the holder holds of the asset over all its persons. Codes are looked up
// without case, as the statement compares them.
class HeldByPerson {
public:
    explicit HeldByPerson(const QHash<HeldKey, double> &perPerson = {});
    // A line's quantity (allocations add, recalls take away).
    void add(QByteArrayView unit, QByteArrayView person, QByteArrayView asset, double quantity);
    double of(const QString &unit, const QString &person, const QString &asset) const;

private:
    // Keyed without case, as the code columns compare.
    QHash<QByteArray, double> m_perPerson;
    QHash<QByteArray, double> m_perAsset; // person empty
};

// What every holder holds, for the lists of many holders: heldQuantityOfHolder of all at once.
Result<HeldByPerson> heldQuantityByPerson();

// The statements behind the two: one row per asset (code, owned, disposed, net held out, then the
// register's `extraColumns`, e.g. ", vt.TenVT"), and one row per holder, person and asset (unit,
// person, code, held). `registerFilter` narrows the first to some assets: a condition on the
// register's columns other than MaVt ("MaLoai = ?"), which the statement holds three times, so its
// values are bound three times over.
QString storeStockAllSql(const QString &extraColumns = {}, const QString &registerFilter = {});
// The first statement's rows for the assets `registerFilter` chooses (its values bound once), by
// looking each one's lines up: quicker than the first when the filter leaves a part of the register.
QString storeStockOfSql(const QString &extraColumns, const QString &registerFilter);
// The stock from the parts the first statement gives.
double stockFromParts(double owned, double disposed, double netHeldOut, bool ownedOnly = false);
QString heldQuantityAllSql(bool perPerson);

// Units counted in whole pieces ("Cái", "Bộ", "Chiếc", "Quyển", …), compared without case and
// marks: a quantity in one of them is a whole number. Units of measure (m, kg, lít, …) and any
// unit this list does not know take fractions, so nothing a school measures is refused.
bool isCountedUnit(const QString &unitName);
// "" or why `quantity` cannot be a quantity in unit `unitName` ("phải là số nguyên (đơn vị tính
// <<Cái>>)"); says nothing about its sign.
QString wholeQuantityProblem(double quantity, const QString &unitName);
// The unit names (criteria of the register's DVT) of `assets` that the register knows, by code.
Result<QHash<QString, QString>> assetUnitNames(Database &db, const QStringList &assets);
// The same for the assets of voucher lines, by line id (udeCapPhatCT.ID).
Result<QHash<qint64, QString>> lineUnitNames(Database &db, const QList<qint64> &lineIds);

// Puts an asset into the label queue (one row per asset; queuing again replaces the values).
// A quantity of 0 queues one label.
Status queueLabel(const QString &asset, qint16 quantity, const QString &unitText = {}, const QString &personText = {});

} // namespace qlts
