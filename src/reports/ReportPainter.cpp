#include "ReportPainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace qlts {
namespace ReportPainter {

namespace {

QPen borderPen(const ReportControl &c, const QColor &color, Qt::PenJoinStyle join = Qt::BevelJoin)
{
    QPen pen(color);
    pen.setWidthF(c.lineWidth);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(join);
    return pen;
}

// A box's borders as one path: sides that meet are one line turning the corner, all four a closed
// one. With mitred corners it covers what each side drawn alone with square ends covers, in
// fewer points for the page to hold. A box without width or height has its sides one by one.
QPainterPath borderPath(const Borders &border, const QRectF &r)
{
    // Side k runs from corner k to corner k + 1, clockwise from the top.
    const bool on[4] = {border.top, border.right, border.bottom, border.left};
    const QPointF corner[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    QPainterPath path;
    if (r.width() <= 0 || r.height() <= 0) {
        for (int k = 0; k < 4; ++k) {
            if (on[k]) {
                path.moveTo(corner[k]);
                path.lineTo(corner[(k + 1) % 4]);
            }
        }
        return path;
    }
    if (std::all_of(std::begin(on), std::end(on), [](bool b) { return b; })) {
        path.addRect(r);
        return path;
    }
    // From a side that is not drawn, so that every run of sides is one line.
    const int off = int(std::find(std::begin(on), std::end(on), false) - std::begin(on));
    for (int i = 1; i < 4; ++i) {
        const int k = (off + i) % 4;
        if (!on[k])
            continue;
        if (!on[(k + 3) % 4])
            path.moveTo(corner[k]);
        path.lineTo(corner[(k + 1) % 4]);
    }
    return path;
}

void paintBorders(QPainter &painter, const ReportControl &c, const QRectF &r)
{
    if (!c.border.any())
        return;
    painter.setPen(borderPen(c, c.borderColor, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(borderPath(c.border, r));
}

void paintText(QPainter &painter, const ReportControl &c, const QRectF &r)
{
    if (c.text.isEmpty())
        return;
    // The font is set only when it changes: the painter then keeps the font it has (and what the
    // toolkit found for it) from cell to cell instead of making a new one for each.
    const QFont &font = ReportText::deviceFont(c.font);
    if (painter.font() != font)
        painter.setFont(font);
    // Glyphs take only the pen's colour: a solid pen of that colour (the borders' pen, most often)
    // draws them alike, without a change of pen for every cell and back for its borders.
    if (painter.pen().style() != Qt::SolidLine || painter.pen().color() != c.foreColor)
        painter.setPen(c.foreColor);
    const int flags = ReportText::textFlags(c);
    if (c.angle == 0) {
        painter.drawText(r.adjusted(c.paddingX, 0, -c.paddingX, 0), flags, c.text);
        return;
    }
    // Turned text: lay it out in a box whose width is the control's height, then turn the box
    // about the control's centre.
    painter.save();
    painter.translate(r.center());
    painter.rotate(-c.angle / 10.0);
    const bool quarter = (c.angle / 900) % 2 != 0;
    const double w = quarter ? r.height() : r.width();
    const double h = quarter ? r.width() : r.height();
    painter.drawText(QRectF(-w / 2 + c.paddingX, -h / 2, w - 2 * c.paddingX, h), flags, c.text);
    painter.restore();
}

} // namespace

void paintControl(QPainter &painter, const ReportControl &c, bool withBackground)
{
    const QRectF r(c.left, c.top, c.width, c.height);
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Field:
        if (withBackground && !c.transparent)
            painter.fillRect(r, c.backColor);
        paintText(painter, c, r);
        paintBorders(painter, c, r);
        break;
    case ControlKind::Line:
        painter.setPen(borderPen(c, c.foreColor));
        painter.drawLine(QPointF(c.left, c.top), QPointF(c.left + c.width, c.top + c.height));
        break;
    case ControlKind::Shape:
        painter.setPen(borderPen(c, c.borderColor));
        painter.setBrush(c.transparent ? QBrush(Qt::NoBrush) : QBrush(c.backColor));
        if (c.shape == ShapeStyle::Ellipse)
            painter.drawEllipse(r);
        else if (c.shape == ShapeStyle::RoundRect)
            painter.drawRoundedRect(r, 10, 10, Qt::RelativeSize);
        else
            painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
        break;
    case ControlKind::Image:
        if (!c.picture.isNull()) {
            QRectF target = r;
            if (c.keepAspect) {
                const QSizeF size = QSizeF(c.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
            }
            painter.drawImage(target, c.picture);
        }
        break;
    case ControlKind::Barcode:
        if (!c.transparent)
            painter.fillRect(r, c.backColor);
        paintCode128(painter, r, c.text, c.foreColor);
        break;
    }
}

void paintPage(QPainter &painter, const ReportDocument &doc, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Backgrounds first, so that a cell's fill never covers half of its neighbour's rule. A white
    // background on the white page shows nothing unless it covers a coloured one painted before
    // it, or meets its edge: most cells of a table have one, and without them a page is written
    // and compressed in less time.
    const auto &items = doc.pages[pageIndex].items;
    std::vector<QRectF> coloured;
    for (const PlacedControl &item : items) {
        const ReportControl &c = item.control;
        if ((c.kind != ControlKind::Label && c.kind != ControlKind::Field) || c.transparent)
            continue;
        const QRectF r(c.left, c.top, c.width, c.height);
        if (c.backColor == Qt::white) {
            // Nearer than a tenth of an inch, a pixel of a page shown at ten dots to the inch or
            // more may hold both edges.
            constexpr double Near = kTwipsPerInch / 10;
            const QRectF around = r.adjusted(-Near, -Near, Near, Near);
            if (std::none_of(coloured.cbegin(), coloured.cend(), [&](const QRectF &f) { return f.intersects(around); }))
                continue;
        } else {
            coloured.push_back(r);
        }
        painter.fillRect(r, c.backColor);
    }
    for (const PlacedControl &item : items)
        paintControl(painter, item.control, false);
}

namespace {

QPageSize pageSizeOf(const ReportDocument &doc)
{
    // Page sizes are given portrait; the orientation turns them.
    double w = doc.pageWidth, h = doc.pageHeight;
    if (w > h)
        std::swap(w, h);
    if (doc.page.paperKind == PageSettings::PaperA4)
        return QPageSize(QPageSize::A4);
    if (doc.page.paperKind == PageSettings::PaperA3)
        return QPageSize(QPageSize::A3);
    return QPageSize(QSizeF(w / kTwipsPerInch, h / kTwipsPerInch), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

QPageLayout::Orientation orientationOf(const ReportDocument &doc)
{
    return doc.pageWidth > doc.pageHeight ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Paints pages on a device whose page is set up; the painter is scaled to twips.
bool paintPages(QPainter &painter, QPagedPaintDevice &device, double dpi, const ReportDocument &doc, int from, int to)
{
    if (doc.pageCount() == 0)
        return true;
    from = std::clamp(from <= 0 ? 1 : from, 1, doc.pageCount());
    to = std::clamp(to <= 0 ? doc.pageCount() : to, from, doc.pageCount());
    const double scale = dpi / kTwipsPerInch;
    for (int p = from; p <= to; ++p) {
        if (p > from && !device.newPage())
            return false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, doc, p - 1);
        painter.restore();
    }
    return true;
}

} // namespace

void setUpPrinter(QPrinter &printer, const ReportDocument &doc)
{
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(doc));
    printer.setPageOrientation(orientationOf(doc));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool print(QPrinter &printer, const ReportDocument &doc, int fromPage, int toPage)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool ok = paintPages(painter, printer, printer.resolution(), doc, fromPage, toPage);
    painter.end();
    return ok;
}

bool exportPdf(const ReportDocument &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("kyb@ZEMO"));
    writer.setResolution(int(kTwipsPerInch));
    writer.setPageLayout(QPageLayout(pageSizeOf(doc), orientationOf(doc), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const bool ok = paintPages(painter, writer, writer.resolution(), doc, 1, doc.pageCount());
    return painter.end() && ok;
}

} // namespace ReportPainter
} // namespace qlts
