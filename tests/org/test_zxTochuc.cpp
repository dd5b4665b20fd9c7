// The organization window: siblings in the position list, renumbering, renaming in the tree, the
// log lines of its buttons, and opening it from the main window.
#include "grid/zxControls.h"
#include "org/OrgWindows.h"
#include "org/zxTochuc.h"
#include "shell/NavigationTree.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// Fixture with a parent unit of kind 2 holding four kind-2 children at stt 1 to 4, plus one kind-1
// child at stt 9. After the rows exist it builds the main window and keeps its staff tree.
// QLTS_ON_ALL_BACKENDS runs each TEST_P once per backend.
class TochucTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs before any row is inserted here.
        DbTest::SetUp();
        // The parent has no parent of its own (macha 0), kind 2 and stt 5.
        parent = unit(QStringLiteral("Khoa Tự nhiên"), 2, 0, 5);
        // siblings[i] is named from u'A' + i ("Tổ A" to "Tổ D") and gets stt i + 1, so siblings[3]
        // starts last at 4.
        for (int i = 0; i < 4; ++i)
            siblings.append(unit(QStringLiteral("Tổ %1").arg(QChar(u'A' + i)), 2, parent, i + 1));
        // A unit of another tree under the same parent is no sibling.
        stranger = unit(QStringLiteral("Kho lạc"), 1, parent, 9);
        // The main window is built only after every unit exists. The store test below adds its
        // unit later and reloads that tree itself.
        main = std::make_unique<zxMain>();
        tree = main->tree(TreeMode::Staff);
    }
    void TearDown() override
    {
        // The main window goes before the base teardown.
        main.reset();
        DbTest::TearDown();
    }
    // Inserts one unit with luu 0 and returns its id as the largest id in the table. This relies
    // on each insert getting a larger id than any before it.
    int unit(const QString &name, int kind, int macha, int order)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, ?, ?, 0, ?)"),
                {macha, name, order, kind});
        return t->scalar(QStringLiteral("SELECT MAX(id) FROM udeTochuc")).toInt();
    }
    int order(int id) { return t->scalar(QStringLiteral("SELECT stt FROM udeTochuc WHERE id = ?"), {id}).toInt(); }
    // Selects the position-list row whose column 1 holds the sibling id as text. The rows show
    // names through itemText, and the first test sees currentIndex move to that row.
    void pick(zxTochuc &dialog, int sibling) { dialog.positionList()->findItem(QString::number(sibling), 1, true); }

    int parent = 0;
    int stranger = 0;
    QList<int> siblings;
    std::unique_ptr<zxMain> main;
    NavigationTree *tree = nullptr;
};

// The dialog for siblings[2] lists the other three same-kind children in stt order. It leaves out
// itself and the kind-1 stranger, and starts with no row chosen.
TEST_P(TochucTest, OpensWithTheUnitAndItsSiblings)
{
    zxTochuc dialog(tree, siblings[2], 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Thông tin tổ chức"));
    EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("Tổ C"));
    EXPECT_EQ(dialog.nameBox()->maxLength(), 50);
    EXPECT_EQ(dialog.parentId(), parent);
    QStringList listed;
    for (int i = 0; i < dialog.positionList()->listCount(); ++i)
        listed << dialog.positionList()->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Tổ A"), QStringLiteral("Tổ B"), QStringLiteral("Tổ D")}));
    EXPECT_EQ(dialog.positionList()->currentIndex(), -1);

    pick(dialog, siblings[0]);
    EXPECT_EQ(dialog.positionList()->currentIndex(), 0);
    // A Delete key press on the list clears the choice back to -1.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.positionList(), &del);
    EXPECT_EQ(dialog.positionList()->currentIndex(), -1);
}

// Worked case: D (stt 4) placed before A gives the order D, A, B, C, renumbered 1 to 4. The
// stranger keeps 9 because it is of another kind.
TEST_P(TochucTest, ChoosingTheFirstSiblingMakesTheUnitFirst)
{
    zxTochuc dialog(tree, siblings[3], 0);
    pick(dialog, siblings[0]);
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(order(siblings[3]), 1);
    EXPECT_EQ(order(siblings[0]), 2);
    EXPECT_EQ(order(siblings[1]), 3);
    EXPECT_EQ(order(siblings[2]), 4);
    EXPECT_EQ(order(stranger), 9);
    // The tree shows the new order at once.
    QTreeWidgetItem *parentNode = tree->findUnit(parent);
    EXPECT_EQ(parentNode->indexOfChild(tree->findUnit(siblings[3])), 0);
    EXPECT_EQ(parentNode->indexOfChild(tree->findUnit(siblings[0])), 1);
}

// newOrder returns the whole sibling order after placing unit before the sibling id given. With 0
// the list comes back without the unit. A unit already in the list is moved, not duplicated: {1,
// 9, 3} with 9 before 1 gives {9, 1, 3}.
TEST(TochucOrderTest, NewOrderPlacesTheUnitBeforeTheChosenSibling)
{
    struct Case {
        QList<int> siblings;
        int unit, before;
        QList<int> expected;
    };
    const QList<Case> cases = {
        {{1, 2, 3}, 9, 1, {9, 1, 2, 3}},
        {{1, 2, 3}, 9, 3, {1, 2, 9, 3}},
        {{1, 2, 3}, 9, 0, {1, 2, 3}},
        {{1, 9, 3}, 9, 1, {9, 1, 3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zxTochuc::newOrder(c.siblings, c.unit, c.before), c.expected);
}

// Save with no sibling chosen changes name and note but keeps stt 2. It renames the tree node and
// writes exactly one "-> Lưu" log line. finish on a second dialog writes one "-> Xong" line.
TEST_P(TochucTest, RenamingUpdatesRowTreeAndLog)
{
    zxTochuc dialog(tree, siblings[1], 0);
    dialog.nameBox()->setText(QStringLiteral("Tổ Bộ môn"));
    dialog.noteBox()->setText(QStringLiteral("ghi chú"));
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT tendv FROM udeTochuc WHERE id = ?"), {siblings[1]}).toString(),
              QStringLiteral("Tổ Bộ môn"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT GhiChu FROM udeTochuc WHERE id = ?"), {siblings[1]}).toString(),
              QStringLiteral("ghi chú"));
    EXPECT_EQ(order(siblings[1]), 2);
    EXPECT_EQ(zxTreeView::nodeText(tree->findUnit(siblings[1])), QStringLiteral("Tổ Bộ môn"));
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"),
                       {QStringLiteral("Thông tin tổ chức -> Lưu")}),
              1);

    zxTochuc again(tree, siblings[1], 0);
    again.finish();
    EXPECT_EQ(t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"),
                       {QStringLiteral("Thông tin tổ chức -> Xong")}),
              1);
}

// A name of spaces only is refused as empty, so the name is trimmed before the check. One message
// is shown and the row keeps "Tổ A".
TEST_P(TochucTest, EmptyNameIsRefused)
{
    zxTochuc dialog(tree, siblings[0], 0);
    dialog.nameBox()->setText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Tên bộ phận không được để trống")});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT tendv FROM udeTochuc WHERE id = ?"), {siblings[0]}).toString(),
              QStringLiteral("Tổ A"));
}

// Store-tree nodes show the name followed by a count in parentheses. After a rename the node reads
// "Kho mới (0)", not just the new name.
TEST_P(TochucTest, StoreTreeKeepsTheCountWhenRenamed)
{
    const int store = unit(QStringLiteral("Kho cũ"), 1, 0, 1);
    main->loadTreeKho();
    NavigationTree *storeTree = main->tree(TreeMode::Store);
    zxTochuc dialog(storeTree, store, 0);
    dialog.nameBox()->setText(QStringLiteral("Kho mới"));
    ASSERT_TRUE(dialog.save());
    EXPECT_EQ(zxTreeView::nodeText(storeTree->findUnit(store)), QStringLiteral("Kho mới (0)"));
}

// The window does not hold the rest of the program: it stays open beside the main window while
// the clerk types, and its save renames the node.
TEST_P(TochucTest, MainWindowOpensItForTheSelectedUnitWithoutHoldingTheProgram)
{
    // The registration lets the main window open this window. The entry is removed at the end so
    // it does not outlast the test.
    registerOrganizationWindows(WindowRegistry::instance());
    main->show();
    QTreeWidgetItem *node = tree->findUnit(siblings[0]);
    tree->selectNode(node);
    main->chooseNode(tree, node);
    QWidget *modal = nullptr;
    // The zero timer runs at the next event processing. If editUnit ran its own modal loop, the
    // timer would fire inside it, record the modal widget and close it, and modal would not stay
    // null.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        if (modal)
            modal->close();
    });
    main->editUnit();
    // This runs the timer after editUnit has returned, which is the case the test expects.
    QApplication::processEvents();
    EXPECT_EQ(modal, nullptr);
    // QPointer turns null once the dialog is deleted, which the Return key check below relies on.
    QPointer<zxTochuc> dialog = main->findChild<zxTochuc *>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameBox()->text(), QStringLiteral("Tổ A"));

    dialog->nameBox()->selectAll();
    QTest::keyClicks(dialog->nameBox(), QStringLiteral("To Van"));
    // Return saves and closes the window. Its deletion is deferred, so the posted DeferredDelete
    // events must be sent before isNull can be true.
    QTest::keyClick(dialog->nameBox(), Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(zxTreeView::nodeText(tree->findUnit(siblings[0])), QStringLiteral("To Van"));
    WindowRegistry::instance().remove(QStringLiteral("zxTochuc"));
}

QLTS_ON_ALL_BACKENDS(TochucTest);

} // namespace
