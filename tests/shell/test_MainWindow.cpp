// The main window: its navigation trees, the current node, the node menu, the unit operations,
// pending moves, the year box, the groups, the tabs and the caption.
#include "EditedList.h"
#include "data/ConfigStore.h"
#include "data/SampleData.h"
#include "grid/zxCmdBar.h"
#include "shell/CommandCenter.h"
#include "shell/MainCommands.h"
#include "shell/NavigationTree.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qlts;
using namespace qlts::test;

namespace {

// Fixture for the main window tests: the helpers write rows straight into the test database
// through the session t, and main() builds a window that reads them. QLTS_ON_ALL_BACKENDS at the
// end runs every TEST_P here once per backend.
class MainWindowTest : public DbTest {
protected:
    // Inserts an organisation row with luu = 0 and returns MAX(id) as its id, which assumes ids
    // only grow. A luu of 1 hides the unit from its tree, as TreesShowTheirOwnUnitsInOrder shows.
    // Parent 0 is the top level. kind fills loai: these tests use 1 for stores, 2 for staff units
    // and 4 for rooms.
    int unit(const QString &name, int kind, int parent = 0, int order = 1)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, ?, ?, 0, ?)"),
                {parent, name, order, kind});
        return t->scalar(QStringLiteral("SELECT MAX(id) FROM udeTochuc")).toInt();
    }
    // The asset code doubles as its name, and the unit id is stored as text in MaDV. A non-empty
    // parentAsset goes into MaCT and makes the row a component of that asset, and the store tree
    // leaves components out of its counts.
    void asset(const QString &code, int unitId, const QString &parentAsset = {})
    {
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV, MaCT) VALUES (?, ?, ?, ?)"),
                {code, code, QString::number(unitId), parentAsset});
    }
    // Adds a staff record whose code doubles as its name, held by unitId through MaDV as text.
    void staff(const QString &code, int unitId)
    {
        t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV) VALUES (?, ?, ?)"),
                {code, code, QString::number(unitId)});
    }
    // The lowest-numbered store unit (loai = 1). Tests hang their store units under it so that
    // they sit in the store branch.
    int storeRoot() { return t->scalar(QStringLiteral("SELECT MIN(id) FROM udeTochuc WHERE loai = 1")).toInt(); }
    // Only the code is bound. The table and field names are pasted into the SQL, so callers pass
    // fixed names only.
    QString madvOf(const QString &table, const QString &codeField, const QString &code)
    {
        return t
            ->scalar(QStringLiteral("SELECT MaDV FROM ") + table + QStringLiteral(" WHERE ") + codeField
                         + QStringLiteral(" = ?"),
                     {code})
            .toString();
    }
    // The clerk clicks a unit's node, then asks to delete it and answers Yes.
    void removeByClick(NavigationTree *tree, QTreeWidgetItem *node)
    {
        // Scrolling first keeps the node's rectangle inside the viewport, so the click lands on
        // it.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        // A failed ASSERT here returns from this helper only, so removeUnit is not called and the
        // caller goes on to its own checks.
        ASSERT_EQ(tree->selectedNode(), node);
        // Clearing first means the caller's texts() check sees only what the removal showed. The
        // queued Yes answers the removal's confirmation question if one is asked.
        t->messages->clear();
        t->messages->answerYes();
        m_main->removeUnit();
    }
    // A fresh main window on what the database holds now.
    zxMain &main()
    {
        // Each call destroys the previous window and builds a new one, so its trees show rows
        // inserted since the last call.
        m_main = std::make_unique<zxMain>();
        return *m_main;
    }
    // Selects the node and then calls chooseNode, the step a click would trigger, so the session's
    // current-node fields are set. If the unit is not in the tree, the ASSERT returns from the
    // helper without choosing anything.
    void choose(TreeMode mode, int unitId)
    {
        NavigationTree *tree = m_main->tree(mode);
        QTreeWidgetItem *node = tree->findUnit(unitId);
        ASSERT_NE(node, nullptr);
        tree->selectNode(node);
        m_main->chooseNode(tree, node);
    }
    // Counts audit rows whose NoiDung equals text exactly. The removal tests use it for the "Xóa
    // nút: " line that names the removed node.
    int logLines(const QString &text)
    {
        return t->count(QStringLiteral("udeGiamSat"), QStringLiteral("NoiDung = ?"), {text});
    }

    // The window goes first, while the session and database that DbTest tears down still exist.
    void TearDown() override
    {
        m_main.reset();
        DbTest::TearDown();
    }
    // Owned window. Each main() replaces it, and TearDown resets it.
    std::unique_ptr<zxMain> m_main;
};

// Kho A shows (2) from TS01 and TS02. TS03 names TS01 as its parent asset, so it is a component
// and is not counted.
TEST_P(MainWindowTest, StoreTreeCountsAssetsWithoutComponents)
{
    const int id = unit(QStringLiteral("Kho A"), 1, storeRoot());
    asset(QStringLiteral("TS01"), id);
    asset(QStringLiteral("TS02"), id);
    asset(QStringLiteral("TS03"), id, QStringLiteral("TS01"));
    // Giving TS02 the category LO02 puts it under the category node keyed by that code, which then
    // shows (1).
    t->exec(QStringLiteral("UPDATE udeVatTu SET MaLoai = 'LO02' WHERE MaVt = 'TS02'"));
    NavigationTree *tree = main().tree(TreeMode::Store);
    EXPECT_EQ(zxTreeView::nodeText(tree->findUnit(id)), QStringLiteral("Kho A (2)"));
    EXPECT_EQ(zxTreeView::nodeText(tree->findNode(QStringLiteral("^"))), QStringLiteral("Kho vật tư thiết bị"));
    EXPECT_EQ(zxTreeView::nodeText(tree->findNode(QStringLiteral("LO"))), QStringLiteral("*Chưa phân loại (2)"));
    EXPECT_EQ(zxTreeView::nodeText(tree->findNode(QStringLiteral("LO02"))), QStringLiteral("Thiết bị văn phòng (1)"));
    // The store branch holds the unit under its top-level unit; the category branch comes second.
    EXPECT_EQ(tree->findUnit(id)->parent(), tree->findUnit(storeRoot()));
    // Only two top-level items: the store root keyed "^" and the category branch keyed "^LO".
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(zxTreeView::nodeKey(tree->topLevelItem(1)), QStringLiteral("^LO"));
}

TEST_P(MainWindowTest, TreesShowTheirOwnUnitsInOrder)
{
    // Phòng B is inserted first but with stt 3, and Phòng A with stt 2. The expected order after
    // the seed's room unit is A then B, so children follow stt and not insertion order.
    const int second = unit(QStringLiteral("Phòng B"), 4, 0, 3);
    const int first = unit(QStringLiteral("Phòng A"), 4, 0, 2);
    const int hidden = unit(QStringLiteral("Phòng cũ"), 4, 0, 4);
    // Setting luu = 1 is what hides this unit: findUnit must return null for it below.
    t->exec(QStringLiteral("UPDATE udeTochuc SET luu = 1 WHERE id = ?"), {hidden});
    NavigationTree *rooms = main().tree(TreeMode::Room);
    QTreeWidgetItem *root = rooms->findNode(QStringLiteral("^"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(zxTreeView::nodeText(root), QStringLiteral("Hệ thống phòng học"));
    ASSERT_EQ(root->childCount(), 3); // the seed's room unit, then A and B
    EXPECT_EQ(zxTreeView::nodeKey(root->child(1)), QString::number(first));
    EXPECT_EQ(zxTreeView::nodeKey(root->child(2)), QString::number(second));
    // A unit node carries its id three ways: as text in the key, as an int in the data, and with
    // tag "0".
    EXPECT_EQ(zxTreeView::nodeTag(root->child(1)), QStringLiteral("0"));
    EXPECT_EQ(zxTreeView::nodeData(root->child(1)), first);
    EXPECT_EQ(rooms->findUnit(hidden), nullptr);
    // A room unit does not appear in the staff tree: each tree lists only units of its own loai.
    EXPECT_EQ(m_main->tree(TreeMode::Staff)->findUnit(first), nullptr);
    EXPECT_EQ(zxTreeView::nodeText(m_main->tree(TreeMode::Staff)->findNode(QStringLiteral("^"))),
              QStringLiteral("Hồ sơ cán bộ - giảng viên "));
}

// Checks the session fields that chooseNode fills, first for a store unit, then for a staff unit,
// then for roots and a category.
TEST_P(MainWindowTest, ChoosingANodeSetsTheCurrentNode)
{
    const int store = unit(QStringLiteral("Kho B"), 1, storeRoot());
    const int staffUnit = unit(QStringLiteral("Phòng Tài vụ"), 2);
    main();
    Session &s = t->session;
    choose(TreeMode::Store, store);
    EXPECT_EQ(s.treeMode, TreeMode::Store);
    EXPECT_EQ(s.nodeId, QString::number(store));
    // Kho B hangs under storeRoot, so the top-level unit recorded for it is storeRoot. The store
    // name below carries a trailing space that the staff name does not.
    EXPECT_EQ(s.storeRootId, QString::number(storeRoot()));
    EXPECT_EQ(s.nodeName, QStringLiteral("Kho B "));
    EXPECT_EQ(s.nodeFlag, 0);

    choose(TreeMode::Staff, staffUnit);
    EXPECT_EQ(s.treeMode, TreeMode::Staff);
    EXPECT_EQ(s.nodeId, QString::number(staffUnit));
    // Choosing a staff node clears the store root left by the store choice above.
    EXPECT_TRUE(s.storeRootId.isEmpty());
    EXPECT_EQ(s.nodeName, QStringLiteral("Phòng Tài vụ"));

    struct RootCase {
        TreeMode mode;
        QString key, nodeId;
    };
    // Nodes that are not units give their key as nodeId, except the staff root, which gives "0".
    // The last case leaves the staff root as the current node, hence the name checked after the
    // loop.
    for (const RootCase &c : {RootCase{TreeMode::Store, QStringLiteral("^"), QStringLiteral("^")},
                              RootCase{TreeMode::Store, QStringLiteral("LO01"), QStringLiteral("LO01")},
                              RootCase{TreeMode::Staff, QStringLiteral("^"), QStringLiteral("0")}}) {
        NavigationTree *tree = m_main->tree(c.mode);
        m_main->chooseNode(tree, tree->findNode(c.key));
        EXPECT_EQ(s.nodeId, c.nodeId) << c.key.toStdString();
    }
    EXPECT_EQ(s.nodeName, QStringLiteral("Hồ sơ cán bộ - giảng viên "));
}

// nodeMenuStates is static. It maps tool keys to a ToolState from the tree mode and node key
// alone, without a window or database. tc_thu is expected to match tc_cap, and tcedit to match
// tcremove, so each pair shares one column.
TEST_P(MainWindowTest, NodeMenuStatesFollowTreeAndNode)
{
    using S = zxMain::ToolState;
    struct Case {
        TreeMode mode;
        QString key;
        S tb, cap, remove, list, add;
    };
    // "7" stands for an ordinary unit node in the non-store trees, and storeUnitKey(1, 5) builds a
    // store unit key. Category nodes only enable the list. The store root and the category branch
    // only allow new. The staff and room roots hide tc_tb, while the training root merely disables
    // it.
    const QList<Case> cases = {
        {TreeMode::Store, QStringLiteral("LO01"), S::Off, S::Off, S::Off, S::On, S::Off},
        {TreeMode::Store, QStringLiteral("LO"), S::Off, S::Off, S::Off, S::On, S::Off},
        {TreeMode::Store, QStringLiteral("^"), S::Off, S::Off, S::Off, S::Off, S::On},
        {TreeMode::Store, QStringLiteral("^LO"), S::Off, S::Off, S::Off, S::Off, S::On},
        {TreeMode::Store, storeUnitKey(1, 5), S::Off, S::Off, S::On, S::On, S::On},
        {TreeMode::Staff, QStringLiteral("^"), S::Hidden, S::On, S::Off, S::On, S::On},
        {TreeMode::Staff, QStringLiteral("7"), S::On, S::On, S::On, S::On, S::On},
        {TreeMode::Training, QStringLiteral("^"), S::Off, S::On, S::Off, S::On, S::On},
        {TreeMode::Training, QStringLiteral("7"), S::On, S::On, S::On, S::On, S::On},
        {TreeMode::Room, QStringLiteral("^"), S::Hidden, S::On, S::Off, S::Off, S::On},
        {TreeMode::Room, QStringLiteral("7"), S::On, S::On, S::On, S::Off, S::On},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((treeModeName(c.mode) + QLatin1Char(' ') + c.key).toStdString());
        const auto states = zxMain::nodeMenuStates(c.mode, c.key);
        EXPECT_EQ(states.value(QStringLiteral("tc_tb")), c.tb);
        EXPECT_EQ(states.value(QStringLiteral("tc_cap")), c.cap);
        EXPECT_EQ(states.value(QStringLiteral("tc_thu")), c.cap);
        EXPECT_EQ(states.value(QStringLiteral("tcremove")), c.remove);
        EXPECT_EQ(states.value(QStringLiteral("tcedit")), c.remove);
        EXPECT_EQ(states.value(QStringLiteral("zxlist")), c.list);
        EXPECT_EQ(states.value(QStringLiteral("tcnew")), c.add);
    }
}

// The parent has a child unit and holds an asset. The refusal message is the only text shown, and
// both units, the asset and the tree node all remain.
TEST_P(MainWindowTest, RemovingAUnitWithChildrenIsRefused)
{
    const int parent = unit(QStringLiteral("Kho cha"), 1, storeRoot());
    const int child = unit(QStringLiteral("Kho con"), 1, parent);
    asset(QStringLiteral("TS01"), parent);
    main();
    choose(TreeMode::Store, parent);
    m_main->removeUnit();
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Phải xoá các nhóm con")});
    EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id IN (?, ?)"), {parent, child}), 2);
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 1);
    EXPECT_NE(m_main->tree(TreeMode::Store)->findUnit(parent), nullptr);
}

// A unit whose assets or staff a voucher, repair or disposal line names keeps them: deleting them
// would leave those lines naming records that no longer exist.
TEST_P(MainWindowTest, RemovingAUnitWhoseRecordsLinesNameIsRefused)
{
    // Three lines name this store's assets: TS01 on the voucher line, and TS02 on both the repair
    // line and the disposal line.
    const int store = unit(QStringLiteral("Kho A"), 1, storeRoot());
    asset(QStringLiteral("TS01"), store);
    asset(QStringLiteral("TS02"), store);
    // The voucher header names the staff unit and its line names NV01. The expected message counts
    // that as 1 line, not one for the unit and one for the staff member.
    const int staffUnit = unit(QStringLiteral("Tổ Toán"), 2);
    staff(QStringLiteral("NV01"), staffUnit);
    t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES ('1/CP', ?, 1, 0, ?)"),
            {QDate(2024, 1, 2), QString::number(staffUnit)});
    const int voucher = t->scalar(QStringLiteral("SELECT MAX(ID) FROM udeCapPhat")).toInt();
    t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN) VALUES (?, 'TS01', 1, 'NV01')"),
            {voucher});
    t->exec(QStringLiteral("INSERT INTO udeSua (IDCP, MaVT, NgayCT) VALUES (0, 'TS02', ?)"), {QDate(2024, 3, 1)});
    t->exec(QStringLiteral("INSERT INTO udeThanhLyCT (IDTL, MaVT, SoLuong) VALUES (1, 'TS02', 1)"));
    main();
    // The window is shown so that removeByClick's mouse click reaches a visible viewport.
    m_main->show();
    struct Case {
        TreeMode mode;
        int id;
        QString message;
    };
    const QList<Case> cases = {
        {TreeMode::Store, store,
         QStringLiteral("Không thể xoá nhóm này: 3 dòng phiếu cấp phát, thu hồi, sửa chữa hoặc thanh lý ghi tài sản "
                        "của nhóm")},
        {TreeMode::Staff, staffUnit,
         QStringLiteral("Không thể xoá nhóm này: 1 dòng phiếu cấp phát, thu hồi, sửa chữa hoặc thanh lý ghi nhóm "
                        "này hoặc nhân viên của nhóm")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(treeModeName(c.mode).toStdString());
        NavigationTree *tree = m_main->tree(c.mode);
        // Brings the tree's page forward in the group box, store at index 0 and staff at 1, so the
        // node can be clicked.
        m_main->groupMenu()->setCurrentIndex(c.mode == TreeMode::Store ? 0 : 1);
        QTreeWidgetItem *node = tree->findUnit(c.id);
        ASSERT_NE(node, nullptr);
        removeByClick(tree, node);
        EXPECT_EQ(t->messages->texts(), QStringList{c.message});
        EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {c.id}), 1);
        EXPECT_NE(tree->findUnit(c.id), nullptr);
        // The refusal comes before any question, so the Yes queued by removeByClick is left
        // unused. Dropping it keeps it from answering in the next case.
        t->messages->answers.clear();
    }
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), 2);
    EXPECT_EQ(t->count(QStringLiteral("udeHoSoGV"), QStringLiteral("MaHS = 'NV01'")), 1);
}

// On the sample school as the program makes it: a room that vouchers were made out to stays, and
// the clerk is told how many lines name it.
TEST_P(MainWindowTest, RemovingARoomThatVouchersNameIsRefusedWithTheirCount)
{
    // Fills the database with the school-sized sample, so the room and its vouchers come from the
    // sample code rather than from hand-made rows.
    auto filled = fillSampleData(t->db(), {sampleShape(SampleSize::School), 1, {}, {}});
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    const int room =
        t->scalar(QStringLiteral("SELECT id FROM udeTochuc WHERE loai = 4 AND tendv = 'Phòng D208'")).toInt();
    ASSERT_GT(room, 0);
    const QString holder = QString::number(room);
    // The expected count adds voucher lines and repair lines whose header is a Loai 2 voucher made
    // out to the room through MaDV. The message must show exactly this sum.
    const int lines =
        t->scalar(QStringLiteral("SELECT count(*) FROM udeCapPhatCT l INNER JOIN udeCapPhat h ON l.MaCP = h.ID "
                                 "WHERE h.Loai = 2 AND h.MaDV = ?"),
                  {holder})
            .toInt()
        + t->scalar(QStringLiteral("SELECT count(*) FROM udeSua s INNER JOIN udeCapPhat h ON s.IDCP = h.ID "
                                   "WHERE h.Loai = 2 AND h.MaDV = ?"),
                    {holder})
              .toInt();
    ASSERT_GT(lines, 0);
    // Vouchers made out to the room, counted beforehand to prove that the refusal removed none of
    // them.
    const int vouchers = t->count(QStringLiteral("udeCapPhat"), QStringLiteral("MaDV = ?"), {holder});

    main();
    m_main->show();
    NavigationTree *tree = m_main->tree(TreeMode::Room);
    // Selects the room tree's page by widget rather than by index.
    m_main->groupMenu()->setCurrentWidget(tree);
    QTreeWidgetItem *node = tree->findUnit(room);
    ASSERT_NE(node, nullptr);
    removeByClick(tree, node);
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Không thể xoá nhóm này: %1 dòng phiếu cấp phát, thu hồi, sửa chữa hoặc thanh "
                                         "lý ghi phòng này")
                              .arg(lines)});
    EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {room}), 1);
    EXPECT_EQ(t->count(QStringLiteral("udeCapPhat"), QStringLiteral("MaDV = ?"), {holder}), vouchers);
    EXPECT_NE(tree->findUnit(room), nullptr);
}

// Closing the program asks each window holding unsaved rows; a Cancel keeps the program open and
// the windows after it unasked.
TEST_P(MainWindowTest, ClosingTheProgramAsksEachWindowWithChanges)
{
    // EditedList windows report unsaved rows and count their saves in the passed integers. Which
    // window is asked first is not checked, so only the total of saves is.
    main();
    int firstSaves = 0, secondSaves = 0;
    m_main->showChild(new EditedList(firstSaves));
    m_main->showChild(new EditedList(secondSaves));
    const QString ask = QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?");
    // A Cancel on the first question stops the close: close() returns false, no second question is
    // asked, and both windows stay open.
    t->messages->answer(AnswerCancel);
    EXPECT_FALSE(m_main->close());
    EXPECT_EQ(t->messages->texts(), QStringList{ask});
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 2);

    t->messages->clear();
    // Yes saves one window and No discards the other. Both questions are asked, exactly one save
    // happens, and every subwindow is gone.
    t->messages->answerYes();
    t->messages->answerNo();
    EXPECT_TRUE(m_main->close());
    EXPECT_EQ(t->messages->texts(), (QStringList{ask, ask}));
    EXPECT_EQ(firstSaves + secondSaves, 1);
    EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty());
}

// The same unit holds both an asset and a staff record. Only what the unit's own kind holds is
// deleted: a store takes its assets, a staff unit takes its staff, and a room takes neither, so
// its question is only the plain confirmation.
TEST_P(MainWindowTest, RemovingALeafUnitDeletesWhatItHolds)
{
    struct Case {
        TreeMode mode;
        int kind;
        bool answer;
        int assetsLeft, staffLeft;
        QString question;
    };
    // The question names what goes with the unit and how many.
    const QString sure = QStringLiteral("Chắc chắn xoá nhóm này?");
    const QString assets = QStringLiteral("Xoá nhóm sẽ xoá toàn bộ 1 tài sản trong nhóm đó\n") + sure;
    const QList<Case> cases = {
        {TreeMode::Store, 1, true, 0, 1, assets},
        {TreeMode::Staff, 2, true, 1, 0, QStringLiteral("Xoá nhóm sẽ xoá toàn bộ 1 nhân viên trong nhóm đó\n") + sure},
        {TreeMode::Room, 4, true, 1, 1, sure},
        {TreeMode::Store, 1, false, 1, 1, assets},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (treeModeName(c.mode) + (c.answer ? QStringLiteral(" yes") : QStringLiteral(" no"))).toStdString());
        // Each case starts from empty asset, audit and staff tables. The staff row '0000000' is
        // kept, so the counts below cover only TS01 and NV01.
        t->exec(QStringLiteral("DELETE FROM udeVatTu"));
        t->exec(QStringLiteral("DELETE FROM udeHoSoGV WHERE MaHS <> '0000000'"));
        t->exec(QStringLiteral("DELETE FROM udeGiamSat"));
        // A store unit is put under storeRoot so that it sits in the store branch. The other kinds
        // go at the top level.
        const int id = unit(QStringLiteral("Đơn vị lá"), c.kind, c.kind == 1 ? storeRoot() : 0);
        asset(QStringLiteral("TS01"), id);
        staff(QStringLiteral("NV01"), id);
        main();
        choose(c.mode, id);
        // The caption is read before removal because the node no longer exists afterwards, and the
        // audit line must quote it.
        const QString caption = zxTreeView::nodeText(m_main->tree(c.mode)->findUnit(id));
        t->messages->clear();
        t->messages->answer(c.answer ? AnswerYes : AnswerNo);
        m_main->removeUnit();
        EXPECT_EQ(t->messages->texts(), QStringList{c.question});
        EXPECT_EQ(t->count(QStringLiteral("udeTochuc"), QStringLiteral("id = ?"), {id}), c.answer ? 0 : 1);
        EXPECT_EQ(t->count(QStringLiteral("udeVatTu")), c.assetsLeft);
        EXPECT_EQ(t->count(QStringLiteral("udeHoSoGV"), QStringLiteral("MaHS = 'NV01'")), c.staffLeft);
        EXPECT_EQ(logLines(QStringLiteral("Xóa nút: ") + caption), c.answer ? 1 : 0);
        EXPECT_EQ(m_main->tree(c.mode)->findUnit(id) == nullptr, c.answer);
        // With No the unit stays, so it is deleted by hand and the table is left as the Yes cases
        // leave it.
        if (!c.answer)
            t->exec(QStringLiteral("DELETE FROM udeTochuc WHERE id = ?"), {id});
    }
}

// A > B > C form a chain under storeRoot, and Kho riêng is a separate top-level store. Moves into
// the group itself or into one of its descendants are refused with a message before any question,
// and the parent stays unchanged.
TEST_P(MainWindowTest, MovingStoreGroups)
{
    const int a = unit(QStringLiteral("A"), 1, storeRoot());
    const int b = unit(QStringLiteral("B"), 1, a);
    const int c = unit(QStringLiteral("C"), 1, b);
    const int other = unit(QStringLiteral("Kho riêng"), 1);
    NavigationTree *tree = main().tree(TreeMode::Store);
    auto parentOf = [&](int id) {
        return t->scalar(QStringLiteral("SELECT macha FROM udeTochuc WHERE id = ?"), {id}).toInt();
    };

    m_main->moveStoreGroup(tree->findUnit(a), tree->findUnit(a));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không cần thiết chuyển một nhóm vào trong chính nó!"));
    m_main->moveStoreGroup(tree->findUnit(a), tree->findUnit(c));
    EXPECT_EQ(t->messages->last(), QStringLiteral("Không thể chuyển một nhóm vào trong nhóm con của nó!"));
    EXPECT_EQ(parentOf(a), storeRoot());

    t->messages->clear();
    t->messages->answerNo();
    // No leaves B under A. The same move with Yes then reparents B in the table and in the tree,
    // and selects the moved node.
    m_main->moveStoreGroup(tree->findUnit(b), tree->findUnit(other));
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chắc chắn chuyển nhóm đã chọn vào đây ?")});
    EXPECT_EQ(parentOf(b), a);

    t->messages->answerYes();
    m_main->moveStoreGroup(tree->findUnit(b), tree->findUnit(other));
    EXPECT_EQ(parentOf(b), other);
    QTreeWidgetItem *moved = tree->findUnit(b);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->parent(), tree->findUnit(other));
    EXPECT_EQ(tree->selectedNode(), moved);
    // The moved group and its children now carry their new top-level unit.
    EXPECT_EQ(zxTreeView::nodeKey(tree->findUnit(c)), storeUnitKey(other, c));

    // The category branch takes no groups.
    t->messages->clear();
    // A drop on a category node asks nothing and changes nothing.
    m_main->moveStoreGroup(tree->findUnit(c), tree->findNode(QStringLiteral("LO01")));
    EXPECT_TRUE(t->messages->shown.isEmpty());
    EXPECT_EQ(parentOf(c), b);

    // A drop on the root takes a group back to the top level, where it heads its own branch.
    t->messages->answerYes();
    // After a drop on the root, macha becomes 0 and C is its own top-level unit, so its key pairs
    // C with itself.
    m_main->moveStoreGroup(tree->findUnit(c), tree->findNode(QStringLiteral("^")));
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chắc chắn chuyển nhóm đã chọn vào đây ?")});
    EXPECT_EQ(parentOf(c), 0);
    ASSERT_NE(tree->findUnit(c), nullptr);
    EXPECT_EQ(tree->findUnit(c)->parent(), tree->findNode(QStringLiteral("^")));
    EXPECT_EQ(zxTreeView::nodeKey(tree->findUnit(c)), storeUnitKey(c, c));
}

// beginMove stores the codes in session.pendingMoves and gives the store tree a WhatsThis cursor.
// Choosing a unit that can take them then asks for confirmation.
TEST_P(MainWindowTest, PendingMovesWaitForAYes)
{
    const int from = unit(QStringLiteral("Kho 1"), 1, storeRoot());
    const int to = unit(QStringLiteral("Kho 2"), 1, storeRoot());
    const int staffUnit = unit(QStringLiteral("Tổ Toán"), 2);
    asset(QStringLiteral("TS01"), from);
    asset(QStringLiteral("TS02"), from);
    main().beginMove(Session::MoveKind::Assets, {QStringLiteral("TS01"), QStringLiteral("TS02")});

    // A staff unit or a category takes no assets: nothing is asked.
    choose(TreeMode::Staff, staffUnit);
    // Neither the staff unit nor the LO01 category can take assets, so nothing is asked and the
    // moves stay pending.
    m_main->chooseNode(m_main->tree(TreeMode::Store), m_main->tree(TreeMode::Store)->findNode(QStringLiteral("LO01")));
    EXPECT_TRUE(t->messages->shown.isEmpty());

    // With No, both codes stay pending, TS01 keeps its old MaDV and the cursor stays.
    t->messages->answerNo();
    choose(TreeMode::Store, to);
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Chắc chắn chuyển vào nhóm: Kho 2 ")});
    EXPECT_EQ(t->session.pendingMoves.size(), 2);
    EXPECT_EQ(madvOf(QStringLiteral("udeVatTu"), QStringLiteral("MaVt"), QStringLiteral("TS01")),
              QString::number(from));
    EXPECT_EQ(m_main->tree(TreeMode::Store)->viewport()->cursor().shape(), Qt::WhatsThisCursor);

    // With Yes, both assets get the target's id in MaDV, the list empties, the cursor is restored
    // and the target's count reads (2).
    t->messages->answerYes();
    choose(TreeMode::Store, to);
    EXPECT_TRUE(t->session.pendingMoves.isEmpty());
    EXPECT_EQ(madvOf(QStringLiteral("udeVatTu"), QStringLiteral("MaVt"), QStringLiteral("TS01")), QString::number(to));
    EXPECT_EQ(madvOf(QStringLiteral("udeVatTu"), QStringLiteral("MaVt"), QStringLiteral("TS02")), QString::number(to));
    EXPECT_EQ(zxTreeView::nodeText(m_main->tree(TreeMode::Store)->findUnit(to)), QStringLiteral("Kho 2 (2)"));
    EXPECT_NE(m_main->tree(TreeMode::Store)->viewport()->cursor().shape(), Qt::WhatsThisCursor);

    // Staff move into a staff unit.
    staff(QStringLiteral("NV01"), 0);
    m_main->beginMove(Session::MoveKind::Staff, {QStringLiteral("NV01")});
    t->messages->answerYes();
    choose(TreeMode::Staff, staffUnit);
    EXPECT_EQ(madvOf(QStringLiteral("udeHoSoGV"), QStringLiteral("MaHS"), QStringLiteral("NV01")),
              QString::number(staffUnit));
    EXPECT_TRUE(t->session.pendingMoves.isEmpty());
}

TEST_P(MainWindowTest, AddingUnits)
{
    const int staffUnit = unit(QStringLiteral("Khoa Toán"), 2);
    // With stt 40 this staff unit holds the highest stt in the table, so a new top-level store
    // unit must get 41 even though it is of another kind.
    t->exec(QStringLiteral("UPDATE udeTochuc SET stt = 40 WHERE id = ?"), {staffUnit});
    main();
    NavigationTree *store = m_main->tree(TreeMode::Store);

    // Under the store root: at the top, numbered after every unit of the table.
    store->selectNode(store->findNode(QStringLiteral("^")));
    m_main->chooseNode(store, store->findNode(QStringLiteral("^")));
    // type() queues the text the input prompt will return, and prompts records the question asked.
    t->messages->type(QStringLiteral("Kho mới"));
    m_main->addUnit();
    const int id = t->scalar(QStringLiteral("SELECT MAX(id) FROM udeTochuc")).toInt();
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT macha FROM udeTochuc WHERE id = ?"), {id}).toInt(), 0);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT stt FROM udeTochuc WHERE id = ?"), {id}).toInt(), 41);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT loai FROM udeTochuc WHERE id = ?"), {id}).toInt(), 1);
    EXPECT_EQ(t->messages->prompts, QStringList{QStringLiteral("Nhập tên bộ phận mới:")});
    QTreeWidgetItem *added = store->findNode(storeUnitKey(id, id));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(zxTreeView::nodeText(added), QStringLiteral("Kho mới (0)"));
    EXPECT_EQ(store->selectedNode(), added);
    // A new top-level store unit becomes the current node and is its own store root.
    EXPECT_EQ(t->session.nodeId, QString::number(id));
    EXPECT_EQ(t->session.storeRootId, QString::number(id));

    // Under a staff unit.
    choose(TreeMode::Staff, staffUnit);
    t->messages->type(QStringLiteral("Bộ môn Đại số"));
    m_main->addUnit();
    const int sub = t->scalar(QStringLiteral("SELECT MAX(id) FROM udeTochuc")).toInt();
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT macha FROM udeTochuc WHERE id = ?"), {sub}).toInt(), staffUnit);
    // The first child of a staff unit is numbered 1, counted among that parent's children only.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT stt FROM udeTochuc WHERE id = ?"), {sub}).toInt(), 1);
    EXPECT_EQ(m_main->tree(TreeMode::Staff)->findNode(QString::number(sub))->parent(),
              m_main->tree(TreeMode::Staff)->findUnit(staffUnit));

    // An empty answer adds nothing.
    const int before = t->count(QStringLiteral("udeTochuc"));
    // An answer of only spaces counts as empty, and no row is added.
    t->messages->type(QStringLiteral("   "));
    m_main->addUnit();
    EXPECT_EQ(t->count(QStringLiteral("udeTochuc")), before);
}

TEST_P(MainWindowTest, FrameYearBoxGroupsAndCaption)
{
    zxMain &m = main();
    // The caption is the session's appTitle followed by a fixed suffix.
    EXPECT_EQ(m.windowTitle(), t->session.appTitle + QStringLiteral(" . . : : kyb@ZEMO 3.3 : : . . "));
    EXPECT_EQ(m.backgroundTexts().last(), QStringLiteral("Quản trị hệ thống: ADMIN"));

    QComboBox *years = m.yearBox();
    // Item 0, "Tất cả", carries 2000 as its data, and each later item is one year from 2001
    // through the current year, hence 1 + current year − 2000 items.
    EXPECT_EQ(years->count(), 1 + QDate::currentDate().year() - 2000);
    EXPECT_EQ(years->itemText(0), QStringLiteral("Tất cả"));
    EXPECT_EQ(years->itemData(0).toInt(), 2000);
    EXPECT_EQ(years->itemText(1), QStringLiteral("2001"));
    EXPECT_EQ(years->currentIndex(), 0);
    // Choosing an item copies its data into session.yearBox.
    years->setCurrentIndex(years->findData(2005));
    EXPECT_EQ(t->session.yearBox, 2005);

    QToolBox *groups = m.groupMenu();
    ASSERT_EQ(groups->count(), 4);
    const QStringList captions = {QStringLiteral("Kho tài sản"), QStringLiteral("Tổ chức - Cán bộ"),
                                  QStringLiteral("Cá nhân khác"), QStringLiteral("Phòng học")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(groups->itemText(i), captions[i]);
    EXPECT_EQ(groups->currentIndex(), 0);

    // The group pages are built when the window is made, so a new window is needed to see the
    // fifth page that the "tinchi" setting adds. That page holds the CreditClass tree.
    ASSERT_TRUE(configSet(QStringLiteral("tinchi"), QStringLiteral("qlts_tinchi")).ok());
    zxMain &withCredits = main();
    ASSERT_EQ(withCredits.groupMenu()->count(), 5);
    EXPECT_EQ(withCredits.groupMenu()->itemText(4), QStringLiteral("Sinh viên-Tín chỉ"));
    EXPECT_EQ(withCredits.groupMenu()->widget(4), withCredits.tree(TreeMode::CreditClass));
}

TEST_P(MainWindowTest, ClosingATabKeepsAChildTaggedNo)
{
    zxMain &m = main();
    m.show();
    auto *kept = new QWidget;
    // A child whose "tag" property is "NO" keeps its subwindow when closed: that subwindow stays
    // listed and maximized.
    kept->setProperty("tag", QStringLiteral("NO"));
    QMdiSubWindow *keptWindow = m.showChild(kept);
    QMdiSubWindow *closedWindow = m.showChild(new QWidget);
    QPointer<QMdiSubWindow> closed(closedWindow);
    keptWindow->close();
    closedWindow->close();
    // Subwindows are removed by deferred deletion, so posted deletes must be run before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m.mdiArea()->subWindowList(), QList<QMdiSubWindow *>{keptWindow});
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(keptWindow->isMaximized());
}

// Ten windows open: the active tab's close button is in view, not behind the strip's scroll
// arrows, and Ctrl+F4 closes the active window.
TEST_P(MainWindowTest, TenTabsKeepTheActiveCloseButtonInViewAndCtrlF4ClosesIt)
{
    zxMain &m = main();
    m.resize(1000, 700);
    m.show();
    // The window must be active so that the Ctrl+F4 key press later reaches its shortcut.
    QApplication::setActiveWindow(&m);
    for (int i = 1; i <= 10; ++i) {
        auto *child = new QWidget;
        child->setWindowTitle(QStringLiteral("Danh sách tài sản kho %1").arg(i));
        m.showChild(child);
    }
    QApplication::processEvents();
    // The tabbed MDI view keeps its tab bar as a child of the area. Ten long titles in 1000 pixels
    // make the strip scroll.
    auto *tabs = m.mdiArea()->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 10);
    QWidget *close = tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(tabs->rect().contains(close->geometry()));
    // The strip's scroll arrows are direct QToolButton children. No visible arrow may overlap the
    // current tab's close button.
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (arrow != close && arrow->isVisible()) {
            EXPECT_FALSE(arrow->geometry().intersects(close->geometry()));
        }
    }

    QPointer<QMdiSubWindow> active(m.mdiArea()->activeSubWindow());
    ASSERT_TRUE(active);
    // The key goes to the active subwindow's widget. After posted deletes run, that subwindow is
    // gone and nine remain.
    QTest::keyClick(active->widget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(active.isNull());
    EXPECT_EQ(m.mdiArea()->subWindowList().size(), 9);
}

TEST_P(MainWindowTest, NodeMenuSetsTheRegistryToolsOfTheNode)
{
    zxMain &m = main();
    // attachCommandCenter supplies the command bar whose "tc" band holds the node tools that
    // openNodeMenu sets.
    CommandCenter *center = attachCommandCenter(m);
    zxCmdBar *bar = center->commandBar();
    ASSERT_TRUE(bar->hasBand(QStringLiteral("tc")));
    NavigationTree *staffTree = m.tree(TreeMode::Staff);
    // Opening the menu on the staff root sets the tree mode and applies the states from
    // nodeMenuStates to the bar: remove off, new on, and tc_tb hidden if the bar has it.
    m.openNodeMenu(staffTree, staffTree->findNode(QStringLiteral("^")), QPoint(10, 10));
    EXPECT_EQ(t->session.treeMode, TreeMode::Staff);
    EXPECT_FALSE(bar->tool(QStringLiteral("tcremove"))->isEnabled());
    EXPECT_TRUE(bar->tool(QStringLiteral("tcnew"))->isEnabled());
    if (QAction *assets = bar->tool(QStringLiteral("tc_tb"))) {
        EXPECT_FALSE(assets->isVisible());
    }

    NavigationTree *store = m.tree(TreeMode::Store);
    // The top-level store unit follows the store-unit row of the state table: remove enabled,
    // tc_cap disabled.
    m.openNodeMenu(store, store->findUnit(storeRoot()), QPoint(10, 10));
    EXPECT_EQ(t->session.treeMode, TreeMode::Store);
    EXPECT_EQ(t->session.nodeId, QString::number(storeRoot()));
    EXPECT_TRUE(bar->tool(QStringLiteral("tcremove"))->isEnabled());
    EXPECT_FALSE(bar->tool(QStringLiteral("tc_cap"))->isEnabled());
    // openNodeMenu leaves its popup open, so every QMenu among the top-level widgets is closed
    // before the window is destroyed.
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu *>(popup))
            popup->close();
    }
}

// A clerk's node menu offers what the rights allow, as the ribbon does: a command the user holds
// no rights on is disabled rather than refused after the click.
TEST_P(MainWindowTest, NodeMenuOffersOnlyWhatTheUsersRightsAllow)
{
    // GV01 holds rights rows only on tcnew and tc_cap. Every tool that a staff unit would
    // otherwise enable but has no rights row is expected disabled. tc_doc is expected enabled
    // though it has no rights row.
    const int staffUnit = unit(QStringLiteral("Tổ Văn"), 2);
    staff(QStringLiteral("GV01"), staffUnit);
    for (const char *key : {"tcnew", "tc_cap"})
        t->exec(QStringLiteral("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV01', ?, 2)"),
                {QString::fromLatin1(key)});
    // Drops the admin flag and logs in as GV01, so the menu must consult udeRights.
    t->session.isAdmin = false;
    t->session.user = QStringLiteral("GV01");
    t->session.staffCode = QStringLiteral("GV01");
    zxMain &m = main();
    CommandCenter *center = attachCommandCenter(m);
    m.show();
    m.groupMenu()->setCurrentIndex(1);
    NavigationTree *tree = m.tree(TreeMode::Staff);
    QTreeWidgetItem *node = tree->findUnit(staffUnit);
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    // A real right click goes through the tree's menu request, and the ASSERT confirms that this
    // path made the unit the current node before the tools are read.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(node).center());
    ASSERT_EQ(t->session.nodeId, QString::number(staffUnit));

    zxCmdBar *bar = center->commandBar();
    const struct {
        const char *key;
        bool enabled;
    } tools[] = {{"tcnew", true},     {"tc_cap", true},  {"tc_thu", false}, {"tcedit", false},
                 {"tcremove", false}, {"zxlist", false}, {"tc_tb", false},  {"tc_doc", true}};
    for (const auto &tool : tools) {
        QAction *action = bar->tool(QString::fromLatin1(tool.key));
        ASSERT_NE(action, nullptr) << tool.key;
        EXPECT_EQ(action->isEnabled(), tool.enabled) << tool.key;
    }
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu *>(popup))
            popup->close();
    }
}

QLTS_ON_ALL_BACKENDS(MainWindowTest);

// Unit 57 under top-level unit 12 gets the key "-000000001257", and choosing it recovers both ids
// from the tree, with the store name's trailing space.
TEST(StoreKeyTest, UnitUnderTopLevelUnitDecodes)
{
    TestSession t;
    t.exec(QStringLiteral(
        "INSERT INTO udeTochuc (id, macha, tendv, stt, luu, loai) VALUES (12, 0, 'Kho chính', 9, 0, 1)"));
    t.exec(QStringLiteral(
        "INSERT INTO udeTochuc (id, macha, tendv, stt, luu, loai) VALUES (57, 12, 'Phòng máy', 1, 0, 1)"));
    zxMain m;
    NavigationTree *tree = m.tree(TreeMode::Store);
    QTreeWidgetItem *node = tree->findUnit(57);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(zxTreeView::nodeKey(node), QStringLiteral("-000000001257"));
    m.chooseNode(tree, node);
    EXPECT_EQ(t.session.storeRootId, QStringLiteral("12"));
    EXPECT_EQ(t.session.nodeId, QStringLiteral("57"));
    EXPECT_EQ(t.session.nodeName, QStringLiteral("Phòng máy "));
}

// Needs only a bare NavigationTree: a right click asks for the menu of the item under the pointer
// and makes it current.
TEST(NavigationTreeTest, RightButtonAndMenuKeyAskForTheNodeMenu)
{
    TestSession t;
    NavigationTree tree(TreeMode::Staff);
    tree.resize(240, 200);
    tree.show();
    QTreeWidgetItem *root = tree.addRoot(QStringLiteral("^"), QStringLiteral("Gốc"));
    QTreeWidgetItem *unit = tree.addUnit(root, QStringLiteral("5"), QStringLiteral("Tổ Văn"), 5);
    tree.expandAll();
    QList<QTreeWidgetItem *> asked;
    QObject::connect(&tree, &NavigationTree::nodeMenuRequested,
                     [&](QTreeWidgetItem *node, const QPoint &) { asked.append(node); });
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(unit).center());
    EXPECT_EQ(asked, QList<QTreeWidgetItem *>{unit});
    EXPECT_EQ(tree.currentItem(), unit);
    tree.setCurrentItem(root);
    // A keyboard context-menu event asks for the current item, the root here, whatever the event's
    // position, so both items are recorded in order.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), tree.viewport()->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(tree.viewport(), &key);
    EXPECT_EQ(asked, (QList<QTreeWidgetItem *>{unit, root}));
}

} // namespace
