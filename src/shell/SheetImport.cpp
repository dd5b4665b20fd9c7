/*
 * Reads a spreadsheet file into rows and opens the tmClipImport window on a grid with them.
 * importSheetFile asks for the file through sheetImportDialogs and remembers its folder. It then
 * lets readChosenSheet pick and read a sheet, and hands the rows, the grid and the file name to
 * the CommandCenter. The dialogs live in one static object built from standardDialogs, so
 * replacing its functions changes how every later import asks.
 */
#include "SheetImport.h"

#include "CommandCenter.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/FileDialogs.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "reports/SheetReader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <optional>

namespace qlts {

namespace {

const QString Caption = QStringLiteral("Nhập từ Excel");

SheetImportDialogs standardDialogs()
{
    return {
        [](const QString &folder) {
            return askOpenFileName(QApplication::activeWindow(), Caption, folder,
                                   QStringLiteral("Bảng tính (*.xlsx *.csv);;Bảng tính Excel (*.xlsx);;"
                                                  "Tệp CSV (*.csv)"));
        },
        [](const QStringList &sheets) {
            bool ok = false;
            const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), Caption,
                                                         QStringLiteral("Chọn trang tính:"), sheets, 0, false, &ok);
            // The list is not editable, so the chosen text is always one of the sheets; a cancel
            // gives -1.
            return ok ? int(sheets.indexOf(chosen)) : -1;
        },
    };
}

// The rows of the sheet the user chooses in `path`, or nothing (the reason already shown).
std::optional<QList<QStringList>> readChosenSheet(const QString &path)
{
    const Result<QStringList> sheets = sheetNames(path);
    if (!sheets) {
        showError(sheets.error().text);
        return std::nullopt;
    }
    // A file with only one sheet is read without asking which sheet.
    const int sheet = sheets->size() > 1 ? sheetImportDialogs().chooseSheet(*sheets) : 0;
    if (sheet < 0)
        return std::nullopt;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Result<QList<QStringList>> rows = readSheet(path, sheet);
    // The cursor is restored before any error message is shown.
    QApplication::restoreOverrideCursor();
    if (!rows) {
        showError(rows.error().text);
        return std::nullopt;
    }
    return std::move(rows.value());
}

} // namespace

SheetImportDialogs &sheetImportDialogs()
{
    static SheetImportDialogs dialogs = standardDialogs();
    return dialogs;
}

void importSheetFile(zxSheet *destination)
{
    const QString path = sheetImportDialogs().chooseFile(rememberedFolder(FileFolder::Import));
    if (path.isEmpty())
        return;
    // The folder is remembered before reading, so it is kept even when the file turns out to be
    // unreadable.
    rememberFolder(FileFolder::Import, path);
    const std::optional<QList<QStringList>> rows = readChosenSheet(path);
    CommandCenter *center = CommandCenter::instance();
    // Without a CommandCenter the rows are read but no window opens.
    if (!rows || !center)
        return;
    center->openWindow(QStringLiteral("tmClipImport"), {},
                       {{QStringLiteral("DestinSheet"), QVariant::fromValue<QObject *>(destination)},
                        {QStringLiteral("SourceTable"), QVariant::fromValue(*rows)},
                        {QStringLiteral("SourceFile"), QFileInfo(path).fileName()}},
                       true, CommandCenter::Placement::Owned);
}

} // namespace qlts
