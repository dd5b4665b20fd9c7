#pragma once

#include <QString>
#include <functional>
#include <optional>

class QApplication;

namespace qlts {

class Session;

// Runs the program: the single-instance check, the program folder and settings file, the
// system-settings checks, the first-run database, the splash and login, the main window.
int runProgram(QApplication &app);

// The program folder, the settings file and the helper service of a new session.
void initApp(Session &session);

// The system-settings checks; shows the message when neither passes. True when one passed.
bool checkSystemSettings();

// First run on this machine: the settings name no database and the embedded database file does
// not exist. Offers to create it with the administrator password that `askPassword` gives (nothing
// when the user gives up) and stores it as the connection; true when a database was created. When
// the settings name no database but the embedded file is there, that file becomes the connection.
bool offerNewDatabase(Session &session, const std::function<std::optional<QString>()> &askPassword);

} // namespace qlts
