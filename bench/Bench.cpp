#include "Bench.h"

#include "data/SampleData.h"
#include "data/Schema.h"
#include "data/UpgradeSteps.h"
#include "grid/zxModSheet.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace kybbench {

void fail(const QString &text)
{
    std::fprintf(stderr, "kyb-bench: %s\n", qPrintable(text));
    std::exit(1);
}

namespace {

// The administrator of the benchmark database gets a password nobody knows: the file is for
// measuring, not for logging in.
QString throwAwayPassword()
{
    QString out;
    for (int i = 0; i < 32; ++i)
        out += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    return out;
}

void buildLarge(const QString &path, quint64 seed)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    std::fprintf(stderr, "kyb-bench: building the large sample in %s (once)\n", qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    if (qlts::Status s = qlts::createEmbeddedDatabase(partial, throwAwayPassword()); !s)
        fail(s.error().text);
    {
        qlts::ConnectionSettings settings;
        settings.database = partial;
        auto db = qlts::Database::open(settings);
        if (!db)
            fail(db.error().text);
        qlts::SampleOptions options{qlts::sampleShape(qlts::SampleSize::Large), seed, qlts::nameSortKey,
                                    [](const QString &phase) { std::fprintf(stderr, "  %s\n", qPrintable(phase)); }};
        auto filled = qlts::fillSampleData(*db.value(), options);
        if (!filled) {
            db.value().reset();
            QFile::remove(partial);
            fail(filled.error().text);
        }
        std::fprintf(stderr, "  %s\n", qPrintable(filled.value().summary()));
    }
    if (!QFile::rename(partial, path))
        fail(QStringLiteral("cannot rename %1").arg(partial));
    std::fprintf(stderr, "kyb-bench: large sample built in %.1f s\n", timer.elapsed() / 1000.0);
}

} // namespace

QString Figure::line() const
{
    const double ratio = reference.median > 0 ? measured.median / reference.median : 0;
    const QString unit = measured.cpu ? QStringLiteral("ms cpu") : QStringLiteral("ms");
    return QStringLiteral("%1: %2 %3; reference %4: %5 %3; ratio %6")
        .arg(measure)
        .arg(measured.median, 0, 'f', 1)
        .arg(unit, reference.name)
        .arg(reference.median, 0, 'f', 1)
        .arg(ratio, 0, 'f', 2);
}

Context::Context(QString cacheFolder, int runs, quint64 seed, bool cpuClock)
    : m_cache(std::move(cacheFolder)), m_runs(runs), m_seed(seed), m_cpuClock(cpuClock)
{
}

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

Context::~Context() = default;

qlts::Database &Context::large()
{
    if (m_session)
        return *m_session->db;
    if (!QDir().mkpath(m_cache))
        fail(QStringLiteral("cannot create the cache folder %1").arg(m_cache));
    const QString path = QDir(m_cache).filePath(QStringLiteral("large-seed%1.sqlite").arg(m_seed));
    if (!QFileInfo::exists(path))
        buildLarge(path, m_seed);
    qlts::ConnectionSettings settings;
    settings.database = path;
    auto db = qlts::Database::open(settings);
    if (!db)
        fail(db.error().text);
    m_session = std::make_unique<qlts::Session>();
    m_session->connection = settings;
    m_session->db = std::move(db.value());
    // A sample cached by an earlier build gains what the schema has had added since (row versions).
    (void)qlts::runUpgradeSteps();
    return *m_session->db;
}

double Context::median(const std::function<void()> &work, int runs) const
{
    if (runs <= 0)
        runs = m_runs;
    work(); // warm-up: caches, prepared statements, page cache
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        work();
        times.push_back(m_cpuClock ? threadCpuMs() - cpuStart : timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

QList<Measure> &measures()
{
    static QList<Measure> all;
    return all;
}

Registration::Registration(const char *name, const char *about, MeasureFunction run)
{
    measures().append({QString::fromUtf8(name), QString::fromUtf8(about), std::move(run)});
}

void readEveryField(qlts::Database &db, const QString &sql, const QVariantList &params)
{
    auto q = db.query(sql, params);
    qsizetype chars = 0;
    while (q && q->next()) {
        const int n = q->record().count();
        for (int c = 0; c < n; ++c)
            chars += q->value(c).toString().size();
    }
    keep(double(chars));
}

void keep(double value)
{
    // A volatile store the compiler must make, so the measured work cannot be left out.
    static volatile double sink = 0;
    sink = value;
    (void)sink;
}

} // namespace kybbench
