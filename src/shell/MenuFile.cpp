/*
 * Parses a menu-definition text into tools, bands, ribbon tabs, properties and numbered menu
 * entries. The text is read line by line under section headers: [tools], [band NAME | Caption],
 * [ribbon Caption] and [properties]. Blank lines and lines starting with '#' are skipped. Any
 * error resets the object to an empty MenuFile and reports a message naming the line. After the
 * lines, parse checks for four required bands and builds the entries from the "mnucount" property
 * and its numbered fields. forProgram loads the program folder's file and falls back to the
 * built-in definition embedded as a resource.
 */
#include "MenuFile.h"

#include "platform/RightsBits.h"

#include <QDir>
#include <QFile>

// Q_INIT_RESOURCE must be called outside any namespace, so this wrapper sits outside qlts.
static void initMenuResource()
{
    Q_INIT_RESOURCE(shell);
}

namespace qlts {

namespace {

enum class Section { None, Tools, Band, Ribbon, Properties };

QString lineError(int line, const QString &what)
{
    return QStringLiteral("dòng %1: %2").arg(line).arg(what);
}

bool parseTool(const QString &line, MenuFile::Tool &tool)
{
    // Fields are key | caption | icon | style | tooltip | shortcut. Example: "new | &New | 12 | 0"
    // gives key "new", caption "&New", icon 12 and style 0.
    const QStringList parts = line.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return false;
    tool.key = parts.at(0).trimmed();
    tool.caption = parts.at(1).trimmed();
    bool ok = true;
    // An empty or missing icon or style field keeps the Tool's own default. Text that is not a
    // number fails the line.
    if (parts.size() > 2 && !parts.at(2).trimmed().isEmpty())
        tool.icon = parts.at(2).trimmed().toInt(&ok);
    if (!ok)
        return false;
    if (parts.size() > 3 && !parts.at(3).trimmed().isEmpty())
        tool.style = parts.at(3).trimmed().toInt(&ok);
    // Only styles 0, 1 and 4 are accepted.
    if (!ok || (tool.style != 0 && tool.style != 1 && tool.style != 4))
        return false;
    if (parts.size() > 4)
        tool.tooltip = parts.at(4).trimmed();
    if (parts.size() > 5)
        tool.shortcut = parts.at(5).trimmed();
    // More than six fields, or an empty key, rejects the line.
    return !tool.key.isEmpty() && parts.size() <= 6;
}

} // namespace

// A band's rest is "NAME | Caption".
bool MenuFile::sectionHeader(const QString &line, QString &word, QString &rest)
{
    if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
        return false;
    // Example: "[Band MENU | Main]" gives word "band" and rest "MENU | Main". A header with no
    // space gives an empty rest.
    const QString inner = line.mid(1, line.size() - 2).trimmed();
    const int space = inner.indexOf(QLatin1Char(' '));
    word = (space < 0 ? inner : inner.left(space)).toLower();
    rest = space < 0 ? QString() : inner.mid(space + 1).trimmed();
    return true;
}

bool MenuFile::parse(const QString &text, QString *error)
{
    *this = MenuFile();
    Section section = Section::None;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int n, const QString &what) {
        if (error)
            *error = lineError(n, what);
        *this = MenuFile();
        return false;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const int n = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString word, rest;
        if (sectionHeader(line, word, rest)) {
            if (word == QLatin1String("tools") && rest.isEmpty()) {
                section = Section::Tools;
            } else if (word == QLatin1String("band") && !rest.isEmpty()) {
                const int bar = rest.indexOf(QLatin1Char('|'));
                Band b;
                b.name = (bar < 0 ? rest : rest.left(bar)).trimmed();
                // Without a '|', the band's caption is its name.
                b.caption = bar < 0 ? b.name : rest.mid(bar + 1).trimmed();
                if (b.name.isEmpty())
                    return fail(n, QStringLiteral("dải lệnh không có tên"));
                m_bands.append(b);
                section = Section::Band;
            } else if (word == QLatin1String("ribbon") && !rest.isEmpty()) {
                m_ribbon.append(RibbonTab{rest, {}});
                section = Section::Ribbon;
            } else if (word == QLatin1String("properties") && rest.isEmpty()) {
                section = Section::Properties;
            } else {
                return fail(n, QStringLiteral("mục không hợp lệ ") + line);
            }
            continue;
        }
        switch (section) {
        case Section::None:
            return fail(n, QStringLiteral("dòng nằm ngoài mọi mục"));
        case Section::Tools: {
            Tool t;
            if (!parseTool(line, t))
                return fail(n, QStringLiteral("lệnh không hợp lệ ") + line);
            // Tool keys must be unique; a second definition of the same key fails the file.
            if (tool(t.key))
                return fail(n, QStringLiteral("lệnh trùng khóa ") + t.key);
            m_tools.append(t);
            break;
        }
        case Section::Band:
        case Section::Ribbon: {
            // A band or ribbon line must be "-" or the key of a tool defined above it, so [tools]
            // must come before the bands that use them.
            if (line != QLatin1String("-") && !tool(line))
                return fail(n, QStringLiteral("không có lệnh ") + line);
            if (section == Section::Band)
                m_bands.last().keys.append(line);
            else
                m_ribbon.last().keys.append(line);
            break;
        }
        case Section::Properties: {
            const int eq = line.indexOf(QLatin1Char('='));
            // A line with no '=' or one starting with '=' fails. Keys are lowercased, so later
            // lookups must use lowercase names.
            if (eq <= 0)
                return fail(n, QStringLiteral("thuộc tính không hợp lệ ") + line);
            m_properties.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
            break;
        }
        }
    }
    // The error names the last line of the text, since nothing more specific is at fault.
    if (m_tools.isEmpty())
        return fail(lines.size(), QStringLiteral("tệp không có lệnh nào"));
    // A file cut short still parses line by line; what it lacks at its end shows here.
    QString why;
    if (!hasRequiredBands(&why) || !readEntries(&why)) {
        if (error)
            *error = why;
        *this = MenuFile();
        return false;
    }
    return true;
}

bool MenuFile::hasRequiredBands(QString *why) const
{
    // The lookup is case-insensitive, so a band named "Menu" satisfies "MENU".
    for (const char *name : {"MENU", "toolstat", "tc", "grdmenu"}) {
        if (!band(QLatin1String(name))) {
            *why = QStringLiteral("tệp không có dải lệnh ") + QLatin1String(name);
            return false;
        }
    }
    return true;
}

// Every count is bounded by what the file holds before anything is made from it: a "mnucount"
// the properties cannot back marks a damaged (often truncated) file.
bool MenuFile::readEntries(QString *why)
{
    const QString countText = property(QStringLiteral("mnucount"));
    bool ok = false;
    const int count = countText.toInt(&ok);
    if (!ok || count < 0) {
        *why = countText.isEmpty() ? QStringLiteral("tệp không có số mục mnucount")
                                   : QStringLiteral("số mục mnucount không hợp lệ: ") + countText;
        return false;
    }
    static const char *const fields[] = {"key", "caption", "rights", "hidden"};
    const QString missing = QStringLiteral("mnucount = %1 nhưng tệp không có đủ %1 mục").arg(count);
    // Each entry needs four properties. Example: 10 properties allow at most 2 entries, so
    // mnucount 3 fails here before any entry is built.
    if (count > m_properties.size() / int(std::size(fields))) {
        *why = missing;
        return false;
    }
    m_entries.clear();
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        for (const char *field : fields) {
            if (!m_properties.contains(n + QLatin1String(field))) {
                *why = missing;
                return false;
            }
        }
        Entry e;
        e.key = property(n + QStringLiteral("key"));
        e.caption = property(n + QStringLiteral("caption"));
        const int rights = property(n + QStringLiteral("rights")).toInt(&ok);
        // A rights value that is not a number or lies outside 0..RightsAll keeps the entry's
        // default.
        if (ok && rights >= 0 && rights <= RightsAll)
            e.rights = rights;
        // A non-numeric hidden value reads as 0, which means not hidden.
        e.hidden = property(n + QStringLiteral("hidden")).toInt() != 0;
        m_entries.append(e);
    }
    return true;
}

bool MenuFile::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Không đọc được tệp định nghĩa menu ") + QDir::toNativeSeparators(path);
        return false;
    }
    QString why;
    if (!parse(QString::fromUtf8(file.readAll()), &why)) {
        if (error)
            *error = QStringLiteral("Tệp định nghĩa menu ") + QDir::toNativeSeparators(path)
                + QStringLiteral(" bị hỏng (") + why + QStringLiteral(")");
        return false;
    }
    return true;
}

QString MenuFile::builtInText()
{
    initMenuResource();
    QFile file(QStringLiteral(":/qlts/kybZEMO.zxm"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The built-in menu definition is missing from the program");
    return QString::fromUtf8(file.readAll());
}

MenuFile MenuFile::builtIn()
{
    // The built-in text is parsed once, on first use, and each call returns a copy of that result.
    static const MenuFile menu = [] {
        MenuFile m;
        if (!m.parse(builtInText()))
            qFatal("The built-in menu definition is damaged");
        return m;
    }();
    return menu;
}

MenuFile MenuFile::forProgram(const QString &programFolder, QString *problem)
{
    MenuFile m;
    QString why;
    if (m.load(QDir(programFolder).filePath(QLatin1String(FileName)), &why))
        return m;
    if (problem)
        *problem = why + QStringLiteral(". Chương trình dùng menu mặc định.");
    return builtIn();
}

const MenuFile::Tool *MenuFile::tool(const QString &key) const
{
    for (const Tool &t : m_tools) {
        if (t.key == key)
            return &t;
    }
    return nullptr;
}

const MenuFile::Band *MenuFile::band(const QString &name) const
{
    for (const Band &b : m_bands) {
        // Band names match without regard to case. Tool keys in tool() must match exactly.
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

std::optional<int> MenuFile::entryRights(const QString &key) const
{
    // The first entry with the key wins. An unknown key gives nullopt, which callers can tell
    // apart from rights 0.
    for (const Entry &e : m_entries) {
        if (e.key == key)
            return e.rights;
    }
    return std::nullopt;
}

} // namespace qlts
