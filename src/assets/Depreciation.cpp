/*
 * Straight-line depreciation arithmetic: it picks the start date, counts calendar months, derives
 * a monthly rate from an end-of-life date and computes what is left, clamped at 0. The code-based
 * remainingValue reads the register row through shownAssetFacts.
 */
#include "Depreciation.h"

#include "AssetWindows.h"
#include "data/ConfigStore.h"
#include "grid/SheetData.h"
#include "platform/Access.h"

#include <cmath>

namespace qlts {

QDate depreciationStart(const QDate &purchase, const QDate &inUse, const QString &khauhaoSetting)
{
    // Any setting other than "0", or a missing purchase date, falls through to the in-use date.
    if (khauhaoSetting == QLatin1String("0") && purchase.isValid())
        return purchase;
    return inUse.isValid() ? inUse : QDate();
}

QDate depreciationStart(const QDate &purchase, const QDate &inUse)
{
    return depreciationStart(purchase, inUse, configGet(QStringLiteral("khauhao"), QStringLiteral("0")));
}

int monthCount(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

QString monthlyRateText(const QDate &start, const QDate &endOfLife)
{
    const int months = monthCount(start, endOfLife);
    if (months <= 0)
        return QStringLiteral("0");
    // For example, 1 Jan 2020 to 1 Jan 2025 is 60 months, which gives 100/60 = "1.67".
    return QString::number(100.0 / months, 'f', 2);
}

double remainingShown(double left)
{
    return left > 0 ? left : 0.0;
}

std::optional<double> remainingShown(const std::optional<double> &left)
{
    if (!left)
        return left;
    return remainingShown(*left);
}

Remaining remainingValue(double monthlyRate, double cost, const QDate &start, const QDate &on)
{
    // The comparisons are negated so that a NaN rate or cost also gives an empty result.
    if (!(monthlyRate > 0) || !(cost > 0))
        return {};
    const int months = monthCount(start, on);
    // For example, rate 2, cost 1 000 000 and 10 months leave 80 percent and 800 000. After 60
    // months both would be negative and clamp to 0.
    return {remainingShown(100.0 - monthlyRate * months), remainingShown(cost - cost * monthlyRate * months / 100.0)};
}

Remaining remainingValue(const QString &assetCode, const QDate &on)
{
    const std::optional<AssetFacts> asset = shownAssetFacts(assetCode);
    if (!asset)
        return {};
    return remainingValue(asset->monthlyRate, asset->cost, depreciationStart(asset->bought, asset->inUse), on);
}

QString formatAmount(double amount)
{
    const qint64 rounded = std::llround(amount);
    if (rounded == 0)
        return QStringLiteral("0");
    return formatWithMask(QString::number(rounded), QStringLiteral("### ### ###"));
}

} // namespace qlts
