#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace qlts {

// The file dialogs of the exports and the import: the toolkit's own dialog (not the system's), in
// Vietnamese, with dates as the rest of the program shows them (dd/MM/yyyy) and sizes written the
// Vietnamese way. The toolkit's file list formats them in the system's locale whatever the
// program's is, which gave "14 Dec" on a machine set to English.

// The folders the dialogs remember: every export (spreadsheets, PDF) shares one, the import has
// its own. Each starts in the user's documents folder.
enum class FileFolder { Export, Import };

// The folder last used for `kind`, or the user's documents folder (the home folder when there is
// none).
QString rememberedFolder(FileFolder kind);
// Remembers the folder of `filePath` for `kind`.
void rememberFolder(FileFolder kind, const QString &filePath);

// A dialog to save or open a file, not yet shown: `start` is a folder or a suggested file path.
QFileDialog *newFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                           bool save);

// Shows the dialog and answers the chosen path, empty when the user cancels.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                        const QString &filter);
QString askOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

} // namespace qlts
