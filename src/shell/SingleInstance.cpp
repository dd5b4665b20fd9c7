#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace qlts {

SingleInstance::SingleInstance(const QString &folder)
    : m_folder(folder), m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("kybZEMO.lock"))))
{
    // A running copy never lets its lock go stale; only a dead one's lock is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    m_problem.clear();
    if (m_lock->isLocked() || m_lock->tryLock(0))
        return true;
    // Only a lock held by a live copy means another copy; a lock file that cannot be written at
    // all says something about the folder, which the user can mend.
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_problem = message();
        break;
    case QLockFile::PermissionError:
        m_problem =
            QStringLiteral("Không ghi được vào thư mục chương trình %1: thư mục chỉ đọc hoặc không có quyền ghi")
                .arg(folder);
        break;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        m_problem = QStringLiteral("Không ghi được vào thư mục chương trình %1: đĩa đầy hoặc thư mục không dùng được")
                        .arg(folder);
        break;
    }
    return false;
}

} // namespace qlts
