// The student trees: what each tree shows of a training database, the node menu only on classes,
// and the trees rebuilt when the options name another database.
#include "ShellFixture.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/TrainingSample.h"
#include "platform/Access.h"
#include "shell/MainCommands.h"
#include "shell/NavigationTree.h"
#include "shell/StudentTrees.h"
#include "shell/udeOption.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBox>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// "key caption" of a node and, indented below it, of every node under it.
void outline(const StudentNode &n, QStringList &out, int depth = 0)
{
    // Each line is two spaces per level of depth, then the node's key, one space and its caption,
    // so a grandchild of the root has four spaces before its key; children follow in the order the
    // tree holds them, which the expected lists check.
    out << QString(depth * 2, QLatin1Char(' ')) + n.key + QLatin1Char(' ') + n.caption;
    for (const StudentNode &child : n.children)
        outline(child, out, depth + 1);
}

// Starts the walk at depth 0, so the root's line has no indent and the list has one line per node
// of the whole tree.
QStringList outline(const StudentNode &root)
{
    QStringList out;
    outline(root, out);
    return out;
}

// The training tables of the test database, as a training database holds them.
class StudentTreeStoreTest : public DbTest {
protected:
    void SetUp() override
    {
        // The three training tables are emptied after the base set-up, so each tree below is built
        // only from the units, majors and classes its own test inserts.
        DbTest::SetUp();
        for (const char *table : {"udeDonvi", "udeNganh", "udeLop"})
            t->exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    // Each unit takes the next value of order as its STT, so units are numbered 1, 2, 3 in the
    // order a test adds them; hidden goes to the an column.
    void unit(const char *code, const char *name, int training, int hidden = 0)
    {
        t->exec(QStringLiteral("insert into udeDonvi (madv, tendv, IsDaotao, an, STT) values (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name), training, hidden, ++order});
    }
    // Every major gets sohk 6; closed goes to ketthuc, and the year-based test shows a major with
    // ketthuc 1 left out of the tree.
    void major(const char *code, const char *name, const char *description = "", int closed = 0)
    {
        t->exec(QStringLiteral("insert into udeNganh (manganh, tennganh, MoTa, sohk, ketthuc) values (?, ?, ?, 6, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(description), closed});
    }
    // The class name is always "Lớp " followed by the code, which is the caption each class node
    // shows in the expected outlines.
    void cls(const char *code, const char *intake, int closed = 0)
    {
        t->exec(QStringLiteral("insert into udeLop (Malop, Tenlop, Khoa, ketthuc) values (?, ?, ?, ?)"),
                {QString::fromUtf8(code), QStringLiteral("Lớp ") + QString::fromUtf8(code), QString::fromUtf8(intake),
                 closed});
    }
    // Starts at 0 and is raised before use, so the first unit of each test has STT 1.
    int order = 0;
};

// As the expected outline shows, unit 201 and the hidden unit 102 stay out, 10101 hangs under 101
// as a bm node, and the longer major code 1010101 hangs under major 10101 as a cn node. A
// description follows the major's name in parentheses after a space, and the closed major and
// closed class stay out.
TEST_P(StudentTreeStoreTest, YearBasedTreeShowsUnitsBeginningWithOneAndGroupsClassesByIntake)
{
    unit("101", "Khoa CNTT", 1);
    unit("10101", "Bộ môn HTTT", 1);
    unit("201", "Trung tâm", 1); // not beginning with 1
    unit("102", "Khoa ẩn", 1, 1);
    major("10101", "Công nghệ thông tin", "Cao đẳng");
    major("1010101", "Lập trình", "");
    major("10102", "Tin học văn phòng");
    major("10103", "Đã đóng", "", 1);
    // Inserted as A2, A1, A3, the classes come out as A1, A2, A3 under their intake node, whose
    // key is "no", the major code and the intake.
    for (const char *code : {"10101K23A2", "10101K23A1", "10101K23A3"})
        cls(code, "2023-2026");
    cls("10101K20A1", "2020-2023", 1);
    // A class with an empty intake hangs directly under its major, with no intake node between
    // them.
    cls("10102K24A1", "");
    // Counts each call of the progress callback handed to readYearBasedTree.
    int steps = 0;
    const StudentNode root = valueOf(readYearBasedTree(t->db(), [&] { ++steps; }));
    EXPECT_EQ(outline(root),
              (QStringList{
                  "ro1 Đào tạo niên chế",
                  "  ko101 Khoa CNTT",
                  "    bm10101 Bộ môn HTTT",
                  "    ng10101 Công nghệ thông tin (Cao đẳng)",
                  "      cn1010101 Lập trình",
                  "      no101012023-2026 2023-2026",
                  "        lo10101K23A1 Lớp 10101K23A1",
                  "        lo10101K23A2 Lớp 10101K23A2",
                  "        lo10101K23A3 Lớp 10101K23A3",
                  "    ng10102 Tin học văn phòng",
                  "      lo10102K24A1 Lớp 10102K24A1",
              }));
    // For this data the callback runs ten times, and the test pins that number.
    EXPECT_EQ(steps, 10);
    // For the same database, studentTreeSteps in the year-based case (false) gives 3.
    EXPECT_EQ(valueOf(studentTreeSteps(t->db(), false)), 3);
}

// The credit tree puts a root ro~ above the division units and writes a major's description
// straight after its name, with no space. It groups classes by year: 10101D22A1 goes under
// ka2210101 "Năm 2022", the two digits after D giving the year and the major code ending the key.
TEST_P(StudentTreeStoreTest, CreditBasedTreeLeavesEmptyBranchesOut)
{
    unit("1", "Khối Kỹ thuật", 0);
    unit("101", "Khoa CNTT", 1);
    unit("102", "Khoa Điện", 1); // no majors
    unit("2", "Khối Hành chính", 0); // no training units
    unit("201", "Phòng Đào tạo", 0);
    major("10101", "Kỹ thuật phần mềm", "Đại học");
    major("10102", "Khoa học máy tính"); // only a closed class
    // Inserted with D22A1 third, the classes still come out with 2022 before 2023, and by code
    // within a year.
    for (const char *code : {"10101D23A1", "10101D23A2", "10101D22A1", "10101D23A3"})
        cls(code, "");
    // Major 10102 keeps nothing once its only class is closed, so the major itself is not shown.
    cls("10102D21A1", "", 1);
    // A unit or division with nothing to show beneath it is dropped, so 102, 2 and 201 do not
    // appear.
    const StudentNode root = valueOf(readCreditBasedTree(t->db()));
    EXPECT_EQ(outline(root),
              (QStringList{
                  "ro~ Đào tạo tín chỉ",
                  "  ro1 Khối Kỹ thuật",
                  "    ko101 Khoa CNTT",
                  "      ng10101 Kỹ thuật phần mềm(Đại học)",
                  "        ka2210101 Năm 2022",
                  "          lo10101D22A1 Lớp 10101D22A1",
                  "        ka2310101 Năm 2023",
                  "          lo10101D23A1 Lớp 10101D23A1",
                  "          lo10101D23A2 Lớp 10101D23A2",
                  "          lo10101D23A3 Lớp 10101D23A3",
              }));
}

// With no training unit at all, both readers still return their own root, ro1 or ro~, without
// children and without an error.
TEST_P(StudentTreeStoreTest, ADatabaseWithoutTrainingUnitsGivesTheRootAlone)
{
    unit("201", "Phòng", 0);
    EXPECT_EQ(outline(valueOf(readYearBasedTree(t->db()))), QStringList{"ro1 Đào tạo niên chế"});
    EXPECT_EQ(outline(valueOf(readCreditBasedTree(t->db()))), QStringList{"ro~ Đào tạo tín chỉ"});
}

// Instantiates the TEST_P cases of this fixture with its parameters; without it they would not
// run.
QLTS_ON_ALL_BACKENDS(StudentTreeStoreTest);

// ---- the trees in the main window, on the sample training databases ------------------------------

class StudentTreeWindowTest : public ::testing::Test {
protected:
    // Each test gets its own session and, in the session's folder, two sample training databases,
    // one year-based and one credit-based; the tests later name them by bare file names only.
    void SetUp() override
    {
        t = std::make_unique<TestSession>();
        for (bool credit : {false, true}) {
            const QString file =
                sampleTrainingFile(QDir(t->folder.path()).filePath(QStringLiteral("kybZEMO.db")), credit);
            ASSERT_TRUE(writeSampleTrainingDatabase(file, credit).ok());
        }
    }
    void TearDown() override
    {
        // Right-clicks can leave node menus open as top-level widgets, so they are closed first
        // and none outlives the test.
        for (QWidget *popup : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(popup))
                popup->close();
        }
        // The window is destroyed before the session it reads from.
        main.reset();
        t.reset();
    }
    // Stores the file name under the configuration key of the year-based or credit-based database;
    // it has to run before open().
    void name(bool credit, const QString &file)
    {
        ASSERT_TRUE(configSet(t->db(), trainingDatabaseKey(credit), file).ok());
    }
    zxMain &open()
    {
        // A new window on each call. It is shown before loadDaotao, and an error opening a
        // training database is reported during that call, as the last test checks.
        main = std::make_unique<zxMain>();
        attachCommandCenter(*main);
        main->show();
        main->loadDaotao();
        return *main;
    }
    QStringList groups() const
    {
        QStringList out;
        // The toolbox page captions in order, so a test can see whether a student tree's page was
        // added.
        for (int i = 0; i < main->groupMenu()->count(); ++i)
            out << main->groupMenu()->itemText(i);
        return out;
    }
    static bool menuShown()
    {
        // True when any top-level menu is visible, which is how a node menu shows after a
        // right-click.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(w) && w->isVisible())
                return true;
        }
        return false;
    }
    void rightClick(NavigationTree *tree, QTreeWidgetItem *node)
    {
        // Scrolling first keeps the node's rectangle inside the viewport, so the click lands on
        // the node after expandAll has made the tree taller than the view.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(node).center());
    }

    std::unique_ptr<TestSession> t;
    std::unique_ptr<zxMain> main;
};

TEST_F(StudentTreeWindowTest, RightClickOpensTheMenuOnClassesOnly)
{
    name(false, QStringLiteral("kybZEMO-nienche.db"));
    zxMain &m = open();
    EXPECT_EQ(groups().last(), QStringLiteral("Sinh viên-Niên chế"));
    NavigationTree *tree = m.tree(TreeMode::YearClass);
    m.groupMenu()->setCurrentWidget(tree);
    EXPECT_EQ(tree->findNode(QStringLiteral("ko201")), nullptr); // "Trung tâm Tin học" begins with 2
    QTreeWidgetItem *major = tree->findNode(QStringLiteral("ng10101"));
    ASSERT_NE(major, nullptr);
    tree->expandAll();

    // A major is not a class: the click still selects it and sets classCode to the major's code,
    // but no menu opens.
    rightClick(tree, major);
    EXPECT_EQ(t->session.classCode, QStringLiteral("10101"));
    EXPECT_FALSE(menuShown());

    QTreeWidgetItem *cls = tree->findNode(QStringLiteral("lo10101K23A2"));
    ASSERT_NE(cls, nullptr);
    // On a class, the click records the tree mode, the class code and the node name from the
    // sample database. It then opens the menu with tc_cap enabled and tcnew disabled.
    rightClick(tree, cls);
    EXPECT_EQ(t->session.treeMode, TreeMode::YearClass);
    EXPECT_EQ(t->session.classCode, QStringLiteral("10101K23A2"));
    EXPECT_EQ(t->session.nodeName, QStringLiteral("CNTT K23A2"));
    EXPECT_TRUE(menuShown());
    zxCmdBar *bar = CommandCenter::instance()->commandBar();
    EXPECT_TRUE(bar->tool(QStringLiteral("tc_cap"))->isEnabled());
    EXPECT_FALSE(bar->tool(QStringLiteral("tcnew"))->isEnabled());
}

TEST_F(StudentTreeWindowTest, SavingTheOptionsBuildsTheTreeOfTheNewDatabase)
{
    // No credit database is named at first, so the credit page exists only once the options are
    // saved.
    zxMain &m = open();
    EXPECT_FALSE(groups().contains(QStringLiteral("Sinh viên-Tín chỉ")));
    udeOption options;
    options.load();
    options.tinChiBox->setChecked(true);
    options.tinChiName->setText(QStringLiteral("kybZEMO-tinchi.db"));
    // Saving with the credit box checked and a file name builds the credit tree at once, without
    // reopening the main window.
    options.save();
    EXPECT_TRUE(groups().contains(QStringLiteral("Sinh viên-Tín chỉ")));
    NavigationTree *tree = m.tree(TreeMode::CreditClass);
    ASSERT_NE(tree->findNode(QStringLiteral("ka2310101")), nullptr);
    // The 2023 year of major 10101 holds three classes in the sample credit database.
    EXPECT_EQ(tree->findNode(QStringLiteral("ka2310101"))->childCount(), 3);
    EXPECT_EQ(tree->findNode(QStringLiteral("ro3")), nullptr); // a division without training units
    EXPECT_EQ(tree->findNode(QStringLiteral("ng10102")), nullptr); // a major without open classes

    // A name that opens nothing: the error, and the tree keeps what it held.
    options.tinChiName->setText(QStringLiteral("khong-co.db"));
    // Cleared so that only the message from this save is counted.
    t->messages->clear();
    options.save();
    const QStringList shown = t->messages->texts().filter(QStringLiteral("Không kết nối được"));
    ASSERT_EQ(shown.size(), 1) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.first().startsWith(
        QStringLiteral("Không kết nối được với CSDL phần mềm quản lý đào tạo hệ tín chỉ VelmoPlus\n")));
    // The node read before the failed save is still found through the same tree pointer.
    EXPECT_NE(tree->findNode(QStringLiteral("ka2310101")), nullptr);
}

// A training database named but not opened is told once, with the driver's reason: the class and
// student names a voucher list looks up for each of its lines come back empty without a word.
TEST_F(StudentTreeWindowTest, ATrainingDatabaseThatCannotBeOpenedIsToldOnceWithItsReason)
{
    // A name that opens nothing, set before open() loads the trees.
    name(false, QStringLiteral("khong-co.db"));
    open();
    // Each call filters every message shown so far, so calling it again after the lookups shows
    // whether another connection message was added.
    const auto told = [&] { return t->messages->texts().filter(QStringLiteral("Không kết nối được")); };
    const QStringList shown = told();
    ASSERT_EQ(shown.size(), 1) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = shown.first().split(QLatin1Char('\n'));
    // Exactly two lines: the fixed sentence naming the year-based database, then the driver's
    // reason, which must not be blank.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Không kết nối được với CSDL phần mềm quản lý đào tạo hệ niên chế Velmo"));
    EXPECT_FALSE(lines[1].trimmed().isEmpty());
    // 300 lookups of each kind, as a long voucher list would make. Each gives the bare prefix or
    // an empty name rather than another message.
    for (int line = 0; line < 300; ++line) {
        EXPECT_EQ(holderText(3, QStringLiteral("10101K23A2")), QStringLiteral("Niên chế, Lớp: "));
        EXPECT_EQ(holderPersonName(3, QStringLiteral("10101K23A201")), QString());
    }
    EXPECT_EQ(told().size(), 1);
}

} // namespace
