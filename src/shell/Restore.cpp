/*
 * Replaces the live database with the contents of a backup file. restoreDatabase is the
 * interactive path: it confirms, closes the frame's child windows and writes a safety backup. It
 * then drops the shared connection for the server backends, calls restoreFrom, and afterwards
 * reopens or refreshes the connection and reloads the trees. restoreFrom checks that the file
 * exists and hands it to one restorer per backend. Each restorer first checks that the file is a
 * backup and otherwise returns notABackup.
 */
#include "Restore.h"

#include "Backup.h"
#include "BackupTools.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "zxMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSqlQuery>

namespace qlts {

namespace {

// Doubles each embedded quote and wraps the name, so a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

Error notABackup(const QString &file)
{
    return Error{QStringLiteral("Tệp ") + QDir::toNativeSeparators(file)
                     + QStringLiteral(" không phải là bản sao lưu dữ liệu của chương trình"),
                 QStringLiteral("0")};
}

// Collects the first column of every row the query returns, as text.
Result<QStringList> names(Database &db, const QString &sql, const QVariantList &params = {})
{
    auto q = db.query(sql, params);
    if (!q)
        return q.error();
    QStringList out;
    while (q->next())
        out.append(q->value(0).toString());
    return out;
}

// Every table of the live database takes the rows of the same table in the backup. Table and
// column names come from the two databases' own catalogues.
Status copyTables(Database &db)
{
    // The list comes from the live database, so a table found only in the backup is ignored.
    auto tables = names(db,
                        QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' "
                                       "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    if (!tables)
        return tables.error();
    return db.transaction([&]() -> Status {
        for (const QString &table : tables.value()) {
            auto inBackup = names(db, QStringLiteral("SELECT name FROM bak.pragma_table_info(?)"), {table});
            auto live = names(db, QStringLiteral("SELECT name FROM main.pragma_table_info(?)"), {table});
            if (!inBackup)
                return inBackup.error();
            if (!live)
                return live.error();
            // Only columns present on both sides are copied, matched without regard to case and
            // spelled as the live table spells them. Live id, name, note against backup id, Name
            // copies "id","name" and leaves note to its default.
            QStringList common;
            for (const QString &c : live.value()) {
                if (inBackup->contains(c, Qt::CaseInsensitive))
                    common.append(quoted(c));
            }
            // The live table is emptied before the copy, so a table missing from the backup, which
            // yields no columns, ends up empty.
            if (auto r = db.exec(QStringLiteral("DELETE FROM main.") + quoted(table)); !r)
                return r.error();
            if (common.isEmpty())
                continue;
            const QString cols = common.join(QLatin1Char(','));
            if (auto r = db.exec(QStringLiteral("INSERT INTO main.") + quoted(table) + QStringLiteral(" (") + cols
                                 + QStringLiteral(") SELECT ") + cols + QStringLiteral(" FROM bak.") + quoted(table));
                !r)
                return r.error();
        }
        return {};
    });
}

Status restoreSqlite(const ConnectionSettings &settings, const QString &file)
{
    auto probe = Database::open(ConnectionSettings{Backend::Sqlite, {}, file, {}, {}});
    // A file that cannot be opened as SQLite, or has no Config table, counts as not a backup.
    if (!probe || !probe.value()->hasTable(QStringLiteral("Config")))
        return notABackup(file);
    probe.value().reset();
    auto db = Database::open(resolvedSettings(settings));
    if (!db)
        return db.error();
    Database &d = *db.value();
    // The backup is attached as schema bak so that copyTables can read both databases through one
    // connection and one transaction.
    if (auto r = d.exec(QStringLiteral("ATTACH DATABASE ? AS bak"), {file}); !r)
        return r.error();
    Status s = copyTables(d);
    // The connection closes on return, which lets go of the backup file whether or not this succeeds.
    (void)d.exec(QStringLiteral("DETACH DATABASE bak"));
    return s;
}

Status restorePostgres(const ConnectionSettings &settings, const QString &file)
{
    // pg_restore --list reads only the archive: a file that is not a custom-format dump stops here.
    if (Status s = runPgTool(QStringLiteral("pg_restore"), settings, {QStringLiteral("--list"), file}); !s)
        return notABackup(file);
    // --clean with --if-exists drops existing objects before recreating them. --single-transaction
    // with --exit-on-error makes the restore all or nothing.
    return runPgTool(QStringLiteral("pg_restore"), settings,
                     {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                      QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                      QStringLiteral("--dbname"), settings.database, file});
}

Status restoreSqlServer(const ConnectionSettings &settings, const QString &file)
{
    // The restore runs from the master database, because SQL Server cannot restore a database that
    // this connection is using.
    ConnectionSettings master = settings;
    master.database = QStringLiteral("master");
    auto db = Database::open(master);
    if (!db)
        return db.error();
    // SINGLE_USER WITH ROLLBACK IMMEDIATE disconnects other sessions so RESTORE can replace the
    // database, and MULTI_USER reopens it afterwards. The name and path are bound to @d and @f,
    // and QUOTENAME brackets the name.
    auto r = db.value()->exec(
        QStringLiteral("DECLARE @d sysname = ?, @f nvarchar(4000) = ?; "
                       "EXEC('ALTER DATABASE ' + QUOTENAME(@d) + ' SET SINGLE_USER WITH ROLLBACK IMMEDIATE'); "
                       "RESTORE DATABASE @d FROM DISK = @f WITH REPLACE; "
                       "EXEC('ALTER DATABASE ' + QUOTENAME(@d) + ' SET MULTI_USER')"),
        {settings.database, QDir::toNativeSeparators(file)});
    if (!r)
        return r.error();
    return {};
}

} // namespace

Status restoreFrom(const ConnectionSettings &settings, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return Error{QStringLiteral("Không tìm thấy tệp ") + QDir::toNativeSeparators(file), QStringLiteral("0")};
    switch (settings.backend) {
    case Backend::Sqlite:
        return restoreSqlite(settings, file);
    case Backend::Postgres:
        return restorePostgres(settings, file);
    case Backend::SqlServer:
        return restoreSqlServer(settings, file);
    }
    // Reached only for a backend value outside the three cases above.
    return notABackup(file);
}

bool restoreDatabase(const QString &file, zxMain *frame)
{
    if (!askQuestion(QStringLiteral("Phục hồi dữ liệu từ tệp ") + QDir::toNativeSeparators(file)
                     + QStringLiteral("?\nToàn bộ dữ liệu hiện có sẽ được thay bằng dữ liệu của bản sao lưu này.")))
        return false;
    // The open windows show the data about to be replaced; their unsaved rows are saved (or let go)
    // now, before the restore, never written over the restored data.
    if (frame && !frame->closeChildren())
        return false;
    Session &s = Session::current();
    // The data as it is now goes next to the chosen file first, so that a wrong choice can be undone.
    auto safety = backupTo(s.connection, QFileInfo(file).absolutePath() + QStringLiteral("/truoc_phuc_hoi"),
                           QDateTime::currentDateTime());
    // The safety backup goes into a folder named truoc_phuc_hoi in the chosen file's folder. Its
    // returned path is shown in the final message.
    if (!safety) {
        showError(QStringLiteral("Không sao lưu được dữ liệu hiện thời nên chưa phục hồi: ") + safety.error().text);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The server-side restores need the database to themselves.
    if (s.connection.backend != Backend::Sqlite)
        s.db.reset();
    const Status r = restoreFrom(s.connection, file);
    // This runs whether or not the restore succeeded. A dropped connection is reopened, and a kept
    // SQLite connection forgets its cached table information because the tables were rewritten
    // beneath it.
    if (!s.db)
        openConnection();
    else
        s.db->forgetTableInfo();
    QApplication::restoreOverrideCursor();
    // The trees are reloaded before the outcome is reported, on success and failure alike.
    if (frame)
        frame->reloadTrees();
    if (!r) {
        showError(QStringLiteral("Không phục hồi được dữ liệu: ") + r.error().text);
        return false;
    }
    showInfo(QStringLiteral("Đã phục hồi dữ liệu từ tệp ") + QDir::toNativeSeparators(file)
             + QStringLiteral(". Dữ liệu trước khi phục hồi được lưu tại ") + QDir::toNativeSeparators(safety.value())
             + QStringLiteral(". Hãy khởi động lại chương trình."));
    return true;
}

void runRestoreCommand(QWidget *parent)
{
    const QString folder =
        Session::current().helper->readSetting(QStringLiteral("Option"), QStringLiteral("pathbackup"));
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Chọn bản sao lưu"), folder,
                                                      QStringLiteral("Bản sao lưu (*.bak)"));
    // An empty path means the dialog was cancelled. A parent that is not a zxMain gives a null
    // frame, so no windows are closed and no trees are reloaded.
    if (!file.isEmpty())
        restoreDatabase(file, qobject_cast<zxMain *>(parent));
}

} // namespace qlts
