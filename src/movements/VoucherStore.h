#pragma once

#include "platform/Database.h"
#include "platform/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

// The statements of the allocation and recall vouchers (udeCapPhat and its lines udeCapPhatCT).
// No widgets: each takes the connection and returns the rows, a refusal or the driver's error.
// What a holder has and what the store keeps are derived from these rows, so writing a voucher is
// the whole of a movement.

// "CP" for allocation vouchers, "TH" for recall vouchers: the kind in the numbering keys.
QString voucherKind(bool allocation);

// The number a new voucher proposes: the last saved number of its kind + 1 and the saved series,
// by default the kind + the year of `today` (1/CP2024 for the first allocation of 2024).
struct VoucherNumber {
    QString number;
    QString series;
    QString text() const { return number + QStringLiteral("/") + series; }
};
VoucherNumber proposeVoucherNumber(Database &db, bool allocation, const QDate &today);
// The same for any numbering: the configuration keys of the last number and of the series, and
// the series a first voucher gets.
VoucherNumber proposeNumber(Database &db, const QString &lastKey, const QString &seriesKey, const QString &firstSeries);
// A stored number split at its first "/" (no "/": all of it is the number).
VoucherNumber splitVoucherNumber(const QString &text);

// A configuration row with the value "0" unless it exists, made outside a save's transaction so
// that two first saves do not both insert it.
Status ensureNumberRow(Database &db, const QString &key);
// Every save that lowers the store stock (allocation, disposal) first locks one row, so that two
// seats cannot both take the last unit: prepareStockLock before the transaction, takeStockLock as
// its first statement.
Status prepareStockLock(Database &db);
Status takeStockLock(Database &db);

// One line of a voucher as the window shows and saves it.
struct VoucherLine {
    qint64 id = 0; // the stored line's id, 0 for a line not stored yet
    QString asset; // register code
    QString name; // register name, with the serial number when the line was added
    QString unitOfMeasure; // criteria code beginning "DV"
    double quantity = 0;
    std::optional<double> remainingPercent;
    std::optional<double> remainingValue;
    QString condition; // criteria code beginning "TT"
    QString purpose;
    QString note;
};

struct Voucher {
    qint64 id = 0; // 0 for a new voucher
    VoucherNumber number;
    QDate date;
    bool allocation = true;
    int holderKind = -1; // udeCapPhat.Loai; -1 leaves it unset
    QString unit; // MaDV
    QString person; // MaCN
    QString note;
    QList<VoucherLine> lines;
    qint64 version = 0; // the head's row version as read: a save writes over it only if unchanged
};

// The voucher with its lines (as stored, lines of assets still in the register); nullopt when the
// id names no voucher.
Result<std::optional<Voucher>> readVoucher(Database &db, qint64 id);

// An asset the pickers offer, with the quantity a line of it may take at most.
struct PickerItem {
    QString code;
    QString name;
    double quantity = 0; // store stock (allocation, disposal) or what the holder holds (recall)
    QString unit; // the name of its unit of measure
};

// Top-level assets of a category ("LO" for all of them) with a store stock above 0, by name.
Result<QList<PickerItem>> allocationPicker(Database &db, const QString &category);
// What the holder (or one person of it) holds, each asset once, by name: the quantity is what a
// recall line of the holder (and person) may take back.
Result<QList<PickerItem>> recallPicker(Database &db, const QString &unit, const QString &person);
// Every top-level asset registered in a store branch, whatever the store still holds of it, by
// name: the disposal's save says when a quantity is more than the store holds.
Result<QList<PickerItem>> disposalPicker(Database &db, qint64 branch);

// True when some voucher line of the holder (and of the person, when given) names the asset:
// only then can it be recalled from it.
Result<bool> everOnVoucherOf(Database &db, const QString &asset, const QString &unit, const QString &person);

// The register facts a new line starts from; nullopt when the register has no such asset.
struct LineAsset {
    QString name;
    QString serial;
    QString unitOfMeasure;
};
Result<std::optional<LineAsset>> lineAsset(Database &db, const QString &asset);

// Store stock and held quantity read on this connection (inside a save's transaction too).
Result<double> voucherStock(Database &db, const QString &asset);
Result<double> voucherHeld(Database &db, const QString &asset, const QString &unit, const QString &person);

// Why a save wrote nothing, with what the user reads.
struct SaveRefusal {
    enum class Kind { NoHolder, NoLines, DuplicateNumber, NoQuantity, ShortStock, ShortHeld, ChangedElsewhere };
    Kind kind;
    int line = 0; // from 1, for the line checks
    double available = 0; // the stock or the held quantity the line exceeds
    QString number = {}; // ChangedElsewhere: the voucher's number
    QString message() const;
};

// Saves the head, replaces the lines and stores the number as the last of its kind, in one
// transaction: a refusal or an error leaves the database as it was. The checks come in this
// order: a holder, some lines, the number not taken by another voucher, a quantity on each line,
// then (under a lock every save of the kind takes, so two seats cannot both take the last unit)
// each allocation line within the store stock and each recall line within what the holder holds,
// both counted without the voucher's own old lines. On success `voucher` gets its id and its
// lines theirs.
Result<std::optional<SaveRefusal>> saveVoucher(Database &db, Voucher &voucher);

// Runs `write(db, copy, refusal)` on a copy of `document` in one transaction: a refusal it sets,
// or an error, rolls all of it back. Only when it commits does the copy, with its new ids,
// replace `document`.
template <typename Refusal, typename Document, typename Write>
Result<std::optional<Refusal>> writeAllOrNothing(Database &db, Document &document, Write write)
{
    Document work = document;
    std::optional<Refusal> refusal;
    const Status s = db.transaction([&] { return write(db, work, refusal); });
    if (refusal)
        return refusal;
    if (!s)
        return s.error();
    document = work;
    return std::optional<Refusal>();
}
// Sets the refusal and gives the error that carries it out of the transaction.
template <typename Refusal> Status refuseWith(std::optional<Refusal> &out, Refusal refusal)
{
    out = refusal;
    return Error{QStringLiteral("voucher-refused"), {}};
}

// Removes one stored line.
Status deleteVoucherLine(Database &db, qint64 lineId);
// Removes a voucher's lines, then its head, in one transaction.
Status deleteVoucher(Database &db, qint64 id);

// A voucher head as the lists show it.
struct VoucherListRow {
    qint64 id = 0;
    QString number; // SoCT
    QDate date;
    int holderKind = -1;
    QString unit;
    QString person;
    QString holderText; // by holderKind
    QString personText;
    QString note;
};
// The vouchers of one kind dated in `year` (0: all years), by date and then number as text.
Result<QList<VoucherListRow>> listVouchers(Database &db, bool allocation, int year);

} // namespace qlts
