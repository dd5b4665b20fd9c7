#pragma once

#include "ReportModel.h"

#include <QFontMetricsF>
#include <vector>

namespace qlts {

// Text on a report is measured and drawn with the same font, sized in twips (one pixel of the
// font = one twip), so the computed layout and the painted page agree exactly.
namespace ReportText {
// The installed face that stands for a face name ("Times New Roman" -> "Liberation Serif" when
// the original is missing).
QString installedFace(const QString &face);
// The font to measure and draw with: installed face, pixel size in twips, no hinting.
QFont deviceFont(const QFont &font);
const QFontMetricsF &metrics(const QFont &deviceFont);
// Drawing flags for a text box.
int textFlags(const ReportControl &c);
// A fitting control made to fit (ReportControl::fitText): its line breaks are written into the
// text and its font made smaller where a line would not fit. Other controls are left as they are.
void fitText(ReportControl &c);
// The height the control's text needs inside the control's width (turned controls: along their
// own axis).
double neededHeight(const ReportControl &c);
} // namespace ReportText

// One control as placed on a page: a copy with its text resolved and its geometry in page
// twips (from the page's top-left corner, margins included).
struct PlacedControl {
    ReportControl control;
    SectionKind section;
};

// Where a section was placed on a page (page twips).
struct PlacedSection {
    SectionKind kind;
    double top;
    double height;
};

struct LaidOutPage {
    std::vector<PlacedControl> items;
    std::vector<PlacedSection> sections;
};

// Every page of a run report, ready to be painted or read by tests.
struct ReportDocument {
    PageSettings page;
    double pageWidth = 0, pageHeight = 0;
    std::vector<LaidOutPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The placed copies of the named control, on one page (from 0) or on all pages (-1).
    std::vector<const PlacedControl *> find(const QString &name, int pageIndex = -1) const;
    // Placed controls of one section on a page, in placing order.
    std::vector<const PlacedControl *> inSection(SectionKind kind, int pageIndex) const;
    // The first placing of a section on a page; nullptr when it is not there.
    const PlacedSection *section(SectionKind kind, int pageIndex) const;
};

// Runs a report: report start, then sections and records in order, with pagination. The
// column-header band is repeated at the top of each page unless told not to; a detail row that
// does not fit goes to the next page; the page footer ends every page.
ReportDocument runReport(Report &report);

} // namespace qlts
