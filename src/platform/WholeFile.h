#pragma once

#include <QByteArray>
#include <QString>

namespace qlts {

// Writes `bytes` to `path` in one piece: under a temporary name that takes the place of `path` only
// when every byte was written, so that a full disk or a failing medium leaves the older file as it
// was. False (with the system's reason in `error` when given) when the file was not replaced.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace qlts
