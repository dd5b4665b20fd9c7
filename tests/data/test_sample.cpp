/*
 * Exercises fillSampleData on a new database of each backend. It checks that the rows written
 * match both the returned SampleCounts and the requested SampleShape, and that replaying the
 * vouchers in date order never takes a holder below zero or the store past what it owns. It also
 * checks that the stored voucher counters continue after the last sample voucher and that a
 * database already holding assets is refused. Finally it checks that the same seed gives the same
 * content and another seed does not, comparing whole databases through the single hash
 * contentDigest builds.
 */
#include "test_sample_support.h"

#include "data/ConfigStore.h"
#include "data/Quantities.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace qlts;
using namespace qlts::test;

namespace {

// Every row of the tables a sample writes, in key order, as one digest.
QByteArray contentDigest(TestSession &t)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table :
         {"udeTochuc", "udeTieuThuc", "udeDonvi", "udeNganh", "udeLop", "udeHoSoGV", "udeHoSoSV", "udeVatTu",
          "udeCapPhat", "udeCapPhatCT", "udeSua", "udeThanhLy", "udeThanhLyCT", "InMaVach", "udeGiamSat"}) {
        // ORDER BY 1 sorts each table on its first column, so the digest does not depend on the
        // order the backend returns rows in.
        auto q = t.db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        EXPECT_TRUE(q.ok()) << table;
        // q && skips a table whose query failed; the EXPECT above has already recorded the
        // failure.
        while (q && q->next()) {
            // Each value goes in as UTF-8 text followed by a tab, so adjacent values cannot run
            // together: 'ab','c' and 'a','bc' hash differently.
            for (int c = 0; c < q->record().count(); ++c)
                hash.addData(q->value(c).toString().toUtf8() + '\t');
        }
    }
    return hash.result();
}

} // namespace

// DbTest supplies t, a session on a new database; QLTS_ON_ALL_BACKENDS instantiates each TEST_P
// once per backend.
class SampleDataTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(SampleDataTest);

TEST_P(SampleDataTest, SmallSchoolHasEveryKindOfRowAndCountsWhatItWrote)
{
    auto filled = fillSampleData(t->db(), smallSchool(1));
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    const SampleCounts &n = filled.value();
    const SampleShape shape = sampleShape(SampleSize::Small);
    // Assets, people, repairs, labels and log rows are written exactly as shaped; vouchers and
    // their lines are checked against the returned counts and a floor.
    EXPECT_EQ(n.assets, shape.assets);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), shape.assets);
    EXPECT_EQ(t->count(QStringLiteral("udeHoSoGV")), shape.staff + 1); // and ADMIN
    EXPECT_EQ(t->count(QStringLiteral("udeHoSoSV")), shape.students);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), n.vouchers);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhatCT")), n.voucherLines);
    EXPECT_EQ(t->count(QStringLiteral("udeSua")), shape.repairs);
    EXPECT_EQ(t->count(QStringLiteral("udeThanhLyCT")), n.disposalLines);
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), shape.labels);
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat")), shape.logRows);
    // Movements come close to what was asked; recalls, which may only take back what is held, may
    // leave a few lines out.
    EXPECT_GE(n.vouchers, shape.vouchers * 9 / 10);
    // Integer division: a shape of 1000 vouchers or lines needs at least 900.
    EXPECT_GE(n.voucherLines, shape.voucherLines * 9 / 10);
    // At least one recall (isCapPhat = 0), and at least one voucher of each Loai 0, 1 and 2.
    EXPECT_GT(t->count(QStringLiteral("udeCapPhat"), QStringLiteral("isCapPhat = 0")), 0);
    for (int loai : {0, 1, 2})
        EXPECT_GT(t->count(QStringLiteral("udeCapPhat"), QStringLiteral("Loai = ?"), {loai}), 0) << loai;
    EXPECT_GT(n.components, 0);
    // No component may name a parent code that is not in the register; NULL or empty MaCT means no
    // parent.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"),
                       QStringLiteral("MaCT IS NOT NULL AND MaCT <> '' AND MaCT NOT IN "
                                      "(SELECT MaVt FROM udeVatTu)")),
              0);
    // Every asset sits in a store branch, every staff member in a unit of the staff tree, every
    // student in a unit of the training tree.
    const struct {
        const char *sql;
        int loai;
    } placed[] = {{"SELECT MaDV FROM udeVatTu", 1},
                  {"SELECT MaDV FROM udeHoSoGV WHERE MaHS <> '0000000'", 2},
                  {"SELECT MaDV FROM udeHoSoSV", 3}};
    // loai 1 is the store tree, 2 the staff tree, 3 the training tree; macha > 0 leaves out each
    // tree's root, so nothing may be placed on a root. The administrator '0000000' is left out of
    // the staff check.
    for (const auto &p : placed) {
        const QStringList nodes =
            column(*t, QStringLiteral("SELECT id FROM udeTochuc WHERE loai = ? AND macha > 0"), {p.loai});
        for (const QString &unit : column(*t, QString::fromLatin1(p.sql)))
            ASSERT_TRUE(nodes.contains(unit)) << p.sql << " " << unit.toStdString();
    }
    // smallSchool sets the sort key to the name in capitals, so TenViet must equal HoTen
    // upper-cased.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenViet FROM udeHoSoGV WHERE MaHS = 'CB00001'")).toString(),
              t->scalar(QStringLiteral("SELECT HoTen FROM udeHoSoGV WHERE MaHS = 'CB00001'")).toString().toUpper());
    // Localities on every level, each commune under its district and each district under its province.
    for (int length : {2, 4, 6})
        EXPECT_GT(t->count(QStringLiteral("udeDiaphuong"), QStringLiteral("len(MaDP) = ?"), {length}), 0) << length;
    // Every code longer than two digits must have its parent, the code less its last two digits:
    // '010101' needs '0101', which needs '01'.
    EXPECT_EQ(t->count(QStringLiteral("udeDiaphuong"),
                       QStringLiteral("len(MaDP) > 2 AND substring(MaDP, 1, len(MaDP) - 2) NOT IN "
                                      "(SELECT MaDP FROM udeDiaphuong)")),
              0);
}

TEST_P(SampleDataTest, NoHolderEverHoldsLessThanNothingAndTheStoreNeverRunsShort)
{
    ASSERT_TRUE(fillSampleData(t->db(), smallSchool(3)).ok());
    // Voucher by voucher in date order, what each holder (and each person of it) holds, and what
    // the vouchers have taken out of the store.
    QHash<QString, double> owned;
    // The register quantity per asset is the ceiling for what vouchers may take out of the store.
    auto assets = t->db().query(QStringLiteral("SELECT MaVt, SoLuong FROM udeVatTu"));
    ASSERT_TRUE(assets.ok());
    while (assets->next())
        owned.insert(assets->value(0).toString(), assets->value(1).toDouble());
    // held runs per holder key and out per asset; both are running sums checked after every line,
    // so a dip below zero part-way fails even if later lines would recover it.
    QHash<QString, double> held, out;
    // Issues (isCapPhat 1) add the line's quantity and any other voucher subtracts it; ordering by
    // date, then voucher ID, then line ID replays the history in sequence.
    auto lines = t->db().query(QStringLiteral(
        "SELECT cp.MaDV, ct.MaCN, ct.MaVT, CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END"
        " FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID ORDER BY cp.NgayCT, cp.ID, ct.ID"));
    ASSERT_TRUE(lines.ok());
    int checked = 0;
    while (lines->next()) {
        const QString unit = lines->value(0).toString(), person = lines->value(1).toString(),
                      asset = lines->value(2).toString();
        const double change = lines->value(3).toDouble();
        // Two keys per line, unit|asset and unit|person|asset; a NULL person becomes '', so
        // person-less lines get their own 'unit||asset' sum.
        for (const QString &key : {unit + u'|' + asset, unit + u'|' + person + u'|' + asset}) {
            held[key] += change;
            ASSERT_GE(held[key], 0) << key.toStdString();
        }
        out[asset] += change;
        ASSERT_LE(out[asset], owned.value(asset)) << asset.toStdString();
        ++checked;
    }
    // More than 200 lines replayed shows the check saw a real history.
    EXPECT_GT(checked, 200);
    // The bulk store stock must agree: no asset may end with negative stock.
    const QHash<QString, double> stock = valueOf(storeStockAll());
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        EXPECT_GE(it.value(), 0) << it.key().toStdString();
}

// A clerk's first voucher on a sample school is numbered after the school's last one of its kind,
// not with a number its history already holds.
TEST_P(SampleDataTest, VoucherNumberingCarriesOnAfterTheLastVoucherOfEachKind)
{
    ASSERT_TRUE(fillSampleData(t->db(), smallSchool(2)).ok());
    // Disposal vouchers keep theirs under the keys without a kind.
    const struct {
        QString kind;
        QString series;
        QString table;
    } kinds[] = {{QStringLiteral("CP"), QStringLiteral("CP"), QStringLiteral("udeCapPhat")},
                 {QStringLiteral("TH"), QStringLiteral("TH"), QStringLiteral("udeCapPhat")},
                 {QString(), QStringLiteral("TL"), QStringLiteral("udeThanhLy")}};
    // Each kind keeps its last number under 'soct1'+kind and its series under 'soct2'+kind; for
    // disposals the kind is empty, so the keys are plain 'soct1' and 'soct2'.
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.series.toStdString());
        const QString number = configGet(QStringLiteral("soct1") + k.kind);
        const QString series = configGet(QStringLiteral("soct2") + k.kind);
        ASSERT_FALSE(number.isEmpty());
        EXPECT_TRUE(series.startsWith(k.series));
        // With number '12', '12/<series>' must be a voucher already written and '13/<series>', the
        // next one a clerk would get, must not exist yet.
        const QString last = number + QLatin1Char('/') + series;
        const QString next = QString::number(number.toInt() + 1) + QLatin1Char('/') + series;
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + k.table + QStringLiteral(" WHERE SoCT = ?");
        EXPECT_EQ(t->scalar(count, {last}).toInt(), 1);
        EXPECT_EQ(t->scalar(count, {next}).toInt(), 0);
    }
}

TEST_P(SampleDataTest, FillsOnlyADatabaseWithoutAssets)
{
    // One asset is enough for the fill to refuse; the counts after show it wrote nothing, not even
    // students.
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, SoLuong) VALUES ('A01', 1)"));
    auto filled = fillSampleData(t->db(), smallSchool(1));
    ASSERT_FALSE(filled.ok());
    EXPECT_EQ(filled.error().text,
              QStringLiteral("Cơ sở dữ liệu đã có tài sản: dữ liệu mẫu chỉ nạp vào cơ sở dữ liệu mới."));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeHoSoSV")), 0);
}

// A plain TEST: each pass opens its own TestSession, so every fill starts from a new database;
// seeds 11 and 11 must match, 12 must differ.
TEST(SampleData, SameSeedGivesTheSameSchoolAndAnotherSeedAnother)
{
    QByteArray digests[3];
    const quint64 seeds[3] = {11, 11, 12};
    for (int i = 0; i < 3; ++i) {
        TestSession t;
        ASSERT_TRUE(fillSampleData(t.db(), smallSchool(seeds[i])).ok());
        digests[i] = contentDigest(t);
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_NE(digests[0], digests[2]);
}
