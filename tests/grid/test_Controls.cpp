/*
 * Drives the list combo, the date box, the tree view and the command bar through their public
 * calls, with QTest sending keys and clicks and QSignalSpy recording what each widget emits. The
 * second date-box test gives the Session a HelperService that collects messages in a
 * test::ScriptedMessages, so the text of a refused date can be read back. That test also shows the
 * box inside an active form, because a date is taken on leaving only when focus really moves. Each
 * test builds its own widgets.
 */
#include "grid/zxCmdBar.h"
#include "grid/zxControls.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qlts;

TEST(zxTxCombo, ItemsCarryKeyValueIndentAndEmphasisAndAreFoundByAnyOfThem)
{
    zxTxCombo combo;
    // Each item takes a caption, a key and a value, with an indent last (16 for the second item);
    // the third item gives only its key.
    combo.addItem("Khoa Toán", -1, false, -1, "K1", "11", 0);
    // The emphasis set here lands on the item added just before it (index 0), not on the one added
    // after, as the two itemEmphasis checks show.
    combo.setItemEmphasis(true);
    combo.addItem("Bộ môn Đại số", -1, false, -1, "K1.1", "12", 16);
    combo.addItem("Khoa Lý", -1, false, -1, "K2");
    EXPECT_EQ(combo.listCount(), 3);
    EXPECT_EQ(combo.itemKey(1), "K1.1");
    EXPECT_EQ(combo.itemValue(1), "12");
    EXPECT_EQ(combo.itemIndent(1), 16);
    EXPECT_TRUE(combo.itemEmphasis(0));
    EXPECT_FALSE(combo.itemEmphasis(1));

    combo.setListIndex(-1);
    // The second argument picks what is matched: 1 the key, 2 the value, 0 the caption. With false
    // the item is only located; with true it also becomes the choice, so the index moves from -1
    // to 1 and the text follows.
    EXPECT_EQ(combo.findItem("K2", 1, false), 2);
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(combo.findItem("12", 2, true), 1);
    EXPECT_EQ(combo.listIndex(), 1);
    EXPECT_EQ(combo.text(), "Bộ môn Đại số");
    EXPECT_EQ(combo.findItem("Khoa Lý", 0, true), 2);
    // A key that no item carries gives -1.
    EXPECT_EQ(combo.findItem("K9", 1, true), -1);
    EXPECT_EQ(combo.listIndex(), 2); // nothing found: the choice stays

    QSignalSpy chosen(&combo, &zxTxCombo::itemChosen);
    QSignalSpy keys(&combo, &zxTxCombo::keyDown);
    // Emitting QComboBox::activated directly is enough to raise itemChosen once.
    emit combo.activated(0);
    EXPECT_EQ(chosen.count(), 1);
    // Escape is passed on through keyDown with the key code 27.
    QTest::keyClick(&combo, Qt::Key_Escape);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 27);
    combo.clear();
    EXPECT_EQ(combo.listCount(), 0);
    EXPECT_EQ(combo.listIndex(), -1);
}

TEST(zxLich, DateTextIsDayMonthYearAndPickingReportsIt)
{
    zxLich box;
    // yyyy-MM-dd is taken and shown as dd/MM/yyyy, d/M/yyyy is padded to two digits, and text that
    // is no date leaves the box empty.
    box.setDateText("2024-12-31");
    EXPECT_EQ(box.dateText(), "31/12/2024");
    box.setDateText("7/1/2025");
    EXPECT_EQ(box.dateText(), "07/01/2025");
    box.setDateText("không phải ngày");
    EXPECT_EQ(box.dateText(), "");

    QSignalSpy picked(&box, &zxLich::datePicked);
    // With the box empty, the calendar opens on today's date.
    box.openCalendar();
    EXPECT_EQ(box.calendar()->selectedDate(), QDate::currentDate());
    // pickDate sends the day as dd/MM/yyyy through datePicked, writes it into the box and closes
    // the calendar.
    box.pickDate(QDate(2025, 2, 14));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), "14/02/2025");
    EXPECT_EQ(box.dateText(), "14/02/2025");
    EXPECT_FALSE(box.calendar()->isVisible());

    QSignalSpy keys(&box, &zxLich::keyDown);
    QTest::keyClick(box.editor(), Qt::Key_Escape);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 27);
}

TEST(zxLich, TypedDatesAreTakenOnReturnOrLeavingAndImpossibleOnesRefusedByTheBoxsName)
{
    Session session;
    auto scripted = std::make_unique<test::ScriptedMessages>();
    // The raw pointer is taken before std::move hands ownership to the HelperService, so the
    // collected texts stay readable.
    test::ScriptedMessages *messages = scripted.get();
    session.helper = std::make_unique<HelperService>(std::move(scripted));
    QWidget form;
    auto *layout = new QFormLayout(&form);
    auto *box = new zxLich;
    auto *other = new QLineEdit;
    // The row label is what the refusal message starts with.
    layout->addRow("Ngày tính:", box);
    layout->addRow("Ghi chú:", other);
    form.show();
    // Making the form the active window lets focus moves happen, so the box notices when it is
    // left.
    QApplication::setActiveWindow(&form);
    box->setDateText("01/01/2024");
    QSignalSpy picked(box, &zxLich::datePicked);
    // Focuses the box, selects its text and types over it, as a user retyping the date would.
    const auto retype = [box](const char *text) {
        box->setFocus();
        box->editor()->selectAll();
        QTest::keyClicks(box->editor(), text);
    };

    // Dots as separators, one-digit day and month and a two-digit year are all taken: 5.3.24
    // becomes 05/03/2024.
    retype("5.3.24");
    QTest::keyClick(box->editor(), Qt::Key_Return);
    EXPECT_EQ(box->dateText(), "05/03/2024");
    EXPECT_EQ(box->date(), QDate(2024, 3, 5));

    // 2023 is not a leap year, so 29/02/2023 is refused with one message quoting the text in << >>
    // and the expected order.
    retype("29/02/2023");
    QTest::keyClick(box->editor(), Qt::Key_Return);
    EXPECT_EQ(messages->texts(), QStringList{"Ngày tính: <<29/02/2023>> không phải là ngày (ngày/tháng/năm)"});
    EXPECT_EQ(box->dateText(), "29/02/2023"); // stays for correction
    EXPECT_EQ(box->date(), QDate());

    // 2024 is a leap year, so the same day is taken, this time by leaving the box rather than by
    // Return.
    retype("29/02/2024");
    other->setFocus(); // leaving the box takes the date
    EXPECT_EQ(box->dateText(), "29/02/2024");

    retype("3/3/2023");
    QTest::keyClick(box->editor(), Qt::Key_Escape); // takes back what was typed
    EXPECT_EQ(box->dateText(), "29/02/2024");
    other->setFocus();
    // Only the two taken dates raised datePicked; the refused date and the typing undone by Escape
    // raised nothing.
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked.at(0).at(0).toString(), "05/03/2024");
    EXPECT_EQ(picked.at(1).at(0).toString(), "29/02/2024");
    EXPECT_EQ(messages->texts().size(), 1);

    // The calendar is a help: its button opens it on the box's date, the keys choose a day.
    QTest::mouseClick(box->button(), Qt::LeftButton);
    // The button opens the calendar on the box's date, 29/02/2024, not on today.
    ASSERT_TRUE(box->calendar()->isVisible());
    EXPECT_EQ(box->calendar()->selectedDate(), QDate(2024, 2, 29));
    // The day grid is the calendar's QTableView child; Right moves from 29/02/2024 to 01/03/2024
    // and Return picks it, closing the calendar.
    auto *days = box->calendar()->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(box->calendar()->isVisible());
    EXPECT_EQ(box->dateText(), "01/03/2024");
    ASSERT_EQ(picked.count(), 3);
}

// A caption longer than the panel is shown whole: the tree scrolls sideways instead of cutting it.
TEST(zxTreeView, ALongCaptionIsNotCutInANarrowTree)
{
    zxTreeView tree;
    // At 150 pixels the tree is narrower than the caption, so the item's rectangle must still
    // cover the caption's advance and the horizontal scroll bar must gain a range.
    tree.resize(150, 200);
    const QString caption = QStringLiteral("Kho Khoa Công nghệ thông tin (1 234)");
    QTreeWidgetItem *root = tree.addNode(nullptr, 0, "1", "Kho tài sản");
    QTreeWidgetItem *node = tree.addNode(root, 0, "2", caption);
    tree.setNodeExpanded(root);
    tree.show();
    // Lets the shown tree lay itself out before anything is measured.
    QApplication::processEvents();
    EXPECT_GE(tree.visualItemRect(node).width(), tree.fontMetrics().horizontalAdvance(caption));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

TEST(zxTreeView, NodesAreFoundByKeyAndIndexAndKeepTheirHiddenValues)
{
    zxTreeView tree;
    QTreeWidgetItem *root = tree.addNode(nullptr, 0, "1", "Trường", 1, 2, true, "goc");
    QTreeWidgetItem *child = tree.addNode(root, 0, "2", "Phòng Tài vụ");
    // The parent may be named by its key instead of its item: this node goes under "Phòng Tài vụ".
    tree.addNode("2", 0, "3", "Tổ kế toán");
    EXPECT_EQ(tree.nodeCount(), 3);
    // nodeCount counts nodes at every depth; nodeAt numbers them from 0, so nodeAt(2) is the
    // grandchild.
    EXPECT_EQ(tree.nodeAt(2)->parent(), child);
    EXPECT_EQ(tree.findNode("2"), child);
    EXPECT_EQ(zxTreeView::nodeKey(root), "1");
    EXPECT_EQ(zxTreeView::nodeTag(root), "goc");
    EXPECT_TRUE(zxTreeView::nodeFlag(root));
    // The static accessors work on an item alone; the renamed text is read back through findNode
    // to show it is the same item.
    zxTreeView::setNodeData(child, 42);
    EXPECT_EQ(zxTreeView::nodeData(child), 42);
    zxTreeView::setNodeText(child, "Phòng Kế hoạch - Tài vụ");
    EXPECT_EQ(zxTreeView::nodeText(tree.findNode("2")), "Phòng Kế hoạch - Tài vụ");
    tree.setNodeExpanded(root);
    EXPECT_TRUE(root->isExpanded());

    QSignalSpy clicks(&tree, &zxTreeView::nodeClick);
    emit tree.itemClicked(child, 0);
    ASSERT_EQ(clicks.count(), 1);

    tree.removeNode(child); // with its child
    // Removing the child took its own child too, so only the root is left.
    EXPECT_EQ(tree.nodeCount(), 1);
    EXPECT_EQ(tree.findNode("3"), nullptr);
    tree.clear();
    EXPECT_EQ(tree.nodeCount(), 0);
    EXPECT_EQ(tree.findNode("1"), nullptr);
}

TEST(zxCmdBar, BandsShowTheirToolsAndClicksCarryKeyAndState)
{
    zxCmdBar bar;
    // A band groups tools by key: addTool creates them, addToBand joins them to the band, and
    // showBand puts only that band's tools on the bar, leaving "other" off.
    bar.addBand("form:7hslist", "Danh sách kho");
    bar.addTool("form:7hslist_doc", "Đọc danh sách kho", 3);
    // The 2 among these arguments is the rights value that toolRights reads back; the last is the
    // shortcut.
    bar.addTool("form:7hslist_save", "Lưu danh sách kho", 49, {}, zxCmdBar::Button, 2, QKeySequence("Ctrl+S"));
    bar.addTool("form:7hslist_chk", "Chọn", 0, "Chọn tất cả", zxCmdBar::Check);
    for (const char *k : {"form:7hslist_doc", "form:7hslist_save", "form:7hslist_chk"})
        bar.addToBand("form:7hslist", k);
    bar.addTool("other", "Khác");
    bar.showBand("form:7hslist");
    EXPECT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.toolRights("form:7hslist_save"), 2);
    EXPECT_EQ(bar.tool("form:7hslist_doc")->toolTip(), "Đọc danh sách kho"); // caption when no tooltip

    QSignalSpy clicks(&bar, &zxCmdBar::toolClick);
    // click returns whether the tool answered; a Check tool sends its key with its new checked
    // state, true here.
    EXPECT_TRUE(bar.click("form:7hslist_chk"));
    bar.tool("form:7hslist_doc")->setEnabled(false);
    // A disabled tool refuses the click and emits nothing, so one toolClick is recorded.
    EXPECT_FALSE(bar.click("form:7hslist_doc"));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "form:7hslist_chk");
    EXPECT_TRUE(clicks.at(0).at(1).toBool());

    // bandMenu returns a new menu that the caller owns, holding the band's three tools.
    std::unique_ptr<QMenu> menu(bar.bandMenu("form:7hslist"));
    EXPECT_EQ(menu->actions().size(), 3);

    // Every tool whose key starts with the prefix goes, emptying the band and the bar; "other"
    // does not match and stays.
    bar.removeToolsStartingWith("form:7hslist");
    EXPECT_TRUE(bar.bandTools("form:7hslist").isEmpty());
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_TRUE(bar.hasTool("other"));
}
