#include "Startup.h"

#include "ConnectionSettingsStore.h"
#include "data/ActivityLog.h"
#include "data/Schema.h"
#include "data/UpgradeSteps.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/GuiMessageService.h"
#include "platform/HelperService.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

namespace qlts {

namespace {

void initApp(Session &session)
{
    session.programFolder = programFolder();
    session.settingsFilePath = QDir(session.programFolder).filePath(QStringLiteral("kybZEMO.ini"));
    session.helper = std::make_unique<HelperService>(std::make_unique<GuiMessageService>());
    session.helper->openSettings(session.settingsFilePath);
    session.connection = readConnectionSettings(*session.helper);
}

// First run on this machine: no database named and no embedded file yet. Offer to create one so
// that a new user reaches the program without any server.
bool offerNewDatabase(Session &session)
{
    ConnectionSettings &c = session.connection;
    if (c.backend != Backend::Sqlite || !c.database.trimmed().isEmpty())
        return true;
    c.database = defaultEmbeddedDatabase();
    const QString file = resolvedSettings(c).database;
    if (QFileInfo::exists(file))
        return true;
    if (!askQuestion(QStringLiteral("Chưa có cơ sở dữ liệu. Tạo cơ sở dữ liệu mới tại:\n") + file + QStringLiteral(" ?")))
        return false;
    const QString password = session.helper->inputBox(QStringLiteral("Mật khẩu cho tài khoản ADMIN:"),
                                                      QStringLiteral("Tạo cơ sở dữ liệu"), QString(), 50);
    Status s = createEmbeddedDatabase(file, password);
    if (!s) {
        showError(s.error().text);
        return false;
    }
    writeConnectionSettings(*session.helper, c);
    return true;
}

} // namespace

int runProgram(QApplication &app)
{
    Session session;
    initApp(session);
    if (!offerNewDatabase(session) || !openConnection())
        return 1;
    runUpgradeSteps();
    writeLog(QStringLiteral("Đăng nhập chương trình"));

    QMainWindow window;
    window.setWindowTitle(session.appTitle + QStringLiteral(" - kyb@ZEMO ") + session.versionText);
    auto *label = new QLabel(QStringLiteral("Cơ sở dữ liệu: ") + resolvedSettings(session.connection).database);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();
    const int rc = app.exec();
    writeLog(QStringLiteral("Kết thúc chương trình"));
    return rc;
}

} // namespace qlts
