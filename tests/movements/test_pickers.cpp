#include "DisposalFixture.h"

#include "grid/zxControls.h"
#include "movements/frmCapPhat.h"
#include "movements/udeThanhLyCT.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace qlts::test {

namespace {

QStringList itemsOf(const QList<PickerItem> &items)
{
    QStringList out;
    for (const PickerItem &i : items)
        out << i.code + QLatin1Char('=') + QString::number(i.quantity) + QLatin1Char(' ') + i.unit;
    return out;
}

// The picker's parts as the clerk meets them: the box to type in and the grid under it.
struct PickerParts {
    QLineEdit *filter = nullptr;
    QTableView *grid = nullptr;
};

PickerParts pickerOf(QWidget &dialog)
{
    return {dialog.findChild<QLineEdit *>(QStringLiteral("pickerFilter")),
            dialog.findChild<QTableView *>(QStringLiteral("pickerGrid"))};
}

QStringList headersOf(const QTableView &grid)
{
    QStringList out;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        out << grid.model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Each shown row as "code|name|quantity|unit".
QStringList rowsOf(const QTableView &grid)
{
    QStringList out;
    const QAbstractItemModel *m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList lineCodes(const zxSheet &grid)
{
    QStringList out;
    for (int r = 1; r <= grid.rows(); ++r)
        out << grid.rowKey(r);
    return out;
}

void clickNode(zxTreeView &tree, const QString &key)
{
    QTreeWidgetItem *node = tree.findNode(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
}

} // namespace

using PickerStoreTest = DisposalTest;

// Each picker gives, per asset, what limits a line of it: a recall of the whole unit may take back
// what all its persons hold together, so the asset is offered once with that sum.
TEST_P(PickerStoreTest, EachAssetIsOfferedOnceWithTheQuantityThatLimitsItsLine)
{
    Voucher toPerson = voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("PC"), 2}});
    toPerson.person = QStringLiteral("GV01");
    toPerson.lines[0].id = 0;
    save(toPerson);
    save(voucher(true, QStringLiteral("3"), unit, {{QStringLiteral("PC"), 1}}));

    EXPECT_EQ(itemsOf(valueOf(recallPicker(t->db(), unit, {}))),
              (QStringList{QStringLiteral("PC=3 Bộ"), QStringLiteral("TV=3 Bộ")}));
    EXPECT_EQ(valueOf(voucherHeld(t->db(), QStringLiteral("PC"), unit, {})), 3);
    EXPECT_EQ(itemsOf(valueOf(recallPicker(t->db(), unit, QStringLiteral("GV01")))),
              QStringList{QStringLiteral("PC=2 Bộ")});
    EXPECT_EQ(itemsOf(valueOf(allocationPicker(t->db(), QStringLiteral("LO")))),
              (QStringList{QStringLiteral("BAN=2 Bộ"), QStringLiteral("MAY=1 Bộ"), QStringLiteral("TV=7 Bộ")}));
    // The disposal check-list offers the branch's top-level assets whatever is left of them.
    EXPECT_EQ(itemsOf(valueOf(disposalPicker(t->db(), branch.toLongLong()))),
              (QStringList{QStringLiteral("PC=0 Bộ"), QStringLiteral("TV=7 Bộ")}));
}

// The pickers list names as a Vietnamese reader looks them up: "Đèn bàn" after "Bàn" and before
// "Máy chiếu", not after every name in plain letters.
TEST_P(PickerStoreTest, NamesComeInVietnameseOrder)
{
    addAsset(QStringLiteral("DEN"), QStringLiteral("Đèn bàn"), 1, {});
    addAsset(QStringLiteral("DAO"), QStringLiteral("Dao cắt"), 1, {});
    QStringList codes;
    for (const PickerItem &i : valueOf(allocationPicker(t->db(), QStringLiteral("LO"))))
        codes << i.code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("BAN"), QStringLiteral("DAO"), QStringLiteral("DEN"),
                                  QStringLiteral("MAY"), QStringLiteral("PC"), QStringLiteral("TV")}));
}

using PickerWindowTest = DisposalTest;

// The clerk chooses a category, types part of a name without its marks, moves down and presses
// Enter; Escape drops what was typed and nothing is picked.
TEST_P(PickerWindowTest, TheAllocationPickerFiltersAsTheClerkTypesAndEnterPicksTheHighlightedRow)
{
    frmCapPhat w;
    w.applyProperties({{QStringLiteral("LoaiCapPhat"), true},
                       {QStringLiteral("VsTreeMode"), QStringLiteral("canbo")},
                       {QStringLiteral("CapChoDV"), unit}});
    w.show();
    QTest::mouseClick(w.groupButton(), Qt::LeftButton);
    clickNode(*w.categoryTree(), QStringLiteral("LO"));
    const PickerParts p = pickerOf(w);
    ASSERT_NE(p.filter, nullptr);
    ASSERT_NE(p.grid, nullptr);
    EXPECT_EQ(w.focusWidget(), p.filter);
    EXPECT_EQ(headersOf(*p.grid), (QStringList{QStringLiteral("Mã VT"), QStringLiteral("Tên vật tư"),
                                               QStringLiteral("SL tồn kho"), QStringLiteral("ĐVT")}));
    EXPECT_EQ(p.grid->model()->rowCount(), 4);

    QTest::keyClicks(p.filter, QStringLiteral("MAY"));
    EXPECT_EQ(rowsOf(*p.grid), (QStringList{QStringLiteral("MAY|Máy chiếu|1|Bộ"), QStringLiteral("PC|Máy tính|3|Bộ")}));
    QTest::keyClicks(p.filter, QStringLiteral(" TINH"));
    EXPECT_EQ(rowsOf(*p.grid), QStringList{QStringLiteral("PC|Máy tính|3|Bộ")});
    QTest::keyClick(p.filter, Qt::Key_Escape);
    EXPECT_EQ(p.filter->text(), QString());
    QTest::keyClick(p.filter, Qt::Key_Return);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chọn tài sản"));

    QTest::keyClicks(p.filter, QStringLiteral("may"));
    QTest::keyClick(p.filter, Qt::Key_Down);
    QTest::keyClick(p.filter, Qt::Key_Return);
    EXPECT_EQ(lineCodes(*w.grid()), QStringList{QStringLiteral("PC")});
    EXPECT_EQ(w.grid()->cellText(1, frmCapPhat::ColName), QStringLiteral("Máy tính (S1)"));
    EXPECT_EQ(p.filter->text(), QString());
    EXPECT_EQ(p.grid->model()->rowCount(), 4);
}

// A recall offers what the unit holds with the quantity that may come back; an asset the list does
// not show (fully recalled) is still named by its code when the clerk leaves the list (Up).
TEST_P(PickerWindowTest, TheRecallPickerShowsWhatIsHeldAndTakesATypedCodeAboveTheList)
{
    save(voucher(true, QStringLiteral("2"), unit, {{QStringLiteral("MAY"), 1}}));
    save(voucher(false, QStringLiteral("1"), unit, {{QStringLiteral("MAY"), 1}}));
    frmCapPhat w;
    w.applyProperties({{QStringLiteral("LoaiCapPhat"), false},
                       {QStringLiteral("VsTreeMode"), QStringLiteral("canbo")},
                       {QStringLiteral("CapChoDV"), unit}});
    w.show();
    const PickerParts p = pickerOf(w);
    ASSERT_NE(p.grid, nullptr);
    EXPECT_EQ(p.grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("SL đang sử dụng"));
    EXPECT_EQ(rowsOf(*p.grid), QStringList{QStringLiteral("TV|Ti vi|3|Bộ")});

    p.filter->setFocus();
    QTest::keyClicks(p.filter, QStringLiteral("ti v"));
    QTest::keyClick(p.filter, Qt::Key_Enter);
    QTest::keyClicks(p.filter, QStringLiteral("MAY"));
    EXPECT_EQ(rowsOf(*p.grid), QStringList());
    QTest::keyClick(p.filter, Qt::Key_Return);
    EXPECT_EQ(lineCodes(*w.grid()), (QStringList{QStringLiteral("TV"), QStringLiteral("MAY")}));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
}

// The disposal check-list keeps its several ticks: Space ticks rows in the grid, Enter adds them in
// list order; with nothing ticked Enter adds the highlighted row.
TEST_P(PickerWindowTest, TheDisposalCheckListTicksWithSpaceAndAddsWithEnter)
{
    addAsset(QStringLiteral("LOA"), QStringLiteral("Loa"), 2, {});
    t->exec(QStringLiteral("UPDATE udeVatTu SET MaDV = ? WHERE MaVt = 'LOA'"), {branch});
    udeThanhLyCT w;
    w.show();
    QTest::mouseClick(w.branchButton(), Qt::LeftButton);
    clickNode(*w.storeTree(), branch);
    const PickerParts p = pickerOf(w);
    ASSERT_NE(p.grid, nullptr);
    EXPECT_EQ(rowsOf(*p.grid).value(0), QStringLiteral("LOA|Loa|2|Bộ"));
    EXPECT_EQ(p.grid->model()->rowCount(), 3);

    QTest::keyClick(p.filter, Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), p.grid);
    for (int key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return})
        QTest::keyClick(p.grid, Qt::Key(key));
    EXPECT_EQ(lineCodes(*w.grid()), (QStringList{QStringLiteral("LOA"), QStringLiteral("TV")}));

    // Letters typed in the grid go on with the filter.
    QTest::keyClicks(p.grid, QStringLiteral("may"));
    EXPECT_EQ(p.filter->text(), QStringLiteral("may"));
    EXPECT_EQ(rowsOf(*p.grid), QStringList{QStringLiteral("PC|Máy tính|3|Bộ")});
    QTest::keyClick(p.filter, Qt::Key_Return);
    EXPECT_EQ(lineCodes(*w.grid()), (QStringList{QStringLiteral("LOA"), QStringLiteral("TV"), QStringLiteral("PC")}));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
}

QLTS_ON_ALL_BACKENDS(PickerStoreTest);
QLTS_ON_ALL_BACKENDS(PickerWindowTest);

} // namespace qlts::test
