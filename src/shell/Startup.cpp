#include "Startup.h"

#include "ConnectionSettingsStore.h"
#include "MainCommands.h"
#include "SingleInstance.h"
#include "data/Schema.h"
#include "platform/Access.h"
#include "platform/GuiMessageService.h"
#include "platform/HelperService.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"
#include "udeStart.h"
#include "zxMain.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qlts {

namespace {

// The administrator password of a new database, typed twice and never shown.
std::optional<QString> askAdminPassword()
{
    for (;;) {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Tạo cơ sở dữ liệu"));
        auto *form = new QFormLayout(&dialog);
        form->addRow(new QLabel(QStringLiteral("Mật khẩu cho tài khoản ADMIN (có thể để trống):"), &dialog));
        auto *password = new QLineEdit(&dialog);
        password->setEchoMode(QLineEdit::Password);
        auto *repeat = new QLineEdit(&dialog);
        repeat->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Mật khẩu:"), password);
        form->addRow(QStringLiteral("Gõ lại:"), repeat);
        auto *buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("Đồng ý"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Hủy bỏ"), QDialogButtonBox::RejectRole);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (password->text() == repeat->text())
            return password->text();
        showError(QStringLiteral("Mật khẩu mới gõ bị sai"));
    }
}

} // namespace

void initApp(Session &session)
{
    session.programFolder = programFolder();
    session.settingsFilePath = QDir(session.programFolder).filePath(QStringLiteral("kybZEMO.ini"));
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

bool offerNewDatabase(Session &session, const std::function<std::optional<QString>()> &askPassword)
{
    ConnectionSettings c = session.connection;
    if (c.backend != Backend::Sqlite || !c.database.trimmed().isEmpty())
        return false;
    c.database = defaultEmbeddedDatabase();
    const QString file = resolvedSettings(c).database;
    if (QFileInfo::exists(file)) {
        // Settings without a database name mean the embedded one next to the program.
        session.connection = c;
        writeConnectionSettings(*session.helper, c);
        return false;
    }
    if (!askQuestion(QStringLiteral("Chưa có cơ sở dữ liệu. Tạo cơ sở dữ liệu mới tại:\n") + file
                     + QStringLiteral(" ?")))
        return false;
    const std::optional<QString> password = askPassword();
    if (!password)
        return false;
    if (Status s = createEmbeddedDatabase(file, *password); !s) {
        showError(s.error().line(QStringLiteral("taocsdl")));
        return false;
    }
    session.connection = c;
    writeConnectionSettings(*session.helper, c);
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
    checkSystemSettings();
    offerNewDatabase(session, askAdminPassword);

    udeStart start;
    QObject::connect(&start, &udeStart::mainWindowLoaded, [](zxMain *main) { attachCommandCenter(*main); });
    QObject::connect(&start, &udeStart::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    start.start();
    const int rc = app.exec();
    delete start.mainWindow();
    return rc;
}

} // namespace qlts
