/*
 * Builds reports from saved options and a grid snapshot, then checks where the layout puts each
 * part. A test sets keys on ReportOptions and saves them to a .brt file in a temporary folder.
 * BuildReport turns that file, the grid and a ReportContext into a template, and runReport lays it
 * out as a ReportDocument. Placed controls are then looked up by name, or by section and page.
 * context() and nineRows() give every test the same unit names, date line, pixel scale and rows,
 * so expected widths and counts can be worked out by hand. Two helpers, fillRowStatistic and
 * rptTemplate::applyTextMarkup, are also called directly.
 */
#include "data/ConfigStore.h"
#include "reports/zxRptOption.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace qlts;

namespace {

// Fixed context shared by the tests: the superior and unit names come back upper-cased in the
// heading, and the place-and-date line is the exact text later expected in Label6 or lblCuoi.
ReportContext context()
{
    ReportContext c;
    c.superiorName = QStringLiteral("Bộ Giáo dục và Đào tạo");
    c.unitName = QStringLiteral("Trường Đại học Sư phạm");
    c.unitAddress = QStringLiteral("459 Tôn Đức Thắng");
    c.placeDateLine = QStringLiteral("Đà Nẵng, ngày 05 tháng 03 năm 2024");
    // Scale from grid pixels to twips: the 40 px and 300 px columns make 340 px, a table 5100
    // twips wide, and the second column alone is expected as 300 × 15 = 4500 twips.
    c.twipsPerPixel = 15;
    return c;
}

// Nine rows, the last two hidden; two columns.
GridSnapshot nineRows(const QString &tag = {})
{
    GridSnapshot g;
    g.layoutName = QStringLiteral("DanhMuc");
    // The tag is passed through unchanged; the empty default gives the normal heading, while
    // "NOHEADER" is the value one test uses to strip it.
    g.tag = tag;
    for (int c = 1; c <= 2; ++c) {
        GridSnapshot::Column col;
        col.number = c;
        // Each column's key and header carry the same text; the first column is the narrow
        // row-number column.
        col.key = col.header = c == 1 ? QStringLiteral("TT") : QStringLiteral("Tên tài sản");
        col.widthPx = c == 1 ? 40 : 300;
        g.columns.push_back(col);
    }
    for (int r = 0; r < 9; ++r) {
        GridSnapshot::Row row;
        // Rows 0 to 6 are visible and rows 7 and 8 hidden, so the tests expect 7 shown, 2 hidden
        // and 9 in all; only the visible rows are found as placed F2 controls.
        row.visible = r < 7;
        row.cells.resize(2);
        // Raw and formatted text are set alike, so whichever one the report prints, row r shows
        // the number r + 1.
        row.cells[0].text = row.cells[0].formatted = QString::number(r + 1);
        row.cells[1].text = row.cells[1].formatted = QStringLiteral("Tài sản %1").arg(r + 1);
        g.rows.push_back(row);
    }
    return g;
}

// Owns everything a built report needs for the length of a test. The member order matters: dir
// exists before the constructor saves into it, and it is destroyed last, after the document and
// the template made from files in it.
struct Built {
    QTemporaryDir dir;
    std::unique_ptr<rptTemplate> t;
    ReportDocument doc;

    Built(const ReportOptions &options, const GridSnapshot &grid, const QString &center = {},
          const QString &fieldHead = {}, const QString &fieldFoot = {})
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DanhMuc.brt"));
        // The options reach BuildReport only through this file, since the build is given the path
        // and not the ReportOptions object.
        options.save(path);
        ReportContext c = context();
        // Files the build looks up in the program folder, like the statistics picture in a later
        // test, then come only from this test's own folder.
        c.programFolder = dir.path();
        // The center text, field head and field foot go in as given; every test in this file
        // passes the same 0.
        t = BuildReport(path, grid, center, fieldHead, fieldFoot, 0, c);
        doc = runReport(t->report());
    }

    // Texts of the unnamed fields of a section on the last page, top to bottom.
    QStringList lines(SectionKind kind) const
    {
        QStringList out;
        // Looks only at the last page, where the report footer closes the report. Named controls
        // are skipped, so the result holds just the free text lines, such as the statistic and the
        // field foot.
        for (const PlacedControl *p : doc.inSection(kind, doc.pageCount() - 1))
            if (p->control.kind == ControlKind::Field && p->control.name.isEmpty())
                out << p->control.text;
        return out;
    }
    const ReportControl *placed(const char *name) const
    {
        // Returns the control of the first placement found, or nullptr when the name was never
        // placed; tests use the nullptr to check that a part was left out.
        const auto found = doc.find(QString::fromLatin1(name));
        return found.empty() ? nullptr : &found.front()->control;
    }
    // Reference point for vertical offsets in the footer: signature and text tops are compared
    // against this value.
    double footerTop() const { return doc.section(SectionKind::ReportFooter, doc.pageCount() - 1)->top; }
};

} // namespace

// [H] takes the 7 visible rows and [A] the 2 hidden ones, so "[H]+[A]" becomes 9. The statistic
// comes before the field-foot line in the footer.
TEST(ReportTemplate, StatisticIsTheFirstFooterLineAboveTheFieldFoot)
{
    ReportOptions o;
    o.set(QStringLiteral("layRep_ThongKe"), QStringLiteral("Tổng số [H]+[A] tài sản, trong đó ẩn [A]"));
    Built b(o, nineRows(), {}, {}, QStringLiteral("Ghi chú: kiểm kê cuối năm"));
    EXPECT_EQ(
        b.lines(SectionKind::ReportFooter),
        (QStringList{QStringLiteral("Tổng số 9 tài sản, trong đó ẩn 2"), QStringLiteral("Ghi chú: kiểm kê cuối năm")}));
    // A sum works in either order: with 7 shown and 2 hidden, "[A]+[H] / [H] / [A]" gives "9 / 7 /
    // 2".
    EXPECT_EQ(fillRowStatistic(QStringLiteral("[A]+[H] / [H] / [A]"), 7, 2), QStringLiteral("9 / 7 / 2"));
}

TEST(ReportTemplate, PreparerAndDeanSignSideBySide)
{
    ReportOptions o;
    // Only the dean is switched on here. The 5 checked below is the flag value the template
    // reports for the preparer and the dean together, and the absent Label2 and Label4 show no
    // other signer was added.
    o.set(QStringLiteral("Rep_TruongKhoa"), true);
    o.set(QStringLiteral("Rep_TruongKhoa2"), QStringLiteral("Lê Văn Bình"));
    Built b(o, nineRows());
    ASSERT_EQ(b.t->signerFlags(), 5);
    const double W = b.t->reportWidth();
    const double left = b.doc.page.leftMargin;
    const ReportControl *preparer = b.placed("Label1");
    const ReportControl *dean = b.placed("Label3");
    ASSERT_TRUE(preparer && dean);
    EXPECT_EQ(preparer->text, QStringLiteral("Người lập"));
    EXPECT_EQ(dean->text, QStringLiteral("Trưởng khoa"));
    EXPECT_NEAR(preparer->left - left, 0, 1e-6);
    // With two signers each title takes half the report width: the preparer from the left margin,
    // the dean from W / 2, both on the same top, 360 twips below the footer top.
    EXPECT_NEAR(dean->left - left, W / 2, 1e-6);
    EXPECT_NEAR(preparer->width, W / 2, 1e-6);
    EXPECT_NEAR(dean->width, W / 2, 1e-6);
    EXPECT_DOUBLE_EQ(preparer->top, dean->top);
    EXPECT_NEAR(preparer->top - b.footerTop(), 360, 1e-6);
    // The name stands its distance (30 mm) under the title.
    const ReportControl *deanName = b.placed("Label14");
    ASSERT_TRUE(deanName);
    EXPECT_EQ(deanName->text, QStringLiteral("Lê Văn Bình"));
    EXPECT_NEAR(deanName->top - dean->top, 30 * kTwipsPerMm, 1e-6);
    EXPECT_EQ(b.placed("Label2"), nullptr);
    EXPECT_EQ(b.placed("Label4"), nullptr);
}

TEST(ReportTemplate, SignerPlacesByHowManySign)
{
    // Each case lists which of the four signers are on, the Rep_SauBC text, and the expected left
    // edge of each present title as a fraction of the report width, in signer order.
    struct Case {
        bool flags[4];
        QString after;
        std::vector<double> lefts; // in report widths
    } cases[] = {
        {{true, false, false, false}, {}, {0.5}},
        {{true, true, false, false}, QStringLiteral("Nơi nhận"), {1.0 / 3, 2.0 / 3}},
        {{true, true, true, false}, {}, {0, 1.0 / 3, 2.0 / 3}},
        {{true, true, true, true}, {}, {0, 0.25, 0.5, 0.75}},
    };
    // Option stems and title control names go index for index: stems[i] switches titles[i] on or
    // off.
    const char *stems[] = {"Rep_NguoiLap", "Rep_TruongPhong", "Rep_TruongKhoa", "Rep_Giamdoc"};
    const char *titles[] = {"Label1", "Label2", "Label3", "Label4"};
    // One signer starts at half the width, and two with a Rep_SauBC text start at one and two
    // thirds. Three signers start at 0, 1/3 and 2/3, and four at the quarters.
    for (const Case &c : cases) {
        ReportOptions o;
        for (int i = 0; i < 4; ++i)
            o.set(QString::fromLatin1(stems[i]), c.flags[i]);
        o.set(QStringLiteral("Rep_SauBC"), c.after);
        Built b(o, nineRows());
        const double W = b.t->reportWidth();
        // n steps only through the lefts of signers that are on, so lefts is as long as the number
        // of present titles. With three signers, for example, the third title is expected at 2/3 ×
        // W.
        size_t n = 0;
        for (int i = 0; i < 4; ++i) {
            const ReportControl *title = b.placed(titles[i]);
            if (!c.flags[i]) {
                EXPECT_EQ(title, nullptr);
                continue;
            }
            ASSERT_TRUE(title) << titles[i];
            EXPECT_NEAR(title->left - b.doc.page.leftMargin, c.lefts[n++] * W, 1e-6)
                << titles[i] << " of " << c.lefts.size();
        }
        // When the fourth signer is on, the line "Ký thay HT" (Label5) sits right under its title:
        // its top equals Label4's top plus its height.
        if (c.flags[3]) {
            const ReportControl *behalf = b.placed("Label5");
            ASSERT_TRUE(behalf);
            EXPECT_EQ(behalf->text, QStringLiteral("Ký thay HT"));
            EXPECT_DOUBLE_EQ(behalf->top, b.placed("Label4")->top + b.placed("Label4")->height);
        }
    }
}

TEST(ReportTemplate, TitleMarkupSetsSizeBoldItalicUnderline)
{
    struct Case {
        QString line;
        QString text;
        double size;
        bool bold, italic, underline;
    } cases[] = {
        {QStringLiteral("[12,EI]Danh sách tài sản"), QStringLiteral("Danh sách tài sản"), 12, false, true, false},
        {QStringLiteral("[IU]Năm học 2024"), QStringLiteral("Năm học 2024"), 10, true, true, true},
        {QStringLiteral("[B]Kho chính]bỏ phần này"), QStringLiteral("Kho chính"), 10, true, false, false},
        {QStringLiteral("[x,E]Phòng máy"), QStringLiteral("Phòng máy"), 10, false, false, false},
        {QStringLiteral("Không có dấu"), QStringLiteral("Không có dấu"), 10, false, false, false},
    };
    for (const Case &c : cases) {
        // Each case starts from a plain 10-point font, so a changed size or style can only come
        // from the markup.
        ReportControl f;
        f.text = c.line;
        f.font = QFont(QStringLiteral("Times New Roman"));
        f.font.setPointSizeF(10);
        rptTemplate::applyTextMarkup(f);
        EXPECT_EQ(f.text, c.text) << c.line.toStdString();
        EXPECT_EQ(f.font.pointSizeF(), c.size) << c.line.toStdString();
        EXPECT_EQ(f.font.bold(), c.bold) << c.line.toStdString();
        EXPECT_EQ(f.font.italic(), c.italic) << c.line.toStdString();
        EXPECT_EQ(f.font.underline(), c.underline) << c.line.toStdString();
    }
}

TEST(ReportTemplate, HeadingCarriesUnitsMottoTitleAndDate)
{
    ReportOptions o;
    // Rep_tenBC holds title lines split at '|', each with its own markup; the center text adds one
    // line per newline, and the field head follows them.
    o.set(QStringLiteral("Rep_tenBC"), QStringLiteral("[16]DANH MỤC TÀI SẢN|[12,EI]Kho trung tâm"));
    Built b(o, nineRows(), QStringLiteral("Năm 2024\nĐơn vị: Phòng Quản trị"),
            QStringLiteral("Kèm theo quyết định số 12"));
    // The unit names open the header, upper-cased from the context.
    EXPECT_EQ(b.lines(SectionKind::ReportHeader).mid(0, 2),
              (QStringList{QStringLiteral("BỘ GIÁO DỤC VÀ ĐÀO TẠO"), QStringLiteral("TRƯỜNG ĐẠI HỌC SƯ PHẠM")}));
    // Unlike lines(), this keeps named fields too and reads page 0. The first three fields are
    // skipped before the title, center and field-head lines are compared in order.
    const QStringList lines = b.doc.pageCount() ? [&] {
        QStringList all;
        for (const PlacedControl *p : b.doc.inSection(SectionKind::ReportHeader, 0))
            if (p->control.kind == ControlKind::Field)
                all << p->control.text;
        return all;
    }()
                                                : QStringList();
    EXPECT_EQ(
        lines.mid(3),
        (QStringList{QStringLiteral("DANH MỤC TÀI SẢN"), QStringLiteral("Kho trung tâm"), QStringLiteral("Năm 2024"),
                     QStringLiteral("Đơn vị: Phòng Quản trị"), QStringLiteral("Kèm theo quyết định số 12")}));
    // The motto, its second line and the date line are named labels, so they are checked by name
    // rather than in the line order above.
    EXPECT_EQ(b.placed("Label8")->text, QStringLiteral("CỘNG HÒA XÃ HỘI CHỦ NGHĨA VIỆT NAM"));
    EXPECT_EQ(b.placed("Label9")->text, QStringLiteral("Độc lập - Tự do - Hạnh phúc"));
    EXPECT_EQ(b.placed("Label6")->text, QStringLiteral("Đà Nẵng, ngày 05 tháng 03 năm 2024"));
    // A4 portrait: the motto block ends at the right edge of the report.
    EXPECT_NEAR(b.placed("Label8")->left - b.doc.page.leftMargin, b.t->reportWidth() - 5000, 1e-6);
    EXPECT_EQ(b.placed("lPage")->text, QStringLiteral("1"));
    EXPECT_EQ(b.placed("Image1"), nullptr); // no logo area unless asked for
    // Unit names: 150 twips per character of the longer one, shifted 200 to the left.
    const auto unit = b.doc.inSection(SectionKind::ReportHeader, 0);
    const ReportControl *first = nullptr;
    for (const PlacedControl *p : unit)
        if (p->control.text == QStringLiteral("BỘ GIÁO DỤC VÀ ĐÀO TẠO"))
            first = &p->control;
    ASSERT_TRUE(first);
    // Both unit names are 22 characters long, so the width is 150 × 22 = 3300 twips.
    EXPECT_NEAR(first->width, 150 * 22, 1e-6);
    EXPECT_NEAR(first->left, b.doc.page.leftMargin - 200, 1e-6);
}

TEST(ReportTemplate, NoHeaderTagDropsHeadingAndSignatures)
{
    // The NOHEADER grid tag removes every control named below and keeps the unit names out of the
    // header's free text lines, while the table keeps its 7 visible rows.
    Built b(ReportOptions(), nineRows(QStringLiteral("NOHEADER")));
    for (const char *name : {"Label8", "Label9", "Gach2", "gach", "Image1", "Label1", "Label12", "lblCuoi"})
        EXPECT_EQ(b.placed(name), nullptr) << name;
    for (const QString &line : b.lines(SectionKind::ReportHeader))
        EXPECT_FALSE(line.contains(QStringLiteral("TRƯỜNG"))) << line.toStdString();
    // The table itself still prints.
    EXPECT_EQ(b.doc.find(QStringLiteral("F2")).size(), 7u);
}

// layRep_InTenKhoa drops the motto and the top date line. The same date text then closes the
// report in lblCuoi, lined up with the preparer's title.
TEST(ReportTemplate, FacultyModeMovesTheDateLineToTheEnd)
{
    ReportOptions o;
    o.set(QStringLiteral("layRep_InTenKhoa"), true);
    Built b(o, nineRows());
    EXPECT_EQ(b.placed("Label8"), nullptr);
    EXPECT_EQ(b.placed("Label6"), nullptr);
    const ReportControl *end = b.placed("lblCuoi");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->text, QStringLiteral("Đà Nẵng, ngày 05 tháng 03 năm 2024"));
    EXPECT_NEAR(end->left, b.placed("Label1")->left, 1e-6);
}

// A picture named hinhthongke.jpg in the program folder is printed once as imgTK across the full
// report width, and the file is gone afterwards. Nothing is saved to x.brt before the build, so
// the report runs without a saved options file.
TEST(ReportTemplate, StatisticsPictureIsPrintedOnceAndRemoved)
{
    QTemporaryDir dir;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("hinhthongke.jpg"));
    ASSERT_TRUE(picture.save(file));
    ReportContext c = context();
    c.programFolder = dir.path();
    auto t = BuildReport(QDir(dir.path()).filePath(QStringLiteral("x.brt")), nineRows(), {}, {}, {}, 0, c);
    const ReportDocument doc = runReport(t->report());
    const auto img = doc.find(QStringLiteral("imgTK"));
    ASSERT_EQ(img.size(), 1u);
    EXPECT_FALSE(img[0]->control.picture.isNull());
    EXPECT_NEAR(img[0]->control.width, t->reportWidth(), 1e-6);
    // The picture is deleted by the time the report has run, so a later report from the same
    // folder would find no statistics picture.
    EXPECT_FALSE(QFile::exists(file));
}

// Turns off the page number and the date line and turns on the signature note, while keepLogoArea
// with a logoPath puts the logo into Image1.
TEST(ReportTemplate, SwitchesForPageNumberNotesAndLogo)
{
    ReportOptions o;
    o.set(QStringLiteral("Rep_InSoTrang"), false);
    o.set(QStringLiteral("Rep_InngayThang"), false);
    o.set(QStringLiteral("layRep_KyHoTen"), true);
    QTemporaryDir dir;
    QImage logo(100, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString logoFile = QDir(dir.path()).filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoFile));
    ReportContext c = context();
    // The logo area is kept and filled from logoPath; without keepLogoArea the heading test finds
    // no Image1.
    c.keepLogoArea = true;
    c.logoPath = logoFile;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("DanhMuc.brt"));
    ASSERT_TRUE(o.save(path));
    auto t = BuildReport(path, nineRows(), {}, {}, {}, 0, c);
    const ReportDocument doc = runReport(t->report());
    EXPECT_TRUE(doc.find(QStringLiteral("lPage")).empty());
    EXPECT_TRUE(doc.find(QStringLiteral("Label6")).empty());
    const auto note = doc.find(QStringLiteral("Label1_1"));
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0]->control.text, QStringLiteral("(Ký, ghi rõ họ tên)"));
    // The note sits 270 twips below the preparer title's top. Only signers that are on get one, so
    // Label2_1 is absent.
    EXPECT_DOUBLE_EQ(note[0]->control.top, doc.find(QStringLiteral("Label1"))[0]->control.top + 270);
    EXPECT_TRUE(doc.find(QStringLiteral("Label2_1")).empty());
    const auto image = doc.find(QStringLiteral("Image1"));
    ASSERT_EQ(image.size(), 1u);
    // Sampling the center pixel shows the placed picture comes from the red logo file.
    EXPECT_EQ(image[0]->control.picture.pixelColor(50, 50), QColor(Qt::red));
}

// Free footer text of several '|'-separated lines must end above every signature control that is
// present, alone, with the dean, and in faculty mode.
TEST(ReportTemplate, FooterTextOfSeveralLinesStaysAboveTheSignatures)
{
    struct Case {
        const char *footer;
        bool dean;
        bool faculty;
    } cases[] = {
        {"Nơi nhận:|- Phòng Quản trị", false, false},
        {"Nơi nhận:|- Phòng Quản trị|- Lưu văn thư", true, false},
        {"Nơi nhận:|- Phòng Quản trị", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.footer);
        ReportOptions o;
        o.set(QStringLiteral("Rep_TruongKhoa"), c.dean);
        o.set(QStringLiteral("layRep_InTenKhoa"), c.faculty);
        o.set(QStringLiteral("layRep_KyHoTen"), true);
        Built b(o, nineRows(), {}, {}, QString::fromUtf8(c.footer));
        // textBottom becomes the lowest bottom edge among the unnamed footer controls, which are
        // the footer text lines.
        double textBottom = 0;
        for (const PlacedControl *p : b.doc.inSection(SectionKind::ReportFooter, b.doc.pageCount() - 1))
            if (p->control.name.isEmpty())
                textBottom = std::max(textBottom, p->control.top + p->control.height);
        // More than 500 twips of text shows the lines really stack, so the checks below cannot
        // pass trivially.
        ASSERT_GT(textBottom, b.footerTop() + 500);
        for (const char *name : {"Label1", "Label1_1", "Label12", "Label3", "Label14", "lblCuoi"}) {
            // Names that were not placed are skipped, since each case switches on a different set
            // of signers.
            if (const ReportControl *signature = b.placed(name)) {
                EXPECT_GE(signature->top, textBottom) << name;
            }
        }
        // The signatures stay inside their section.
        const PlacedSection *footer = b.doc.section(SectionKind::ReportFooter, b.doc.pageCount() - 1);
        EXPECT_LE(b.placed("Label12")->top + b.placed("Label12")->height, footer->top + footer->height);
    }
}

// With layRep_VuaTrang off, the table keeps its pixel widths. On each of these Giay_loai values,
// the motto, its second line and the date line must still lie between the page margins.
TEST(ReportTemplate, NarrowTableOfNaturalWidthsKeepsTheHeadingOnThePage)
{
    for (const char *paper : {"90", "91", "81"}) {
        SCOPED_TRACE(paper);
        ReportOptions o;
        o.set(QStringLiteral("layRep_VuaTrang"), false);
        o.set(QStringLiteral("Giay_loai"), QString::fromLatin1(paper));
        Built b(o, nineRows()); // 340 px: a table 5100 twips wide
        const double left = b.doc.page.leftMargin;
        const double right = b.doc.pageWidth - b.doc.page.rightMargin;
        for (const char *name : {"Label8", "Label9", "Label6"}) {
            const ReportControl *c = b.placed(name);
            ASSERT_TRUE(c) << name;
            EXPECT_GE(c->left, left) << name;
            EXPECT_LE(c->left + c->width, right + 1e-6) << name;
        }
        // The motto's text starts right of the unit names' text.
        const ReportControl *motto = b.placed("Label8");
        const ReportControl *unit = nullptr;
        for (const PlacedControl *p : b.doc.inSection(SectionKind::ReportHeader, 0))
            if (p->control.text == QStringLiteral("BỘ GIÁO DỤC VÀ ĐÀO TẠO"))
                unit = &p->control;
        ASSERT_TRUE(unit);
        auto textWidth = [](const ReportControl &c) {
            return ReportText::metrics(ReportText::deviceFont(c.font)).horizontalAdvance(c.text);
        };
        // Text is taken as centered in its control: it starts at left + (width − text) / 2 and
        // ends at left + (width + text) / 2. The motto's first character must therefore lie right
        // of the unit name's last.
        EXPECT_GT(motto->left + (motto->width - textWidth(*motto)) / 2,
                  unit->left + (unit->width + textWidth(*unit)) / 2);
        // The table keeps its natural width.
        EXPECT_NEAR(b.doc.find(QStringLiteral("F2"))[0]->control.width, 300 * 15, 1e-6);
    }
}

// For a plain heading and one with a 100 × 140 logo, the first title line must start below every
// heading control, and the report header must reach past the title's bottom.
TEST(ReportTemplate, ReportNameStandsBelowTheHeadingBlock)
{
    ReportOptions o;
    o.set(QStringLiteral("Rep_tenBC"), QStringLiteral("[16]SỔ TÀI SẢN CỐ ĐỊNH|Năm 2026"));
    for (bool logo : {false, true}) {
        SCOPED_TRACE(logo);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("DanhMuc.brt"));
        ASSERT_TRUE(o.save(path));
        ReportContext c = context();
        if (logo) {
            QImage picture(100, 140, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            c.logoPath = QDir(dir.path()).filePath(QStringLiteral("logo.png"));
            ASSERT_TRUE(picture.save(c.logoPath));
            c.keepLogoArea = true;
        }
        auto t = BuildReport(path, nineRows(), {}, {}, {}, 0, c);
        const ReportDocument doc = runReport(t->report());
        double headingBottom = 0;
        // find returns every placement of a name, so headingBottom is the lowest bottom edge of
        // all heading controls that exist; absent ones add nothing.
        for (const char *name : {"Label8", "Label9", "Gach2", "Label6", "gach", "Image1"})
            for (const PlacedControl *p : doc.find(QString::fromLatin1(name)))
                headingBottom = std::max(headingBottom, p->control.top + p->control.height);
        const ReportControl *title = nullptr;
        for (const PlacedControl *p : doc.inSection(SectionKind::ReportHeader, 0))
            if (p->control.text == QStringLiteral("SỔ TÀI SẢN CỐ ĐỊNH"))
                title = &p->control;
        ASSERT_TRUE(title);
        EXPECT_GE(title->top, headingBottom);
        // The column-header band comes after the whole title block.
        const PlacedSection *header = doc.section(SectionKind::ReportHeader, 0);
        EXPECT_GE(header->top + header->height, title->top + title->height);
    }
}

// Reads the date line through the session configuration. With cuoibcHT set to "1", the stored
// line's day, month and year become today's, with day and month padded to two digits. With "0",
// the stored line prints unchanged.
TEST(ReportTemplate, DateLineCarriesTheDayOfPrintingWhenTheSystemDateIsTaken)
{
    test::TestSession t;
    ASSERT_TRUE(configSet(QStringLiteral("cuoibc"), QStringLiteral("Đà Nẵng, ngày 01 tháng 02 năm 2020")));
    for (const char *systemDate : {"1", "0"}) {
        SCOPED_TRACE(systemDate);
        ASSERT_TRUE(configSet(QStringLiteral("cuoibcHT"), QString::fromLatin1(systemDate)));
        // The context is read again on each pass so it sees the cuoibcHT value just written.
        const ReportContext c = ReportContext::fromSession();
        auto report =
            BuildReport(QDir(t.session.programFolder).filePath(QStringLiteral("x.brt")), nineRows(), {}, {}, {}, 0, c);
        const ReportDocument doc = runReport(report->report());
        const QDate today = QDate::currentDate();
        const QString expected = *systemDate == '1' ? QStringLiteral("Đà Nẵng, ngày %1 tháng %2 năm %3")
                                                          .arg(today.day(), 2, 10, QLatin1Char('0'))
                                                          .arg(today.month(), 2, 10, QLatin1Char('0'))
                                                          .arg(today.year())
                                                    : QStringLiteral("Đà Nẵng, ngày 01 tháng 02 năm 2020");
        ASSERT_EQ(doc.find(QStringLiteral("Label6")).size(), 1u);
        EXPECT_EQ(doc.find(QStringLiteral("Label6"))[0]->control.text, expected);
    }
}

// With long unit names, each name control must end before the motto starts and still fit its text
// inside its horizontal padding; exactly two such lines are expected, one per name.
TEST(ReportTemplate, LongUnitNamesStopShortOfTheMotto)
{
    ReportContext c = context();
    c.superiorName = QStringLiteral("Sở Giáo dục và Đào tạo thành phố Đà Nẵng");
    c.unitName = QStringLiteral("Trường Trung học phổ thông chuyên Lê Quý Đôn");
    QTemporaryDir dir;
    auto t = BuildReport(QDir(dir.path()).filePath(QStringLiteral("x.brt")), nineRows(), {}, {}, {}, 0, c);
    const ReportDocument doc = runReport(t->report());
    const ReportControl &motto = doc.find(QStringLiteral("Label8"))[0]->control;
    int lines = 0;
    for (const PlacedControl *p : doc.inSection(SectionKind::ReportHeader, 0)) {
        const ReportControl &unit = p->control;
        // Only the two unit names, upper-cased in the header, start with these words; other header
        // fields are skipped.
        if (!unit.text.startsWith(QStringLiteral("SỞ")) && !unit.text.startsWith(QStringLiteral("TRƯỜNG")))
            continue;
        ++lines;
        EXPECT_LE(unit.left + unit.width, motto.left) << unit.text.toStdString();
        const double textWidth = ReportText::metrics(ReportText::deviceFont(unit.font)).horizontalAdvance(unit.text);
        EXPECT_LE(textWidth, unit.width - 2 * unit.paddingX) << unit.text.toStdString();
    }
    EXPECT_EQ(lines, 2);
}
