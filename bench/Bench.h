#pragma once

#include "data/SampleData.h"
#include "platform/Connection.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;

namespace qlts {
class Database;
struct GridSnapshot;
class Session;
} // namespace qlts

namespace kybbench {

// One timed thing: the median of its runs.
struct Timing {
    QString name;
    double median = 0; // milliseconds
    bool cpu = false; // processor time rather than wall-clock time
};

// One printed line: a measure against its reference, timed in the same run.
struct Figure {
    QString measure;
    Timing measured;
    Timing reference;

    // "MEASURE: <median> ms; reference <name>: <median> ms; ratio <measure/reference>"
    // ("ms cpu" when timed by processor time)
    QString line() const;
};

// Where the measures run: which sample school, and on which database engine.
struct Target {
    qlts::SampleSize size = qlts::SampleSize::Large;
    quint64 seed = 1;
    // A PostgreSQL server (server, user and password; the database name is the bench's own), or
    // none for an embedded file in the cache folder.
    std::optional<qlts::ConnectionSettings> server;
};

// What every measure may use: how often to run, and the databases it needs.
class Context {
public:
    Context(QString cacheFolder, int runs, Target target, bool cpuClock = false);
    ~Context();

    int runs() const { return m_runs; }
    // Timed by the processor time of this thread instead of the wall clock: on a machine that
    // other work shares, the figure that does not depend on that work.
    bool cpuClock() const { return m_cpuClock; }
    QString cacheFolder() const { return m_cache; }

    // The sample school (the "large" one unless asked otherwise), built on first use into the
    // cache folder or into a server database of its own, and reused afterwards; it is the
    // session's database while the measures run. Exits the program when it cannot be built or
    // opened.
    qlts::Database &large();
    // The engine the sample lives on, as the reference timings name it: "SQLite" or "PostgreSQL".
    QString engine() const;

    // Median of `runs` timed calls of `work` after one untimed warm-up call, in milliseconds.
    double median(const std::function<void()> &work, int runs = 0) const;
    Timing time(const QString &name, const std::function<void()> &work, int runs = 0) const
    {
        return {name, median(work, runs), m_cpuClock};
    }

private:
    QString m_cache;
    int m_runs;
    Target m_target;
    bool m_cpuClock;
    std::unique_ptr<qlts::Session> m_session;
};

using MeasureFunction = std::function<QList<Figure>(Context &)>;

struct Measure {
    QString name;
    QString about;
    MeasureFunction run;
};

// Every measure registers itself with one line in its own file:
//   KYB_BENCH_MEASURE(storestock_all, "storestock-all", "what it measures") { ... return figures; }
QList<Measure> &measures();

struct Registration {
    Registration(const char *name, const char *about, MeasureFunction run);
};

#define KYB_BENCH_MEASURE(id, name, about)                                                                             \
    static QList<::kybbench::Figure> id(::kybbench::Context &);                                                        \
    static const ::kybbench::Registration id##_registration(name, about, id);                                          \
    static QList<::kybbench::Figure> id(::kybbench::Context &context)

// An outside program (the references LibreOffice, gLabels) timed by the wall clock whatever the
// clock chosen, its start-up included: the median of `runs` calls of `run` after one warm-up call.
Timing timeOutsideProgram(const QString &name, int runs, const std::function<void()> &run);

// Ends the run with `text` on the error output.
[[noreturn]] void fail(const QString &text);

// The value of a result a measure cannot go on without: an error ends the run, as a figure made
// from a failed read would be no figure at all.
template <typename T> T valueOrFail(qlts::Result<T> result)
{
    if (!result)
        fail(result.error().line(QStringLiteral("kyb-bench")));
    return std::move(result.value());
}

// A window measured needs a logged-in user and a helper service: the administrator, with the
// progress display on `bar`.
void windowSession(QProgressBar &bar);
// The same with the store tree's root chosen, as a report of the whole store is opened.
void storeRootChosen(QProgressBar &bar);

// The least a PDF of a grid's texts costs: each shown cell drawn at a fixed place, 40 rows a page.
void plainPdf(const qlts::GridSnapshot &grid, const QString &path);

// Keeps the optimiser from dropping work whose result nobody reads.
void keep(double value);

// Runs a statement and reads every field of every row as text, nothing kept: the bare read a
// window's own reading is measured against.
void readEveryField(qlts::Database &db, const QString &sql, const QVariantList &params = {});

} // namespace kybbench
