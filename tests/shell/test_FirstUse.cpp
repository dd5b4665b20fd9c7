// First use of a database and the secrets it needs: an unusable embedded file is never adopted, an
// empty server database is offered the program's tables, a lost key file asks for the server
// password again, a read-only database is said at login, a locked-out administrator's password is
// reset.
#include "data/Schema.h"
#include "platform/Cipher.h"
#include "platform/HelperService.h"
#include "platform/PasswordHash.h"
#include "shell/AccountStore.h"
#include "shell/ConnectionSettingsStore.h"
#include "shell/Startup.h"
#include "shell/udeLogin.h"
#include "shell/udeServer.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// Password that every administrator account created in these tests is expected to verify against.
const QString kAdminPassword = QStringLiteral("quản trị");

// Answers the administrator password prompt at once with kAdminPassword; it is given both to
// offerNewDatabase and to the dialog's setAdminPasswordPrompt.
std::optional<QString> typedTwice()
{
    return kAdminPassword;
}

// False both when the query fails and when the stored matkhau does not verify against password.
bool adminPasswordIs(Database &db, const QString &password)
{
    auto stored = db.scalar(QStringLiteral("SELECT matkhau FROM udeHoSoGV WHERE account = 'ADMIN'"));
    return stored && verifyPassword(stored.value().toString(), password);
}

// Returns an empty array for a file that cannot be opened, so a vanished file compares equal to an
// empty one.
QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// ---- first run on this machine ------------------------------------------------------------------

class FirstRunTest : public ::testing::Test {
protected:
    // Drops the session's database and connection settings so the session looks like a machine
    // never set up; the looping test below calls it again before each case.
    void SetUp() override
    {
        t.session.db.reset();
        t.session.connection = ConnectionSettings{};
    }
    QString inFolder(const QString &name) const { return QDir(t.folder.path()).filePath(name); }
    TestSession t;
};

// Each case leaves an unusable file under the default embedded name. offerNewDatabase must say
// what is wrong with it and where, and offer kybZEMO-2.db beside it. It must leave the old file
// byte for byte and store the new name in both the session and the saved settings. The new file
// must hold ADMIN with kAdminPassword.
TEST_F(FirstRunTest, AnUnusableFileIsNeverAdoptedAndANewDatabaseGetsAnotherName)
{
    const struct {
        const char *name;
        std::function<void(const QString &)> make;
        QString problem;
    } cases[] = {
        {"not a database",
         [](const QString &file) {
             QFile out(file);
             out.open(QIODevice::WriteOnly);
             out.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("Tệp này không phải là cơ sở dữ liệu. file is not a database Unable to execute statement")},
        // What a creation killed before the seed used to leave: the tables, nobody to log in.
        {"tables without ADMIN",
         [](const QString &file) {
             auto db = Database::open({Backend::Sqlite, {}, file, {}, {}}, true);
             ASSERT_TRUE(db.ok());
             ASSERT_TRUE(createSchema(*db.value()).ok());
         },
         QStringLiteral("Cơ sở dữ liệu không có tài khoản ADMIN")},
        {"another program's database",
         [](const QString &file) {
             auto db = Database::open({Backend::Sqlite, {}, file, {}, {}}, true);
             ASSERT_TRUE(db.ok());
             // A database holding only a foreign table, so none of the program's tables are there.
             ASSERT_TRUE(db.value()->exec(QStringLiteral("CREATE TABLE khac (x integer)")).ok());
         },
         QStringLiteral("Cơ sở dữ liệu không có các bảng của chương trình")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        t.messages->clear();
        // Both files are removed first, so each case starts from the same folder and the offered
        // name is again kybZEMO-2.db.
        QFile::remove(inFolder(QStringLiteral("kybZEMO-2.db")));
        QFile::remove(inFolder(defaultEmbeddedDatabase()));
        const QString existing = inFolder(defaultEmbeddedDatabase());
        c.make(existing);
        // Snapshot of the bad file, compared after the offer to show it was not rewritten.
        const QByteArray before = contentsOf(existing);

        // The next question is answered yes, so the new database gets created.
        t.messages->answerYes();
        ASSERT_TRUE(offerNewDatabase(t.session, typedTwice));
        EXPECT_EQ(t.messages->texts(),
                  (QStringList{c.problem + QStringLiteral(":\n") + existing,
                               QStringLiteral("Tạo cơ sở dữ liệu mới tại:\n") + inFolder(QStringLiteral("kybZEMO-2.db"))
                                   + QStringLiteral(" ?")}));
        EXPECT_EQ(contentsOf(existing), before);
        EXPECT_EQ(t.session.connection.database, QStringLiteral("kybZEMO-2.db"));
        // The name is also read back through the helper's stored settings, not just the session
        // copy.
        EXPECT_EQ(readConnectionSettings(*t.session.helper).database, QStringLiteral("kybZEMO-2.db"));
        auto created = Database::open({Backend::Sqlite, {}, inFolder(QStringLiteral("kybZEMO-2.db")), {}, {}});
        ASSERT_TRUE(created.ok());
        EXPECT_TRUE(adminPasswordIs(*created.value(), kAdminPassword));
    }
}

// ---- an empty database in the connection dialog -------------------------------------------------

class EmptyDatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    // The session runs on the parameter's backend with an empty database, so no program tables
    // exist yet.
    EmptyDatabaseTest() : t(GetParam(), TestSession::Contents::Empty) { }

    // The dialog pointed at the test's empty database.
    void pointAt(udeServer &dialog)
    {
        // Copies the session's connection into the dialog's fields; the backend is chosen by the
        // combo item whose data is the backend's int value.
        const ConnectionSettings &c = t.session.connection;
        dialog.backendBox()->setCurrentIndex(dialog.backendBox()->findData(int(c.backend)));
        dialog.serverField()->setText(c.server);
        dialog.databaseField()->setText(c.database);
        dialog.userField()->setText(c.user);
        dialog.passwordField()->setText(c.password);
        dialog.setAdminPasswordPrompt(typedTwice);
    }
    QString question() const
    {
        return QStringLiteral("Cơ sở dữ liệu %1 chưa có các bảng của chương trình. Tạo các bảng tại đây?")
            .arg(t.session.connection.database);
    }

    TestSession t;
};

// Answering no leaves the database without tables and fails the test connection. Answering yes
// creates the tables, reports success and sets the ADMIN password from the prompt.
TEST_P(EmptyDatabaseTest, TestingTheConnectionOffersTheTablesWithAnAdministratorPassword)
{
    udeServer dialog;
    pointAt(dialog);
    t.messages->answerNo();
    EXPECT_FALSE(dialog.testConnection());
    EXPECT_EQ(t.messages->texts(), QStringList{question()});
    EXPECT_FALSE(t.db().hasTable(QStringLiteral("udeHoSoGV")));

    t.messages->clear();
    t.messages->answerYes();
    EXPECT_TRUE(dialog.testConnection());
    EXPECT_EQ(t.messages->texts(), (QStringList{question(), QStringLiteral("Kết nối thành công")}));
    // Cached table information is dropped so checkUsableDatabase sees the tables just created.
    t.db().forgetTableInfo();
    EXPECT_TRUE(checkUsableDatabase(t.db()).ok());
    EXPECT_TRUE(adminPasswordIs(t.db(), kAdminPassword));
}

// Saving asks about tables only on server backends and creates them on yes. An embedded file stays
// without tables, yet the settings are saved either way.
TEST_P(EmptyDatabaseTest, SavingPointsAtAServerDatabaseWithItsTables)
{
    udeServer dialog;
    pointAt(dialog);
    t.messages->answerYes();
    dialog.save();
    // The embedded file gets its tables from the first run, not from this dialog.
    const bool server = GetParam() != Backend::Sqlite;
    EXPECT_EQ(t.messages->texts(), server ? QStringList{question()} : QStringList{});
    t.db().forgetTableInfo();
    EXPECT_EQ(checkUsableDatabase(t.db()).ok(), server);
    EXPECT_EQ(readConnectionSettings(*t.session.helper).database, t.session.connection.database);
}

// Tables without an ADMIN account fail the connection test with that message, and no table offer
// is made.
TEST_P(EmptyDatabaseTest, ADatabaseWithoutAdministratorIsSaidToBeUnusable)
{
    ASSERT_TRUE(createSchema(t.db()).ok());
    udeServer dialog;
    pointAt(dialog);
    EXPECT_FALSE(dialog.testConnection());
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Cơ sở dữ liệu không có tài khoản ADMIN")});
}

// Runs each parameterized test once per available backend, labelled by backendLabel.
INSTANTIATE_TEST_SUITE_P(Db, EmptyDatabaseTest, ::testing::ValuesIn(availableBackends()), backendLabel);

// ---- the stored server password and its key -----------------------------------------------------

// Points the cipher at a key file of the test's own for its duration.
class OwnKeyFile {
public:
    // Saves the current KYBZEMO_KEY_FILE value, points it at path for the object's lifetime and
    // writes the saved value back in the destructor.
    explicit OwnKeyFile(const QString &path) : m_before(qgetenv("KYBZEMO_KEY_FILE"))
    {
        qputenv("KYBZEMO_KEY_FILE", path.toUtf8());
    }
    ~OwnKeyFile() { qputenv("KYBZEMO_KEY_FILE", m_before); }

private:
    QByteArray m_before;
};

// The connection dialog that the login opens: the password typed again and "Đồng ý".
void typeInConnectionDialog(const QString &password)
{
    // The zero-delay timer fires once the event loop runs inside the modal dialog opened by the
    // next call, so it must be scheduled before that call. It then types the password and saves.
    QTimer::singleShot(0, [password] {
        auto *dialog = qobject_cast<udeServer *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->passwordField()->setText(password);
        dialog->save();
    });
}

// With the key file deleted or damaged, askLostPassword says why the stored password cannot be
// read, takes the password typed in the connection dialog and keeps it in the session. A deleted
// key is made anew and stores the sealed password. A damaged key is left alone, the stored value
// stays as it was, and a second message follows. It asks only once.
TEST(LostKeyTest, TheLoginAsksForTheServerPasswordAgainAndNeverStoresAnEmptyOne)
{
    const QString readError =
        QStringLiteral("Không đọc được mật khẩu đã lưu trên tài khoản này, hãy nhập lại mật khẩu. ");
    const QString notStored =
        QStringLiteral("Không lưu được mật khẩu trên tài khoản này: mật khẩu vừa gõ chỉ dùng cho lần chạy này. ");
    const struct {
        const char *name;
        bool damaged; // else deleted
        QString readReason;
        bool storable; // a deleted key is made anew; a damaged one is left for the user to look at
    } cases[] = {
        {"deleted", false, QStringLiteral("Không có tệp khóa "), true},
        {"damaged", true, QStringLiteral("Tệp khóa bị hỏng: "), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSession t;
        const QString key = QDir(t.folder.path()).filePath(QStringLiteral("user.key"));
        OwnKeyFile own(key);
        ConnectionSettings server{Backend::Postgres, QStringLiteral("127.0.0.1:1"), QStringLiteral("qlts"),
                                  QStringLiteral("ketoan"), QStringLiteral("Mật khẩu cũ")};
        ASSERT_TRUE(writeConnectionSettings(*t.session.helper, server).ok());
        // The sealed password as stored before the key file goes, compared later when nothing may
        // be stored.
        const QString sealedBefore =
            t.session.helper->readSetting(QStringLiteral("kybServer"), QStringLiteral("Sql_Password"));
        QFile::remove(key);
        if (c.damaged) {
            QFile out(key);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // A few bytes make a key file that exists but is damaged.
            out.write("short");
        }

        udeLogin login;
        EXPECT_TRUE(login.passwordField()->text().isEmpty());
        typeInConnectionDialog(QStringLiteral("Mật khẩu mới"));
        EXPECT_TRUE(login.askLostPassword());
        QStringList expected{readError + c.readReason + key};
        if (!c.storable)
            expected << notStored + c.readReason + key;
        // Only the first messages are compared; any that follow are not checked.
        EXPECT_EQ(t.messages->texts().mid(0, expected.size()), expected);
        EXPECT_EQ(t.session.connection.password, QStringLiteral("Mật khẩu mới"));

        const QString sealed =
            t.session.helper->readSetting(QStringLiteral("kybServer"), QStringLiteral("Sql_Password"));
        // The new key file at the same path deciphers the freshly stored password.
        if (c.storable)
            EXPECT_EQ(Cipher(key).decipher(sealed), QStringLiteral("Mật khẩu mới"));
        else
            EXPECT_EQ(sealed, sealedBefore);
        EXPECT_FALSE(login.askLostPassword()); // asked once
    }
}

// ---- at login -----------------------------------------------------------------------------------

class ReadOnlyLoginTest : public DbTest { };

// Every backend must log in without a message. On PostgreSQL, a second pass with read-only
// transactions as the database default must still log in but tell the user.
TEST_P(ReadOnlyLoginTest, AReadOnlyDatabaseIsSaidAtLogin)
{
    // Login reads the connection from the stored settings, so they are written first.
    ASSERT_TRUE(writeConnectionSettings(*t->session.helper, t->session.connection).ok());
    const QString readOnly = QStringLiteral("Cơ sở dữ liệu chỉ đọc: không lưu được thay đổi");
    // A read-only embedded file stays writable for the superuser the tests may run as: only the
    // server database is made read-only here.
    QList<bool> states{false};
    if (GetParam() == Backend::Postgres)
        states << true;
    for (bool makeReadOnly : states) {
        SCOPED_TRACE(makeReadOnly);
        if (makeReadOnly)
            t->exec(QStringLiteral("ALTER DATABASE ") + t->session.connection.database
                    + QStringLiteral(" SET default_transaction_read_only = on"));
        t->messages->clear();
        udeLogin login;
        login.userField()->setText(QStringLiteral("ADMIN"));
        ASSERT_TRUE(login.login());
        EXPECT_EQ(t->messages->texts(), makeReadOnly ? QStringList{readOnly} : QStringList{});
    }
}

QLTS_ON_ALL_BACKENDS(ReadOnlyLoginTest);

class ResetPasswordTest : public DbTest { };

// A matkhau value that is not a hash from hashPassword locks ADMIN out. resetAccountPassword still
// finds the account from " admin" despite the space and case, sets the new password, and writes
// one log line naming ADMIN.
TEST_P(ResetPasswordTest, ALockedOutAccountGetsANewPasswordAndALogLine)
{
    t->exec(QStringLiteral("UPDATE udeHoSoGV SET matkhau = ? WHERE account = 'ADMIN'"),
            {QStringLiteral("mật khẩu cất theo kiểu khác")});
    ASSERT_TRUE(resetAccountPassword(t->session, QStringLiteral(" admin"), QStringLiteral("Mới 1")).ok());
    EXPECT_TRUE(adminPasswordIs(t->db(), QStringLiteral("Mới 1")));
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ? AND NguoiDung = ?"),
                       {QStringLiteral("Đặt lại mật khẩu từ dòng lệnh"), QStringLiteral("ADMIN")}),
              1);

    // An unknown name fails with the name upper-cased in the message, and changes neither the
    // password nor the log.
    const Status unknown = resetAccountPassword(t->session, QStringLiteral("khongco"), QStringLiteral("x"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().text, QStringLiteral("Không có tài khoản KHONGCO trong cơ sở dữ liệu"));
    EXPECT_TRUE(adminPasswordIs(t->db(), QStringLiteral("Mới 1")));
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat")), 1);
}

QLTS_ON_ALL_BACKENDS(ResetPasswordTest);

} // namespace
