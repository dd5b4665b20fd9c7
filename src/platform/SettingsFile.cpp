/*
 * Reads and writes an INI-style settings file while keeping the file's own lines, comments,
 * spelling and line endings. Reads use a cached copy of the lines plus an index from case-folded
 * section and key to line number, both built once by keep. Each write reloads the file from disk,
 * edits or inserts one line, writes the whole file back and caches what it wrote. Names match
 * without regard to case, and the first occurrence of a key in any section of that name is the one
 * read and written.
 */
#include "SettingsFile.h"

#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qlts {

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

// One line of the file as the parser sees it.
struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section name or key
    QString value; // key lines only, quotes taken off
};

bool equalNames(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString &value)
{
    // Only a value that both starts and ends with a double quote loses them, one pair only: "a"
    // gives a, while a lone quote stays.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.mid(1, value.size() - 2);
    return value;
}

QString quotedIfNeeded(const QString &value)
{
    // Values with leading or trailing blanks are quoted so that trimming on read keeps the blanks,
    // and values already in quotes get a second pair so that unquoted gives them back as they
    // were.
    const bool needsQuotes =
        value != value.trimmed() || (value.size() >= 2 && value.front() == u'"' && value.back() == u'"');
    return needsQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

ParsedLine parse(QByteArray raw, bool first)
{
    // Only the file's first line can carry the byte-order mark.
    if (first && raw.startsWith(utf8Bom))
        raw.remove(0, utf8Bom.size());
    const QString line = QString::fromUtf8(raw).trimmed();
    ParsedLine parsed;
    // Blank lines and lines starting with ; or # are comments, of kind Other.
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
        return parsed;
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        // A bracket line without a closing ] is neither a section nor a key.
        if (close > 0) {
            parsed.kind = ParsedLine::Section;
            parsed.name = line.mid(1, close - 1).trimmed();
        }
        return parsed;
    }
    const qsizetype eq = line.indexOf(u'=');
    // eq > 0 requires some text before the '=', so a line that starts with '=' is not a key.
    if (eq > 0) {
        parsed.kind = ParsedLine::Key;
        parsed.name = line.left(eq).trimmed();
        parsed.value = unquoted(line.mid(eq + 1).trimmed());
    }
    return parsed;
}

// The key of a key line without converting its value: the index of a large file is built from
// the keys alone. Gives the same name as parse() does; empty for a line that is not a key line.
QString keyName(QByteArray raw, bool first, ParsedLine::Kind *kind)
{
    if (first && raw.startsWith(utf8Bom))
        raw.remove(0, utf8Bom.size());
    // For a line with '=', only the text before it is decoded; section lines, lines without '='
    // and an empty key fall through to parse() below.
    const qsizetype eq = raw.indexOf('=');
    if (eq >= 0) {
        const QString key = QString::fromUtf8(raw.constData(), eq).trimmed();
        if (!key.isEmpty() && key.front() != u'[') {
            const bool comment = key.front() == u';' || key.front() == u'#';
            *kind = comment ? ParsedLine::Other : ParsedLine::Key;
            return comment ? QString() : key;
        }
    }
    // false, since the byte-order mark was already taken off above.
    const ParsedLine line = parse(raw, false);
    *kind = line.kind;
    return line.name;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) { }

SettingsFile::Lines SettingsFile::load() const
{
    Lines file;
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        return file;
    const QByteArray content = in.readAll();
    if (content.isEmpty())
        return file;
    // Lines are split on \n alone, so each keeps its \r in a CRLF file; a final newline would
    // otherwise leave an empty last element.
    file.lines = content.split('\n');
    if (content.endsWith('\n'))
        file.lines.removeLast();
    // The first line decides the line ending that write() gives to the lines it writes.
    file.crlf = !file.lines.isEmpty() && file.lines.first().endsWith('\r');
    return file;
}

const SettingsFile::Lines &SettingsFile::kept() const
{
    // The file is read and indexed on first use only; later changes by another process are not
    // seen by read() until a write here caches the file again.
    if (!m_kept)
        keep(load());
    return *m_kept;
}

void SettingsFile::keep(Lines file) const
{
    m_keyLines.clear();
    QString section;
    bool inSection = false;
    for (int i = 0; i < file.lines.size(); ++i) {
        ParsedLine::Kind kind = ParsedLine::Other;
        const QString name = keyName(file.lines.at(i), i == 0, &kind);
        if (kind == ParsedLine::Section) {
            // The index key is the case-folded section, a newline, then the case-folded key; the
            // newline cannot occur in a parsed name, so section "a" with key "bc" and section "ab"
            // with key "c" stay apart.
            section = name.toCaseFolded() + QLatin1Char('\n');
            inSection = true;
        } else if (kind == ParsedLine::Key && inSection) {
            const QString k = section + name.toCaseFolded();
            if (!m_keyLines.contains(k)) // the first one counts, as on a write
                m_keyLines.insert(k, i);
        }
    }
    m_kept = std::move(file);
}

int SettingsFile::findKey(const Lines &file, const QString &section, const QString &key, int *sectionEnd)
{
    if (sectionEnd)
        *sectionEnd = -1;
    bool inSection = false;
    bool firstOccurrence = false;
    for (int i = 0; i < file.lines.size(); ++i) {
        const ParsedLine line = parse(file.lines.at(i), i == 0);
        if (line.kind == ParsedLine::Section) {
            inSection = equalNames(line.name, section);
            // Only the first section of that name sets sectionEnd, which ends just after its last
            // key line, so a new key goes there rather than after trailing comments or into a
            // later repeat of the section.
            firstOccurrence = inSection && sectionEnd && *sectionEnd < 0;
            if (firstOccurrence)
                *sectionEnd = i + 1;
        } else if (line.kind == ParsedLine::Key && inSection) {
            if (equalNames(line.name, key))
                return i;
            if (firstOccurrence)
                *sectionEnd = i + 1;
        }
    }
    return -1;
}

QString SettingsFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Lines &file = kept();
    const auto it = m_keyLines.constFind(section.toCaseFolded() + QLatin1Char('\n') + key.toCaseFolded());
    // A missing key gives the default; a key that is present with an empty value gives empty text,
    // not the default.
    return it == m_keyLines.constEnd() ? defaultValue : parse(file.lines.at(*it), *it == 0).value;
}

bool SettingsFile::canWrite(const QString &section, const QString &key, const QString &value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    // A ']' in the section, or an '=' or a leading '[', ';' or '#' in the key, would read back
    // differently, and any line break would split the line, so such names and values are refused.
    return !s.isEmpty() && !s.contains(u']') && !hasLineBreak(section) && !k.isEmpty() && !k.contains(u'=')
        && !k.startsWith(u'[') && !k.startsWith(u';') && !k.startsWith(u'#') && !hasLineBreak(key)
        && !hasLineBreak(value);
}

bool SettingsFile::write(const QString &section, const QString &key, const QString &value)
{
    if (!canWrite(section, key, value))
        return false;

    // The file is reloaded rather than taken from the cache, so a write starts from what is on
    // disk now.
    Lines file = load();
    // The lines are joined with \n below, so a CRLF file needs only a \r kept at the end of each
    // written line.
    const QByteArray lineEnd = file.crlf ? QByteArray("\r") : QByteArray();
    const QString stored = quotedIfNeeded(value);

    int sectionEnd = -1;
    const int index = findKey(file, section, key, &sectionEnd);
    if (index >= 0) {
        // Keep the key spelled as the file has it.
        const QString existing = parse(file.lines.at(index), index == 0).name;
        const QByteArray line = (existing + QLatin1Char('=') + stored).toUtf8() + lineEnd;
        const QByteArray before = file.lines.at(index);
        const bool bom = index == 0 && before.startsWith(utf8Bom);
        // Rewriting a line to the same bytes skips the disk write but still caches the freshly
        // loaded file.
        if ((bom ? utf8Bom + line : line) == before) {
            keep(std::move(file));
            return true;
        }
        file.lines[index] = bom ? utf8Bom + line : line;
    } else {
        const QByteArray line = (key.trimmed() + QLatin1Char('=') + stored).toUtf8() + lineEnd;
        if (sectionEnd >= 0) {
            file.lines.insert(sectionEnd, line);
        } else {
            // A blank line goes before the new section unless the file is empty or already ends
            // with a blank line.
            if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty())
                file.lines.append(lineEnd);
            file.lines.append((QLatin1Char('[') + section.trimmed() + QLatin1Char(']')).toUtf8() + lineEnd);
            file.lines.append(line);
        }
    }

    // The folder is created first, so that the first write of a new settings file can succeed.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QByteArray bytes;
    for (const QByteArray &line : std::as_const(file.lines)) {
        bytes += line;
        bytes += '\n';
    }
    if (!writeWholeFile(m_path, bytes))
        return false;
    // The cache is replaced only after the file has been written, so a failed write leaves read()
    // on the old contents.
    keep(std::move(file));
    return true;
}

} // namespace qlts
