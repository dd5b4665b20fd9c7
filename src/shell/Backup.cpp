/*
 * Backs up the session's database into a folder under a file name built from the database name and
 * the time, with one routine per backend. backupTo makes the folder and picks the routine: SQLite
 * copies itself with VACUUM INTO, PostgreSQL runs pg_dump into a temporary file renamed on
 * success, and SQL Server runs BACKUP DATABASE either into the server's share or straight into the
 * folder. backupDatabase wraps this with a wait cursor and an error message, and runBackupCommand
 * takes the folder from the helper's settings and reports the outcome.
 */
#include "Backup.h"

#include "BackupTools.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qlts {

QString backupDatabaseName(const ConnectionSettings &settings)
{
    if (settings.backend == Backend::Sqlite)
        return QFileInfo(settings.database).completeBaseName();
    return settings.database;
}

QString backupName(const QString &database, const QDateTime &when)
{
    // Day, month and year, then hour, minute and second, so backups in different seconds get
    // different names.
    return database + QLatin1Char('_') + when.toString(QStringLiteral("dd.MM.yyyy_HH.mm.ss"));
}

QString backupFolder(const QString &folder)
{
    // A trailing separator of either kind is kept as it is; otherwise the native one is appended.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

QString backupServerHost(const QString &server)
{
    const int slash = server.indexOf(QLatin1Char('\\'));
    // "SRV\SQLEXPRESS" gives "SRV". A backslash at position 0, or none at all, keeps the whole
    // string.
    return slash <= 0 ? server : server.left(slash);
}

QString backupShareFolder(const QString &server)
{
    return QStringLiteral("\\\\") + backupServerHost(server) + QStringLiteral("\\SharedDocs\\");
}

namespace {

Result<QString> backupSqlite(const ConnectionSettings &settings, const QString &file)
{
    auto db = Database::open(resolvedSettings(settings));
    if (!db)
        return db.error();
    // VACUUM INTO refuses to overwrite: a second backup in the same second replaces the first.
    if (QFile::exists(file) && !QFile::remove(file))
        return Error{QStringLiteral("Không ghi đè được tệp ") + QDir::toNativeSeparators(file), QStringLiteral("0")};
    auto r = db.value()->exec(QStringLiteral("VACUUM INTO ?"), {file});
    if (!r)
        return r.error();
    return file;
}

Result<QString> backupPostgres(const ConnectionSettings &settings, const QString &file)
{
    const QString temp = file + QStringLiteral(".part");
    // A leftover part file from an earlier failed run is removed first.
    QFile::remove(temp);
    Status s = runPgTool(QStringLiteral("pg_dump"), settings,
                         {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--file"),
                          temp, QStringLiteral("--dbname"), settings.database});
    if (!s) {
        QFile::remove(temp);
        return s.error();
    }
    // QFile::rename does not overwrite, so the old file is removed first; until this point the old
    // file stays untouched.
    QFile::remove(file);
    if (!QFile::rename(temp, file))
        return Error{QStringLiteral("Không ghi được tệp ") + QDir::toNativeSeparators(file), QStringLiteral("0")};
    return file;
}

bool isLocalServer(const QString &server)
{
    // The port after a comma is dropped, so "localhost,1433" and "(LOCAL)" count as local, and so
    // does an empty host.
    const QString host = backupServerHost(server).section(QLatin1Char(','), 0, 0).trimmed().toLower();
    return host.isEmpty() || host == QLatin1String(".") || host == QLatin1String("(local)")
        || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1");
}

// BACKUP DATABASE takes the database and the file as variables, so both travel as bound values.
// INIT: a file of the same name (a backup in the same second) is replaced, not appended to.
Result<int> backupStatement(Database &d, const QString &database, const QString &path)
{
    return d.exec(QStringLiteral("DECLARE @d sysname = ?, @f nvarchar(4000) = ?, @n nvarchar(200) = ?; "
                                 "BACKUP DATABASE @d TO DISK = @f WITH NOFORMAT, INIT, NAME = @n, SKIP, NOREWIND, "
                                 "NOUNLOAD, STATS = 10"),
                  {database, path, database + QStringLiteral("-Full Database Backup")});
}

// A server on another machine writes into its "SharedDocs" share, from which the file is fetched;
// when the server cannot write there (or runs on this machine) it writes straight into the
// destination folder, which it must then be able to reach.
Result<QString> backupSqlServer(const ConnectionSettings &settings, const QString &file, const QString &name)
{
    auto db = Database::open(resolvedSettings(settings));
    if (!db)
        return db.error();
    Database &d = *db.value();
    // Shrinking is a courtesy: a refusal is reported and the backup goes on.
    if (auto r = d.exec(QStringLiteral("DECLARE @d sysname = ?; DBCC SHRINKDATABASE(@d)"), {settings.database}); !r)
        showError(r.error().line(QStringLiteral("dbquery")));
    if (!isLocalServer(settings.server)) {
        const QString share = backupShareFolder(settings.server);
        const QString serverFile = share + name + QStringLiteral(".BAK");
        // Leftovers of the same name on the share are removed before the server writes there.
        QFile::remove(serverFile);
        QFile::remove(share + name + QStringLiteral(".zip"));
        // A failed share backup is not returned here; control falls through to the backup straight
        // into the destination folder.
        if (backupStatement(d, settings.database, serverFile)) {
            QFile::remove(file);
            if (!QFile::copy(share + name + QStringLiteral(".bak"), file))
                return Error{QStringLiteral("Không chép được tệp ") + serverFile + QStringLiteral(" về ")
                                 + QDir::toNativeSeparators(file),
                             QStringLiteral("0")};
            // The server's copy on the share is removed only after it has been copied into the
            // destination.
            QFile::remove(serverFile);
            return file;
        }
    }
    // The path is given in native form because the server reads it as its own file path.
    if (auto r = backupStatement(d, settings.database, QDir::toNativeSeparators(file)); !r)
        return r.error();
    return file;
}

} // namespace

Result<QString> backupTo(const ConnectionSettings &settings, const QString &folder, const QDateTime &when)
{
    const QString dir = backupFolder(folder);
    // mkpath creates every missing level and also succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        return Error{QStringLiteral("Không tạo được thư mục ") + QDir::toNativeSeparators(dir), QStringLiteral("0")};
    const QString name = backupName(backupDatabaseName(settings), when);
    const QString file = QDir::cleanPath(dir + name + QStringLiteral(".bak"));
    switch (settings.backend) {
    case Backend::Sqlite:
        return backupSqlite(settings, file);
    case Backend::Postgres:
        return backupPostgres(settings, file);
    case Backend::SqlServer:
        return backupSqlServer(settings, file, name);
    }
    // Reached only for a backend value outside the three handled cases.
    return Error{QStringLiteral("Không rõ loại cơ sở dữ liệu"), QStringLiteral("0")};
}

bool backupDatabase(const QString &folder)
{
    if (folder.trimmed().isEmpty()) {
        showError(QStringLiteral("Không xác định được đường dẫn lưu trữ"));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor and pending repaints show before the backup blocks the event loop,
    // without handling clicks or keys meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Result<QString> r = backupTo(Session::current().connection, folder, QDateTime::currentDateTime());
    QApplication::restoreOverrideCursor();
    if (!r) {
        // The message gives the error text followed by its number.
        showError(r.error().text + QStringLiteral(" - ") + r.error().number);
        return false;
    }
    return true;
}

void runBackupCommand()
{
    const QString folder =
        Session::current().helper->readSetting(QStringLiteral("Option"), QStringLiteral("pathbackup"));
    // Checked here as well so the user is told where to set the folder; backupDatabase would only
    // report that it is unknown.
    if (folder.trimmed().isEmpty()) {
        showError(QStringLiteral("Phải chọn đường dẫn lưu trữ CSDL trong Tuỳ chọn hệ thống"));
        return;
    }
    if (backupDatabase(folder))
        showInfo(QStringLiteral("Đã sao lưu thành công CSDL tại đường dẫn ") + folder);
    else
        showError(QStringLiteral("Không sao lưu được CSDL"));
}

} // namespace qlts
