#include "AssetFixture.h"
#include "grid/zxControls.h"
#include "support/Typing.h"

#include <QApplication>
#include <QHeaderView>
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

// A clerk types a new asset's values one after another with Tab: each lands in the column shown
// (the computed amount is no stop), dates move on like any other cell, and an impossible date
// stays in its box to be corrected.
TEST_P(RegisterTypingTest, ValuesTypedWithTabLandInTheirOwnColumns)
{
    auto w = openShown();
    zxSheet &g = *w->grid();
    startAsset(*w, QStringLiteral("MT-01"), QStringLiteral("Máy tính để bàn"));
    g.setFocus();
    g.selectCell(1, frmKho::ColCost);
    const auto type = [&w](const QString &text) { typeAtFocus(*w, text); };
    const auto tab = [&w] {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    type(QStringLiteral("12500000"));
    tab();
    ASSERT_EQ(g.col(), frmKho::ColYear);
    type(QStringLiteral("2020"));
    tab();
    type(QStringLiteral("Core i5, 8GB"));
    tab();
    type(QStringLiteral("Việt Nam"));
    tab();
    ASSERT_EQ(g.col(), frmKho::ColPurchased);
    type(QStringLiteral("15/03/2024"));
    tab();
    ASSERT_EQ(g.col(), frmKho::ColInUse);
    type(QStringLiteral("31/02/2024"));
    tab();
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Ngày sử dụng (dòng 1): <<31/02/2024>> không phải là ngày (ngày/tháng/năm)")});
    EXPECT_EQ(g.col(), frmKho::ColInUse);
    auto *box = qobject_cast<QLineEdit *>(w->focusWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("31/02/2024"));
    type(QStringLiteral("29/02/2024")); // the refused text is selected: typing replaces it
    tab();
    EXPECT_EQ(g.col(), frmKho::ColRate);
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);

    t->messages->clear();
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    const auto field = [this](const char *name) {
        return t->scalar(QStringLiteral("SELECT ") + QLatin1String(name)
                             + QStringLiteral(" FROM udeVatTu WHERE MaVt = ?"),
                         {QStringLiteral("MT-01")});
    };
    EXPECT_EQ(field("GiaGoc").toDouble(), 12500000);
    EXPECT_EQ(field("Namsx").toString(), QStringLiteral("2020"));
    EXPECT_EQ(field("DacTinh").toString(), QStringLiteral("Core i5, 8GB"));
    EXPECT_EQ(field("XuatXu").toString(), QStringLiteral("Việt Nam"));
    EXPECT_EQ(storedDate(QStringLiteral("NgayMua"), QStringLiteral("MT-01")), QDate(2024, 3, 15));
    EXPECT_EQ(storedDate(QStringLiteral("NgaySD"), QStringLiteral("MT-01")), QDate(2024, 2, 29));
}

// The wear columns after the note, typed with the keys: the class from its list, the years a
// second-hand asset was used (a whole number from 0 to 100), the special and broken marks with
// Space; Tab past the last mark goes on to a new row, which the save passes over when left blank.
TEST_P(RegisterTypingTest, TheWearColumnsAreTypedWithTheKeys)
{
    auto w = openShown();
    zxSheet &g = *w->grid();
    startAsset(*w, QStringLiteral("MT-01"), QStringLiteral("Máy tính để bàn"));
    g.setFocus();
    g.selectCell(1, frmKho::ColNote);
    const auto tab = [&w] {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    typeAtFocus(*w, QStringLiteral("Mua lại"));
    tab();
    ASSERT_EQ(g.col(), frmKho::ColWearClass);
    ASSERT_TRUE(chooseFromList(*w, QStringLiteral("0503 ")));
    EXPECT_EQ(g.cellTag(1, frmKho::ColWearClass), QStringLiteral("0503"));
    tab();
    ASSERT_EQ(g.col(), frmKho::ColYearsUsed);

    struct Case {
        QString typed;
        QString message; // empty: taken
    };
    const QList<Case> cases = {
        {QStringLiteral("-1"), QStringLiteral("Dòng 1: <<-1>> ở cột Số năm đã dùng không được nhỏ hơn 0")},
        {QStringLiteral("2.5"), QStringLiteral("Dòng 1: <<2.5>> ở cột Số năm đã dùng phải là số nguyên")},
        {QStringLiteral("101"), QStringLiteral("Dòng 1: <<101>> ở cột Số năm đã dùng không được lớn hơn 100")},
        {QStringLiteral("3"), {}},
    };
    // A refused value keeps its editor open, its text selected for the correction typed over it.
    for (const Case &c : cases) {
        t->messages->clear();
        typeAtFocus(*w, c.typed);
        tab();
        EXPECT_EQ(t->messages->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.typed.toStdString();
        if (c.message.isEmpty())
            break;
        EXPECT_EQ(g.col(), frmKho::ColYearsUsed) << c.typed.toStdString();
        auto *box = qobject_cast<QLineEdit *>(w->focusWidget());
        ASSERT_NE(box, nullptr) << c.typed.toStdString();
        EXPECT_EQ(box->selectedText(), c.typed);
    }
    EXPECT_EQ(g.cellText(1, frmKho::ColYearsUsed), QStringLiteral("3"));
    ASSERT_EQ(g.col(), frmKho::ColSpecial);
    QTest::keyClick(&g, Qt::Key_Space);
    tab();
    ASSERT_EQ(g.col(), frmKho::ColBroken);
    QTest::keyClick(&g, Qt::Key_Space);
    QTest::keyClick(&g, Qt::Key_Space); // and back: not broken
    tab();
    EXPECT_EQ(g.row(), 2); // on to the total row's place: the new row ended
    t->messages->clear();
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaLoaiTSCD || ' ' || SoNamDaDung || ' ' || DacThu || ' ' || HuHong"
                                       " FROM udeVatTu WHERE MaVt = 'MT-01'"))
                  .toString(),
              QStringLiteral("0503 3 1 0"));

    // Read again, the class shows with its name; a class another seat deleted meanwhile refuses
    // the save and keeps what was typed.
    w->doToolBar(QStringLiteral("doc"), false);
    EXPECT_TRUE(g.cellText(1, frmKho::ColWearClass).startsWith(QStringLiteral("0503 - Máy vi tính")));
    EXPECT_EQ(g.cellText(1, frmKho::ColSpecial), QStringLiteral("1"));
    const QString gone = QStringLiteral("0202");
    type(*w, 1, frmKho::ColWearClass, QStringLiteral("0202 - Giếng"), &gone);
    t->exec(QStringLiteral("DELETE FROM udeLoaiTSCD WHERE Ma = '0202'"));
    w->doToolBar(QStringLiteral("save"), false);
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral(
                  "Dòng 1: <<0202 - Giếng>> ở cột Loại TSCĐ không có trong danh mục loại tài sản cố định")});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaLoaiTSCD FROM udeVatTu WHERE MaVt = 'MT-01'")).toString(),
              QStringLiteral("0503"));
    EXPECT_EQ(g.cellTag(1, frmKho::ColWearClass), gone);
}

// Tab over stored assets passes their codes (a stored asset keeps its code): from the last cell of
// one row to the name of the next, and back with Shift+Tab.
TEST_P(RegisterTypingTest, TabPassesTheCodesOfStoredAssets)
{
    addAsset(QStringLiteral("A1"), QStringLiteral("Bàn"), branch1);
    addAsset(QStringLiteral("A2"), QStringLiteral("Ghế"), branch1);
    auto w = openShown();
    zxSheet &g = *w->grid();
    g.setFocus();
    g.selectCell(1, frmKho::ColBroken);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), frmKho::ColName);
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Backtab);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), frmKho::ColBroken);
    // Typed over, a stored code opens no editor.
    g.selectCell(2, frmKho::ColCode);
    QTest::keyClick(&g, 'X');
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.cellText(2, frmKho::ColCode), QStringLiteral("A2"));
}

// Every caption of the register is shown whole, on one line or wrapped onto two, and so is a
// total of tens of billions: no "ăm sản xuấ" or "24 413 905 0…".
TEST_P(RegisterTypingTest, CaptionsAndTotalsAreShownWhole)
{
    auto w = openShown();
    zxSheet &g = *w->grid();
    startAsset(*w, QStringLiteral("PM-01"), QStringLiteral("Phòng máy"));
    g.editText(1, frmKho::ColQuantity, QStringLiteral("1"));
    g.editText(1, frmKho::ColCost, QStringLiteral("24413905000"));
    QApplication::processEvents();
    const int total = g.rows();
    ASSERT_EQ(g.cellFormattedText(total, frmKho::ColAmount), QStringLiteral("24 413 905 000"));
    const QHeaderView *header = g.horizontalHeader();
    const QFontMetrics captions(header->font());
    constexpr int margin = 6;
    for (int c = 1; c <= g.columns(); ++c) {
        if (header->isSectionHidden(c - 1))
            continue;
        const int width = header->sectionSize(c - 1);
        const QRect caption = captions.boundingRect(QRect(0, 0, width - margin, 1000),
                                                    Qt::AlignCenter | Qt::TextWordWrap, g.columnHeader(c));
        EXPECT_LE(caption.width(), width - margin) << g.columnHeader(c).toStdString();
        EXPECT_LE(caption.height(), header->height() - 2) << g.columnHeader(c).toStdString();
        const QFontMetrics cell(g.cellFont(total, c));
        EXPECT_LE(cell.horizontalAdvance(g.cellFormattedText(total, c)) + margin, width)
            << g.cellFormattedText(total, c).toStdString();
    }
}

QLTS_ON_ALL_BACKENDS(RegisterTypingTest);

} // namespace qlts::test
