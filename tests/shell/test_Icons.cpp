#include "shell/IconTable.h"
#include "shell/MainCommands.h"
#include "shell/MenuFile.h"
#include "shell/Vietnamese.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include <QApplication>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace qlts::test {

namespace {

// The share of a 24-pixel picture that is not transparent.
double coverage(const QIcon &icon)
{
    const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 32 ? 1 : 0;
    }
    return image.isNull() ? 0.0 : double(painted) / (image.width() * image.height());
}

// The tools the program shows: those of the shipped menu file, and the two the main window adds
// itself (the organization panel switch and the child-window tool).
QList<MenuFile::Tool> shownTools()
{
    const MenuFile menu = MenuFile::builtIn();
    QList<MenuFile::Tool> tools;
    for (const MenuFile::Tool &t : menu.tools()) {
        if (t.style != 1)
            tools.append(t);
    }
    tools.append({QStringLiteral("panel"), QStringLiteral("Tổ chức"), 69, 4, {}, {}});
    tools.append({QStringLiteral("mychild"), QStringLiteral("Cửa sổ"), 154, 0, {}, {}});
    return tools;
}

} // namespace

TEST(CommandIcons, EveryToolShowsAPictureOfItsOwnNotANumberedTile)
{
    const QList<MenuFile::Tool> tools = shownTools();
    ASSERT_GT(tools.size(), 40);
    for (const MenuFile::Tool &t : tools) {
        const IconSource source = commandIconSource(t.icon);
        EXPECT_TRUE(source == IconSource::Theme || source == IconSource::Drawn)
            << t.key.toStdString() << " (icon " << t.icon << ")";
        EXPECT_GT(coverage(commandIcon(t.icon)), 0.1) << t.key.toStdString();
    }
    // A number the table does not know still gets a picture that tells it apart.
    EXPECT_EQ(commandIconSource(9999), IconSource::NumberedTile);
    EXPECT_EQ(commandIconSource(0), IconSource::None);
}

// Not a check: draws every tool's icon with its caption into one picture, to look at. Run with
//   QLTS_SCREENSHOT=/tmp/icons.png build/tests/test_shell --gtest_also_run_disabled_tests
//     --gtest_filter='*IconSheet*'
TEST(CommandIcons, DISABLED_IconSheet)
{
    const QString path = qEnvironmentVariable("QLTS_SCREENSHOT");
    ASSERT_FALSE(path.isEmpty()) << "QLTS_SCREENSHOT names the picture";
    const QList<MenuFile::Tool> tools = shownTools();
    const int columns = 4, cellWidth = 230, cellHeight = 40;
    QImage sheet(columns * cellWidth, int((tools.size() + columns - 1) / columns) * cellHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    for (int i = 0; i < tools.size(); ++i) {
        const QPoint at((i % columns) * cellWidth, (i / columns) * cellHeight);
        p.drawPixmap(at + QPoint(4, 4), commandIcon(tools[i].icon).pixmap(32, 32));
        QString caption = tools[i].caption;
        caption.remove(QLatin1Char('&'));
        p.drawText(QRect(at + QPoint(42, 0), QSize(cellWidth - 44, cellHeight)), Qt::AlignVCenter,
                   caption + QStringLiteral(" (") + QString::number(tools[i].icon) + QLatin1Char(')'));
    }
    p.end();
    ASSERT_TRUE(sheet.save(path));
}

// Not a check: the main window with its ribbon, to look at the icons where the user meets them.
// Run like the sheet above, with --gtest_filter='*MainWindowWithItsIcons*'.
TEST(CommandIcons, DISABLED_MainWindowWithItsIcons)
{
    const QString path = qEnvironmentVariable("QLTS_SCREENSHOT");
    ASSERT_FALSE(path.isEmpty()) << "QLTS_SCREENSHOT names the picture";
    installVietnamese(*QCoreApplication::instance());
    TestSession t(Backend::Sqlite);
    zxMain window;
    attachCommandCenter(window);
    window.resize(1100, 640);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.grab().save(path));
}

} // namespace qlts::test
