#pragma once

#include "GridSnapshot.h"
#include "ReportOptions.h"
#include "zxPrev.h"

#include <QDate>
#include <QHash>
#include <vector>

namespace qlts {

// What a printed grid takes from the running program besides the grid and its options.
struct ReportContext {
    QString superiorName; // superior body
    QString unitName; // the school (or faculty) itself
    QString unitAddress;
    QString placeDateLine; // "cuoibc"
    bool placeDateToday = false; // "cuoibcHT" is "1": the line carries the day the report is printed
    bool keepLogoArea = false; // "inlogo" is "1"
    QString logoPath; // the school's logo picture, shown in the logo area
    bool titleOnLeftInfo = false; // "inthongtincanhtrai" is "1"
    QString programFolder;
    double twipsPerPixel = 15;

    // From the configuration store and the session. The organisation texts are kept under the
    // keys below, edited with the other system options.
    static ReportContext fromSession();
    // The place of a place-and-date line (up to and including its first comma) followed by the
    // given day: "Đà Nẵng, ngày 05 tháng 03 năm 2024".
    static QString placeDateLineOn(const QString &line, const QDate &day);
    static constexpr const char *kSuperiorKey = "tencaptren";
    static constexpr const char *kUnitKey = "tendonvi";
    static constexpr const char *kAddressKey = "diachidonvi";
};

// The report every grid prints on: the official heading (unit names, national motto, place and
// date), the report name and sub-titles, the grid as a ruled table whose column-header band
// repeats on every page, footer notes and statistic, page number and up to four signatures.
// BuildReport (zxRptOption.h) fills one for a grid; the preview runs it.
class rptTemplate : public ReportSource {
public:
    explicit rptTemplate(const ReportContext &context);
    Report &report() override { return m_report; }
    const ReportOptions &options() const { return m_opt; }
    double reportWidth() const { return m_width; }
    int signerFlags() const { return m_signers; }

    // Building operations. Each one ignores what it cannot use and goes on.
    void setMaBaocao(const QString &path) { m_path = path; }
    // Loads the options of the file set with setMaBaocao and sets up the page.
    void setGridLayout(const QString &layoutName);
    void setOptions(const ReportOptions &options); // the same with options at hand
    void setInSub(bool on) { m_inSub = on; }
    // Lays out the column-header band and the detail and takes the row snapshot.
    void setMyGrid(GridSnapshot grid);

    enum Pos { Left = 0, Right = 1, Center = 2 };
    void addTieude(const QString &caption, int fontIndex, int pos, double width = -1, double advance = -1,
                   double left = -1);
    void addTieudeMulti(const QString &caption, int fontIndex, int pos, double width = -1, double advance = -1,
                        double left = -1);
    double printTenBaocao(const QString &name, double fontSize = 0);
    void addFooterMulti(const QString &caption, int pos, const QString &ntext = {});
    void printFooter(int mNhap = 0);

    // The title-line markup "[12,BEIU]text": size, bold (unless E), italic, underline.
    static void applyTextMarkup(ReportControl &field);
    // The rewrites of header captions (with the VNI variant for vertical captions).
    static QString rewriteCaption(const QString &caption, bool vertical, bool vni);
    // The text one cell prints.
    static QString printedText(const GridSnapshot::Column &column, const GridSnapshot::Cell &cell, bool inSub);

    // Table geometry, for callers and tests.
    double scale() const { return m_scale; }
    // The factor applied to the table's fonts, row heights and inner spaces: the column factor
    // 1 + scale() when fitting shrinks the table, 1 otherwise.
    double fontScale() const { return m_fontScale; }
    // The paper printed on: the option, or A4 landscape when the option was never chosen and
    // the table is wider than the portrait page.
    QString paper() const { return m_paper; }
    int visibleColumnCount() const { return int(m_visible.size()); }
    int snapshotRows() const { return int(m_rows.size()); }

private:
    void createFixedElements();
    void setupPage();
    void applyPaper();
    double headingWidth() const;
    QString placeDateText() const;
    void keepTitleClearOfHeading();
    void keepUnitLinesClearOfMotto();
    void keepSignaturesClearOfFooterText();
    QFont fontByIndex(int index) const;
    ReportControl &addHeaderField(double left, double width, int pos, const QFont &font, const QString &text);
    void advanceHeader(double by);
    void layoutTable();
    double takeVisibleColumns();
    void fitTableToPage(double tableTwips);
    void fitPaperToTable(double tableTwips);
    void addHeaderCells(double band);
    void addDetailFields(bool extra, double extraPx);
    void placeGivenNameField(double columnRight, double rowHeight);
    void takeSnapshot();
    void fetch(bool &endOfData);
    void formatDetail();
    void reportStart();
    void reportHeaderBeforePrint();
    void bandBeforePrint();
    void detailBeforePrint();
    void placeSigners(int chosen, const int *order);
    void stackSigners();

    ReportContext m_ctx;
    Report m_report;
    ReportOptions m_opt;
    QString m_path;
    double m_width = 0;
    double m_headerCursor = 0;
    double m_footerCursor = 0;
    int m_signers = 0;
    QString m_paper; // "Giay_loai" code printed on
    size_t m_titleFirst = 0; // report-header controls from here on are the title lines
    bool m_noHeader = false;
    bool m_inSub = false;

    // Table
    GridSnapshot m_grid;
    std::vector<const GridSnapshot::Column *> m_visible; // visible columns, left to right
    double m_scale = 0;
    double m_fontScale = 1;
    QFont m_verticalFont;
    struct SnapRow {
        int gridRow = 0; // index into m_grid.rows
        std::vector<QString> texts; // per visible column
        std::vector<int> back; // per visible column, colour numbers
        std::vector<int> font; // per visible column, index into m_fonts
    };
    std::vector<SnapRow> m_rows;
    std::vector<QFont> m_fonts;
    struct DetailCell {
        ReportControl *field = nullptr;
        int visibleIndex = -1; // -1: the extra last column
        double width = 0;
        int marker = 0;
    };
    std::vector<DetailCell> m_cells;
    ReportControl *m_nameField = nullptr; // the full-name column's field
    int m_record = 0;
    bool m_merging = false;
};

} // namespace qlts
