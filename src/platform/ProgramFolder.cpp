#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qlts {

namespace {

QString created(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QDir().mkpath(clean);
    return clean;
}

} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("KYBZEMO_HOME");
    if (!home.isEmpty())
        return created(home);
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable())
        return QDir::cleanPath(executableFolder);
    return created(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace qlts
