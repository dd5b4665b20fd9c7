#include "MenuUpgrade.h"

#include "MenuFile.h"
#include "data/ActivityLog.h"
#include "platform/WholeFile.h"

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QMap>

namespace qlts {

namespace {

const QString Separator = QStringLiteral("-");

enum class Kind { Tools, Band, Ribbon, Properties, Other };

// One line of a section: a tool line, a band or ribbon key, a "name = value" property.
struct Item {
    QString key; // the tool key, the band or ribbon key ("-" too), the property name (lower case)
    QString text; // the line to write for an item the upgrade adds
    int line = -1; // the line of the text; -1 for an item the upgrade adds
};

struct Section {
    Kind kind = Kind::Other;
    QString name; // a band's name, a ribbon tab's caption
    QString header; // the header line as written
    int headerLine = 0;
    QList<Item> items;

    // The last line of the section that holds an item (the header when it holds none).
    int end() const
    {
        int last = headerLine;
        for (const Item &i : items)
            last = std::max(last, i.line);
        return last;
    }
};

int indexOfKey(const QList<Item> &items, const QString &key)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).key == key)
            return i;
    }
    return -1;
}

Item itemOf(Kind kind, const QString &line, int n)
{
    if (kind == Kind::Tools)
        return {line.section(QLatin1Char('|'), 0, 0).trimmed(), line, n};
    if (kind == Kind::Properties)
        return {line.section(QLatin1Char('='), 0, 0).trimmed().toLower(), line, n};
    return {line, line, n};
}

// The sections of a menu text that parses, with the line of each item.
QList<Section> scanSections(const QStringList &lines)
{
    QList<Section> sections;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString word, rest;
        if (MenuFile::sectionHeader(line, word, rest)) {
            Section s{Kind::Other, rest, line, n, {}};
            if (word == QLatin1String("tools"))
                s.kind = Kind::Tools;
            else if (word == QLatin1String("band")) {
                s.kind = Kind::Band;
                s.name = rest.section(QLatin1Char('|'), 0, 0).trimmed();
            } else if (word == QLatin1String("ribbon"))
                s.kind = Kind::Ribbon;
            else if (word == QLatin1String("properties"))
                s.kind = Kind::Properties;
            sections.append(s);
        } else if (!sections.isEmpty()) {
            sections.last().items.append(itemOf(sections.last().kind, line, n));
        }
    }
    return sections;
}

Section *findSection(QList<Section> &sections, Kind kind, const QString &name = {})
{
    for (Section &s : sections) {
        if (s.kind == kind
            && (kind == Kind::Tools || kind == Kind::Properties || s.name.compare(name, Qt::CaseInsensitive) == 0))
            return &s;
    }
    return nullptr;
}

// Places shipped[at] among the items where the shipped list has it: after the nearest key before it
// that the items hold, at the start of the next group when the shipped list opens a group there, and
// followed by a separator when it closes one there.
void placeKey(QList<Item> &items, const QStringList &shipped, int at, const QString &text)
{
    int anchor = -1;
    bool groupBefore = false;
    for (int j = at - 1; j >= 0 && anchor < 0; --j) {
        if (shipped.at(j) == Separator)
            groupBefore = true;
        else
            anchor = indexOfKey(items, shipped.at(j));
    }
    int pos = anchor + 1;
    if (anchor >= 0 && groupBefore) {
        if (pos >= items.size() || items.at(pos).key != Separator)
            items.insert(pos, Item{Separator, Separator});
        ++pos;
    }
    items.insert(pos, Item{shipped.at(at), text});
    const bool groupAfter = at + 1 < shipped.size() && shipped.at(at + 1) == Separator;
    if (groupAfter && pos + 1 < items.size() && items.at(pos + 1).key != Separator)
        items.insert(pos + 1, Item{Separator, Separator});
}

// A band or ribbon tab the copy lacks, as the shipped file has it, with the keys the copy has no
// tool for left out and no group left empty.
QStringList wholeSection(const QStringList &shipped, const MenuFile &copy, const QStringList &added)
{
    QStringList keys;
    for (const QString &key : shipped) {
        if (key == Separator) {
            if (!keys.isEmpty() && keys.last() != Separator)
                keys.append(key);
        } else if (copy.tool(key) || added.contains(key)) {
            keys.append(key);
        }
    }
    if (!keys.isEmpty() && keys.last() == Separator)
        keys.removeLast();
    return keys;
}

QString entryIndexOf(const MenuFile &menu, const QString &key)
{
    const QList<MenuFile::Entry> &entries = menu.entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).key == key)
            return QString::number(i + 1);
    }
    return {};
}

class Upgrade {
public:
    Upgrade(const QString &copy, const MenuFile &have, const QString &shippedText, const MenuFile &shipped)
        : m_lines(copy.split(QLatin1Char('\n'))),
          m_eol(copy.contains(QLatin1String("\r\n")) ? QStringLiteral("\r") : QString()),
          m_sections(scanSections(m_lines)),
          m_shippedSections(scanSections(shippedText.split(QLatin1Char('\n')))),
          m_have(have),
          m_shipped(shipped)
    {
    }

    void addTools(const QStringList &keys)
    {
        m_added = keys;
        Section *tools = findSection(m_sections, Kind::Tools);
        const Section *shippedTools = findSection(m_shippedSections, Kind::Tools);
        QStringList order;
        for (const Item &i : shippedTools->items)
            order << i.key;
        for (int at = 0; at < order.size(); ++at) {
            if (keys.contains(order.at(at)))
                placeKey(tools->items, order, at, shippedTools->items.at(at).text);
        }
        placeInLists(Kind::Band);
        placeInLists(Kind::Ribbon);
        addEntries();
    }

    // The record of the shipped keys offered so far, completed with those of the shipped file.
    void setRecord(const QStringList &record)
    {
        setProperty(QLatin1String(ShippedKeysProperty), record.join(QStringLiteral(", ")));
    }

    QString text() const
    {
        QMap<int, QStringList> after; // lines to write after a line of the copy (-1: before all)
        for (const Section &s : m_sections) {
            int anchor = s.headerLine;
            for (const Item &i : s.items) {
                if (i.line >= 0)
                    anchor = i.line;
                else
                    after[anchor].append(i.text);
            }
        }
        for (auto it = m_newSections.cbegin(); it != m_newSections.cend(); ++it)
            after[it.key()].append(it.value());
        QStringList out;
        for (int n = -1; n < m_lines.size(); ++n) {
            if (n >= 0)
                out.append(m_replaced.value(n, m_lines.at(n)));
            for (const QString &line : after.value(n))
                out.append(line + m_eol);
        }
        return out.join(QLatin1Char('\n'));
    }

private:
    // Each added key goes into every band (or ribbon tab) where the shipped file has it; a band the
    // copy lacks is added whole after the one that precedes it in the shipped file.
    void placeInLists(Kind kind)
    {
        const Section *previous = nullptr;
        for (const Section &shipped : std::as_const(m_shippedSections)) {
            if (shipped.kind != kind)
                continue;
            QStringList keys;
            for (const Item &i : shipped.items)
                keys << i.key;
            Section *own = findSection(m_sections, kind, shipped.name);
            if (own) {
                for (int at = 0; at < keys.size(); ++at) {
                    if (m_added.contains(keys.at(at)))
                        placeKey(own->items, keys, at, keys.at(at));
                }
                previous = own;
            } else if (std::any_of(keys.cbegin(), keys.cend(), [&](const QString &k) { return m_added.contains(k); })) {
                addSection(kind, shipped.header, wholeSection(keys, m_have, m_added), previous);
            }
        }
    }

    void addSection(Kind kind, const QString &header, const QStringList &keys, const Section *previous)
    {
        if (previous) {
            m_newSections[previous->end()] << QString() << header << keys;
            return;
        }
        // The first of its kind in the shipped file: before the copy's first one, else after the bands.
        for (const Section &s : std::as_const(m_sections)) {
            if (s.kind == kind) {
                m_newSections[s.headerLine - 1] << header << keys << QString();
                return;
            }
        }
        int lastBand = -1;
        for (const Section &s : std::as_const(m_sections)) {
            if (s.kind == Kind::Band)
                lastBand = s.end();
        }
        m_newSections[lastBand] << QString() << header << keys;
    }

    // The shipped entry of each added key that has one, numbered after the copy's entries.
    void addEntries()
    {
        int count = int(m_have.entries().size());
        for (const QString &key : std::as_const(m_added)) {
            const QString from = entryIndexOf(m_shipped, key);
            if (from.isEmpty() || !entryIndexOf(m_have, key).isEmpty())
                continue;
            const QString to = QString::number(++count);
            for (const char *field : {"key", "caption", "rights", "hidden"})
                appendProperty(to + QLatin1String(field), m_shipped.property(from + QLatin1String(field)));
        }
        if (count != m_have.entries().size())
            setProperty(QStringLiteral("mnucount"), QString::number(count));
    }

    // The line that sets the property (the last one, which the reader keeps) gets the new value;
    // a property the copy lacks is added at the end of its properties.
    void setProperty(const QString &name, const QString &value)
    {
        Section *props = lastSection(Kind::Properties);
        for (int i = int(props->items.size()) - 1; i >= 0; --i) {
            Item &item = props->items[i];
            if (item.key == name && item.line < 0) { // one this upgrade adds
                item.text = name + QStringLiteral(" = ") + value;
                return;
            }
            if (item.key == name) {
                const QString &old = m_lines.at(item.line);
                const QString left = old.section(QLatin1Char('='), 0, 0).trimmed();
                m_replaced[item.line] = left + QStringLiteral(" = ") + value
                    + (old.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString());
                return;
            }
        }
        appendProperty(name, value);
    }

    void appendProperty(const QString &name, const QString &value)
    {
        const QString line = name + QStringLiteral(" = ") + value;
        lastSection(Kind::Properties)->items.append(Item{name, line});
    }

    Section *lastSection(Kind kind)
    {
        for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
            if (it->kind == kind)
                return &*it;
        }
        return nullptr;
    }

    QStringList m_lines;
    QString m_eol;
    QList<Section> m_sections;
    QList<Section> m_shippedSections;
    const MenuFile &m_have;
    const MenuFile &m_shipped;
    QStringList m_added;
    QMap<int, QStringList> m_newSections; // whole sections to write after a line of the copy
    QHash<int, QString> m_replaced;
};

QStringList recordOf(const MenuFile &menu)
{
    QStringList keys;
    for (const QString &key : menu.property(QLatin1String(ShippedKeysProperty)).split(QLatin1Char(','))) {
        if (!key.trimmed().isEmpty())
            keys << key.trimmed();
    }
    return keys;
}

} // namespace

MenuUpgrade upgradeMenuText(const QString &copy, const QString &shipped)
{
    MenuUpgrade unchanged{copy, {}, false};
    MenuFile have, ship;
    if (copy == shipped || !have.parse(copy) || !ship.parse(shipped))
        return unchanged;
    // A key the copy lacks may be new, or one the administrator removed on purpose: the text alone
    // cannot tell. So the copy keeps the list of the shipped keys it has been offered (the shipped
    // file carries its own list, which every copy starts with); only a key outside that list is new.
    // A copy made before the list existed counts its own tools as offered.
    QStringList record = recordOf(have);
    QStringList offered = record;
    if (record.isEmpty()) {
        for (const MenuFile::Tool &t : have.tools())
            offered << t.key;
    }
    QStringList added;
    bool recordComplete = !record.isEmpty();
    for (const MenuFile::Tool &t : ship.tools()) {
        if (!have.tool(t.key) && !offered.contains(t.key))
            added << t.key;
        if (!record.contains(t.key)) {
            record << t.key;
            recordComplete = false;
        }
    }
    if (added.isEmpty() && recordComplete)
        return unchanged;

    Upgrade upgrade(copy, have, shipped, ship);
    if (!added.isEmpty())
        upgrade.addTools(added);
    upgrade.setRecord(record);
    MenuUpgrade out{upgrade.text(), added, true};
    // Whatever the administrator made of the copy, the upgrade never leaves a file that does not read.
    MenuFile check;
    if (!check.parse(out.text))
        return unchanged;
    for (const QString &key : std::as_const(added)) {
        if (!check.tool(key))
            return unchanged;
    }
    return out;
}

QString upgradeMenuFile(const QString &path, const QString &shipped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray before = file.readAll();
    file.close();
    const QString copy = QString::fromUtf8(before);
    if (copy.toUtf8() != before) // not UTF-8: rewriting it would change lines nobody asked to change
        return {};
    const MenuUpgrade upgrade = upgradeMenuText(copy, shipped);
    if (!upgrade.changed)
        return {};
    // The file replaced is kept at each upgrade: the .bak is always the file as it was before the
    // last one. Without a .bak the file is not replaced.
    if (writeWholeFile(path + QStringLiteral(".bak"), before) && writeWholeFile(path, upgrade.text.toUtf8())
        && !upgrade.added.isEmpty())
        writeLog(QStringLiteral("Tệp menu: thêm lệnh mới ") + upgrade.added.join(QStringLiteral(", ")));
    return upgrade.text;
}

} // namespace qlts
