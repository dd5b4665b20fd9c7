/*
 * Tests frmSuDung, the usage overview that groups voucher lines under a bold group row per holder
 * and ends with a total row. The fixture adds a second room and a GHE asset. give saves a voucher
 * with a given holder kind, and open sets the session's tree mode and node before building the
 * window and loading it. shown turns the visible rows into text, skipping the total row. The tests
 * cover the in-use, allocated and recalled options, hidden rows, sort order, group-row looks and
 * sums, printing, narrowing by tree node or code, and the exclusion of staff-tree holders.
 */
#include "VoucherFixture.h"
#include "grid/zxCmdBar.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "movements/frmSuDung.h"
#include "reports/GridSnapshot.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace qlts::test {

// Two rooms and a training unit outside the staff tree, beside the fixture's staff unit.
class UsageOverviewTest : public VoucherTest {
protected:
    // The base SetUp runs first so the fixture's room and unit exist. The second room is added
    // with kind 4, the kind the whole-path test also gives its rooms, and GHE starts with 20.
    void SetUp() override
    {
        VoucherTest::SetUp();
        room2 = QString::number(addUnit(QStringLiteral("Phòng 102"), 4));
        addAsset(QStringLiteral("GHE"), QStringLiteral("Ghế"), 20, {});
    }
    // holderKind is set after voucher() builds the voucher, since the fixture does not take it as
    // an argument. Returns the saved id.
    qint64 give(bool allocation, const QString &number, int kind, const QString &holder,
                const QList<QPair<QString, double>> &lines)
    {
        Voucher v = voucher(allocation, number, holder, lines);
        v.holderKind = kind;
        return save(v);
    }
    // The session is set before construction because load() reads it. The default Store tree with
    // an empty node lists every room holder in these tests.
    std::unique_ptr<frmSuDung> open(TreeMode tree = TreeMode::Store, const QString &node = {})
    {
        t->session.treeMode = tree;
        t->session.nodeId = node;
        auto w = std::make_unique<frmSuDung>();
        w->load();
        return w;
    }
    // The shown rows, group rows as "[holder]" and lines as "ordinal code quantity".
    static QStringList shown(frmSuDung &w)
    {
        const zxSheet &g = *w.grid();
        QStringList out;
        // Grid rows are 1-based. A row counts as a group row when its indent at column 1 equals
        // GroupLevel; any other indent is treated as a line.
        for (int r = 1; r <= g.rows(); ++r) {
            if (!g.rowVisible(r) || g.cellText(r, frmSuDung::ColVoucher) == "Tổng cộng:")
                continue;
            if (g.cellIndent(r, 1) == frmSuDung::GroupLevel)
                out << "[" + g.cellText(r, frmSuDung::ColCode) + "]";
            else
                out << g.cellText(r, frmSuDung::ColOrdinal) + " " + g.cellText(r, frmSuDung::ColCode) + " "
                        + g.cellText(r, frmSuDung::ColQuantity);
        }
        return out;
    }
    // Clicks at x = 5, on the radio's indicator, so the window must already be shown and sized.
    // The window argument is unused.
    static void choose(frmSuDung &w, QRadioButton *option)
    {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        Q_UNUSED(w);
    }
    QString room2;
};

// In use is 5 allocated - 2 recalled = 3, and the group row sums to 3. The other options show the
// 5 allocated and the 2 recalled.
TEST_P(UsageOverviewTest, InUseShowsWhatIsStillHeldPerOption)
{
    give(true, "1", 2, room, {{"GHE", 5}});
    give(false, "1", 2, room, {{"GHE", 2}});
    auto w = open();
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 GHE 3"}));
    // groupRowOf gives 0 when the holder has no group row, so a value above 0 is a real row.
    const int group = w->groupRowOf(room);
    ASSERT_GT(group, 0);
    EXPECT_EQ(w->grid()->cellValue(group, frmSuDung::ColQuantity), 3);

    // Shown at this size so the mouse clicks reach the radio buttons.
    w->resize(1300, 500);
    w->show();
    choose(*w, w->allocatedOption());
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 GHE 5"}));
    choose(*w, w->recalledOption());
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 GHE 2"}));
}

// MAY was allocated 1 and recalled 1, so it holds 0: its line is hidden and takes no ordinal,
// while GHE stays with ordinal 1.
TEST_P(UsageOverviewTest, GroupRowsShowWithHiddenLinesAndHideWithoutLines)
{
    give(true, "1", 2, room, {{"GHE", 2}, {"MAY", 1}});
    give(false, "1", 2, room, {{"MAY", 1}});
    give(true, "2", 2, room2, {{"BAN", 1}});
    auto w = open();
    // The line given back is hidden and uses no ordinal; the room keeps its group row.
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 GHE 2", "[Phòng 102]", "1 BAN 1"}));
    // Checked without a click, so load() is called explicitly to rebuild the grid.
    w->recalledOption()->setChecked(true);
    w->load();
    // Phòng 102 gave nothing back: its group row is there but hidden.
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 MAY 1"}));
    const int hidden = w->groupRowOf(room2);
    ASSERT_GT(hidden, 0);
    EXPECT_FALSE(w->grid()->rowVisible(hidden));
}

// Ordinals are given after sorting, so they run 1 to 4 in name order.
TEST_P(UsageOverviewTest, LinesComeByPersonThenNameInVietnameseOrder)
{
    addAsset(QStringLiteral("DEN"), QStringLiteral("Đèn bàn"), 5, {});
    addAsset(QStringLiteral("DAY"), QStringLiteral("Dây cáp"), 5, {});
    addAsset(QStringLiteral("BANG"), QStringLiteral("bảng từ"), 5, {});
    give(true, "1", 2, room, {{"GHE", 1}, {"DEN", 1}, {"DAY", 1}, {"BANG", 1}});
    auto w = open();
    // "Đ" after "D" and before "G", small letters among capitals: neither the order the lines were
    // written in nor that of the characters' codes.
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 BANG 1", "2 DAY 1", "3 DEN 1", "4 GHE 1"}));
}

// GHE 2 + BAN 1 gives the group row and the closing "Tổng cộng:" row 3. Row 2 is BAN because "Bàn"
// sorts before "Ghế". The group row has rowData 0, while a line row has positive rowData and the
// asset code as its key.
TEST_P(UsageOverviewTest, GroupRowLooksAndSums)
{
    give(true, "1", 2, room, {{"GHE", 2}, {"BAN", 1}});
    auto w = open();
    const zxSheet &g = *w->grid();
    const int group = w->groupRowOf(room);
    ASSERT_EQ(group, 1);
    EXPECT_TRUE(g.cellFont(group, frmSuDung::ColCode).bold());
    EXPECT_EQ(g.cellBackColor(group, frmSuDung::ColName), t->session.scheme.endColour);
    EXPECT_EQ(g.cellExtraIcon(group, frmSuDung::ColCode), 1005);
    EXPECT_EQ(g.cellMerge(group, frmSuDung::ColCode), 5);
    EXPECT_EQ(g.rowData(group), 0);
    EXPECT_EQ(g.cellIndent(2, 1), frmSuDung::LineLevel);
    EXPECT_EQ(g.rowKey(2), "BAN");
    EXPECT_GT(g.rowData(2), 0);
    EXPECT_EQ(g.cellValue(group, frmSuDung::ColQuantity), 3);
    EXPECT_EQ(g.cellText(g.rows(), frmSuDung::ColVoucher), "Tổng cộng:");
    EXPECT_EQ(g.cellValue(g.rows(), frmSuDung::ColQuantity), 3);
}

// Four snapshot rows: the room, GHE, the hidden MAY line and the total. The group shows 2 because
// MAY now holds 0.
TEST_P(UsageOverviewTest, PrintsTheHolderCaptionAcrossItsColumns)
{
    give(true, "1", 2, room, {{"GHE", 2}, {"MAY", 1}});
    give(false, "1", 2, room, {{"MAY", 1}});
    auto w = open();
    const GridSnapshot printed = GridSnapshot::fromSheet(*w->grid());
    ASSERT_EQ(printed.rows.size(), 4u); // the room, its two lines, the total
    const GridSnapshot::Cell *caption = printed.cell(0, frmSuDung::ColCode);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->formatted, "Phòng 101");
    EXPECT_EQ(caption->extraIcon, 1005);
    EXPECT_TRUE(caption->font.bold());
    EXPECT_EQ(printed.cell(0, frmSuDung::ColQuantity)->formatted, "2");
    // The line given back stays out of the print; the total row closes it.
    EXPECT_TRUE(printed.rows[1].visible);
    EXPECT_FALSE(printed.rows[2].visible);
    EXPECT_TRUE(printed.rows[3].total);
}

// The room node limits the list to Phòng 101. A code typed in lower case and confirmed with Return
// lists every holder of GHE, ignoring the node. A name filter of "ch" then matches nothing.
TEST_P(UsageOverviewTest, TreeHolderNarrowsButACodeListsEveryHolder)
{
    give(true, "1", 2, room, {{"GHE", 2}, {"BAN", 1}});
    give(true, "2", 2, room2, {{"GHE", 4}});
    auto w = open(TreeMode::Room, room);
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 BAN 1", "2 GHE 2"}));
    w->resize(1300, 500);
    w->show();
    // Lets the show take effect before the code box takes focus.
    QApplication::processEvents();
    w->codeBox()->setFocus();
    QTest::keyClicks(w->codeBox(), "ghe");
    QTest::keyClick(w->codeBox(), Qt::Key_Return);
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 GHE 2", "[Phòng 102]", "1 GHE 4"}));
    w->codeBox()->clear();
    QTest::keyClicks(w->nameBox(), "ch");
    w->load();
    EXPECT_TRUE(shown(*w).isEmpty()); // no room holds a name with "ch"
}

// Changes to the session made after opening are read again when Return is pressed in the code box.
// Node "^" on the Store tree lists both rooms.
TEST_P(UsageOverviewTest, FollowsTheNodeChosenAfterItOpened)
{
    give(true, "1", 2, room, {{"BAN", 1}});
    give(true, "2", 2, room2, {{"GHE", 4}});
    auto w = open(TreeMode::Room, room);
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 BAN 1"}));
    w->resize(1300, 500);
    w->show();
    QApplication::processEvents();
    struct Step {
        TreeMode tree;
        QString node;
        QStringList rows;
    };
    const Step steps[] = {
        {TreeMode::Room, room2, {"[Phòng 102]", "1 GHE 4"}},
        {TreeMode::Store, QStringLiteral("^"), {"[Phòng 101]", "1 BAN 1", "[Phòng 102]", "1 GHE 4"}},
        {TreeMode::Room, room, {"[Phòng 101]", "1 BAN 1"}},
    };
    // Each step rewrites the session and reloads through the code box's Return.
    for (const Step &step : steps) {
        t->session.treeMode = step.tree;
        t->session.nodeId = step.node;
        QTest::keyClick(w->codeBox(), Qt::Key_Return);
        EXPECT_EQ(shown(*w), step.rows) << step.node.toStdString();
    }
}

TEST_P(UsageOverviewTest, RoomsShowTheirWholePath)
{
    // A building (parent 0) and a second "Phòng 101" under it; max(id) reads each new id. Only the
    // nested room gets ", Nhà A" added to its name.
    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Nhà A', 0, 0, 4)"));
    const QString building = t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, 'Phòng 101', 0, 0, 4)"),
            {building});
    const QString upstairs = t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
    give(true, "1", 2, room, {{"BAN", 1}});
    give(true, "2", 2, upstairs, {{"GHE", 4}});
    auto w = open();
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 BAN 1", "[Phòng 101, Nhà A]", "1 GHE 4"}));
}

// The shown command-bar band carries this exact caption.
TEST_P(UsageOverviewTest, BandCaption)
{
    auto w = open();
    EXPECT_EQ(w->commandBar()->bandCaption(w->commandBar()->shownBand()), QStringLiteral("Danh sách kho vat tu"));
}

// The kind-0 voucher to the staff unit gets no group row (groupRowOf is 0). Filtering by GHE,
// which only that unit holds, leaves the list empty.
TEST_P(UsageOverviewTest, StaffTreeVouchersAreNeverShown)
{
    give(true, "1", 0, unit, {{"GHE", 2}});
    give(true, "2", 2, room, {{"BAN", 1}});
    auto w = open();
    EXPECT_EQ(shown(*w), (QStringList{"[Phòng 101]", "1 BAN 1"}));
    EXPECT_EQ(w->groupRowOf(unit), 0);
    w->codeBox()->setText("GHE");
    w->load();
    EXPECT_TRUE(shown(*w).isEmpty());
}

QLTS_ON_ALL_BACKENDS(UsageOverviewTest);

} // namespace qlts::test
