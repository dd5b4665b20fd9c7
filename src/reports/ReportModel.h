#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

#include <array>
#include <deque>
#include <functional>

namespace qlts {

// The report model: sections holding positioned controls, every length in twips (1440 per inch).
// A report is run by ReportLayout, which computes every page; ReportPainter draws the pages.

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerMm = 56.7;

// A colour number as the windows have always written it: red + green * 256 + blue * 65536.
QColor colorFromNumber(long number);

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
constexpr int kSectionCount = 7;

enum class ControlKind { Label, Field, Line, Shape, Image, Barcode };
enum class HAlign { Left, Right, Center };
enum class VAlign { Top, Middle, Bottom };
enum class ShapeStyle { Rectangle, Ellipse, RoundRect };

struct Borders {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    void setAll(bool on) { left = top = right = bottom = on; }
    bool any() const { return left || top || right || bottom; }
};

// One element of a section. Labels and fields are text boxes (a field may take its text from a
// data field of the current record and may grow); lines run from (left, top) to
// (left + width, top + height).
struct ReportControl {
    ControlKind kind = ControlKind::Label;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString text;
    QString dataField; // fields: name of the data field that supplies the text
    QFont font; // point size, bold, italic and underline are what count
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    int angle = 0; // tenths of a degree, counter-clockwise; 900 = vertical
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    bool transparent = true; // back style: true draws no background
    Borders border;
    QColor borderColor = Qt::black;
    double lineWidth = 15; // twips, for borders, lines and shapes
    bool multiLine = true; // text wraps inside the width
    // The text is never clipped: it breaks into lines at spaces only (when multi-line) and, when a
    // word or a single-line text is still wider than the box, the font shrinks until it fits.
    bool fitText = false;
    double paddingX = 60; // inner space between the box's left and right edges and its text
    bool canGrow = false; // fields: the height grows to hold the text
    bool visible = true;
    int tag = 0;
    ShapeStyle shape = ShapeStyle::Rectangle;
    QImage picture; // images: drawn scaled into the rectangle
    bool keepAspect = true; // images: scaled to fit and centred, not stretched
};

struct ReportSection {
    SectionKind kind = SectionKind::Detail;
    double height = 0;
    bool visible = true;
    bool repeatOnEveryPage = true; // column-header band: printed again at the top of each page
    bool keepControlsLevel = false; // after growth every text control takes the tallest one's height
    std::deque<ReportControl> controls; // a deque keeps references stable as controls are added
    std::function<void()> onFormat; // before the section is measured
    std::function<void()> onBeforePrint; // after format, before it is placed

    ReportControl &add(ControlKind kind, const QString &name = {});
    ReportControl *find(const QString &name);
};

enum class Orientation { Portrait, Landscape };

struct PageSettings {
    static constexpr int PaperA4 = 9;
    static constexpr int PaperA3 = 8;
    static constexpr int PaperCustom = 256;

    int paperKind = PaperA4;
    // Custom paper only: the page as given, whatever the orientation.
    double paperWidth = 0, paperHeight = 0;
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 1440, rightMargin = 1440, topMargin = 1440, bottomMargin = 1440;

    // The page in twips, orientation applied.
    double pageWidth() const;
    double pageHeight() const;
};

class Report {
public:
    Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    ReportSection &section(SectionKind kind) { return m_sections[static_cast<int>(kind)]; }
    const ReportSection &section(SectionKind kind) const { return m_sections[static_cast<int>(kind)]; }
    ReportControl *control(const QString &name);

    PageSettings page;
    double printWidth = 0; // width of the report's content in twips

    // Unbound data: the fetch-data handler sets the values of the current record.
    QHash<QString, QString> dataFields;

    // The page being laid out, from 1; valid inside the events.
    int pageNumber = 0;

    std::function<void()> onReportStart;
    std::function<void(bool &endOfData)> onFetchData;
    std::function<void()> onTerminate;

private:
    std::array<ReportSection, kSectionCount> m_sections;
};

} // namespace qlts
