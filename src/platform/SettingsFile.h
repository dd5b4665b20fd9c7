#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

// The program's settings file: an INI file of `[section]` headers and `key=value` lines in UTF-8.
// Sections and keys are found without regard to case; a key keeps the spelling it was first written
// with. Reads never fail: a missing file, section or key gives the default. Every write goes to disk
// at once and atomically, and leaves every other line of the file (other keys, comments, blank lines,
// line endings) exactly as it was.
//
// The file is read from disk once and kept: reads are answered from the kept copy, so a change made
// on disk by another program shows only after the next write, which reads the file afresh (to keep
// such changes) and keeps what it wrote.
//
// A value is stored trimmed; one with spaces at either end, or one that starts and ends with a double
// quote, is written inside double quotes, which reading takes off again, so every one-line value
// survives a round trip.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString &path() const { return m_path; }

    QString read(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // False when nothing was written: the file could not be stored, or the section, key or value
    // cannot be written as one INI line (a line break, a key starting with '[' or holding '=').
    bool write(const QString &section, const QString &key, const QString &value);

    static bool canWrite(const QString &section, const QString &key, const QString &value);

private:
    // The file as raw lines, so that lines the program does not change are written back byte for byte.
    struct Lines {
        QList<QByteArray> lines; // split at '\n'; a CR LF file keeps its '\r' on each line
        bool crlf = false;
    };
    Lines load() const;
    const Lines &kept() const;
    void keep(Lines file) const;
    // The line index of the key inside the section, or -1; `sectionEnd` receives the index after the
    // section's last key line (or -1 when the section is absent).
    static int findKey(const Lines &file, const QString &section, const QString &key, int *sectionEnd);

    QString m_path;
    mutable std::optional<Lines> m_kept;
    // Case-folded section + '\n' + key -> the line of its first occurrence in the kept copy.
    mutable QHash<QString, int> m_keyLines;
};

} // namespace qlts
