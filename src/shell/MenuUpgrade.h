#pragma once

#include <QString>
#include <QStringList>

namespace qlts {

// A program folder keeps its own copy of the menu file, which the administrator may have edited
// (rights, captions, hidden entries). A newer program brings its new commands into that copy
// without touching what is there.
struct MenuUpgrade {
    QString text; // the upgraded copy; the copy as it was when nothing changed
    QStringList added; // the tool keys added, in the order of the shipped file
    bool changed = false; // `text` differs from the copy
};

// The property of a copy that lists the shipped tool keys it has already been offered.
inline constexpr const char *ShippedKeysProperty = "shippedkeys";

// Adds to the copy every tool of the shipped text that it lacks and has never been offered: its
// [tools] line, its places in the bands and ribbon groups of the shipped file (a band or ribbon
// tab the copy lacks comes whole) and its [properties] entry with the shipped rights. Every other
// line stays as it is. A copy or shipped text that does not parse is returned unchanged.
MenuUpgrade upgradeMenuText(const QString &copy, const QString &shipped);

// The step run at start: upgrades the menu file at `path` against the shipped text, keeping the
// file it replaces as `path` + ".bak". Returns the upgraded text when there was something to add,
// whether or not it could be written (a read-only folder keeps its file and the program runs with
// the upgraded menu in memory); an empty string when the file stays as it is.
QString upgradeMenuFile(const QString &path, const QString &shipped);

} // namespace qlts
