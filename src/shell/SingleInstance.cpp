#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace qlts {

SingleInstance::SingleInstance(const QString &folder)
    : m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("kybZEMO.lock"))))
{
    // A running copy never lets its lock go stale; only a dead one's lock is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

} // namespace qlts
