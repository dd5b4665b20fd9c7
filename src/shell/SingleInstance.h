#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace qlts {

// Keeps a second copy of the program from running on the same program folder: a lock file in the
// folder, held for the life of the process. A lock left behind by a copy that crashed is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &folder);
    ~SingleInstance();

    // False when another running copy holds the lock.
    bool acquire();

    static QString message() { return QStringLiteral("Hiện đã có một phiên bản khác đang sử dụng trong máy tính"); }

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qlts
