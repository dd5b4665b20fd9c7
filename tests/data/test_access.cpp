/*
 * Exercises the data-access layer on each backend the suite runs on. It covers configuration reads
 * and writes, Recordset insert, update and delete, bound parameters, error reporting,
 * transactions, the activity log, and opening connections and the training database. Each TEST_P
 * case works through `t`, supplied by DbTest, and checks two things: the returned Status or
 * Result, and what `t->messages` recorded as shown to the user. The plain TEST cases build their
 * own TestSession so they can change the session's year box, connection settings or stored rows
 * first.
 */
#include "support/TestSession.h"

#include "data/ActivityLog.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "platform/Access.h"
#include "platform/Dialect.h"
#include "platform/Recordset.h"

using namespace qlts;
using namespace qlts::test;

class AccessTest : public DbTest { };
QLTS_ON_ALL_BACKENDS(AccessTest);

TEST_P(AccessTest, ConfigKeyWithoutRowGivesDefaultAndSetAddsIt)
{
    EXPECT_EQ(configGet(QStringLiteral("mformatSo"), QStringLiteral("### ### ### ###")),
              QStringLiteral("### ### ### ###"));
    // Reading a missing key with a default must not create the row; only configSet adds it.
    EXPECT_EQ(t->count(QStringLiteral("Config"), QStringLiteral("VarName = 'mformatSo'")), 0);
    ASSERT_TRUE(configSet(QStringLiteral("mformatSo"), QStringLiteral("#,##0")).ok());
    EXPECT_EQ(t->count(QStringLiteral("Config"), QStringLiteral("VarName = 'mformatSo'")), 1);
    EXPECT_EQ(configGet(QStringLiteral("mformatSo"), QStringLiteral("x")), QStringLiteral("#,##0"));
    // A second configSet on the same key overwrites the value in place, so the row count stays at
    // one.
    ASSERT_TRUE(configSet(QStringLiteral("mformatSo"), QStringLiteral("0")).ok());
    EXPECT_EQ(t->count(QStringLiteral("Config"), QStringLiteral("VarName = 'mformatSo'")), 1);
    EXPECT_EQ(configGet(QStringLiteral("mformatSo")), QStringLiteral("0"));
}

TEST_P(AccessTest, NullConfigValueReadsEmptyNotDefault)
{
    // A row that exists with a NULL value counts as present, so configGet gives an empty QString
    // and not the default.
    t->exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES ('cuoibcHT', NULL)"));
    EXPECT_EQ(configGet(QStringLiteral("cuoibcHT"), QStringLiteral("mặc định")), QString());
}

TEST_P(AccessTest, HostileTextRoundTripsUnchanged)
{
    // This text mixes single and double quotes, a percent sign, a semicolon and a comment marker.
    // It must pass unchanged through configSet/configGet as both key and value, and through
    // Recordset as a bound `?` parameter.
    const QString nasty = QStringLiteral("O'Brien's \"máy\" 50%; DROP TABLE x--");
    ASSERT_TRUE(configSet(nasty, nasty).ok());
    EXPECT_EQ(configGet(nasty), nasty);

    Recordset rs;
    ASSERT_TRUE(rs.open(t->db(), QStringLiteral("select * from udeVatTu where MaVt = ?"), {nasty}).ok());
    // No such row exists yet, so the recordset opens empty and addNew starts a new row.
    EXPECT_TRUE(rs.empty());
    rs.addNew();
    rs.setValue(QStringLiteral("MaVt"), nasty);
    rs.setValue(QStringLiteral("TenVT"), nasty);
    ASSERT_TRUE(rs.update().ok());
    // After update inserts the row, the generated ID can be read back from the same recordset.
    EXPECT_GT(rs.integer(QStringLiteral("ID")), 0);

    Recordset back;
    ASSERT_TRUE(back.open(t->db(), QStringLiteral("select * from udeVatTu where MaVt = ?"), {nasty}).ok());
    ASSERT_EQ(back.count(), 1);
    // The field is asked for as "tenvt" while the column is TenVT, so Recordset field lookup
    // ignores case.
    EXPECT_EQ(back.text(QStringLiteral("tenvt")), nasty);
    // Names compare without regard to case, as they always have.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = ?"), {nasty.toUpper()}), 1);
    // Both sides are lowered here, so the test expects this comparison to match on every backend.
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("lower(TenVT) = ?"), {nasty.toLower()}), 1);
    // Nothing in this sequence may show a message.
    EXPECT_TRUE(t->messages->shown.isEmpty());
}

// The first update on an added row inserts it. The second update on the same recordset changes
// SoLuong of that row only: the re-read at 77 finds exactly one row, with 7.5 and not 3. An int, a
// double and a QDate come back as stored, an unset column reads as NULL, and remove deletes the
// current row.
TEST_P(AccessTest, RecordsetUpdatesChangedFieldsByKeyAndDeletes)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(t->db(), QStringLiteral("select * from udeVatTu")).ok());
    rs.addNew();
    rs.setValue(QStringLiteral("MaVt"), QStringLiteral("A01"));
    rs.setValue(QStringLiteral("SoLuong"), 3);
    rs.setValue(QStringLiteral("NgayMua"), QDate(2024, 3, 5));
    ASSERT_TRUE(rs.update().ok());
    rs.setValue(QStringLiteral("SoLuong"), 7.5);
    ASSERT_TRUE(rs.update().ok());

    Recordset back;
    ASSERT_TRUE(
        back.open(t->db(), QStringLiteral("select * from udeVatTu where MaVt = ?"), {QStringLiteral("A01")}).ok());
    ASSERT_EQ(back.count(), 1);
    EXPECT_DOUBLE_EQ(back.number(QStringLiteral("SoLuong")), 7.5);
    EXPECT_EQ(back.date(QStringLiteral("NgayMua")), QDate(2024, 3, 5));
    EXPECT_TRUE(back.isNull(QStringLiteral("GiaGoc")));
    ASSERT_TRUE(back.remove().ok());
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 0);
}

// InMaVach rows are found here by their MaVT code. The second update must change that row's
// SoLuong from 2 to 4, not fail or add a row.
TEST_P(AccessTest, TableKeyedByCodeUpdatesInPlace)
{
    Recordset rs;
    ASSERT_TRUE(
        rs.open(t->db(), QStringLiteral("select * from InMaVach where MaVT = ?"), {QStringLiteral("A01")}).ok());
    rs.addNew();
    rs.setValue(QStringLiteral("MaVT"), QStringLiteral("A01"));
    rs.setValue(QStringLiteral("SoLuong"), 2);
    ASSERT_TRUE(rs.update().ok());
    rs.setValue(QStringLiteral("SoLuong"), 4);
    ASSERT_TRUE(rs.update().ok());
    EXPECT_EQ(t->scalar(QStringLiteral("select SoLuong from InMaVach where MaVT = 'A01'")).toInt(), 4);
}

TEST_P(AccessTest, FailedReadShowsGetrecordLineAndGivesNothing)
{
    // Renaming the table away makes the read inside criteriaItems fail. It must give an empty list
    // and show exactly one error.
    t->exec(QStringLiteral("ALTER TABLE udeTieuThuc RENAME TO udeTieuThucCu"));
    EXPECT_TRUE(criteriaItems(QStringLiteral("LO")).isEmpty());
    ASSERT_EQ(t->messages->shown.size(), 1);
    // The shown line is the read-failure text, then a space and the error in parentheses, then
    // "-getrecord". It uses StyleError and the program's caption.
    EXPECT_TRUE(t->messages->last().startsWith(QStringLiteral("Không đọc được dữ liệu  (")));
    EXPECT_TRUE(t->messages->last().endsWith(QStringLiteral(")-getrecord")));
    EXPECT_EQ(t->messages->shown.last().style, int(StyleError));
    EXPECT_EQ(t->messages->shown.last().caption, QStringLiteral("Quản lý tài sản: kyb@ZEMO - 3.3"));
}

TEST_P(AccessTest, FailedStatementShowsDbqueryLine)
{
    // A failing statement makes dbquery return false, and the shown line has the same shape with
    // the "-dbquery" suffix.
    EXPECT_FALSE(dbquery(QStringLiteral("update khongcobang set a = 1")));
    EXPECT_TRUE(t->messages->last().endsWith(QStringLiteral(")-dbquery")));
}

TEST_P(AccessTest, DuplicateKeyIsRecognisedAsSuch)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt) VALUES ('A01')"));
    // 'a01' collides with the stored 'A01' because codes compare without regard to case. On
    // failure, gtest prints the driver's error number.
    auto r = t->db().exec(QStringLiteral("INSERT INTO udeVatTu (MaVt) VALUES (?)"), {QStringLiteral("a01")});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(isDuplicateKey(r.error())) << r.error().number.toStdString();
    // reportFailedBatch turns a duplicate-key error into the duplicate text, followed by "-" and
    // the table name.
    reportFailedBatch(QStringLiteral("udeVatTu"), r.error());
    EXPECT_EQ(t->messages->last(), QStringLiteral("Trùng mã khóa dữ liệu-udeVatTu"));
}

TEST_P(AccessTest, TextLongerThanItsColumnIsRefused)
{
    // DonGia takes at most ten characters: the test expects 11 to be refused and 10 to be
    // accepted.
    auto r = t->db().exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, DonGia) VALUES (1, ?)"),
                          {QStringLiteral("12345678901")});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(t->db()
                    .exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, DonGia) VALUES (1, ?)"),
                          {QStringLiteral("1234567890")})
                    .ok());
}

TEST_P(AccessTest, TransactionRollsBackEverythingOnFailure)
{
    // The second insert repeats SoCT '1/CP' and fails. The lambda returns its error, transaction
    // reports failure, and the first insert must be rolled back as well, leaving zero rows.
    Status s = t->db().transaction([&]() -> Status {
        if (auto r = t->db().exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT) VALUES ('1/CP')")); !r)
            return r.error();
        if (auto r = t->db().exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT) VALUES ('1/CP')")); !r)
            return r.error();
        return {};
    });
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat")), 0);
}

TEST_P(AccessTest, LogRowKeepsDayFirstTimestampAndUser)
{
    // The log timestamp is stored as day-first text, so a LIKE on '05/03/2024%' finds it. The user
    // column gets the session's ADMIN account.
    writeLog(QStringLiteral("Đăng nhập chương trình"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    Recordset rs;
    ASSERT_TRUE(
        rs.open(t->db(), QStringLiteral("select * from udeGiamSat where Ngay like ?"), {QStringLiteral("05/03/2024%")})
            .ok());
    ASSERT_EQ(rs.count(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Ngay")), QStringLiteral("05/03/2024 14:07:09"));
    EXPECT_EQ(rs.text(QStringLiteral("NoiDung")), QStringLiteral("Đăng nhập chương trình"));
    EXPECT_EQ(rs.text(QStringLiteral("NguoiDung")), QStringLiteral("ADMIN"));
}

TEST_P(AccessTest, UnopenableTrainingDatabaseIsToldOnceAndReadsAsNone)
{
    // "tinchi" names a training database that cannot be opened. Clearing the messages afterwards
    // leaves only what the open shows.
    ASSERT_TRUE(configSet(QStringLiteral("tinchi"), QStringLiteral("khong_co_csdl_nay")).ok());
    t->messages->clear();
    auto db = trainingDatabase(true);
    // An unopenable training database is still ok, with a null pointer meaning "none". Lookups
    // through it then give an empty name.
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.value(), nullptr);
    EXPECT_EQ(studentNameTinChi(QStringLiteral("SV01")), QString());
    EXPECT_EQ(t->messages->shown.size(), 1); // the driver's own text, in a plain box
    EXPECT_EQ(t->messages->shown.first().style, int(StylePlain));
}

TEST(AccessTexts, YearBoxValueAndDateLiteral)
{
    TestSession t;
    // A year box of 2000 means every year and maps to a filter value of 0; any other year passes
    // through as is.
    t.session.yearBox = 2000; // "every year"
    EXPECT_EQ(yearFilterValue(), 0);
    t.session.yearBox = 2024;
    EXPECT_EQ(yearFilterValue(), 2024);
    // dateLiteral reads day-first text and writes year-month-day without zero padding, so
    // "05/03/2024" becomes '2024-3-5' inside CONVERT(..., 102). Text that is not a date gives an
    // empty QString.
    EXPECT_EQ(Dialect::dateLiteral(QStringLiteral("05/03/2024")), QStringLiteral("CONVERT(DATETIME, '2024-3-5', 102)"));
    EXPECT_EQ(Dialect::dateLiteral(QStringLiteral("không phải ngày")), QString());
}

TEST(Connection, MissingEmbeddedFileIsReportedNotCreated)
{
    TestSession t;
    // Dropping the session's database before changing the connection means openConnection starts
    // without one.
    t.session.db.reset();
    t.session.connection.backend = Backend::Sqlite;
    t.session.connection.database = QStringLiteral("khongco.db");
    EXPECT_FALSE(openConnection());
    EXPECT_FALSE(t.session.db);
    // The relative file name is checked against the program folder: a missing embedded file must
    // not be created by the attempt, and exactly one message is shown.
    EXPECT_FALSE(QFile::exists(QDir(t.session.programFolder).filePath(QStringLiteral("khongco.db"))));
    ASSERT_EQ(t.messages->shown.size(), 1);
    EXPECT_TRUE(t.messages->last().startsWith(QStringLiteral("Không tìm thấy tệp cơ sở dữ liệu")));
}

TEST(Connection, WrongPostgresPasswordIsReported)
{
    if (!availableBackends().contains(Backend::Postgres))
        GTEST_SKIP() << "no PostgreSQL server";
    TestSession t(Backend::Postgres);
    t.session.db.reset();
    t.session.connection.password = QStringLiteral("sai-mat-khau");
    // The server is the local address plus PGPORT, or 5432 when that variable is unset. Only the
    // password is wrong.
    t.session.connection.server = QStringLiteral("127.0.0.1:") + qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    EXPECT_FALSE(openConnection());
    EXPECT_FALSE(t.session.db);
    ASSERT_EQ(t.messages->shown.size(), 1);
    EXPECT_FALSE(t.messages->last().isEmpty());
}

TEST_P(AccessTest, SecondStatementWhileReadingKeepsTheFirstResult)
{
    Database &db = t->db();
    auto q = db.query(QStringLiteral("select ma from udeTieuThuc order by ma"));
    ASSERT_TRUE(q.ok());
    int rows = 0;
    // Running a second statement on the same Database while a query is being read must not cut
    // that query short. Every row is still reached, matching the table's count.
    while (q->next()) {
        ++rows;
        ASSERT_TRUE(db.scalar(QStringLiteral("select count(*) from udeTochuc")).ok());
    }
    EXPECT_EQ(rows, t->count(QStringLiteral("udeTieuThuc")));
}

TEST(RecordsetDates, StoredTextReadsAsDateOrNothing)
{
    TestSession t;
    struct Case {
        const char *stored;
        QDateTime expected;
    };
    // ISO date text, with or without a time, reads as a date-time; milliseconds are dropped, since
    // the expected 14:07:09 has none. A month of 13, day-first text and empty text read as an
    // invalid QDateTime.
    const Case cases[] = {
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-03-05T14:07:09.250", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-13-05", QDateTime()},
        {"05/03/2024", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case &c : cases) {
        // Emptying the table first leaves one row per case for the read.
        t.exec(QStringLiteral("DELETE FROM udeVatTu"));
        t.exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, NgayMua) VALUES ('A', ?)"), {QString::fromLatin1(c.stored)});
        Recordset rs;
        ASSERT_TRUE(rs.open(t.db(), QStringLiteral("select NgayMua from udeVatTu")).ok());
        EXPECT_EQ(rs.dateTime(QStringLiteral("NgayMua")), c.expected) << c.stored;
        // date() is the date part of dateTime(), so invalid stored text gives a null QDate.
        EXPECT_EQ(rs.date(QStringLiteral("NgayMua")), c.expected.date()) << c.stored;
    }
}

TEST_P(AccessTest, UnreadableCatalogueOfATrainingDatabaseIsShownNotTakenForNone)
{
    // Unlike the unopenable case at 163, a Config table that cannot be read makes trainingDatabase
    // fail rather than report "none". The one message shown is a getrecord line naming Config.
    t->exec(QStringLiteral("ALTER TABLE Config RENAME TO ConfigCu"));
    EXPECT_FALSE(trainingDatabase(false).ok());
    EXPECT_EQ(classNameNienChe(QStringLiteral("K10A")), QString());
    ASSERT_EQ(t->messages->shown.size(), 1);
    const QString shown = t->messages->last();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Không đọc được dữ liệu  ("))
                && shown.endsWith(QStringLiteral(")-getrecord"))
                && shown.contains(QLatin1String("config"), Qt::CaseInsensitive))
        << shown.toStdString();
}

TEST_P(AccessTest, WithoutADatabaseEveryFigureAndWriteIsAnError)
{
    // With no database, every figure and write below returns an error instead of a value.
    t->session.db.reset();
    const QString a01 = QStringLiteral("A01"), unit = QStringLiteral("7");
    const std::pair<const char *, Error> outcomes[] = {
        {"storeStock", storeStock(a01).error()},
        {"heldQuantity", heldQuantity(a01, unit).error()},
        {"storeStockAll", storeStockAll().error()},
        {"heldQuantityAll", heldQuantityAll().error()},
        {"queueLabel", queueLabel(a01, 1).error()},
        {"configSet", configSet(a01, unit).error()},
        {"configRemove", configRemove(a01).error()},
        {"renameCode", renameCode(QStringLiteral("LO"), a01, unit).error()},
    };
    for (const auto &[name, error] : outcomes)
        EXPECT_EQ(error.line(QStringLiteral("x")), QStringLiteral("Chưa mở cơ sở dữ liệu (-1)-x")) << name;
}
