#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qlts {

// The menu definition "kybZEMO.zxm": the tools of the command registry, the bands (main menu,
// status bar, node menu, grid menu), the ribbon tabs and a set of named properties, among them the
// entries the rights window lists ("mnucount", i + "key", i + "caption", i + "rights", i + "hidden").
// The text format is described at the top of the file the program ships.
class MenuFile {
public:
    struct Tool {
        QString key;
        QString caption;
        int icon = 0;
        int style = 0; // 0 button, 1 separator, 4 check button
        QString tooltip;
        QString shortcut; // portable key sequence text, e.g. "Ctrl+L"
    };
    struct Band {
        QString name;
        QString caption;
        QStringList keys; // "-" marks a separator
    };
    struct RibbonTab {
        QString caption;
        QStringList keys; // "-" starts a new group
    };
    struct Entry {
        QString key;
        QString caption;
        // The rights bits that apply (0 to 15); empty when the file's value is not one of them.
        std::optional<int> rights;
        bool hidden = false;
    };

    static constexpr const char *FileName = "kybZEMO.zxm";

    // Parses the text; false with a message naming the line when the text is not a menu file. A
    // menu file defines the bands MENU, toolstat, tc and grdmenu and holds every entry its
    // "mnucount" announces.
    bool parse(const QString &text, QString *error = nullptr);
    // Reads a file; false with a message when it is missing or damaged.
    bool load(const QString &path, QString *error = nullptr);
    // The definition built into the program.
    static MenuFile builtIn();
    // The program folder's file, or the built-in definition (with the reason in `problem`) when
    // that file is missing or damaged.
    static MenuFile forProgram(const QString &programFolder, QString *problem = nullptr);

    const QList<Tool> &tools() const { return m_tools; }
    const Tool *tool(const QString &key) const;
    const QList<Band> &bands() const { return m_bands; }
    const Band *band(const QString &name) const;
    const QList<RibbonTab> &ribbonTabs() const { return m_ribbon; }
    QString property(const QString &name) const { return m_properties.value(name.toLower()); }
    // The entries of the properties "mnucount" and i + "key"… in order.
    const QList<Entry> &entries() const { return m_entries; }
    // The rights bits that apply to a menu function; empty when it has no entry or the entry's
    // rights cannot be read.
    std::optional<int> entryRights(const QString &key) const;

    // The text of the definition built into the program.
    static QString builtInText();
    // "[word rest]" -> the word (lower case) and the rest; false for a line that is no section header.
    static bool sectionHeader(const QString &line, QString &word, QString &rest);

private:
    QList<Tool> m_tools;
    QList<Band> m_bands;
    QList<RibbonTab> m_ribbon;
    QHash<QString, QString> m_properties;
    QList<Entry> m_entries;

    bool hasRequiredBands(QString *why) const;
    bool readEntries(QString *why);
};

} // namespace qlts
