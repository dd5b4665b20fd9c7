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

    // False when the lock is not held: another running copy holds it, or the folder cannot take
    // the lock file (read-only, full); problem() then says which.
    bool acquire();
    // After a failed acquire(): message() for another copy, else what is wrong with the folder.
    QString problem() const { return m_problem; }
    bool otherCopyRunning() const { return m_problem == message(); }

    static QString message() { return QStringLiteral("Hiện đã có một phiên bản khác đang sử dụng trong máy tính"); }

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QString m_problem;
};

} // namespace qlts
