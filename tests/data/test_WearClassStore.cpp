// The class table of the yearly wear as the administrator edits it: the checks, the save on the
// table a new database starts with, two seats, and deleting a row of a class something uses.
#include "test_sample_support.h"

#include "data/AnnualWear.h"
#include "data/WearClassStore.h"
#include "data/WearStore.h"
#include "support/AtOnce.h"

#include <cmath>

using namespace qlts;
using namespace qlts::test;

namespace {

WearClassRow classRow(const QString &code, double life, double rate, double year, const QString &name = "Loại thử")
{
    WearClassRow r;
    r.code = code;
    r.name = name;
    r.lifeYears = life;
    r.ratePercent = rate;
    r.fromYear = year;
    r.source = QStringLiteral("Thông tư 23/2023/TT-BTC");
    return r;
}

// ---- the checks ------------------------------------------------------------------------------------

TEST(WearClassChecks, EachRefusalNamesItsRowAndEveryNumberHasBothBounds)
{
    // A NaN stands for a number field the user left empty; the cases expect it to fail the
    // whole-number and range checks just as an out-of-range value does.
    const double nan = std::nan("");
    // Each case is one row checked alone; the case's label is streamed into the failure message so
    // a failing case names itself.
    struct Case {
        const char *what;
        WearClassRow row;
        QString refusal; // empty: the row passes
    };
    // The expected refusals carry "Dòng 3" because the loop below sets each row's line to 3 before
    // checking.
    const QString life = QStringLiteral("Dòng 3: số năm sử dụng phải là số nguyên từ 1 đến 100.");
    const QString rate = QStringLiteral("Dòng 3: tỷ lệ hao mòn phải lớn hơn 0 và không quá 100 (%/năm).");
    const QString year = QStringLiteral("Dòng 3: năm áp dụng phải là số nguyên từ 1990 đến 2100.");
    const QString code = QStringLiteral("Dòng 3: mã loại phải gồm từ 2 đến 10 chữ cái (không dấu) hoặc chữ số.");
    // Each bound is tried on both sides, for example code length 2 and 10 pass while 1 and 11
    // fail, life 1 and 100 pass while 0, 101 and 7.5 fail, rate 0.01 and 100 pass while 0 and
    // 100.01 fail, and year 1990 and 2100 pass while 1989, 2101 and 2023.5 fail.
    const QList<Case> cases = {
        {"a plain row", classRow("0503", 7, 14.29, 2026), {}},
        {"no code", classRow("  ", 7, 14.29, 2026), QStringLiteral("Dòng 3: thiếu mã loại.")},
        {"one character", classRow("5", 7, 14.29, 2026), code},
        {"two characters", classRow("03", 7, 14.29, 2026), {}},
        {"ten characters", classRow("0123456789", 7, 14.29, 2026), {}},
        {"eleven characters", classRow("01234567890", 7, 14.29, 2026), code},
        {"a dash", classRow("05-03", 7, 14.29, 2026), code},
        {"a Vietnamese letter", classRow("Đ1", 7, 14.29, 2026), code},
        {"no name", classRow("0503", 7, 14.29, 2026, " "), QStringLiteral("Dòng 3: thiếu tên loại tài sản cố định.")},
        {"a name too long", classRow("0503", 7, 14.29, 2026, QString(256, QLatin1Char('x'))),
         QStringLiteral("Dòng 3: tên loại tài sản cố định dài quá 255 ký tự.")},
        {"life 0", classRow("0503", 0, 14.29, 2026), life},
        {"life 1", classRow("0503", 1, 100, 2026), {}},
        {"life 100", classRow("0503", 100, 1, 2026), {}},
        {"life 101", classRow("0503", 101, 1, 2026), life},
        {"life in halves", classRow("0503", 7.5, 14.29, 2026), life},
        {"life not typed", classRow("0503", nan, 14.29, 2026), life},
        {"rate 0", classRow("0503", 7, 0, 2026), rate},
        {"rate below 0", classRow("0503", 7, -14.29, 2026), rate},
        {"rate 0.01", classRow("0503", 7, 0.01, 2026), {}},
        {"rate 100", classRow("0503", 7, 100, 2026), {}},
        {"rate 100.01", classRow("0503", 7, 100.01, 2026), rate},
        {"rate not typed", classRow("0503", 7, nan, 2026), rate},
        {"year 1989", classRow("0503", 7, 14.29, 1989), year},
        {"year 1990", classRow("0503", 7, 14.29, 1990), {}},
        {"year 2100", classRow("0503", 7, 14.29, 2100), {}},
        {"year 2101", classRow("0503", 7, 14.29, 2101), year},
        {"year with a fraction", classRow("0503", 7, 14.29, 2023.5), year},
    };
    // The row is wrapped in a one-element list because checkWearClasses takes the list it may
    // adjust in place.
    for (const Case &c : cases) {
        QList<WearClassRow> rows = {c.row};
        rows[0].line = 3;
        EXPECT_EQ(checkWearClasses(rows), c.refusal) << c.what;
    }
    // The source field is checked apart from the table: a 256-character source is refused at 255.
    WearClassRow longSource = classRow("0503", 7, 14.29, 2026);
    longSource.source = QString(256, QLatin1Char('x'));
    QList<WearClassRow> rows = {longSource};
    // Here line is left as classRow makes it, and the refusal says "Dòng 1", which is the row's
    // place in the list counting from 1.
    EXPECT_EQ(checkWearClasses(rows), QStringLiteral("Dòng 1: nguồn dài quá 255 ký tự."));
}

// Case and outer spaces are not errors: " ab1 " passes and is rewritten in the caller's list as
// "AB1". After that it counts as a duplicate of "ab1" for the same year.
TEST(WearClassChecks, CodesAreStoredInCapitalsAndACodeMayHaveOneRowAYear)
{
    // The same code is allowed twice when the years differ (2023 and 2026), so only the pair of
    // code and year must be unique.
    QList<WearClassRow> rows = {classRow(" ab1 ", 5, 20, 2023), classRow("AB1", 5, 20, 2026)};
    EXPECT_EQ(checkWearClasses(rows), QString());
    EXPECT_EQ(rows[0].code, "AB1");
    rows.append(classRow("ab1", 7, 14.29, 2023));
    // Without lines set, the third row clashes with the first and the refusal names them by list
    // position, 3 and 1.
    EXPECT_EQ(checkWearClasses(rows), QStringLiteral("Dòng 3: mã AB1 áp dụng từ năm 2023 trùng với dòng 1."));
    // The window names the rows by their place in the grid.
    rows[0].line = 4;
    // Once lines are set, they replace list positions in the message, giving 9 and 4.
    rows[2].line = 9;
    EXPECT_EQ(checkWearClasses(rows), QStringLiteral("Dòng 9: mã AB1 áp dụng từ năm 2023 trùng với dòng 4."));
}

// ---- the store, on the table a new database starts with --------------------------------------------

class WearClassStoreTest : public DbTest {
protected:
    QList<WearClassRow> read() { return valueOf(readWearClasses(t->db())); }
    // fromYear is a double, so it is cast to int before being compared with the whole year asked
    // for.
    WearClassRow stored(const QString &code, int year)
    {
        for (const WearClassRow &r : read()) {
            if (r.code == code && int(r.fromYear) == year)
                return r;
        }
        // A missing row records a non-fatal failure and returns an empty row, so the test goes on
        // and reports its later expectations too.
        ADD_FAILURE() << "no row " << code.toStdString() << " " << year;
        return {};
    }
    QStringList rowsAsText()
    {
        // This is the whole class table as text, ordered by code and year, used as a
        // before-and-after snapshot to prove a refused save wrote nothing.
        return column(*t,
                      QStringLiteral("SELECT Ma || ' ' || TuNam || ' ' || SoNam || ' ' || TyLe || ' ' || Ten"
                                     " FROM udeLoaiTSCD ORDER BY Ma, TuNam"));
    }
    QStringList logLines()
    {
        // Only audit lines about this class table are taken, as "user: text" in insertion order,
        // so other logging does not disturb the comparisons.
        return column(*t,
                      QStringLiteral("SELECT NguoiDung || ': ' || NoiDung FROM udeGiamSat"
                                     " WHERE NoiDung LIKE 'Danh mục loại%' ORDER BY ID"));
    }
};
QLTS_ON_ALL_BACKENDS(WearClassStoreTest);

TEST_P(WearClassStoreTest, NewAndChangedRowsAreSavedAndReadBackInCodeAndYearOrder)
{
    // On a fresh database, the table holds exactly the seed rows, in seed order, each at version
    // 0.
    const QList<WearClassRow> seeded = read();
    ASSERT_EQ(seeded.size(), seedWearClasses().size());
    for (qsizetype i = 0; i < seeded.size(); ++i) {
        EXPECT_EQ(seeded[i].code, seedWearClasses()[i].code);
        EXPECT_EQ(seeded[i].lifeYears, seedWearClasses()[i].lifeYears);
        EXPECT_EQ(seeded[i].version, 0);
    }

    // The 2023 figures of the computers beside the 2026 ones, and a corrected rate of cấp IV.
    WearClassRow computers2023 = classRow("0503", 5, 20, 2023, QStringLiteral("Máy vi tính (bảng năm 2023)"));
    WearClassRow level4 = stored(QStringLiteral("0105"), 2026);
    level4.ratePercent = 6.5;
    level4.source = QStringLiteral("Quyết định của tỉnh");
    // One new row and one edited row go in one save. The ids and versions come back in the order
    // given, so the new row is at 0 and the edited row, read at version 0, is at 1.
    const WearClassSave saved = valueOf(saveWearClasses(t->db(), {computers2023, level4}, QStringLiteral("KETOAN")));
    EXPECT_EQ(saved.refusal, QString());
    EXPECT_TRUE(saved.changedElsewhere.isEmpty());
    ASSERT_EQ(saved.ids.size(), 2);
    EXPECT_EQ(saved.versions, (QList<qint64>{0, 1}));

    const QList<WearClassRow> after = read();
    // Only one row is added, because the edited row is updated in place.
    ASSERT_EQ(after.size(), seeded.size() + 1);
    // This returns the first index with the code. Because reads come in code then year order, the
    // 2023 row of 0503 sits just before its 2026 row.
    const auto at = [&](const QString &code) {
        qsizetype i = 0;
        while (i < after.size() && after[i].code != code)
            ++i;
        return i;
    };
    const qsizetype computers = at(QStringLiteral("0503"));
    EXPECT_EQ(after[computers].fromYear, 2023);
    EXPECT_EQ(after[computers].name, "Máy vi tính (bảng năm 2023)");
    EXPECT_EQ(after[computers].id, saved.ids[0]);
    EXPECT_EQ(after[computers + 1].fromYear, 2026);
    const WearClassRow level4After = stored(QStringLiteral("0105"), 2026);
    EXPECT_EQ(level4After.ratePercent, 6.5);
    // The life was not touched by the edit, so it keeps its stored value: an update writes the
    // row's fields without resetting the others.
    EXPECT_EQ(level4After.lifeYears, 15);
    EXPECT_EQ(level4After.source, "Quyết định của tỉnh");
    EXPECT_EQ(level4After.version, 1);
    // Both saved rows appear in one audit line, in the order they were given.
    EXPECT_EQ(logLines(),
              QStringList{"KETOAN: Danh mục loại tài sản cố định: lưu 0503 (từ năm 2023), 0105 (từ năm "
                          "2026)"});
}

TEST_P(WearClassStoreTest, TheStoreRefusesABadRowItselfAndWritesNothingOfTheSave)
{
    const QStringList before = rowsAsText();
    // The valid edit comes first and the bad row second, so each refusal names "Dòng 2", its place
    // in the list.
    WearClassRow changed = stored(QStringLiteral("0101"), 2026);
    changed.name = QStringLiteral("Biệt thự");
    struct Case {
        WearClassRow bad;
        QString refusal;
    };
    const QList<Case> cases = {
        {classRow("0601", 0, 20, 2026), QStringLiteral("Dòng 2: số năm sử dụng phải là số nguyên từ 1 đến 100.")},
        {classRow("0601", 5, 120, 2026),
         QStringLiteral("Dòng 2: tỷ lệ hao mòn phải lớn hơn 0 và không quá 100 (%/năm).")},
        {classRow("0601", 5, 20, 3000), QStringLiteral("Dòng 2: năm áp dụng phải là số nguyên từ 1990 đến 2100.")},
        // A code and year the table has already, on a row the caller did not know of.
        {classRow("0503", 5, 20, 2026),
         QStringLiteral("Dòng 2: mã 0503 áp dụng từ năm 2026 đã có trong danh mục (có thể do máy khác vừa thêm).")},
    };
    // Every case reuses the same edited row at version 0. That only works because each refused
    // save leaves the version unchanged.
    for (const Case &c : cases) {
        const WearClassSave saved = valueOf(saveWearClasses(t->db(), {changed, c.bad}, QStringLiteral("ADMIN")));
        EXPECT_EQ(saved.refusal, c.refusal);
        EXPECT_TRUE(saved.ids.isEmpty());
    }
    // After all four refusals, the table, the edited row's version and the audit log are all as
    // they were, so a save is all or nothing.
    EXPECT_EQ(rowsAsText(), before);
    EXPECT_EQ(stored(QStringLiteral("0101"), 2026).version, 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_P(WearClassStoreTest, ARowAnotherSeatSavedSinceItWasReadIsNotWritten)
{
    WearClassRow mine = stored(QStringLiteral("0502"), 2026);
    // Both copies start from the same read. Saving theirs first raises the stored version to 1,
    // while mine still holds 0.
    WearClassRow theirs = mine;
    theirs.ratePercent = 12;
    ASSERT_TRUE(valueOf(saveWearClasses(t->db(), {theirs}, QStringLiteral("SEAT1"))).changedElsewhere.isEmpty());

    // The second seat read the row before: its change of the same row is not written, its new row is.
    mine.lifeYears = 9;
    mine.ratePercent = 11.11;
    // The stale row is reported in changedElsewhere by its index in the list (0) and is skipped.
    // The new 2023 row in the same save is still written.
    const WearClassSave saved =
        valueOf(saveWearClasses(t->db(), {mine, classRow("0502", 8, 12.5, 2023)}, QStringLiteral("SEAT2")));
    EXPECT_EQ(saved.refusal, QString());
    EXPECT_EQ(saved.changedElsewhere, QList<int>{0});
    const WearClassRow now = stored(QStringLiteral("0502"), 2026);
    EXPECT_EQ(now.ratePercent, 12);
    // Life 8 is the value from the first seat's save, not the 9 of the stale edit.
    EXPECT_EQ(now.lifeYears, 8);
    EXPECT_EQ(now.version, 1);
    EXPECT_EQ(stored(QStringLiteral("0502"), 2023).ratePercent, 12.5);
    // SEAT2's audit line names only the row it actually wrote.
    EXPECT_EQ(logLines(),
              (QStringList{"SEAT1: Danh mục loại tài sản cố định: lưu 0502 (từ năm 2026)",
                           "SEAT2: Danh mục loại tài sản cố định: lưu 0502 (từ năm 2023)"}));
}

TEST_P(WearClassStoreTest, TwoSeatsAddingTheSameCodeAndYearAtOnceGiveOneRow)
{
    // Each seat's outcome is made one string: the refusal, empty on success, or the error text if
    // the save itself failed.
    const auto adding = [](const QString &user) {
        return [user](Database &db) {
            auto saved = saveWearClasses(db, {classRow("0503", 5, 20, 2023)}, user);
            return saved ? saved->refusal : saved.error().text;
        };
    };
    const QStringList outcome =
        outcomesAtOnce(t->db().settings(), adding(QStringLiteral("SEAT0")), adding(QStringLiteral("SEAT1")));
    // Run together, the saves are expected to give one success (first in the list) and one
    // duplicate refusal, never two rows or two log lines.
    EXPECT_EQ(outcome,
              (QStringList{QString(),
                           QStringLiteral("Dòng 1: mã 0503 áp dụng từ năm 2023 đã có trong danh "
                                          "mục (có thể do máy khác vừa thêm).")}));
    EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("Ma = '0503' AND TuNam = 2023")), 1);
    EXPECT_EQ(logLines().size(), 1);
}

// ---- deleting, on the sample school the program makes -----------------------------------------------

class WearClassDeleteTest : public WearClassStoreTest {
protected:
    void SetUp() override
    {
        // The sample school is filled before the class is added, so the class's rows come after
        // the seed and sample data.
        WearClassStoreTest::SetUp();
        auto filled = fillSampleData(t->db(), smallSchool(7));
        ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
        // A class of its own for each case, with a second year's row.
        const WearClassSave saved = valueOf(saveWearClasses(
            t->db(),
            {classRow("0601", 5, 20, 2026, QStringLiteral("Thiết bị thí nghiệm")), classRow("0601", 8, 12.5, 2023)},
            QStringLiteral("ADMIN")));
        ASSERT_EQ(saved.refusal, QString());
        ASSERT_EQ(saved.ids.size(), 2);
        // The ids follow the order given, so ids[0] is the 2026 row and ids[1] the 2023 row.
        row2026 = saved.ids[0];
        row2023 = saved.ids[1];
        // A fixed asset of the register: one piece of at least 10 000 000 đ, not a part, nothing disposed of.
        asset = t->scalar(QStringLiteral("SELECT MIN(MaVt) FROM udeVatTu vt WHERE GiaGoc >= 10000000 AND SoLuong > 0"
                                         " AND (MaCT IS NULL OR MaCT = '') AND NOT EXISTS (SELECT 1 FROM udeThanhLyCT d"
                                         " WHERE d.MaVT = vt.MaVt)"))
                    .toString();
        // The query above must find some fixed asset in the sample. Otherwise the usage cases
        // would have nothing to attach the class to.
        ASSERT_FALSE(asset.isEmpty());
    }
    // An empty string means the row was deleted.
    QString deleteRefusal(qint64 id) { return valueOf(deleteWearClass(t->db(), id, QStringLiteral("ADMIN"))); }
    qint64 row2026 = 0;
    qint64 row2023 = 0;
    QString asset;
};
QLTS_ON_ALL_BACKENDS(WearClassDeleteTest);

TEST_P(WearClassDeleteTest, AClassInUseKeepsItsLastRowAndMayLoseAnotherYearsRow)
{
    struct Case {
        const char *what;
        QStringList use; // statements that make the class used
        QString refusal;
        QStringList release; // statements that leave it unused again
    };
    // Each case has statements that put the class to use and statements that take it out of use
    // again. The third case closes 2026 while an asset holds the class, then clears the asset, so
    // only the closed ledger still refers to 0601.
    const QList<Case> cases = {
        {"an asset of the class",
         {"UPDATE udeVatTu SET MaLoaiTSCD = '0601' WHERE MaVt = :asset"},
         QStringLiteral("Không xóa được loại 0601: đang được dùng cho 1 tài sản."),
         {"UPDATE udeVatTu SET MaLoaiTSCD = NULL WHERE MaVt = :asset"}},
        // As the sample school gives its categories their classes.
        {"two categories of the class",
         {"UPDATE udeTieuThuc SET MaLoaiTSCD = '0601' WHERE ma IN ('LO03', 'LO04')"},
         QStringLiteral("Không xóa được loại 0601: đang được dùng cho 2 loại tài sản của danh mục tiêu thức."),
         {"UPDATE udeTieuThuc SET MaLoaiTSCD = '0501' WHERE ma = 'LO03'",
          "UPDATE udeTieuThuc SET MaLoaiTSCD = '0505' WHERE ma = 'LO04'"}},
        // A closed year keeps the class of an asset that has another one since.
        {"the ledger of a closed year",
         {"UPDATE udeVatTu SET MaLoaiTSCD = '0601' WHERE MaVt = :asset", "close 2026",
          "UPDATE udeVatTu SET MaLoaiTSCD = NULL WHERE MaVt = :asset"},
         QStringLiteral("Không xóa được loại 0601: đang được dùng cho sổ hao mòn năm 2026."),
         {"reopen 2026"}},
    };
    // The strings "close 2026" and "reopen 2026" are commands for the wear ledger, not SQL. Any
    // other entry has ":asset" replaced by the quoted asset code. A failing ASSERT here leaves
    // only this lambda, not the test.
    const auto run = [&](const QStringList &statements) {
        for (const QString &sql : statements) {
            if (sql == "close 2026")
                ASSERT_TRUE(closeWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
            else if (sql == "reopen 2026")
                ASSERT_TRUE(reopenWearYear(t->db(), 2026, QStringLiteral("ADMIN")).ok());
            else
                t->exec(QString(sql).replace(":asset", "'" + asset + "'"));
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run(c.use);
        // While the class has two rows, either may go: the other keeps the class.
        EXPECT_EQ(deleteRefusal(row2023), QString());
        EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("Ma = '0601'")), 1);
        // The last row is refused with the message for the use that holds it, and that row is
        // still there.
        EXPECT_EQ(deleteRefusal(row2026), c.refusal);
        EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("ID = ?"), {row2026}), 1);
        run(c.release);
        // The year's row again, for the next case.
        const WearClassSave again =
            valueOf(saveWearClasses(t->db(), {classRow("0601", 8, 12.5, 2023)}, QStringLiteral("ADMIN")));
        ASSERT_EQ(again.ids.size(), 1);
        row2023 = again.ids[0];
    }
    // Used by nothing, the class goes with its last row.
    EXPECT_EQ(deleteRefusal(row2026), QString());
    EXPECT_EQ(deleteRefusal(row2023), QString());
    EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("Ma = '0601'")), 0);
    EXPECT_EQ(logLines().filter("xóa 0601 (từ năm 2026)").size(), 1);
    // The 2023 row was deleted three times in the loop and once at the end, which gives 4 log
    // lines. The 2026 row was deleted only once.
    EXPECT_EQ(logLines().filter("xóa 0601 (từ năm 2023)").size(), 4);
}

// Two seats deleting the two rows of a class an asset uses, at once: one row goes, the other stays.
TEST_P(WearClassDeleteTest, TwoSeatsDeletingTheLastTwoRowsOfAUsedClassLeaveOne)
{
    // The asset holds the class before both deletes start, so whichever delete comes second finds
    // itself on the last row of a used class.
    t->exec(QStringLiteral("UPDATE udeVatTu SET MaLoaiTSCD = '0601' WHERE MaVt = ?"), {asset});
    const auto deleting = [](qint64 id) {
        return [id](Database &db) {
            auto refusal = deleteWearClass(db, id, QStringLiteral("SEAT"));
            return refusal ? refusal.value() : refusal.error().text;
        };
    };
    // The order of outcomes follows the arguments: the 2023 delete first, then the 2026 delete.
    const QStringList outcome = outcomesAtOnce(t->db().settings(), deleting(row2023), deleting(row2026));
    EXPECT_EQ(outcome.first(), QString());
    EXPECT_TRUE(outcome.last() == QStringLiteral("Không xóa được loại 0601: đang được dùng cho 1 tài sản."))
        << outcome.last().toStdString();
    // Exactly one row of 0601 remains, so the two deletes together did not remove a class that is
    // in use.
    EXPECT_EQ(t->count(QStringLiteral("udeLoaiTSCD"), QStringLiteral("Ma = '0601'")), 1);
}

} // namespace
