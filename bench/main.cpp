// kyb-bench: how fast the program is on the "large" sample school, each measure against a
// reference timed in the same run. `kyb-bench list` names the measures.

#include "Bench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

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
    const QString defaultCache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                     .filePath(QStringLiteral("kyb-bench"));
    const QCommandLineOption cache(
        QStringLiteral("cache"),
        QStringLiteral("Folder that keeps the large sample (default %1, or $KYB_BENCH_CACHE).").arg(defaultCache),
        QStringLiteral("DIR"), qEnvironmentVariable("KYB_BENCH_CACHE", defaultCache));
    const QCommandLineOption runs(QStringLiteral("runs"),
                                  QStringLiteral("Timed runs per measure after the warm-up (default 5)."),
                                  QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the large sample (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption cpu(QStringLiteral("cpu"),
                                 QStringLiteral("Time by the processor time of the thread instead of the wall clock."));
    parser.addOptions({cache, runs, seed, cpu});
    parser.addPositionalArgument(QStringLiteral("measure"), QStringLiteral("list, all, or measure names"));
    parser.process(app);

    auto &all = kybbench::measures();
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    const QStringList wanted = parser.positionalArguments();
    if (wanted.isEmpty() || wanted.first() == QLatin1String("list")) {
        for (const auto &m : all)
            std::printf("%-18s %s\n", qPrintable(m.name), qPrintable(m.about));
        return 0;
    }
    QList<const kybbench::Measure *> chosen;
    for (const QString &name : wanted) {
        bool found = false;
        for (const auto &m : all) {
            if (name == QLatin1String("all") || m.name == name) {
                chosen.append(&m);
                found = true;
            }
        }
        if (!found) {
            std::fprintf(stderr, "kyb-bench: unknown measure %s (kyb-bench list)\n", qPrintable(name));
            return 2;
        }
    }
    kybbench::Context context(parser.value(cache), std::max(1, parser.value(runs).toInt()),
                              parser.value(seed).toULongLong(), parser.isSet(cpu));
    for (const auto *m : chosen) {
        for (const kybbench::Figure &f : m->run(context)) {
            std::printf("%s\n", qPrintable(f.line()));
            std::fflush(stdout);
        }
    }
    return 0;
}
