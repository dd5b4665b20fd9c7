#include "app/CommandLine.h"
#include "assets/AssetWindows.h"
#include "org/zxTochuc.h"
#include "shell/Startup.h"
#include "shell/Vietnamese.h"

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
    qlts::registerAssetWindows();
    qlts::registerOrganizationWindows();
    return qlts::runProgram(app);
}
