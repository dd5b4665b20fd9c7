/*
 * Tells whether a file's contents are closed to everyone but its owner, with one implementation
 * per platform chosen at compile time; each writes what it found into `why` so a failing test can
 * print it.
 */
#include "OwnerOnly.h"

#include <QFile>

#ifdef _WIN32
#include <aclapi.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace qlts::test {

#ifdef _WIN32

bool onlyOwnerMayReadAndWrite(const QString &path, QString *why)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = path.toStdWString();
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor)
        != ERROR_SUCCESS) {
        *why = QStringLiteral("no security descriptor");
        return false;
    }
    bool ownerReadsAndWrites = false;
    // A null access list grants everyone access, so the file fails at once; an empty list leaves
    // this false but also grants the owner nothing.
    bool othersRead = dacl == nullptr; // no list at all lets everyone in
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACE_HEADER *header = nullptr;
        // Only allow entries are weighed; deny entries and other entry types are passed over.
        if (!GetAce(dacl, i, reinterpret_cast<void **>(&header)) || header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const auto *ace = reinterpret_cast<ACCESS_ALLOWED_ACE *>(header);
        const PSID sid = const_cast<DWORD *>(&ace->SidStart);
        const bool reads = ace->Mask & (FILE_READ_DATA | GENERIC_READ | GENERIC_ALL);
        if (EqualSid(sid, owner))
            ownerReadsAndWrites = reads && (ace->Mask & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL));
        else if (reads)
            othersRead = true;
        // Any inherited entry counts as others reading, whatever it grants, so only explicit
        // entries can pass.
        if (header->AceFlags & INHERITED_ACE)
            othersRead = true;
    }
    LocalFree(descriptor);
    *why = QStringLiteral("owner reads and writes: %1, others read: %2").arg(ownerReadsAndWrites).arg(othersRead);
    return ownerReadsAndWrites && !othersRead;
}

#else

bool onlyOwnerMayReadAndWrite(const QString &path, QString *why)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        *why = QStringLiteral("no such file");
        return false;
    }
    *why = QStringLiteral("mode %1").arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    // Only the permission bits are compared, so set-user-ID or sticky bits do not matter; mode
    // 0644 reports "mode 644" and gives false.
    return (info.st_mode & 0777) == 0600;
}

#endif

} // namespace qlts::test
