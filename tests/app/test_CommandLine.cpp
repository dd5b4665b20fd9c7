// The command-line tasks, run as an administrator runs them: the program with arguments, a password
// on standard input, the exit code and what it writes.
#include "data/SampleData.h"
#include "grid/zxModSheet.h"
#include "platform/PasswordHash.h"
#include "support/TestSession.h"
#include "support/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace qlts;
using namespace qlts::test;

namespace {

// What one run left: its exit code and its standard output and error, decoded as UTF-8 and trimmed
// so messages compare without their final newline.
struct TaskRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program at KYBZEMO_EXE with KYBZEMO_HOME pointing at home and input as standard input.
// It waits for the run with no time limit.
TaskRun kybzemo(const QStringList &arguments, const QByteArray &input, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KYBZEMO_HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KYBZEMO_EXE), arguments);
    process.write(input);
    // Closing standard input lets a task reading a password see the end of input. An empty input
    // then arrives as nothing at all instead of leaving the task waiting, which would keep
    // waitForFinished(-1) from returning.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

// The last line of what a task wrote: its own message, after any notice of the toolkit.
QString lastLine(const QString &text)
{
    return text.split(QLatin1Char('\n')).last();
}

// A task on the test's database.
class TaskTest : public DbTest {
protected:
    // The options that name the test's database; `serverPassword` is the option that carries the
    // PostgreSQL password.
    QStringList databaseOptions(const QString &serverPassword = QStringLiteral("--server-password-file")) const
    {
        const ConnectionSettings &c = t->session.connection;
        if (c.backend == Backend::Sqlite)
            return {QStringLiteral("--database"), c.database};
        QStringList options{QStringLiteral("--backend"),  QStringLiteral("postgres"),
                            QStringLiteral("--server"),   c.server,
                            QStringLiteral("--user"),     c.user,
                            QStringLiteral("--database"), c.database};
        // The server password goes in pg.txt in the test folder, never on the command line. With
        // no password, no option is added.
        if (!c.password.isEmpty()) {
            QFile file(QDir(t->folder.path()).filePath(QStringLiteral("pg.txt")));
            // EXPECT rather than ASSERT, because googletest's ASSERT macros can only be used in
            // functions returning void.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.password.toUtf8() + '\n');
            options << serverPassword << file.fileName();
        }
        return options;
    }
};

class SetPasswordTest : public TaskTest {
protected:
    // A password file of "-" makes the task read the new password from standard input.
    TaskRun setPassword(const QString &account, const QByteArray &input)
    {
        return kybzemo(QStringList{QStringLiteral("--set-password"), account, QStringLiteral("--password-file"),
                                   QStringLiteral("-")}
                           + databaseOptions(),
                       input, t->folder.path());
    }
    // ADMIN's stored hash, read to check that refused runs change nothing.
    QString adminHash()
    {
        return t->scalar(QStringLiteral("SELECT matkhau FROM udeHoSoGV WHERE account = 'ADMIN'")).toString();
    }
};

TEST_P(SetPasswordTest, ResetsTheAccountsPasswordAndLogsIt)
{
    // The account is given in lower case and the message names it ADMIN.
    const TaskRun run = setPassword(QStringLiteral("admin"), "Mật khẩu mới\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Đã đặt mật khẩu mới cho tài khoản ADMIN"));
    EXPECT_TRUE(verifyPassword(adminHash(), QStringLiteral("Mật khẩu mới")));
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ? AND NguoiDung = ?"),
                       {QStringLiteral("Đặt lại mật khẩu từ dòng lệnh"), QStringLiteral("ADMIN")}),
              1);
}

TEST_P(SetPasswordTest, RefusesWhatItCannotDoAndChangesNothing)
{
    const QString before = adminHash();
    // Exit code 1 for an account not in the database, 2 when no new password option is given.
    // Standard error must match exactly.
    const struct {
        QStringList arguments; // empty: the account KHONGCO with a password on standard input
        int exitCode;
        QString err;
    } cases[] = {
        {{}, 1, QStringLiteral("Không có tài khoản KHONGCO trong cơ sở dữ liệu")},
        {{QStringLiteral("--set-password"), QStringLiteral("ADMIN")},
         2,
         QStringLiteral("Thiếu mật khẩu mới (--password-file PATH).")},
    };
    for (const auto &c : cases) {
        const TaskRun run = c.arguments.isEmpty()
            ? setPassword(QStringLiteral("khongco"), "x\n")
            : kybzemo(c.arguments + databaseOptions(), QByteArray(), t->folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.err);
    }
    // A blank line counts as an empty password and is refused with code 2.
    const TaskRun empty = setPassword(QStringLiteral("admin"), "\n");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, QStringLiteral("Mật khẩu không được để trống: đầu vào chuẩn"));
    // None of the refused runs touched the hash or wrote a log entry.
    EXPECT_EQ(adminHash(), before);
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat")), 0);
}

QLTS_ON_ALL_BACKENDS(SetPasswordTest);

TEST(CreateDatabase, AnExistingFileIsRefusedAndKept)
{
    QTemporaryDir home;
    const QString file = QDir(home.path()).filePath(QStringLiteral("truong.db"));
    const QStringList create{QStringLiteral("--create-db"), file, QStringLiteral("--admin-password-file"),
                             QStringLiteral("-")};
    // The first creation prints the path and leaves only the database file in home.
    const TaskRun first = kybzemo(create, "quản trị\n", home.path());
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, file);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("truong.db")});

    // The same command again gets code 1 with the path in the message, whatever password it is
    // given.
    const TaskRun second = kybzemo(create, "khác\n", home.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, QStringLiteral("Tệp cơ sở dữ liệu đã tồn tại: ") + file);
}

// An account is never made without a password, whether the password comes from a file or from
// standard input.
TEST(CreateDatabase, AnEmptyPasswordIsRefusedAndNoFileIsMade)
{
    QTemporaryDir home;
    const QString file = QDir(home.path()).filePath(QStringLiteral("truong.db"));
    const QString passwordFile = QDir(home.path()).filePath(QStringLiteral("matkhau.txt"));
    QFile empty(passwordFile);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty password file and a bare "\r\n" on standard input both count as empty, so the
    // carriage return is not taken as content.
    const struct {
        QString source;
        QByteArray input;
        QString err;
    } cases[] = {
        {passwordFile, {}, QStringLiteral("Mật khẩu không được để trống: ") + passwordFile},
        {QStringLiteral("-"), "\r\n", QStringLiteral("Mật khẩu không được để trống: đầu vào chuẩn")},
    };
    for (const auto &c : cases) {
        const TaskRun run =
            kybzemo({QStringLiteral("--create-db"), file, QStringLiteral("--admin-password-file"), c.source}, c.input,
                    home.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
        // Refused before any database file is made.
        EXPECT_FALSE(QFile::exists(file));
    }
}

// A creation of the sample school killed part way leaves nothing that stops the same command from
// completing afterwards: the main file and its two training databases, and nothing else.
TEST(CreateDatabase, ASampleCreationKilledPartWayIsCompletedByTheSameCommand)
{
    QTemporaryDir home;
    const QString file = QDir(home.path()).filePath(QStringLiteral("kybZEMO.db"));
    const QStringList create{QStringLiteral("--create-db"),
                             file,
                             QStringLiteral("--admin-password-file"),
                             QStringLiteral("-"),
                             QStringLiteral("--sample"),
                             QStringLiteral("small")};
    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KYBZEMO_HOME"), home.path());
    killed.setProcessEnvironment(environment);
    // Reading standard error so waitForReadyRead waits, up to 60 seconds, for the fill's first
    // phase notice.
    killed.setReadChannel(QProcess::StandardError);
    killed.start(QStringLiteral(KYBZEMO_EXE), create);
    killed.write("quản trị\n");
    killed.closeWriteChannel();
    // The fill tells each phase on the error output: the first one means the sample is being written.
    ASSERT_TRUE(killed.waitForReadyRead(60000));
    // If the process has already ended, killing it would test nothing, so the test fails here
    // instead.
    ASSERT_EQ(killed.state(), QProcess::Running) << "the creation ended before it could be killed";
    killed.kill();
    killed.waitForFinished(-1);
    // The killed run left no main file, so the retry is not refused as an existing database.
    EXPECT_FALSE(QFile::exists(file));

    const TaskRun retry = kybzemo(create, "quản trị\n", home.path());
    EXPECT_EQ(retry.exitCode, 0) << retry.err.toStdString();
    // The retry may print notices before the path; only its last line is compared.
    EXPECT_EQ(lastLine(retry.out), file);
    // Home holds exactly these three names, in QDir's default name order where '-' sorts before
    // '.'. Nothing else is left from the killed run.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("kybZEMO-nienche.db"), QStringLiteral("kybZEMO-tinchi.db"),
                           QStringLiteral("kybZEMO.db")}));

    // Once complete, the database is refused like any existing file.
    const TaskRun again = kybzemo(create, "quản trị\n", home.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err.split(QLatin1Char('\n')).last(), QStringLiteral("Tệp cơ sở dữ liệu đã tồn tại: ") + file);
}

// The export on the sample school: the register of its largest store branch.
class ExportTest : public TaskTest {
protected:
    // Here --password-file, not --server-password-file, carries the server password.
    TaskRun exportList(const QString &name, const QString &out)
    {
        return kybzemo(QStringList{QStringLiteral("--export"), name, QStringLiteral("--out"), out}
                           + databaseOptions(QStringLiteral("--password-file")),
                       QByteArray(), t->folder.path());
    }
    QString file(const QString &name) const { return QDir(t->folder.path()).filePath(name); }
};

TEST_P(ExportTest, TheRegisterOfABranchHoldsItsRowsWithTheWindowsColumnsAndTotal)
{
    // Fills the test database with a school-shaped sample; if that fails, the fill's error text is
    // shown.
    auto filled = fillSampleData(t->db(), SampleOptions{sampleShape(SampleSize::School), 1, nameSortKey, {}});
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    // Top-level records are those whose MaCT is NULL or empty.
    const QString top = QStringLiteral("FROM udeVatTu WHERE MaDV = ? AND COALESCE(MaCT, '') = ''");
    // The branch with the most top-level records: the first row of the descending count.
    const QString branch = t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE COALESCE(MaCT, '') = '' "
                                                    "GROUP BY MaDV ORDER BY count(*) DESC"))
                               .toString();
    QStringList codes;
    // Collects the code of each top-level record of that branch.
    ASSERT_TRUE(t->db()
                    .rows(QStringLiteral("SELECT MaVt ") + top, {branch},
                          [&](const QSqlQuery &q) {
                              codes << q.value(0).toString();
                              return 0;
                          })
                    .ok());
    const double quantity = t->scalar(QStringLiteral("SELECT sum(SoLuong) ") + top, {branch}).toDouble();
    // More than 50 codes, so the export is checked on a long list.
    ASSERT_GT(codes.size(), 50);

    const TaskRun run = exportList(QStringLiteral("register:") + branch, file(QStringLiteral("kho.xlsx")));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The task prints the written path with native separators.
    EXPECT_EQ(run.out, QDir::toNativeSeparators(file(QStringLiteral("kho.xlsx"))));
    const XlsxContents x = XlsxContents::read(file(QStringLiteral("kho.xlsx")));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.rowTexts(1).mid(0, 4), (QStringList{"TT", "Mã", "Tên tài sản", "ĐVT"}));
    QStringList exported;
    // Data rows run from row 2, below the header, to codes.size() + 1. Both lists are sorted
    // before comparing, so the export's row order is not checked.
    for (int r = 2; r < codes.size() + 2; ++r)
        exported << x.text(QStringLiteral("B%1").arg(r));
    codes.sort();
    exported.sort();
    EXPECT_EQ(exported, codes);
    // The total row follows the data directly. With 60 codes, rows 2 to 61 hold data and row 62
    // the total, its label in C and the summed quantity in G.
    const int total = codes.size() + 2;
    EXPECT_EQ(x.text(QStringLiteral("C%1").arg(total)), QStringLiteral("Tổng cộng:"));
    EXPECT_EQ(x.text(QStringLiteral("G%1").arg(total)).toDouble(), quantity);
    // The total cell has no type set, and no row follows the total.
    EXPECT_TRUE(x.cells.value(QStringLiteral("G%1").arg(total)).type.isEmpty());
    EXPECT_TRUE(x.rowTexts(total + 1).isEmpty());

    // The same list as CSV, and the other lists of the command.
    const QString year = t->scalar(QStringLiteral("SELECT year(NgayCT) FROM udeCapPhat ORDER BY NgayCT")).toString();
    const QString unit = t->scalar(QStringLiteral("SELECT MaDV FROM udeCapPhat WHERE Loai = 0 ORDER BY ID")).toString();
    for (const QString &name : {QStringLiteral("register:") + branch, QStringLiteral("holdings:") + unit,
                                QStringLiteral("allocations:") + year, QStringLiteral("recalls:") + year}) {
        // Each list overwrites the same ds.csv, which is read back before the next run.
        const TaskRun csv = exportList(name, file(QStringLiteral("ds.csv")));
        EXPECT_EQ(csv.exitCode, 0) << name.toStdString() << csv.err.toStdString();
        QFile f(file(QStringLiteral("ds.csv")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The CSV starts with the UTF-8 byte-order mark EF BB BF, then the header's TT column.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTT,")) << name.toStdString();
        // More than two CRLF line ends: at least three lines, the header included.
        EXPECT_GT(bytes.count("\r\n"), 2) << name.toStdString();
    }
}

TEST_P(ExportTest, UsageErrorsAreToldInVietnameseAndWriteNothing)
{
    // Exit code 2 for a bad list name, no output file, a wrong suffix, an unknown unit or a bad
    // year. Exit code 1 when the output folder cannot be written.
    const struct {
        QStringList arguments;
        int exitCode;
        QString err;
    } cases[] = {
        {{"--export", "kho:1", "--out", file("x.csv")},
         2,
         "Tên danh sách không hợp lệ: kho:1 (register:KHO hoặc register:LOxx, holdings:ĐƠN_VỊ, allocations:NĂM, "
         "recalls:NĂM)."},
        {{"--export", "register:1"}, 2, "Thiếu tên tệp cần ghi (--out FILE.xlsx hoặc FILE.csv)."},
        {{"--export", "register:1", "--out", file("x.pdf")},
         2,
         "Tệp cần ghi phải có đuôi .xlsx hoặc .csv: " + file("x.pdf")},
        {{"--export", "register:999", "--out", file("x.csv")}, 2, "Không có đơn vị số 999."},
        {{"--export", "allocations:20x", "--out", file("x.csv")}, 2, "Năm không hợp lệ: 20x"},
        {{"--export", "register:1", "--out", file("khong-co/x.xlsx")},
         1,
         "Không ghi được vào thư mục " + QDir::toNativeSeparators(file("khong-co"))
             + ": thư mục không có hoặc không cho phép ghi."},
    };
    for (const auto &c : cases) {
        const TaskRun run =
            kybzemo(c.arguments + databaseOptions(QStringLiteral("--password-file")), QByteArray(), t->folder.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // Only the last line of standard error is compared, after any toolkit notice.
        EXPECT_EQ(lastLine(run.err), c.err);
    }
    // No refused run left an output file behind.
    EXPECT_FALSE(QFile::exists(file("x.csv")));
    EXPECT_FALSE(QFile::exists(file("x.pdf")));
}

QLTS_ON_ALL_BACKENDS(ExportTest);

TEST(CreateDatabase, ASampleSchoolGetsItsTrainingDatabasesNamedInTheOptions)
{
    QTemporaryDir home;
    const QString file = QDir(home.path()).filePath(QStringLiteral("truong.db"));
    // The training database names come from the main file's base name: truong.db gives
    // truong-nienche.db and truong-tinchi.db.
    const TaskRun run = kybzemo({QStringLiteral("--create-db"), file, QStringLiteral("--admin-password-file"),
                                 QStringLiteral("-"), QStringLiteral("--sample"), QStringLiteral("small")},
                                "quản trị\n", home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("truong-nienche.db"), QStringLiteral("truong-tinchi.db"),
                           QStringLiteral("truong.db")}));
    // Opens a database file given only its path and reads one value as text. If opening fails it
    // returns an empty string, so the comparison fails instead of dereferencing nothing.
    auto readOne = [](const QString &path, const QString &sql) {
        ConnectionSettings settings;
        settings.database = path;
        auto db = Database::open(settings);
        return db ? valueOf(db.value()->scalar(sql)).toString() : QString();
    };
    // Config stores the training files by name alone, without their folder.
    EXPECT_EQ(readOne(file, QStringLiteral("select VarValue from Config where VarName = 'nienche'")),
              QStringLiteral("truong-nienche.db"));
    EXPECT_EQ(readOne(file, QStringLiteral("select VarValue from Config where VarName = 'tinchi'")),
              QStringLiteral("truong-tinchi.db"));
    EXPECT_EQ(readOne(QDir(home.path()).filePath(QStringLiteral("truong-tinchi.db")),
                      QStringLiteral("select count(*) from udeLop where ketthuc = 0")),
              QStringLiteral("5"));
}

} // namespace
