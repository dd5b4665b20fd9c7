/*
 * Tests ReportOptions, the typed key-value options of one report saved to a file, and
 * udeRptOption, the dialog that edits and saves them. The fixture opens a TestSession, derives the
 * options path for one report key, and lets each test open fresh dialogs on that path. The tests
 * cover defaults when there is no file, the rules that change some values on saving and loading,
 * damaged or out-of-range entries falling back to defaults one by one, and the dialog's checks,
 * which report through the session's message recorder and then write nothing. A final group checks
 * when the paper choice counts as chosen.
 */
#include "reports/ReportOptions.h"
#include "reports/udeRptOption.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

class ReportOptionsTest : public ::testing::Test {
protected:
    // t is declared before path because path's initializer reads t.session; members initialize in
    // declaration order, so reordering them would read an unbuilt session.
    test::TestSession t;
    QString path = ReportOptions::pathFor(t.session.programFolder, QStringLiteral("DanhMucTaiSan"));

    // Each call replaces the previous dialog, destroying it. The proposed name shows only when the
    // file holds no Rep_tenBC, as DialogShowsTheStoredNameAndTheDefaultTitles checks after
    // deleting the file.
    udeRptOption *openDialog(const QString &proposedName = {})
    {
        dialog = std::make_unique<udeRptOption>();
        dialog->setTenBaoCao(proposedName);
        dialog->setMaBaocao(path);
        return dialog.get();
    }
    // The widgets are found by an object name equal to the option key; a key with no such widget
    // gives nullptr.
    QLineEdit *text(const char *key) { return dialog->findChild<QLineEdit *>(QString::fromLatin1(key)); }
    QCheckBox *tick(const char *key) { return dialog->findChild<QCheckBox *>(QString::fromLatin1(key)); }
    QComboBox *paper() { return dialog->findChild<QComboBox *>(QStringLiteral("Giay_loai")); }

    // Declared last, the dialog is destroyed before the session it reports through.
    std::unique_ptr<udeRptOption> dialog;
};

} // namespace

TEST_F(ReportOptionsTest, FirstPrintWithoutAFileTakesTheReadDefaults)
{
    const ReportOptions o = ReportOptions::load(path);
    EXPECT_EQ(o.text(QStringLiteral("Giay_loai")), QStringLiteral("90"));
    for (const char *margin : {"Giay_Trai", "Giay_Phai", "Giay_Tren", "Giay_Duoi"})
        EXPECT_EQ(o.number(QString::fromLatin1(margin)), 10.0) << margin;
    EXPECT_TRUE(o.flag(QStringLiteral("layRep_VuaTrang")));
    EXPECT_TRUE(o.flag(QStringLiteral("Rep_NguoiLap")));
    EXPECT_EQ(o.text(QStringLiteral("Rep_NguoiLap1")), QStringLiteral("Người lập"));
    EXPECT_TRUE(o.flag(QStringLiteral("Rep_InSoTrang")));
    EXPECT_TRUE(o.flag(QStringLiteral("Rep_InngayThang")));
    const QFont name = o.font(QStringLiteral("Font_tenBC"));
    EXPECT_EQ(name.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(name.pointSizeF(), 14.0);
    EXPECT_TRUE(name.bold());
}

// Each case saves a fresh ReportOptions with one value set. Some values come back as saved, others
// are replaced: a cleared preparer title returns its default, a note width of 0 returns 100, and
// "KT.Hiệu trưởng" returns "Hiệu trưởng" while "P.Hiệu trưởng" is kept.
TEST_F(ReportOptionsTest, SavedValuesComeBackByTheSaveDefaultRule)
{
    struct Case {
        const char *key;
        QVariant saved;
        QVariant loaded;
    } cases[] = {
        {"Rep_Giamdoc1", QStringLiteral("KT.Hiệu trưởng"), QStringLiteral("Hiệu trưởng")},
        {"Rep_NguoiLap1", QString(), QStringLiteral("Người lập")},
        {"Rep_GhiChuRong", 0.0, 100.0},
        {"Rep_Kythay", QStringLiteral("TP.Đào tạo"), QStringLiteral("Ký thay HT")},
        {"Rep_Giamdoc1", QStringLiteral("P.Hiệu trưởng"), QStringLiteral("P.Hiệu trưởng")},
        {"Rep_tenBC", QStringLiteral("[12,EI]Danh mục\ttài sản|Năm 2024\\"),
         QStringLiteral("[12,EI]Danh mục\ttài sản|Năm 2024\\")},
        {"Giay_Trai", 20.0, 20.0},
        {"layRep_VuaTrang", false, false},
        {"Rep_NguoiBan", true, false},
    };
    for (const Case &c : cases) {
        ReportOptions o;
        o.set(QString::fromLatin1(c.key), c.saved);
        ASSERT_TRUE(o.save(path));
        EXPECT_EQ(ReportOptions::load(path).value(QString::fromLatin1(c.key)), c.loaded) << c.key;
    }
    // A font round-trips its family, size, italic and underline, and it does not gain a bold style
    // along the way.
    ReportOptions fonts;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setItalic(true);
    f.setUnderline(true);
    fonts.set(QStringLiteral("Font_CuoiBC"), QVariant::fromValue(f));
    ASSERT_TRUE(fonts.save(path));
    const QFont back = ReportOptions::load(path).font(QStringLiteral("Font_CuoiBC"));
    EXPECT_EQ(back.family(), QStringLiteral("Arial"));
    EXPECT_EQ(back.pointSizeF(), 12.0);
    EXPECT_TRUE(back.italic() && back.underline() && !back.bold());
}

TEST_F(ReportOptionsTest, DamagedFileReadsAsDefaultsEntryByEntry)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // After the first line, each entry is key, type and value separated by tabs. The bad entries
    // check each fallback: a non-number, a text value under a flag key, a negative font size and a
    // bad escape each read as their defaults, the last line is ignored, and the valid Giay_Trai
    // entry is still read.
    file.write("kybZEMO report options 1\n"
               "Giay_Trai\tnumber\t25\n"
               "Giay_Phai\tnumber\tabc\n"
               "Rep_Giamdoc\ttext\ttrue\n"
               "Font_tenBC\tfont\tTimes New Roman|-4|1|0|0\n"
               "Rep_tenBC\ttext\tbad\\escape\n"
               "garbage line\n");
    file.close();
    const ReportOptions o = ReportOptions::load(path);
    EXPECT_EQ(o.number(QStringLiteral("Giay_Trai")), 25.0);
    EXPECT_EQ(o.number(QStringLiteral("Giay_Phai")), 10.0);
    EXPECT_FALSE(o.flag(QStringLiteral("Rep_Giamdoc")));
    EXPECT_EQ(o.font(QStringLiteral("Font_tenBC")).pointSizeF(), 14.0);
    EXPECT_EQ(o.text(QStringLiteral("Rep_tenBC")), QString());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file whose first line is not the expected header is ignored as a whole, so even the
    // well-formed Giay_Trai entry reads as the default 10.
    file.write("\x89PNG\r\n\x1a\nGiay_Trai\tnumber\t25\n");
    file.close();
    EXPECT_EQ(ReportOptions::load(path).number(QStringLiteral("Giay_Trai")), 10.0);
}

TEST_F(ReportOptionsTest, ValuesOutsideWhatTheDialogAcceptsReadAsDefaults)
{
    const struct {
        const char *line;
        const char *key;
        QVariant read; // a font's point size for a font
    } cases[] = {
        {"Giay_Trai\tnumber\t1e308", "Giay_Trai", 10.0},
        {"Giay_Tren\tnumber\t-5", "Giay_Tren", 10.0},
        {"Giay_Phai\tnumber\t200", "Giay_Phai", 200.0},
        {"Rep_GiamdocCao\tnumber\t501", "Rep_GiamdocCao", 30.0},
        {"Rep_GhiChuRong\tnumber\t2000", "Rep_GhiChuRong", 2000.0},
        {"Rep_RowHight\ttext\t1e308", "Rep_RowHight", QStringLiteral("5")},
        {"Rep_TDeHight\ttext\t12", "Rep_TDeHight", QStringLiteral("12")},
        {"layRep_RowTen\ttext\t-850", "layRep_RowTen", QStringLiteral("850")},
        {"Font_tenBC\tfont\tTimes New Roman|100000|1|0|0", "Font_tenBC", 14.0},
        {"Font_noidung\tfont\tTimes New Roman|12|0|0|0", "Font_noidung", 12.0},
    };
    QByteArray body("kybZEMO report options 1\n");
    for (const auto &c : cases)
        body += QByteArray(c.line) + '\n';
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();
    const ReportOptions o = ReportOptions::load(path);
    for (const auto &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // A font entry is compared by its point size only, as the comment on read says.
        const QVariant read =
            o.typeOf(key) == ReportOptions::Type::Font ? QVariant(o.font(key).pointSizeF()) : o.value(key);
        EXPECT_EQ(read, c.read) << c.line;
    }

    // The dialog offers the same bounds.
    openDialog();
    // The spin boxes' maxima match the largest values the file keeps, so the dialog cannot save a
    // value that loads back as a default.
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("Giay_Trai"))->maximum(), 200.0);
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("Rep_GhiChuRong"))->maximum(), 2000.0);
}

// A stored name takes precedence over the proposed one, and the stored paper code "81" is shown as
// "A3 ngang".
TEST_F(ReportOptionsTest, DialogShowsTheStoredNameAndTheDefaultTitles)
{
    ReportOptions stored;
    stored.set(QStringLiteral("Rep_tenBC"), QStringLiteral("SỔ TÀI SẢN CỐ ĐỊNH"));
    stored.set(QStringLiteral("Giay_loai"), QStringLiteral("81"));
    ASSERT_TRUE(stored.save(path));
    openDialog(QStringLiteral("Danh sách tài sản"));
    EXPECT_EQ(text("Rep_tenBC")->text(), QStringLiteral("SỔ TÀI SẢN CỐ ĐỊNH"));
    EXPECT_EQ(paper()->currentText(), QStringLiteral("A3 ngang"));

    // The preparer's title cleared and saved comes back as its default title.
    text("Rep_NguoiLap1")->clear();
    ASSERT_TRUE(dialog->save());
    openDialog(QStringLiteral("Danh sách tài sản"));
    EXPECT_EQ(text("Rep_NguoiLap1")->text(), QStringLiteral("Người lập"));

    QFile::remove(path);
    openDialog(QStringLiteral("Danh sách tài sản"));
    EXPECT_EQ(text("Rep_tenBC")->text(), QStringLiteral("Danh sách tài sản"));
    // The note text box stays disabled until its tick box is checked.
    EXPECT_FALSE(text("Rep_GhiChuText")->isEnabled());
    tick("Rep_GhiChu")->setChecked(true);
    EXPECT_TRUE(text("Rep_GhiChuText")->isEnabled());
}

TEST_F(ReportOptionsTest, SavingWithoutPaperShowsTheMessageAndWritesNothing)
{
    ReportOptions stored;
    // "77" matches no entry in the paper list, so the dialog opens with no paper selected, as the
    // index of -1 shows.
    stored.set(QStringLiteral("Giay_loai"), QStringLiteral("77"));
    ASSERT_TRUE(stored.save(path));
    // The bytes are taken before the failed save so the file can be shown to be untouched.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    openDialog();
    EXPECT_EQ(paper()->currentIndex(), -1);
    text("Rep_NguoiLap2")->setText(QStringLiteral("Nguyễn Văn An"));
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Phải chọn loại giấy in")});
    EXPECT_EQ(t.messages->shown.last().style, StyleError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The other values are taken all the same.
    EXPECT_EQ(dialog->options().text(QStringLiteral("Rep_NguoiLap2")), QStringLiteral("Nguyễn Văn An"));
}

// Each case opens a new dialog. Because every save is refused, no file is ever created, so the
// existence check holds for each case in turn.
TEST_F(ReportOptionsTest, TypedHeightsOutsideWhatTheFileKeepsAreRefused)
{
    const struct {
        const char *key;
        const char *typed;
        const char *message;
    } cases[] = {
        {"Rep_RowHight", "500", "Độ cao dòng (mm) phải từ 0 đến 100"},
        {"Rep_TDeHight", "-1", "Độ cao tiêu đề(mm) phải từ 0 đến 100"},
        {"layRep_RowTen", "20000", "Độ rộng tên (px) phải từ 0 đến 15000"},
    };
    for (const auto &c : cases) {
        openDialog();
        // Messages are cleared after opening so the list holds only the message from this case's
        // save.
        t.messages->clear();
        QLineEdit *box = text(c.key);
        // Selecting all first makes the typed characters replace the box's default instead of
        // adding to it.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_FALSE(dialog->save());
        EXPECT_EQ(t.messages->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(ReportOptionsTest, AFileThatCannotBeWrittenIsReportedAndKeepsTheDialogOpen)
{
    // The folder does not exist, so writing fails even though the values are valid. The message
    // ends with the full path.
    path = QDir(t.session.programFolder).filePath(QStringLiteral("no-such-folder/DanhMuc.brt"));
    openDialog();
    EXPECT_FALSE(dialog->save());
    EXPECT_EQ(t.messages->texts(), QStringList{QStringLiteral("Không ghi được tệp tùy chọn báo cáo ") + path});
}

TEST_F(ReportOptionsTest, MarginsThatLeaveNoRoomForTheTableAreRefused)
{
    struct Case {
        int paper; // index in the paper list
        const char *first, *second;
        double a, b;
        QString message;
    } cases[] = {
        {0, "Giay_Trai", "Giay_Phai", 100, 70,
         QStringLiteral(
             "Lề trái và lề phải quá rộng: giấy A4 đứng rộng 210 mm, cần chừa lại ít nhất 50 mm để in bảng.")},
        {1, "Giay_Tren", "Giay_Duoi", 90, 80,
         QStringLiteral(
             "Lề trên và lề dưới quá rộng: giấy A4 ngang cao 210 mm, cần chừa lại ít nhất 50 mm để in bảng.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        // The file is removed before each case so the existence check after the refused save is
        // meaningful.
        QFile::remove(path);
        t.messages->clear();
        openDialog();
        paper()->setCurrentIndex(c.paper);
        dialog->findChild<QDoubleSpinBox *>(QString::fromLatin1(c.first))->setValue(c.a);
        dialog->findChild<QDoubleSpinBox *>(QString::fromLatin1(c.second))->setValue(c.b);
        EXPECT_FALSE(dialog->save());
        EXPECT_EQ(t.messages->texts(), QStringList{c.message});
        EXPECT_FALSE(QFile::exists(path));
        // Margins that leave the room are taken.
        dialog->findChild<QDoubleSpinBox *>(QString::fromLatin1(c.second))->setValue(c.b - 30);
        EXPECT_TRUE(dialog->save());
        EXPECT_EQ(ReportOptions::load(path).number(QString::fromLatin1(c.second)), c.b - 30);
    }
}

TEST_F(ReportOptionsTest, PaperIsStoredOnceTheUserChoosesIt)
{
    // Saving other options leaves the paper unchosen: a wide grid may still turn the page.
    openDialog();
    text("Rep_NguoiLap2")->setText(QStringLiteral("Nguyễn Văn An"));
    ASSERT_TRUE(dialog->save());
    // With no paper picked, saving other options leaves Giay_loai unchosen.
    EXPECT_FALSE(ReportOptions::load(path).chosen(QStringLiteral("Giay_loai")));

    // "A4 đứng" picked from the list is kept, although it is the default paper.
    openDialog();
    // Switching away and back counts as a user choice even though the selection ends on the
    // default first entry, which stores "90".
    paper()->setCurrentIndex(1);
    paper()->setCurrentIndex(0);
    ASSERT_TRUE(dialog->save());
    const ReportOptions stored = ReportOptions::load(path);
    EXPECT_TRUE(stored.chosen(QStringLiteral("Giay_loai")));
    EXPECT_EQ(stored.text(QStringLiteral("Giay_loai")), QStringLiteral("90"));
    EXPECT_EQ(stored.text(QStringLiteral("Rep_NguoiLap2")), QStringLiteral("Nguyễn Văn An"));

    // Loaded and saved again, it stays chosen.
    openDialog();
    ASSERT_TRUE(dialog->save());
    EXPECT_TRUE(ReportOptions::load(path).chosen(QStringLiteral("Giay_loai")));
}
