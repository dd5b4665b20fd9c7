// The table of a printed grid: the column-header band, the detail fields, the row snapshot, the
// records fed to the engine and the merged cells.
#include "rptTemplate.h"

#include "grid/SheetData.h"

#include <cmath>
#include <map>
#include <tuple>

namespace qlts {

namespace {

// Colour number for the header labels' background, turned into a colour by colorFromNumber in
// addHeaderCells.
constexpr long kHeaderBack = 15790304;
// Tag of the note column's header label (named "H9999") and detail field; formatDetail tells the
// note field apart by its visibleIndex of -1, not by this tag.
constexpr int kExtraTag = 9999;
const QString kTimes = QStringLiteral("Times New Roman");

// printedText treats columns of types 6 and 11 as on/off cells: "1" is on and any other non-empty
// text is off.
bool isCheckColumn(int type)
{
    return type == 6 || type == 11;
}

// A number or a date written in a text column ("1 250 000", "15/02/2020", "12,5 %"): it must not
// break at its spaces either.
bool looksLikeNumberOrDate(const QString &text)
{
    // Every character must be a digit or one of " .,/-+%", and at least one digit must appear. "1
    // 250 000" and "15/02/2020" pass; "12a" fails at 'a'; ", ." and the empty string fail for want
    // of a digit.
    bool digit = false;
    for (QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringLiteral(" .,/-+%").contains(ch))
            return false;
    }
    return digit;
}

// Column types whose texts never wrap: numbers (quantities, money, ordinals) and dates.
bool isNumberOrDate(int type)
{
    // fetch uses this with looksLikeNumberOrDate to switch a field's multiLine off, so these
    // columns print on one line.
    return type == SheetType::Number || type == SheetType::ReadOnlyNumber || type == SheetType::Ordinal
        || type == SheetType::Date;
}

// Any value of -1 or less is left-aligned. Otherwise Center needs every bit of 37 and is tested
// before Right, which needs every bit of 38. So 39, which holds both, centres; 38 alone goes
// right.
HAlign valueAlignment(int flags)
{
    if (flags <= -1)
        return HAlign::Left;
    if ((flags & 37) == 37)
        return HAlign::Center;
    if ((flags & 38) == 38)
        return HAlign::Right;
    return HAlign::Left;
}

// A case-insensitive substring test. A match makes fetch centre the column, whatever its
// valueAlign says.
bool isOrdinalKey(const QString &key)
{
    const QString k = key.toUpper();
    return k.contains(QLatin1String("STT")) || k.contains(QLatin1String("TT")) || k.contains(QLatin1String("~1"));
}

// A full name printed in two parts: the family and middle names in the column, the given name
// in the name sub-field at the column's right end.
std::pair<QString, QString> splitFullName(const QString &name)
{
    // The split is at the last space of the trimmed name: "Nguyễn Văn An" gives {"Nguyễn Văn",
    // "An"}. A name without a space, or with a line break, comes back whole and untrimmed with an
    // empty given name.
    const QString trimmed = name.trimmed();
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0 || trimmed.contains(QLatin1Char('\n')))
        return {name, QString()};
    return {trimmed.left(space), trimmed.mid(space + 1)};
}

} // namespace

// Empty text stays empty before any type test. On/off columns print "Nam"/"Nữ" for the key
// GIOITINH, or "x"/nothing for other keys. A raw "0" prints as "0" rather than its formatted form.
// The sub-text goes on a second line only when inSub is set.
QString rptTemplate::printedText(const GridSnapshot::Column &column, const GridSnapshot::Cell &cell, bool inSub)
{
    if (cell.text.isEmpty())
        return {};
    if (isCheckColumn(column.type)) {
        const bool on = cell.text == QLatin1String("1");
        if (column.key.toUpper() == QLatin1String("GIOITINH"))
            return on ? QStringLiteral("Nam") : QStringLiteral("Nữ");
        return on ? QStringLiteral("x") : QString();
    }
    if (cell.text == QLatin1String("0"))
        return QStringLiteral("0");
    if (!cell.subText.isEmpty() && inSub)
        return cell.formatted + QLatin1Char('\n') + cell.subText;
    return cell.formatted;
}

// Each rewrite matches ý after L, l, K or k and before a space. With vertical and vni set, these
// first become the ASCII form "y'" and "iò" loses its ò. The later pass then finds nothing left to
// change. Otherwise the later pass writes them as y followed by a combining acute.
QString rptTemplate::rewriteCaption(const QString &caption, bool vertical, bool vni)
{
    QString text = caption;
    const QChar yAcute(0x00FD);
    if (vertical && vni) {
        text.replace(QStringLiteral("L") + yAcute + QLatin1Char(' '), QStringLiteral("Ly' "));
        text.replace(QStringLiteral(" l") + yAcute + QLatin1Char(' '), QStringLiteral(" ly' "));
        text.replace(QStringLiteral("K") + yAcute + QLatin1Char(' '), QStringLiteral("Ky' "));
        text.replace(QStringLiteral(" k") + yAcute + QLatin1Char(' '), QStringLiteral(" ky' "));
        text.replace(QStringLiteral("i") + QChar(0x00F2), QStringLiteral("i"));
    }
    const QString acute = QStringLiteral("y") + QChar(0x0301);
    text.replace(QStringLiteral("L") + yAcute + QLatin1Char(' '), QStringLiteral("L") + acute + QLatin1Char(' '));
    text.replace(QStringLiteral(" l") + yAcute + QLatin1Char(' '), QStringLiteral(" l") + acute + QLatin1Char(' '));
    text.replace(QStringLiteral("K") + yAcute + QLatin1Char(' '), QStringLiteral("K") + acute + QLatin1Char(' '));
    text.replace(QStringLiteral(" k") + yAcute + QLatin1Char(' '), QStringLiteral(" k") + acute + QLatin1Char(' '));
    return text;
}

// The order matters. layoutTable fills m_visible and m_fontScale, which takeSnapshot reads for its
// per-column vectors and its scaled fonts. Both must run after the grid has been moved in, because
// m_visible points into m_grid.columns.
void rptTemplate::setMyGrid(GridSnapshot grid)
{
    m_grid = std::move(grid);
    m_noHeader = m_grid.tag == QLatin1String("NOHEADER");
    layoutTable();
    takeSnapshot();
}

void rptTemplate::layoutTable()
{
    // The vertical-caption font copies the header font's size, weight and slant in the VNI-times
    // family. Its size is set again after fitting, once m_fontScale is known.
    const QFont headerFont = m_opt.font(QStringLiteral("Font_Tieude"));
    m_verticalFont = QFont(QStringLiteral("VNI-times"));
    m_verticalFont.setPointSizeF(headerFont.pointSizeF());
    m_verticalFont.setBold(headerFont.bold());
    m_verticalFont.setItalic(headerFont.italic());

    ReportSection &band = m_report.section(SectionKind::GroupHeader);
    // The option suppresses repetition: the band repeats on every page unless layRep_InlapTieuDe
    // is set.
    band.repeatOnEveryPage = !m_opt.flag(QStringLiteral("layRep_InlapTieuDe"));

    const double columnsPx = takeVisibleColumns();
    const bool extra = m_opt.flag(QStringLiteral("Rep_GhiChu"));
    const double extraPx = extra ? m_opt.number(QStringLiteral("Rep_GhiChuRong")) : 0;
    const double tpp = m_ctx.twipsPerPixel;
    // Fitting works in twips. For example, 600 px of columns plus a 100 px note column at 15 twips
    // per pixel gives 10500.
    fitTableToPage((columnsPx + extraPx) * tpp);

    m_verticalFont.setPointSizeF(headerFont.pointSizeF() * m_fontScale);
    // A non-zero Rep_TDeHight is millimetres turned into twips; otherwise the height is 200 twips
    // plus the grid's header height. For example, 40 px at 15 gives 800 twips. Both forms are
    // scaled by m_fontScale.
    const double bandHeight = m_fontScale
        * (m_opt.textNumber(QStringLiteral("Rep_TDeHight")) != 0
               ? std::round(m_opt.textNumber(QStringLiteral("Rep_TDeHight")) * kTwipsPerMm)
               : 200 + m_grid.headerHeightPx * tpp);
    m_report.control(QStringLiteral("F123"))->height = bandHeight;
    band.height = bandHeight;
    addHeaderCells(bandHeight);
    addDetailFields(extra, extraPx);
}

// The visible columns, left to right, into m_visible; answers their width in pixels.
double rptTemplate::takeVisibleColumns()
{
    // The stored pointers address m_grid.columns and stay valid only while that vector is left
    // unchanged.
    m_visible.clear();
    double totalPx = 0;
    for (const GridSnapshot::Column &c : m_grid.columns)
        if (c.visible) {
            m_visible.push_back(&c);
            totalPx += c.widthPx;
        }
    return totalPx;
}

// With "layRep_VuaTrang" the table is scaled to the page's width; otherwise the paper takes the
// table's width.
void rptTemplate::fitTableToPage(double tableTwips)
{
    // Reset on each call, so an earlier shrink does not carry over into the non-fitting branch.
    m_fontScale = 1;
    if (m_opt.flag(QStringLiteral("layRep_VuaTrang"))) {
        // A table wider than a portrait page turns the page when the user never chose a paper.
        if (!m_opt.chosen(QStringLiteral("Giay_loai")) && m_paper == QLatin1String("90") && tableTwips > m_width) {
            m_paper = QStringLiteral("91");
            applyPaper();
        }
        // Example: with a page width of 10000 and a table of 12500, m_scale is -0.2 and
        // m_fontScale is 0.8. A table of 8000 gives m_scale 0.25 with m_fontScale capped at 1. A
        // zero-width table gives m_scale 0.
        m_scale = tableTwips > 0 ? (m_width - tableTwips) / tableTwips : 0;
        // The whole table shrinks with its columns, so every text keeps its room; a narrow table
        // is widened without blowing its fonts up.
        m_fontScale = std::min(1.0, 1 + m_scale);
    } else {
        m_scale = 0;
        fitPaperToTable(tableTwips);
    }
}

// Without fitting: the paper of the chosen size (its height and orientation), as wide as the content
// and the margins.
void rptTemplate::fitPaperToTable(double tableTwips)
{
    PageSettings &page = m_report.page;
    // The page height is read before the paper turns custom, so codes outside the four listed keep
    // the earlier height and orientation.
    const double height = m_report.page.pageHeight();
    page.paperKind = PageSettings::PaperCustom;
    if (m_paper == QLatin1String("91")) {
        page.paperHeight = 11907;
        page.orientation = Orientation::Landscape;
    } else if (m_paper == QLatin1String("80")) {
        page.paperHeight = 23814;
        page.orientation = Orientation::Portrait;
    } else if (m_paper == QLatin1String("81")) {
        page.paperHeight = 16839.9;
        page.orientation = Orientation::Landscape;
    } else if (m_paper == QLatin1String("90")) {
        page.paperHeight = 16839.9;
        page.orientation = Orientation::Portrait;
    } else {
        page.paperHeight = height;
    }
    // The content is as wide as the table, or as the heading when the table is narrower; the
    // margins stay on the paper beside it.
    m_width = std::max(tableTwips, headingWidth());
    page.paperWidth = m_width + page.leftMargin + page.rightMargin;
    m_report.printWidth = m_width;
}

// The detail band: a field for each visible column, then the note column when `extra`, `extraPx`
// pixels wide.
void rptTemplate::addDetailFields(bool extra, double extraPx)
{
    ReportSection &detail = m_report.section(SectionKind::Detail);
    // Pixels become twips and take the table's scale. For example, 100 px at 15 twips per pixel
    // with m_scale -0.2 gives 1200 twips.
    const double factor = m_ctx.twipsPerPixel * (1 + m_scale);
    const double rowHeight = std::round(m_fontScale * m_opt.textNumber(QStringLiteral("Rep_RowHight")) * kTwipsPerMm);
    m_cells.clear();
    m_nameField = nullptr;
    double x = 0;
    for (size_t i = 0; i < m_visible.size(); ++i) {
        const GridSnapshot::Column &col = *m_visible[i];
        // The field's name "F<number>" is also its dataField, the key under which fetch stores
        // each record's text.
        ReportControl &f = detail.add(ControlKind::Field, QStringLiteral("F%1").arg(col.number));
        f.left = x;
        f.top = 0;
        f.width = col.widthPx * factor;
        f.height = rowHeight;
        f.tag = col.number;
        f.canGrow = true;
        // Texts wrap at spaces; numbers and dates stay on one line (fetch decides per record),
        // shrinking when they must.
        f.fitText = true;
        f.paddingX *= m_fontScale;
        f.valign = VAlign::Middle;
        f.border.left = true;
        // Only the last visible column closes the row on the right, and only when no note column
        // follows; the note field draws both of its side borders.
        f.border.right = i + 1 == m_visible.size() && !extra;
        f.dataField = f.name;
        f.font = QFont(kTimes);
        // The laid-out width is kept so that formatDetail can restore it after a merge in an
        // earlier record widened or hid the field.
        m_cells.push_back({&f, int(i), f.width, 0});
        // The full-name column gets the Ften overlay at its right end; fetch fills the overlay
        // with the given name.
        if (col.key.toUpper() == QLatin1String("HOTEN")) {
            m_nameField = &f;
            placeGivenNameField(x + f.width, rowHeight);
        }
        x += f.width;
    }
    if (extra) {
        // fetch sets only this field's borders; it skips the field's text because its visibleIndex
        // is -1.
        ReportControl &f = detail.add(ControlKind::Field, QStringLiteral("FGhiChu"));
        f.left = x;
        f.width = extraPx * factor;
        f.height = rowHeight;
        f.tag = kExtraTag;
        f.canGrow = true;
        f.paddingX *= m_fontScale;
        f.border.left = f.border.right = true;
        f.dataField = f.name;
        f.font = QFont(kTimes);
        m_cells.push_back({&f, -1, f.width, 0});
    }
    detail.height = rowHeight;
}

// The given-name sub-field of the full-name column, at the column's right end `columnRight`.
void rptTemplate::placeGivenNameField(double columnRight, double rowHeight)
{
    // Ften is looked up by name. Its width is the layRep_RowTen value scaled by m_fontScale,
    // without the pixel-to-twip factor. It is right-aligned to the column's end and drawn
    // transparent over the column field.
    ReportControl *name = m_report.control(QStringLiteral("Ften"));
    name->visible = true;
    name->align = HAlign::Left;
    name->valign = VAlign::Middle;
    name->transparent = true;
    name->width = m_opt.textNumber(QStringLiteral("layRep_RowTen")) * m_fontScale;
    name->paddingX *= m_fontScale;
    name->left = columnRight - name->width;
    name->height = rowHeight;
}

void rptTemplate::addHeaderCells(double bandHeight)
{
    ReportSection &band = m_report.section(SectionKind::GroupHeader);
    const double factor = m_ctx.twipsPerPixel * (1 + m_scale);
    const bool vni = m_opt.flag(QStringLiteral("Rep_TieuDeVNI"));
    const bool extra = m_opt.flag(QStringLiteral("Rep_GhiChu"));
    const GridSnapshot::Column *lastVisible = m_visible.empty() ? nullptr : m_visible.back();
    QFont headerFont = m_opt.font(QStringLiteral("Font_Tieude"));
    headerFont.setPointSizeF(headerFont.pointSizeF() * m_fontScale);
    // Each label gets its left, top and bottom borders; the caller decides the right border.
    auto cellLabel = [&](double x, double width, const QString &caption, int tag) -> ReportControl & {
        ReportControl &l = band.add(ControlKind::Label, QStringLiteral("H%1").arg(tag));
        l.left = x;
        l.top = 0;
        l.width = width;
        l.height = bandHeight;
        l.text = caption;
        l.tag = tag;
        l.align = HAlign::Center;
        l.valign = VAlign::Middle;
        l.canGrow = true;
        l.fitText = true;
        l.paddingX *= m_fontScale;
        l.transparent = false;
        l.backColor = colorFromNumber(kHeaderBack);
        l.border.top = l.border.bottom = l.border.left = true;
        return l;
    };

    double x = 0;
    const auto &columns = m_grid.columns;
    for (size_t i = 0; i < columns.size();) {
        const GridSnapshot::Column &first = columns[i];
        if (!first.visible) {
            ++i;
            continue;
        }
        // One label covers headerGroupSize columns in grid order, hidden ones included. Only the
        // visible ones add width and captions. For example, a group of 3 with widths 50, hidden,
        // 70 makes one 120 px label whose non-blank captions are joined by line breaks.
        const size_t n = size_t(headerGroupSize(first.field));
        const size_t end = std::min(columns.size(), i + n);
        double widthPx = 0;
        QStringList captions;
        bool reachesLast = false;
        for (size_t j = i; j < end; ++j) {
            if (!columns[j].visible)
                continue;
            widthPx += columns[j].widthPx;
            if (!columns[j].header.trimmed().isEmpty())
                captions << columns[j].header;
            // The group carries the table's right border when it contains the last visible column.
            reachesLast = reachesLast || &columns[j] == lastVisible;
        }
        // A header alignment of 6 makes the caption rotated and selects the VNI rewrites.
        const bool vertical = first.headerAlign == 6;
        const QString caption = n == 1 ? first.header : captions.join(QLatin1Char('\n'));
        ReportControl &l = cellLabel(x, widthPx * factor, rewriteCaption(caption, vertical, vni), first.number);
        l.font = headerFont;
        l.angle = vertical ? 900 : 0;
        l.border.right = reachesLast && !extra;
        x += l.width;
        i = end;
    }
    if (extra) {
        ReportControl &l = cellLabel(x, m_opt.number(QStringLiteral("Rep_GhiChuRong")) * factor,
                                     m_opt.text(QStringLiteral("Rep_GhiChuText")), kExtraTag);
        l.font = QFont(kTimes);
        // The note header always prints in bold Times at the table's scaled header size, whatever
        // its font option says.
        l.font.setPointSizeF(headerFont.pointSizeF());
        l.font.setBold(true);
        l.border.right = true;
    }
}

void rptTemplate::takeSnapshot()
{
    m_rows.clear();
    m_fonts.clear();
    QHash<QString, int> fontIndex;
    // The printed font is made of the cell font's size, weight and slant; a grid has few of
    // them, looked up without making a font and its key for every cell.
    std::map<std::tuple<double, bool, bool>, int> seen;
    auto printedFont = [&](const QFont &cellFont) {
        const std::tuple made(cellFont.pointSizeF(), cellFont.bold(), cellFont.italic());
        if (const auto known = seen.find(made); known != seen.end())
            return known->second;
        QFont f(kTimes);
        f.setPointSizeF((cellFont.pointSizeF() > 0 ? cellFont.pointSizeF() : 10) * m_fontScale);
        f.setBold(cellFont.bold());
        f.setItalic(cellFont.italic());
        const QString key = f.key();
        auto it = fontIndex.constFind(key);
        if (it == fontIndex.constEnd()) {
            m_fonts.push_back(f);
            it = fontIndex.insert(key, int(m_fonts.size() - 1));
        }
        seen.emplace(made, *it);
        return *it;
    };

    for (size_t r = 0; r < m_grid.rows.size(); ++r) {
        const GridSnapshot::Row &row = m_grid.rows[r];
        // Hidden rows leave no snapshot row, and gridRow keeps the row's index in m_grid.rows.
        if (!row.visible)
            continue;
        SnapRow &snap = m_rows.emplace_back();
        snap.gridRow = int(r);
        snap.texts.resize(m_visible.size());
        // The defaults stand for missing cells: -1 prints white in fetch, font 0 is the first
        // font, and the text stays empty.
        snap.back.resize(m_visible.size(), -1);
        snap.font.resize(m_visible.size(), 0);
        for (size_t v = 0; v < m_visible.size(); ++v) {
            const GridSnapshot::Cell *cell = m_grid.cell(int(r), m_visible[v]->number);
            if (!cell)
                continue;
            snap.back[v] = cell->backColor;
            snap.font[v] = printedFont(cell->font);
            snap.texts[v] = printedText(*m_visible[v], *cell, m_inSub);
        }
    }
    // This makes sure font index 0 exists when no cell supplied a font, since the default per-cell
    // font index is 0.
    if (m_fonts.empty())
        m_fonts.push_back(QFont(kTimes));
}

void rptTemplate::fetch(bool &endOfData)
{
    // m_record is the cursor through m_rows. Each call fills the data fields for one snapshot row
    // and advances it; past the end it only sets endOfData.
    const int k = m_record;
    if (k >= int(m_rows.size())) {
        endOfData = true;
        return;
    }
    const SnapRow &row = m_rows[size_t(k)];
    const bool lastGridRow = int(m_grid.rows.size()) == k + 1;
    ReportControl *name = m_report.control(QStringLiteral("Ften"));
    // Cleared for each record, so that a given name from the previous row does not print where
    // this row's name column is merged.
    m_report.dataFields[QStringLiteral("Ften")].clear();
    for (DetailCell &cell : m_cells) {
        ReportControl &f = *cell.field;
        f.border.bottom = true;
        f.border.top = !lastGridRow;
        if (cell.visibleIndex < 0)
            continue;
        const GridSnapshot::Column &col = *m_visible[size_t(cell.visibleIndex)];
        const GridSnapshot::Cell *gridCell = m_grid.cell(row.gridRow, col.number);
        cell.marker = gridCell ? gridCell->extraIcon : 0;
        // Once any cell has a marker over 1000, formatDetail processes merges for every later
        // record, because nothing here clears m_merging.
        if (cell.marker > 1000)
            m_merging = true;

        const QString &text = row.texts[size_t(cell.visibleIndex)];
        const int back = row.back[size_t(cell.visibleIndex)];
        f.backColor = back == -1 ? QColor(Qt::white) : colorFromNumber(back);
        f.transparent = false;
        f.font = m_fonts[size_t(row.font[size_t(cell.visibleIndex)])];
        f.align = isOrdinalKey(col.key) ? HAlign::Center : valueAlignment(col.valueAlign);
        // Example: "15/02/2020" in a text column stays on one line, while "Lớp 10A" may wrap.
        f.multiLine = !isNumberOrDate(col.type) && !looksLikeNumberOrDate(text);
        // A merge-start cell prints its whole text in the column field. Other name cells split
        // into the family part and the given name for the Ften overlay.
        if (&f == m_nameField && cell.marker < 1000) {
            name->align = HAlign::Left;
            name->font = f.font;
            const auto [family, given] = splitFullName(text);
            m_report.dataFields[f.dataField] = family;
            m_report.dataFields[QStringLiteral("Ften")] = given;
            // A non-empty name makes the column field transparent, so it shares its area with the
            // Ften overlay.
            if (!text.isEmpty())
                f.transparent = true;
        } else {
            m_report.dataFields[f.dataField] = text;
        }
    }
    ++m_record;
}

void rptTemplate::formatDetail()
{
    // This runs after fetch has advanced m_record, so the test is true while the last snapshot row
    // is being formatted.
    const bool lastRecord = m_record >= int(m_rows.size());
    const bool extra = m_opt.flag(QStringLiteral("Rep_GhiChu"));
    // Every field gets its visibility, width and right border back, undoing a merge from the
    // previous record before this record's merges apply.
    for (DetailCell &cell : m_cells) {
        cell.field->visible = true;
        cell.field->width = cell.width;
        cell.field->border.right = cell.visibleIndex < 0 || (cell.visibleIndex + 1 == int(m_visible.size()) && !extra);
    }
    if (!m_merging)
        return;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        DetailCell &cell = m_cells[i];
        // This skips the note field, cells that start no merge, and cells already hidden by a
        // merge further left in this record.
        if (cell.visibleIndex < 0 || cell.marker <= 1000 || !cell.field->visible)
            continue;
        // Example: marker 1003 gives n = 3, a horizontal merge. Marker 1102 gives 102, which is
        // over 100, so the merge is vertical with n = 2.
        int n = cell.marker - 1000;
        const bool vertical = n > 100;
        if (vertical)
            n = cell.marker - 1100;
        // The columns of the merge: this one and the next n - 1 in display order, hidden ones
        // included; only the visible ones print, as one field.
        const GridSnapshot::Column *start = m_visible[size_t(cell.visibleIndex)];
        const auto &columns = m_grid.columns;
        // The start column's index in grid order comes from pointer arithmetic, since m_visible
        // points into m_grid.columns.
        size_t pos = size_t(start - columns.data());
        const size_t end = std::min(columns.size(), pos + size_t(std::max(n, 1)));
        double width = cell.width;
        size_t next = i + 1;
        // Each visible grid column in range hides the next detail cell and adds its width. For
        // example, widths 1200, 900, a hidden column and 800 with n = 4 make a 2900-wide field.
        for (size_t j = pos + 1; j < end; ++j) {
            if (!columns[j].visible || next >= m_cells.size() || m_cells[next].visibleIndex < 0)
                continue;
            width += m_cells[next].width;
            m_cells[next].field->visible = false;
            ++next;
        }
        cell.field->width = width;
        // next - 1 is the last absorbed cell, or the start cell itself when nothing was absorbed.
        const DetailCell &lastCovered = m_cells[next - 1];
        if (lastCovered.visibleIndex + 1 == int(m_visible.size()))
            cell.field->border.right = true;
        // A vertical merge drops the start field's top and bottom borders except on the last
        // record, so it runs on into the rows above and below.
        if (vertical && !lastRecord)
            cell.field->border.top = cell.field->border.bottom = false;
    }
}

} // namespace qlts
