/*
 * Lays out a shared report: a heading with the unit lines, motto, rules and logo, a title block, a
 * band, a detail row, a statistics picture, a page number and up to four signatures. The
 * constructor builds the fixed controls, applies paper and margins from the options and hooks the
 * print-time events. Callers add title lines (printTenBaocao, addTieude, addTieudeMulti), which
 * move m_headerCursor down, and footer text (addFooterMulti), which moves m_footerCursor;
 * printFooter then places the signers chosen in m_signers. At print time reportStart fills texts
 * from the options and resets both cursors, and the header's before-print step positions the motto
 * for the paper and moves the title block, which starts at m_titleFirst, clear of the heading.
 */
#include "rptTemplate.h"

#include "data/ConfigStore.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <cmath>
#include <limits>

namespace qlts {

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kMotto1 = QStringLiteral("CỘNG HÒA XÃ HỘI CHỦ NGHĨA VIỆT NAM");
const QString kMotto2 = QStringLiteral("Độc lập - Tự do - Hạnh phúc");
// Width of the motto block in twips, used for the motto labels, the default offset from the right
// and the heading width.
constexpr double kMottoWidth = 5000;

QFont times(double size, bool bold = false, bool italic = false)
{
    QFont f(kTimes);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The fonts of the two motto lines.
QFont motto1Font()
{
    return times(11.5, true);
}
QFont motto2Font()
{
    return times(12, true);
}

// One line of a font, the height a new text field gets.
double lineHeight(const QFont &font)
{
    // The height of one line in the font as the output device sets it.
    return ReportText::metrics(ReportText::deviceFont(font)).height();
}

// Any position other than Right or Center gives left alignment.
HAlign alignOf(int pos)
{
    switch (pos) {
    case rptTemplate::Right:
        return HAlign::Right;
    case rptTemplate::Center:
        return HAlign::Center;
    default:
        return HAlign::Left;
    }
}

void setFace(ReportSection &section, const QString &face)
{
    // Only the family changes; size, bold and italic stay.
    for (ReportControl &c : section.controls)
        if (c.font.family() != face)
            c.font.setFamily(face);
}

ReportControl &addLabel(ReportSection &s, const QString &name, double left, double top, double width, double height,
                        const QFont &font, HAlign align = HAlign::Center)
{
    ReportControl &c = s.add(ControlKind::Label, name);
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font = font;
    c.align = align;
    c.multiLine = false;
    return c;
}

// The signers in their fixed order: preparer, head of department, dean, principal.
struct Signer {
    // Bit in m_signers: 1, 2, 4 or 8.
    int flag;
    const char *option; // option stem
    const char *title; // title label
    const char *name; // name label
    const char *note; // "(Ký, ghi rõ họ tên)" label
};
const Signer kSigners[4] = {
    {1, "Rep_NguoiLap", "Label1", "Label12", "Label1_1"},
    {2, "Rep_TruongPhong", "Label2", "Label13", "Label2_1"},
    {4, "Rep_TruongKhoa", "Label3", "Label14", "Label3_1"},
    {8, "Rep_Giamdoc", "Label4", "Label15", "Label4_1"},
};
constexpr double kTitleDesignTop = 270;

// How far the motto block stands from the right edge of the report on each paper; other papers
// keep its designed place.
double mottoOffset(const QString &paper)
{
    // The motto's left edge is placed at the report width minus this value
    // (reportHeaderBeforePrint). The default is 2477 + 5000 = 7477 twips.
    if (paper == QLatin1String("90"))
        return 5000;
    if (paper == QLatin1String("91") || paper == QLatin1String("80"))
        return 6000;
    if (paper == QLatin1String("81"))
        return 6500;
    return 2477 + kMottoWidth;
}

// Joins a stem and a suffix into an option key, e.g. ("Rep_NguoiLap", "Cao") gives
// "Rep_NguoiLapCao".
QString opt(const char *stem, const char *suffix = "")
{
    return QString::fromLatin1(stem) + QLatin1String(suffix);
}

} // namespace

ReportContext ReportContext::fromSession()
{
    ReportContext c;
    // Reads the unit texts and display choices from the stored configuration; the logo path is
    // read only when a session with a helper exists.
    c.superiorName = configGet(QString::fromLatin1(kSuperiorKey));
    c.unitName = configGet(QString::fromLatin1(kUnitKey));
    c.unitAddress = configGet(QString::fromLatin1(kAddressKey));
    c.placeDateLine = configGet(QStringLiteral("cuoibc"), QStringLiteral("Đà Nẵng, ngày     tháng    năm"));
    // Stored flags count as set only when they are exactly "1".
    c.placeDateToday = configGet(QStringLiteral("cuoibcHT")) == QLatin1String("1");
    c.keepLogoArea = configGet(QStringLiteral("inlogo"), QStringLiteral("0")) == QLatin1String("1");
    c.titleOnLeftInfo = configGet(QStringLiteral("inthongtincanhtrai"), QStringLiteral("0")) == QLatin1String("1");
    if (Session::exists()) {
        c.programFolder = Session::current().programFolder;
        if (Session::current().helper)
            c.logoPath = Session::current().helper->readSetting(QStringLiteral("Option"), QStringLiteral("LogoTruong"));
    }
    // Twips per screen pixel, from the primary screen's logical DPI: at 96 DPI this is 1440 / 96 =
    // 15. Without a screen the default stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInchX() > 0)
        c.twipsPerPixel = kTwipsPerInch / screen->logicalDotsPerInchX();
    return c;
}

// Keeps the text up to and including the first comma, then writes the day and the month in two
// digits and the year in four. A line without a comma gives a result that starts with " ngày".
QString ReportContext::placeDateLineOn(const QString &line, const QDate &day)
{
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    const QString place = comma < 0 ? QString() : line.left(comma + 1);
    return place + QStringLiteral(" ngày ") + day.toString(QStringLiteral("dd")) + QStringLiteral(" tháng ")
        + day.toString(QStringLiteral("MM")) + QStringLiteral(" năm ") + day.toString(QStringLiteral("yyyy"));
}

rptTemplate::rptTemplate(const ReportContext &context) : m_ctx(context)
{
    // The fixed controls must exist before setupPage and the event handlers, which look them up by
    // name.
    createFixedElements();
    setupPage();
    m_report.onReportStart = [this] { reportStart(); };
    m_report.onFetchData = [this](bool &eof) { fetch(eof); };
    // The rows and the grid snapshot are released when the report ends.
    m_report.onTerminate = [this] {
        m_rows.clear();
        m_grid = GridSnapshot();
    };
    m_report.section(SectionKind::ReportHeader).onBeforePrint = [this] { reportHeaderBeforePrint(); };
    m_report.section(SectionKind::GroupHeader).onBeforePrint = [this] { bandBeforePrint(); };
    m_report.section(SectionKind::Detail).onFormat = [this] { formatDetail(); };
    m_report.section(SectionKind::Detail).onBeforePrint = [this] { detailBeforePrint(); };
    ReportSection &groupFooter = m_report.section(SectionKind::GroupFooter);
    // The statistics picture spans the full report width, 100 twips below the top of the group
    // footer.
    groupFooter.onFormat = [this] {
        ReportControl *img = m_report.control(QStringLiteral("imgTK"));
        img->left = 0;
        img->top = 100;
        img->width = m_width;
    };
    // The group footer is 1000 twips tall when printed, whatever height reportStart gave it from
    // the picture.
    groupFooter.onBeforePrint = [this] { m_report.section(SectionKind::GroupFooter).height = 1000; };
    ReportSection &pageFooter = m_report.section(SectionKind::PageFooter);
    pageFooter.onBeforePrint = [this] {
        m_report.control(QStringLiteral("lPage"))->text = QString::number(m_report.pageNumber);
        setFace(m_report.section(SectionKind::PageFooter), kTimes);
    };
    m_report.section(SectionKind::ReportFooter).onBeforePrint = [this] {
        ReportSection &footer = m_report.section(SectionKind::ReportFooter);
        setFace(footer, kTimes);
        // Without a heading, every footer label (titles, names, notes, end line) is hidden; fields
        // added by addFooterMulti still print.
        if (m_noHeader)
            for (ReportControl &c : footer.controls)
                if (c.kind == ControlKind::Label)
                    c.visible = false;
    };
}

void rptTemplate::createFixedElements()
{
    ReportSection &header = m_report.section(SectionKind::ReportHeader);
    // Design positions only: reportHeaderBeforePrint moves the motto, its rule and the date line
    // together.
    addLabel(header, QStringLiteral("Label8"), 2477, 0, 3800, 288, motto1Font());
    addLabel(header, QStringLiteral("Label9"), 2246, 346, 4608, 288, motto2Font());
    // The two rules under the unit name and the motto are underscores set on the bottom of
    // their boxes, below the line they underline.
    ReportControl &mottoRule = addLabel(header, QStringLiteral("Gach2"), 2835, 315, 4590, 315, times(12, true));
    // 27 underscores make the rule under the motto.
    mottoRule.text = QString(27, QLatin1Char('_'));
    mottoRule.valign = VAlign::Bottom;
    addLabel(header, QStringLiteral("Label6"), 2565, 765, 5175, 360, times(12, false, true));
    ReportControl &unitRule = addLabel(header, QStringLiteral("gach"), 540, 315, 2070, 315, times(12, true));
    unitRule.text = QString(17, QLatin1Char('_'));
    unitRule.valign = VAlign::Bottom;
    // The logo area under the unit lines; reportStart decides whether it shows and loads the
    // picture.
    ReportControl &logo = header.add(ControlKind::Image, QStringLiteral("Image1"));
    logo.left = 270;
    logo.top = 585;
    logo.width = 1080;
    logo.height = 1485;

    ReportSection &band = m_report.section(SectionKind::GroupHeader);
    // An invisible field whose height bandBeforePrint copies to every control of the band.
    ReportControl &measure = band.add(ControlKind::Field, QStringLiteral("F123"));
    measure.left = 810;
    measure.top = 90;
    measure.width = 630;
    measure.height = 180;
    measure.visible = false;
    band.height = 180;

    ReportSection &detail = m_report.section(SectionKind::Detail);
    // An invisible data-bound field that gives the detail row its data source.
    ReportControl &name = detail.add(ControlKind::Field, QStringLiteral("Ften"));
    name.width = 630;
    name.height = 180;
    name.visible = false;
    name.dataField = QStringLiteral("Ften");
    detail.height = 180;

    ReportSection &groupFooter = m_report.section(SectionKind::GroupFooter);
    // The statistics picture, hidden until reportStart finds a picture file.
    ReportControl &stat = groupFooter.add(ControlKind::Image, QStringLiteral("imgTK"));
    stat.width = 1215;
    stat.height = 225;
    stat.visible = false;
    groupFooter.height = 0;

    ReportSection &pageFooter = m_report.section(SectionKind::PageFooter);
    addLabel(pageFooter, QStringLiteral("lPage"), 0, 0, 7890, 270, times(10));
    pageFooter.height = 300;

    ReportSection &footer = m_report.section(SectionKind::ReportFooter);
    // Three labels per signer (title, name, note), all hidden until printFooter and placeSigners
    // show the chosen ones.
    for (const Signer &s : kSigners) {
        addLabel(footer, QString::fromLatin1(s.title), 0, kTitleDesignTop, 2000, 260, times(12, true)).visible = false;
        addLabel(footer, QString::fromLatin1(s.name), 0, 1350, 2000, 260, times(12, true)).visible = false;
        addLabel(footer, QString::fromLatin1(s.note), 0, kTitleDesignTop + 270, 2000, 260, times(11, false, true))
            .visible = false;
    }
    // The "on behalf" line, shown under the principal's title when the principal signs.
    addLabel(footer, QStringLiteral("Label5"), 0, kTitleDesignTop + 260, 2000, 260, times(12, true)).visible = false;
    // The end line, filled with the date line when the options move the date into the footer.
    addLabel(footer, QStringLiteral("lblCuoi"), 3195, 0, 5175, 360, times(12, false, true)).visible = false;
}

// ---------------------------------------------------------------------------------------------
// Options and page

void rptTemplate::setGridLayout(const QString &layoutName)
{
    // The layout name is not used; the options are reloaded from m_path.
    Q_UNUSED(layoutName)
    setOptions(ReportOptions::load(m_path));
}

void rptTemplate::setOptions(const ReportOptions &options)
{
    m_opt = options;
    setupPage();
}

void rptTemplate::setupPage()
{
    // The bit set is rebuilt from the options; e.g. preparer and principal give 1 | 8 = 9.
    m_signers = 0;
    for (const Signer &s : kSigners)
        if (m_opt.flag(QString::fromLatin1(s.option)))
            m_signers |= s.flag;

    m_paper = m_opt.text(QStringLiteral("Giay_loai"));
    applyPaper();
}

// Paper, orientation, margins and the printable width of m_paper. Margins that leave no room for
// the table (a file written before the options dialog refused them) give way to the defaults.
void rptTemplate::applyPaper()
{
    PageSettings &page = m_report.page;
    const QSizeF paper = ReportOptions::paperSizeMm(m_paper);
    // A paper code without a known size keeps the page's current width and kind.
    double paperWidthMm = page.pageWidth() / kTwipsPerMm;
    if (!paper.isEmpty()) {
        // Codes starting with '9' are A4, all others A3; the orientation follows from the width
        // against the height.
        page.paperKind = m_paper.startsWith(QLatin1Char('9')) ? PageSettings::PaperA4 : PageSettings::PaperA3;
        page.orientation = paper.width() < paper.height() ? Orientation::Portrait : Orientation::Landscape;
        paperWidthMm = paper.width();
    }
    // Any margin problem makes all four margins fall back to their defaults, not only the faulty
    // one.
    const bool usable = m_opt.marginProblem().isEmpty();
    auto margin = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        return usable ? m_opt.number(k) : ReportOptions::readDefault(k).toDouble();
    };
    const double left = margin("Giay_Trai"), right = margin("Giay_Phai");
    page.leftMargin = left * kTwipsPerMm;
    page.rightMargin = right * kTwipsPerMm;
    page.topMargin = margin("Giay_Tren") * kTwipsPerMm;
    page.bottomMargin = margin("Giay_Duoi") * kTwipsPerMm;
    // The width between the margins, in twips: a 210 mm paper with 20 and 15 mm margins leaves 175
    // mm.
    m_width = (paperWidthMm - left - right) * kTwipsPerMm;
    m_report.printWidth = m_width;
}

QFont rptTemplate::fontByIndex(int index) const
{
    QFont f;
    // Indexes 0, 1 and 3 are stored fonts, 2 and 4 are the title font without bold or with
    // underline, 5 and 6 are fixed Times 11; any other index gives the title font.
    switch (index) {
    case 0:
        return m_opt.font(QStringLiteral("Font_tenBC"));
    case 1:
        return m_opt.font(QStringLiteral("Font_Tieude"));
    case 2:
        f = m_opt.font(QStringLiteral("Font_Tieude"));
        f.setBold(false);
        return f;
    case 3:
        return m_opt.font(QStringLiteral("Font_CuoiBC"));
    case 4:
        f = m_opt.font(QStringLiteral("Font_Tieude"));
        f.setUnderline(true);
        return f;
    case 5:
        return times(11, true);
    case 6:
        return times(11);
    default:
        return m_opt.font(QStringLiteral("Font_Tieude"));
    }
}

// ---------------------------------------------------------------------------------------------
// Title block

ReportControl &rptTemplate::addHeaderField(double left, double width, int pos, const QFont &font, const QString &text)
{
    // The field sits at the header cursor; a negative width means the whole report width.
    ReportControl &f = m_report.section(SectionKind::ReportHeader).add(ControlKind::Field);
    f.left = left;
    f.top = m_headerCursor;
    f.width = width < 0 ? m_width : width;
    f.align = alignOf(pos);
    f.font = font;
    f.text = text;
    f.multiLine = false;
    return f;
}

void rptTemplate::advanceHeader(double by)
{
    // The header grows to the cursor and never shrinks here.
    m_headerCursor += by;
    ReportSection &header = m_report.section(SectionKind::ReportHeader);
    header.height = std::max(header.height, m_headerCursor);
}

void rptTemplate::addTieude(const QString &caption, int fontIndex, int pos, double width, double advance, double left)
{
    QFont font = fontByIndex(fontIndex);
    if (fontIndex == 4)
        font.setBold(true);
    // A left of -1 means 0; every line then starts 200 twips left of that, e.g. at -200.
    ReportControl &f = addHeaderField((left == -1 ? 0 : left) - 200, width, pos, font, caption);
    f.height = lineHeight(f.font);
    // An advance of -1 adds no extra space below the line.
    advanceHeader(f.height + (advance == -1 ? 0 : advance));
}

void rptTemplate::addTieudeMulti(const QString &caption, int fontIndex, int pos, double width, double advance,
                                 double left)
{
    QString text = caption;
    // Both a line break and '|' start a new line, and each line may carry its own markup.
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    for (const QString &part : text.split(QLatin1Char('|'))) {
        ReportControl &f = addHeaderField(left == -1 ? 0 : left, width, pos, fontByIndex(fontIndex), part);
        applyTextMarkup(f);
        f.height = lineHeight(f.font);
        // A line bigger than the usual step keeps clear of the next one.
        advanceHeader(std::max(300.0, f.height) + (advance == -1 ? 0 : advance));
    }
}

QString rptTemplate::placeDateText() const
{
    return m_ctx.placeDateToday ? ReportContext::placeDateLineOn(m_ctx.placeDateLine, QDate::currentDate())
                                : m_ctx.placeDateLine;
}

// The least report width that shows the heading whole: the motto block (with the date line) at
// its place from the right edge, its texts clear of the unit lines on the left.
double rptTemplate::headingWidth() const
{
    // Width of a text in the device font, in twips.
    auto textWidth = [](const QString &text, const QFont &font) {
        return ReportText::metrics(ReportText::deviceFont(font)).horizontalAdvance(text);
    };
    const double offset = mottoOffset(m_paper);
    // Without a heading, only the motto offset counts.
    if (m_noHeader)
        return offset;
    // The motto block's text width, the widest of its lines, capped at the block's 5000.
    const double motto = std::min(kMottoWidth,
                                  std::max({textWidth(kMotto1, motto1Font()), textWidth(kMotto2, motto2Font()),
                                            textWidth(placeDateText(), m_opt.font(QStringLiteral("Font_CuoiBC")))}));
    // The unit lines are centred over a block of 150 twips a character that starts 200 left of
    // the edge (BuildReport).
    const double block = 150.0 * double(std::max(m_ctx.superiorName.size(), m_ctx.unitName.size()));
    double unitText = 0;
    for (const QString &line : {m_ctx.superiorName, m_ctx.unitName, m_ctx.unitAddress})
        unitText = std::max(unitText, textWidth(line.toUpper(), fontByIndex(5)));
    // Right end of the unit text centred in its block; text wider than the block counts as the
    // block. A 30-character name gives a block of 4500, and a text 4000 wide ends at -200 + 2250 +
    // 2000 = 4050.
    const double unitRight = -200 + block / 2 + std::min(unitText, block) / 2;
    constexpr double kGap = 100;
    // Shifts the motto's text right by half its unused width. With an offset of 7477, a motto 4000
    // wide and unit text ending at 4050, this gives 7477 - 500 + 4050 + 100 = 11127.
    return std::max(offset, offset - (kMottoWidth - motto) / 2 + unitRight + kGap);
}

double rptTemplate::printTenBaocao(const QString &name, double fontSize)
{
    const QString text = name.isEmpty() ? m_opt.text(QStringLiteral("Rep_tenBC")) : name;
    ReportSection &header = m_report.section(SectionKind::ReportHeader);
    // The first call records where the title block starts among the header controls. Value 0 means
    // unset, so the later clearance steps are skipped.
    if (m_titleFirst == 0)
        m_titleFirst = header.controls.size();
    QFont font = m_opt.font(QStringLiteral("Font_tenBC"));
    // A size of 0 keeps the stored size.
    if (fontSize != 0)
        font.setPointSizeF(fontSize);
    for (const QString &part : text.split(QLatin1Char('|'))) {
        ReportControl &f = addHeaderField(0, -1, Center, font, part);
        applyTextMarkup(f);
        f.height = lineHeight(f.font);
        advanceHeader(f.height + 100);
    }
    // The header ends 400 twips below the last title line.
    header.height = m_headerCursor + 400;
    // Returns the report width, rounded to whole twips.
    return std::round(m_width);
}

void rptTemplate::applyTextMarkup(ReportControl &field)
{
    const QString line = field.text;
    // Markup is the text before the first ']': "[14,UI]Text" gives the text "Text", 14 points,
    // underlined, italic and bold. Text after a second ']' is dropped, and a line without ']' is
    // left as it is.
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (close < 0)
        return;
    QString markup = line.left(close);
    markup.remove(QLatin1Char('['));
    QString rest = line.mid(close + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(']'));
    if (second >= 0)
        rest.truncate(second);
    field.text = rest;
    field.font.setUnderline(markup.contains(QLatin1Char('U')));
    field.font.setItalic(markup.contains(QLatin1Char('I')));
    // Once markup is present the line is bold unless it holds 'E'.
    field.font.setBold(!markup.contains(QLatin1Char('E')));
    const QStringList parts = markup.split(QLatin1Char(','));
    // The size is read only when a comma follows it, so "[UI]" changes the styles alone.
    if (parts.size() >= 2) {
        bool numeric = false;
        const double size = parts[0].trimmed().toDouble(&numeric);
        if (numeric && size > 0)
            field.font.setPointSizeF(size);
    }
}

// ---------------------------------------------------------------------------------------------
// Footer text and signatures

void rptTemplate::addFooterMulti(const QString &caption, int pos, const QString &ntext)
{
    // Nothing is added when ntext is not empty.
    if (!ntext.isEmpty())
        return;
    ReportSection &footer = m_report.section(SectionKind::ReportFooter);
    // Each '|'-separated part becomes a 300-twip line below the previous footer text.
    for (const QString &part : caption.split(QLatin1Char('|'))) {
        ReportControl &f = footer.add(ControlKind::Field);
        f.top = m_footerCursor;
        f.width = m_width;
        f.height = 300;
        f.align = alignOf(pos);
        f.font = m_opt.font(QStringLiteral("Font_CuoiBC"));
        f.text = part;
        f.multiLine = false;
        applyTextMarkup(f);
        m_footerCursor += 300;
    }
    footer.height = m_footerCursor;
}

void rptTemplate::stackSigners()
{
    for (const Signer &s : kSigners) {
        ReportControl *title = m_report.control(QString::fromLatin1(s.title));
        ReportControl *name = m_report.control(QString::fromLatin1(s.name));
        // The name sits "Cao" millimetres below the title, then the title rises by "CaoT"
        // millimetres; the order matters, since the name is measured from the title before it
        // moves.
        name->top = title->top + m_opt.number(opt(s.option, "Cao")) * kTwipsPerMm;
        title->top -= m_opt.number(opt(s.option, "CaoT")) * kTwipsPerMm;
    }
    ReportControl *principal = m_report.control(QStringLiteral("Label4"));
    // The "on behalf" line follows directly under the principal's title.
    m_report.control(QStringLiteral("Label5"))->top = principal->top + principal->height;
}

void rptTemplate::printFooter(int mNhap)
{
    Q_UNUSED(mNhap)
    const double W = m_width;
    double y = m_footerCursor;
    double b = 0;
    // This holds for every set without the principal except preparer, head of department and dean
    // together (7). The signatures then start at the top of the footer, beside the footer text,
    // and b keeps that text's height for the footer height.
    if (m_signers <= 6) {
        b = y;
        y = 0;
    }
    ReportControl *page = m_report.control(QStringLiteral("lPage"));
    page->visible = m_opt.flag(QStringLiteral("Rep_InSoTrang"));
    if (page->visible) {
        page->align = HAlign::Center;
        page->left = (W - page->width) / 2;
    }
    ReportControl *dateLine = m_report.control(QStringLiteral("Label6"));
    ReportControl *endLine = m_report.control(QStringLiteral("lblCuoi"));
    dateLine->visible = m_opt.flag(QStringLiteral("Rep_InngayThang"));
    dateLine->font = m_opt.font(QStringLiteral("Font_CuoiBC"));
    endLine->font = dateLine->font;

    y += 100;
    // The end line moves down by the 100-twip gap plus the footer text above it, if any.
    endLine->top += y;
    // All titles, names and the "on behalf" line take the preparer title's font.
    const QFont signerFont = m_report.control(QStringLiteral("Label1"))->font;
    for (const Signer &s : kSigners) {
        m_report.control(QString::fromLatin1(s.title))->font = signerFont;
        m_report.control(QString::fromLatin1(s.name))->font = signerFont;
    }
    m_report.control(QStringLiteral("Label5"))->font = signerFont;

    // The largest signing space of the four, in millimetres, sets the footer height.
    double H = 0;
    for (const Signer &s : kSigners)
        H = std::max(H, m_opt.number(opt(s.option, "Cao")));
    for (const Signer &s : kSigners)
        m_report.control(QString::fromLatin1(s.title))->top = kTitleDesignTop + y;
    stackSigners();

    // The chosen signers' indexes, in the fixed order, and their count k.
    int chosen[4];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        if (m_signers & kSigners[i].flag)
            chosen[k++] = i;
    placeSigners(k, chosen);

    // With fewer than three signers, the end line goes to the top and the titles sit one end-line
    // height below it.
    if (k < 3) {
        endLine->top = 20;
        for (const Signer &s : kSigners)
            m_report.control(QString::fromLatin1(s.title))->top = endLine->height;
        stackSigners();
    }

    const bool notes = m_opt.flag(QStringLiteral("layRep_KyHoTen"));
    for (const Signer &s : kSigners) {
        ReportControl *title = m_report.control(QString::fromLatin1(s.title));
        ReportControl *note = m_report.control(QString::fromLatin1(s.note));
        // A note shows only under a shown title and only when the option asks for notes.
        note->visible = notes && title->visible;
        note->left = title->left;
        note->width = title->width;
        note->top = title->top + 270;
        note->text = QStringLiteral("(Ký, ghi rõ họ tên)");
    }
    // When an "on behalf" text is set, the principal's note is emptied and moved below that line.
    if (!m_opt.text(QStringLiteral("Rep_Kythay")).isEmpty()) {
        ReportControl *behalf = m_report.control(QStringLiteral("Label5"));
        ReportControl *note = m_report.control(QStringLiteral("Label4_1"));
        note->text.clear();
        note->top = behalf->top + behalf->height;
    }

    y = std::max(y, b);
    // Footer height: start of the block, one title line, the tallest signing space and 300 twips
    // below it.
    m_report.section(SectionKind::ReportFooter).height =
        y + m_report.control(QStringLiteral("Label1"))->height + H * kTwipsPerMm + 300;
    keepSignaturesClearOfFooterText();
}

// Without a principal the signatures start at the top of the report footer, beside the footer
// text; a footer text of more than one line would run into them, so the block moves below it.
void rptTemplate::keepSignaturesClearOfFooterText()
{
    // Without footer text there is nothing to keep clear of.
    if (m_footerCursor <= 0)
        return;
    std::vector<ReportControl *> block;
    for (const Signer &s : kSigners)
        for (const char *name : {s.title, s.name, s.note})
            block.push_back(m_report.control(QString::fromLatin1(name)));
    block.push_back(m_report.control(QStringLiteral("Label5")));
    ReportControl *endLine = m_report.control(QStringLiteral("lblCuoi"));
    const bool endLineShown = m_opt.flag(QStringLiteral("layRep_InTenKhoa"));
    double top = std::numeric_limits<double>::max();
    for (const ReportControl *c : block)
        if (c->visible)
            top = std::min(top, c->top);
    // The end line counts only when the options show it in the footer.
    if (endLineShown)
        top = std::min(top, endLine->top);
    constexpr double kGap = 60;
    // E.g. two lines of footer text (600) and a block starting at 370 give a shift of 600 + 60 -
    // 370 = 290 twips.
    const double shift = m_footerCursor + kGap - top;
    if (top == std::numeric_limits<double>::max() || shift <= 0)
        return;
    block.push_back(endLine);
    for (ReportControl *c : block)
        c->top += shift;
    m_report.section(SectionKind::ReportFooter).height += shift;
}

void rptTemplate::placeSigners(int k, const int *order)
{
    const double W = m_width;
    double lefts[4] = {0, 0, 0, 0};
    double width = 0;
    // Columns by count: one signer takes the right half; two take the left and right halves, or
    // the middle and right thirds when Rep_SauBC has text; three take thirds; four take quarters.
    // The first signer keeps left 0 except in the single and Rep_SauBC cases.
    switch (k) {
    case 1:
        lefts[0] = W / 2;
        width = W / 2;
        break;
    case 2:
        if (!m_opt.text(QStringLiteral("Rep_SauBC")).isEmpty()) {
            lefts[0] = W / 3;
            lefts[1] = 2 * W / 3;
            width = W / 3;
        } else {
            lefts[1] = W / 2;
            width = W / 2;
        }
        break;
    case 3:
        lefts[1] = W / 3;
        lefts[2] = 2 * W / 3;
        width = W / 3;
        break;
    case 4:
        lefts[1] = W / 4;
        lefts[2] = W / 2;
        lefts[3] = 3 * W / 4;
        width = W / 4;
        break;
    default:
        // With no signer chosen nothing is shown, and order is never read.
        return;
    }
    for (int i = 0; i < k; ++i) {
        const Signer &s = kSigners[order[i]];
        ReportControl *title = m_report.control(QString::fromLatin1(s.title));
        ReportControl *name = m_report.control(QString::fromLatin1(s.name));
        title->left = name->left = lefts[i];
        title->width = name->width = width;
        title->visible = name->visible = true;
    }
    ReportControl *endLine = m_report.control(QStringLiteral("lblCuoi"));
    // The end line stands over the rightmost signer; with four it widens by 400 twips on each
    // side.
    ReportControl *rightmost = m_report.control(QString::fromLatin1(kSigners[order[k - 1]].title));
    endLine->left = rightmost->left;
    endLine->width = rightmost->width;
    if (k == 4) {
        endLine->left -= 400;
        endLine->width += 800;
    }
    // When the principal signs, the "on behalf" line takes the principal's column.
    if (m_signers & 8) {
        ReportControl *principal = m_report.control(QStringLiteral("Label4"));
        ReportControl *behalf = m_report.control(QStringLiteral("Label5"));
        behalf->visible = true;
        behalf->left = principal->left;
        behalf->width = principal->width;
    }
}

// ---------------------------------------------------------------------------------------------
// Print-time events

void rptTemplate::reportStart()
{
    // Each run starts with empty cursors, so a second run lays out the same way.
    m_headerCursor = 0;
    m_footerCursor = 0;
    m_record = 0;
    m_merging = false;
    m_report.control(QStringLiteral("Label6"))->text = placeDateText();
    ReportControl *logo = m_report.control(QStringLiteral("Image1"));
    logo->visible = m_ctx.keepLogoArea;
    if (logo->visible && !m_ctx.logoPath.isEmpty())
        logo->picture = QImage(m_ctx.logoPath);
    m_report.control(QStringLiteral("Label8"))->text = kMotto1;
    m_report.control(QStringLiteral("Label9"))->text = kMotto2;
    const std::pair<const char *, QString> texts[] = {
        {"Label1", opt("Rep_NguoiLap", "1")},     {"Label12", opt("Rep_NguoiLap", "2")},
        {"Label2", opt("Rep_TruongPhong", "1")},  {"Label13", opt("Rep_TruongPhong", "2")},
        {"Label3", opt("Rep_TruongKhoa", "1")},   {"Label14", opt("Rep_TruongKhoa", "2")},
        {"Label4", opt("Rep_Giamdoc", "1")},      {"Label15", opt("Rep_Giamdoc", "2")},
        {"Label5", QStringLiteral("Rep_Kythay")},
    };
    for (const auto &[label, key] : texts) {
        ReportControl *c = m_report.control(QString::fromLatin1(label));
        QString text = m_opt.text(key);
        text.replace(QLatin1Char('|'), QLatin1Char('\n'));
        c->text = text;
        // 260 twips for each line of the option text; an empty text takes no height.
        c->height = text.isEmpty() ? 0 : 260 * (text.count(QLatin1Char('\n')) + 1);
        c->multiLine = true;
    }

    ReportControl *stat = m_report.control(QStringLiteral("imgTK"));
    stat->visible = false;
    // A statistics picture in the program folder is shown once and then deleted.
    const QString picture = QDir(m_ctx.programFolder).filePath(QStringLiteral("hinhthongke.jpg"));
    if (!m_ctx.programFolder.isEmpty() && QFile::exists(picture)) {
        QImageReader reader(picture);
        const QImage image = reader.read();
        if (!image.isNull()) {
            // Half the picture's size in hundredths of a millimetre, plus 300.
            auto himetric = [](int pixels, int dotsPerMetre) {
                // Pixels to hundredths of a millimetre: 378 pixels at 3780 dots per metre give
                // 10000. A picture without resolution data counts as 3780.
                return pixels * 100000.0 / (dotsPerMetre > 0 ? dotsPerMetre : 3780);
            };
            stat->picture = image;
            // Half the size plus 300: that picture gets 5300.
            stat->height = himetric(image.height(), image.dotsPerMeterY()) / 2 + 300;
            stat->width = himetric(image.width(), image.dotsPerMeterX()) / 2 + 300;
            stat->top = 10;
            stat->visible = true;
            m_report.section(SectionKind::GroupFooter).height = stat->height;
        }
        // The file is deleted even when it could not be read as a picture.
        QFile::remove(picture);
    }
}

void rptTemplate::reportHeaderBeforePrint()
{
    auto c = [this](const char *name) { return m_report.control(QString::fromLatin1(name)); };
    if (m_noHeader)
        for (const char *name : {"Label8", "gach", "Gach2", "Label9", "Image1"})
            c(name)->visible = false;
    c("lblCuoi")->text.clear();
    // This option moves the date line into the footer's end line and hides the motto and the
    // header date.
    if (m_opt.flag(QStringLiteral("layRep_InTenKhoa"))) {
        for (const char *name : {"Label8", "Label9", "Gach2", "Label6"})
            c(name)->visible = false;
        c("lblCuoi")->visible = true;
        c("lblCuoi")->text = c("Label6")->text;
    }
    const QString &paper = m_paper;
    ReportControl *motto = c("Label8");
    // The motto moves only for papers with a known size.
    if (!ReportOptions::paperSizeMm(paper).isEmpty())
        motto->left = m_width - mottoOffset(paper);
    motto->width = kMottoWidth;
    for (const char *name : {"Label9", "Label6", "Gach2"}) {
        c(name)->left = motto->left;
        c(name)->width = motto->width;
    }
    c("Gach2")->top = c("gach")->top;
    const qsizetype longest = std::max(m_ctx.superiorName.size(), m_ctx.unitName.size());
    // 150 twips per character minus 400: a 20-character name gives a rule 2600 wide, and the logo
    // area takes the same width.
    c("gach")->width = 150.0 * double(longest) - 400;
    c("gach")->left = 0;
    c("Image1")->width = c("gach")->width;
    c("Image1")->left = 0;
    setFace(m_report.section(SectionKind::ReportHeader), kTimes);
    keepUnitLinesClearOfMotto();
    keepTitleClearOfHeading();
}

// Long unit names on a narrow page would run into the motto: their lines end short of it and
// their text shrinks to the room left.
void rptTemplate::keepUnitLinesClearOfMotto()
{
    const ReportControl *motto = m_report.control(QStringLiteral("Label8"));
    if (!motto->visible || m_titleFirst == 0)
        return;
    constexpr double kGap = 100;
    constexpr double kMinimumRoom = 1000; // less than that and the names keep their width
    ReportSection &header = m_report.section(SectionKind::ReportHeader);
    // The controls before m_titleFirst are the heading: the fixed ones and the unit lines.
    for (size_t i = 0; i < m_titleFirst && i < header.controls.size(); ++i) {
        ReportControl &c = header.controls[i];
        // The room from the line's left edge to 100 twips before the motto.
        const double room = motto->left - kGap - c.left;
        if (c.kind != ControlKind::Field || c.text.isEmpty() || room < kMinimumRoom)
            continue;
        c.width = std::min(c.width, room);
        c.fitText = true;
    }
}

// The heading block (unit lines, motto, date line, logo) ends where it ends; the report name and
// the sub-titles start below it, however tall its fonts or the logo make it.
void rptTemplate::keepTitleClearOfHeading()
{
    ReportSection &header = m_report.section(SectionKind::ReportHeader);
    if (m_titleFirst == 0 || m_titleFirst >= header.controls.size())
        return;
    auto shows = [](const ReportControl &c) {
        // An image counts when it has a picture, and a text when it is not empty.
        return c.visible && (c.kind == ControlKind::Image ? !c.picture.isNull() : !c.text.isEmpty());
    };
    double headingBottom = 0;
    for (size_t i = 0; i < m_titleFirst; ++i)
        if (const ReportControl &c = header.controls[i]; shows(c))
            headingBottom = std::max(headingBottom, c.top + c.height);
    double titleTop = std::numeric_limits<double>::max();
    for (size_t i = m_titleFirst; i < header.controls.size(); ++i)
        if (const ReportControl &c = header.controls[i]; shows(c))
            titleTop = std::min(titleTop, c.top);
    constexpr double kGap = 100;
    // How far the first shown title line must move to start 100 twips below the lowest shown
    // heading element.
    const double shift = headingBottom + kGap - titleTop;
    if (titleTop == std::numeric_limits<double>::max() || shift <= 0)
        return;
    for (size_t i = m_titleFirst; i < header.controls.size(); ++i)
        header.controls[i].top += shift;
    header.height += shift;
}

void rptTemplate::bandBeforePrint()
{
    ReportSection &band = m_report.section(SectionKind::GroupHeader);
    // Every band control takes the invisible F123 field's height.
    const double height = m_report.control(QStringLiteral("F123"))->height;
    const bool vni = m_opt.flag(QStringLiteral("Rep_TieuDeVNI"));
    const bool white = m_opt.flag(QStringLiteral("layRep_mauTieuDe"));
    for (ReportControl &c : band.controls) {
        c.height = height;
        // Controls at angle 900 take m_verticalFont when Rep_TieuDeVNI is set; all others are set
        // to Times.
        if (c.angle == 900 && vni)
            c.font = m_verticalFont;
        else if (c.font.family() != kTimes)
            c.font.setFamily(kTimes);
        if (white)
            c.backColor = Qt::white;
    }
}

void rptTemplate::detailBeforePrint()
{
    // With this option off, the detail rows keep their own backgrounds.
    if (!m_opt.flag(QStringLiteral("layRep_maunoidung")))
        return;
    for (ReportControl &c : m_report.section(SectionKind::Detail).controls)
        c.backColor = Qt::white;
}

} // namespace qlts
