#include "data/AnnualWear.h"

#include <gtest/gtest.h>

namespace qlts::test {

namespace {

WearAsset asset(double cost, double rate, int life, int usedBefore, int firstYear)
{
    WearAsset a;
    a.cost = cost;
    a.ratePercent = rate;
    a.lifeYears = life;
    a.yearsUsedBefore = usedBefore;
    a.firstYear = firstYear;
    return a;
}

// The ledger of `a` from its first year on, `years` of it, each year starting from the
// accumulated wear the year before left.
QList<WearYear> ledger(const WearAsset &a, int years, double openingAccumulated = 0)
{
    QList<WearYear> out;
    double accumulated = openingAccumulated;
    for (int y = a.firstYear; y < a.firstYear + years; ++y) {
        out.append(wearOfYear(a, y, accumulated));
        accumulated = out.last().accumulated;
    }
    return out;
}

QList<double> wears(const QList<WearYear> &years)
{
    QList<double> out;
    for (const WearYear &y : years)
        out.append(y.wear);
    return out;
}

} // namespace

TEST(AnnualWear, CostTimesRateAndTheLastYearTakesTheRest)
{
    struct Case {
        const char *what;
        WearAsset asset;
        int years;
        double opening;
        QList<double> expected;
    };
    const QList<Case> cases = {
        {"a computer: 14,29 % over 7 years",
         asset(10'000'000, 14.29, 7, 0, 2026),
         7,
         0,
         {1'429'000, 1'429'000, 1'429'000, 1'429'000, 1'429'000, 1'429'000, 1'426'000}},
        {"20 % over 5 years",
         asset(12'000'000, 20, 5, 0, 2026),
         5,
         0,
         {2'400'000, 2'400'000, 2'400'000, 2'400'000, 2'400'000}},
        // Second-hand, two of its five years used before, received with their wear: three years left.
        {"second-hand", asset(12'000'000, 20, 5, 2, 2026), 3, 4'800'000, {2'400'000, 2'400'000, 2'400'000}},
        // Received second-hand without its wear: the last year of the shortened life takes the rest.
        {"second-hand, no wear received", asset(12'000'000, 20, 5, 3, 2026), 2, 0, {2'400'000, 9'600'000}},
        {"whole đồng",
         asset(1'234'567, 12.5, 8, 0, 2026),
         8,
         0,
         {154'321, 154'321, 154'321, 154'321, 154'321, 154'321, 154'321, 154'320}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<WearYear> years = ledger(c.asset, c.years, c.opening);
        EXPECT_EQ(wears(years), c.expected);
        EXPECT_EQ(years.last().accumulated, c.asset.cost);
        EXPECT_EQ(years.last().remaining, 0);
        // A year after the last: nothing left, still used.
        const WearYear after = wearOfYear(c.asset, c.asset.firstYear + c.years, years.last().accumulated);
        EXPECT_EQ(after.wear, 0);
        EXPECT_EQ(after.reason, NoWear::FullyWorn);
        EXPECT_EQ(after.remaining, 0);
    }
}

TEST(AnnualWear, NoWearWithItsReason)
{
    WearAsset broken = asset(20'000'000, 10, 10, 0, 2024);
    broken.broken = true;
    WearAsset special = asset(20'000'000, 10, 10, 0, 2024);
    special.special = true;
    const WearAsset later = asset(20'000'000, 10, 10, 0, 2027);
    struct Case {
        const char *what;
        WearAsset asset;
        double accumulatedBefore;
        NoWear reason;
        double remaining;
    };
    const QList<Case> cases = {
        {"broken and unusable", broken, 4'000'000, NoWear::Broken, 16'000'000},
        {"special", special, 0, NoWear::Special, 20'000'000},
        {"put in use in a later year", later, 0, NoWear::NotInUse, 20'000'000},
        {"fully worn, still used", asset(20'000'000, 10, 10, 0, 2010), 20'000'000, NoWear::FullyWorn, 0},
        // A ledger that somehow holds more than the cost never makes the remaining value negative.
        {"worn beyond its cost", asset(20'000'000, 10, 10, 0, 2010), 25'000'000, NoWear::FullyWorn, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WearYear y = wearOfYear(c.asset, 2026, c.accumulatedBefore);
        EXPECT_EQ(y.wear, 0);
        EXPECT_EQ(y.reason, c.reason);
        EXPECT_EQ(y.remaining, c.remaining);
        EXPECT_FALSE(noWearText(c.reason).isEmpty());
    }
    EXPECT_EQ(noWearText(NoWear::Broken), "Hư hỏng không sử dụng được");
}

TEST(AnnualWear, TheTransitionSpreadsWhatWasLeftOverTheNewLife)
{
    // In use since 2022 (four years used by 31/12/2025), 40 000 000 worn of 100 000 000; the new
    // life is 10 years: 60 000 000 over the 6 years left.
    WearAsset changed = asset(100'000'000, 8, 10, 0, 2022);
    changed.changedIn2026 = true;
    changed.accumulatedAt2025 = 40'000'000;
    double accumulated = 40'000'000;
    for (int year = 2026; year <= 2031; ++year) {
        const WearYear y = wearOfYear(changed, year, accumulated);
        EXPECT_EQ(y.wear, 10'000'000) << year;
        accumulated = y.accumulated;
    }
    EXPECT_EQ(accumulated, 100'000'000);

    // Already past the new life with 300 000 left at 31/12/2025: all of it in 2026.
    WearAsset past = asset(10'000'000, 20, 5, 0, 2018);
    past.changedIn2026 = true;
    past.accumulatedAt2025 = 9'700'000;
    const WearYear y = wearOfYear(past, 2026, 9'700'000);
    EXPECT_EQ(y.wear, 300'000);
    EXPECT_EQ(y.remaining, 0);

    // A third left over three years left, in whole đồng, the last year taking the rounding.
    WearAsset thirds = asset(10'000'000, 10, 7, 0, 2022);
    thirds.changedIn2026 = true;
    thirds.accumulatedAt2025 = 0;
    QList<double> got;
    accumulated = 0;
    for (int year = 2026; year <= 2028; ++year) {
        const WearYear w = wearOfYear(thirds, year, accumulated);
        got.append(w.wear);
        accumulated = w.accumulated;
    }
    EXPECT_EQ(got, (QList<double>{3'333'333, 3'333'333, 3'333'334}));
}

TEST(AnnualWear, TheFixedAssetTest)
{
    struct Case {
        const char *classCode;
        double cost;
        int life;
        bool fixed;
    };
    const QList<Case> cases = {
        {"0503", 10'000'000, 7, true},  {"0503", 9'999'999, 7, false}, // a tool: below the least cost
        {"0505", 50'000'000, 0, false}, // less than a year of life
        {"0104", 1'000'000, 25, true}, // a building whatever it costs
        {"07", 10'000'000, 1, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isFixedAsset(QString::fromLatin1(c.classCode), c.cost, c.life), c.fixed)
            << c.classCode << " " << c.cost << " " << c.life;
}

TEST(AnnualWear, TheSeededClassesSayTheyAreToBeChecked)
{
    const QList<WearClass> &classes = seedWearClasses();
    ASSERT_EQ(classes.size(), 14);
    for (const WearClass &c : classes) {
        EXPECT_TRUE(c.source.contains("cần đối chiếu với Phụ lục I")) << c.code.toStdString();
        EXPECT_EQ(c.fromYear, 2026);
        EXPECT_GT(c.lifeYears, 0);
    }
    EXPECT_EQ(classes[11].code, "0503");
    EXPECT_EQ(classes[11].lifeYears, 7);
    EXPECT_EQ(classes[11].ratePercent, 14.29);
}

} // namespace qlts::test
