/*
 * Paints text as a Code 128 barcode that fills a rectangle. zint encodes the UTF-8 text with no
 * caption, border or side whitespace and builds a vector layout, whose bar rectangles are scaled
 * to the target and filled with the given colour. False comes back, with nothing painted, for
 * empty text, an empty rectangle or any zint failure, and the symbol is freed on every path.
 */
#include "ReportPainter.h"

#include <QPainter>
#include <zint.h>

#include <memory>

namespace qlts {

bool paintCode128(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return false;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray data = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
        >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return false;

    const zint_vector *v = symbol->vector;
    if (v->width <= 0 || v->height <= 0)
        return false;
    // Each axis is scaled on its own: a vector 100 wide in a 250-pixel rectangle gives sx 2.5, so
    // a bar at x 4 and width 2 is drawn from left + 10, 5 wide.
    const double sx = rect.width() / v->width;
    const double sy = rect.height() / v->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const zint_vector_rect *bar = v->rectangles; bar; bar = bar->next) {
        if (bar->colour > 0 && bar->colour != 7) // only foreground (and explicit black) bars
            continue;
        painter.drawRect(
            QRectF(rect.left() + bar->x * sx, rect.top() + bar->y * sy, bar->width * sx, bar->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace qlts
