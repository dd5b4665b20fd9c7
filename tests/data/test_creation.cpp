// A new database is all or nothing: a creation stopped at any step leaves nothing the program would
// adopt; a database without the program's tables or without ADMIN is recognised as unusable.
#include "data/Schema.h"
#include "platform/PasswordHash.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qlts;
using namespace qlts::test;

namespace {

// Expected error texts: no program tables, no ADMIN account, and a creation stopped by its
// observer.
const QString kNoTables = QStringLiteral("Cơ sở dữ liệu không có các bảng của chương trình");
const QString kNoAdmin = QStringLiteral("Cơ sở dữ liệu không có tài khoản ADMIN");
const QString kStopped = QStringLiteral("Việc tạo cơ sở dữ liệu đã bị dừng");

// A creation whose fill adds a row, stopped when it reaches `stopAt` (never when nothing is given).
CreationOptions stoppedCreation(std::optional<CreationStep> stopAt, QList<CreationStep> *seen)
{
    CreationOptions options;
    options.adminPassword = QStringLiteral("quản trị");
    // The fill writes one Config row, 'mau' = '1', so a completed creation can be recognised by
    // that row.
    options.fill = [](Database &db) {
        return statusOf(db.exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, ?)"),
                                {QStringLiteral("mau"), QStringLiteral("1")}));
    };
    // Each step is appended to `seen` before the check. Comparing with an empty optional is never
    // equal, so with no `stopAt` the observer always lets creation go on.
    options.observer = [stopAt, seen](CreationStep step) {
        seen->append(step);
        return step != stopAt;
    };
    return options;
}

Status usable(const QString &file)
{
    // Opens the file as SQLite and returns either the open error or what checkUsableDatabase says.
    auto db = Database::open({Backend::Sqlite, {}, file, {}, {}});
    if (!db)
        return db.error();
    return checkUsableDatabase(*db.value());
}

TEST(EmbeddedCreation, StoppedAtAnyStepLeavesNoFileUnderTheTargetName)
{
    const QList<CreationStep> all = {CreationStep::Schema, CreationStep::Seed, CreationStep::Fill,
                                     CreationStep::Publish};
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kybZEMO.db"));
        QList<CreationStep> seen;
        // Stopping at all[i] records the steps up to and including that one; no file is left under
        // the target name.
        const Status s = createEmbeddedDatabase(file, stoppedCreation(all[i], &seen));
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, kStopped);
        EXPECT_EQ(seen, all.mid(0, i + 1));
        EXPECT_FALSE(QFile::exists(file));

        // The next creation is not refused, and clears what the stopped one left.
        seen.clear();
        ASSERT_TRUE(createEmbeddedDatabase(file, stoppedCreation(std::nullopt, &seen)).ok());
        EXPECT_EQ(seen, all);
        // The stopped attempt left nothing else behind: only the target file exists in the
        // directory.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kybZEMO.db")});
        EXPECT_TRUE(usable(file).ok());
    }
}

TEST(EmbeddedCreation, FailedFillLeavesNothingAndCompleteOneHasEverything)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kybZEMO.db"));
    // No admin password, a fill that fails, and no observer: the fill's error text must come out
    // unchanged and the directory must stay empty.
    CreationOptions failing{QString(),
                            [](Database &) {
                                return Status(Error{QStringLiteral("hỏng"), QStringLiteral("1")});
                            },
                            {}};
    EXPECT_EQ(createEmbeddedDatabase(file, failing).error().text, QStringLiteral("hỏng"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    QList<CreationStep> seen;
    ASSERT_TRUE(createEmbeddedDatabase(file, stoppedCreation(std::nullopt, &seen)).ok());
    auto db = Database::open({Backend::Sqlite, {}, file, {}, {}});
    ASSERT_TRUE(db.ok());
    auto stored = db.value()->scalar(QStringLiteral("SELECT matkhau FROM udeHoSoGV WHERE account = 'ADMIN'"));
    // The ADMIN password is stored in a form that verifyPassword accepts for the given text.
    EXPECT_TRUE(verifyPassword(valueOf(stored).toString(), QStringLiteral("quản trị")));
    EXPECT_EQ(valueOf(db.value()->scalar(QStringLiteral("SELECT VarValue FROM Config WHERE VarName = 'mau'"))),
              QVariant(QStringLiteral("1")));
}

class ServerCreationTest : public ::testing::TestWithParam<Backend> { };

// On a server the tables, the seed and the fill are one transaction: stopped at any step, or with
// a fill that fails after writing rows, the database stays empty and the same creation run again
// completes it.
TEST_P(ServerCreationTest, StoppedCreationLeavesAnEmptyDatabaseThatTheNextCreationCompletes)
{
    QList<CreationStep> seen;
    CreationOptions failingFill = stoppedCreation(std::nullopt, &seen);
    // Wraps the usual fill so it writes its row and then fails. Rows written inside the creation's
    // transaction must then be rolled back too.
    failingFill.fill = [fill = failingFill.fill](Database &db) -> Status {
        if (Status s = fill(db); !s)
            return s;
        return Error{kStopped, QStringLiteral("-1")};
    };
    const CreationOptions stopped[] = {stoppedCreation(CreationStep::Schema, &seen),
                                       stoppedCreation(CreationStep::Seed, &seen),
                                       stoppedCreation(CreationStep::Fill, &seen), failingFill};
    for (const CreationOptions &options : stopped) {
        // `seen` is shared and keeps growing, so its size tells the iterations apart in failure
        // output.
        SCOPED_TRACE(seen.size());
        TestSession t(GetParam(), TestSession::Contents::Empty);
        EXPECT_EQ(createServerDatabase(t.db(), options).error().text, kStopped);
        const Status check = checkUsableDatabase(t.db());
        // A stopped server creation leaves no program tables, so the database reads as unusable
        // for that reason only.
        EXPECT_EQ(check.ok() ? QString() : check.error().text, kNoTables);
        ASSERT_TRUE(createServerDatabase(t.db(), stoppedCreation(std::nullopt, &seen)).ok());
        EXPECT_TRUE(checkUsableDatabase(t.db()).ok());
        EXPECT_EQ(t.count(QStringLiteral("Config"), QStringLiteral("VarName = 'mau'")), 1);
    }
}

TEST_P(ServerCreationTest, CompleteCreationOnAnEmptyDatabaseAndNeverTwice)
{
    TestSession t(GetParam(), TestSession::Contents::Empty);
    QList<CreationStep> seen;
    ASSERT_TRUE(createServerDatabase(t.db(), stoppedCreation(std::nullopt, &seen)).ok());
    // Server creation has no Publish step, only three steps.
    EXPECT_EQ(seen, (QList<CreationStep>{CreationStep::Schema, CreationStep::Seed, CreationStep::Fill}));
    EXPECT_TRUE(checkUsableDatabase(t.db()).ok());
    EXPECT_EQ(t.count(QStringLiteral("Config"), QStringLiteral("VarName = 'mau'")), 1);
    // A second creation on a database that already has tables is refused with its own text.
    EXPECT_EQ(createServerDatabase(t.db(), stoppedCreation(std::nullopt, &seen)).error().text,
              QStringLiteral("Cơ sở dữ liệu đã có bảng: chỉ tạo trên cơ sở dữ liệu trống."));
}

INSTANTIATE_TEST_SUITE_P(Db, ServerCreationTest, ::testing::ValuesIn(availableBackends()), backendLabel);

class UsableDatabaseTest : public DbTest { };

TEST_P(UsableDatabaseTest, WithoutAdministratorItIsUnusable)
{
    EXPECT_TRUE(checkUsableDatabase(t->db()).ok());
    // A database whose tables exist but which has no ADMIN row is reported with kNoAdmin.
    t->exec(QStringLiteral("DELETE FROM udeHoSoGV WHERE account = 'ADMIN'"));
    EXPECT_EQ(checkUsableDatabase(t->db()).error().text, kNoAdmin);
}

TEST_P(UsableDatabaseTest, ReadOnlyIsKnownBeforeAnySave)
{
    EXPECT_FALSE(databaseIsReadOnly(t->db()));
    // This connection may no longer write (as with a read-only file or a read-only server).
    t->exec(GetParam() == Backend::Postgres ? QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")
                                            : QStringLiteral("PRAGMA query_only = ON"));
    EXPECT_TRUE(databaseIsReadOnly(t->db()));
}

QLTS_ON_ALL_BACKENDS(UsableDatabaseTest);

} // namespace
