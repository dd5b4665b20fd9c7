#pragma once

#include "grid/RowMapping.h"
#include "platform/Result.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>


namespace qlts {

class Database;

// One voucher line as the lists of what holders hold show it (the holdings window, the usage
// overview): the line with its voucher head and register row.
struct HolderLine {
    qint64 lineId = 0;
    qint64 voucherId = 0;
    QString holder; // voucher MaDV
    int holderKind = 0; // voucher Loai
    QString voucherNumber;
    QDate voucherDate;
    QString person; // line MaCN
    QString personName; // a student of the main database (kind 1), read with the line; else empty
    QString asset; // as the register spells it
    QString name;
    QString unitOfMeasure; // criteria code
    QString serial;
    QString origin;
    double quantity = 0;
    std::optional<double> remainingPercent; // never below 0
    std::optional<double> remainingValue; // never below 0
    QString condition; // criteria code the line was handed over in
    QString purpose;
    QString note;
    std::optional<double> counted; // SLKiemkho
    qint64 version = 0; // the line's row version as read
};

// The SELECT list and joins every holder-line statement starts with ("… FROM udeCapPhatCT ct
// INNER JOIN udeCapPhat cp … INNER JOIN udeVatTu vt …"); a caller adds its WHERE and ORDER BY.
// readHolderLines runs such a statement and reads its rows.
QString holderLineSelect();
Result<QList<HolderLine>> readHolderLines(Database &db, const QString &sql, const QVariantList &params);

// The name of the person a line names, read once per person however many lines name them: a
// student of the main database comes with the line, the others from their tables.
class HolderPersonNames {
public:
    QString of(const HolderLine &line);

private:
    QHash<QString, QString> m_names;
};

// The two listings of holder lines: the holdings window of one holder (its person and note cells
// edited, a stock count column) and the usage overview of every holder (read only).
enum class HolderListing { Holdings, Usage };

// What a listing shows of a line beyond the line itself.
struct HolderLineShown {
    std::function<QString(const HolderLine &)> personName;
    std::function<QString(const HolderLine &)> condition; // criteria code: as handed over, or after a repair
    std::function<double(const HolderLine &)> quantity; // as on the line, or what the person still holds
    std::function<QString(const QString &)> criteriaName;
};

// The columns of a listing, in the order TT, Số CT, Ngày CT, person, code, name, unit, serial,
// origin, quantity, % còn lại, value left, condition, purpose, note (and the count, for the
// holdings window). The ordinal and the count are the window's own; the rest show the line.
RowMapping<HolderLine> holderLineMapping(HolderListing listing, const HolderLineShown &shown = {});

} // namespace qlts
