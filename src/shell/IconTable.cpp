/*
 * Supplies the icon for a command number: a theme icon when the table names one and the theme has
 * it, otherwise a picture drawn here with QPainter, otherwise a coloured tile showing the number.
 * A lookup widens the theme search path once per process, consults pictures() and stores the
 * result in a cache, so each number is resolved and drawn once; commandIcon and commandIconSource
 * read the same cached entry. Drawings are laid out on a 32 x 32 canvas and scaled to 16, 24, 32
 * and 48 pixels. Numbers of zero or below get a null icon with source None.
 */
#include "IconTable.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace qlts {

namespace {

// ---- small pictures of our own, drawn on a 32 x 32 canvas ---------------------------------------

const QColor Ink(0x3c, 0x3c, 0x3c);
// Paper fills sheets and tables and Rule draws their ruled lines; the other colours fill arrows,
// bars, drums and badges.
const QColor Paper(0xfd, 0xfd, 0xfa);
const QColor Rule(0xa0, 0xa8, 0xb0);
const QColor Blue(0x35, 0x84, 0xe4);
const QColor Green(0x2e, 0xa0, 0x43);
const QColor Orange(0xe6, 0x7e, 0x22);
const QColor Red(0xd0, 0x30, 0x30);
const QColor Header(0xc8, 0xdc, 0xf4);

QPen pen(const QColor &c, qreal width)
{
    // Every stroke of the drawings uses round caps and joins.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner and a few ruled lines: a voucher or a list.
void sheet(QPainter &p, const QRectF &r, int lines = 3)
{
    // The outline cuts 5 units off each side of the top-right corner to form the fold.
    QPainterPath outline;
    outline.moveTo(r.topLeft());
    outline.lineTo(r.right() - 5, r.top());
    outline.lineTo(r.right(), r.top() + 5);
    outline.lineTo(r.bottomRight());
    outline.lineTo(r.bottomLeft());
    outline.closeSubpath();
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(outline);
    p.setPen(pen(Rule, 1.5));
    for (int i = 0; i < lines; ++i) {
        // Lines start 7 below the top and come 4.5 apart; for the 3 to 28 sheet with 4 lines they
        // fall at 9, 13.5, 18 and 22.5, and a line within 2 of the bottom is dropped.
        const qreal y = r.top() + 7 + i * 4.5;
        if (y < r.bottom() - 2)
            p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 4, y));
    }
}

// A thick arrow from `from` to `to`.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    const QLineF shaft(from, to);
    // Both barbs start at the tip and point back toward `from`, 7 units long, turned 35 degrees
    // either way.
    QLineF head1 = QLineF(to, from);
    head1.setLength(7);
    QLineF head2 = head1;
    head1.setAngle(head1.angle() + 35);
    head2.setAngle(head2.angle() - 35);
    p.setPen(pen(c, 3.2));
    p.drawLine(shaft);
    p.drawLine(head1);
    p.drawLine(head2);
}

// A database drum.
void drum(QPainter &p, const QRectF &r)
{
    // The cap ellipse is a fifth of the height: a 24-unit drum has a 4.8-unit cap, and the body's
    // straight sides run from 2.4 below the top to 2.4 above the bottom.
    const qreal cap = r.height() / 5;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    // The body path runs down the left side, round the bottom cap, up the right side and back
    // along the top; the top ellipse is then painted over it in a lighter blue.
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), cap), 0, -180);
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Blue.lighter(130));
    p.drawPath(body);
    p.setBrush(Blue.lighter(160));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    p.setBrush(Qt::NoBrush);
    // Two bands sit at a third and two thirds of the height below the cap; drawArc takes
    // sixteenths of a degree, so start 180*16 with span 180*16 draws the lower half of each
    // ellipse.
    for (int i = 1; i <= 2; ++i)
        p.drawArc(QRectF(r.left(), r.top() + i * (r.height() - cap) / 3, r.width(), cap), 180 * 16, 180 * 16);
}

// A small table: a header row over `columns` columns.
void table(QPainter &p, const QRectF &r, int columns, qreal headerHeight)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Header);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), headerHeight));
    p.setPen(pen(Rule, 1));
    for (int i = 1; i < columns; ++i) {
        // Column rules split the width evenly: 3 columns over 26 units put lines at 8.67 and 17.33
        // from the left.
        const qreal x = r.left() + i * r.width() / columns;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    // Body rows come every 4 units from 4 below the header and stop 1 unit above the bottom.
    for (qreal y = r.top() + headerHeight + 4; y < r.bottom() - 1; y += 4)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

void badgePlus(QPainter &p, QPointF centre)
{
    p.setPen(pen(Qt::white, 1.5));
    p.setBrush(Green);
    p.drawEllipse(centre, 6.5, 6.5);
    p.setPen(pen(Qt::white, 2.4));
    p.drawLine(centre - QPointF(3.5, 0), centre + QPointF(3.5, 0));
    p.drawLine(centre - QPointF(0, 3.5), centre + QPointF(0, 3.5));
}

void barcode(QPainter &p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(2, 6, 28, 21), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Even indices are bars and odd ones gaps, each step adding 0.8; the loop stops at the end of
    // the list or once x reaches 27, so the bars stay inside the label.
    const int widths[] = {2, 1, 1, 2, 1, 3, 1, 1, 2, 1, 1, 2, 1};
    qreal x = 5;
    for (int i = 0; i < int(std::size(widths)) && x < 27; ++i) {
        if (i % 2 == 0)
            p.drawRect(QRectF(x, 9, widths[i], 12));
        x += widths[i] + 0.8;
    }
    p.setPen(pen(Rule, 1.5));
    p.drawLine(QPointF(6, 24), QPointF(26, 24));
}

// ---- the drawn icons --------------------------------------------------------------------------

void drawAllocate(QPainter &p)
{
    sheet(p, QRectF(3, 3, 18, 25));
    arrow(p, QPointF(13, 20), QPointF(30, 20), Green);
}

// The same sheet as drawAllocate with the arrow reversed, pointing into the sheet.
void drawRecall(QPainter &p)
{
    sheet(p, QRectF(3, 3, 18, 25));
    arrow(p, QPointF(30, 20), QPointF(13, 20), Orange);
}

void drawBarcode(QPainter &p)
{
    barcode(p);
}

void drawBarcodeQueue(QPainter &p)
{
    barcode(p);
    // The plus badge sits at the label's top-right corner.
    badgePlus(p, QPointF(24, 8));
}

void drawUsageChart(QPainter &p)
{
    p.setPen(Qt::NoPen);
    const QColor colours[] = {Blue, Green, Orange};
    // Bars rise 10, 17 and 23 units from a baseline at 27, standing at x 6, 14 and 22.
    const qreal heights[] = {10, 17, 23};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(6 + i * 8, 27 - heights[i], 6, heights[i]));
    }
    p.setPen(pen(Ink, 1.5));
    p.drawLine(QPointF(3, 3), QPointF(3, 28));
    p.drawLine(QPointF(3, 28), QPointF(30, 28));
}

void drawDepreciation(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The same layout as the usage chart with falling bars, crossed by a descending red arrow.
    const qreal heights[] = {22, 15, 8};
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(6 + i * 8, 27 - heights[i], 6, heights[i]));
    p.setPen(pen(Ink, 1.5));
    p.drawLine(QPointF(3, 3), QPointF(3, 28));
    p.drawLine(QPointF(3, 28), QPointF(30, 28));
    arrow(p, QPointF(8, 4), QPointF(28, 14), Red);
}

void drawCategoryTree(QPainter &p)
{
    p.setPen(pen(Ink, 1.5));
    p.drawLine(QPointF(8, 10), QPointF(8, 25));
    p.drawLine(QPointF(8, 16), QPointF(15, 16));
    p.drawLine(QPointF(8, 25), QPointF(15, 25));
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(3, 3, 12, 7), 1.5, 1.5);
    p.setBrush(Green);
    p.drawRoundedRect(QRectF(15, 13, 14, 6), 1.5, 1.5);
    p.setBrush(Orange);
    p.drawRoundedRect(QRectF(15, 22, 14, 6), 1.5, 1.5);
}

void drawList(QPainter &p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 9 + i * 5.5;
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(QPointF(8, y), 1.8, 1.8);
        p.setPen(pen(Rule, 1.8));
        p.drawLine(QPointF(12, y), QPointF(25, y));
    }
}

void drawVerticalHeader(QPainter &p)
{
    // A 15-unit header leaves room for the rotated words.
    table(p, QRectF(3, 2, 26, 28), 3, 15);
    QFont f = p.font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Ink);
    const char *const words[] = {"ABC", "ABC", "ABC"};
    for (int i = 0; i < 3; ++i) {
        p.save();
        // Each word starts at the centre of its column, 8.67 units wide; after rotating -90 the
        // text reads upward and its glyphs lie left of the baseline, so the extra 3 moves them
        // back over the column.
        p.translate(3 + (i + 0.5) * 26.0 / 3 + 3, 16);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), QString::fromLatin1(words[i]));
        p.restore();
    }
}

void drawHideColumn(QPainter &p)
{
    table(p, QRectF(3, 4, 26, 24), 3, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    // The middle column, from 3 + 26/3, is greyed and struck through in red.
    p.drawRect(QRectF(3 + 26.0 / 3, 4, 26.0 / 3, 24));
    p.setPen(pen(Red, 3));
    p.drawLine(QPointF(9, 25), QPointF(23, 7));
}

void drawChooseColumns(QPainter &p)
{
    table(p, QRectF(3, 10, 26, 19), 3, 4);
    p.setPen(pen(Green, 2.6));
    // Check marks go over the first and third columns; the middle one gets a red cross below.
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            continue;
        const qreal x = 3 + i * 26.0 / 3 + 2;
        p.drawPolyline(QPolygonF({QPointF(x, 5), QPointF(x + 2.5, 8), QPointF(x + 6, 2)}));
    }
    p.setPen(pen(Red, 2));
    const qreal x = 3 + 26.0 / 3 + 2.5;
    p.drawLine(QPointF(x, 2.5), QPointF(x + 4, 7));
    p.drawLine(QPointF(x + 4, 2.5), QPointF(x, 7));
}

void drawPanel(QPainter &p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(2, 4, 28, 24));
    p.setBrush(Blue);
    p.drawRect(QRectF(2, 4, 28, 4));
    p.setBrush(Header);
    p.drawRect(QRectF(2, 8, 10, 20));
    p.setPen(pen(Ink, 1));
    p.drawLine(QPointF(5, 12), QPointF(5, 24));
    // A trunk at x 5 with three short branches stands for a tree in the left panel.
    for (qreal y : {14.0, 19.0, 24.0})
        p.drawLine(QPointF(5, y), QPointF(9, y));
}

void drawViewVoucher(QPainter &p)
{
    sheet(p, QRectF(3, 2, 20, 26), 4);
    p.setPen(pen(Ink, 2.2));
    p.setBrush(QColor(0xe8, 0xf2, 0xff, 200));
    p.drawEllipse(QPointF(20, 19), 6, 6);
    p.setPen(pen(Ink, 3.5));
    p.drawLine(QPointF(24.5, 23.5), QPointF(29.5, 28.5));
}

void drawSeries(QPainter &p)
{
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    const QColor colours[] = {Blue, Green, Orange};
    for (int i = 0; i < 3; ++i) {
        // Boxes step 9.5 right and 8 up: at (2, 20), (11.5, 12) and (21, 4), each numbered 1 to 3.
        const QRectF box(2 + i * 9.5, 20 - i * 8, 9, 10);
        p.setPen(pen(Ink, 1));
        p.setBrush(colours[i]);
        p.drawRect(box);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QString::number(i + 1));
    }
}

void drawComponents(QPainter &p)
{
    p.setPen(pen(Ink, 1.5));
    p.drawLine(QPointF(10, 12), QPointF(10, 26));
    p.drawLine(QPointF(10, 19), QPointF(18, 19));
    p.drawLine(QPointF(10, 26), QPointF(18, 26));
    p.drawLine(QPointF(10, 12), QPointF(18, 12));
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Orange.lighter(120));
    p.drawRect(QRectF(3, 2, 14, 9)); // the asset
    p.setBrush(Blue);
    for (qreal y : {9.5, 16.5, 23.5})
        p.drawRect(QRectF(18, y, 11, 5)); // its parts
}

void drawBackup(QPainter &p)
{
    drum(p, QRectF(3, 3, 17, 24));
    arrow(p, QPointF(26, 4), QPointF(26, 28), Green);
}

void drawRestore(QPainter &p)
{
    drum(p, QRectF(3, 3, 17, 24));
    arrow(p, QPointF(26, 28), QPointF(26, 4), Orange);
}

using Drawing = void (*)(QPainter &);

QIcon drawnIcon(Drawing draw)
{
    QIcon icon;
    // Each size gets its own pixmap; scaling by size / 32 makes the 32-unit canvas fill it, for
    // example 0.5 at 16 pixels.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        // Painting on the pixmap is finished before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// A coloured tile with the number, for numbers the table does not know.
QIcon numberedTile(int number)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Hue is number times 47 modulo 360: number 5 gives 235 and number 8 gives 16; saturation 120
    // and value 200 stay fixed.
    p.setBrush(QColor::fromHsv((number * 47) % 360, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QString::number(number));
    return QIcon(pm);
}

// ---- the table ----------------------------------------------------------------------------------

struct Picture {
    // Null when the entry has only a drawing.
    const char *theme = nullptr; // freedesktop name
    // Used when there is no theme name or the theme lacks that icon.
    Drawing draw = nullptr; // where no theme icon says what the command does
};

// The numbers of the windows' own command bands keep one meaning everywhere (3 reload, 19 new,
// 47 delete, 49 save…); the menu file's tools use numbers of their own beside them.
const QHash<int, Picture> &pictures()
{
    // Several numbers share a picture (20, 22 and 32 all use drawAllocate); a number absent from
    // the table reads as an empty Picture and gets the numbered tile.
    static const QHash<int, Picture> table{
        // Commands of the list windows and vouchers.
        {3, {"view-refresh"}},
        {6, {nullptr, drawViewVoucher}},
        {14, {"document-open-recent"}},
        {15, {"document-open-recent"}},
        {17, {"applications-engineering"}},
        {19, {"document-new"}},
        {20, {nullptr, drawAllocate}},
        {42, {nullptr, drawBarcode}},
        {46, {"edit-copy"}},
        {47, {"edit-delete"}},
        {48, {"document-properties"}},
        {49, {"document-save"}},
        {53, {"list-remove"}},
        {54, {nullptr, drawBarcodeQueue}},
        {73, {"go-jump"}},
        {87, {"edit-paste"}},
        {88, {"edit-undo"}},
        {105, {nullptr, drawSeries}},
        {146, {nullptr, drawComponents}},
        {147, {nullptr, drawDepreciation}},
        {148, {"accessories-calculator"}},
        // Tools of the menu file, the ribbon and the main window.
        {12, {"preferences-system"}},
        {13, {"dialog-password"}},
        {16, {"preferences-desktop-font"}},
        {18, {nullptr, drawRestore}},
        {21, {"mark-location"}},
        {22, {nullptr, drawAllocate}},
        {23, {nullptr, drawRecall}},
        {24, {"applications-engineering"}},
        {25, {"user-trash"}},
        {26, {nullptr, drawBarcode}},
        {27, {"x-office-spreadsheet"}},
        {28, {nullptr, drawCategoryTree}},
        {29, {nullptr, drawUsageChart}},
        {30, {nullptr, drawList}},
        {31, {"emblem-package"}},
        {32, {nullptr, drawAllocate}},
        {33, {nullptr, drawRecall}},
        {34, {"view-refresh"}},
        {35, {"folder-new"}},
        {36, {"document-properties"}},
        {37, {"edit-delete"}},
        {40, {"help-contents"}},
        {41, {"web-browser"}},
        {50, {"zoom-fit-best"}},
        {51, {nullptr, drawVerticalHeader}},
        {52, {"edit-copy"}},
        {55, {"edit-find"}},
        {56, {"document-save"}},
        {57, {"zoom-in"}},
        {58, {"zoom-out"}},
        {59, {"view-sort-ascending"}},
        {60, {"view-sort-descending"}},
        {61, {"document-page-setup"}},
        {62, {"document-print"}},
        {63, {"x-office-spreadsheet"}},
        {64, {"text-x-generic"}},
        {69, {nullptr, drawPanel}},
        {154, {"window-new"}},
        {160, {"system-users"}},
        {161, {nullptr, drawBackup}},
        {162, {"application-exit"}},
        {163, {"accessories-dictionary"}},
        {164, {"help-about"}},
        {165, {nullptr, drawHideColumn}},
        {166, {nullptr, drawChooseColumns}},
    };
    return table;
}

// Desktops without an icon theme of their own (or none at all, as on a server) still find the
// installed themes: their folders join the search path and Adwaita stands in for the theme.
void prepareTheme()
{
    // The static's initializer runs the lambda once, on the first lookup of a positive number.
    static const bool ready = [] {
        QStringList paths = QIcon::themeSearchPaths();
        // Every "icons" folder under the generic data locations is appended to the search path
        // unless already listed.
        const QStringList installed = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
        for (const QString &dir : installed) {
            if (!paths.contains(dir))
                paths.append(dir);
        }
        QIcon::setThemeSearchPaths(paths);
        // Only an empty or "hicolor" theme name is replaced; any other theme is kept.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(ready);
}

struct Found {
    QIcon icon;
    IconSource source = IconSource::None;
};

Found lookUp(int number)
{
    // Zero and negative numbers return the default Found, a null icon with source None, without
    // touching the theme.
    if (number <= 0)
        return {};
    prepareTheme();
    const Picture picture = pictures().value(number);
    // The theme is tried first; a null theme icon falls through to the drawing, then to the tile.
    if (picture.theme) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(picture.theme));
        if (!icon.isNull())
            return {icon, IconSource::Theme};
    }
    if (picture.draw)
        return {drawnIcon(picture.draw), IconSource::Drawn};
    return {numberedTile(number), IconSource::NumberedTile};
}

const Found &cached(int number)
{
    // Each number is resolved once and kept for the life of the process, so a theme change after a
    // number's first lookup is not seen for that number.
    static QHash<int, Found> cache;
    auto it = cache.find(number);
    if (it == cache.end())
        it = cache.insert(number, lookUp(number));
    // commandIcon and commandIconSource copy the field they need out of the returned entry
    // straight away.
    return *it;
}

} // namespace

QIcon commandIcon(int number)
{
    return cached(number).icon;
}

IconSource commandIconSource(int number)
{
    return cached(number).source;
}

} // namespace qlts
