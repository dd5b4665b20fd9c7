#include "FileErrors.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qlts {

int errnoForWindowsError(unsigned long code)
{
    // The codes as winerror.h numbers them; kept as numbers so that the table is checked everywhere.
    struct Pair {
        unsigned long code;
        int err;
    };
    static constexpr Pair pairs[] = {
        {2, ENOENT},   // ERROR_FILE_NOT_FOUND
        {3, ENOENT},   // ERROR_PATH_NOT_FOUND
        {5, EACCES},   // ERROR_ACCESS_DENIED
        {19, EACCES},  // ERROR_WRITE_PROTECT
        {32, EACCES},  // ERROR_SHARING_VIOLATION: another program holds the file open
        {33, EACCES},  // ERROR_LOCK_VIOLATION
        {39, ENOSPC},  // ERROR_HANDLE_DISK_FULL
        {112, ENOSPC}, // ERROR_DISK_FULL
        {1295, ENOSPC} // ERROR_QUOTA_EXCEEDED
    };
    for (const Pair &p : pairs) {
        if (p.code == code)
            return p.err;
    }
    return EIO;
}

int lastFileError()
{
#ifdef _WIN32
    return errnoForWindowsError(GetLastError());
#else
    return errno;
#endif
}

} // namespace qlts
