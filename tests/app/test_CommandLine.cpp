// The command-line tasks, run as an administrator runs them: the program with arguments, a password
// on standard input, the exit code and what it writes.
#include "platform/PasswordHash.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace qlts;
using namespace qlts::test;

namespace {

struct TaskRun {
    int exitCode = -1;
    QString out;
    QString err;
};

TaskRun kybzemo(const QStringList &arguments, const QByteArray &input, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KYBZEMO_HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KYBZEMO_EXE), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
}

class SetPasswordTest : public DbTest {
protected:
    // The options that name the test's database.
    QStringList databaseOptions() const
    {
        const ConnectionSettings &c = t->session.connection;
        if (c.backend == Backend::Sqlite)
            return {QStringLiteral("--database"), c.database};
        QStringList options{QStringLiteral("--backend"),  QStringLiteral("postgres"),
                            QStringLiteral("--server"),   c.server,
                            QStringLiteral("--user"),     c.user,
                            QStringLiteral("--database"), c.database};
        if (!c.password.isEmpty()) {
            QFile file(QDir(t->folder.path()).filePath(QStringLiteral("pg.txt")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.password.toUtf8() + '\n');
            options << QStringLiteral("--server-password-file") << file.fileName();
        }
        return options;
    }
    TaskRun setPassword(const QString &account, const QByteArray &input)
    {
        return kybzemo(QStringList{QStringLiteral("--set-password"), account, QStringLiteral("--password-file"),
                                   QStringLiteral("-")}
                           + databaseOptions(),
                       input, t->folder.path());
    }
    QString adminHash()
    {
        return t->scalar(QStringLiteral("SELECT matkhau FROM udeHoSoGV WHERE account = 'ADMIN'")).toString();
    }
};

TEST_P(SetPasswordTest, ResetsTheAccountsPasswordAndLogsIt)
{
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
    const TaskRun first = kybzemo(create, "quản trị\n", home.path());
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, file);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("truong.db")});

    const TaskRun second = kybzemo(create, "khác\n", home.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, QStringLiteral("Tệp cơ sở dữ liệu đã tồn tại: ") + file);
}

TEST(CreateDatabase, ASampleSchoolGetsItsTrainingDatabasesNamedInTheOptions)
{
    QTemporaryDir home;
    const QString file = QDir(home.path()).filePath(QStringLiteral("truong.db"));
    const TaskRun run = kybzemo({QStringLiteral("--create-db"), file, QStringLiteral("--admin-password-file"),
                                 QStringLiteral("-"), QStringLiteral("--sample"), QStringLiteral("small")},
                                "quản trị\n", home.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("truong-nienche.db"), QStringLiteral("truong-tinchi.db"),
                           QStringLiteral("truong.db")}));
    auto readOne = [](const QString &path, const QString &sql) {
        ConnectionSettings settings;
        settings.database = path;
        auto db = Database::open(settings);
        return db ? valueOf(db.value()->scalar(sql)).toString() : QString();
    };
    EXPECT_EQ(readOne(file, QStringLiteral("select VarValue from Config where VarName = 'nienche'")),
              QStringLiteral("truong-nienche.db"));
    EXPECT_EQ(readOne(file, QStringLiteral("select VarValue from Config where VarName = 'tinchi'")),
              QStringLiteral("truong-tinchi.db"));
    EXPECT_EQ(readOne(QDir(home.path()).filePath(QStringLiteral("truong-tinchi.db")),
                      QStringLiteral("select count(*) from udeLop where ketthuc = 0")),
              QStringLiteral("5"));
}

} // namespace
