/*
 * Reports this process's resident memory in MiB, with one implementation per platform chosen at
 * compile time; each returns 0 when its system call or file read fails.
 */
#include "ProcessMemory.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <QFile>
#include <unistd.h>
#endif

namespace qlts {

#ifdef _WIN32

double residentMiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return double(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

#else

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages, scaled here by the page size: 25600
    // pages of 4096 bytes give 100 MiB.
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

#endif

} // namespace qlts
