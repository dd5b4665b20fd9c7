/*
 * Builds a throwaway session per test: scripted messages inside the helper service, a temporary
 * program folder with its settings file, an administrator login and either a fresh SQLite file or
 * a fresh PostgreSQL database. PostgreSQL databases are created and later dropped through one
 * shared administrative connection configured from the libpq environment variables. The helpers
 * run SQL for assertions and record a non-fatal test failure when a statement fails.
 */
#include "TestSession.h"

#include "data/Schema.h"
#include "platform/HelperService.h"

#include <QCoreApplication>
#include <QDir>

namespace qlts::test {

namespace {

ConnectionSettings postgresFromEnvironment(const QString &database)
{
    ConnectionSettings s;
    s.backend = Backend::Postgres;
    s.server = qEnvironmentVariable("PGHOST", QStringLiteral("localhost"));
    const QString port = qEnvironmentVariable("PGPORT");
    // PGPORT, when set, is joined to the host, e.g. PGHOST=db and PGPORT=5433 give "db:5433".
    if (!port.isEmpty())
        s.server += QLatin1Char(':') + port;
    s.user = qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("PGPASSWORD");
    s.database = database;
    return s;
}

// One connection per test program to create and drop the test databases.
Database &postgresAdmin()
{
    // Initialised once, on first call; an unreachable server aborts the whole test program through
    // qFatal instead of failing test by test.
    static std::unique_ptr<Database> admin = [] {
        auto db =
            Database::open(postgresFromEnvironment(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"))));
        if (!db)
            qFatal("PostgreSQL test server unreachable: %s", qPrintable(db.error().text));
        return std::move(db.value());
    }();
    return *admin;
}

QString newPostgresDatabase()
{
    static int counter = 0;
    // The process id and a per-program counter keep names apart across concurrent test programs
    // and successive sessions; pid 4242's third session gets qlts_test_4242_3.
    const QString name = QStringLiteral("qlts_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    auto r = postgresAdmin().exec(QStringLiteral("CREATE DATABASE ") + name);
    if (!r)
        qFatal("CREATE DATABASE failed: %s", qPrintable(r.error().text));
    return name;
}

} // namespace

QList<Backend> availableBackends()
{
    QList<Backend> out{Backend::Sqlite};
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        out.append(Backend::Postgres);
    return out;
}

std::string backendLabel(const ::testing::TestParamInfo<Backend> &info)
{
    return backendName(info.param).toStdString();
}

TestSession::TestSession(Backend backend, Contents contents)
{
    auto scripted = std::make_unique<ScriptedMessages>();
    // The raw pointer is taken before ownership moves into the helper service, which keeps the
    // object alive as long as the session.
    messages = scripted.get();
    session.helper = std::make_unique<HelperService>(std::move(scripted));
    session.programFolder = folder.path();
    session.settingsFilePath = QDir(folder.path()).filePath(QStringLiteral("kybZEMO.ini"));
    session.helper->openSettings(session.settingsFilePath);
    session.user = QStringLiteral("ADMIN");
    session.staffCode = QStringLiteral("0000000");
    session.isAdmin = true;

    if (backend == Backend::Postgres) {
        m_pgDatabase = newPostgresDatabase();
        session.connection = postgresFromEnvironment(m_pgDatabase);
    } else {
        session.connection.backend = Backend::Sqlite;
        session.connection.database = QDir(folder.path()).filePath(QStringLiteral("test.db"));
    }
    auto db = Database::open(session.connection, true);
    if (!db)
        qFatal("test database: %s", qPrintable(db.error().text));
    session.db = std::move(db.value());
    // An Empty session stops here with the connection open and no tables; seeding runs only when
    // schema creation succeeded.
    if (contents == Contents::Empty)
        return;
    Status s = createSchema(*session.db);
    if (s)
        s = seedDatabase(*session.db, QString());
    if (!s)
        qFatal("test schema: %s (%s)", qPrintable(s.error().text), qPrintable(s.error().number));
}

TestSession::~TestSession()
{
    // Every database handle is released first because PostgreSQL refuses to drop a database that
    // still has open connections; the result of the drop is ignored.
    session.tinChiDb.reset();
    session.nienCheDb.reset();
    session.db.reset();
    if (!m_pgDatabase.isEmpty())
        (void)postgresAdmin().exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
}

QVariant TestSession::scalar(const QString &sql, const QVariantList &params)
{
    auto r = db().scalar(sql, params);
    EXPECT_TRUE(r.ok()) << sql.toStdString() << ": " << (r.ok() ? std::string() : r.error().text.toStdString());
    // On failure the test goes on with a null value, so count() then reports 0.
    return r.ok() ? r.value() : QVariant();
}

int TestSession::count(const QString &table, const QString &where, const QVariantList &params)
{
    // The table name and condition are spliced into the SQL text; only the values in params are
    // bound.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, params).toInt();
}

void TestSession::exec(const QString &sql, const QVariantList &params)
{
    auto r = db().exec(sql, params);
    EXPECT_TRUE(r.ok()) << sql.toStdString() << ": " << (r.ok() ? std::string() : r.error().text.toStdString());
}

} // namespace qlts::test
