#pragma once

#include "rptTemplate.h"

#include <memory>

class QWidget;

namespace qlts {

class SheetData;

// Builds the report of a grid: options of its layout (the ".brt" file at `path`), the heading
// with the unit names, the title and sub-title lines, the table, the row statistic and footer
// text, and the signature block.
std::unique_ptr<rptTemplate> BuildReport(const QString &path, const GridSnapshot &grid, const QString &rptHeaderCenter,
                                         const QString &rptFieldHead, const QString &rptFieldFoot, int mNhap,
                                         const ReportContext &context);

// The row statistic template with "[H]" (rows shown) and "[A]" (rows hidden) filled in.
QString fillRowStatistic(const QString &pattern, int shown, int hidden);

// Prints a grid exactly as displayed: a new preview window "In báo cáo" holding the grid's report.
// The caller (the main window) shows it as a child window. `rptHeaderLeft` and `rptFooter` are
// accepted for the callers that pass them and are not printed.
zxPrev *ShowReport(const SheetData &grid, const QString &rptHeaderCenter = {}, const QString &rptHeaderLeft = {},
                   const QString &rptFieldHead = {}, const QString &rptFieldFoot = {}, const QString &rptFooter = {},
                   int mNhap = 0, QWidget *parent = nullptr);

} // namespace qlts
