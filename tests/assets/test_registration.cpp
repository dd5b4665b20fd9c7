/*
 * Tests the asset register inside the shell. SetUp registers the asset windows, adds a store
 * branch holding asset A01 and a component A01.1 whose MaCT names A01, and points the host's node
 * and the session at that branch in store-tree mode. Each test dispatches "zxlist" to open the
 * register as the active MDI subwindow and then drives its toolbar: "ct" for components, "excel"
 * for clipboard import, "bh" for a window that is not available yet, and "chonin" for the label
 * queue. TearDown removes "frmKho" from the registry, so the next SetUp registers it afresh.
 */
#include "assets/AssetWindows.h"
#include "assets/frmKho.h"
#include "grid/tmClipImport.h"
#include "grid/zxSheet.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>

namespace qlts::test {

class RegisterInShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerAssetWindows(WindowRegistry::instance());
        t->exec(
            QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho chính', 0, 0, 1)"));
        // The branch's id, as text, becomes each asset's MaDV and the register's vmaDV.
        branch = t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV, SoLuong) VALUES ('A01', 'Máy chiếu', ?, 2)"),
                {branch});
        t->exec(
            QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV, MaCT) VALUES ('A01.1', 'Điều khiển', ?, 'A01')"),
            {branch});
        // The node's name ends in a space, which carries into the window title and the log line
        // checked later.
        host->node = {TreeMode::Store, branch, QStringLiteral("Kho chính "), {}};
        t->session.treeMode = TreeMode::Store;
    }
    void TearDown() override
    {
        WindowRegistry::instance().remove(QStringLiteral("frmKho"));
        ShellTest::TearDown();
    }
    frmKho *activeRegister() const
    {
        // Returns null when there is no active subwindow or when its widget is not a frmKho.
        QMdiSubWindow *sub = host->mdi->activeSubWindow();
        return sub ? qobject_cast<frmKho *>(sub->widget()) : nullptr;
    }
    QString branch;
};

TEST_F(RegisterInShellTest, NodeListOfTheStoreTreeOpensTheRegisterAndItsComponents)
{
    center->dispatch(QStringLiteral("zxlist"));
    frmKho *w = activeRegister();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kho: Kho chính "));
    EXPECT_EQ(w->vmaDV(), branch);
    ASSERT_EQ(w->grid()->rows(), 2);
    EXPECT_EQ(w->grid()->rowKey(1), QStringLiteral("A01"));

    // A click on the window's own bar runs the command and logs it.
    w->grid()->selectCell(1, frmKho::ColName);
    w->clickTool(QStringLiteral("ct"));
    frmKho *parts = activeRegister();
    ASSERT_NE(parts, nullptr);
    EXPECT_NE(parts, w);
    EXPECT_EQ(parts->windowTitle(), QStringLiteral("Chi tiết tài sản: Máy chiếu"));
    EXPECT_EQ(parts->grid()->rowKey(1), QStringLiteral("A01.1"));
    // The double space comes from the trailing space in the node's name.
    EXPECT_TRUE(logLines().contains(QStringLiteral("Kho: Kho chính  -> Các thành phần cấu tạo")));
}

TEST_F(RegisterInShellTest, ExcelOpensTheClipboardImportOnTheRegisterAndLaterWindowsSayTheyAreNotThereYet)
{
    center->dispatch(QStringLiteral("zxlist"));
    frmKho *w = activeRegister();
    ASSERT_NE(w, nullptr);
    w->grid()->selectCell(1, frmKho::ColName);
    t->messages->clear();
    // The clipboard holds one tab-separated line. Together with the mapping row and an empty last
    // line, it gives the 3 rows expected in the import grid.
    QApplication::clipboard()->setText(QStringLiteral("A01\tMáy in\r\n"));
    w->doToolBar(QStringLiteral("excel"), false);
    tmClipImport *import = nullptr;
    // The import window is top-level rather than an MDI child, so it is found by scanning the
    // application's top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<tmClipImport *>(top))
            import = found;
    }
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->destinSheet(), w->grid());
    EXPECT_EQ(import->grid()->rows(), 3); // the mapping row, the line and the empty last line
    import->close();
    w->doToolBar(QStringLiteral("bh"), false);
    EXPECT_EQ(t->messages->texts(),
              (QStringList{CommandCenter::notAvailableMessage(QStringLiteral("Bảo hành - sửa chữa"))}));
}

TEST_F(RegisterInShellTest, ChosenRowsGoToTheLabelQueue)
{
    t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV, SoLuong) VALUES ('B01', 'Tủ', ?, 5)"), {branch});
    center->dispatch(QStringLiteral("zxlist"));
    frmKho *w = activeRegister();
    ASSERT_NE(w, nullptr);
    zxSheet &g = *w->grid();
    g.selectCell(1, frmKho::ColName);
    // Both rows are selected, so both go to the label queue, not just the current row.
    g.setRowSelected(1, true);
    g.setRowSelected(2, true);
    w->doToolBar(QStringLiteral("chonin"), false);
    EXPECT_EQ(t->count(QStringLiteral("InMaVach")), 2);
    // Each queued row keeps its asset's quantity: B01 was stored with 5.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM InMaVach WHERE MaVT = 'B01'")).toInt(), 5);
}

} // namespace qlts::test
