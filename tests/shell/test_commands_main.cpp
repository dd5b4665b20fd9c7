/*
 * Checks that a command center attached to a freshly shown main window puts its ribbon and status
 * band inside that window, toggles the left panel from the command bar, and opens a list for a
 * chosen store-tree node. Each test builds its own window in SetUp and drops it in TearDown, while
 * the TestSession member supplies session values and database queries.
 */
#include "grid/zxCmdBar.h"
#include "shell/CommandCenter.h"
#include "shell/MainCommands.h"
#include "shell/NavigationTree.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"
#include "shell/zxRibbon.h"
#include "support/TestSession.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace qlts::test {

// The command side attached to the real main window.
class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<zxMain>();
        // The returned pointer is kept so tests can compare it with the singleton instance.
        center = attachCommandCenter(*main);
        main->show();
    }
    void TearDown() override { main.reset(); }

    TestSession t;
    std::unique_ptr<zxMain> main;
    CommandCenter *center = nullptr;
};

TEST_F(MainCommandsTest, RibbonAndStatusBandSitInTheMainWindow)
{
    EXPECT_EQ(CommandCenter::instance(), center);
    ASSERT_NE(main->commandBar(), nullptr);
    EXPECT_TRUE(main->commandBar()->isAncestorOf(center->ribbon()));
    EXPECT_TRUE(main->statusBar()->isAncestorOf(center->statusBar()));
    EXPECT_EQ(center->ribbon()->tabText(0), "Hệ thống");
    EXPECT_TRUE(center->ribbon()->button("sys_user")->isEnabled());
}

TEST_F(MainCommandsTest, PanelToolHidesAndShowsTheLeftPanel)
{
    ASSERT_TRUE(main->leftPanel()->isVisible());
    // Two clicks on the same tool must return the panel to its starting visibility.
    center->commandBar()->click("panel");
    EXPECT_FALSE(main->leftPanel()->isVisible());
    center->commandBar()->click("panel");
    EXPECT_TRUE(main->leftPanel()->isVisible());
}

TEST_F(MainCommandsTest, NodeMenuChoiceOpensTheListOfTheChosenUnit)
{
    QVariantMap seen;
    // The factory lambda records the properties it is given and returns a plain QLabel as the
    // window content.
    ScopedWindowFactory kho("frmKho", [&](const QVariantMap &props) {
        seen = props;
        return new QLabel;
    });
    NavigationTree *tree = main->tree(TreeMode::Store);
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem *node = tree->topLevelItem(0);
    // The node is both selected and chosen before the command is requested, so the list has a unit
    // to open.
    tree->selectNode(node);
    main->chooseNode(tree, node);
    emit main->commandRequested("zxlist");
    ASSERT_NE(main->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget()->windowTitle(), "Kho: " + t.session.nodeName);
    // The opened window must receive the session's node id under the vmaDV key.
    EXPECT_EQ(seen.value("vmaDV").toString(), t.session.nodeId);
    // Opening the list is expected to leave a row in udeGiamSat whose NoiDung starts with the
    // prefix Menu:.
    EXPECT_EQ(t.scalar("SELECT NoiDung FROM udeGiamSat WHERE NoiDung LIKE 'Menu:%'").toString(), "Menu: Danh sách");
}

} // namespace qlts::test
