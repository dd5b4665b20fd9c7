#pragma once

#include <QStringList>

namespace qlts {

// kybzemo --create-db FILE --admin-password-file PATH   (PATH "-" reads standard input)
//         [--sample small|school|large [--seed N]]
//         [--backend postgres --server HOST[:PORT] --user USER --password-file PATH]   (FILE: database name)
bool isCommandLineTask(int argc, char **argv);
int runCommandLineTask(const QStringList &arguments);

} // namespace qlts
