#include "app/CommandLine.h"
#include "app/ProgramWindows.h"
#include "shell/Startup.h"
#include "shell/Vietnamese.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Scripted tasks run without a window.
    if (qlts::isCommandLineTask(argc, argv)) {
        if (qlts::commandLineTaskNeedsWidgets(argc, argv)) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            return qlts::runCommandLineTask(app.arguments());
        }
        QCoreApplication app(argc, argv);
        return qlts::runCommandLineTask(app.arguments());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kybzemo"));
    QApplication::setOrganizationName(QStringLiteral("kybzemo"));
    qlts::installVietnamese(app);
    qlts::registerProgramWindows();
    return qlts::runProgram(app);
}
