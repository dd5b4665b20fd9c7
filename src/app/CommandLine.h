#pragma once

#include <QStringList>

namespace qlts {

// kybzemo --create-db FILE --admin-password-file PATH   (PATH "-" reads standard input)
bool isCommandLineTask(int argc, char **argv);
int runCommandLineTask(const QStringList &arguments);

} // namespace qlts
