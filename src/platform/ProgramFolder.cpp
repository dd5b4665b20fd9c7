#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qlts {

namespace {

QString created(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(clean);
    return clean;
}

// <prefix>/share/kybzemo for an executable in <prefix>/bin.
QString installedDataFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kybzemo"));
}

bool isInstalled()
{
    return QFileInfo(installedDataFolder()).isDir();
}

// Tried rather than asked: on Windows a folder's attributes say nothing of its access list, so
// Program Files looks writable to QFileInfo while a clerk's program may not create a file there.
bool acceptsNewFiles(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kybzemo-XXXXXX")));
    return probe.open();
}

} // namespace

QString shippedFolder()
{
    return isInstalled() ? installedDataFolder() : QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString shippedFile(const QString &relativePath)
{
    for (const QString &folder : {QCoreApplication::applicationDirPath(), installedDataFolder()}) {
        const QString path = QDir(folder).filePath(relativePath);
        if (!folder.isEmpty() && QFileInfo::exists(path))
            return QDir::cleanPath(path);
    }
    return {};
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("KYBZEMO_HOME");
    if (!home.isEmpty())
        return created(home);
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // An installed program (even run by an administrator who may write to <prefix>/bin) keeps each
    // user's files in the user's own folder.
    if (!executableFolder.isEmpty() && !isInstalled() && acceptsNewFiles(executableFolder))
        return QDir::cleanPath(executableFolder);
    return created(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace qlts
