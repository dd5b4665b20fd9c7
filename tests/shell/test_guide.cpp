#include "shell/MenuFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qlts::test {

namespace {

// The test data folder need not exist, so ".." is resolved on the text.
const QString RepositoryRoot = QDir::cleanPath(QStringLiteral(QLTS_TEST_DATA "/../../.."));

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString plainCaption(QString caption)
{
    return caption.remove(QLatin1Char('&')).trimmed();
}

// Whether the ribbon tab captioned `tab` holds a tool captioned `caption`.
bool ribbonHolds(const MenuFile &menu, const QString &tab, const QString &caption)
{
    for (const MenuFile::RibbonTab &t : menu.ribbonTabs()) {
        if (plainCaption(t.caption) != tab)
            continue;
        for (const QString &key : t.keys)
            if (const MenuFile::Tool *tool = menu.tool(key); tool && plainCaption(tool->caption) == caption)
                return true;
    }
    return false;
}

} // namespace

// The guide sends the clerk to commands as "<b>Tab → Command</b>": each such path is where the
// shipped menu puts the command (the guide once sent clerks to "Hệ thống" for the vouchers).
TEST(Guide, EveryMenuPathItNamesIsInTheShippedRibbon)
{
    MenuFile menu;
    QString error;
    ASSERT_TRUE(menu.load(RepositoryRoot + QStringLiteral("/resources/kybZEMO.zxm"), &error)) << error.toStdString();
    const QString guide = readText(RepositoryRoot + QStringLiteral("/resources/help/index.html"));
    ASSERT_FALSE(guide.isEmpty());

    static const QRegularExpression path(QStringLiteral("<b>([^<→]+)→([^<]+)</b>"));
    int checked = 0;
    for (auto it = path.globalMatch(guide); it.hasNext();) {
        const auto match = it.next();
        const QString tab = match.captured(1).simplified();
        const QString command = match.captured(2).simplified();
        EXPECT_TRUE(ribbonHolds(menu, tab, command)) << (tab + QStringLiteral(" → ") + command).toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

} // namespace qlts::test
