/*
 * Builds a small list report whose rows come from onFetchData. Each call writes the next record's
 * f0 and f1 into report.dataFields until fed reaches records, and then sets eof. The detail fields
 * read those values through dataField names equal to their own names. The page footer's
 * onBeforePrint copies report.pageNumber into the lPage label. Both callbacks capture this, so a
 * ListReport must stay where it was built.
 */
#pragma once

#include "reports/ReportModel.h"

#include <QStringList>

namespace qlts::test {

// A small list report: a band of two captions, one detail row per record with two fields bound
// to data fields, a page footer with the page number.
struct ListReport {
    Report report;
    int records = 0;
    // Records handed out so far; set it back to 0 to run the report again.
    int fed = 0;
    // Names for the first records; a record past the list gets a generated name with its 1-based
    // number.
    QStringList names;

    explicit ListReport(int count) : records(count)
    {
        report.page.topMargin = report.page.bottomMargin = 567;
        report.page.leftMargin = report.page.rightMargin = 567;
        ReportSection &band = report.section(SectionKind::GroupHeader);
        band.height = 400;
        for (int c = 0; c < 2; ++c) {
            ReportControl &h = band.add(ControlKind::Label, QStringLiteral("h%1").arg(c));
            h.left = c * 3000;
            h.width = 3000;
            h.height = 400;
            h.text = c == 0 ? QStringLiteral("STT") : QStringLiteral("Tên tài sản");
            h.border.setAll(true);
        }
        ReportSection &detail = report.section(SectionKind::Detail);
        detail.height = 300;
        for (int c = 0; c < 2; ++c) {
            ReportControl &f = detail.add(ControlKind::Field, QStringLiteral("f%1").arg(c));
            f.left = c * 3000;
            f.width = 3000;
            f.height = 300;
            f.dataField = f.name;
            f.canGrow = true;
            f.border.setAll(true);
        }
        ReportSection &footer = report.section(SectionKind::PageFooter);
        footer.height = 300;
        ReportControl &page = footer.add(ControlKind::Label, QStringLiteral("lPage"));
        page.width = 2000;
        page.height = 300;
        footer.onBeforePrint = [this] {
            report.control(QStringLiteral("lPage"))->text = QString::number(report.pageNumber);
        };
        report.onFetchData = [this](bool &eof) {
            if (fed >= records) {
                eof = true;
                return;
            }
            report.dataFields[QStringLiteral("f0")] = QString::number(fed + 1);
            report.dataFields[QStringLiteral("f1")] =
                fed < names.size() ? names[fed] : QStringLiteral("Bàn học %1").arg(fed + 1);
            ++fed;
        };
    }
};

} // namespace qlts::test
