/*
 * Tests the depreciation rules as pure functions (monthCount, depreciationStart, remainingValue),
 * then the same figures read from a registered asset, the kybTinhKhauHao calculator window and the
 * register tool that opens it. The stored setting khauhao picks the start date. "0" takes the
 * purchase date, falling back to the in-use date, and "1" takes only the in-use date; tests switch
 * it through configSet to cover both. The calculator shows amounts as text with spaced thousands
 * and a trailing Đ, prefixed by "~ " where they are estimates.
 */
#include "AssetFixture.h"

#include "assets/Depreciation.h"
#include "assets/kybTinhKhauHao.h"
#include "data/ConfigStore.h"
#include "grid/zxControls.h"

#include <QLabel>
#include <QLineEdit>

namespace qlts::test {

TEST(MonthCount, CountsMonthBoundariesAndIgnoresDays)
{
    struct Case {
        QDate from, to;
        int months;
    };
    // The cases fit (to.year − from.year) × 12 + (to.month − from.month), with days ignored. 31
    // Jan to 1 Feb gives 1, 1 May 2021 back to 30 Nov 2020 gives −12 + 6 = −6, and an invalid date
    // gives 0.
    const QList<Case> cases = {
        {{2020, 1, 31}, {2020, 2, 1}, 1},
        {{2020, 1, 1}, {2020, 1, 31}, 0},
        {{2020, 3, 15}, {2025, 3, 15}, 60},
        {{2021, 5, 1}, {2020, 11, 30}, -6},
        {{}, {2020, 1, 1}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monthCount(c.from, c.to), c.months)
            << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
}

TEST(DepreciationStart, PurchaseDateOnlyWhenTheSettingSaysSo)
{
    const QDate bought(2020, 3, 15), used(2020, 6, 1);
    // With "0" the purchase date wins and an empty one falls back to the in-use date; with "1"
    // only the in-use date counts, so without it the start is invalid.
    EXPECT_EQ(depreciationStart(bought, used, QStringLiteral("0")), bought);
    EXPECT_EQ(depreciationStart(QDate(), used, QStringLiteral("0")), used);
    EXPECT_EQ(depreciationStart(bought, used, QStringLiteral("1")), used);
    EXPECT_FALSE(depreciationStart(bought, QDate(), QStringLiteral("1")).isValid());
}

// Straight line month by month from the start, and nothing below zero once the life is over.
TEST(RemainingValueRule, StraightLineStoppingAtZero)
{
    const QDate start(2020, 3, 15);
    struct Case {
        double rate;
        double cost;
        QDate on;
        std::optional<double> percent;
        std::optional<double> value;
    };
    // Percent left is 100 − months × rate, and value is cost × percent / 100. From 2020-03-15, 24
    // months gives 100 − 40.08 = 59.92 and 7 190 400, and 58 months gives 100 − 96.86 = 3.14 and
    // 376 800. At 66 months the result would be −10.22 and is held at 0. A zero rate or a zero
    // cost gives no figure at all rather than 100.
    const Case cases[] = {
        {1.67, 12000000, QDate(2022, 3, 2), 59.92, 7190400}, // 24 months
        {1.67, 12000000, QDate(2020, 3, 31), 100, 12000000}, // the start month
        {1.67, 12000000, QDate(2025, 1, 1), 3.14, 376800}, // 58 months
        {1.67, 12000000, QDate(2025, 9, 1), 0, 0}, // 66 months, past the end of life
        {2.5, 1000000, QDate(2050, 1, 1), 0, 0},
        {0, 12000000, QDate(2022, 3, 2), std::nullopt, std::nullopt},
        {1.67, 0, QDate(2022, 3, 2), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const Remaining r = remainingValue(c.rate, c.cost, start, c.on);
        SCOPED_TRACE(c.on.toString(Qt::ISODate).toStdString() + " rate " + std::to_string(c.rate));
        ASSERT_EQ(r.percent.has_value(), c.percent.has_value());
        ASSERT_EQ(r.value.has_value(), c.value.has_value());
        if (!c.percent)
            continue;
        EXPECT_NEAR(*r.percent, *c.percent, 1e-9);
        EXPECT_NEAR(*r.value, *c.value, 1e-6);
    }
    // Kept on old voucher lines below zero: shown as nothing left.
    EXPECT_EQ(remainingShown(std::optional<double>(-54)), std::optional<double>(0));
    EXPECT_EQ(remainingShown(std::optional<double>(-1372111)), std::optional<double>(0));
    EXPECT_EQ(remainingShown(std::optional<double>(12.5)), std::optional<double>(12.5));
    EXPECT_EQ(remainingShown(std::optional<double>()), std::optional<double>());
}

using DepreciationTest = AssetTest;

TEST_P(DepreciationTest, RemainingValueOfARegisteredAsset)
{
    // Bought exactly 24 months before today, so with rate 1.67 the figures match the 24-month case
    // above on whatever day the test runs.
    const QDate bought = QDate::currentDate().addMonths(-24);
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 12000000,
             bought.toString(Qt::ISODate));
    t->exec(QStringLiteral("UPDATE udeVatTu SET KhauHao = 1.67"));
    Remaining r = remainingValue(QStringLiteral("A01"));
    ASSERT_TRUE(r.percent && r.value);
    EXPECT_NEAR(*r.percent, 59.92, 1e-9);
    EXPECT_NEAR(*r.value, 7190400, 1e-6);
    // An unknown code gives no percent.
    EXPECT_FALSE(remainingValue(QStringLiteral("NONE")).percent);

    // Counting from the in-use date, which this asset lacks: nothing is written off yet.
    ASSERT_TRUE(configSet(QStringLiteral("khauhao"), QStringLiteral("1")).ok());
    r = remainingValue(QStringLiteral("A01"));
    EXPECT_NEAR(*r.percent, 100, 1e-9);
    EXPECT_NEAR(*r.value, 12000000, 1e-6);
}

TEST_P(DepreciationTest, CalculatorRatesAndValueLeft)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 12000000,
             QStringLiteral("2020-03-15"));
    t->exec(QStringLiteral("UPDATE udeVatTu SET SoHieu = 'SN9', DonViCC = 'Công ty An Phát'"));
    // vatTu fills the labels from the asset. The heading is in capitals, the start caption names
    // the purchase date under the default setting, and the end-of-life box starts at today.
    kybTinhKhauHao calc;
    calc.vatTu(QStringLiteral("A01"));
    EXPECT_EQ(calc.heading()->text(), QStringLiteral("MÁY CHIẾU"));
    EXPECT_EQ(calc.serialLabel()->text(), QStringLiteral("SN9"));
    EXPECT_EQ(calc.supplierLabel()->text(), QStringLiteral("Công ty An Phát"));
    EXPECT_EQ(calc.startCaption()->text(), QStringLiteral("Ngày mua:"));
    EXPECT_EQ(calc.startLabel()->text(), QStringLiteral("15/03/2020"));
    EXPECT_EQ(calc.endOfLifeBox()->dateText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    // End of life is 60 months after purchase, so 100 / 60 rounds to 1.67 a month and 20.00 a
    // year. The monthly amount is 1.67 % of 12 000 000 = 200 400, and the yearly one 20 % = 2 400
    // 000.
    calc.endOfLifeBox()->setDateText(QStringLiteral("15/03/2025"));
    calc.tinhKhauHao();
    EXPECT_EQ(calc.monthlyBox()->text(), QStringLiteral("1.67"));
    EXPECT_EQ(calc.yearlyBox()->text(), QStringLiteral("20.00"));
    EXPECT_EQ(calc.monthlyAmount()->text(), QStringLiteral("~ 200 400Đ"));
    EXPECT_EQ(calc.yearlyAmount()->text(), QStringLiteral("~ 2 400 000Đ"));

    // 02/03/2022 is the 24-month case again: 59.92 % of cost.
    calc.calculationDateBox()->setDateText(QStringLiteral("02/03/2022"));
    calc.tinhCon();
    EXPECT_EQ(calc.costLabel()->text(), QStringLiteral("12 000 000Đ"));
    EXPECT_EQ(calc.remainingLabel()->text(), QStringLiteral("~ 7 190 400Đ"));

    // A rate typed by the user counts as typed; past the end of life nothing is left, not less.
    calc.monthlyBox()->setText(QStringLiteral("2.5"));
    // 48 months at 2.5 would be −20 %, shown as 0.
    calc.calculationDateBox()->setDateText(QStringLiteral("15/03/2024"));
    calc.tinhCon();
    EXPECT_EQ(calc.remainingLabel()->text(), QStringLiteral("~ 0Đ"));
}

TEST_P(DepreciationTest, CalculatorWithoutAStartDateGivesZeroRates)
{
    // With "1" and no in-use date the start label stays empty, so no months can be counted: both
    // rates read 0.00 and the full cost remains.
    ASSERT_TRUE(configSet(QStringLiteral("khauhao"), QStringLiteral("1")).ok());
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 12000000,
             QStringLiteral("2020-03-15"));
    kybTinhKhauHao calc;
    calc.vatTu(QStringLiteral("A01"));
    EXPECT_EQ(calc.startCaption()->text(), QStringLiteral("Ngày sử dụng:"));
    EXPECT_EQ(calc.startLabel()->text(), QString());
    calc.endOfLifeBox()->setDateText(QStringLiteral("15/03/2025"));
    calc.tinhKhauHao();
    EXPECT_EQ(calc.monthlyBox()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(calc.yearlyBox()->text(), QStringLiteral("0.00"));
    calc.tinhCon();
    EXPECT_EQ(calc.remainingLabel()->text(), QStringLiteral("~ 12 000 000Đ"));
}

TEST_P(DepreciationTest, RegisterOpensTheCalculatorOnTheCurrentAsset)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 12000000,
             QStringLiteral("2020-03-15"));
    auto w = openRegister(QString::number(branch1));
    w->grid()->selectCell(1, frmKho::ColName);
    // The "xem" tool opens and shows the calculator on the current row's asset; the test deletes
    // that window itself afterwards.
    w->doToolBar(QStringLiteral("xem"), false);
    ASSERT_NE(w->calculator(), nullptr);
    EXPECT_EQ(w->calculator()->codeLabel()->text(), QStringLiteral("A01"));
    EXPECT_TRUE(w->calculator()->isVisible());
    delete w->calculator();
}

QLTS_ON_ALL_BACKENDS(DepreciationTest);

} // namespace qlts::test
