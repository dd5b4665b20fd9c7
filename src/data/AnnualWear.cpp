#include "AnnualWear.h"

#include <algorithm>
#include <cmath>

namespace qlts {

namespace {

// Amounts are whole đồng (Điều 5.1).
double wholeDong(double amount)
{
    return std::round(amount);
}

} // namespace

const QList<WearClass> &seedWearClasses()
{
    static const QList<WearClass> classes = [] {
        const QString toCheck = QStringLiteral("Thông tư 141/2025/TT-BTC, cần đối chiếu với Phụ lục I");
        const auto row = [&](const char *code, const char *name, int life, double rate) {
            return WearClass{
                QString::fromLatin1(code), QString::fromUtf8(name), life, rate, WearTransitionYear, toCheck};
        };
        return QList<WearClass>{
            row("0101", "Nhà, công trình xây dựng: biệt thự, công trình cấp đặc biệt", 80, 1.25),
            row("0102", "Nhà, công trình xây dựng cấp I", 80, 1.25),
            row("0103", "Nhà, công trình xây dựng cấp II", 50, 2),
            row("0104", "Nhà, công trình xây dựng cấp III", 25, 4),
            row("0105", "Nhà, công trình xây dựng cấp IV", 15, 6.67),
            row("0201", "Kho, bể chứa, sân chơi, sân thể thao, bể bơi", 20, 5),
            row("0202", "Giếng, tường rào và vật kiến trúc khác", 10, 10),
            row("03", "Xe ô tô", 15, 6.67),
            row("04", "Phương tiện vận tải khác", 10, 10),
            row("0501", "Bàn ghế làm việc, họp, tiếp khách, thang máy, két sắt", 10, 10),
            row("0502", "Tủ tài liệu, điều hòa, máy bơm, bàn ghế hội trường, phòng ăn", 8, 12.5),
            row("0503",
                "Máy vi tính, máy tính xách tay, máy tính bảng, máy in, điện thoại, máy scan, máy hủy tài liệu, "
                "máy photocopy",
                7, 14.29),
            row("0505", "Máy móc, thiết bị khác", 5, 20),
            row("07", "Tài sản cố định hữu hình khác", 8, 12.5),
        };
    }();
    return classes;
}

bool isBuildingClass(const QString &classCode)
{
    return classCode.startsWith(QLatin1String("01"));
}

bool isFixedAsset(const QString &classCode, double cost, int lifeYears)
{
    return isBuildingClass(classCode) || (lifeYears >= 1 && cost >= FixedAssetLeastCost);
}

QString noWearText(NoWear reason)
{
    switch (reason) {
    case NoWear::None:
        return {};
    case NoWear::FullyWorn:
        return QStringLiteral("Đã hao mòn hết, vẫn còn sử dụng");
    case NoWear::Broken:
        return QStringLiteral("Hư hỏng không sử dụng được");
    case NoWear::Special:
        return QStringLiteral("Tài sản đặc thù");
    case NoWear::NotInUse:
        return QStringLiteral("Chưa đưa vào sử dụng");
    }
    return {};
}

WearYear wearOfYear(const WearAsset &asset, int year, double accumulatedBefore)
{
    const double cost = wholeDong(std::max(asset.cost, 0.0));
    WearYear out;
    out.accumulated = std::clamp(wholeDong(accumulatedBefore), 0.0, cost);
    out.remaining = cost - out.accumulated;
    const auto none = [&](NoWear reason) {
        out.reason = reason;
        return out;
    };
    // Điều 11.3: no wear for these; they stay in the ledger with their reason.
    if (asset.firstYear <= 0 || year < asset.firstYear)
        return none(NoWear::NotInUse);
    if (out.remaining <= 0)
        return none(NoWear::FullyWorn);
    if (asset.special)
        return none(NoWear::Special);
    if (asset.broken)
        return none(NoWear::Broken);

    // Years of its life used by the end of `year`, a second-hand asset's years before it came
    // included (Điều 13.1.h, 14.9).
    const bool lastYear = asset.yearsUsedBefore + (year - asset.firstYear + 1) >= asset.lifeYears;
    double wear = cost * asset.ratePercent / 100;
    if (asset.changedIn2026 && year >= WearTransitionYear && asset.firstYear < WearTransitionYear) {
        // Điều 18.1: what was left at 31/12/2025 over the years of the new life still to come; an
        // asset already past that life takes all of it in 2026.
        const int usedBy2025 = asset.yearsUsedBefore + (WearTransitionYear - asset.firstYear);
        const int yearsLeft = asset.lifeYears - usedBy2025;
        const double left = cost - std::clamp(wholeDong(asset.accumulatedAt2025), 0.0, cost);
        wear = yearsLeft <= 0 ? left : left / yearsLeft;
    }
    wear = wholeDong(wear);
    // Điều 14.11: the last year takes what is left; no year takes more than that.
    if (lastYear || wear > out.remaining)
        wear = out.remaining;
    out.wear = wear;
    out.accumulated += wear;
    out.remaining = cost - out.accumulated;
    return out;
}

} // namespace qlts
