#pragma once

#include "ReportLayout.h"

class QPainter;
class QPrinter;
class QPdfWriter;

namespace qlts {

// Draws laid-out pages. The painter's coordinates are twips from the page's top-left corner.
namespace ReportPainter {

// A text box's background is left out when the caller has filled it already.
void paintControl(QPainter &painter, const ReportControl &c, bool withBackground = true);
void paintPage(QPainter &painter, const ReportDocument &doc, int pageIndex);

// Page size and orientation of a device set up for the document.
void setUpPrinter(QPrinter &printer, const ReportDocument &doc);
// Paints every page (or the pages from..to, 1-based, when given) on a printer already set up.
bool print(QPrinter &printer, const ReportDocument &doc, int fromPage = 0, int toPage = 0);

// Writes the document as a PDF file; false when the file cannot be written.
bool exportPdf(const ReportDocument &doc, const QString &path);

} // namespace ReportPainter

// Code 128 symbol drawn as vectors into a rectangle (twips); the check character is the one the
// symbology defines. Returns false (and draws nothing) when the text cannot be encoded.
bool paintCode128(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color = Qt::black);

} // namespace qlts
