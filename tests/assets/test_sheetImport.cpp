#include "assets/AssetWindows.h"
#include "assets/frmKho.h"
#include "data/SampleData.h"
#include "grid/tmClipImport.h"
#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "platform/Dates.h"
#include "reports/GridSnapshot.h"
#include "reports/SheetExport.h"
#include "shell/SheetImport.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// The workbook LibreOffice made for the reader's tests.
#define QLTS_REPORTS_DATA QLTS_TEST_DATA "/../../reports/data"

namespace qlts::test {

namespace {

// The register rows of a branch (its top-level assets) as the comparison needs them: code, name,
// quantity, cost and purchase date, by code.
QList<QStringList> registerRows(TestSession &s, const QString &branch)
{
    QList<QStringList> rows;
    auto q = s.db().query(QStringLiteral("SELECT MaVt, TenVT, SoLuong, GiaGoc, NgayMua FROM udeVatTu WHERE MaDV = ? "
                                         "AND (MaCT IS NULL OR MaCT = '') ORDER BY MaVt"),
                          {branch});
    EXPECT_TRUE(q.ok());
    while (q && q->next())
        rows.append({q->value(0).toString(), q->value(1).toString(), QString::number(q->value(2).toDouble(), 'g', 15),
                     QString::number(q->value(3).toDouble(), 'g', 15), formatDate(storedDate(q->value(4)))});
    return rows;
}

tmClipImport *openImportWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<tmClipImport *>(top); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

class SheetImportTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerAssetWindows(WindowRegistry::instance());
        saved = sheetImportDialogs();
    }
    void TearDown() override
    {
        sheetImportDialogs() = saved;
        WindowRegistry::instance().remove(QStringLiteral("frmKho"));
        ShellTest::TearDown();
    }
    frmKho *openRegisterOn(const QString &branch)
    {
        host->node = {TreeMode::Store, branch, QStringLiteral("Kho mới"), {}};
        t->session.treeMode = TreeMode::Store;
        center->dispatch(QStringLiteral("zxlist"));
        QMdiSubWindow *sub = host->mdi->activeSubWindow();
        return sub ? qobject_cast<frmKho *>(sub->widget()) : nullptr;
    }
    static void click(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void clickTool(frmKho &w, const QString &word)
    {
        click(w.commandBar()->widgetForAction(w.commandBar()->tool(w.toolKey(word))));
    }
    SheetImportDialogs saved;
    QTemporaryDir folder;
};

// The register of a branch of the "school" sample exported as the grid menu exports it, then read
// into a new branch of another school's database through "Nhập từ Excel…" and saved: the same
// codes, names, quantities, costs and purchase dates.
TEST_F(SheetImportTest, ARegisterExportedToXlsxAndImportedIntoANewBranchGivesTheSameRows)
{
    const QString file = QDir(folder.path()).filePath(QStringLiteral("kho.xlsx"));
    QList<QStringList> expected;
    {
        TestSession school;
        ASSERT_TRUE(fillSampleData(school.db(), {sampleShape(SampleSize::School), 3, {}, {}}).ok());
        auto q = school.db().query(QStringLiteral("SELECT MaDV, count(*) AS n FROM udeVatTu WHERE MaCT IS NULL OR "
                                                  "MaCT = '' GROUP BY MaDV HAVING count(*) > 5 ORDER BY n"));
        ASSERT_TRUE(q.ok()) << q.error().text.toStdString();
        ASSERT_TRUE(q->next()) << school.count(QStringLiteral("udeVatTu"));
        const QString branch = q->value(0).toString();
        school.session.treeMode = TreeMode::Store;
        frmKho source;
        source.setVmaDV(branch);
        source.load();
        ASSERT_GT(source.grid()->rows(), 5);
        ASSERT_TRUE(exportSheet(GridSnapshot::fromSheet(*source.grid()), file, SheetFormat::Xlsx).ok());
        expected = registerRows(school, branch);
        ASSERT_GT(expected.size(), 5);
    }

    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho mới', 0, 0, 1)"));
    const QString branch = t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString();
    frmKho *w = openRegisterOn(branch);
    ASSERT_NE(w, nullptr);
    w->grid()->selectCell(1, frmKho::ColName);
    sheetImportDialogs().chooseFile = [&](const QString &) { return file; };
    clickTool(*w, QStringLiteral("xlsin"));
    tmClipImport *import = openImportWindow();
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->destinSheet(), w->grid());
    EXPECT_EQ(import->windowTitle(), QStringLiteral("Dữ liệu từ tệp kho.xlsx"));
    zxSheet &g = *import->grid();

    // The captions of the file's first row map its columns; the user leaves out the unit and the
    // category (this school's catalogue names others) and removes the last row, the total.
    QStringList mapped;
    for (int k = 1; k <= g.columns(); ++k) {
        mapped << g.cellTag(1, k);
        if (mapped.last() == QLatin1String("DVT") || mapped.last() == QLatin1String("MaLoai"))
            import->mapColumn(k, QString());
    }
    for (const char *key : {"MaVt", "TenVT", "SoLuong", "GiaGoc", "NgayMua"})
        EXPECT_TRUE(mapped.contains(QLatin1String(key))) << key;
    g.selectCell(g.rows(), 1);
    click(import->button(QStringLiteral("remove")));
    t->messages->answerYes();
    click(import->button(QStringLiteral("import")));
    t->messages->clear();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_EQ(t->messages->texts(), QStringList{});
    EXPECT_EQ(registerRows(*t, branch), expected);
    import->close();
}

// A workbook of several sheets asks which one; the rows of the chosen sheet open in the mapping
// window, and a cancelled choice opens nothing.
TEST_F(SheetImportTest, AWorkbookOfSeveralSheetsAsksWhichOne)
{
    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho mới', 0, 0, 1)"));
    frmKho *w = openRegisterOn(t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString());
    ASSERT_NE(w, nullptr);
    sheetImportDialogs().chooseFile = [](const QString &) {
        return QDir::cleanPath(QStringLiteral(QLTS_REPORTS_DATA "/register.xlsx"));
    };
    QStringList offered;
    int choice = -1;
    sheetImportDialogs().chooseSheet = [&](const QStringList &sheets) {
        offered = sheets;
        return choice;
    };
    clickTool(*w, QStringLiteral("xlsin"));
    EXPECT_EQ(offered, (QStringList{"Kho", "Ghi chú"}));
    EXPECT_EQ(openImportWindow(), nullptr);

    choice = 1;
    clickTool(*w, QStringLiteral("xlsin"));
    tmClipImport *import = openImportWindow();
    ASSERT_NE(import, nullptr);
    ASSERT_EQ(import->grid()->rows(), 2); // the mapping row and the sheet's one row
    EXPECT_EQ(import->grid()->cellText(2, 1), QStringLiteral("Trang thứ hai"));
    import->close();
}

// A file that cannot be read gives its message and opens no mapping window; a user who may not
// edit the register is refused before any dialog.
TEST_F(SheetImportTest, AFileThatCannotBeReadGivesItsMessageAndOpensNothing)
{
    t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho mới', 0, 0, 1)"));
    frmKho *w = openRegisterOn(t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toString());
    ASSERT_NE(w, nullptr);
    QFile png(QDir(folder.path()).filePath(QStringLiteral("anh.xlsx")));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(QByteArrayLiteral("\x89PNG\r\n\x1A\n\0\0\0\rIHDR"));
    png.close();
    int asked = 0;
    sheetImportDialogs().chooseFile = [&](const QString &) {
        ++asked;
        return png.fileName();
    };
    t->messages->clear();
    clickTool(*w, QStringLiteral("xlsin"));
    EXPECT_EQ(t->messages->texts(),
              QStringList{QStringLiteral("Tệp anh.xlsx không phải là bảng tính Excel (.xlsx) hay tệp CSV.")});
    EXPECT_EQ(openImportWindow(), nullptr);

    t->messages->clear();
    w->grid()->setEditable(false);
    w->doToolBar(QStringLiteral("xlsin"), false);
    EXPECT_EQ(t->messages->texts(), QStringList{QStringLiteral("Không có quyền thêm hồ sơ")});
    EXPECT_EQ(asked, 1);
}

} // namespace qlts::test
