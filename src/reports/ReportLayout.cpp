#include "ReportLayout.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qlts {

namespace ReportText {

QString installedFace(const QString &face)
{
    static QHash<QString, QString> resolved;
    auto it = resolved.constFind(face);
    if (it != resolved.constEnd())
        return *it;
    static const QHash<QString, QString> twins = {
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    QString result = face;
    if (!QFontDatabase::hasFamily(face)) {
        result = twins.value(face.toLower());
        if (result.isEmpty() || !QFontDatabase::hasFamily(result))
            result = QStringLiteral("DejaVu Serif");
    }
    resolved.insert(face, result);
    return result;
}

namespace {

QFont newDeviceFont(const QFont &font)
{
    QFont f(installedFace(font.family()));
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    f.setPixelSize(std::max(1, int(std::lround(points * 20))));
    f.setBold(font.bold());
    f.setItalic(font.italic());
    f.setUnderline(font.underline());
    f.setStrikeOut(font.strikeOut());
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// A report has a handful of fonts over tens of thousands of cells: the fonts met last are found
// by comparing them, without making a font or its key again for every cell.
template <typename Value> class RecentFonts {
public:
    template <typename Make> const Value &get(const QFont &font, Make make)
    {
        // Cell after cell asks for the same font: the one found last is tried first.
        for (auto it = m_fonts.rbegin(); it != m_fonts.rend(); ++it) {
            if (it->first == font) {
                if (it != m_fonts.rbegin())
                    std::iter_swap(it, m_fonts.rbegin());
                return *m_fonts.back().second;
            }
        }
        if (m_fonts.size() >= 16)
            m_fonts.erase(m_fonts.begin());
        m_fonts.emplace_back(font, std::make_shared<Value>(make(font)));
        return *m_fonts.back().second;
    }

private:
    std::vector<std::pair<QFont, std::shared_ptr<Value>>> m_fonts;
};

} // namespace

QFont deviceFont(const QFont &font)
{
    static RecentFonts<QFont> recent;
    return recent.get(font, newDeviceFont);
}

const QFontMetricsF &metrics(const QFont &deviceFont)
{
    static RecentFonts<std::shared_ptr<QFontMetricsF>> recent;
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    return *recent.get(deviceFont, [](const QFont &f) {
        const QString key = f.key();
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, std::make_shared<QFontMetricsF>(f));
        return *it;
    });
}

int textFlags(const ReportControl &c)
{
    int flags = 0;
    switch (c.align) {
    case HAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (c.valign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Middle:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (c.multiLine)
        flags |= Qt::TextWordWrap;
    return flags;
}

namespace {

// A measure remembered by what it depends on: a table repeats its names, units and places on
// every page, and shaping a text is most of what measuring it costs. The memory is emptied when it
// has grown large.
template <typename Key, typename Measure> double remembered(QHash<Key, double> &values, Key key, Measure measure)
{
    if (const auto it = values.constFind(key); it != values.constEnd())
        return *it;
    if (values.size() > 200000)
        values.clear();
    const double value = measure();
    values.insert(std::move(key), value);
    return value;
}

// The width of a text in a font. The metrics objects live as long as the program, so their
// addresses name the fonts.
double advance(const QFontMetricsF &fm, const QString &text)
{
    static QHash<std::pair<const QFontMetricsF *, QString>, double> widths;
    return remembered(widths, std::pair(&fm, text), [&] { return fm.horizontalAdvance(text); });
}

// What the height of a text laid out in lines no wider than `width` depends on.
struct WrapKey {
    const QFontMetricsF *fm;
    double width;
    int flags;
    QString text;
    friend bool operator==(const WrapKey &, const WrapKey &) = default;
    friend size_t qHash(const WrapKey &k, size_t seed = 0) { return qHashMulti(seed, k.fm, k.width, k.flags, k.text); }
};

double wrappedHeight(const QFontMetricsF &fm, double width, int flags, const QString &text)
{
    static QHash<WrapKey, double> heights;
    return remembered(heights, WrapKey{&fm, width, flags, text},
                      [&] { return fm.boundingRect(QRectF(0, 0, width, 1e9), flags, text).height(); });
}

double innerWidth(const ReportControl &c)
{
    return std::max(1.0, c.width - 2 * c.paddingX);
}

// The widest piece of the text that must stay on one line: a word when the text may wrap, else
// each line as it is.
double widestUnbroken(const QString &text, bool wraps, const QFontMetricsF &fm)
{
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!wraps) {
            widest = std::max(widest, advance(fm, line));
            continue;
        }
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, advance(fm, word));
    }
    return widest;
}

// The text broken greedily into lines at spaces, none wider than `width` unless a single word is.
QString wrapAtSpaces(const QString &text, double width, const QFontMetricsF &fm)
{
    QStringList out;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || advance(fm, candidate) <= width) {
                line = candidate;
            } else {
                out << line;
                line = word;
            }
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

void fitText(ReportControl &c)
{
    if (!c.fitText || c.text.isEmpty() || c.angle != 0)
        return;
    const double inner = innerWidth(c);
    const QFontMetricsF *fm = &metrics(deviceFont(c.font));
    if (!c.text.contains(QLatin1Char('\n')) && advance(*fm, c.text) <= inner) {
        c.multiLine = false;
        return;
    }
    // Shrink until the widest unbreakable piece fits; the font's pixel size is whole twips, so a
    // step or two more may be needed after the proportional guess.
    double widest = widestUnbroken(c.text, c.multiLine, *fm);
    for (int step = 0; widest > inner && step < 8; ++step) {
        const double points = c.font.pointSizeF() > 0 ? c.font.pointSizeF() : 10.0;
        const double smaller = std::min(points * inner / widest, points - 0.05);
        if (smaller < 1)
            break;
        c.font.setPointSizeF(smaller);
        fm = &metrics(deviceFont(c.font));
        widest = widestUnbroken(c.text, c.multiLine, *fm);
    }
    if (c.multiLine)
        c.text = wrapAtSpaces(c.text, inner, *fm);
    c.multiLine = false; // the breaks are in the text now
}

double neededHeight(const ReportControl &c)
{
    if (c.angle != 0)
        return c.height;
    const QFontMetricsF &fm = metrics(deviceFont(c.font));
    const double lineHeight = fm.height();
    if (c.text.isEmpty())
        return lineHeight;
    const double inner = innerWidth(c);
    if (!c.text.contains(QLatin1Char('\n')) && (!c.multiLine || advance(fm, c.text) <= inner))
        return lineHeight;
    return std::max(lineHeight, wrappedHeight(fm, inner, textFlags(c) & ~Qt::AlignVertical_Mask, c.text));
}

} // namespace ReportText

std::vector<const PlacedControl *> ReportDocument::find(const QString &name, int pageIndex) const
{
    std::vector<const PlacedControl *> out;
    for (int p = 0; p < pageCount(); ++p) {
        if (pageIndex >= 0 && p != pageIndex)
            continue;
        for (const PlacedControl &item : pages[p].items)
            if (item.control.name == name)
                out.push_back(&item);
    }
    return out;
}

std::vector<const PlacedControl *> ReportDocument::inSection(SectionKind kind, int pageIndex) const
{
    std::vector<const PlacedControl *> out;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    for (const PlacedControl &item : pages[pageIndex].items)
        if (item.section == kind)
            out.push_back(&item);
    return out;
}

const PlacedSection *ReportDocument::section(SectionKind kind, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return nullptr;
    for (const PlacedSection &s : pages[pageIndex].sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

namespace {

bool isText(const ReportControl &c)
{
    return c.kind == ControlKind::Label || c.kind == ControlKind::Field;
}

class Runner {
public:
    explicit Runner(Report &report) : r(report) { }

    ReportDocument run()
    {
        doc.page = r.page;
        doc.pageWidth = r.page.pageWidth();
        doc.pageHeight = r.page.pageHeight();
        r.pageNumber = 0;
        if (r.onReportStart)
            r.onReportStart();

        startPage(true);
        if (r.onFetchData) {
            for (;;) {
                bool endOfData = false;
                r.onFetchData(endOfData);
                if (endOfData)
                    break;
                place(SectionKind::Detail);
            }
        }
        // After the last row the column-header band has nothing left to head: a group or report
        // footer that goes to a page of its own goes without it.
        groupOpen = false;
        place(SectionKind::GroupFooter);
        place(SectionKind::ReportFooter);
        finishPage();
        if (r.onTerminate)
            r.onTerminate();
        return std::move(doc);
    }

private:
    double bodyBottom() const
    {
        const ReportSection &footer = r.section(SectionKind::PageFooter);
        return doc.pageHeight - r.page.bottomMargin - (footer.visible ? footer.height : 0);
    }

    void startPage(bool first)
    {
        // Pages of a table hold about as many controls as the page before.
        const size_t before = doc.pages.empty() ? 0 : doc.pages.back().items.size();
        doc.pages.emplace_back().items.reserve(before);
        ++r.pageNumber;
        y = r.page.topMargin;
        if (first)
            place(SectionKind::ReportHeader, false);
        place(SectionKind::PageHeader, false);
        const ReportSection &band = r.section(SectionKind::GroupHeader);
        if (first || (band.repeatOnEveryPage && groupOpen))
            place(SectionKind::GroupHeader, false);
        pageBodyTop = y;
    }

    void finishPage()
    {
        ReportSection &footer = r.section(SectionKind::PageFooter);
        if (!footer.visible)
            return;
        y = doc.pageHeight - r.page.bottomMargin - footer.height;
        place(SectionKind::PageFooter, false);
    }

    // Runs the section's events, measures it and places it at the cursor (on a new page when it
    // does not fit and the page already holds rows).
    void place(SectionKind kind, bool mayBreak = true)
    {
        ReportSection &s = r.section(kind);
        bindDataFields(s);
        if (s.onFormat)
            s.onFormat();
        if (!s.visible)
            return;
        if (s.onBeforePrint)
            s.onBeforePrint();
        if (!s.visible)
            return;

        // Working copies of the visible controls: texts fitted and heights grown on the copies,
        // which become the placed controls.
        std::vector<ReportControl> items;
        items.reserve(s.controls.size());
        double bottom = s.height;
        double tallest = 0;
        for (const ReportControl &c : s.controls) {
            if (!c.visible)
                continue;
            ReportControl &item = items.emplace_back(c);
            if (!isText(item))
                continue;
            ReportText::fitText(item);
            if (item.canGrow)
                item.height = std::max(item.height, ReportText::neededHeight(item));
            tallest = std::max(tallest, item.height);
        }
        for (ReportControl &item : items) {
            if (s.keepControlsLevel && isText(item))
                item.height = tallest;
            bottom = std::max(bottom, item.top + item.height);
        }

        if (mayBreak && y + bottom > bodyBottom() && y > pageBodyTop) {
            finishPage();
            startPage(false);
        }

        LaidOutPage &page = doc.pages.back();
        page.sections.push_back({kind, y, bottom});
        for (ReportControl &c : items) {
            c.left += r.page.leftMargin;
            c.top += y;
            page.items.push_back(PlacedControl{std::move(c), kind});
        }
        y += bottom;
    }

    void bindDataFields(ReportSection &s)
    {
        if (r.dataFields.isEmpty())
            return;
        for (ReportControl &c : s.controls)
            if (c.kind == ControlKind::Field && !c.dataField.isEmpty()) {
                auto it = r.dataFields.constFind(c.dataField);
                if (it != r.dataFields.constEnd())
                    c.text = *it;
            }
    }

    Report &r;
    ReportDocument doc;
    double y = 0;
    double pageBodyTop = 0;
    bool groupOpen = true; // the column-header band repeats only while rows are printing
};

} // namespace

ReportDocument runReport(Report &report)
{
    return Runner(report).run();
}

} // namespace qlts
