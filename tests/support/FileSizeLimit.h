#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace qlts::test {

#ifndef _WIN32

// While it lives, this process may write no more than `bytes` into any file: a write beyond fails
// as on a full disk (with "file too large" rather than "no space", and without the signal that
// would end the process). Restores the limit and the signal when it goes.
class FileSizeLimit {
public:
    static constexpr bool available = true;

    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

#else

// Windows has no per-process file-size limit: the tests that fill a "disk" this way are skipped
// there (they run on Linux, and the code they check is the same on both).
class FileSizeLimit {
public:
    static constexpr bool available = false;

    explicit FileSizeLimit(unsigned long long) { }
    bool set() const { return false; }
};

#endif

#define QLTS_SKIP_WITHOUT_FILE_SIZE_LIMIT()                                                                           \
    if (!qlts::test::FileSizeLimit::available)                                                                         \
    GTEST_SKIP() << "this system cannot limit the size of the files a process writes"

} // namespace qlts::test
