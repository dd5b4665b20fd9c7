#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qlts {

class zxSheet;

// "Nhập từ Excel…" of a list grid (the register, the staff and student lists): the user picks an
// .xlsx or .csv file (and a sheet when the workbook has several); its rows open in the clipboard
// import's mapping window on the grid, which writes them into the grid through the same rules.
// Nothing reaches the database before the list is saved, and its save checks the rows as typed ones.

// The dialogs the import asks through; tests put scripted answers in their place.
struct SheetImportDialogs {
    // The file to read, starting in `folder`; empty when the user cancels.
    std::function<QString(const QString &folder)> chooseFile;
    // The sheet to read (its index in `sheets`); -1 when the user cancels.
    std::function<int(const QStringList &sheets)> chooseSheet;
};
SheetImportDialogs &sheetImportDialogs();

// Asks for the file and opens the mapping window on `destination` with its rows; a file that
// cannot be read gives its message and opens nothing.
void importSheetFile(zxSheet *destination);

} // namespace qlts
