// Rows imported into the register: matched to its assets by code, never written over another
// asset, every value checked before anything changes.
#include "AssetFixture.h"

#include "grid/tmClipImport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace qlts::test {

namespace {

struct StoredAsset {
    QString code;
    QString name;
    QString unit;
    double quantity = 0;
    friend bool operator==(const StoredAsset &, const StoredAsset &) = default;
};

void PrintTo(const StoredAsset &a, std::ostream *os)
{
    *os << a.code.toStdString() << " " << a.name.toStdString() << " " << a.unit.toStdString() << " " << a.quantity;
}

} // namespace

class RegisterImportTest : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        for (const char *code : {"TS000493", "TS000616", "TS001417"})
            addAsset(QLatin1String(code), QStringLiteral("Tài sản ") + QLatin1String(code), branch1);
        w = openRegister(QString::number(branch1));
        w->show();
        window = std::make_unique<tmClipImport>();
        window->setDestinSheet(w->grid());
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        w.reset();
        AssetTest::TearDown();
    }

    // The register's assets as stored, by code.
    QList<StoredAsset> stored()
    {
        QList<StoredAsset> out;
        auto q = t->db().query(QStringLiteral("SELECT MaVt, TenVT, DVT, SoLuong FROM udeVatTu ORDER BY MaVt"));
        EXPECT_TRUE(q.ok());
        while (q && q->next())
            out.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                        q->value(3).toDouble()});
        return out;
    }

    // The file's rows under its header, mapped by the header, then "Cập nhật" and "Lưu" as a clerk
    // clicks and types them, from the first row of the register.
    void importAndSave(const QList<QStringList> &rows)
    {
        window->loadTable(QList<QStringList>{{"Mã ", "Tên tài sản", "ĐVT", "Số lượng"}} + rows);
        w->grid()->selectCell(1, frmKho::ColName);
        QTest::mouseClick(window->button(QStringLiteral("import")), Qt::LeftButton);
        clickTool(*w, QStringLiteral("save"));
    }

    std::unique_ptr<frmKho> w;
    std::unique_ptr<tmClipImport> window;
};

// Rows whose code the register holds update that asset and no other; the rest become new assets;
// the unit is stored as its criteria code, whatever the case and marks of its name.
TEST_P(RegisterImportTest, ExistingCodesUpdateTheirAssetAndNewCodesAddAssets)
{
    const QList<StoredAsset> before = stored();
    t->messages->answerYes();
    importAndSave({{"IMP001", "Bàn học", "cai", "2"},
                   {"TS000616", "Tủ sắt", "Bộ", "3"},
                   {"IMP002", "Ghế", "CÁI", "4"}});
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Nhập 3 dòng: cập nhật 1 tài sản đã có trong danh sách (theo mã) và thêm 2 "
                                         "tài sản mới. Chắc chắn tiếp tục?")});
    EXPECT_EQ(stored(), (QList<StoredAsset>{{"IMP001", "Bàn học", "DV01", 2},
                                            {"IMP002", "Ghế", "DV01", 4},
                                            before[0],
                                            {"TS000616", "Tủ sắt", "DV02", 3},
                                            before[2]}));
    EXPECT_EQ(w->grid()->cellText(w->grid()->rows(), frmKho::ColQuantity), QStringLiteral("11"));
    EXPECT_EQ(w->grid()->cellText(4, frmKho::ColUnit), QStringLiteral("Cái"));
}

// A value the register cannot hold is refused naming its row (of the mapping window) and column;
// nothing of the import reaches the list.
TEST_P(RegisterImportTest, AValueTheRegisterCannotHoldIsRefusedNamingRowAndColumn)
{
    struct Case {
        QStringList bad;
        QString message;
    };
    const Case cases[] = {
        {{"IMP003", "Hộp giấy", "Hộp", "1"}, "Dòng 3: <<Hộp>> ở cột ĐVT không có trong danh mục"},
        {{"IMP003", "Bàn", "Cái", "-2"}, "Dòng 3: <<-2>> ở cột Số lượng phải lớn hơn 0"},
        {{"IMP003", "Bàn", "Cái", "0"}, "Dòng 3: <<0>> ở cột Số lượng phải lớn hơn 0"},
        {{"IMP003", "Bàn", "Cái", "1.5"}, "Dòng 3: <<1.5>> ở cột Số lượng phải là số nguyên"},
        {{"IMP003", "Bàn", "Cái", "hai"}, "Dòng 3: <<hai>> ở cột Số lượng không phải là số"},
        {{"", "Bàn", "Cái", "1"}, "Dòng 3: không có mã tài sản"},
        {{"IMP001", "Bàn", "Cái", "1"}, "Dòng 3: mã <<IMP001>> trùng với dòng 2"},
    };
    const QList<StoredAsset> before = stored();
    for (const Case &c : cases) {
        t->messages->clear();
        importAndSave({{"IMP001", "Bàn học", "Cái", "2"}, c.bad});
        EXPECT_EQ(t->messages->texts(), QStringList{c.message}) << c.bad.join(' ').toStdString();
        EXPECT_EQ(codes(*w), (QStringList{"TS000493", "TS000616", "TS001417"}));
        for (int r = 1; r < w->grid()->rows(); ++r)
            EXPECT_FALSE(w->grid()->rowChanged(r)) << r;
    }
    EXPECT_EQ(stored(), before);
}

// The wear columns come in by their captions: the class by its code, its name or its cell's text,
// the years used as a whole number, the marks as 1/x/có or 0/không; anything else is refused.
TEST_P(RegisterImportTest, TheWearColumnsComeInByTheirCaptions)
{
    const QStringList header{"Mã ", "Tên tài sản", "Loại TSCĐ", "Số năm đã dùng", "Đặc thù", "Hỏng, không dùng được"};
    const auto importRows = [&](const QList<QStringList> &rows) {
        t->messages->clear();
        window->loadTable(QList<QStringList>{header} + rows);
        w->grid()->selectCell(1, frmKho::ColName);
        QTest::mouseClick(window->button(QStringLiteral("import")), Qt::LeftButton);
    };
    struct Case {
        QStringList bad;
        QString message;
    };
    const Case cases[] = {
        {{"W9", "Tủ", "Tủ sắt", "", "", ""}, "Dòng 2: <<Tủ sắt>> ở cột Loại TSCĐ không có trong danh mục"},
        {{"W9", "Tủ", "0502", "-1", "", ""}, "Dòng 2: <<-1>> ở cột Số năm đã dùng không được nhỏ hơn 0"},
        {{"W9", "Tủ", "0502", "1.5", "", ""}, "Dòng 2: <<1.5>> ở cột Số năm đã dùng phải là số nguyên"},
        {{"W9", "Tủ", "0502", "", "có lẽ", ""}, "Dòng 2: <<có lẽ>> ở cột Đặc thù phải là 1 (có) hoặc 0 (không)"},
    };
    for (const Case &c : cases) {
        importRows({c.bad});
        EXPECT_EQ(t->messages->texts(), QStringList{c.message}) << c.bad.join(' ').toStdString();
    }
    EXPECT_EQ(codes(*w), (QStringList{"TS000493", "TS000616", "TS001417"}));

    t->messages->answerYes(); // "Nhập 3 dòng: … Chắc chắn tiếp tục?"
    importRows({{"W1", "Máy tính", "0503", "2", "x", "0"},
                {"W2", "Tủ hồ sơ", "Tủ tài liệu, điều hòa, máy bơm, bàn ghế hội trường, phòng ăn", "", "không", "có"},
                {"W3", "Xe", "03 - Xe ô tô", "0", "", "1"}});
    t->messages->clear();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join('|').toStdString();
    EXPECT_EQ(column(*t, QStringLiteral("SELECT MaVt || ' ' || MaLoaiTSCD || ' ' || COALESCE(SoNamDaDung, -1) || ' '"
                                        " || DacThu || ' ' || HuHong FROM udeVatTu WHERE MaVt LIKE 'W%' ORDER BY MaVt")),
              (QStringList{"W1 0503 2 1 0", "W2 0502 0 0 1", "W3 03 0 0 1"}));
}

// A code the register holds in another branch is refused: a second asset of one code would follow.
TEST_P(RegisterImportTest, ACodeOfAnotherBranchIsRefused)
{
    addAsset(QStringLiteral("KP01"), QStringLiteral("Máy in"), branch2);
    importAndSave({{"KP01", "Máy in", "Cái", "1"}});
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Dòng 2: mã <<KP01>> đã có trong kho ở nhánh khác")});
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = 'KP01'")), 1);
}

// The header row maps the columns by their captions, whatever their case and marks; with the tick
// off it comes in as data and nothing is mapped.
TEST_P(RegisterImportTest, TheHeaderRowMapsTheColumnsUnlessTheTickIsOff)
{
    window->loadTable({{"ma", "TÊN TÀI SẢN", "Số lượng", "Phòng"}, {"IMP001", "Bàn", "2", "D208"}});
    zxSheet &g = *window->grid();
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ((QStringList{g.cellTag(1, 1), g.cellTag(1, 2), g.cellTag(1, 3), g.cellTag(1, 4)}),
              (QStringList{"MaVt", "TenVT", "SoLuong", ""}));
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("IMP001"));

    QTest::mouseClick(window->headerTick(), Qt::LeftButton);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("ma"));
    EXPECT_EQ(g.cellTag(1, 1), QString());
}

// Rows copied without a header come in whole, and the tick says so; ticked by hand, the first row
// is left out.
TEST_P(RegisterImportTest, AFirstRowThatNamesNoColumnIsDataAndTheTickGoesOff)
{
    window->loadTable({{"IMP001", "Bàn", "2"}, {"IMP002", "Ghế", "4"}});
    zxSheet &g = *window->grid();
    EXPECT_FALSE(window->headerTick()->isChecked());
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("IMP001"));

    QTest::mouseClick(window->headerTick(), Qt::LeftButton);
    EXPECT_TRUE(window->headerTick()->isChecked());
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cellText(2, 1), QStringLiteral("IMP002"));
}

// The window opens wide enough for its columns (as far as the screen allows).
TEST_P(RegisterImportTest, TheWindowOpensWideEnoughForItsColumns)
{
    window->loadTable({{"1", "2", "3", "4", "5", "6", "7"}});
    int columns = 0;
    for (int c = 1; c <= 7; ++c)
        columns += window->grid()->columnWidth(c);
    EXPECT_GE(window->width(), qMin(columns, window->screen()->availableGeometry().width()));
}

// "Xóa" asks first; No keeps the rows.
TEST_P(RegisterImportTest, ClearAsksFirst)
{
    window->loadTable({{"a", "b"}, {"c", "d"}});
    t->messages->answerNo();
    QTest::mouseClick(window->button(QStringLiteral("clear")), Qt::LeftButton);
    EXPECT_EQ(t->messages->last(), QStringLiteral("Chắc chắn xóa toàn bộ dữ liệu đang nhập?"));
    EXPECT_EQ(window->grid()->rows(), 3);
    t->messages->answerYes();
    QTest::mouseClick(window->button(QStringLiteral("clear")), Qt::LeftButton);
    EXPECT_EQ(window->grid()->rows(), 0);
}

QLTS_ON_ALL_BACKENDS(RegisterImportTest);

} // namespace qlts::test
