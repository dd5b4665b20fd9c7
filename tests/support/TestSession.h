#pragma once

#include "ScriptedMessages.h"
#include "platform/Connection.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace qlts::test {

// The backends the tests can reach: the embedded one always, PostgreSQL when the environment
// names a server (PGHOST, as pg_virtualenv sets it), SQL Server when QLTS_TEST_MSSQL_DSN is set.
QList<Backend> availableBackends();
std::string backendLabel(const ::testing::TestParamInfo<Backend> &info);

// A session of its own on a fresh database (created, with the schema and the seed data of a new
// database, the administrator's password empty), a fresh program folder and scripted messages.
class TestSession {
public:
    // What the fresh database holds: the schema and seed of a new database, or nothing at all.
    enum class Contents { Seeded, Empty };

    explicit TestSession(Backend backend = Backend::Sqlite, Contents contents = Contents::Seeded);
    ~TestSession();

    Session session;
    ScriptedMessages *messages = nullptr; // owned by the session's helper service
    QTemporaryDir folder;

    Database &db() { return *session.db; }
    // The first column of the first row of a query, for assertions; fails the test on error.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    int count(const QString &table, const QString &where = {}, const QVariantList &params = {});
    void exec(const QString &sql, const QVariantList &params = {});

private:
    QString m_pgDatabase;
};

// The value of a result the test expects to succeed; otherwise fails the test with the error's text
// and gives an empty value.
template <typename T> T valueOf(const Result<T> &result)
{
    if (!result) {
        ADD_FAILURE() << result.error().line(QStringLiteral("test")).toStdString();
        return T{};
    }
    return result.value();
}

// Base of a test that runs once on each reachable backend.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { t = std::make_unique<TestSession>(GetParam()); }
    void TearDown() override { t.reset(); }
    std::unique_ptr<TestSession> t;
};

// The first column of every row of a query, as text.
inline QStringList column(TestSession &t, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    auto q = t.db().query(sql, params);
    EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
    while (q && q->next())
        out.append(q->value(0).toString());
    return out;
}

} // namespace qlts::test

// Runs a DbTest suite on every backend at hand.
#define QLTS_ON_ALL_BACKENDS(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::qlts::test::availableBackends()),                        \
                             ::qlts::test::backendLabel)
