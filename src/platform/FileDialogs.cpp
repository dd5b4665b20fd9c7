/*
 * Builds the file dialogs used for saving and opening and remembers their folders. The folders are
 * stored as settings through the session's helper service. newFileDialog makes a non-native dialog
 * in Vietnamese and puts a proxy over its file list that rewrites the size and date columns.
 * askFileName shows such a dialog modally, takes the first chosen path and destroys the dialog.
 */
#include "FileDialogs.h"

#include "HelperService.h"
#include "Session.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QStandardPaths>

namespace qlts {

namespace {

// The settings section that holds both remembered folders; the key picks the folder.
const QString FolderSection = QStringLiteral("Option");

QString folderKey(FileFolder kind)
{
    // Every kind other than Export falls back to the import key.
    return kind == FileFolder::Export ? QStringLiteral("pathexport") : QStringLiteral("pathimport");
}

QLocale vietnamese()
{
    return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
}

// The file list's size and date columns written in Vietnamese from the file's own values.
class VietnameseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Only the displayed text of the size and date columns is rewritten. Other roles and
        // columns, or a source that is not a QFileSystemModel, pass through untouched.
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        // The proxy's index is mapped back so the source model answers for the same file.
        const QModelIndex source = mapToSource(index);
        if (index.column() == DateColumn)
            return vietnamese().toString(files->lastModified(source), QStringLiteral("dd/MM/yyyy HH:mm"));
        // Folders show no size. A file of 1536 bytes shows as 1.5 KB, with one decimal and the
        // locale's decimal mark, counted in 1024s.
        return files->isDir(source) ? QString() : vietnamese().formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
    }

private:
    // QFileSystemModel's column order: 0 name, 1 size, 2 type, 3 date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

} // namespace

QString rememberedFolder(FileFolder kind)
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when the system names no documents folder or it does not exist.
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    const QString folder = Session::current().helper->readSetting(FolderSection, folderKey(kind));
    // A remembered folder that has since been deleted or renamed is ignored in favour of the
    // documents folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : documents;
}

void rememberFolder(FileFolder kind, const QString &filePath)
{
    // Only the folder is stored, made absolute, never the file name. A failed write is reported to
    // the user by writeSetting.
    Session::current().helper->writeSetting(FolderSection, folderKey(kind), QFileInfo(filePath).absolutePath());
}

QFileDialog *newFileDialog(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                           bool save)
{
    const QFileInfo given(start);
    // An empty start counts as a folder, leaving the dialog's default directory. Any path that is
    // not an existing folder is taken as a suggested file. For example, "D:/out/report.xlsx" opens
    // in "D:/out" with "report.xlsx" selected.
    const bool folderGiven = start.isEmpty() || given.isDir();
    auto *dialog = new QFileDialog(parent, caption, folderGiven ? start : given.absolutePath(), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLocale(vietnamese());
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The proxy is a child of the dialog, so it is destroyed along with the dialog.
    dialog->setProxyModel(new VietnameseFileList(dialog));
    if (!folderGiven)
        dialog->selectFile(given.fileName());
    return dialog;
}

namespace {

QString askFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter, bool save)
{
    QFileDialog *dialog = newFileDialog(parent, caption, start, filter, save);
    // Cancel, or an accept with nothing selected, both give an empty path.
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    const QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
    // The dialog is deleted as soon as the path is read, taking the proxy model with it.
    delete dialog;
    return path;
}

} // namespace

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath, const QString &filter)
{
    return askFileName(parent, caption, suggestedPath, filter, true);
}

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return askFileName(parent, caption, folder, filter, false);
}

} // namespace qlts
