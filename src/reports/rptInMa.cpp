/*
 * Builds a report that prints sheets of labels, three to a detail row. The constructor sets an A4
 * portrait page and adds three label positions to the detail section, each made of a frame, text
 * labels and a barcode placed from the Box table. At print time each fetch fills the three
 * positions from the sheet's labels in order, advancing m_next. Controls are found again by the
 * names controlName gives them, so the names used to add and to fill must agree. onReportStart
 * sets m_next back to 0, so a second run prints the same labels again.
 */
#include "rptInMa.h"

namespace qlts {

namespace {

// The offsets of a position's elements differ a little between the three positions; the table
// keeps the sheet's designed geometry, in twips from the label's top-left corner.
struct Box {
    // Indexed by position k (0, 1, 2); top and height are the same for all three positions.
    double left[rptInMa::kAcross];
    double top;
    double width[rptInMa::kAcross];
    double height;
};

constexpr Box kFrame = {{0, 0, 0}, 0, {3420, 3420, 3420}, 1800};
constexpr Box kSchool = {{45, 0, 0}, 0, {3375, 3375, 3375}, 360};
constexpr Box kName = {{0, 0, 0}, 270, {3420, 3375, 3375}, 270};
// For position 1 the barcode starts at 3645 + 360 = 4005 twips and is 2880 wide.
constexpr Box kBarcode = {{540, 360, 225}, 540, {2430, 2880, 2835}, 765};
constexpr Box kCode = {{90, 90, 90}, 1305, {1710, 1710, 1710}, 315};
constexpr Box kUnit = {{1665, 1710, 1710}, 1305, {1710, 1710, 1710}, 315};
constexpr Box kNote = {{90, 90, 90}, 1530, {1710, 1710, 1710}, 270};
constexpr Box kPerson = {{1665, 1710, 1710}, 1530, {1710, 1710, 1710}, 270};

QFont labelFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QString rptInMa::controlName(Part part, int k)
{
    const QString n = QString::number(k + 1);
    switch (part) {
    case Part::Frame:
        // Frames are numbered from 3 (k = 0 gives "Shape3", k = 2 gives "Shape5"), unlike the
        // other parts, which use k + 1.
        return QStringLiteral("Shape") + QString::number(k + 3);
    case Part::School:
        return QStringLiteral("LTruong") + n;
    case Part::Name:
        return QStringLiteral("Ten") + n;
    case Part::Barcode:
        return QStringLiteral("Barcode") + n;
    case Part::Code:
        return QStringLiteral("Ma") + n;
    case Part::Unit:
        return QStringLiteral("DonVi") + n;
    case Part::Note:
        // Only the third position's note starts with a capital ("GhiChu3"); the first two are
        // "ghiChu1" and "ghiChu2".
        return (k == 2 ? QStringLiteral("GhiChu") : QStringLiteral("ghiChu")) + n;
    case Part::Person:
        return QStringLiteral("canhan") + n;
    }
    return {};
}

rptInMa::rptInMa(LabelSheet sheet) : m_sheet(std::move(sheet))
{
    PageSettings &page = m_report.page;
    page.paperKind = PageSettings::PaperA4;
    page.orientation = Orientation::Portrait;
    page.leftMargin = 600;
    page.rightMargin = 400;
    page.topMargin = 450;
    page.bottomMargin = 400;
    // 7245 + 3420 = 10665 twips, the right edge of the third position.
    m_report.printWidth = kLabelLeft[kAcross - 1] + kLabelWidth;
    m_report.section(SectionKind::PageHeader).height = 0;
    m_report.section(SectionKind::PageFooter).height = 15;
    ReportSection &detail = m_report.section(SectionKind::Detail);
    detail.height = kRowHeight;
    // The elements of a label keep their own heights (a table row evens them out).
    detail.keepControlsLevel = false;
    for (int k = 0; k < kAcross; ++k)
        addPosition(k);
    // A report may be run more than once (preview, then print): each run starts at the first label.
    m_report.onReportStart = [this] { m_next = 0; };
    m_report.onFetchData = [this](bool &endOfData) { fetch(endOfData); };
}

void rptInMa::addPosition(int k)
{
    ReportSection &detail = m_report.section(SectionKind::Detail);
    // The absolute left is the position's left edge plus that position's offset in the box, e.g.
    // the name of position 2 starts at 7245 + 0.
    const auto place = [&](ReportControl &c, const Box &box) {
        c.left = kLabelLeft[k] + box.left[k];
        c.top = box.top;
        c.width = box.width[k];
        c.height = box.height;
    };
    // Every text is one line that shrinks to fit its box: a long name or unit never runs over the
    // barcode or out of the label.
    const auto addText = [&](Part part, const Box &box, double points, bool bold, HAlign align) {
        ReportControl &c = detail.add(ControlKind::Label, controlName(part, k));
        place(c, box);
        c.font = labelFont(points, bold);
        c.align = align;
        c.valign = VAlign::Middle;
        c.multiLine = false;
        c.fitText = true;
        c.paddingX = 90;
    };
    ReportControl &frame = detail.add(ControlKind::Shape, controlName(Part::Frame, k));
    place(frame, kFrame);
    frame.shape = ShapeStyle::Rectangle;
    addText(Part::School, kSchool, 7.5, false, HAlign::Center);
    addText(Part::Name, kName, 9, true, HAlign::Center);
    ReportControl &barcode = detail.add(ControlKind::Barcode, controlName(Part::Barcode, k));
    place(barcode, kBarcode);
    addText(Part::Code, kCode, 9, true, HAlign::Left);
    addText(Part::Unit, kUnit, 7.5, false, HAlign::Right);
    addText(Part::Note, kNote, 7, false, HAlign::Left);
    addText(Part::Person, kPerson, 7, false, HAlign::Right);
}

void rptInMa::fetch(bool &endOfData)
{
    // Every label has been printed: the run ends without filling another row.
    if (m_next >= m_sheet.labels.size()) {
        endOfData = true;
        return;
    }
    for (int k = 0; k < kAcross; ++k)
        fillPosition(k, m_next < m_sheet.labels.size() ? &m_sheet.labels[m_next++] : nullptr);
}

void rptInMa::fillPosition(int k, const LabelItem *label)
{
    const auto set = [&](Part part, const QString &text, bool shown) {
        // The lookup assumes addPosition added this control; the pointer is used without a check.
        ReportControl *c = m_report.section(SectionKind::Detail).find(controlName(part, k));
        c->text = text;
        // A part shows only when there is a label and the sheet's options leave that part on, so
        // empty positions hide even their frames.
        c->visible = label && shown;
    };
    // An empty item supplies blank texts for a position without a label.
    const LabelItem none;
    const LabelItem &l = label ? *label : none;
    set(Part::Frame, {}, true);
    set(Part::School, m_sheet.school, true);
    set(Part::Name, l.name.toUpper(), true);
    set(Part::Barcode, l.code, true);
    set(Part::Code, l.code, !m_sheet.hideCode);
    set(Part::Unit, l.unit, !m_sheet.hideUnitPerson);
    set(Part::Person, l.person, !m_sheet.hideUnitPerson);
    set(Part::Note, l.note, true);
}

} // namespace qlts
