#include "reports/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <iostream>
#include <thread>

using namespace qlts;

// Every file of the corpus that tests/reports/make-sheet-corpus.py makes is read in a child
// process, so that a reader that runs away is stopped and measured there rather than taking the
// test program (or the machine) with it: the child's address space is bounded, its processor time
// and its memory beyond what it started with are measured, and it is killed when it runs too long.

namespace {

#ifndef _WIN32

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// What the reader may take for one file within its limits; a sanitized build runs slower and
// keeps freed memory aside.
constexpr double CpuSeconds = Sanitized ? 30 : 10;
constexpr qint64 MemoryBytes = (Sanitized ? 3ll : 1ll) << 30;
// A child still running after this long has run away.
constexpr auto KillAfter = std::chrono::seconds(120);

struct Outcome {
    bool finished = false; // exited by itself, with its report
    bool read = false;
    QString message;
    double cpuSeconds = 0;
    qint64 peakBytes = 0; // resident memory beyond what the child started with
    QString failure; // how the child ended when it did not report
};

qint64 pageBytes()
{
    return sysconf(_SC_PAGESIZE);
}

// The sizes of the process's address space and resident set, from /proc.
std::pair<qint64, qint64> memoryNow()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return {fields.value(0).toLongLong() * pageBytes(), fields.value(1).toLongLong() * pageBytes()};
}

[[noreturn]] void readInChild(const QString &file, int out)
{
    const auto [space, resident] = memoryNow();
    if (!Sanitized) {
        const rlimit bound{rlim_t(space + MemoryBytes), rlim_t(space + MemoryBytes)};
        setrlimit(RLIMIT_AS, &bound);
    }
    const Result<QList<QStringList>> rows = readSheet(file);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const qint64 peak = qint64(usage.ru_maxrss) * 1024 - resident;
    const QByteArray report = (rows ? QByteArray("read") : "refused " + rows.error().text.toUtf8()) + '\n'
        + QByteArray::number(std::max<qint64>(peak, 0));
    const ssize_t written = write(out, report.constData(), size_t(report.size()));
    _exit(written == report.size() ? 0 : 3);
}

Outcome readInChildProcess(const QString &file)
{
    Outcome outcome;
    int channel[2];
    if (pipe(channel) != 0) {
        outcome.failure = QStringLiteral("no pipe");
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        readInChild(file, channel[1]);
    }
    close(channel[1]);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() - start > KillAfter) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            outcome.failure = QStringLiteral("still running after %1 s").arg(KillAfter.count());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    if (outcome.failure.isEmpty() && WIFSIGNALED(status))
        outcome.failure = QStringLiteral("ended by signal %1 (out of memory or a crash)").arg(WTERMSIG(status));
    else if (outcome.failure.isEmpty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        outcome.failure = QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
    if (!outcome.failure.isEmpty())
        return outcome;
    const qsizetype lineEnd = report.lastIndexOf('\n');
    const QByteArray verdict = report.left(lineEnd);
    outcome.finished = true;
    outcome.read = verdict == "read";
    outcome.message = outcome.read ? QString() : QString::fromUtf8(verdict.mid(int(sizeof("refused"))));
    outcome.peakBytes = report.mid(lineEnd + 1).toLongLong();
    return outcome;
}

TEST(SheetCorpus, EveryFileIsReadOrRefusedWithinTheBounds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 makes the corpus";
    QProcess make;
    make.start(python, {QStringLiteral(QLTS_TEST_DATA "/../make-sheet-corpus.py"), folder.path()});
    ASSERT_TRUE(make.waitForFinished(300000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    const QFileInfoList files = QDir(folder.path()).entryInfoList(QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 50);
    for (const QFileInfo &info : files) {
        const std::string name = info.fileName().toStdString();
        const Outcome outcome = readInChildProcess(info.filePath());
        ASSERT_TRUE(outcome.finished) << name << ": " << outcome.failure.toStdString();
        EXPECT_LT(outcome.cpuSeconds, CpuSeconds) << name;
        EXPECT_LT(outcome.peakBytes, MemoryBytes) << name;
        if (info.fileName().startsWith(QLatin1String("ok-"))) {
            EXPECT_TRUE(outcome.read) << name << ": " << outcome.message.toStdString();
        } else if (info.fileName().startsWith(QLatin1String("refused-"))) {
            EXPECT_FALSE(outcome.read) << name;
        }
        // A file refused is refused in the program's words.
        if (!outcome.read) {
            EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Tệp "))
                        || outcome.message.startsWith(QStringLiteral("Trang tính "))
                        || outcome.message.startsWith(QStringLiteral("Bảng tính ")))
                << name << ": " << outcome.message.toStdString();
        }
        std::cout << name << ": " << (outcome.read ? "read" : "refused") << ", " << outcome.cpuSeconds << " s, "
                  << outcome.peakBytes / (1024 * 1024) << " MB" << std::endl;
    }
}

#else

// The corpus is read in child processes bounded with fork and resource limits, which Windows does
// not have; the reader is the same code there, and Linux runs the corpus.
TEST(SheetCorpus, EveryFileIsReadOrRefusedWithinTheBounds)
{
    GTEST_SKIP() << "the corpus needs fork and resource limits (Linux)";
}

#endif

} // namespace
