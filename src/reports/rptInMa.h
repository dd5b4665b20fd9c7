#pragma once

#include "zxPrev.h"

#include <QString>
#include <vector>

namespace qlts {

// One printed label: the asset and the holder texts the queue gives it.
struct LabelItem {
    QString code;
    QString name;
    QString unit;
    QString person;
    QString note;
};

// What a sheet of labels prints: one entry per label, in printing order.
struct LabelSheet {
    QString school; // the line at the top of every label
    std::vector<LabelItem> labels;
    bool hideCode = false; // the code text under the barcode (the barcode itself always prints)
    bool hideUnitPerson = false;
};

// A4 sheets of labels, three across and eight down. Every label holds a frame, the school line,
// the upper-cased asset name, a Code 128 barcode of the asset code, the code text, the unit, the
// person and the note; each detail row takes the next three labels, so a last row may hold only
// one or two (the positions left over print nothing, not even their frames).
class rptInMa : public ReportSource {
public:
    static constexpr int kAcross = 3;
    static constexpr int kRowsPerPage = 8;
    static constexpr double kRowHeight = 1935;
    static constexpr double kLabelWidth = 3420;
    static constexpr double kLabelHeight = 1800;
    // Left edge of each position, in twips from the printable area's left edge.
    static constexpr double kLabelLeft[kAcross] = {90, 3645, 7245};

    explicit rptInMa(LabelSheet sheet);
    Report &report() override { return m_report; }

    // The names the controls of position k (0, 1, 2) carry on the sheet.
    enum class Part { Frame, School, Name, Barcode, Code, Unit, Note, Person };
    static QString controlName(Part part, int k);

private:
    void addPosition(int k);
    void fillPosition(int k, const LabelItem *label);
    void fetch(bool &endOfData);

    Report m_report;
    LabelSheet m_sheet;
    size_t m_next = 0;
};

} // namespace qlts
