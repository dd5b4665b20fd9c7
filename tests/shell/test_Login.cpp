// Start-up: splash and login, the connection settings dialog, the password dialog, the single-
// instance lock, the first-run database and the shutdown of the main window.
#include "data/ConfigStore.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Cipher.h"
#include "platform/HelperService.h"
#include "platform/PasswordHash.h"
#include "shell/ConnectionSettingsStore.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "shell/sysPass.h"
#include "shell/udeLogin.h"
#include "shell/udeServer.h"
#include "shell/udeStart.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// The one message every refused name and password pair gets, whether the account is unknown or the
// password differs, so a refusal never tells which of the two was wrong.
const QString kWrongLogin = QStringLiteral("Kiểm tra lại tên người dùng và mật khẩu truy cập");

// Each test gets a fresh TestSession t, and every helper below works on its session, message
// recorder and settings file; the cases here show an ADMIN account whose stored password is empty
// next to the KETOAN record SetUp adds.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login reads the connection from the settings file, as the program does.
        ASSERT_TRUE(writeConnectionSettings(*t.session.helper, t.session.connection).ok());
        // The password goes in as a hash, so the login has to verify through hashPassword's format
        // and not compare text; the account is stored upper case while tests type it lower case.
        t.exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, account, matkhau, MaDV) VALUES (?, ?, ?, ?, ?)"),
               {QStringLiteral("NV00001"), QStringLiteral("Nguyễn Văn An"), QStringLiteral("KETOAN"),
                hashPassword(QStringLiteral("Bí mật 1")), QString()});
    }

    // Fills both fields and calls login(), which returns whether the pair was accepted; the same
    // dialog can take several tries in a row.
    bool login(udeLogin &dialog, const QString &user, const QString &password)
    {
        dialog.userField()->setText(user);
        dialog.passwordField()->setText(password);
        return dialog.login();
    }

    // Counts rows of the log table udeGiamSat whose NoiDung equals text exactly, which is how
    // tests see whether an action was logged.
    int logLines(const QString &text)
    {
        return t.count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"), {text});
    }
    // Reads straight from the helper's settings file, the same store the dialogs write to.
    QString setting(const QString &section, const QString &key) { return t.session.helper->readSetting(section, key); }

    TestSession t;
};

// Thirty ticks leave the splash without a login; the thirty-first opens it, not modal, with ADMIN
// already in the user field, and stops the timer so no further tick opens a second dialog.
TEST_F(LoginTest, SplashOpensTheLoginOnTheThirtyFirstTick)
{
    udeStart start;
    for (int i = 0; i < 30; ++i)
        start.tick();
    EXPECT_EQ(start.loginDialog(), nullptr);
    start.tick();
    ASSERT_NE(start.loginDialog(), nullptr);
    EXPECT_TRUE(start.loginDialog()->isVisible());
    EXPECT_FALSE(start.loginDialog()->isModal());
    EXPECT_EQ(start.loginDialog()->userField()->text(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(start.timerRunning());
}

// Runs start() and kLoginTick ticks to reach the login as the program does, then checks that
// Cancel ends everything: no login, no main window, a hidden splash, the ended signal, and no log
// row.
TEST_F(LoginTest, CancelEndsWithoutMainWindowOrLogLine)
{
    udeStart start;
    start.start();
    for (int i = 0; i < udeStart::kLoginTick; ++i)
        start.tick();
    ASSERT_NE(start.loginDialog(), nullptr);
    bool ended = false;
    QObject::connect(&start, &udeStart::ended, [&] { ended = true; });
    // QPointer turns null if Cancel deletes the dialog, so the later check accepts either a
    // deleted or a hidden dialog.
    QPointer<udeLogin> dialog = start.loginDialog();
    // Escape does not end the login; Cancel does.
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->cancel();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(start.loginDialog(), nullptr);
    EXPECT_EQ(start.mainWindow(), nullptr);
    EXPECT_FALSE(start.isVisible());
    EXPECT_TRUE(ended);
    EXPECT_EQ(t.count(QStringLiteral("udeGiamSat")), 0);
}

// Only the user field is set: the password field stays empty, which matches ADMIN's empty stored
// password; the log row is written under the stored upper-case name even though lower case was
// typed.
TEST_F(LoginTest, SuccessfulLoginLoadsTheMainWindowAndLogs)
{
    udeStart start;
    start.start();
    for (int i = 0; i < udeStart::kLoginTick; ++i)
        start.tick();
    QPointer<udeLogin> dialog = start.loginDialog();
    dialog->userField()->setText(QStringLiteral("admin"));
    ASSERT_TRUE(dialog->login());
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    ASSERT_NE(start.mainWindow(), nullptr);
    EXPECT_TRUE(start.mainWindow()->isVisible());
    EXPECT_EQ(logLines(QStringLiteral("Đăng nhập chương trình")), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT NguoiDung FROM udeGiamSat")).toString(), QStringLiteral("ADMIN"));
    delete start.mainWindow();
}

// The session takes the account's stored spelling and its staff code from MaHS, while the
// remembered user in Options keeps what was typed; checkPass reports the outcome and no message
// box appears on success.
TEST_F(LoginTest, LowerCaseAccountLogsInAndTheTypedCaseIsKept)
{
    udeLogin dialog;
    bool reported = false;
    QObject::connect(&dialog, &udeLogin::checkPass, [&](bool ok) { reported = ok; });
    ASSERT_TRUE(login(dialog, QStringLiteral("ketoan"), QStringLiteral("Bí mật 1")));
    EXPECT_TRUE(reported);
    EXPECT_EQ(t.session.user, QStringLiteral("KETOAN"));
    EXPECT_EQ(t.session.staffCode, QStringLiteral("NV00001"));
    EXPECT_FALSE(t.session.isAdmin);
    EXPECT_EQ(setting(QStringLiteral("Options"), QStringLiteral("user")), QStringLiteral("ketoan"));
    EXPECT_EQ(logLines(QStringLiteral("Đăng nhập chương trình")), 1);
    EXPECT_TRUE(t.messages->shown.isEmpty());
}

// Each case runs on its own new dialog; only the first, an empty field against an empty stored
// password, may pass.
TEST_F(LoginTest, PasswordsAreComparedExactly)
{
    struct Case {
        QString user, password;
        bool ok;
    };
    const QList<Case> cases = {
        {QStringLiteral("ADMIN"), QString(), true}, // empty stored password: only an empty field
        {QStringLiteral("ADMIN"), QStringLiteral(" "), false},
        {QStringLiteral("ADMIN"), QStringLiteral("x"), false},
        {QStringLiteral("KETOAN"), QStringLiteral("bí mật 1"), false}, // case counts
        {QStringLiteral("KETOAN"), QStringLiteral("Bí mật 1 "), false}, // nothing trimmed
        {QStringLiteral("KETOAN"), QString(), false},
        {QStringLiteral("NOBODY"), QString(), false},
    };
    for (const Case &c : cases) {
        // Labels any failure with the user and password of the case, so a failing row of the table
        // can be found.
        SCOPED_TRACE((c.user + QLatin1Char('/') + c.password).toStdString());
        // Cleared per case so each case's expected message list is checked on its own and not
        // after the ones before it.
        t.messages->clear();
        udeLogin dialog;
        EXPECT_EQ(login(dialog, c.user, c.password), c.ok);
        EXPECT_EQ(t.messages->texts(), c.ok ? QStringList() : QStringList{kWrongLogin});
    }
    // Seven tries, one accepted: only that success writes the login line, so refused tries must
    // write nothing.
    EXPECT_EQ(logLines(QStringLiteral("Đăng nhập chương trình")), 1);
}

// A failed try still leaves session.db set; the next accepted try must replace it with a
// connection of a different name rather than reuse the first.
TEST_F(LoginTest, SecondTryOpensAFreshConnection)
{
    udeLogin dialog;
    EXPECT_FALSE(login(dialog, QStringLiteral("KETOAN"), QStringLiteral("sai")));
    EXPECT_EQ(t.messages->last(), kWrongLogin);
    ASSERT_TRUE(t.session.db);
    const QString first = t.session.db->sql().connectionName();
    EXPECT_TRUE(login(dialog, QStringLiteral("KETOAN"), QStringLiteral("Bí mật 1")));
    EXPECT_NE(t.session.db->sql().connectionName(), first);
}

// Three refusals, each checked before or during connecting: a name of only spaces counts as no
// name, an empty database name stops before any connection, and a missing file gives the driver's
// own text and then the program's message.
TEST_F(LoginTest, RefusesBeforeConnecting)
{
    udeLogin dialog;
    EXPECT_FALSE(login(dialog, QStringLiteral("  "), QString()));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Phải có tên người sử dụng")});

    t.messages->clear();
    t.session.connection.database.clear();
    EXPECT_FALSE(login(dialog, QStringLiteral("ADMIN"), QString()));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Cần chọn cơ sở dữ liệu")});

    t.messages->clear();
    t.session.connection.database = QDir(t.folder.path()).filePath(QStringLiteral("khong-co.db"));
    EXPECT_FALSE(login(dialog, QStringLiteral("ADMIN"), QString()));
    ASSERT_EQ(t.messages->shown.size(), 2);
    EXPECT_TRUE(t.messages->shown[0].text.contains(QStringLiteral("khong-co.db"))); // the driver's own text first
    EXPECT_EQ(t.messages->shown[1].text, QStringLiteral("Không mở được Cơ sở dữ liệu"));
    EXPECT_TRUE(t.session.user == QStringLiteral("ADMIN")); // unchanged from the fixture
}

// The colour settings are keyed by the account's stored upper-case name plus a suffix, so they are
// found even when the name is typed in lower case.
TEST_F(LoginTest, ColourSchemeOfTheUserIsRead)
{
    t.session.helper->writeSetting(QStringLiteral("Options"), QStringLiteral("KETOANmatdinh"), QStringLiteral("1"));
    t.session.helper->writeSetting(QStringLiteral("Options"), QStringLiteral("KETOANskinendX"), QStringLiteral("255"));
    udeLogin dialog;
    ASSERT_TRUE(login(dialog, QStringLiteral("ketoan"), QStringLiteral("Bí mật 1")));
    EXPECT_FALSE(t.session.scheme.builtIn);
    EXPECT_EQ(t.session.scheme.style, 12);
    EXPECT_EQ(t.session.scheme.endColour, 255);
}

// The school's display masks are read at login and every fixed-table grid shows through them:
// money through "mformatTien", quantities through "mformatSo"; a damaged mask keeps the default.
TEST_F(LoginTest, TheDisplayMasksOfTheSchoolAreReadAndGridsShowThroughThem)
{
    // The money mask is valid and is taken as it is; the quantity mask is damaged, so formatSo is
    // expected to stay NumberMask.
    ASSERT_TRUE(configSet(QStringLiteral("mformatTien"), QStringLiteral("#,##0")).ok());
    ASSERT_TRUE(configSet(QStringLiteral("mformatSo"), QStringLiteral("### abc")).ok());
    udeLogin dialog;
    ASSERT_TRUE(login(dialog, QStringLiteral("ketoan"), QStringLiteral("Bí mật 1")));
    EXPECT_EQ(t.session.formatTien, QStringLiteral("#,##0"));
    EXPECT_EQ(t.session.formatSo, NumberMask);

    // Each column's ValueKind picks its mask: Integer shows through formatSo, Amount through
    // formatTien, and Rate through neither.
    const ColumnSpec columns[] = {
        {"SoLuong", "Số lượng", SheetType::Number, SheetAlign::Right, 60, ValueKind::Integer},
        {"GiaGoc", "Đơn Giá gốc", SheetType::Number, SheetAlign::Right, 90, ValueKind::Amount},
        {"KhauHao", "% Khấu hao", SheetType::Number, SheetAlign::Right, 70, ValueKind::Rate},
    };
    zxSheet grid;
    addColumns(grid, columns);
    const int r = grid.addRow();
    // Worked through the masks: 1200 as a quantity reads "1 200" under the default mask, 1263000
    // as money reads "1,263,000" under "#,##0", and the rate 0.83 stays as typed.
    for (const auto &[col, text] : {std::pair{1, "1200"}, std::pair{2, "1263000"}, std::pair{3, "0.83"}})
        grid.setCellText(r, col, QString::fromLatin1(text));
    EXPECT_EQ((QStringList{grid.cellFormattedText(r, 1), grid.cellFormattedText(r, 2), grid.cellFormattedText(r, 3)}),
              (QStringList{QStringLiteral("1 200"), QStringLiteral("1,263,000"), QStringLiteral("0.83")}));
}

// ---- connection settings ------------------------------------------------------------------------

TEST_F(LoginTest, ServerDialogStoresTheSettingsWithTheEmptyPasswordEnciphered)
{
    // Chooses Postgres by the item data the box keeps, int(Backend::Postgres), rather than by
    // position, so the order of items in the box does not matter.
    udeServer dialog;
    dialog.backendBox()->setCurrentIndex(dialog.backendBox()->findData(int(Backend::Postgres)));
    dialog.serverField()->setText(QStringLiteral("csdl.truong.vn:5432"));
    dialog.databaseField()->setText(QStringLiteral("qlts"));
    dialog.userField()->setText(QStringLiteral("ketoan"));
    dialog.passwordField()->clear();
    dialog.save();
    // Even an empty password is stored sealed, so the stored text is not empty, and deciphering it
    // gives back the empty string.
    const QString sealed = setting(QStringLiteral("kybServer"), QStringLiteral("Sql_Password"));
    EXPECT_FALSE(sealed.isEmpty());
    EXPECT_EQ(t.session.helper->cipher().decipher(sealed), QString());
    // The backend is stored as the word "postgres"; reading the settings back and the session's
    // own connection must both agree with what was saved.
    EXPECT_EQ(setting(QStringLiteral("kybServer"), QStringLiteral("Sql_Backend")), QStringLiteral("postgres"));
    EXPECT_EQ(setting(QStringLiteral("kybServer"), QStringLiteral("Sql_Server")),
              QStringLiteral("csdl.truong.vn:5432"));
    const ConnectionSettings back = readConnectionSettings(*t.session.helper);
    EXPECT_EQ(back.database, QStringLiteral("qlts"));
    EXPECT_EQ(back.user, QStringLiteral("ketoan"));
    EXPECT_TRUE(back.password.isEmpty());
    EXPECT_EQ(t.session.connection.server, QStringLiteral("csdl.truong.vn:5432"));
}

// The fixture's backend is the embedded database, so the server field is disabled; a missing
// database file turns the success message into a failure text ending in ")-ketnoi".
TEST_F(LoginTest, ServerDialogTestsTheConnection)
{
    udeServer dialog;
    EXPECT_FALSE(dialog.serverField()->isEnabled()); // the embedded database needs no server
    EXPECT_TRUE(dialog.testConnection());
    EXPECT_EQ(t.messages->last(), QStringLiteral("Kết nối thành công"));
    dialog.databaseField()->setText(QDir(t.folder.path()).filePath(QStringLiteral("khong-co.db")));
    EXPECT_FALSE(dialog.testConnection());
    EXPECT_TRUE(t.messages->last().endsWith(QStringLiteral(")-ketnoi")));
}

// ---- password dialog ----------------------------------------------------------------------------

class PasswordTest : public LoginTest {
protected:
    // Sets the session to KETOAN so the dialog works on the NV00001 record that LoginTest::SetUp
    // inserted.
    void SetUp() override
    {
        LoginTest::SetUp();
        t.session.user = QStringLiteral("KETOAN");
    }
    // Reads the raw stored value, hash or empty, for comparing before and after.
    QString stored()
    {
        return t.scalar(QStringLiteral("SELECT matkhau FROM udeHoSoGV WHERE MaHS = 'NV00001'")).toString();
    }
    // Fills all three fields and returns whether changePassword() accepted the change.
    bool change(sysPass &dialog, const QString &old, const QString &fresh, const QString &repeat)
    {
        dialog.oldField()->setText(old);
        dialog.newField()->setText(fresh);
        dialog.repeatField()->setText(repeat);
        return dialog.changePassword();
    }
};

// A mismatched repeat shows only the hint in the dialog, with no message box; both new fields are
// cleared while the old password stays, and nothing is stored.
TEST_F(PasswordTest, MismatchedRepeatShowsTheHintAndClearsBothFields)
{
    const QString before = stored();
    sysPass dialog;
    EXPECT_FALSE(change(dialog, QStringLiteral("Bí mật 1"), QStringLiteral("mới"), QStringLiteral("moi")));
    EXPECT_EQ(dialog.hint(), QStringLiteral("Mật khẩu mới gõ bị sai"));
    EXPECT_TRUE(dialog.newField()->text().isEmpty());
    EXPECT_TRUE(dialog.repeatField()->text().isEmpty());
    EXPECT_EQ(dialog.oldField()->text(), QStringLiteral("Bí mật 1"));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(t.messages->shown.isEmpty());
}

// The old password differs only in case and is refused, so the comparison is exact; no row is
// logged and the stored value stays.
TEST_F(PasswordTest, WrongOldPasswordChangesNothingAndLogsNothing)
{
    const QString before = stored();
    sysPass dialog;
    EXPECT_FALSE(change(dialog, QStringLiteral("bí mật 1"), QStringLiteral("mới"), QStringLiteral("mới")));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Mật khẩu cũ không đúng")});
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(t.count(QStringLiteral("udeGiamSat")), 0);
}

// An account with no record is reported even with all fields empty, so the user is looked up
// before any password is checked.
TEST_F(PasswordTest, UnknownUserIsReported)
{
    t.session.user = QStringLiteral("KHONGCO");
    sysPass dialog;
    EXPECT_FALSE(change(dialog, QString(), QString(), QString()));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Không xác định được người sử dụng")});
}

// The new password is stored hashed and verified through verifyPassword; an empty new password is
// stored as an empty value, after which the login accepts only an empty field, both tries using
// one dialog.
TEST_F(PasswordTest, NewPasswordIsStoredAsAHashAndTheEmptyOneAsEmpty)
{
    sysPass dialog;
    ASSERT_TRUE(change(dialog, QStringLiteral("Bí mật 1"), QStringLiteral("Mới 2"), QStringLiteral("Mới 2")));
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Mật khẩu đã được thay đổi")});
    EXPECT_NE(stored(), QStringLiteral("Mới 2"));
    EXPECT_TRUE(verifyPassword(stored(), QStringLiteral("Mới 2")));

    sysPass second;
    ASSERT_TRUE(change(second, QStringLiteral("Mới 2"), QString(), QString()));
    EXPECT_EQ(stored(), QString());
    udeLogin login;
    EXPECT_FALSE(LoginTest::login(login, QStringLiteral("ketoan"), QStringLiteral("Mới 2")));
    EXPECT_TRUE(LoginTest::login(login, QStringLiteral("ketoan"), QString()));
}

// With a user scheme the dialogs' window colour comes from endColour, read as 0x00BBGGRR, so
// 0x0000FF gives red; a default scheme must give a different colour.
TEST_F(PasswordTest, DialogsTakeTheUsersOwnColours)
{
    t.session.scheme.builtIn = false;
    t.session.scheme.endColour = 0x0000FF; // red, as the settings file keeps it (0x00BBGGRR)
    sysPass password;
    udeServer server;
    EXPECT_EQ(password.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(server.palette().color(QPalette::Window), QColor(255, 0, 0));
    t.session.scheme = Session::ColourScheme{};
    sysPass plain;
    EXPECT_NE(plain.palette().color(QPalette::Window), QColor(255, 0, 0));
}

// Cancelling still writes a log line of its own, unlike a refused change.
TEST_F(PasswordTest, CancelWritesItsLogLine)
{
    sysPass dialog;
    dialog.cancel();
    EXPECT_EQ(logLines(QStringLiteral("Đổi mật khẩu -> Hủy")), 1);
}

// ---- single instance, first run, shutdown -------------------------------------------------------

TEST(SingleInstanceTest, SecondCopyOnTheSameFolderIsRefused)
{
    // The first holder sits in a unique_ptr so reset() releases the lock within the test; while it
    // holds, a second copy is refused as another running copy with the standard message, and after
    // release a third acquires.
    QTemporaryDir folder;
    auto first = std::make_unique<SingleInstance>(folder.path());
    ASSERT_TRUE(first->acquire());
    SingleInstance second(folder.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.otherCopyRunning());
    EXPECT_EQ(second.problem(), SingleInstance::message());
    first.reset();
    SingleInstance third(folder.path());
    EXPECT_TRUE(third.acquire());
}

// A plain file where the folder should be makes acquire fail without calling it another copy, and
// the message names the path in native separators.
TEST(SingleInstanceTest, PathThatIsNoFolderIsNamedNotTakenForAnotherCopy)
{
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath("tep");
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SingleInstance broken(notAFolder);
    EXPECT_FALSE(broken.acquire());
    EXPECT_FALSE(broken.otherCopyRunning());
    EXPECT_EQ(broken.problem(),
              "Không ghi được vào thư mục chương trình " + QDir::toNativeSeparators(notAFolder)
                  + ": đĩa đầy hoặc thư mục không dùng được");
}

// The test is skipped when the probe file can still be created, since then the folder is not
// really read-only for this user and the refusal cannot be checked.
TEST(SingleInstanceTest, ReadOnlyFolderIsNamedNotTakenForAnotherCopy)
{
    QTemporaryDir dir;
    const QString readOnly = QDir(dir.path()).filePath("chidoc");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (QFile probe(QDir(readOnly).filePath("probe")); probe.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "this user writes into read-only folders";
    SingleInstance locked(readOnly);
    EXPECT_FALSE(locked.acquire());
    EXPECT_EQ(locked.problem(),
              "Không ghi được vào thư mục chương trình " + QDir::toNativeSeparators(readOnly)
                  + ": thư mục chỉ đọc hoặc không có quyền ghi");
    // Gives the owner write permission back on the folder before the test ends.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A cleared connection and a yes answer make offerNewDatabase create the embedded file in the
// program folder, with the lambda giving the administrator password; the settings keep only the
// file name, not its folder.
TEST_F(LoginTest, FirstRunCreatesTheEmbeddedDatabaseWithTheAdministratorPassword)
{
    t.session.db.reset();
    t.session.connection = ConnectionSettings{};
    t.messages->answerYes();
    ASSERT_TRUE(offerNewDatabase(t.session, [] { return std::optional<QString>(QStringLiteral("quản trị")); }));
    const QString file = QDir(t.folder.path()).filePath(defaultEmbeddedDatabase());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(setting(QStringLiteral("kybServer"), QStringLiteral("Sql_Database")), defaultEmbeddedDatabase());

    udeLogin dialog;
    // An empty password is refused because the new administrator has the supplied password.
    EXPECT_FALSE(login(dialog, QStringLiteral("admin"), QString()));
    EXPECT_TRUE(login(dialog, QStringLiteral("admin"), QStringLiteral("quản trị")));

    // Once the file is there nothing is asked again, and settings without a database use it.
    t.session.connection = ConnectionSettings{};
    t.messages->clear();
    // With the file already there the function returns false without asking anything, yet it still
    // fills the empty database setting in the session and in the settings file.
    EXPECT_FALSE(offerNewDatabase(t.session, [] { return std::optional<QString>(QString()); }));
    EXPECT_TRUE(t.messages->shown.isEmpty());
    EXPECT_EQ(t.session.connection.database, defaultEmbeddedDatabase());
    EXPECT_EQ(readConnectionSettings(*t.session.helper).database, defaultEmbeddedDatabase());
}

// A no answer leaves no file and no database name, and the call returns false.
TEST_F(LoginTest, FirstRunDeclinedCreatesNothing)
{
    t.session.connection = ConnectionSettings{};
    t.messages->answerNo();
    EXPECT_FALSE(offerNewDatabase(t.session, [] { return std::optional<QString>(QString()); }));
    EXPECT_FALSE(QFile::exists(QDir(t.folder.path()).filePath(defaultEmbeddedDatabase())));
    EXPECT_TRUE(t.session.connection.database.isEmpty());
}

// Automatic backup turned on in Option without a chosen folder shows the warning and skips the
// closing log line; with it off there is no message and one line; close() succeeds in both cases.
TEST_F(LoginTest, ClosingWithAutomaticBackupButNoFolderSkipsTheLogLine)
{
    struct Case {
        QString automatic;
        QStringList messages;
        int logLines;
    };
    const QList<Case> cases = {
        {QStringLiteral("1"), {QStringLiteral("Phải chọn đường dẫn lưu trữ CSDL trong Tuỳ chọn hệ thống")}, 0},
        {QStringLiteral("0"), {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.automatic.toStdString());
        // The log table is emptied per case, so each case counts only its own closing line.
        t.exec(QStringLiteral("DELETE FROM udeGiamSat"));
        t.messages->clear();
        t.session.helper->writeSetting(QStringLiteral("Option"), QStringLiteral("pathbackupAuto"), c.automatic);
        zxMain main;
        main.show();
        EXPECT_TRUE(main.close());
        EXPECT_EQ(t.messages->texts(), c.messages);
        EXPECT_EQ(logLines(QStringLiteral("Kết thúc chương trình")), c.logLines);
    }
}

} // namespace
