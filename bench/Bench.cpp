#include "Bench.h"

#include "data/SampleData.h"
#include "data/Schema.h"
#include "data/UpgradeSteps.h"
#include "grid/zxModSheet.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "reports/GridSnapshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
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

// The sample's fill, telling what it writes on the error output.
qlts::Status fillSample(qlts::Database &db, const Target &target)
{
    qlts::SampleOptions options{qlts::sampleShape(target.size), target.seed, qlts::nameSortKey,
                                [](const QString &phase) { std::fprintf(stderr, "  %s\n", qPrintable(phase)); }};
    auto filled = qlts::fillSampleData(db, options);
    if (!filled)
        return filled.error();
    std::fprintf(stderr, "  %s\n", qPrintable(filled.value().summary()));
    return {};
}

QString sampleName(const Target &target)
{
    return qlts::sampleSizeNames().value(int(target.size)) + QStringLiteral("-seed%1").arg(target.seed);
}

std::unique_ptr<qlts::Database> openOrFail(const qlts::ConnectionSettings &settings)
{
    auto db = qlts::Database::open(settings);
    if (!db)
        fail(db.error().text);
    return std::move(db.value());
}

void buildEmbedded(const QString &path, const Target &target)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    std::fprintf(stderr, "kyb-bench: building the %s sample in %s (once)\n", qPrintable(sampleName(target)),
                 qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    if (qlts::Status s = qlts::createEmbeddedDatabase(partial, throwAwayPassword()); !s)
        fail(s.error().text);
    {
        qlts::ConnectionSettings settings;
        settings.database = partial;
        auto db = openOrFail(settings);
        if (qlts::Status filled = fillSample(*db, target); !filled) {
            db.reset();
            QFile::remove(partial);
            fail(filled.error().text);
        }
    }
    if (!QFile::rename(partial, path))
        fail(QStringLiteral("cannot rename %1").arg(partial));
    std::fprintf(stderr, "kyb-bench: sample built in %.1f s\n", timer.elapsed() / 1000.0);
}

// The embedded sample, built into the cache folder when it is not there yet.
qlts::ConnectionSettings embeddedSample(const QString &cache, const Target &target)
{
    if (!QDir().mkpath(cache))
        fail(QStringLiteral("cannot create the cache folder %1").arg(cache));
    const QString path = QDir(cache).filePath(sampleName(target) + QStringLiteral(".sqlite"));
    if (!QFileInfo::exists(path))
        buildEmbedded(path, target);
    qlts::ConnectionSettings settings;
    settings.database = path;
    return settings;
}

void execOrFail(qlts::Database &db, const QString &sql, const QVariantList &params = {})
{
    if (auto r = db.exec(sql, params); !r)
        fail(r.error().text);
}

// The server sample lives in a database named after its size and seed. It is built under a
// temporary name and renamed once filled, so that a database of that name always holds a finished
// sample, as the embedded file does; a run that was cut short leaves only the temporary one,
// which the next run drops. Database names are identifiers, not values: they come from the sample
// size's fixed name and a number, never from what a user typed.
qlts::ConnectionSettings serverSample(const qlts::ConnectionSettings &server, const Target &target)
{
    const QString name = QStringLiteral("kyb_bench_") + sampleName(target).replace(QLatin1Char('-'), QLatin1Char('_'));
    qlts::ConnectionSettings settings = server;
    settings.database = QStringLiteral("postgres");
    auto admin = openOrFail(settings);
    auto exists = admin->query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
    if (!exists)
        fail(exists.error().text);
    settings.database = name;
    if (exists->next())
        return settings;

    const QString partial = name + QStringLiteral("_part");
    std::fprintf(stderr, "kyb-bench: building the %s sample in the PostgreSQL database %s (once)\n",
                 qPrintable(sampleName(target)), qPrintable(name));
    QElapsedTimer timer;
    timer.start();
    execOrFail(*admin, QStringLiteral("DROP DATABASE IF EXISTS ") + partial);
    execOrFail(*admin, QStringLiteral("CREATE DATABASE ") + partial);
    {
        qlts::ConnectionSettings building = server;
        building.database = partial;
        auto db = openOrFail(building);
        qlts::CreationOptions options{
            throwAwayPassword(), [&](qlts::Database &d) { return fillSample(d, target); }, {}};
        if (qlts::Status s = qlts::createServerDatabase(*db, options); !s)
            fail(s.error().text);
        // A school's database has its statistics and visibility map from autovacuum long before
        // anyone times it; a sample measured straight after its bulk load would be planned blind.
        execOrFail(*db, QStringLiteral("VACUUM ANALYZE"));
    }
    execOrFail(*admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(partial, name));
    std::fprintf(stderr, "kyb-bench: sample built in %.1f s\n", timer.elapsed() / 1000.0);
    return settings;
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

Context::Context(QString cacheFolder, int runs, Target target, bool cpuClock)
    : m_cache(std::move(cacheFolder)), m_runs(runs), m_target(std::move(target)), m_cpuClock(cpuClock)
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
    const qlts::ConnectionSettings settings =
        m_target.server ? serverSample(*m_target.server, m_target) : embeddedSample(m_cache, m_target);
    m_session = std::make_unique<qlts::Session>();
    m_session->connection = settings;
    m_session->db = openOrFail(settings);
    // A sample cached by an earlier build gains what the schema has had added since (row versions).
    (void)qlts::runUpgradeSteps();
    return *m_session->db;
}

QString Context::engine() const
{
    return m_target.server ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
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

Timing timeOutsideProgram(const QString &name, int runs, const std::function<void()> &run)
{
    run(); // warm-up: the program's files in the page cache, its profile created
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n == 0 ? 0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {name, median, false};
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

void plainPdf(const qlts::GridSnapshot &grid, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&pdf);
    const int rowHeight = pdf.height() / 42;
    const int colWidth = pdf.width() / std::max<int>(1, int(grid.columns.size()));
    int y = 0;
    for (const auto &row : grid.rows) {
        if (y + rowHeight > pdf.height()) {
            pdf.newPage();
            y = 0;
        }
        for (size_t c = 0; c < row.cells.size(); ++c)
            painter.drawText(QRect(int(c) * colWidth, y, colWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             row.cells[c].formatted);
        y += rowHeight;
    }
}

void keep(double value)
{
    // A volatile store the compiler must make, so the measured work cannot be left out.
    static volatile double sink = 0;
    sink = value;
    (void)sink;
}

void windowSession(QProgressBar &bar)
{
    qlts::Session &s = qlts::Session::current();
    if (!s.helper)
        s.helper = std::make_unique<qlts::HelperService>(nullptr);
    s.helper->setProgressArea(&bar);
    s.user = QStringLiteral("ADMIN");
    s.isAdmin = true;
}

void storeRootChosen(QProgressBar &bar)
{
    windowSession(bar);
    qlts::Session &s = qlts::Session::current();
    s.treeMode = qlts::TreeMode::Store;
    s.nodeId = QStringLiteral("^");
    s.nodeName = QStringLiteral("Kho tài sản");
}

} // namespace kybbench
