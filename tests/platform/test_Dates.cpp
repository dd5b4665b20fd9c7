/*
 * Checks that parseDate accepts only two forms: day-first typed dates with '/', '-' or '.' between
 * the parts, and ISO stored dates with or without a time. It refuses impossible days, years before
 * 1753, mixed separators, extra text and other scripts' digits. Each table row runs as its own
 * case of a parameterised suite. The later tests check that the typed and stored parsers each
 * accept only their own form, that the QVariant readers give dates, and that formatDate output
 * parses back.
 */
#include "platform/Dates.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

struct DateCase {
    const char *text;
    QDate expected; // invalid: refused
};

// Lets gtest name a failing row by its input text.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class DateParsing : public ::testing::TestWithParam<DateCase> { };

// Outer spaces are trimmed (" 05/03/2024 " passes), but any other text before or after the date
// refuses it. A string of spaces alone is refused.
const DateCase Cases[] = {
    // typed: day first, one or two digits, '/', '-' or '.' between the parts
    {"15/03/2024", QDate(2024, 3, 15)},
    {"5/3/2024", QDate(2024, 3, 5)},
    {" 05/03/2024 ", QDate(2024, 3, 5)},
    {"15-03-2024", QDate(2024, 3, 15)},
    {"15.3.2024", QDate(2024, 3, 15)},
    {"29/02/2024", QDate(2024, 2, 29)}, // leap year
    {"29/02/2000", QDate(2000, 2, 29)}, // leap year (divisible by 400)
    {"31/12/1753", QDate(1753, 12, 31)},
    // two-digit years: 00-49 this century, 50-99 the last
    {"15/03/24", QDate(2024, 3, 15)},
    {"1/1/00", QDate(2000, 1, 1)},
    {"31/12/49", QDate(2049, 12, 31)},
    {"1/1/50", QDate(1950, 1, 1)},
    {"7.8.99", QDate(1999, 8, 7)},
    // stored: ISO date, with or without a time
    {"2024-03-15", QDate(2024, 3, 15)},
    {"2024-03-15 10:20:30", QDate(2024, 3, 15)},
    {"2024-03-15T10:20:30.123", QDate(2024, 3, 15)},
    {"2024-03-15 10:20", QDate(2024, 3, 15)},
    // refused
    {"29/02/2023", {}}, // common year
    {"29/02/1900", {}}, // common year (divisible by 100)
    {"31/04/2024", {}},
    {"32/01/2024", {}},
    {"15/13/2024", {}},
    {"0/1/2024", {}},
    {"15/03/224", {}}, // three-digit year
    {"15/03/02024", {}},
    {"15/03/1752", {}}, // before SQL Server's first date
    {"15/03-2024", {}}, // mixed separators
    {"15 03 2024", {}},
    {"15/03", {}},
    {"15/03/2024x", {}},
    {"2024-3-15", {}},
    {"2024-02-30", {}},
    {"2024-03-15 25:00:00", {}},
    {"2024-03-15garbage", {}},
    {"ngày 15/03/2024", {}},
    {"", {}},
    {"   ", {}},
    {"١٥/٠٣/٢٠٢٤", {}}, // digits of another script
};

} // namespace

TEST_P(DateParsing, AcceptsRealDatesInTheKnownFormsOnly)
{
    const DateCase &c = GetParam();
    // fromUtf8 is needed because the table holds UTF-8 text, including the Vietnamese prefix and
    // the row of other-script digits.
    EXPECT_EQ(parseDate(QString::fromUtf8(c.text)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateParsing, ::testing::ValuesIn(Cases));

// Each narrower parser refuses the other form. parseStoredDate drops the time part but still
// refuses 30 February.
TEST(Dates, TypedAndStoredFormsAreReadByTheirOwnParsersOnly)
{
    EXPECT_EQ(parseTypedDate(u"15/03/2024"), QDate(2024, 3, 15));
    EXPECT_FALSE(parseTypedDate(u"2024-03-15").isValid());
    EXPECT_EQ(parseStoredDateTime(u"2024-03-15 10:20:30"), QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
    EXPECT_FALSE(parseStoredDateTime(u"15/03/2024").isValid());
    EXPECT_EQ(parseStoredDate(u"2024-03-15 10:20:30"), QDate(2024, 3, 15));
    EXPECT_FALSE(parseStoredDate(u"2024-02-30").isValid());
}

// A QDate or QDateTime value is taken as it is, and an ISO string is parsed. An invalid QVariant,
// a null string and an integer all give an invalid date.
TEST(Dates, DriverValuesOfEveryKindGiveTheirDate)
{
    const QDateTime at(QDate(2024, 3, 15), QTime(8, 30));
    EXPECT_EQ(storedDate(QVariant(QDate(2024, 3, 15))), QDate(2024, 3, 15));
    EXPECT_EQ(storedDateTime(QVariant(at)), at);
    EXPECT_EQ(storedDateTime(QVariant(QStringLiteral("2024-03-15 08:30:00"))), at);
    EXPECT_EQ(storedDate(QVariant(QStringLiteral("2024-03-15"))), QDate(2024, 3, 15));
    EXPECT_FALSE(storedDate(QVariant()).isValid());
    EXPECT_FALSE(storedDate(QVariant(QMetaType(QMetaType::QString))).isValid());
    EXPECT_FALSE(storedDate(QVariant(42)).isValid());
}

// The round trip uses 2049, so the four-digit year formatDate writes parses back to the same year.
TEST(Dates, FormatIsDayMonthYearWithLeadingZeros)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formatDate(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
    EXPECT_EQ(formatDate(QDate()), QString());
    EXPECT_EQ(parseDate(formatDate(QDate(2049, 1, 2))), QDate(2049, 1, 2));
}
