#pragma once

#include "VoucherStore.h"
#include "platform/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// The statements of the disposal vouchers (udeThanhLy and its lines udeThanhLyCT). A disposal
// line lowers the store stock of its asset by its quantity; nothing else records it.

// The number a new disposal voucher proposes: the last saved number + 1 and the saved series, by
// default "TL" + the year of `today` (1/TL2024 for the first disposal of 2024).
VoucherNumber proposeDisposalNumber(Database &db, const QDate &today);

// One line as the voucher window shows and saves it.
struct DisposalLine {
    qint64 id = 0; // the stored line's id, 0 for a line not stored yet
    QString asset; // register code
    QString name; // register name ("" when the register no longer has the asset)
    QString unitOfMeasure; // criteria code beginning "DV"
    QString condition; // criteria code beginning "TT"
    double quantity = 0;
    double unitPrice = 0;
    QString reason;
    double amount() const { return quantity * unitPrice; }
};

struct Disposal {
    qint64 id = 0; // 0 for a new voucher
    VoucherNumber number;
    QDate date;
    QString person; // the person responsible, free text
    QString note;
    QList<DisposalLine> lines;
    qint64 version = 0; // the head's row version as read: a save writes over it only if unchanged
    double total() const;
};

// The voucher with all its lines, in the order they were written; nullopt when the id names none.
Result<std::optional<Disposal>> readDisposal(Database &db, qint64 id);

// Why a save wrote nothing, with what the user reads.
struct DisposalRefusal {
    enum class Kind { DuplicateNumber, PriceTooLong, ShortStock, ChangedElsewhere, Invalid };
    Kind kind;
    int line = 0; // from 1, for the line checks
    QString text = {}; // the price written (PriceTooLong), the asset (ShortStock), the number, the
                       // whole message (Invalid: a number, date, quantity or price no voucher takes)
    double available = 0; // ShortStock: what the store holds for the line
    QString message() const;
};

// The longest unit price the line table keeps (a fixed text column).
constexpr int UnitPriceWidth = 10;
// The unit price as the line table keeps it.
QString unitPriceText(double price);

// Writes the head (the total from its lines), replaces the lines and stores the number and the
// series as the last ones, in one transaction: a refusal or an error leaves the database as it
// was. Refused: a number that is not one above 0, a unit price too long for its column or below
// 0, a line of no quantity above 0, no date or an absurd one (all before anything is written, and
// the date and quantities again inside the transaction), a voucher whose number (compared as a
// number) another voucher has, a head another seat saved or removed since it was read, a
// line above what the store holds without this voucher's own old lines. On success `disposal`
// gets its id, its row version and its lines their ids.
Result<std::optional<DisposalRefusal>> saveDisposal(Database &db, Disposal &disposal);

// The unit price of line `line` (from 1) cannot be below 0: "" when it is not.
QString unitPriceProblem(int line, double price);

// Removes one stored line and sets its voucher's total to what its other lines come to, in one
// transaction. When the head still had `headVersion`, `headVersion` becomes its new row version,
// so that the window that removed the line can save its voucher again.
Status deleteDisposalLine(Database &db, qint64 lineId, qint64 &headVersion);
// Removes a voucher's lines, then its head, in one transaction.
Status deleteDisposal(Database &db, qint64 id);

// A voucher head as the list shows it.
struct DisposalListRow {
    qint64 id = 0;
    QString number;
    QDate date;
    QString person;
    double total = 0;
    QString note;
};
// The vouchers dated in `year` (0: every year), by date and then number.
Result<QList<DisposalListRow>> listDisposals(Database &db, int year);

// A line with its voucher, as the list's line view shows it.
struct DisposalLineRow {
    DisposalListRow voucher;
    DisposalLine line;
};
// The lines of the vouchers dated in `year` (0: every year) whose asset is registered in the store
// branch `branch` (0: any), by voucher number and date.
Result<QList<DisposalLineRow>> listDisposalLines(Database &db, int year, qint64 branch);

} // namespace qlts
