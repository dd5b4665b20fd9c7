#include "WholeFile.h"

#include "FileErrors.h"

#include <QSaveFile>

namespace qlts {

std::optional<WholeFileFailure> writeWholeFile(const QString &path, const std::function<bool(QIODevice &)> &fill)
{
    QSaveFile file(path);
    // Unbuffered, so that a write the disk refuses fails where it happens. Through Qt's own buffer
    // the refusal came only while committing, and the commit then put the shortened file in place
    // of the old one and reported success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int err = lastFileError();
        return WholeFileFailure{file.errorString(), err, false};
    }
    if (!fill(file)) {
        const int err = lastFileError();
        const WholeFileFailure failure{file.errorString(), err, false};
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        const int err = lastFileError();
        return WholeFileFailure{file.errorString(), err, file.error() == QFileDevice::RenameError};
    }
    return std::nullopt;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto failure = writeWholeFile(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
    if (failure && error)
        *error = failure->text;
    return !failure;
}

} // namespace qlts
