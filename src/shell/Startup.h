#pragma once

class QApplication;

namespace qlts {

// Runs the program: prepares the session, reaches a database and shows the main window.
int runProgram(QApplication &app);

} // namespace qlts
