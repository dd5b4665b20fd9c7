/*
 * Starts the program. runProgram takes the single-instance lock before anything else. initApp then
 * loads the settings file and connection, checkSystemSettings and offerNewDatabase run, and
 * udeStart drives the splash, login and main window inside the event loop. offerNewDatabase acts
 * only for the embedded backend with no database named: it adopts a usable existing file or
 * creates a new one, under a free name when the existing file is unusable.
 */
#include "Startup.h"

#include "AdminPasswordPrompt.h"
#include "ConnectionSettingsStore.h"
#include "MainCommands.h"
#include "SingleInstance.h"
#include "data/Schema.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/GuiMessageService.h"
#include "platform/HelperService.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"
#include "udeStart.h"
#include "zxMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace qlts {

void initApp(Session &session)
{
    session.programFolder = programFolder();
    session.settingsFilePath = QDir(session.programFolder).filePath(QStringLiteral("kybZEMO.ini"));
    // runProgram creates the helper before the lock check, so here an existing helper is kept.
    if (!session.helper)
        session.helper = std::make_unique<HelperService>(std::make_unique<GuiMessageService>());
    session.helper->openSettings(session.settingsFilePath);
    session.connection = readConnectionSettings(*session.helper);
}

bool checkSystemSettings()
{
    if (HelperService::systemCheckDates() || HelperService::systemCheckNumbers())
        return true;
    showInfo(QStringLiteral("Có lỗi khi xác lập hệ thống. Bạn phải vào Control Panel để điều chỉnh"));
    return false;
}

namespace {

// Whether the embedded database file is one the program can work on; the error says why not.
Status checkEmbeddedFile(const ConnectionSettings &settings)
{
    auto db = Database::open(settings);
    if (!db)
        return db.error();
    return checkUsableDatabase(*db.value());
}

// "kybZEMO-2.db", "kybZEMO-3.db", …: the first name beside `file` that no file has.
QString freeNameBeside(const QString &file)
{
    const QFileInfo info(file);
    // With kybZEMO.db and kybZEMO-2.db present, n=2 is taken and kybZEMO-3.db is returned. Only
    // the name is returned, not the path.
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
        if (!QFileInfo::exists(info.dir().filePath(name)))
            return name;
    }
}

} // namespace

bool offerNewDatabase(Session &session, const std::function<std::optional<QString>()> &askPassword)
{
    ConnectionSettings c = session.connection;
    // Any other backend, or a named database, leaves the settings unchanged.
    if (c.backend != Backend::Sqlite || !c.database.trimmed().isEmpty())
        return false;
    c.database = defaultEmbeddedDatabase();
    QString file = resolvedSettings(c).database;
    QString question = QStringLiteral("Chưa có cơ sở dữ liệu. Tạo cơ sở dữ liệu mới tại:\n");
    if (QFileInfo::exists(file)) {
        const Status usable = checkEmbeddedFile(resolvedSettings(c));
        // An existing file that passes checkUsableDatabase becomes the connection. The result is
        // false because nothing was created.
        if (usable) {
            // Settings without a database name mean the embedded one next to the program.
            session.connection = c;
            (void)writeConnectionSettings(*session.helper, c);
            return false;
        }
        // Adopting it would lock everybody out: the file stays for whoever wants to look at it and
        // a new database gets another name.
        showError(usable.error().text + QStringLiteral(":\n") + file);
        c.database = freeNameBeside(file);
        // resolvedSettings turns the free name into the full path that is asked about and created.
        file = resolvedSettings(c).database;
        question = QStringLiteral("Tạo cơ sở dữ liệu mới tại:\n");
    }
    if (!askQuestion(question + file + QStringLiteral(" ?")))
        return false;
    const std::optional<QString> password = askPassword();
    // No password means the user gave up, so nothing is created or stored.
    if (!password)
        return false;
    if (Status s = createEmbeddedDatabase(file, *password); !s) {
        showError(s.error().line(QStringLiteral("taocsdl")));
        return false;
    }
    session.connection = c;
    (void)writeConnectionSettings(*session.helper, c);
    return true;
}

int runProgram(QApplication &app)
{
    Session session;
    session.programFolder = programFolder();
    session.helper = std::make_unique<HelperService>(std::make_unique<GuiMessageService>());
    SingleInstance instance(session.programFolder);
    if (!instance.acquire()) {
        if (instance.otherCopyRunning())
            showInfo(instance.problem());
        else
            showError(instance.problem());
        return 0;
    }
    initApp(session);
    // Its result does not stop startup; the user only sees the message.
    checkSystemSettings();
    offerNewDatabase(session, askAdminPassword);

    udeStart start;
    QObject::connect(&start, &udeStart::mainWindowLoaded, [](zxMain *main) {
        attachCommandCenter(*main);
        // The student databases are opened once the main window shows.
        main->loadDaotao();
    });
    // The connection is queued, so an ended signal sent before app.exec starts is still delivered
    // once the loop runs, and quits it.
    QObject::connect(&start, &udeStart::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    start.start();
    const int rc = app.exec();
    // The main window is deleted here, after the event loop returns.
    delete start.mainWindow();
    return rc;
}

} // namespace qlts
