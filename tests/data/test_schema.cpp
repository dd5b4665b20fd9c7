/*
 * Tests the schema a new database gets and the upgrade steps that bring an older one up to it,
 * plus the lookups, the code rename and creation of an embedded database. Each upgrade step has a
 * key in Config. runUpgradeSteps runs, in upgradeSteps() order, the steps whose key is absent or
 * '0', sets each one it ran to '1', and returns their keys. Most step tests undo one piece of the
 * schema, call forgetTableInfo after that change, and set the step's key to '0'. They then check
 * that only that step runs and that it puts the piece back.
 */
#include "support/TestSession.h"

#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/Schema.h"
#include "data/UpgradeSteps.h"
#include "data/WearClassStore.h"
#include "platform/Access.h"
#include "platform/PasswordHash.h"

using namespace qlts;
using namespace qlts::test;

class SchemaTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(SchemaTest);

TEST_P(SchemaTest, NewDatabaseHoldsAdministratorCriteriaAndTreeRoots)
{
    // The administrator a new database holds is the staff row with account 'admin' and MaHS
    // '0000000'.
    EXPECT_EQ(t->scalar(QStringLiteral("select MaHS from udeHoSoGV where account = 'admin'")).toString(),
              QStringLiteral("0000000"));
    // For each criteria group, at least two codes that begin with the group's two letters and are
    // longer than them.
    for (const char *group : {"LO", "DV", "TT"})
        EXPECT_GE(t->count(QStringLiteral("udeTieuThuc"), QStringLiteral("substring(ma, 1, 2) = ? and len(ma) > 2"),
                           {QString::fromLatin1(group)}),
                  2)
            << group;
    // Exactly one root (macha = 0) for each tree kind 1 to 4.
    for (int loai = 1; loai <= 4; ++loai)
        EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("loai = ? and macha = 0"), {loai}), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 0);
}

TEST_P(SchemaTest, FreshStoreRunsAllStepsInOrderAndMarksThem)
{
    // With Config emptied, every step's key is absent, so all of them run.
    t->exec(QStringLiteral("DELETE FROM Config"));
    QStringList expected;
    for (const UpgradeStep &s : upgradeSteps())
        expected.append(s.key);
    // The order is pinned: steps run in this list's order, which is not the sort order of the
    // keys.
    ASSERT_EQ(expected,
              (QStringList{"21.9.182", "UPDATE_4.9.2018", "26.06.131", "08.08.12", "22.11.0", "22.10.0", "21.10.0",
                           "3.3.udeSysFields", "3.3.ux_capphat_soct", "3.4.RowVer", "3.4.ix_giamsat_ngay",
                           "3.5.MSysFields", "3.6.HaoMon", "3.7.LoaiTSCD", "3.8.HuHong"}));
    EXPECT_EQ(runUpgradeSteps(), expected);
    for (const QString &key : expected)
        EXPECT_EQ(configGet(key), QStringLiteral("1")) << key.toStdString();
    // The tables came through untouched and no message was shown.
    EXPECT_TRUE(t->db().exec(QStringLiteral("INSERT INTO InMaVach (MaVT, DonVi, CaNhan) VALUES ('X', 'a', 'b')")).ok());
    EXPECT_TRUE(t->messages->shown.isEmpty());
    // Every key is now '1', so a second run does nothing and returns an empty list.
    EXPECT_TRUE(runUpgradeSteps().isEmpty());
}

TEST_P(SchemaTest, AnOlderDatabaseGetsTheWearLedgerAndItsClasses)
{
    // Dropping the ledger and class tables and resetting only 3.6.HaoMon makes that one step
    // recreate all three and fill the class table.
    for (const char *table : {"udeHaoMon", "udeHaoMonNam", "udeLoaiTSCD"})
        t->exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    t->db().forgetTableInfo();
    ASSERT_TRUE(configSet(QStringLiteral("3.6.HaoMon"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{"3.6.HaoMon"});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeLoaiTSCD")).toInt(), 14);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoNam FROM udeLoaiTSCD WHERE Ma = '0503'")).toInt(), 7);
    // The ledger's key is there: one row per asset and year.
    t->exec(QStringLiteral("INSERT INTO udeHaoMon (Nam, MaVT) VALUES (2026, 'A')"));
    EXPECT_FALSE(t->db().exec(QStringLiteral("INSERT INTO udeHaoMon (Nam, MaVT) VALUES (2026, 'A')")).ok());
    EXPECT_TRUE(t->messages->shown.isEmpty());
}

// A database that got the class table before its rows carried versions: the step adds the column,
// the rows it has start at 0, and a save of the class window then writes under it.
TEST_P(SchemaTest, AClassTableWithoutRowVersionsGetsThem)
{
    t->exec(QStringLiteral("ALTER TABLE udeLoaiTSCD DROP COLUMN RowVer"));
    t->db().forgetTableInfo();
    ASSERT_FALSE(
        t->db().columns(QStringLiteral("udeLoaiTSCD")).contains(QStringLiteral("RowVer"), Qt::CaseInsensitive));
    ASSERT_TRUE(configSet(QStringLiteral("3.7.LoaiTSCD"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{"3.7.LoaiTSCD"});
    // All 14 existing rows get RowVer 0 when the column is added.
    EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("RowVer = 0")), 14);

    QList<WearClassRow> rows = valueOf(readWearClasses(t->db()));
    ASSERT_EQ(rows.size(), 14);
    rows[0].ratePercent = 1.5;
    // Saving one changed row must be neither refused nor flagged as changed elsewhere, and moves
    // its RowVer from 0 to 1.
    const WearClassSave saved = valueOf(saveWearClasses(t->db(), {rows[0]}, QStringLiteral("ADMIN")));
    EXPECT_TRUE(saved.refusal.isEmpty() && saved.changedElsewhere.isEmpty());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT RowVer FROM udeLoaiTSCD WHERE ID = ?"), {rows[0].id}).toInt(), 1);
    EXPECT_TRUE(t->messages->shown.isEmpty());
}

// A database that closed its ledger before the broken mark existed gains the column; the close reads it.
TEST_P(SchemaTest, AnOlderDatabaseGainsTheBrokenMark)
{
    t->exec(QStringLiteral("ALTER TABLE udeVatTu DROP COLUMN HuHong"));
    t->db().forgetTableInfo();
    // The column is really gone before the step runs.
    EXPECT_FALSE(t->db().exec(QStringLiteral("SELECT HuHong FROM udeVatTu")).ok());
    ASSERT_TRUE(configSet(QStringLiteral("3.8.HuHong"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{"3.8.HuHong"});
    // After the step, HuHong can be written and read back.
    EXPECT_TRUE(t->db().exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, HuHong) VALUES ('H1', 'Máy', 1)")).ok());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT HuHong FROM udeVatTu WHERE MaVt = 'H1'")).toInt(), 1);
}

TEST_P(SchemaTest, NewDatabaseDescribesTheFieldsOfThePeopleTables)
{
    // Visible fields of a table in stt order, each as 'TenField|TenGoi|kieu'; hidden = 0 leaves
    // out hidden rows.
    const auto fields = [&](const char *tab) {
        QStringList out;
        auto q =
            t->db().query(QStringLiteral("SELECT TenField, TenGoi, kieu FROM udeSysFields WHERE tab = ? AND hidden = 0 "
                                         "ORDER BY stt"),
                          {QString::fromLatin1(tab)});
        EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
        while (q && q->next())
            out << q->value(0).toString() + QLatin1Char('|') + q->value(1).toString() + QLatin1Char('|')
                    + q->value(2).toString();
        return out;
    };
    // The staff table shows five fields and the student table the same fields without machucvu;
    // the tab keys are lowercase.
    EXPECT_EQ(fields("udehosogv"),
              (QStringList{"MaHS|Mã cán bộ|202", "HoTen|Họ và tên|202", "NgaySinh|Ngày sinh|202",
                           "GioiTinh|Giới tính|11", "machucvu|Chức vụ|CV"}));
    EXPECT_EQ(fields("udehososv"),
              (QStringList{"MaHS|Mã sinh viên|202", "HoTen|Họ và tên|202", "NgaySinh|Ngày sinh|202",
                           "GioiTinh|Giới tính|11"}));
    // Every field it names is a real column of its table.
    EXPECT_TRUE(t->db().exec(QStringLiteral("SELECT MaHS, HoTen, NgaySinh, GioiTinh, machucvu FROM udeHoSoGV")).ok());
    EXPECT_TRUE(t->db().exec(QStringLiteral("SELECT MaHS, HoTen, NgaySinh, GioiTinh FROM udeHoSoSV")).ok());
}

TEST_P(SchemaTest, DictionaryStepFillsOnlyAnEmptyDictionary)
{
    // shipped is the size of the dictionary a new database has; the step, run on an emptied
    // dictionary, must restore exactly that many rows.
    const int shipped = t->count(QStringLiteral("udeSysFields"));
    ASSERT_GT(shipped, 0);
    t->exec(QStringLiteral("DELETE FROM udeSysFields"));
    ASSERT_TRUE(configSet(QStringLiteral("3.3.udeSysFields"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("3.3.udeSysFields")});
    EXPECT_EQ(t->count(QStringLiteral("udeSysFields")), shipped);

    // A dictionary the school keeps itself stays as it is.
    t->exec(QStringLiteral("DELETE FROM udeSysFields"));
    // A dictionary with even one row counts as kept by the school: the step leaves it at one row
    // but still marks its key '1', so it will not try again.
    t->exec(QStringLiteral("INSERT INTO udeSysFields (tab, TenField, TenGoi, kieu, hidden, stt) "
                           "VALUES ('udehososv', 'HoTen', 'Tên', '202', 0, 1)"));
    ASSERT_TRUE(configSet(QStringLiteral("3.3.udeSysFields"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("3.3.udeSysFields")});
    EXPECT_EQ(t->count(QStringLiteral("udeSysFields")), 1);
    EXPECT_EQ(configGet(QStringLiteral("3.3.udeSysFields")), QStringLiteral("1"));
}

// The code dictionary that a criteria code's rename walks: a database made with an empty one gains
// the rows it lacks; a row the school keeps is not doubled or changed.
TEST_P(SchemaTest, OlderDatabaseGainsTheMissingCodeFieldsAndRenamesFollowThem)
{
    // Each dictionary row as 'Tab.TenField kieu', in stt then ID order.
    const QStringList expected{"udeVatTu.MaLoai LO",       "udeVatTu.DVT DV",     "udeCapPhatCT.TinhTrang TT",
                               "udeSua.TinhTrangTruoc TT", "udeSua.TinhTrang TT", "udeThanhLyCT.TinhTrang TT",
                               "udeHoSoGV.machucvu CV"};
    const auto dictionary = [&] {
        QStringList out;
        auto q = t->db().query(QStringLiteral("SELECT Tab, TenField, kieu FROM MSysFields ORDER BY stt, ID"));
        EXPECT_TRUE(q.ok());
        while (q && q->next())
            out << q->value(0).toString() + QLatin1Char('.') + q->value(1).toString() + QLatin1Char(' ')
                    + q->value(2).toString();
        return out;
    };
    EXPECT_EQ(dictionary(), expected);

    t->exec(QStringLiteral("DELETE FROM MSysFields"));
    // One kept row, spelled 'UDEVATTU'/'maloai' and named 'Loại': the step adds the six rows it
    // lacks, matching this one regardless of letter case so the total is seven, and keeps its
    // name.
    t->exec(QStringLiteral(
        "INSERT INTO MSysFields (Tab, TenField, Tengoi, kieu, stt) VALUES ('UDEVATTU', 'maloai', 'Loại', 'LO', 1)"));
    ASSERT_TRUE(configSet(QStringLiteral("3.5.MSysFields"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("3.5.MSysFields")});
    EXPECT_EQ(t->count(QStringLiteral("MSysFields")), expected.size());
    EXPECT_EQ(t->count(QStringLiteral("MSysFields"), QStringLiteral("Tengoi = 'Loại'")), 1);

    // Both TT fields of udeSua hold TT02; after the rename both hold TT12 and RowVer is 2, one
    // step up from 0 for each of the two dictionary fields of udeSua that changed the row.
    t->exec(
        QStringLiteral("INSERT INTO udeSua (MaVT, IDCP, TinhTrangTruoc, TinhTrang) VALUES ('A', 0, 'TT02', 'TT02')"));
    ASSERT_TRUE(renameCode(QStringLiteral("TT"), QStringLiteral("TT02"), QStringLiteral("TT12")).ok());
    EXPECT_EQ(t->count(QStringLiteral("udeSua"),
                       QStringLiteral("TinhTrangTruoc = 'TT12' AND TinhTrang = 'TT12' AND "
                                      "RowVer = 2")),
              1);
}

TEST_P(SchemaTest, OlderDatabaseGainsTheUniqueVoucherNumber)
{
    // SQL Server's DROP INDEX names the table; the other backends take the index name alone.
    t->exec(GetParam() == Backend::SqlServer ? QStringLiteral("DROP INDEX ux_capphat_soct ON udeCapPhat")
                                             : QStringLiteral("DROP INDEX ux_capphat_soct"));
    // A voucher already exists when the step rebuilds the unique index, so the step must work on a
    // table with rows.
    t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, isCapPhat) VALUES ('1/CP2024', 1)"));
    ASSERT_TRUE(configSet(QStringLiteral("3.3.ux_capphat_soct"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("3.3.ux_capphat_soct")});
    auto again = t->db().exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, isCapPhat) VALUES ('1/CP2024', 1)"));
    ASSERT_FALSE(again.ok());
    // isDuplicateKey must recognise this backend's refusal as a duplicate key.
    EXPECT_TRUE(isDuplicateKey(again.error())) << again.error().text.toStdString();
}

TEST_P(SchemaTest, OlderDatabaseGainsTheLogDateIndex)
{
    t->exec(GetParam() == Backend::SqlServer ? QStringLiteral("DROP INDEX ix_giamsat_ngay ON udeGiamSat")
                                             : QStringLiteral("DROP INDEX ix_giamsat_ngay"));
    ASSERT_TRUE(configSet(QStringLiteral("3.4.ix_giamsat_ngay"), QStringLiteral("0")));
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("3.4.ix_giamsat_ngay")});
    // The index is there again: a second one of that name is refused.
    EXPECT_FALSE(t->db().exec(QStringLiteral("CREATE INDEX ix_giamsat_ngay ON udeGiamSat (Ngay)")).ok());
}

TEST_P(SchemaTest, AnyValueOtherThanZeroSkipsItsStep)
{
    // '2' is neither absent nor '0', so 22.11.0 is skipped and keeps its value; only 21.10.0 runs.
    ASSERT_TRUE(configSet(QStringLiteral("22.11.0"), QStringLiteral("2")).ok());
    ASSERT_TRUE(configSet(QStringLiteral("21.10.0"), QStringLiteral("0")).ok());
    EXPECT_EQ(runUpgradeSteps(), QStringList{QStringLiteral("21.10.0")});
    EXPECT_EQ(configGet(QStringLiteral("22.11.0")), QStringLiteral("2"));
}

TEST_P(SchemaTest, OlderDatabaseGainsTheMissingColumnsAndTables)
{
    // udeSua is rebuilt with two columns and one row, udeThanhLyCT is dropped and Config is
    // emptied, so every step runs against a partly old schema.
    t->exec(QStringLiteral("DROP TABLE udeSua"));
    t->exec(QStringLiteral("CREATE TABLE udeSua (ID INTEGER PRIMARY KEY, MaVT VARCHAR(50))"));
    t->exec(QStringLiteral("INSERT INTO udeSua (ID, MaVT) VALUES (2, 'B')"));
    t->exec(QStringLiteral("DROP TABLE udeThanhLyCT"));
    t->exec(QStringLiteral("DELETE FROM Config"));
    t->db().forgetTableInfo();
    // Its return value is not checked; the inserts after it show what the steps added.
    runUpgradeSteps();
    // TinhTrangTruoc exists again, so the steps add columns to a table that already exists.
    EXPECT_TRUE(
        t->db().exec(QStringLiteral("INSERT INTO udeSua (ID, MaVT, TinhTrangTruoc) VALUES (1, 'A', 'TT01')")).ok());
    // Rows already there and rows written without it start at row version 0.
    EXPECT_EQ(t->count(QStringLiteral("udeSua"), QStringLiteral("RowVer = 0")), 2);
    // udeThanhLyCT is recreated with its DonGia column.
    EXPECT_TRUE(
        t->db().exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, DonGia) VALUES (1, 'A', '100')")).ok());
}

TEST_P(SchemaTest, UniqueChecksOfTheProgramAreKeptByTheDatabase)
{
    struct Case {
        const char *first;
        const char *second;
    };
    // Each pair's second insert must fail: MaHS and account compare without letter case, while
    // student codes and voucher numbers are plain duplicates.
    const Case cases[] = {
        {"INSERT INTO udeHoSoGV (MaHS, HoTen) VALUES ('GV01', 'A')",
         "INSERT INTO udeHoSoGV (MaHS, HoTen) VALUES ('gv01', 'B')"},
        {"INSERT INTO udeHoSoSV (MaHS) VALUES ('SV01')", "INSERT INTO udeHoSoSV (MaHS) VALUES ('SV01')"},
        {"INSERT INTO udeCapPhat (SoCT) VALUES ('1/CP')", "INSERT INTO udeCapPhat (SoCT) VALUES ('1/CP')"},
        {"INSERT INTO udeHoSoGV (MaHS, account) VALUES ('GV02', 'thu')",
         "INSERT INTO udeHoSoGV (MaHS, account) VALUES ('GV03', 'THU')"},
    };
    for (const Case &c : cases) {
        t->exec(QString::fromUtf8(c.first));
        EXPECT_FALSE(t->db().exec(QString::fromUtf8(c.second)).ok()) << c.second;
    }
    // Staff without an account are many.
    t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, account) VALUES ('GV04', '')"));
    t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, account) VALUES ('GV05', '')"));
}

TEST_P(SchemaTest, LookupsFindNamesAndPaths)
{
    // A three-level tree of kind 2: 100, then 101 under it, then 102 under 101.
    t->exec(
        QStringLiteral("INSERT INTO udeTochuc (id, macha, tendv, loai, luu, stt) VALUES (100, 0, 'Trường', 2, 0, 1)"));
    t->exec(QStringLiteral(
        "INSERT INTO udeTochuc (id, macha, tendv, loai, luu, stt) VALUES (101, 100, 'Khoa CNTT', 2, 0, 1)"));
    t->exec(QStringLiteral(
        "INSERT INTO udeTochuc (id, macha, tendv, loai, luu, stt) VALUES (102, 101, 'Bộ môn Mạng', 2, 0, 1)"));
    // unitPath names the unit first, then each parent up to the root, joined by ', '; an unknown
    // id gives an empty name.
    EXPECT_EQ(unitPath(102), QStringLiteral("Bộ môn Mạng, Khoa CNTT, Trường"));
    EXPECT_EQ(unitName(101), QStringLiteral("Khoa CNTT"));
    EXPECT_EQ(unitName(999), QString());

    t->exec(QStringLiteral("INSERT INTO udeDiaphuong (MaDP, TenDP) VALUES ('01', 'Hà Nội')"));
    t->exec(QStringLiteral("INSERT INTO udeDiaphuong (MaDP, TenDP) VALUES ('0101', 'Ba Đình')"));
    t->exec(QStringLiteral("INSERT INTO udeDiaphuong (MaDP, TenDP) VALUES ('010101', 'Phúc Xá')"));
    // '010101' reads up through '0101' and '01'. '01019' names no row, but its prefixes '0101' and
    // '01' do, so its text starts at Ba Đình.
    EXPECT_EQ(localityText(QStringLiteral("010101")), QStringLiteral("Phúc Xá, Ba Đình, Hà Nội"));
    EXPECT_EQ(localityText(QStringLiteral("01019")), QStringLiteral("Ba Đình, Hà Nội"));

    const auto items = localityItems();
    // One item per locality: the province is emphasised at indent 0 and the commune sits at indent
    // 8.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("01 - Hà Nội"));
    EXPECT_TRUE(items[0].emphasis);
    EXPECT_EQ(items[0].indent, 0);
    EXPECT_EQ(items[2].text, QStringLiteral("010101 - Phúc Xá"));
    EXPECT_EQ(items[2].indent, 8);

    // CV01 is the default and has no weight; CV02 carries weight 3.
    t->exec(QStringLiteral("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('CV01', 'Hiệu trưởng', NULL, 1)"));
    t->exec(QStringLiteral("INSERT INTO udeTieuThuc (ma, ten, trongso, defa) VALUES ('CV02', 'Giáo viên', 3, 0)"));
    int def = -2;
    // def starts at -2 so the test can see criteriaItems wrote it: 1 is CV01's position, since
    // 'Giáo viên' comes first. The NULL weight comes back as 0.
    const auto cv = criteriaItems(QStringLiteral("CV"), &def);
    ASSERT_EQ(cv.size(), 2);
    EXPECT_EQ(cv[0].text, QStringLiteral("Giáo viên"));
    EXPECT_DOUBLE_EQ(cv[0].value, 3);
    EXPECT_DOUBLE_EQ(cv[1].value, 0);
    EXPECT_EQ(def, 1);
    EXPECT_EQ(criteriaName(QStringLiteral("CV02")), QStringLiteral("Giáo viên"));
    EXPECT_EQ(staffName(QStringLiteral("0000000")), QStringLiteral("Quản trị hệ thống"));
}

TEST_P(SchemaTest, CodeRenameFollowsTheFieldDictionary)
{
    // The dictionary row tells renameCode that udeVatTu.MaLoai holds codes of kind LO.
    t->exec(QStringLiteral("INSERT INTO MSysFields (Tab, TenField, kieu, stt) VALUES ('udeVatTu', 'MaLoai', 'LO', 1)"));
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, MaLoai) VALUES ('A', 'LO01')"));
    ASSERT_TRUE(renameCode(QStringLiteral("LO"), QStringLiteral("LO01"), QStringLiteral("LO09")).ok());
    EXPECT_EQ(t->scalar(QStringLiteral("select MaLoai from udeVatTu")).toString(), QStringLiteral("LO09"));
    // A kind without dictionary rows changes nothing.
    ASSERT_TRUE(renameCode(QStringLiteral("DV"), QStringLiteral("LO09"), QStringLiteral("X")).ok());
    EXPECT_EQ(t->scalar(QStringLiteral("select MaLoai from udeVatTu")).toString(), QStringLiteral("LO09"));
    // A dictionary row naming no real field is refused, not run.
    t->exec(QStringLiteral(
        "INSERT INTO MSysFields (Tab, TenField, kieu, stt) VALUES ('udeVatTu', 'MaLoai=MaLoai;--', 'TT', 1)"));
    // The TT row names no column, so the whole rename fails.
    EXPECT_FALSE(renameCode(QStringLiteral("TT"), QStringLiteral("a"), QStringLiteral("b")).ok());
}

TEST_P(SchemaTest, CodeRenameThatFailsHalfWayLeavesEveryTableAsItWas)
{
    // The dictionary names the voucher lines first, then the register, whose codes are unique.
    t->exec(
        QStringLiteral("INSERT INTO MSysFields (Tab, TenField, kieu, stt) VALUES ('udeCapPhatCT', 'MaVT', 'VT', 1)"));
    // The voucher lines are stt 1 and the register stt 2, so the lines' update goes through before
    // the register's fails.
    t->exec(QStringLiteral("INSERT INTO MSysFields (Tab, TenField, kieu, stt) VALUES ('udeVatTu', 'MaVt', 'VT', 2)"));
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt) VALUES ('A')"));
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt) VALUES ('B')"));
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong) VALUES (1, 'A', 1)"));
    const QString lineCode = QStringLiteral("select MaVT from udeCapPhatCT");

    // 'B' is taken: the register refuses it after the lines took it.
    EXPECT_FALSE(renameCode(QStringLiteral("VT"), QStringLiteral("A"), QStringLiteral("B")).ok());
    // The failed rename must take back the lines' update: they still read 'A', and the register
    // still holds 'A'.
    EXPECT_EQ(t->scalar(lineCode).toString(), QStringLiteral("A"));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'A'")), 1);

    // The register is gone (renamed): its statement fails after the lines took the new code.
    t->exec(QStringLiteral("ALTER TABLE udeVatTu RENAME TO udeVatTuCu"));
    // With the register renamed away, its update fails for another reason; the lines must still be
    // rolled back.
    EXPECT_FALSE(renameCode(QStringLiteral("VT"), QStringLiteral("A"), QStringLiteral("C")).ok());
    EXPECT_EQ(t->scalar(lineCode).toString(), QStringLiteral("A"));
    EXPECT_EQ(t->count(QStringLiteral("udeVatTuCu"), QStringLiteral("MaVt = 'A'")), 1);
}

TEST(EmbeddedDatabase, CreatedWithHashedAdministratorPasswordAndNeverOverwritten)
{
    // The temporary directory and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("moi.db"));
    ASSERT_TRUE(createEmbeddedDatabase(file, QStringLiteral("Mật khẩu 1")).ok());
    {
        // Opens the created file as an SQLite database in its own block, apart from the raw reads
        // below.
        auto db = Database::open({Backend::Sqlite, {}, file, {}, {}});
        ASSERT_TRUE(db.ok());
        auto stored = db.value()->scalar(QStringLiteral("select matkhau from udeHoSoGV where account = 'ADMIN'"));
        ASSERT_TRUE(stored.ok());
        // The password is stored hashed: not the plain text, yet verifyPassword accepts it.
        EXPECT_NE(stored.value().toString(), QStringLiteral("Mật khẩu 1"));
        EXPECT_TRUE(verifyPassword(stored.value().toString(), QStringLiteral("Mật khẩu 1")));
    }
    // The file's raw bytes before the second create.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Creating over an existing file fails and leaves every byte as it was.
    EXPECT_FALSE(createEmbeddedDatabase(file, QStringLiteral("khác")).ok());
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}
