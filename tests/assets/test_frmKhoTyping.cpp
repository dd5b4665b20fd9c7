#include "AssetFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qlts::test {

// The register as a clerk types into it: real keys on the shown window.
class RegisterTypingTest : public AssetTest {
protected:
    std::unique_ptr<frmKho> openShown()
    {
        auto w = openRegister(QString::number(branch1));
        w->resize(1200, 600);
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Types `text` into a date cell: the first key on the grid, the rest where the focus went.
    static void typeDate(frmKho &w, int row, int col, const QString &text)
    {
        zxSheet &g = *w.grid();
        g.setFocus();
        g.selectCell(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        QWidget *box = w.focusWidget();
        ASSERT_NE(box, &g);
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, text.mid(1));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // A new first row with its code and name, as the clerk starts an asset.
    static void startAsset(frmKho &w, const QString &code, const QString &name)
    {
        w.doToolBar(QStringLiteral("new"), false);
        w.grid()->endEdit();
        w.grid()->editText(1, frmKho::ColCode, code);
        w.grid()->editText(1, frmKho::ColName, name);
    }

    QDate storedDate(const QString &field, const QString &code)
    {
        return t->scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM udeVatTu WHERE MaVt = ?"), {code})
            .toDate();
    }
};

TEST_P(RegisterTypingTest, DatesTypedIntoDateCellsAreSavedAndImpossibleOnesRefused)
{
    auto w = openShown();
    zxSheet &g = *w->grid();
    startAsset(*w, QStringLiteral("MI-01"), QStringLiteral("Máy in"));

    typeDate(*w, 1, frmKho::ColPurchased, QStringLiteral("15/03/2024"));
    typeDate(*w, 1, frmKho::ColInUse, QStringLiteral("2.4.24"));
    typeDate(*w, 1, frmKho::ColWarranty, QStringLiteral("31/04/2025"));
    EXPECT_EQ(
        t->messages->texts(),
        QStringList{QStringLiteral("Ngày bảo hành (dòng 1): <<31/04/2025>> không phải là ngày (ngày/tháng/năm)")});
    typeDate(*w, 1, frmKho::ColWarranty, QStringLiteral("30/04/2025"));
    EXPECT_EQ(g.cellText(1, frmKho::ColPurchased), QStringLiteral("15/03/2024"));
    EXPECT_EQ(g.cellText(1, frmKho::ColInUse), QStringLiteral("02/04/2024"));
    EXPECT_EQ(g.row(), 1);

    t->messages->clear();
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedDate(QStringLiteral("NgayMua"), QStringLiteral("MI-01")), QDate(2024, 3, 15));
    EXPECT_EQ(storedDate(QStringLiteral("NgaySD"), QStringLiteral("MI-01")), QDate(2024, 4, 2));
    EXPECT_EQ(storedDate(QStringLiteral("NgayBH"), QStringLiteral("MI-01")), QDate(2025, 4, 30));
}

TEST_P(RegisterTypingTest, TabIntoTheAmountAndTypingThereChangesNothingAndStaysOnTheRow)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1, {}, {}, 500000);
    addAsset(QStringLiteral("A02"), QStringLiteral("Máy in"), branch1, {}, {}, 360000);
    auto w = openShown();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(1, frmKho::ColCost);
    QTest::keyClick(&g, Qt::Key_Tab);
    ASSERT_EQ(g.col(), frmKho::ColAmount);
    QTest::keyClicks(&g, QStringLiteral("36")); // "3" begins the amount of row 2
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), frmKho::ColAmount);
    EXPECT_FALSE(g.isEditing());
    for (int r = 1; r <= 2; ++r)
        EXPECT_FALSE(g.rowChanged(r)) << r;
    EXPECT_EQ(g.cellValue(2, frmKho::ColAmount), 360000);
}

QLTS_ON_ALL_BACKENDS(RegisterTypingTest);

} // namespace qlts::test
