/*
 * Runs a PostgreSQL client program as a child process and waits for it without a time limit. The
 * connection details travel only in the child's environment. The server string is split at its
 * last colon, so "db.local:5433" sets PGPORT=5433 and PGHOST=db.local. A failure to start reports
 * the QProcess error number. A crash or a non-zero exit reports the program's trimmed error output
 * with its exit code.
 */
#include "BackupTools.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace qlts {

Status runPgTool(const QString &program, const ConnectionSettings &settings, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString host = settings.server;
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        env.insert(QStringLiteral("PGPORT"), host.mid(colon + 1));
        host = host.left(colon);
    }
    if (!host.isEmpty())
        env.insert(QStringLiteral("PGHOST"), host);
    if (!settings.user.isEmpty())
        env.insert(QStringLiteral("PGUSER"), settings.user);
    // An inherited PGPASSWORD is removed when the settings carry no password, so the child never
    // logs in with a password from the parent's environment.
    if (settings.password.isEmpty())
        env.remove(QStringLiteral("PGPASSWORD"));
    else
        env.insert(QStringLiteral("PGPASSWORD"), settings.password);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // waitForStarted uses Qt's default wait, so a missing or unlaunchable program fails here
    // rather than hanging.
    if (!process.waitForStarted())
        return Error{QStringLiteral("Không chạy được chương trình ") + program, QString::number(int(process.error()))};
    // A large database takes as long as it takes: no time limit.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return Error{program + QStringLiteral(": ") + output, QString::number(process.exitCode())};
    }
    return {};
}

} // namespace qlts
