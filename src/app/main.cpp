#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/ProgramWindows.h"
#include "shell/Startup.h"
#include "shell/Vietnamese.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The names make the user's data folder (~/.local/share/kybzemo/kybzemo): set before anything,
    // so that the scripted tasks find the database the windows use.
    QCoreApplication::setApplicationName(QStringLiteral("kybzemo"));
    QCoreApplication::setOrganizationName(QStringLiteral("kybzemo"));
    // Scripted tasks run without a window.
    if (qlts::isCommandLineTask(argc, argv)) {
        qlts::useUtf8Console();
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
    qlts::installVietnamese(app);
    qlts::registerProgramWindows();
    return qlts::runProgram(app);
}
