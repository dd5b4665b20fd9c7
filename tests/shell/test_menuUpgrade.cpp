/*
 * Tests that upgradeMenuText brings an administrator's older copy of the menu file up to the
 * shipped one: tools, band and ribbon places and numbered entries the copy lacks are added, while
 * the administrator's edits to rights, captions and hidden flags survive. The helpers build the
 * old copy by cutting three commands and the shipped-keys record out of the built-in text, then
 * applying the same edits that upgradedCopy applies to the full text, so each result can be
 * compared as exact text. The shell tests then check that starting a CommandCenter rewrites the
 * folder's file once and keeps a .bak, or upgrades only in memory when the backup cannot be
 * written.
 */
#include "ShellFixture.h"

#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "shell/MenuFile.h"
#include "shell/MenuUpgrade.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

namespace qlts::test {

namespace {

// The shipped file with each line for which `drop` holds left out.
QString withoutLines(const QString &text, const std::function<bool(const QString &)> &drop)
{
    // Each line is tested trimmed, which also strips the '\r' of a CRLF copy, but kept as it was,
    // so the joined text keeps its original line ends.
    QStringList kept;
    for (const QString &line : text.split('\n'))
        if (!drop(line.trimmed()))
            kept << line;
    return kept.join('\n');
}

// What the administrator changed in the copy: the rights and caption of one entry, another hidden.
QString adminEdits(QString text)
{
    // Applying these same edits to both the old copy and the full shipped text is what lets the
    // upgraded copy be compared exactly with upgradedCopy; numbered entries 1 and 10 are read back
    // later as entries().at(0) and at(9).
    return text.replace("1rights = 14\n", "1rights = 6\n")
        .replace("1caption = Phiếu &cấp phát\n", "1caption = Phiếu cấp\n")
        .replace("10hidden = 0\n", "10hidden = 1\n");
}

// The copy an older program left, edited by the administrator: no export commands in the grid
// menu, no web page command (a tool with an entry, in a ribbon group), no record of shipped keys.
QString oldCopy()
{
    const QString shipped = MenuFile::builtInText();
    // The cut below assumes 35 entries with help_site as the 35th; if the shipped file changes
    // shape, this check fails first rather than the cut quietly producing a different copy.
    EXPECT_TRUE(shipped.contains("\nmnucount = 35\n") && shipped.contains("\n35key = help_site\n"));
    const QString cut = withoutLines(shipped, [](const QString &line) {
        // A line goes when it is exactly one of the keys (its place in a band or ribbon) or the
        // key followed by " |" (its tool line); every field line of entry 35 and the shippedkeys
        // record go too.
        for (const char *key : {"g_xlsx", "g_csv", "help_site"})
            if (line == key || line.startsWith(QString(key) + " |"))
                return true;
        return line.startsWith("35") || line.startsWith("shippedkeys");
    });
    // The count is lowered by one to match the dropped help_site entry.
    return adminEdits(QString(cut).replace("\nmnucount = 35\n", "\nmnucount = 34\n"));
}

// The old copy brought up to date: the shipped file with the administrator's changes.
QString upgradedCopy()
{
    return adminEdits(MenuFile::builtInText());
}

QStringList keysOf(const QString &spaced)
{
    return spaced.split(' ', Qt::SkipEmptyParts);
}

// A small menu file whose grid menu and (when given) ribbon tab "R" hold these keys.
QString smallMenu(const QString &grid, const QString &ribbon)
{
    // Tool "a" always exists so that the fixed bands MENU, toolstat and tc have something to hold;
    // every other key becomes one tool captioned in upper case, separators left out and repeats
    // taken once, e.g. grid "a - k - b" gives tools a, k, b captioned A, K, B.
    QStringList tools{"a"};
    for (const QString &key : keysOf(grid + ' ' + ribbon))
        if (key != "-" && !tools.contains(key))
            tools << key;
    QString text = "[tools]\n";
    for (const QString &key : tools)
        text += key + " | " + key.toUpper() + "\n";
    text +=
        "[band MENU]\na\n[band toolstat]\na\n[band tc]\na\n[band grdmenu | Bảng]\n" + keysOf(grid).join('\n') + "\n";
    // An empty ribbon argument writes no ribbon section at all, so a copy can lack the tab
    // entirely.
    if (!ribbon.isEmpty())
        text += "[ribbon R]\n" + keysOf(ribbon).join('\n') + "\n";
    return text + "[properties]\nmnucount = 0\n";
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeAll(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

TEST(MenuUpgradeTest, OldCopyGetsTheNewCommandsWhereTheShippedFileHasThemAndKeepsTheAdministratorsChanges)
{
    const MenuUpgrade up = upgradeMenuText(oldCopy(), MenuFile::builtInText());
    EXPECT_TRUE(up.changed);
    EXPECT_EQ(up.added, (QStringList{"help_site", "g_xlsx", "g_csv"}));
    // Every line where the shipped file has it; every change of the administrator kept.
    EXPECT_EQ(up.text, upgradedCopy());
    MenuFile m;
    ASSERT_TRUE(m.parse(up.text));
    EXPECT_EQ(m.band("grdmenu")->keys.mid(m.band("grdmenu")->keys.indexOf("g_print")),
              (QStringList{"g_print", "g_xlsx", "g_csv"}));
    // help_site lands at index 34, the 35th entry, where the shipped file numbers it.
    EXPECT_EQ(m.entries().at(34).key, "help_site");
    // A copy saved by a Windows editor keeps its line ends.
    const QString crlf = upgradeMenuText(oldCopy().replace("\n", "\r\n"), MenuFile::builtInText()).text;
    EXPECT_EQ(crlf, upgradedCopy().replace("\n", "\r\n"));
    // The added entry carries the rights the shipped file gives it, while sys_cap keeps the
    // administrator's 6 rather than the shipped 14.
    EXPECT_EQ(m.entryRights("help_site"), 0);
    EXPECT_EQ(m.entryRights("sys_cap"), 6);
    EXPECT_EQ(m.entries().at(0).caption, "Phiếu cấp");
    EXPECT_TRUE(m.entries().at(9).hidden);
}

TEST(MenuUpgradeTest, ShippedFileRecordsEachOfItsTools)
{
    const MenuFile m = MenuFile::builtIn();
    QStringList tools;
    for (const MenuFile::Tool &t : m.tools())
        tools << t.key;
    // The record must list every tool key of the shipped file, in tools() order, separated by ",
    // ".
    EXPECT_EQ(m.property(ShippedKeysProperty).split(", "), tools);
}

TEST(MenuUpgradeTest, NewKeyTakesItsPlaceInItsGroupAndAMissingRibbonTabComesWhole)
{
    // Case 1: k comes back as its own separator group between a and b; case 2: k follows a and
    // precedes the copy's own x; cases 3 and 4: k keeps its group at the start or end; case 5: the
    // copy has no tab, so "a - k" comes whole; case 6: k fills the group after the copy's trailing
    // separator.
    const struct {
        const char *shippedGrid, *copyGrid, *shippedRibbon, *copyRibbon, *grid, *ribbon;
    } cases[] = {
        {"a - k - b", "a - b", "", "", "a - k - b", ""},
        {"a k", "a x", "", "", "a k x", ""},
        {"k - a", "a", "", "", "k - a", ""},
        {"a - k", "a", "", "", "a - k", ""},
        {"a", "a", "a - k", "", "a", "a - k"},
        {"a", "a", "a - k", "a -", "a", "a - k"},
    };
    for (const auto &c : cases) {
        const QString copy = smallMenu(c.copyGrid, c.copyRibbon);
        const MenuUpgrade up = upgradeMenuText(copy, smallMenu(c.shippedGrid, c.shippedRibbon));
        EXPECT_EQ(up.added, QStringList{"k"}) << c.shippedGrid << " / " << c.copyGrid;
        MenuFile m;
        ASSERT_TRUE(m.parse(up.text)) << up.text.toStdString();
        EXPECT_EQ(m.band("grdmenu")->keys.join(' '), c.grid) << c.shippedGrid << " / " << c.copyGrid;
        // Cases without a ribbon expect "", which is what an absent tab yields here.
        EXPECT_EQ(m.ribbonTabs().isEmpty() ? QString() : m.ribbonTabs().first().keys.join(' '), c.ribbon);
        EXPECT_EQ(m.tool("k")->caption, "K");
    }
}

// Running the upgrade on its own output must change nothing.
TEST(MenuUpgradeTest, UpgradeIsDoneOnceAndACommandRemovedAfterwardsStaysRemoved)
{
    const QString shipped = MenuFile::builtInText();
    const MenuUpgrade first = upgradeMenuText(oldCopy(), shipped);
    const MenuUpgrade again = upgradeMenuText(first.text, shipped);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.text, first.text);

    // The administrator removes the CSV export; a later program ships one more grid command.
    const QString removed =
        withoutLines(first.text, [](const QString &line) { return line == "g_csv" || line.startsWith("g_csv |"); });
    // A command the administrator deleted after the upgrade is not brought back by the same
    // shipped file.
    EXPECT_FALSE(upgradeMenuText(removed, shipped).changed);
    // The newer shipped file adds g_ods after g_csv both in the grid band and in the tool list.
    const QString newer = QString(shipped)
                              .replace("\ng_csv\n", "\ng_csv\ng_ods\n")
                              .replace("g_csv | Xuất CS&V… | 64 | 0 | Xuất bảng ra tệp CSV\n",
                                       "g_csv | Xuất CS&V… | 64 | 0 | Xuất bảng ra tệp CSV\ng_ods | Xuất ODS | 65\n");
    // Only g_ods counts as new; with g_csv gone from the copy, g_ods takes the place after g_xlsx
    // and g_csv stays absent.
    const MenuUpgrade later = upgradeMenuText(removed, newer);
    EXPECT_EQ(later.added, QStringList{"g_ods"});
    MenuFile m;
    ASSERT_TRUE(m.parse(later.text));
    EXPECT_EQ(m.band("grdmenu")->keys.mid(m.band("grdmenu")->keys.indexOf("g_print")),
              (QStringList{"g_print", "g_xlsx", "g_ods"}));
    EXPECT_EQ(m.tool("g_csv"), nullptr);
}

TEST_F(ShellTest, StartUpgradesTheFoldersMenuFileAndItsGridMenuOffersTheExport)
{
    const QString path = QDir(t->session.programFolder).filePath("kybZEMO.zxm");
    writeAll(path, oldCopy());
    // The first start rewrites the file and saves the old copy as .bak; the second start leaves
    // both alone and logs nothing, so after both there is exactly one menu log line.
    for (int start = 0; start < 2; ++start) { // the second start finds nothing to do
        CommandCenter upgraded;
        TestHost upgradedHost;
        upgraded.attach(upgradedHost.host());
        EXPECT_TRUE(t->messages->texts().isEmpty());
        EXPECT_EQ(readAll(path), upgradedCopy());
        EXPECT_EQ(readAll(path + ".bak"), oldCopy());
        EXPECT_EQ(logLines().filter("Tệp menu").size(), 1);
    }
    EXPECT_EQ(logLines().last(), "Tệp menu: thêm lệnh mới help_site, g_xlsx, g_csv");

    CommandCenter next;
    TestHost nextHost;
    next.attach(nextHost.host());
    auto *list = new RecordingList;
    next.showChild(list, "Danh sách");
    list->grid()->addColumn("A");
    // A keyboard context-menu event on the grid opens the command bar's popup, whose captions are
    // compared with '&' removed.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), list->grid()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(list->grid(), &menuKey);
    QPointer<QMenu> menu = next.commandBar()->popupMenu();
    ASSERT_TRUE(menu);
    QStringList shown;
    for (QAction *a : menu->actions())
        shown << a->text().remove('&');
    EXPECT_TRUE(shown.contains("Xuất Excel (.xlsx)…")) << shown.join(", ").toStdString();
    EXPECT_TRUE(shown.contains("Xuất CSV…"));
    menu->close();
}

TEST_F(ShellTest, MenuFileThatCannotBeReplacedIsUpgradedInMemoryOnly)
{
    const QString path = QDir(t->session.programFolder).filePath("kybZEMO.zxm");
    writeAll(path, oldCopy());
    // A directory at the .bak path makes the backup copy fail; the file then stays the old copy on
    // each start, yet the running menu has the new commands, and nothing is logged or shown.
    ASSERT_TRUE(QDir().mkpath(path + ".bak")); // the copy of the old file cannot be written
    for (int start = 0; start < 2; ++start) {
        CommandCenter upgraded;
        TestHost upgradedHost;
        upgraded.attach(upgradedHost.host());
        EXPECT_TRUE(t->messages->texts().isEmpty());
        EXPECT_EQ(readAll(path), oldCopy());
        EXPECT_TRUE(upgraded.commandBar()->bandTools("grdmenu").contains("g_xlsx"));
        EXPECT_NE(upgraded.menu().tool("help_site"), nullptr);
    }
    EXPECT_TRUE(logLines().filter("Tệp menu").isEmpty());
}

} // namespace qlts::test
