#include "grid/zxCmdBar.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;

// A command chosen in a popped-up band opens a window whose load keeps the screen painted (and so
// runs deferred deletions). The menu must be done with the click by then: under AddressSanitizer
// the old behaviour, running the command inside the menu's click handler, read the freed menu.
TEST(zxCmdBarPopup, ChosenToolRunsOnceTheMenuIsDoneWithTheClick)
{
    zxCmdBar bar;
    bar.addBand("tc", "Cây");
    bar.addTool("tc_sep", {}, 0, {}, zxCmdBar::Separator);
    bar.addTool("tc_list", "Danh sách", 0, "Danh sách tài sản");
    bar.addTool("tc_hidden", "Ẩn");
    bar.addTool("tc_off", "Tắt");
    for (const char *key : {"tc_sep", "tc_list", "tc_hidden", "tc_off"})
        bar.addToBand("tc", key);
    bar.tool("tc_hidden")->setVisible(false);
    bar.tool("tc_off")->setEnabled(false);

    QStringList ran;
    QObject::connect(&bar, &zxCmdBar::toolClick, [&](const QString &key, bool) {
        ran << key;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });

    bar.popupBand("tc", QPoint(20, 20));
    QPointer<QMenu> menu = bar.popupMenu();
    ASSERT_TRUE(menu);
    QStringList shown;
    for (QAction *a : menu->actions())
        shown << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (tắt)"));
    EXPECT_EQ(shown, QStringList({"-", "Danh sách", "Tắt (tắt)"}));

    QAction *list = menu->actions().at(1);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(list).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty() && menu.isNull(); }, 2000));
    EXPECT_EQ(ran, QStringList({"tc_list"}));
}

// Keys work in the popped-up band as in any menu: Down to the item, Enter to run it.
TEST(zxCmdBarPopup, KeyboardChoosesAToolOfThePoppedUpBand)
{
    zxCmdBar bar;
    bar.addBand("tc", "Cây");
    bar.addTool("tc_list", "Danh sách");
    bar.addTool("tc_add", "Thêm");
    bar.addToBand("tc", "tc_list");
    bar.addToBand("tc", "tc_add");
    QStringList ran;
    QObject::connect(&bar, &zxCmdBar::toolClick, [&](const QString &key, bool) { ran << key; });

    bar.popupBand("tc", QPoint(20, 20));
    QMenu *menu = bar.popupMenu();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    EXPECT_EQ(ran, QStringList({"tc_add"}));
}
