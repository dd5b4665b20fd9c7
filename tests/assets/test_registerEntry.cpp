// What the register accepts as it is typed, and what it shows once saved.
#include "AssetFixture.h"

#include "assets/AssetStore.h"
#include "grid/zxControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace qlts::test {

class RegisterEntryTest : public AssetTest {
protected:
    // Types a number or a date as a clerk does: its first digit opens the editor; a minus sign goes
    // in front of the digits.
    static void typeSigned(zxSheet &g, int row, int col, const QString &text)
    {
        const bool negative = text.startsWith(QLatin1Char('-'));
        const QString digits = negative ? text.mid(1) : text;
        clickCell(g, row, col);
        QTest::keyClick(&g, digits.at(0).toLatin1());
        // The cell's own editor, or the date box a date cell opens over it.
        QWidget *editor = g.indexWidget(g.currentIndex());
        if (!editor)
            editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, &g);
        QTest::keyClicks(editor, digits.mid(1));
        if (negative) {
            QTest::keyClick(editor, Qt::Key_Home);
            QTest::keyClick(editor, '-');
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
};

// A value the register cannot hold is refused as it is typed, naming row and column; the cell keeps
// what it held and nothing is marked for saving.
TEST_P(RegisterEntryTest, ValuesBeyondTheRegistersLimitsAreRefusedAsTyped)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1, {}, {}, 5000000, QStringLiteral("2020-03-15"));
    auto w = openRegister(QString::number(branch1));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    zxSheet &g = *w->grid();
    const QString latest = QStringLiteral("31/12/") + QString::number(QDate::currentDate().year() + 1);
    struct Case {
        int col;
        const char *typed;
        QString message;
    };
    const Case cases[] = {
        {frmKho::ColQuantity, "-1", "Dòng 1: <<-1>> ở cột Số lượng không được nhỏ hơn 0"},
        {frmKho::ColQuantity, "2.5", "Dòng 1: <<2.5>> ở cột Số lượng phải là số nguyên"},
        {frmKho::ColCost, "-5", "Dòng 1: <<-5>> ở cột Đơn Giá gốc không được nhỏ hơn 0"},
        {frmKho::ColRate, "150", "Dòng 1: <<150>> ở cột % Khấu hao/Tháng không được lớn hơn 100"},
        {frmKho::ColPurchased, "01/01/1800",
         "Dòng 1: <<01/01/1800>> ở cột Ngày mua phải từ 01/01/1900 đến " + latest},
        {frmKho::ColInUse, "01/01/2999", "Dòng 1: <<01/01/2999>> ở cột Ngày sử dụng phải từ 01/01/1900 đến " + latest},
    };
    for (const Case &c : cases) {
        t->messages->clear();
        const QString before = g.cellText(1, c.col);
        typeSigned(g, 1, c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(t->messages->texts(), QStringList{c.message}) << c.typed;
        EXPECT_EQ(g.cellText(1, c.col), before) << c.typed;
        EXPECT_FALSE(g.rowChanged(1)) << c.typed;
        // A refused number stays in the cell's editor for the correction; Esc gives it up.
        if (c.col != frmKho::ColPurchased && c.col != frmKho::ColInUse) {
            auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr) << c.typed;
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(g.cellText(1, c.col), before) << c.typed;
        }
    }
}

// The store refuses the same values inside the save, whoever hands them over.
TEST_P(RegisterEntryTest, TheStoreRefusesValuesBeyondTheLimits)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1);
    const qint64 id = t->scalar(QStringLiteral("SELECT ID FROM udeVatTu WHERE MaVt = 'MT01'")).toLongLong();
    AssetRecord row{id, QStringLiteral("MT01"), {{QStringLiteral("SoLuong"), -3}}, 0, 1};
    auto saved = saveAssets(t->db(), {row});
    ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
    ASSERT_TRUE(saved->refusal.has_value());
    EXPECT_EQ(saved->refusal->problem, QStringLiteral("không được nhỏ hơn 0"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT SoLuong FROM udeVatTu WHERE ID = ?"), {id}).toDouble(), 1);

    // A stored asset keeps its code whatever its record says.
    row.fields = {{QStringLiteral("MaVt"), QStringLiteral("IMP001")}, {QStringLiteral("TenVT"), QStringLiteral("Bàn")}};
    row.version = t->scalar(QStringLiteral("SELECT RowVer FROM udeVatTu WHERE ID = ?"), {id}).toLongLong();
    saved = saveAssets(t->db(), {row});
    ASSERT_TRUE(saved.ok() && !saved->refusal);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaVt FROM udeVatTu WHERE ID = ?"), {id}).toString(),
              QStringLiteral("MT01"));
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Bàn"));
}

// A new row counts in the total at once; once saved, the grid shows the dates the save filled in
// and the status bar says how many rows were saved.
TEST_P(RegisterEntryTest, AfterASaveTheGridShowsWhatWasStored)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1);
    auto w = openRegister(QString::number(branch1));
    w->show();
    zxSheet &g = *w->grid();
    clickTool(*w, QStringLiteral("new"));
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(3, frmKho::ColQuantity), QStringLiteral("2"));
    g.endEdit();
    typeInto(g, 2, frmKho::ColCode, QStringLiteral("BAN01"));
    typeInto(g, 2, frmKho::ColName, QStringLiteral("Ban hoc"));
    typeInto(g, 2, frmKho::ColQuantity, QStringLiteral("4"));
    t->messages->clear();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_EQ(t->messages->texts(), QStringList());
    EXPECT_EQ(t->messages->statuses, QStringList{QStringLiteral("Đã lưu 1 dòng")});
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int col : {int(frmKho::ColPurchased), int(frmKho::ColInUse), int(frmKho::ColEndOfLife),
                    int(frmKho::ColWarranty)})
        EXPECT_EQ(g.cellText(2, col), today) << col;
    EXPECT_EQ(g.cellText(3, frmKho::ColQuantity), QStringLiteral("5"));
    EXPECT_EQ(g.rows(), 3);
}

// A register opened on the store tree searches its own branch after the user turned to another
// tree: no message at each key, and the list follows the search.
TEST_P(RegisterEntryTest, SearchingAfterAnotherTreeWasUsedSearchesTheWindowsBranch)
{
    addAsset(QStringLiteral("MT01"), QStringLiteral("Máy tính"), branch1);
    addAsset(QStringLiteral("TU01"), QStringLiteral("Tủ"), branch1);
    auto w = openRegister(QString::number(branch1));
    w->show();
    t->session.treeMode = TreeMode::Staff;
    t->messages->clear();
    QTest::keyClicks(w->searchText(), QStringLiteral("tu"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return codes(*w) == QStringList{"TU01"}; }, 5000))
        << codes(*w).join(' ').toStdString();
    EXPECT_EQ(t->messages->texts(), QStringList());
}

// The clipboard command names the clipboard as it is on every system.
TEST_P(RegisterEntryTest, TheClipboardCommandNamesTheClipboard)
{
    auto w = openRegister(QString::number(branch1));
    QAction *excel = w->commandBar()->tool(w->toolKey(QStringLiteral("excel")));
    ASSERT_NE(excel, nullptr);
    EXPECT_EQ(excel->text(), QStringLiteral("Cập nhật dữ liệu từ bộ nhớ tạm"));
}

QLTS_ON_ALL_BACKENDS(RegisterEntryTest);

} // namespace qlts::test
