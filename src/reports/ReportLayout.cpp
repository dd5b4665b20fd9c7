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

QFont deviceFont(const QFont &font)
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

const QFontMetricsF &metrics(const QFont &deviceFont)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = deviceFont.key();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(deviceFont));
    return **it;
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

double neededHeight(const ReportControl &c)
{
    if (c.angle != 0)
        return c.height;
    const QFontMetricsF &fm = metrics(deviceFont(c.font));
    const double lineHeight = fm.height() + 2 * kPaddingY;
    if (c.text.isEmpty())
        return lineHeight;
    const double inner = std::max(1.0, c.width - 2 * kPaddingX);
    if (!c.text.contains(QLatin1Char('\n')) && (!c.multiLine || fm.horizontalAdvance(c.text) <= inner))
        return lineHeight;
    const QRectF box = fm.boundingRect(QRectF(0, 0, inner, 1e9), textFlags(c) & ~Qt::AlignVertical_Mask, c.text);
    return std::max(lineHeight, box.height() + 2 * kPaddingY);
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
        place(SectionKind::GroupFooter);
        groupOpen = false;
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
        doc.pages.emplace_back();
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

        std::vector<double> heights;
        heights.reserve(s.controls.size());
        double bottom = s.height;
        double tallest = 0;
        for (const ReportControl &c : s.controls) {
            double h = c.height;
            if (c.visible && c.canGrow && isText(c))
                h = std::max(h, ReportText::neededHeight(c));
            heights.push_back(h);
            if (c.visible) {
                bottom = std::max(bottom, c.top + h);
                if (isText(c))
                    tallest = std::max(tallest, h);
            }
        }
        if (s.keepControlsLevel) {
            for (size_t i = 0; i < heights.size(); ++i)
                if (s.controls[i].visible && isText(s.controls[i]))
                    heights[i] = tallest;
            bottom = std::max(bottom, tallest);
        }

        if (mayBreak && y + bottom > bodyBottom() && y > pageBodyTop) {
            finishPage();
            startPage(false);
        }

        LaidOutPage &page = doc.pages.back();
        page.sections.push_back({kind, y, bottom});
        for (size_t i = 0; i < heights.size(); ++i) {
            const ReportControl &c = s.controls[i];
            if (!c.visible)
                continue;
            PlacedControl &item = page.items.emplace_back(PlacedControl{c, kind});
            item.control.left += r.page.leftMargin;
            item.control.top += y;
            item.control.height = heights[i];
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
