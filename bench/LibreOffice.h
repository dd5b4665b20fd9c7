#pragma once

#include "Bench.h"

#include <QString>

namespace kybbench {

// LibreOffice as a reference: `soffice --headless --convert-to`, a process of its own timed by
// the wall clock with its start-up, on a profile of its own so that no other copy interferes.
class LibreOffice {
public:
    // `folder` keeps the profile. `measure` names the measure in the note written when LibreOffice
    // is not installed.
    LibreOffice(const QString &folder, const char *measure);

    bool installed() const { return !m_soffice.isEmpty(); }
    // Converts `input` to the format `to` ("pdf", "xlsx", "csv", or "csv:FILTER:OPTIONS") into `outDir`, reading CSV input
    // with `inFilter` when given; true when the output file is there.
    bool convert(const QString &input, const QString &to, const QString &outDir, const QString &inFilter = {}) const;
    // The median wall-clock time of `runs` conversions after a warm-up (which makes the profile);
    // `converted` is false when any did not convert.
    Timing time(const QString &name, int runs, const QString &input, const QString &to, const QString &outDir,
                const QString &inFilter, bool *converted) const;

private:
    QString m_soffice;
    QString m_profile;
};

} // namespace kybbench
