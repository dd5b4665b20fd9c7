/*
 * Opens the holdings windows through CommandCenter::dispatch instead of building them directly. It
 * checks that the node command "tc_tb" opens the holdings of a chosen staff unit and opens nothing
 * for a store node, and that the menu command "sys_bh" opens the repair list. SetUp seeds one desk
 * handed to GV01 and gives the command center a host whose current node is read from the session.
 * TearDown deletes any window a test left open before the center is released.
 */
#include "HoldingFixture.h"

#include "holdings/HoldingWindows.h"
#include "holdings/frmListbaoHanh.h"
#include "holdings/frmThietBi.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"

namespace qlts::test {

// The commands of the trees and the menu that open these windows, through the main dispatch.
class HoldingCommandTest : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        // Puts the holding windows into the shared registry before any command is dispatched in
        // these tests.
        registerHoldingWindows(WindowRegistry::instance());
        addAsset(QStringLiteral("BA01"), QStringLiteral("Bàn"));
        addVoucher(QStringLiteral("1/CP"), true, {{QStringLiteral("BA01"), 2, QStringLiteral("GV01")}});
        ShellHost host;
        // The lambda reads the session on every call instead of copying it, so a later chooseNode
        // in a test changes what the next dispatch sees.
        host.currentNode = [this] {
            const Session &s = t->session;
            return NodeState{s.treeMode, s.nodeId, s.nodeName, s.classCode};
        };
        center = std::make_unique<TestCommandCenter>(host);
    }
    void TearDown() override
    {
        // Windows opened by dispatch are top-level and owned by no fixture member, so they are
        // found and deleted here; deleting null is harmless when a test opened none.
        delete openTopLevel<frmThietBi>();
        delete openTopLevel<frmListbaoHanh>();
        center.reset();
        HoldingTest::TearDown();
    }
    std::unique_ptr<TestCommandCenter> center;
};

TEST_P(HoldingCommandTest, TheNodeCommandOpensTheHoldingsOfTheNode)
{
    center->center.dispatch(QStringLiteral("tc_tb"));
    auto *w = openTopLevel<frmThietBi>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tài sản: Phòng Tài vụ"));
    EXPECT_EQ(w->vmaLop(), unit);
    // The trailing empty code belongs to the total row that ends the grid.
    EXPECT_EQ(shownColumn(*w->grid(), frmThietBi::ColCode), (QStringList{"BA01", ""}));
    delete w;

    // The same command on a store node must open no holdings window.
    chooseNode(TreeMode::Store, QString::number(branch), QStringLiteral("Kho chính"));
    center->center.dispatch(QStringLiteral("tc_tb"));
    EXPECT_EQ(openTopLevel<frmThietBi>(), nullptr);
}

TEST_P(HoldingCommandTest, TheMenuCommandOpensTheRepairList)
{
    addRepair(QStringLiteral("BA01"), 0, QStringLiteral("TT01"));
    center->center.dispatch(QStringLiteral("sys_bh"));
    auto *w = openTopLevel<frmListbaoHanh>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Danh sách sửa chữa - bảo hành"));
    EXPECT_EQ(w->grid()->cellText(1, frmListbaoHanh::ColCode), QStringLiteral("BA01"));
}

QLTS_ON_ALL_BACKENDS(HoldingCommandTest);

} // namespace qlts::test
