#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace qlts {

// Files written in one piece: under a temporary name that takes the place of the file only when
// every byte was written, so that a full disk or a failing medium leaves the older file as it was.

// Why a whole-file write failed: the system's text and error number, and whether the contents were
// all written but could not take the file's place (`atCommit`).
struct WholeFileFailure {
    QString text;
    int err = 0;
    bool atCommit = false;
};

// Writes `path` with `fill`, which writes the contents and returns false when a write failed.
// Nothing when the file was replaced.
std::optional<WholeFileFailure> writeWholeFile(const QString &path, const std::function<bool(QIODevice &)> &fill);

// The same with `bytes` as the contents; false (with the system's reason in `error` when given)
// when the file was not replaced.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace qlts
