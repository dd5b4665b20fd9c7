#pragma once

#include <QStringList>

namespace qlts {

// kybzemo --create-db FILE --admin-password-file PATH   (PATH "-" reads standard input)
//         [--sample small|school|large [--seed N]]
//         [--backend postgres --server HOST[:PORT] --user USER --password-file PATH]   (FILE: database name)
// kybzemo --set-password ACCOUNT --password-file PATH   (the account's new password)
//         [--database FILE] [--backend postgres --server HOST[:PORT] --user USER --server-password-file PATH]
// kybzemo --export NAME --out FILE.xlsx|.csv   (see ExportTask.h for NAME)
//         [--database FILE] [--backend postgres --server HOST[:PORT] --user USER --password-file PATH]
bool isCommandLineTask(int argc, char **argv);
// The export reads its list through the list's window, which needs widgets (but no screen).
bool commandLineTaskNeedsWidgets(int argc, char **argv);
int runCommandLineTask(const QStringList &arguments);

} // namespace qlts
