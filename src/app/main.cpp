#include "admin/AdminWindows.h"
#include "app/CommandLine.h"
#include "assets/AssetWindows.h"
#include "holdings/HoldingWindows.h"
#include "movements/MovementWindows.h"
#include "org/OrgWindows.h"
#include "reporting/ReportingWindows.h"
#include "shell/ShellWindows.h"
#include "shell/Startup.h"
#include "shell/Vietnamese.h"
#include "shell/WindowRegistry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Scripted tasks run without a window.
    if (qlts::isCommandLineTask(argc, argv)) {
        QCoreApplication app(argc, argv);
        return qlts::runCommandLineTask(app.arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kybzemo"));
    QApplication::setOrganizationName(QStringLiteral("kybzemo"));
    qlts::installVietnamese(app);
    // Each subsystem registers its windows; the commands open them by name.
    qlts::WindowRegistry &windows = qlts::WindowRegistry::instance();
    qlts::registerShellWindows(windows);
    qlts::registerAssetWindows(windows);
    qlts::registerHoldingWindows(windows);
    qlts::registerMovementWindows(windows);
    qlts::registerReportingWindows(windows);
    qlts::registerOrganizationWindows(windows);
    qlts::registerAdminWindows(windows);
    return qlts::runProgram(app);
}
