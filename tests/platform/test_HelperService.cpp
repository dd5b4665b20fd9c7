/*
 * Tests HelperService as its callers use it. Settings go through a file opened with openSettings.
 * In the fixture tests, each message the service shows lands in a ScriptedMessages recorder, which
 * the service owns while the fixture keeps a raw pointer to it. Progress, fading, program-folder
 * lookup, date and number checks, file checks and desktop opening run against the real system.
 * Tests written with TEST rather than the fixture build their own service or call static members.
 */
#include "platform/GuiMessageService.h"
#include "platform/HelperService.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using qlts::HelperService;
using qlts::test::ScriptedMessages;

namespace {

class HelperServiceTest : public ::testing::Test {
protected:
    HelperServiceTest()
    {
        auto scripted = std::make_unique<ScriptedMessages>();
        // The raw pointer is taken before the move, because after std::move the unique_ptr is
        // empty; from then on the service owns the recorder and the pointer stays valid as long as
        // helper lives.
        messages = scripted.get();
        helper = std::make_unique<HelperService>(std::move(scripted));
    }

    // Builds a path inside the per-test temporary folder, which QTemporaryDir deletes when the
    // fixture is destroyed.
    QString file(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Members are destroyed in reverse order, so helper goes away before this folder is removed.
    QTemporaryDir dir;
    ScriptedMessages *messages = nullptr;
    std::unique_ptr<HelperService> helper;
};

TEST_F(HelperServiceTest, SettingsAreReadAndWrittenThroughTheOpenFile)
{
    // Before openSettings, readSetting answers with the given default.
    EXPECT_EQ(helper->readSetting(QStringLiteral("Options"), QStringLiteral("user"), QStringLiteral("ADMIN")),
              QStringLiteral("ADMIN"));
    helper->openSettings(file(QStringLiteral("kybZEMO.ini")));
    EXPECT_EQ(helper->settingsPath(), file(QStringLiteral("kybZEMO.ini")));
    helper->writeSetting(QStringLiteral("Options"), QStringLiteral("user"), QStringLiteral("kế toán"));

    // A second service reading the same path sees the value, so writeSetting stores it on disk and
    // not only in memory; the Vietnamese text checks that it survives as text.
    HelperService other(std::make_unique<ScriptedMessages>());
    other.openSettings(file(QStringLiteral("kybZEMO.ini")));
    EXPECT_EQ(other.readSetting(QStringLiteral("Options"), QStringLiteral("user")), QStringLiteral("kế toán"));
    // A successful read and write show no message.
    EXPECT_TRUE(messages->shown.isEmpty());
}

TEST_F(HelperServiceTest, AFailedWriteIsShownAsAnError)
{
    qlts::Session session;
    session.appTitle = QStringLiteral("Quản lý tài sản");
    // A plain file named blocker makes blocker/kybZEMO.ini a path whose folder is a file, so the
    // write has to fail.
    QFile blocker(file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = file(QStringLiteral("blocker/kybZEMO.ini"));
    helper->openSettings(path);

    helper->writeSetting(QStringLiteral("Option"), QStringLiteral("pathbackup"), QStringLiteral("/srv"));

    // Exactly one error is shown, and its caption begins with the appTitle set on the Session
    // above.
    ASSERT_EQ(messages->shown.size(), 1);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Không ghi được tệp thiết lập ") + path);
    EXPECT_EQ(messages->shown[0].caption, QStringLiteral("Quản lý tài sản: kyb@ZEMO - 3.3"));
    EXPECT_EQ(messages->shown[0].style, qlts::StyleError);
}

TEST_F(HelperServiceTest, ShowMessageComposesTextAndPassesTheAnswerBack)
{
    // Scripts the recorder's reply so that the value showMessage returns can be checked.
    messages->answerYes();
    // The text is passed with combining marks, but the recorder gets the composed form, so
    // showMessage composes text before showing it.
    const int answer = helper->showMessage(QStringLiteral("Xo\u0301a ta\u0300i sa\u0309n?"), QStringLiteral("kyb@ZEMO"),
                                           qlts::StyleQuestion);
    EXPECT_EQ(answer, qlts::AnswerYes);
    ASSERT_EQ(messages->shown.size(), 1);
    EXPECT_EQ(messages->shown[0].text, QStringLiteral("Xóa tài sản?"));
    EXPECT_EQ(messages->shown[0].caption, QStringLiteral("kyb@ZEMO"));
    EXPECT_EQ(messages->shown[0].style, qlts::StyleQuestion);

    // With the final argument false, the text reaches the recorder unchanged and still decomposed.
    helper->showMessage(QStringLiteral("Xo\u0301a"), QString(), qlts::StyleInformation, false);
    EXPECT_EQ(messages->last(), QStringLiteral("Xo\u0301a"));
}

TEST(HelperServiceWindows, ProgressAreaReachesTheOnScreenServiceAndFadeCloseCloses)
{
    // There is no scripted recorder here; the checks on bar show that progress reaches the widget
    // given to setProgressArea.
    HelperService helper(nullptr);
    QProgressBar bar;
    helper.setProgressArea(&bar);
    helper.beginProgress(7);
    // The bar appears once the work has taken longer than the progress delay.
    QThread::msleep(qlts::GuiMessageService::DefaultProgressDelayMs + 20);
    helper.advanceProgress();
    // 7 comes from beginProgress(7), and 1 from the single advanceProgress call.
    EXPECT_EQ(bar.maximum(), 7);
    EXPECT_EQ(bar.value(), 1);
    helper.endProgress();

    QWidget splash;
    splash.show();
    // fadeClose is static, and the widget is already hidden when it returns.
    HelperService::fadeClose(&splash, 25, 1);
    EXPECT_FALSE(splash.isVisible());
}

TEST(ProgramFolder, EnvironmentOverrideIsCreatedWithoutTrailingSeparator)
{
    QTemporaryDir dir;
    // The caller's KYBZEMO_HOME is saved and put back once both lookups are done.
    const QByteArray saved = qgetenv("KYBZEMO_HOME");
    const QString wanted = QDir(dir.path()).filePath(QStringLiteral("trường/kyb"));
    // A trailing slash is added here, but the expected folder has none, so programFolder drops it;
    // the nested non-ASCII folder does not exist yet and the call creates it.
    qputenv("KYBZEMO_HOME", (wanted + QStringLiteral("/")).toUtf8());
    const QString folder = qlts::programFolder();
    // With the variable unset, the lookup falls back to the folder the test program runs from.
    qunsetenv("KYBZEMO_HOME");
    // The test program's own folder is writable: a portable install.
    const QString portable = qlts::programFolder();
    qputenv("KYBZEMO_HOME", saved);

    EXPECT_EQ(folder, wanted);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(portable, QCoreApplication::applicationDirPath());
}

TEST(SystemChecks, PassOnThisSystem)
{
    // Day and month are written with two digits, in day/month/year order: 5 March 2024 becomes
    // 05/03/2024.
    EXPECT_EQ(HelperService::formatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(HelperService::systemCheckDates());
    EXPECT_TRUE(HelperService::systemCheckNumbers());
}

TEST(Files, FileExistsOnlyForFiles)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("hinhthongke.jpg"));
    // A missing path is false and a new empty file is true; a folder and an empty path are both
    // false.
    EXPECT_FALSE(HelperService::fileExists(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(HelperService::fileExists(path));
    EXPECT_FALSE(HelperService::fileExists(dir.path()));
    EXPECT_FALSE(HelperService::fileExists(QString()));
}

// Stands in for the desktop: records the addresses it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Keeps the addresses in arrival order, so the whole sequence can be compared at once.
    QList<QUrl> opened;
public slots:
    // The slot name must match the "open" string passed to setUrlHandler, because the handler is
    // called by that name.
    void open(const QUrl &url) { opened.append(url); }
};

TEST(Files, ShellOpenHandsFilesAndWebAddressesToTheDesktop)
{
    UrlRecorder recorder;
    // Handlers for these schemes make the addresses that shellOpen hands over land in the
    // recorder, and no desktop program is started.
    for (const char *scheme : {"http", "https", "file", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");

    QTemporaryDir dir;
    const QString help = QDir(dir.path()).filePath(QStringLiteral("kybZEMO_help.doc"));
    QFile f(help);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(HelperService::shellOpen(QStringLiteral("https://example.org/qlts?a=1")));
    EXPECT_TRUE(HelperService::shellOpen(QStringLiteral("www.example.org")));
    // A local path and the same path written as a file URL both arrive as
    // QUrl::fromLocalFile(help).
    EXPECT_TRUE(HelperService::shellOpen(help));
    EXPECT_TRUE(HelperService::shellOpen(QUrl::fromLocalFile(help).toString()));
    // A missing file and a blank string return false, and since the expected list has only four
    // entries, neither reaches a handler.
    EXPECT_FALSE(HelperService::shellOpen(QDir(dir.path()).filePath(QStringLiteral("missing.doc"))));
    EXPECT_FALSE(HelperService::shellOpen(QStringLiteral("  ")));

    // The handlers are removed before the comparison so they do not outlive this test.
    for (const char *scheme : {"http", "https", "file", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    const QList<QUrl> expected = {QUrl(QStringLiteral("https://example.org/qlts?a=1")),
                                  QUrl(QStringLiteral("http://www.example.org")), QUrl::fromLocalFile(help),
                                  QUrl::fromLocalFile(help)};
    EXPECT_EQ(recorder.opened, expected);
}

} // namespace

#include "test_HelperService.moc"
