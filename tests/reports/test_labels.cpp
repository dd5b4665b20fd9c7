/*
 * Tests the label-sheet report by building a LabelSheet, running it through rptInMa and runReport,
 * and checking the placed controls of the resulting ReportDocument by name and page. The grid
 * helper rebuilds a page's layout as rows of kAcross positions, one row per detail section, so a
 * whole arrangement can be compared at once. The tests cover how labels fill rows and pages, the
 * frame geometry in twips, the two hide flags, shrinking long texts to fit, and a sheet exported
 * to PDF, rendered and decoded again by external tools.
 */
#include "reports/ReportPainter.h"
#include "reports/rptInMa.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlts;
using Part = rptInMa::Part;

namespace {

// The fields go in the order code, name, unit, person, note; TheTicksHideOnlyTheirTexts relies on
// this when it expects the fixed texts back at Unit, Person and Note.
LabelItem label(const QString &code, const QString &name)
{
    return {code, name, QStringLiteral("Phòng Tài vụ"), QStringLiteral("Nguyễn Văn An"), QStringLiteral("Tầng 2")};
}

// Codes are padded to four digits, so i = 7 gives "TS0007" with the name "Bàn 7"; count 0 gives a
// sheet with a school line and no labels.
LabelSheet sheetOf(int count)
{
    LabelSheet sheet;
    sheet.school = QStringLiteral("Trường Cao đẳng Kỹ thuật");
    for (int i = 1; i <= count; ++i)
        sheet.labels.push_back(
            label(QStringLiteral("TS%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Bàn %1").arg(i)));
    return sheet;
}

// The sheet is taken by value so it can be moved into the report, which the callers then no longer
// need.
ReportDocument run(LabelSheet sheet)
{
    rptInMa report(std::move(sheet));
    return runReport(report.report());
}

// The texts of one part at every position of every detail row of a page, "" where the position is
// empty: rows[row][k].
std::vector<std::vector<QString>> grid(const ReportDocument &doc, Part part, int page = 0)
{
    std::vector<std::vector<QString>> rows;
    // Only detail sections make rows, so page headers and footers on the page never add a row.
    for (const PlacedSection &s : doc.pages[page].sections) {
        if (s.kind != SectionKind::Detail)
            continue;
        // Each position starts as "", meaning no control was found there; a control that is
        // present but has empty text is marked "(empty)" instead, so the two cases stay apart.
        std::vector<QString> row(rptInMa::kAcross);
        for (int k = 0; k < rptInMa::kAcross; ++k) {
            for (const PlacedControl *c : doc.find(rptInMa::controlName(part, k), page)) {
                // A control belongs to this row when its top falls in the half-open span [top, top
                // + height), so a control starting exactly on a boundary counts for the lower
                // section only.
                if (c->control.top >= s.top && c->control.top < s.top + s.height)
                    row[k] = c->control.text.isEmpty() ? QStringLiteral("(empty)") : c->control.text;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::vector<QString>>;

} // namespace

// Labels with the same code are not merged: both A1 entries get their own position. Names come
// back upper-cased, accented capitals included.
TEST(LabelSheet, TwoOfOneAssetAndOneOfAnotherFillOneRowWithUpperCasedNames)
{
    LabelSheet sheet;
    sheet.labels = {label(QStringLiteral("A1"), QStringLiteral("Máy in laser")),
                    label(QStringLiteral("A1"), QStringLiteral("Máy in laser")),
                    label(QStringLiteral("B1"), QStringLiteral("Ổ cứng di động"))};
    const ReportDocument doc = run(sheet);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(
        grid(doc, Part::Name),
        (Rows{{QStringLiteral("MÁY IN LASER"), QStringLiteral("MÁY IN LASER"), QStringLiteral("Ổ CỨNG DI ĐỘNG")}}));
    EXPECT_EQ(grid(doc, Part::Barcode), (Rows{{QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B1")}}));
}

// With three labels across, seven labels fill rows of 3, 3 and 1.
TEST(LabelSheet, SevenLabelsMakeTwoFullRowsAndARowWithOnlyTheFirstPosition)
{
    const ReportDocument doc = run(sheetOf(7));
    ASSERT_EQ(doc.pageCount(), 1);
    const Rows codes = grid(doc, Part::Barcode);
    EXPECT_EQ(codes, (Rows{{"TS0001", "TS0002", "TS0003"}, {"TS0004", "TS0005", "TS0006"}, {"TS0007", "", ""}}));
    // Nothing at all is printed at the positions left over, not even the frames.
    EXPECT_EQ(grid(doc, Part::Frame)[2], (std::vector<QString>{"(empty)", "", ""}));
    // The whole document holds only two LTruong3 controls, matching the two rows whose third
    // position has a label.
    EXPECT_EQ(doc.find(QStringLiteral("LTruong3")).size(), 2u);
}

// A page holds 8 rows of 3, or 24 labels, so label 25 starts page 1 alone in its first position.
TEST(LabelSheet, APageHoldsEightRowsOfThreeAtTheDesignedPlaces)
{
    const ReportDocument doc = run(sheetOf(25));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(grid(doc, Part::Barcode, 0).size(), size_t(rptInMa::kRowsPerPage));
    EXPECT_EQ(grid(doc, Part::Barcode, 1), (Rows{{"TS0025", "", ""}}));
    EXPECT_EQ(doc.page.paperKind, PageSettings::PaperA4);
    EXPECT_EQ(doc.page.orientation, Orientation::Portrait);
    // One Shape5 frame is placed per row of page 0, so the eight found are rows 0 to 7 in order.
    const auto frames = doc.find(QStringLiteral("Shape5"), 0);
    ASSERT_EQ(frames.size(), 8u);
    for (int row = 0; row < 8; ++row) {
        const ReportControl &f = frames[row]->control;
        EXPECT_DOUBLE_EQ(f.left, 600 + 7245);
        // The row pitch of 1935 twips and the frame height of 1800 leave a 135-twip gap between
        // rows; row 7 starts at 450 + 7 × 1935 = 13995.
        EXPECT_DOUBLE_EQ(f.top, 450 + row * 1935);
        EXPECT_DOUBLE_EQ(f.width, 3420);
        EXPECT_DOUBLE_EQ(f.height, 1800);
    }
    // The last column of labels ends inside the paper's right margin.
    EXPECT_LE(frames[0]->control.left + frames[0]->control.width, doc.pageWidth - 400);
}

// hideCode clears only the code text; hideUnitPerson clears the unit and the person together. The
// four cases cover every combination of the two flags.
TEST(LabelSheet, TheTicksHideOnlyTheirTexts)
{
    struct Case {
        bool hideCode, hideUnitPerson;
        bool code, unit, person;
    };
    for (const Case c : {Case{false, false, true, true, true}, Case{true, false, false, true, true},
                         Case{false, true, true, false, false}, Case{true, true, false, false, false}}) {
        LabelSheet sheet = sheetOf(1);
        sheet.hideCode = c.hideCode;
        sheet.hideUnitPerson = c.hideUnitPerson;
        const ReportDocument doc = run(sheet);
        SCOPED_TRACE(testing::Message() << "hide code " << c.hideCode << ", hide unit and person " << c.hideUnitPerson);
        // An expected empty QString means grid found no control at this position at all, so a
        // hidden text is left out of the row rather than placed with empty text.
        EXPECT_EQ(grid(doc, Part::Code)[0][0], c.code ? QStringLiteral("TS0001") : QString());
        EXPECT_EQ(grid(doc, Part::Unit)[0][0], c.unit ? QStringLiteral("Phòng Tài vụ") : QString());
        EXPECT_EQ(grid(doc, Part::Person)[0][0], c.person ? QStringLiteral("Nguyễn Văn An") : QString());
        // The barcode, the name, the school line and the note always print.
        EXPECT_EQ(grid(doc, Part::Barcode)[0][0], QStringLiteral("TS0001"));
        EXPECT_EQ(grid(doc, Part::Name)[0][0], QStringLiteral("BÀN 1"));
        EXPECT_EQ(grid(doc, Part::School)[0][0], QStringLiteral("Trường Cao đẳng Kỹ thuật"));
        EXPECT_EQ(grid(doc, Part::Note)[0][0], QStringLiteral("Tầng 2"));
    }
}

// The long name, unit and school line force the shrinking; the first label keeps short texts so it
// can serve as the comparison.
TEST(LabelSheet, EveryElementStaysInsideItsLabelAndLongTextsShrinkToFit)
{
    LabelSheet sheet = sheetOf(3);
    sheet.labels[1].name = QStringLiteral("Máy vi tính để bàn Dell OptiPlex 7090 kèm màn hình 24 inch và bàn phím");
    sheet.labels[2].unit = QStringLiteral("Phòng Quản trị thiết bị và cơ sở vật chất của nhà trường");
    sheet.school = QStringLiteral("Trường Cao đẳng Kinh tế - Kỹ thuật thành phố Đà Nẵng");
    const ReportDocument doc = run(sheet);
    const auto inside = [](const ReportControl &c, const ReportControl &frame) {
        // The 0.01 allowance absorbs floating-point rounding where a control ends exactly on the
        // frame's right or bottom edge.
        return c.left >= frame.left && c.top >= frame.top && c.left + c.width <= frame.left + frame.width + 0.01
            && c.top + c.height <= frame.top + frame.height + 0.01;
    };
    for (int k = 0; k < rptInMa::kAcross; ++k) {
        const ReportControl &frame = doc.find(rptInMa::controlName(Part::Frame, k), 0).at(0)->control;
        for (Part part : {Part::School, Part::Name, Part::Barcode, Part::Code, Part::Unit, Part::Note, Part::Person}) {
            const ReportControl &c = doc.find(rptInMa::controlName(part, k), 0).at(0)->control;
            SCOPED_TRACE(c.name.toStdString());
            EXPECT_TRUE(inside(c, frame));
            // A barcode has no text width or line height to measure, so only its placement is
            // checked.
            if (c.kind == ControlKind::Barcode)
                continue;
            const QFontMetricsF &fm = ReportText::metrics(ReportText::deviceFont(c.font));
            EXPECT_FALSE(c.text.contains(QLatin1Char('\n')));
            // The text has to fit on one line within the width minus the padding on both sides,
            // with half a point of tolerance for measuring.
            EXPECT_LE(fm.horizontalAdvance(c.text), c.width - 2 * c.paddingX + 0.5);
            EXPECT_LE(ReportText::neededHeight(c), c.height + 0.5);
        }
    }
    // The long name was made smaller; a short one keeps its size.
    const double shortName = doc.find(QStringLiteral("Ten1"), 0).at(0)->control.font.pointSizeF();
    // Ten2 is the name control at the second position, which got the long name; Ten1 keeps the
    // short "Bàn 1" and its normal size.
    EXPECT_LT(doc.find(QStringLiteral("Ten2"), 0).at(0)->control.font.pointSizeF(), shortName);
}

// The sheet as a printer gets it: a PDF page rendered at 150 dpi by the system's PDF renderer and
// read back by a barcode reader. Needs pdftoppm (poppler-utils) and zbarimg (zbar-tools).
TEST(LabelSheet, EveryBarcodeOfAPrintedSheetReadsBackAsItsAssetCode)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The test skips, rather than fails, on machines without the two tools.
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        GTEST_SKIP() << "pdftoppm or zbarimg is not installed";
    LabelSheet sheet = sheetOf(24);
    // Codes of every kind a register holds: digits only, letters and digits, lower case, signs.
    const QStringList odd = {QStringLiteral("0123456789"), QStringLiteral("mt-07/b"), QStringLiteral("TB.2024.15"),
                             QStringLiteral("A")};
    // Codes go to labels 0, 5, 10 and 15, spread over different rows and positions; 24 labels
    // exactly fill one page.
    for (int i = 0; i < odd.size(); ++i)
        sheet.labels[size_t(i) * 5].code = odd[i];
    QStringList expected;
    for (const LabelItem &l : sheet.labels)
        expected.append(l.code);
    const ReportDocument doc = run(sheet);
    ASSERT_EQ(doc.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("tem.pdf"));
    ASSERT_TRUE(ReportPainter::exportPdf(doc, pdf));
    QProcess render;
    // With -singlefile, pdftoppm writes the first page to the given prefix plus ".png", which is
    // why tem.png is expected next.
    render.start(pdftoppm,
                 {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  pdf, QDir(dir.path()).filePath(QStringLiteral("tem"))});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QString png = QDir(dir.path()).filePath(QStringLiteral("tem.png"));
    ASSERT_TRUE(QFile::exists(png));

    QProcess read;
    // --raw prints only the decoded data, one symbol per line. -Sdisable turns off every symbology
    // and the next option turns Code 128 back on, so only Code 128 symbols are reported.
    read.start(zbarimg,
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                QStringLiteral("-Scode128.enable"), png});
    ASSERT_TRUE(read.waitForFinished(120000));
    QStringList decoded = QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The reader reports symbols in its own order, so both lists are sorted. The comparison still
    // fails on any missing, extra or misread code.
    decoded.sort();
    expected.sort();
    EXPECT_EQ(decoded, expected);

    // Each barcode is whole inside its label: the dark bars of a symbol reach both ends of its box
    // and nothing of it is drawn outside the box.
    const QImage page(png);
    const double pixelsPerTwip = 150.0 / kTwipsPerInch;
    // Barcode2 is placed once per row, and each box is scanned along its middle pixel line.
    for (const PlacedControl *c : doc.find(QStringLiteral("Barcode2"), 0)) {
        const QRect box = QRectF(c->control.left * pixelsPerTwip, c->control.top * pixelsPerTwip,
                                 c->control.width * pixelsPerTwip, c->control.height * pixelsPerTwip)
                              .toAlignedRect();
        const int y = box.center().y();
        int first = -1, last = -1;
        // The scan runs 8 pixels past each side, so a bar drawn outside the box would show up as a
        // dark pixel beyond its edge.
        for (int x = box.left() - 8; x <= box.right() + 8; ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        // A one-pixel tolerance allows for toAlignedRect rounding the box outward. If no dark
        // pixel is found, first stays -1 and the check fails.
        EXPECT_LE(std::abs(first - box.left()), 1);
        EXPECT_LE(std::abs(last - box.right()), 1);
    }
}
