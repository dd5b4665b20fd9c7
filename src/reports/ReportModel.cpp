/*
 * Gives the report model its small behaviours: colour numbers become colours, sections add and
 * find controls, paper kind and orientation become page size, and a new report gets one section
 * per kind.
 */
#include "ReportModel.h"

namespace qlts {

QColor colorFromNumber(long number)
{
    // The low byte is red, the next green, the third blue, and higher bits are dropped: 33023 (255
    // + 128 * 256) gives red 255, green 128, blue 0.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

ReportControl &ReportSection::add(ControlKind controlKind, const QString &name)
{
    ReportControl &c = controls.emplace_back();
    c.kind = controlKind;
    c.name = name;
    if (controlKind == ControlKind::Field)
        c.multiLine = true;
    return c;
}

ReportControl *ReportSection::find(const QString &name)
{
    // With duplicate names, the control added first is returned.
    for (ReportControl &c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

namespace {
// Paper sizes in millimetres (portrait), at the program's 56.7 twips per millimetre.
constexpr double kA4Width = 210 * kTwipsPerMm, kA4Height = 297 * kTwipsPerMm;
constexpr double kA3Width = 297 * kTwipsPerMm, kA3Height = 420 * kTwipsPerMm;
} // namespace

double PageSettings::pageWidth() const
{
    if (paperKind == PaperCustom)
        return paperWidth;
    const bool a3 = paperKind == PaperA3;
    // Landscape swaps the sides: A4 landscape is 297 * 56.7 = 16839.9 twips wide.
    return orientation == Orientation::Portrait ? (a3 ? kA3Width : kA4Width) : (a3 ? kA3Height : kA4Height);
}

double PageSettings::pageHeight() const
{
    if (paperKind == PaperCustom)
        return paperHeight;
    const bool a3 = paperKind == PaperA3;
    return orientation == Orientation::Portrait ? (a3 ? kA3Height : kA4Height) : (a3 ? kA3Width : kA4Width);
}

Report::Report()
{
    // Each slot's kind matches its index, which is how section(kind) finds it.
    for (int i = 0; i < kSectionCount; ++i)
        m_sections[i].kind = static_cast<SectionKind>(i);
    section(SectionKind::Detail).keepControlsLevel = true;
    // Worked once from the default A4 portrait page: 11907 - 2880 = 9027 twips.
    printWidth = page.pageWidth() - page.leftMargin - page.rightMargin;
}

ReportControl *Report::control(const QString &name)
{
    // Sections are searched in enum order, so the report header's controls come first.
    for (ReportSection &s : m_sections)
        if (ReportControl *c = s.find(name))
            return c;
    return nullptr;
}

} // namespace qlts
