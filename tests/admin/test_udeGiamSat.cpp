/*
 * Tests the activity-log viewer. SetUp writes five entries over three days and two users, then
 * builds the viewer so its user list is filled from them. show() sets the day and user filter and
 * loads, after which the grid holds that day's entries in time order, each row keyed by the
 * entry's id. Deleting removes only selected rows and checks the delete right when the button is
 * used. Entries written through writeLog are found on their day.
 */
#include "admin/udeGiamSat.h"
#include "data/ActivityLog.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "support/TestSession.h"

#include <QLineEdit>
#include <QTest>

namespace qlts::test {

class LogViewerTest : public DbTest {
protected:
    void SetUp() override
    {
        // DbTest::SetUp must run first, since add() goes through its session t.
        DbTest::SetUp();
        add("05/03/2024 14:07:09", "Đăng nhập chương trình", "BINH");
        // Inserted after the 14:07:09 entry yet expected first, so the viewer orders by time, not
        // by insertion.
        add("05/03/2024 08:00:00", "Danh sách kho -> Đọc danh sách", "ADMIN");
        add("05/03/2024 16:30:00", "Kết thúc chương trình", "BINH");
        add("06/03/2024 09:00:00", "Đăng nhập chương trình", "ADMIN");
        add("15/03/2024 09:00:00", "Đăng nhập chương trình", "ADMIN");
        // Built after the entries: UserListBeginsWithEveryone checks the user list without any
        // load(), so it is filled when the viewer is made.
        w = std::make_unique<udeGiamSat>();
    }
    void add(const char *when, const QString &text, const char *user)
    {
        t->exec("INSERT INTO udeGiamSat (Ngay, NoiDung, NguoiDung) VALUES (?, ?, ?)", {when, text, user});
    }
    void show(const QString &day, const QString &user = {})
    {
        w->dateBox()->setDateText(day);
        // Index 0 is the everyone entry with an empty key; any other user is looked up in the list
        // by name.
        w->userList()->setListIndex(user.isEmpty() ? 0 : w->userList()->findItem(user, 1, false));
        w->load();
    }
    QStringList column(int col)
    {
        QStringList out;
        for (int r = 1; r <= w->grid()->rows(); ++r)
            out << w->grid()->cellText(r, col);
        return out;
    }
    std::unique_ptr<udeGiamSat> w;
};

TEST_P(LogViewerTest, UserListBeginsWithEveryone)
{
    zxTxCombo &users = *w->userList();
    // Three items: everyone, then ADMIN and BINH once each, though ADMIN has three entries and
    // BINH two.
    ASSERT_EQ(users.listCount(), 3);
    EXPECT_EQ(users.itemText(0), "Tất cả");
    EXPECT_EQ(users.itemKey(0), "");
    EXPECT_EQ(users.itemKey(1), "ADMIN");
    EXPECT_EQ(users.itemKey(2), "BINH");
}

TEST_P(LogViewerTest, ShowsOneDayOfEveryoneOrOfOneUserInTimeOrder)
{
    show("05/03/2024");
    EXPECT_EQ(column(udeGiamSat::ColTime),
              (QStringList{"05/03/2024 08:00:00", "05/03/2024 14:07:09", "05/03/2024 16:30:00"}));
    EXPECT_EQ(column(udeGiamSat::ColUser), (QStringList{"ADMIN", "BINH", "BINH"}));
    EXPECT_EQ(column(udeGiamSat::ColText).at(1), "Đăng nhập chương trình");
    // rowData holds the entry's id, and the row key is the same number as text.
    const qint64 id = w->grid()->rowData(1);
    EXPECT_EQ(w->grid()->rowKey(1), QString::number(id));
    show("05/03/2024", "BINH");
    EXPECT_EQ(column(udeGiamSat::ColText), (QStringList{"Đăng nhập chương trình", "Kết thúc chương trình"}));
    // "Tất cả" again: every user of the day.
    show("05/03/2024");
    EXPECT_EQ(w->grid()->rows(), 3);
}

TEST_P(LogViewerTest, PickingADayReloads)
{
    // Picking a date reloads by itself, with no call to load().
    w->dateBox()->pickDate(QDate(2024, 3, 6));
    EXPECT_EQ(column(udeGiamSat::ColTime), QStringList{"06/03/2024 09:00:00"});
}

TEST_P(LogViewerTest, TypedDayAndChosenUserReload)
{
    w->show();
    QLineEdit *day = w->dateBox()->editor();
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, "05/03/2024");
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_EQ(w->grid()->rows(), 3);
    // The user list by keys: down to "BINH" and Enter.
    w->userList()->setFocus();
    // Two Down presses from everyone at index 0 reach BINH at index 2.
    QTest::keyClick(w->userList(), Qt::Key_Down);
    QTest::keyClick(w->userList(), Qt::Key_Down);
    QTest::keyClick(w->userList(), Qt::Key_Return);
    ASSERT_EQ(w->userList()->itemKey(w->userList()->listIndex()), "BINH");
    w->dateBox()->pickDate(QDate(2024, 3, 5)); // a new day keeps the chosen user
    EXPECT_EQ(column(udeGiamSat::ColUser), (QStringList{"BINH", "BINH"}));
}

TEST_P(LogViewerTest, EmptyDayShowsNothingAndNoProgress)
{
    show("05/03/2024");
    // A day with rows shows the progress display once. The empty day leaves the count at 1 and
    // shows no message.
    EXPECT_EQ(t->messages->progressShown, 1);
    show("07/03/2024");
    EXPECT_EQ(w->grid()->rows(), 0);
    EXPECT_EQ(t->messages->progressShown, 1);
    EXPECT_TRUE(t->messages->shown.isEmpty());
}

TEST_P(LogViewerTest, DeletesOnlyTheMarkedEntries)
{
    show("05/03/2024");
    // With no row selected nothing is deleted: still 5 entries and 3 rows.
    w->doToolBar("del", false);
    EXPECT_EQ(t->count("udeGiamSat"), 5);
    EXPECT_EQ(w->grid()->rows(), 3);

    w->grid()->setRowSelected(1, true);
    // Rows 1 and 3 are the 08:00:00 and 16:30:00 entries, so only 14:07:09 stays and the table
    // drops from 5 entries to 3.
    w->grid()->setRowSelected(3, true);
    w->doToolBar("del", false);
    EXPECT_EQ(column(udeGiamSat::ColTime), QStringList{"05/03/2024 14:07:09"});
    EXPECT_EQ(t->count("udeGiamSat"), 3);
    EXPECT_EQ(t->count("udeGiamSat", "Ngay = ?", {"05/03/2024 14:07:09"}), 1);
}

TEST_P(LogViewerTest, DeleteNeedsTheDeleteRightHeldNow)
{
    t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, account) VALUES ('GV01', 'Trần Thị Bình', 'BINH')");
    // Rights 12 includes the delete bit 4 used by the rights dialog; the 8 set below does not.
    t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV01', 'sys_gs', 12)");
    t->session.user = QStringLiteral("BINH");
    t->session.staffCode = QStringLiteral("GV01");
    t->session.isAdmin = false;
    // A second viewer, built after the session is switched to BINH and loaded before the right is
    // taken.
    udeGiamSat viewer;
    viewer.dateBox()->setDateText("05/03/2024");
    viewer.load();
    // The administrator takes the delete right away while the window stays open.
    t->exec("UPDATE udeRights SET quyen = 8 WHERE mahs = 'GV01'");
    viewer.grid()->setRowSelected(1, true);
    viewer.doToolBar("del", false);
    EXPECT_EQ(t->count("udeGiamSat"), 5);
    EXPECT_EQ(viewer.grid()->rows(), 3);
    // Refused when the button is used: nothing is deleted, the rows stay, and one message is
    // shown.
    EXPECT_EQ(t->messages->shown.size(), 1);
}

TEST_P(LogViewerTest, AnEntryTheLogWritesIsFoundOnItsDay)
{
    t->session.user = QStringLiteral("ADMIN");
    // Written with an explicit time, the entry must be stored in the form the day filter matches.
    writeLog(QStringLiteral("Quản trị người dùng -> Đọc dữ liệu"), QDateTime(QDate(2024, 3, 7), QTime(10, 1, 2)));
    show("07/03/2024");
    EXPECT_EQ(column(udeGiamSat::ColText), QStringList{"Quản trị người dùng -> Đọc dữ liệu"});
}

QLTS_ON_ALL_BACKENDS(LogViewerTest);

} // namespace qlts::test
