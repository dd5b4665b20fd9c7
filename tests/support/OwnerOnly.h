#pragma once

#include <QString>

namespace qlts::test {

// Whether only the file's owner may read and write it: mode 0600 on POSIX systems; on Windows an
// access list that lets no one but the owner read the contents (and no inherited entries).
// `why` says what else was found.
bool onlyOwnerMayReadAndWrite(const QString &path, QString *why);

} // namespace qlts::test
