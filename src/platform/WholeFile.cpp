#include "WholeFile.h"

#include <QSaveFile>

namespace qlts {

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails here. Through Qt's own buffer the refusal
    // came only while committing, and the commit then put the shortened file in place of the old
    // one and reported success.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    }
    return written;
}

} // namespace qlts
