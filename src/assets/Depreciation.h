#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace qlts {

// Straight-line depreciation: an asset loses a fixed percent of its cost price each month from
// its start date. The register derives the monthly rate from the end of the useful life, vouchers
// and reports ask for what is left today.

// The date depreciation starts from: the purchase date when the configuration key "khauhao" is
// "0" and the purchase date is known, else the in-use date when known, else none.
QDate depreciationStart(const QDate &purchase, const QDate &inUse, const QString &khauhaoSetting);
// The same with the setting read from the configuration store (default "0").
QDate depreciationStart(const QDate &purchase, const QDate &inUse);

// Calendar months from `from` to `to`, days ignored (31 January to 1 February is 1); negative when
// `to` is earlier; 0 when either date is missing.
int monthCount(const QDate &from, const QDate &to);

// The monthly rate that writes the cost off by `endOfLife`: 100 / months as "0.00", "0" when there
// is no start date or the months are 0 or fewer.
QString monthlyRateText(const QDate &start, const QDate &endOfLife);

// What is left of an asset: percent of the cost and value. Both empty when the asset is unknown or
// has no rate or no cost. Neither goes below 0: a written-off asset is worth nothing, not less.
struct Remaining {
    std::optional<double> percent;
    std::optional<double> value;
};
// A remaining percent or value as every window and report shows it, computed today or kept on a
// voucher line since the day the line was added (older lines may hold less than 0): 0 when below.
std::optional<double> remainingShown(const std::optional<double> &left);
double remainingShown(double left);
Remaining remainingValue(double monthlyRate, double cost, const QDate &start, const QDate &on);
// The asset's register row read by code, at `on` (today by default).
Remaining remainingValue(const QString &assetCode, const QDate &on = QDate::currentDate());

// "### ### ###" grouping of a rounded amount, negative amounts with their sign.
QString formatAmount(double amount);

} // namespace qlts
