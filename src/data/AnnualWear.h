#pragma once

#include <QList>
#include <QString>

namespace qlts {

// The yearly wear (hao mòn) of the fixed assets of a public school, as the Ministry of Finance's
// circular 141/2025/TT-BTC (in force from 01/01/2026) computes it: once a year, in December, from
// the cost and the yearly rate of the asset's class, and kept in a ledger. The register's monthly
// depreciation is an estimate beside it; this is what the school files.

// One class of the table of useful lives and rates (danh mục loại tài sản cố định).
struct WearClass {
    QString code; // "0503"; a group of two digits, "03", when it has no subclasses
    QString name;
    int lifeYears = 0;
    double ratePercent = 0; // % of the cost per year
    int fromYear = 0; // the first year the row applies to
    QString source; // where the figures come from
};

// The classes a new database starts with. The appendix of the circular could not be checked
// against its official text: every row says so in its source, for the accountant to confirm or
// correct (ministries and provinces may also move a rate by up to 20 %).
const QList<WearClass> &seedWearClasses();

// Houses and construction works (group 01) are fixed assets whatever they cost.
bool isBuildingClass(const QString &classCode);

// The least cost of a fixed asset that is not land, a house or a construction work (Điều 3.2).
constexpr double FixedAssetLeastCost = 10'000'000;

// Whether a register item is a fixed asset (Điều 3.2): land, houses and construction works always;
// anything else needs a useful life of at least one year and a cost of at least 10 000 000 đ.
// Below that it is a tool (công cụ, dụng cụ): kept in the register, outside the ledger.
bool isFixedAsset(const QString &classCode, double cost, int lifeYears);

// Why a year's wear is 0 (Điều 11.3), or None when it is not.
enum class NoWear {
    None,
    FullyWorn, // fully worn and still used
    Broken, // broken and unusable before it was fully worn
    Special, // a special asset (tài sản đặc thù)
    NotInUse, // not yet put in use that year
};
// The reason as the ledger states it ("" for None).
QString noWearText(NoWear reason);

// What the computation needs of one asset.
struct WearAsset {
    double cost = 0; // nguyên giá, in whole đồng
    double ratePercent = 0; // the class's rate
    int lifeYears = 0; // the class's useful life
    int yearsUsedBefore = 0; // years a second-hand asset was used before the school had it (Điều 14.9)
    int firstYear = 0; // the first year worn: the year it was put in use, the full year counted
    bool broken = false;
    bool special = false;
    // Its life or rate differs from the 2023 table (Điều 18.1): from 2026 what was left at
    // 31/12/2025 is spread over the years of life left.
    bool changedIn2026 = false;
    double accumulatedAt2025 = 0; // with changedIn2026: the accumulated wear at 31/12/2025
};

// One year of the ledger of one asset.
struct WearYear {
    double wear = 0; // of the year
    double accumulated = 0; // at 31/12 of the year
    double remaining = 0; // cost - accumulated, never below 0
    NoWear reason = NoWear::None;
};

// The first year a class's life and rate apply to assets already in use (the transition year).
constexpr int WearTransitionYear = 2026;

// The wear of `year` for an asset whose accumulated wear at 31/12 of the year before was
// `accumulatedBefore` (Điều 14.1, 14.10, 14.11, 16.1): cost × rate, in whole đồng; the last year of
// the life takes what is left; never more than what is left.
WearYear wearOfYear(const WearAsset &asset, int year, double accumulatedBefore);

} // namespace qlts
