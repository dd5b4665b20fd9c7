/*
 * Wraps a headless soffice as a separate process for converting files and timing those
 * conversions. The constructor finds soffice on the PATH and fixes a per-folder profile URL.
 * convert builds the command line and checks that the expected output file exists. time runs one
 * untimed conversion first, then times each later conversion by the wall clock and reports the
 * median.
 */
#include "LibreOffice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cstdio>

namespace kybbench {

// The profile is passed as a file URL under `folder`, so each instance uses its own profile. When
// soffice is missing, the object is still built; installed() reports false, and a note is printed.
LibreOffice::LibreOffice(const QString &folder, const char *measure)
    : m_soffice(QStandardPaths::findExecutable(QStringLiteral("soffice"))),
      m_profile(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("lo-profile"))).toString())
{
    if (m_soffice.isEmpty())
        std::fprintf(stderr,
                     "%s: LibreOffice (soffice) is not installed; "
                     "apt-get install libreoffice-calc-nogui\n",
                     measure);
}

// The options come before the input file. --infilter is added only for a non-empty filter.
bool LibreOffice::convert(const QString &input, const QString &to, const QString &outDir, const QString &inFilter) const
{
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + m_profile, QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"), to};
    if (!inFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inFilter;
    arguments << QStringLiteral("--outdir") << outDir << input;
    QProcess p;
    p.start(m_soffice, arguments);
    // "csv:Filter:options" writes a file ending in ".csv".
    const QString output = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.')
                                                 + to.section(QLatin1Char(':'), 0, 0));
    return p.waitForFinished(600000) && p.exitCode() == 0 && QFileInfo::exists(output);
}

// `converted` must not be null. The warm-up result also counts toward it.
Timing LibreOffice::time(const QString &name, int runs, const QString &input, const QString &to, const QString &outDir,
                         const QString &inFilter, bool *converted) const
{
    *converted = convert(input, to, outDir, inFilter); // warm-up: creates the profile
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        *converted = convert(input, to, outDir, inFilter) && *converted;
        times.append(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // times[size/2] is the median for an odd count and the upper middle one for an even count.
    // With no runs, value() returns 0.
    return {name, times.value(times.size() / 2), false};
}

} // namespace kybbench
