/*
 * Drives one clerk session through five windows: the store list, an allocation voucher window, the
 * usage list, the user list and the activity-log list. It then reads the activity log back in
 * insertion order and compares it with the expected texts. clickTool and visit press toolbar
 * buttons with real mouse clicks through the command bar, so each press takes the same path a
 * clerk's click does. logTexts checks each row's user as it collects the texts. The log is emptied
 * first, so only rows from this session are compared.
 */
#include "VoucherFixture.h"
#include "admin/sysGV.h"
#include "admin/udeGiamSat.h"
#include "assets/frmKho.h"
#include "grid/zxCmdBar.h"
#include "movements/frmCapPhat.h"
#include "movements/frmSuDung.h"

#include <QPushButton>
#include <QTest>

namespace qlts::test {

// A clerk's session through several windows: every toolbar click, dialog button and window close
// leaves one activity-log row with its text.
class SessionLogTest : public VoucherTest {
protected:
    static void clickTool(ListWindow &w, const QString &word)
    {
        // The tool is found through the window's own key for the word, then its button on the bar;
        // a missing button fails here and names the word.
        QWidget *button = w.commandBar()->widgetForAction(w.commandBar()->tool(w.toolKey(word)));
        ASSERT_NE(button, nullptr) << word.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Opens, clicks the tools and closes a list window.
    template <class Window> void visit(Window &w, const QStringList &tools)
    {
        w.show();
        for (const QString &tool : tools)
            clickTool(w, tool);
        // The close must be accepted, or the window's "Đóng cửa sổ" row would be missing from the
        // log.
        ASSERT_TRUE(w.close());
    }
    QStringList logTexts()
    {
        QStringList out;
        // Ordering by ID gives the rows in the order they were written, which is the order of the
        // visits below.
        auto q = t->db().query(QStringLiteral("SELECT NoiDung, NguoiDung FROM udeGiamSat ORDER BY ID"));
        while (q && q->next()) {
            // Every row must carry the user ADMIN.
            EXPECT_EQ(q->value(1).toString(), "ADMIN");
            out << q->value(0).toString();
        }
        return out;
    }
};

TEST_P(SessionLogTest, EveryClickAndCloseIsLogged)
{
    t->exec(QStringLiteral("DELETE FROM udeGiamSat"));
    t->session.treeMode = TreeMode::Store;
    QString voucher;
    {
        frmKho w;
        w.load();
        visit(w, {"doc"});
    }
    {
        frmCapPhat w;
        w.applyProperties({{QStringLiteral("LoaiCapPhat"), true},
                           {QStringLiteral("DocPhieu"), 0},
                           {QStringLiteral("VsTreeMode"), QStringLiteral("phong")},
                           {QStringLiteral("CapChoDV"), room}});
        w.show();
        // The expected texts for this window are built from whatever title it gives itself once
        // shown.
        voucher = w.windowTitle();
        QTest::mouseClick(w.button(QStringLiteral("Mới")), Qt::LeftButton);
        QTest::mouseClick(w.button(QStringLiteral("Đóng")), Qt::LeftButton);
    }
    {
        frmSuDung w;
        w.load();
        visit(w, {"doc"});
    }
    {
        sysGV w;
        w.load();
        visit(w, {"refresh"});
    }
    {
        udeGiamSat w;
        visit(w, {"refresh"});
    }
    // For each window its tool rows come first, then its close row; the voucher window logs both
    // button presses before its own close.
    EXPECT_EQ(
        logTexts(),
        (QStringList{"Danh sách kho -> Đọc danh sách kho", "Danh sách kho -> Đóng cửa sổ", voucher + " -> Mới",
                     voucher + " -> Đóng", voucher + " -> Đóng cửa sổ",
                     "Tình hình sử dụng tài sản ở các đơn vị -> Đọc danh sách",
                     "Tình hình sử dụng tài sản ở các đơn vị -> Đóng cửa sổ", "Quản trị người dùng -> Đọc dữ liệu",
                     "Quản trị người dùng -> Đóng cửa sổ", "Giám sát tiến trình làm việc -> Đọc dữ liệu",
                     "Giám sát tiến trình làm việc -> Đóng cửa sổ"}));
    // No message box may appear anywhere in the session.
    EXPECT_TRUE(t->messages->shown.isEmpty()) << t->messages->last().toStdString();
}

QLTS_ON_ALL_BACKENDS(SessionLogTest);

} // namespace qlts::test
