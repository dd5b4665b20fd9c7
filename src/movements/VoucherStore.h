#pragma once

#include "data/VoucherLocks.h"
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
// The number part as a number: "0308" and "308" are one number. Its shortest form is what is
// stored, so that the counter and the duplicate check see one number, not two texts.
std::optional<qint64> voucherNumberValue(const QString &number);
// True when a head of `table` other than `ownId` carries the same number (compared as a number)
// and the same series.
Result<bool> voucherNumberTaken(Database &db, const QString &table, const VoucherNumber &number, qint64 ownId);

// The checks every voucher and disposal passes at entry and again inside its save's transaction.
// A date is required and within these bounds (a year typed short or long by a slip is refused).
QDate earliestVoucherDate();
QDate latestVoucherDate(const QDate &today = QDate::currentDate());
// Why the date cannot be the voucher's, "" when it can.
QString voucherDateProblem(const QDate &date, const QDate &today = QDate::currentDate());
// Why the quantity cannot be line `line`'s (from 1), "" when it can: only above 0, and a whole
// number when the asset's unit `unitName` is counted in pieces (isCountedUnit).
QString lineQuantityProblem(int line, double quantity, const QString &unitName = {});
// The same for a quantity as it is typed: below 0 or a fraction of a piece is refused at once; 0
// is left for the save to name, as a line just added or cut back to what is in stock may hold it
// for a moment.
QString typedQuantityProblem(int line, double quantity, const QString &unitName = {});

// The holder as a voucher shows it (its "Đơn vị:" box, its printout, the voucher lists): a unit,
// training unit or room with the path of units above it; a class as holderText names it.
QString voucherHolderText(int kind, const QString &unit);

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
// Every top-level asset registered in a store branch (0: in any branch), whatever the store still
// holds of it, by name: the disposal's save says when a quantity is more than the store holds.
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
    enum class Kind {
        NoHolder,
        NoLines,
        DuplicateNumber,
        NoQuantity,
        ShortStock,
        ShortHeld,
        ChangedElsewhere,
        Invalid, // a date or a quantity no voucher may carry; `text` says which
        BelowZero, // a holder or the store would keep less than nothing; `text` says which
        BadNumber,
    };
    Kind kind;
    int line = 0; // from 1, for the line checks
    double available = 0; // the stock or the held quantity the line exceeds
    QString number = {}; // ChangedElsewhere: the voucher's number
    QString text = {};
    bool allocation = true; // NoHolder: an allocation asks for the receiving unit, a recall for the holder
    QString message() const;
};

// Saves the head, replaces the lines and stores the number as the last of its kind, in one
// transaction: a refusal or an error leaves the database as it was. The checks come in this
// order: a holder, some lines, a date, the number not taken by another voucher, a quantity above
// 0 on each line, then (under the stock lock that every voucher and disposal save takes, so two
// seats cannot both take the last unit, and a recall and a change of an allocation of one holder
// follow one another) each allocation line within the store stock and each recall line within
// what the holder holds, both counted without the voucher's own old lines, and at last no holder
// of the voucher, old or new, and no asset of it left below zero by the change. On success
// `voucher` gets its id and its lines theirs.
Result<std::optional<SaveRefusal>> saveVoucher(Database &db, Voucher &voucher);

// Runs `work(refusal)` in one transaction: a refusal it sets, or an error, rolls all of it back.
template <typename Refusal, typename Work>
Result<std::optional<Refusal>> refusableTransaction(Database &db, Work work)
{
    std::optional<Refusal> refusal;
    const Status s = db.transaction([&] { return work(refusal); });
    if (refusal)
        return refusal;
    if (!s)
        return s.error();
    return std::optional<Refusal>();
}

// Runs `write(db, copy, refusal)` on a copy of `document` in one transaction: a refusal it sets,
// or an error, rolls all of it back. Only when it commits does the copy, with its new ids,
// replace `document`.
template <typename Refusal, typename Document, typename Write>
Result<std::optional<Refusal>> writeAllOrNothing(Database &db, Document &document, Write write)
{
    Document work = document;
    auto outcome = refusableTransaction<Refusal>(
        db, [&](std::optional<Refusal> &refusal) { return write(db, work, refusal); });
    if (outcome && !outcome.value())
        document = work;
    return outcome;
}
// Sets the refusal and gives the error that carries it out of the transaction.
template <typename Refusal> Status refuseWith(std::optional<Refusal> &out, Refusal refusal)
{
    out = refusal;
    return Error{QStringLiteral("voucher-refused"), {}};
}

// Removes one stored line; refused (nothing removed) when its holder would then hold less than
// nothing of its asset, or the store keep less than nothing.
Result<std::optional<SaveRefusal>> deleteVoucherLine(Database &db, qint64 lineId);
// Removes a voucher's lines, then its head, in one transaction, refused as a line is.
Result<std::optional<SaveRefusal>> deleteVoucher(Database &db, qint64 id);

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
