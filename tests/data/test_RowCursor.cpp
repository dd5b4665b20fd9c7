#include "support/TestSession.h"

#include "platform/Dates.h"
#include "platform/RowCursor.h"

using namespace qlts;
using namespace qlts::test;

class RowCursorTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(RowCursorTest);

// The cursor reads what a query reads: numbers, texts in Vietnamese, empty texts and NULLs, dates,
// with values bound as a query binds them.
TEST_P(RowCursorTest, ValuesReadAsAQueryReadsThem)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong, GiaGoc, NgayMua, GhiChu, SoHieu)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("MT01"), QStringLiteral("Máy tính Đông Á"), 3, 1250000.5, QDate(2024, 2, 29),
             QStringLiteral(""), QVariant()});
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong) VALUES ('MT02', 'Bàn', 1)"));
    const QString sql = QStringLiteral("SELECT ID, MaVt, TenVT, SoLuong, GiaGoc, NgayMua, GhiChu, SoHieu FROM udeVatTu"
                                       " WHERE TenVT LIKE ? AND SoLuong > ? AND NgayMua = ? ORDER BY ID");
    const QVariantList params{QStringLiteral("Máy%"), 2, QDate(2024, 2, 29)};

    auto rows = t->db().cursor(sql, params);
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
    auto q = t->db().query(sql, params);
    ASSERT_TRUE(q.ok());
    ASSERT_TRUE(q->next());
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->integer(0), q->value(0).toLongLong());
    EXPECT_EQ(rows->text(1), QStringLiteral("MT01"));
    EXPECT_EQ(rows->text(2), QStringLiteral("Máy tính Đông Á"));
    EXPECT_EQ(rows->utf8(2), QStringLiteral("Máy tính Đông Á").toUtf8());
    EXPECT_EQ(rows->number(3), 3);
    EXPECT_EQ(rows->integer(3), 3);
    EXPECT_EQ(rows->number(4), 1250000.5);
    EXPECT_EQ(rows->date(5), QDate(2024, 2, 29));
    EXPECT_EQ(rows->date(5), storedDate(q->value(5)));
    EXPECT_FALSE(rows->isNull(6));
    EXPECT_TRUE(rows->text(6).isEmpty());
    EXPECT_TRUE(rows->isNull(7));
    EXPECT_EQ(rows->text(7), QString());
    EXPECT_EQ(rows->number(7), 0);
    EXPECT_FALSE(rows->date(7).isValid());
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->status().ok());
}

TEST_P(RowCursorTest, AStatementTheDatabaseRefusesIsAnError)
{
    auto rows = t->db().cursor(QStringLiteral("SELECT NoSuchColumn FROM udeVatTu"));
    ASSERT_FALSE(rows.ok());
    EXPECT_FALSE(rows.error().text.isEmpty());
}

// A list cut short by a failure on the way is reported, not taken for the whole list: the fourth
// row's value cannot be computed (the absolute value of the smallest 64-bit integer).
TEST_P(RowCursorTest, AFailureWhileReadingIsReportedAfterTheRowsBeforeIt)
{
    for (int i = 1; i <= 5; ++i)
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT) VALUES (?, 'x')"), {QStringLiteral("T%1").arg(i)});
    auto rows = t->db().cursor(
        QStringLiteral("SELECT CASE WHEN MaVt < 'T4' THEN 1 ELSE abs(ID - ID - 9223372036854775807 - 1) END"
                       " FROM udeVatTu ORDER BY MaVt"));
    if (!rows) {
        // A server reads the whole result at once: the failure comes with the statement.
        EXPECT_NE(GetParam(), Backend::Sqlite);
        EXPECT_FALSE(rows.error().text.isEmpty());
        return;
    }
    int read = 0;
    while (rows->next())
        ++read;
    EXPECT_EQ(read, 3);
    ASSERT_FALSE(rows->status().ok());
    EXPECT_FALSE(rows->status().error().text.isEmpty());
}
