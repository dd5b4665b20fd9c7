#include "support/TestSession.h"

#include "platform/Collation.h"
#include "platform/Dialect.h"

#include <algorithm>

using namespace qlts;
using namespace qlts::test;

namespace {

// Names as a school's register holds them, in the order a Vietnamese reader looks them up.
const QStringList VietnameseOrder{
    QStringLiteral("An toàn"),        QStringLiteral("Ấm đun nước"),       QStringLiteral("Bàn ghế"),
    QStringLiteral("Dao"),            QStringLiteral("Đơn vị tính"),       QStringLiteral("Máy in"),
    QStringLiteral("máy tính"),       QStringLiteral("Máy tính để bàn"),   QStringLiteral("Máy tính xách tay"),
    QStringLiteral("Ổ cắm"),          QStringLiteral("Ơ"),                 QStringLiteral("Tình trạng"),
    QStringLiteral("Tủ"),             QStringLiteral("Ưu tiên"),           QStringLiteral("Xe"),
};

} // namespace

TEST(NameOrder, VietnameseLettersAndTonesInDictionaryOrder)
{
    QStringList shuffled = VietnameseOrder;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(), [](const QString &a, const QString &b) { return namesInOrder(a, b); });
    EXPECT_EQ(shuffled, VietnameseOrder);
    // Case is ignored for the order, yet two names equal but for case keep one fixed order.
    EXPECT_LT(compareNames(QStringLiteral("máy"), QStringLiteral("MÁY TÍNH")), 0);
    EXPECT_NE(compareNames(QStringLiteral("Máy"), QStringLiteral("máy")), 0);
    EXPECT_EQ(compareNames(QStringLiteral("Máy"), QStringLiteral("Máy")), 0);
}

class NameOrderTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(NameOrderTest);

// The statements' order by name is the program's own, on every backend.
TEST_P(NameOrderTest, StatementsOrderNamesAsTheProgramDoes)
{
    int code = 0;
    for (auto it = VietnameseOrder.crbegin(); it != VietnameseOrder.crend(); ++it)
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong) VALUES (?, ?, 1)"),
                {QStringLiteral("VT%1").arg(++code), *it});
    const auto read = t->db().rows(QStringLiteral("SELECT TenVT FROM udeVatTu ORDER BY ")
                                       + t->db().dialect().orderByName(QStringLiteral("TenVT")),
                                   {}, [](const QSqlQuery &q) { return q.value(0).toString(); });
    ASSERT_TRUE(read.ok()) << read.error().text.toStdString();
    EXPECT_EQ(QStringList(*read), VietnameseOrder);
}
