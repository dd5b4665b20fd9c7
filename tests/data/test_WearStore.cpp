#include "test_sample_support.h"

#include "data/ConfigStore.h"
#include "data/WearStore.h"
#include "platform/Collation.h"
#include "platform/Database.h"
#include "support/AtOnce.h"

#include <QDate>
#include <QSet>
#include <cmath>

using namespace qlts;
using namespace qlts::test;

class WearStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        auto filled = fillSampleData(t->db(), smallSchool(7));
        ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    }
    // The ledger of a year as "code cost rate wear accumulated remaining reason", by code.
    QStringList ledger(int year)
    {
        return column(*t,
                      QStringLiteral("SELECT MaVT || ' ' || NguyenGia || ' ' || TyLe || ' ' || HaoMon || ' ' || "
                                     "LuyKe || ' ' || ConLai || ' ' || COALESCE(LyDo, '') FROM udeHaoMon "
                                     "WHERE Nam = ")
                          + QString::number(year) + QStringLiteral(" ORDER BY MaVT"));
    }
    QString closeError(int year)
    {
        auto r = closeWearYear(t->db(), year, QStringLiteral("ADMIN"));
        return r ? QString() : r.error().text;
    }
};
QLTS_ON_ALL_BACKENDS(WearStoreTest);

// On the "school" sample as the program makes it (its categories mapped to classes).
class SchoolWearTest : public WearStoreTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        auto filled = fillSampleData(t->db(), {sampleShape(SampleSize::School), 1, {}, {}});
        ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    }
};
QLTS_ON_ALL_BACKENDS(SchoolWearTest);

TEST_P(SchoolWearTest, TheLedgerHoldsEveryFixedAssetAtItsCostByCategory)
{
    const WearClose closed = valueOf(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")));
    ASSERT_GT(closed.rows, 20);
    EXPECT_GT(closed.wear, 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt(), closed.rows);

    // Every category of the sample maps to a class that is no building: the fixed assets are
    // those of at least 10 000 000 đ apiece, parts aside, less what was disposed of.
    const QString registerTotals = QStringLiteral(
        "SELECT vt.MaLoai, SUM(vt.GiaGoc * (vt.SoLuong - COALESCE((SELECT SUM(d.SoLuong) FROM udeThanhLyCT d"
        " WHERE d.MaVT = vt.MaVt), 0))) FROM udeVatTu vt WHERE vt.GiaGoc >= 10000000"
        " AND (vt.MaCT IS NULL OR vt.MaCT = '') AND vt.SoLuong - COALESCE((SELECT SUM(d.SoLuong)"
        " FROM udeThanhLyCT d WHERE d.MaVT = vt.MaVt), 0) > 0 GROUP BY vt.MaLoai ORDER BY vt.MaLoai");
    const QString ledgerTotals =
        QStringLiteral("SELECT vt.MaLoai, SUM(h.NguyenGia) FROM udeHaoMon h INNER JOIN udeVatTu vt ON vt.MaVt = h.MaVT"
                       " WHERE h.Nam = 2026 GROUP BY vt.MaLoai ORDER BY vt.MaLoai");
    const auto totals = [&](const QString &sql) {
        QStringList out;
        auto q = t->db().query(sql);
        while (q && q->next())
            out << q->value(0).toString() + " " + QString::number(std::round(q->value(1).toDouble()), 'f', 0);
        return out;
    };
    EXPECT_EQ(totals(ledgerTotals), totals(registerTotals));
    EXPECT_GE(totals(ledgerTotals).size(), 3);

    // Each row adds up, and nothing is below zero.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026 AND"
                                       " (ABS(LuyKe + ConLai - NguyenGia) > 0.5 OR HaoMon < 0 OR ConLai < 0)"))
                  .toInt(),
              0);
    EXPECT_EQ(valueOf(closedWearYears(t->db())), QList<int>{2026});
}

TEST_P(WearStoreTest, AClosedYearKeepsItsRowsUntilItIsReopened)
{
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    const QStringList before = ledger(2026);
    ASSERT_FALSE(before.isEmpty());

    // Another close of the same year (another seat's, say) is refused and writes nothing.
    EXPECT_EQ(closeError(2026), "Năm 2026 đã được khóa sổ hao mòn.");
    // A later change of the class table does not touch the closed year.
    t->exec(QStringLiteral("UPDATE udeLoaiTSCD SET TyLe = 50, SoNam = 2"));
    EXPECT_EQ(ledger(2026), before);

    // Reopened and closed again, the year takes the new rates.
    ASSERT_TRUE(reopenWearYear(t->db(), 2026, QStringLiteral("ADMIN")));
    EXPECT_TRUE(ledger(2026).isEmpty());
    EXPECT_TRUE(valueOf(closedWearYears(t->db())).isEmpty());
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    EXPECT_NE(ledger(2026), before);
    EXPECT_EQ(ledger(2026).size(), before.size());
    EXPECT_EQ(column(*t,
                     QStringLiteral("SELECT NguoiDung || ': ' || NoiDung FROM udeGiamSat"
                                    " WHERE NoiDung LIKE '%hao mòn năm 2026%' ORDER BY ID")),
              (QStringList{"ADMIN: Khóa sổ hao mòn năm 2026: " + QString::number(before.size()) + " tài sản cố định",
                           "ADMIN: Mở lại sổ hao mòn năm 2026",
                           "ADMIN: Khóa sổ hao mòn năm 2026: " + QString::number(before.size()) + " tài sản cố định"}));
}

TEST_P(WearStoreTest, TwoSeatsClosingTheSameYearAtOnceGiveOneLedger)
{
    const auto closing = [](const QString &user) {
        return [user](Database &db) {
            auto closed = closeWearYear(db, 2026, user);
            return closed ? QString() : closed.error().text;
        };
    };
    const QStringList outcome =
        outcomesAtOnce(t->db().settings(), closing(QStringLiteral("SEAT0")), closing(QStringLiteral("SEAT1")));
    EXPECT_EQ(outcome, (QStringList{QString(), QStringLiteral("Năm 2026 đã được khóa sổ hao mòn.")}));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt(),
              t->scalar(QStringLiteral("SELECT COUNT(DISTINCT MaVT) FROM udeHaoMon WHERE Nam = 2026")).toInt());
    EXPECT_GT(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt(), 20);
    EXPECT_EQ(valueOf(closedWearYears(t->db())), QList<int>{2026});
}

TEST_P(WearStoreTest, YearsCloseOneAfterTheOtherAndOnlyTheLastReopens)
{
    struct Case {
        int year;
        QString message; // empty: closes
    };
    const int thisYear = QDate::currentDate().year();
    const QList<Case> cases = {
        {1989, QStringLiteral("Năm khóa sổ hao mòn phải từ 1990 đến %1.").arg(thisYear)},
        {thisYear + 1, QStringLiteral("Năm khóa sổ hao mòn phải từ 1990 đến %1.").arg(thisYear)},
        {2024, {}},
        {2026, QStringLiteral("Khóa sổ hao mòn lần lượt từng năm: năm cần khóa sổ tiếp theo là 2025.")},
        {2025, {}},
        {2023, QStringLiteral("Đã khóa sổ hao mòn năm 2025: không khóa sổ lại năm 2023 trước đó.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(closeError(c.year), c.message) << c.year;
    EXPECT_EQ(valueOf(closedWearYears(t->db())), (QList<int>{2024, 2025}));

    // Each year goes on from the accumulated wear of the year before.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon a INNER JOIN udeHaoMon b"
                                       " ON b.MaVT = a.MaVT AND b.Nam = 2025 WHERE a.Nam = 2024"
                                       " AND ABS(a.LuyKe + b.HaoMon - b.LuyKe) > 0.5"))
                  .toInt(),
              0);

    const Status early = reopenWearYear(t->db(), 2024, QStringLiteral("ADMIN"));
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().text, "Chỉ mở lại được năm khóa sổ sau cùng (năm 2025).");
    EXPECT_GT(ledger(2024).size(), 0);
    ASSERT_TRUE(reopenWearYear(t->db(), 2025, QStringLiteral("ADMIN")));
    EXPECT_EQ(valueOf(closedWearYears(t->db())), QList<int>{2024});
}

TEST_P(WearStoreTest, TheListingsOfAClosedYearAndTheTools)
{
    EXPECT_TRUE(valueOf(wearLedger(t->db(), 2026)).isEmpty());
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    const QList<WearLedgerRow> rows = valueOf(wearLedger(t->db(), 2026));
    ASSERT_EQ(rows.size(), t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt());
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const WearLedgerRow &a = rows[i - 1], &b = rows[i];
        EXPECT_TRUE(a.classCode < b.classCode || (a.classCode == b.classCode && compareNames(a.name, b.name) <= 0))
            << a.name.toStdString() << " / " << b.name.toStdString();
    }
    EXPECT_EQ(rows.first().className.isEmpty(), false);
    EXPECT_FALSE(rows.first().name.isEmpty());

    // Fully worn and still used: nothing left, the reason said; the rest of the ledger still has value.
    const QList<WearLedgerRow> past = valueOf(wearLedger(t->db(), 2026, WearListing::PastLife));
    ASSERT_FALSE(past.isEmpty());
    ASSERT_LT(past.size(), rows.size());
    for (const WearLedgerRow &r : past) {
        EXPECT_EQ(r.remaining, 0) << r.asset.toStdString();
        EXPECT_EQ(r.accumulated, r.cost) << r.asset.toStdString();
    }

    // The tools: of a class, under 10 000 000 đ apiece, none of them in the ledger.
    const QList<WearLedgerRow> tools = valueOf(belowFixedAssetTest(t->db()));
    ASSERT_FALSE(tools.isEmpty());
    QSet<QString> inLedger;
    for (const WearLedgerRow &r : rows)
        inLedger.insert(r.asset);
    for (const WearLedgerRow &r : tools) {
        EXPECT_LT(r.cost, 10'000'000) << r.asset.toStdString();
        EXPECT_FALSE(r.className.isEmpty());
        EXPECT_FALSE(inLedger.contains(r.asset)) << r.asset.toStdString();
    }
}

// A class whose life and rate the 2023 table gave otherwise (kept as a row from 2023): from 2026
// what was left at 31/12/2025 spreads over the years of the new life still to come, whether the
// years before were closed or are worn afresh; an asset past the new life takes all of it in 2026.
// A class the new table left as it was goes on as before.
TEST_P(WearStoreTest, TheTransitionYearSpreadsWhatTheOldTableLeft)
{
    t->exec(QStringLiteral("INSERT INTO udeLoaiTSCD (Ma, Ten, SoNam, TyLe, TuNam, NguonGoc)"
                           " SELECT Ma, Ten, 5, 20, 2023, 'Thông tư 23/2023/TT-BTC' FROM udeLoaiTSCD WHERE Ma = '0503'"));
    t->exec(QStringLiteral("INSERT INTO udeLoaiTSCD (Ma, Ten, SoNam, TyLe, TuNam, NguonGoc)"
                           " SELECT Ma, Ten, 10, 10, 2023, 'Thông tư 23/2023/TT-BTC' FROM udeLoaiTSCD WHERE Ma = '0501'"));
    const QStringList codes = column(*t, QStringLiteral("SELECT MaVt FROM udeVatTu WHERE MaCT IS NULL OR MaCT = ''"
                                                        " ORDER BY MaVt"));
    ASSERT_GE(codes.size(), 2);
    const QString spread = codes[0], same = codes[1];
    const auto setAsset = [&](const QString &code, const char *wearClass, const char *inUse) {
        t->exec(QStringLiteral("DELETE FROM udeThanhLyCT WHERE MaVT = '%1'").arg(code));
        t->exec(QStringLiteral("UPDATE udeVatTu SET MaLoaiTSCD = '%1', GiaGoc = 100000000, SoLuong = 1,"
                               " SoNamDaDung = 0, DacThu = 0, NgaySD = '%2', NgayMua = '%2' WHERE MaVt = '%3'")
                    .arg(QLatin1String(wearClass), QLatin1String(inUse), code));
    };
    setAsset(spread, "0503", "2022-03-01"); // 4 years at 20 % by 2025: 20 000 000 left over 7 - 4 years
    setAsset(same, "0501", "2018-05-10"); // 10 years at 10 % in both tables
    const auto rowOf = [&](int year, const QString &code) {
        return t->scalar(QStringLiteral("SELECT HaoMon || ' ' || LuyKe || ' ' || ConLai FROM udeHaoMon"
                                        " WHERE Nam = %1 AND MaVT = '%2'")
                             .arg(year)
                             .arg(code))
            .toString();
    };
    const auto amounts = [](double wear, double accumulated) {
        return QStringList{QString::number(wear, 'f', 0), QString::number(accumulated, 'f', 0),
                           QString::number(100'000'000 - accumulated, 'f', 0)};
    };
    const auto split = [](const QString &row) {
        QStringList out;
        for (const QString &part : row.split(QLatin1Char(' ')))
            out << QString::number(part.toDouble(), 'f', 0);
        return out;
    };

    // Closed year after year from 2025.
    ASSERT_TRUE(closeWearYear(t->db(), 2025, QStringLiteral("ADMIN")).ok());
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    EXPECT_EQ(split(rowOf(2025, spread)), amounts(20'000'000, 80'000'000));
    EXPECT_EQ(split(rowOf(2026, spread)), amounts(6'666'667, 86'666'667));
    EXPECT_EQ(split(rowOf(2025, same)), amounts(10'000'000, 80'000'000));
    EXPECT_EQ(split(rowOf(2026, same)), amounts(10'000'000, 90'000'000));

    // The same years worn afresh by a first close of 2026 give the same rows.
    const QString closed2026 = rowOf(2026, spread);
    ASSERT_TRUE(reopenWearYear(t->db(), 2026, QStringLiteral("ADMIN")));
    ASSERT_TRUE(reopenWearYear(t->db(), 2025, QStringLiteral("ADMIN")));
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    EXPECT_EQ(split(rowOf(2026, spread)), split(closed2026));

    // Past the new life by 2025: what was left is all worn in 2026.
    ASSERT_TRUE(reopenWearYear(t->db(), 2026, QStringLiteral("ADMIN")));
    t->exec(QStringLiteral("UPDATE udeLoaiTSCD SET SoNam = 20, TyLe = 5 WHERE Ma = '0501' AND TuNam = 2023"));
    t->exec(QStringLiteral("UPDATE udeVatTu SET NgaySD = '2014-01-01', NgayMua = '2014-01-01' WHERE MaVt = '%1'")
                .arg(same));
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    // 2014–2025: 12 years at 5 %, 60 000 000; the new life of 10 years is over: 40 000 000 in 2026.
    EXPECT_EQ(split(rowOf(2026, same)), amounts(40'000'000, 100'000'000));
}

// "Hao mòn tính cả năm ngay năm đầu": on (the default) an asset put in use during the year takes a
// full year's wear that December; off, its wear starts the year after. A special asset, a broken
// one and one used for years before it came follow their own rules whatever the setting.
TEST_P(WearStoreTest, TheFirstYearSettingSpecialAssetsAndYearsUsedBefore)
{
    const QStringList codes = column(*t, QStringLiteral("SELECT MaVt FROM udeVatTu WHERE MaCT IS NULL OR MaCT = ''"
                                                        " ORDER BY MaVt"));
    ASSERT_GE(codes.size(), 4);
    const auto setAsset = [&](const QString &code, const char *inUse, int yearsUsed, int special) {
        t->exec(QStringLiteral("DELETE FROM udeThanhLyCT WHERE MaVT = '%1'").arg(code));
        t->exec(QStringLiteral("UPDATE udeVatTu SET MaLoaiTSCD = '0505', GiaGoc = 50000000, SoLuong = 1,"
                               " SoNamDaDung = %1, DacThu = %2, NgaySD = '%3', NgayMua = '%3' WHERE MaVt = '%4'")
                    .arg(yearsUsed)
                    .arg(special)
                    .arg(QLatin1String(inUse), code));
    };
    setAsset(codes[0], "2026-11-20", 0, 0); // new this year
    setAsset(codes[1], "2024-02-01", 3, 0); // 5 years at 20 %, 3 used before: 2024 and 2025 are its last
    setAsset(codes[2], "2024-02-01", 0, 1); // special
    setAsset(codes[3], "2024-02-01", 0, 0);
    t->exec(QStringLiteral("UPDATE udeVatTu SET HuHong = 1 WHERE MaVt = '%1'").arg(codes[3])); // broken
    const auto row = [&](const QString &code) {
        return t->scalar(QStringLiteral("SELECT HaoMon || ' ' || COALESCE(LyDo, '') FROM udeHaoMon"
                                        " WHERE Nam = 2026 AND MaVT = '%1'")
                             .arg(code))
            .toString();
    };
    const auto wearOf = [&](const QString &code) { return row(code).section(QLatin1Char(' '), 0, 0).toDouble(); };
    const auto reasonOf = [&](const QString &code) { return row(code).section(QLatin1Char(' '), 1); };

    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    EXPECT_EQ(wearOf(codes[0]), 10'000'000);
    EXPECT_EQ(wearOf(codes[1]), 0);
    EXPECT_EQ(reasonOf(codes[1]), QStringLiteral("Đã hao mòn hết, vẫn còn sử dụng"));
    EXPECT_EQ(wearOf(codes[2]), 0);
    EXPECT_EQ(reasonOf(codes[2]), QStringLiteral("Tài sản đặc thù"));
    EXPECT_EQ(wearOf(codes[3]), 0);
    EXPECT_EQ(reasonOf(codes[3]), QStringLiteral("Hư hỏng không sử dụng được"));
    // Worn in 2024 and 2025 before it broke: the ledger keeps what was worn and what is left.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT LuyKe FROM udeHaoMon WHERE Nam = 2026 AND MaVT = '%1'").arg(codes[3]))
                  .toDouble(),
              20'000'000);

    ASSERT_TRUE(reopenWearYear(t->db(), 2026, QStringLiteral("ADMIN")));
    ASSERT_TRUE(configSet(t->db(), QString::fromLatin1(FullFirstYearKey), QStringLiteral("0")));
    ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
    EXPECT_EQ(wearOf(codes[0]), 0);
    EXPECT_EQ(reasonOf(codes[0]), QStringLiteral("Chưa đưa vào sử dụng"));
    // Started in 2025 now: its last year of life (3 + 2) is 2026, which takes what is left.
    EXPECT_EQ(wearOf(codes[1]), 40'000'000);
}
