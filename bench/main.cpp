// kyb-bench: how fast the program is on the "large" sample school, each measure against a
// reference timed in the same run. `kyb-bench list` names the measures. The sample lives in an
// embedded file by default, or on a PostgreSQL server (--backend postgres).

#include "Bench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

namespace {

// The first line of a password file ("-": the standard input), without its line end.
QString passwordFromFile(const QString &path)
{
    // For "-" the QFile wraps standard input; otherwise the comma expression sets the path and
    // then opens the file.
    QFile file;
    const bool ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok)
        kybbench::fail(QStringLiteral("cannot read the password file %1").arg(path));
    // Reads only the first line and strips both '\n' and '\r', so a file with CRLF line ends gives
    // the same password.
    return QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

} // namespace

// Parses the options, then either prints the list of measures or runs the chosen ones on one
// Context, printing each figure as soon as it is produced.
int main(int argc, char **argv)
{
    // The grid measures need widgets but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kyb-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("kyb@ZEMO benchmarks"));
    parser.addHelpOption();
    // The default cache sits under the generic cache location; KYB_BENCH_CACHE replaces that
    // default, and --cache overrides both.
    const QString defaultCache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                     .filePath(QStringLiteral("kyb-bench"));
    const QCommandLineOption cache(
        QStringLiteral("cache"),
        QStringLiteral("Folder that keeps the large sample (default %1, or $KYB_BENCH_CACHE).").arg(defaultCache),
        QStringLiteral("DIR"), qEnvironmentVariable("KYB_BENCH_CACHE", defaultCache));
    // Parsed later with toInt; a non-number gives 0, which is raised to 1 when the Context is
    // built.
    const QCommandLineOption runs(QStringLiteral("runs"),
                                  QStringLiteral("Timed runs per measure after the warm-up (default 5)."),
                                  QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the large sample (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption cpu(QStringLiteral("cpu"),
                                 QStringLiteral("Time by the processor time of the thread instead of the wall clock."));
    const QCommandLineOption sample(
        QStringLiteral("sample"),
        QStringLiteral("Sample school to measure on: %1 (default large).").arg(qlts::sampleSizeNames().join(u'|')),
        QStringLiteral("SIZE"), QStringLiteral("large"));
    const QCommandLineOption backend(
        QStringLiteral("backend"),
        QStringLiteral("sqlite (default: a file in the cache folder) or postgres (a database of its own on --server)."),
        QStringLiteral("NAME"), QStringLiteral("sqlite"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("PostgreSQL server, host or host:port."),
                                    QStringLiteral("HOST"), QStringLiteral("localhost"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("PostgreSQL user; it needs the right to create databases."),
                                  QStringLiteral("USER"));
    const QCommandLineOption passwordFile(
        QStringLiteral("password-file"),
        QStringLiteral("File whose first line is the PostgreSQL password (- : stdin)."), QStringLiteral("PATH"));
    parser.addOptions({cache, runs, seed, cpu, sample, backend, server, user, passwordFile});
    parser.addPositionalArgument(QStringLiteral("measure"), QStringLiteral("list, all, or measure names"));
    parser.process(app);

    auto &all = kybbench::measures();
    // Sorting by name makes both the list and "all" come out in alphabetical order.
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    const QStringList wanted = parser.positionalArguments();
    // No argument, or "list", prints the table and exits with 0 before any sample is opened.
    if (wanted.isEmpty() || wanted.first() == QLatin1String("list")) {
        for (const auto &m : all)
            std::printf("%-18s %s\n", qPrintable(m.name), qPrintable(m.about));
        return 0;
    }
    QList<const kybbench::Measure *> chosen;
    for (const QString &name : wanted) {
        bool found = false;
        for (const auto &m : all) {
            // "all" matches every measure. Nothing removes duplicates, so "all report-pdf" runs
            // report-pdf twice.
            if (name == QLatin1String("all") || m.name == name) {
                chosen.append(&m);
                found = true;
            }
        }
        // An unknown name exits with 2 before any measure runs.
        if (!found) {
            std::fprintf(stderr, "kyb-bench: unknown measure %s (kyb-bench list)\n", qPrintable(name));
            return 2;
        }
    }
    kybbench::Target target;
    // toULongLong gives 0 for text that is not a number.
    target.seed = parser.value(seed).toULongLong();
    const auto size = qlts::sampleSizeFromName(parser.value(sample));
    if (!size) {
        std::fprintf(stderr, "kyb-bench: unknown sample %s\n", qPrintable(parser.value(sample)));
        return 2;
    }
    target.size = *size;
    // Trimmed and lower-cased, so " Postgres " also selects the server backend.
    const QString backendName = parser.value(backend).trimmed().toLower();
    if (backendName == QLatin1String("postgres")) {
        qlts::ConnectionSettings settings;
        settings.backend = qlts::Backend::Postgres;
        settings.server = parser.value(server);
        settings.user = parser.value(user);
        // Without --password-file the password keeps the default of ConnectionSettings.
        if (parser.isSet(passwordFile))
            settings.password = passwordFromFile(parser.value(passwordFile));
        // Only the postgres branch sets target.server; sqlite leaves it at its default.
        target.server = settings;
    } else if (backendName != QLatin1String("sqlite")) {
        std::fprintf(stderr, "kyb-bench: unknown backend %s (sqlite or postgres)\n", qPrintable(backendName));
        return 2;
    }
    // The run count is held to at least 1, so --runs 0 or --runs x both give one timed run after
    // the warm-up.
    kybbench::Context context(parser.value(cache), std::max(1, parser.value(runs).toInt()), target, parser.isSet(cpu));
    for (const auto *m : chosen) {
        for (const kybbench::Figure &f : m->run(context)) {
            std::printf("%s\n", qPrintable(f.line()));
            // Flushing after each line makes the figures appear as the measures finish, even when
            // the output is piped.
            std::fflush(stdout);
        }
    }
    return 0;
}
