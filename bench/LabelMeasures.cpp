// A thousand asset labels to PDF through the label sheet, side by side with gLabels' batch printer
// laying out the same 3 x 8 sheet with a Code 128 barcode from a CSV of the same rows.

#include "Bench.h"

#include "platform/Database.h"
#include "reports/ReportPainter.h"
#include "reports/rptInMa.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace kybbench {

namespace {

// The number of label rows read from the register, and so the number of labels laid out on both
// sides.
constexpr int kLabels = 1000;

// Fills a label sheet with up to kLabels assets, ordered by name and then code, so both printers
// get the same rows in the same order. If the query fails or returns no rows, the sheet has the
// school text and no labels.
qlts::LabelSheet sheetOf(qlts::Database &db)
{
    qlts::LabelSheet sheet;
    sheet.school = QStringLiteral("Trường Cao đẳng Kỹ thuật");
    auto q =
        db.query(db.dialect().selectFirst(kLabels, QStringLiteral("MaVt, TenVT FROM udeVatTu ORDER BY TenVT, MaVt")));
    // Each label takes its code and name from the row; the unit, person and note are the same
    // fixed texts on every label.
    while (q && q->next())
        sheet.labels.push_back({q->value(0).toString(), q->value(1).toString(), QStringLiteral("Phòng Thiết bị"),
                                QStringLiteral("Nguyễn Văn An"), QStringLiteral("Tầng 2")});
    return sheet;
}

QString csvField(const QString &text)
{
    // Quotes one field and doubles any quote inside it, so commas and quotes in names stay in one
    // field: He said "hi" becomes "He said ""hi""".
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Writes the sheet as CSV, one header line and one line per label. Returns false only when the
// file cannot be opened. The stream is destroyed before the file, so it flushes before the file
// closes.
bool writeCsv(const qlts::LabelSheet &sheet, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    // These header names are the merge keys that the gLabels document's Field and barcode objects
    // refer to.
    out << "truong,ten,ma,donvi,canhan,ghichu\n";
    for (const qlts::LabelItem &l : sheet.labels)
        out << QStringList{csvField(sheet.school), csvField(l.name.toUpper()), csvField(l.code),
                           csvField(l.unit),       csvField(l.person),         csvField(l.note)}
                   .join(QLatin1Char(','))
            << '\n';
    return true;
}

// The same sheet as a gLabels document: an A4 template of 3 x 8 labels at the sheet's places, and
// on each label a frame, five merged texts and a merged Code 128 barcode (lengths in points).
bool writeGlabelsDocument(const QString &path, const QString &csv)
{
    // Converts twips to points at 20 twips per point, so 540 becomes "27pt".
    const auto pt = [](double twips) { return QString::number(twips / 20.0) + QStringLiteral("pt"); };
    // The identity affine matrix given to every object, so that no object is rotated or scaled.
    const QString identity = QStringLiteral("a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\"");
    // Builds one text object whose span shows the merged CSV field `field`, top-left justified and
    // shrunk to fit its box. Positions and sizes are in twips, and the font size is in points.
    const auto text = [&](double x, double y, double w, double h, double size, bool bold, const char *field) {
        return QStringLiteral("<Object-text %1 x=\"%2\" y=\"%3\" w=\"%4\" h=\"%5\" justify=\"Left\" valign=\"Top\" "
                              "auto_shrink=\"True\"><Span font_family=\"Liberation Sans\" font_size=\"%6\" "
                              "font_weight=\"%7\" font_italic=\"False\" color=\"0x000000ff\" line_spacing=\"1\">"
                              "<Field name=\"%8\"/></Span></Object-text>\n")
            .arg(identity, pt(x), pt(y), pt(w), pt(h))
            .arg(size)
            .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"), QString::fromLatin1(field));
    };
    // The template's label size and row pitch come from rptInMa's constants, and the 3 x 8 grid's
    // origin and column pitch are given in twips. That keeps the gLabels labels on the same places
    // as the report's sheet.
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
                                 "<Template brand=\"kyb\" part=\"tem-3x8\" size=\"A4\" description=\"Tem\">"
                                 "<Meta category=\"label\"/><Label-rectangle id=\"0\" width=\"%1\" height=\"%2\" "
                                 "round=\"0pt\" x_waste=\"0pt\" y_waste=\"0pt\"><Markup-margin size=\"0pt\"/>"
                                 "<Layout nx=\"3\" ny=\"8\" x0=\"%3\" y0=\"%4\" dx=\"%5\" dy=\"%6\"/>"
                                 "</Label-rectangle></Template>\n<Objects id=\"0\" rotate=\"False\">\n")
                      .arg(pt(qlts::rptInMa::kLabelWidth), pt(qlts::rptInMa::kLabelHeight), pt(600 + 90), pt(450),
                           pt(3645 - 90), pt(qlts::rptInMa::kRowHeight));
    doc += QStringLiteral("<Object-box %1 x=\"0pt\" y=\"0pt\" w=\"%2\" h=\"%3\" line_width=\"0.75pt\" "
                          "line_color=\"0x000000ff\" fill_color=\"0xffffff00\"/>\n")
               .arg(identity, pt(qlts::rptInMa::kLabelWidth), pt(qlts::rptInMa::kLabelHeight));
    // Each later object is placed in twips relative to the label's top-left corner.
    doc += text(45, 0, 3375, 360, 7.5, false, "truong");
    doc += text(0, 270, 3420, 270, 9, true, "ten");
    // The barcode encodes the "ma" field and prints no human-readable text of its own; the code is
    // printed as a separate text below it.
    doc += QStringLiteral("<Object-barcode %1 x=\"%2\" y=\"%3\" w=\"%4\" h=\"%5\" backend=\"gnu-barcode\" "
                          "style=\"Code128\" text=\"False\" checksum=\"True\" color=\"0x000000ff\" field=\"ma\"/>\n")
               .arg(identity, pt(540), pt(540), pt(2430), pt(765));
    doc += text(90, 1305, 1710, 315, 9, true, "ma");
    doc += text(1665, 1305, 1710, 315, 7.5, false, "donvi");
    doc += text(90, 1530, 1710, 270, 7, false, "ghichu");
    doc += text(1665, 1530, 1710, 270, 7, false, "canhan");
    // The CSV path is HTML-escaped so that any `&`, `<` or quote in it cannot break the XML
    // attribute.
    doc += QStringLiteral("</Objects>\n<Merge type=\"Text/Comma/Line1Keys\" src=\"%1\"/>\n</Glabels-document>\n")
               .arg(csv.toHtmlEscaped());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(doc.toUtf8());
    return true;
}

} // namespace

KYB_BENCH_MEASURE(labelsPdfMeasure, "labels-pdf",
                  "1 000 asset labels (3 x 8 on A4, Code 128) to PDF through the label sheet, vs gLabels' batch "
                  "printer on the same rows as CSV")
{
    // Without glabels-3-batch on the PATH the measure prints a note and returns no figures, rather
    // than timing only one side.
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (glabels.isEmpty()) {
        std::fprintf(stderr, "labels-pdf: gLabels (glabels-3-batch) is not installed; apt-get install glabels\n");
        return {};
    }
    // The sheet is built once, outside the timings, and both the report and the CSV are made from
    // it.
    const qlts::LabelSheet sheet = sheetOf(context.large());
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString csv = dir.filePath(QStringLiteral("tem.csv"));
    const QString document = dir.filePath(QStringLiteral("tem.glabels"));
    // The document points at the CSV by its full path, so both files must be written before
    // gLabels runs.
    if (!writeCsv(sheet, csv) || !writeGlabelsDocument(document, csv)) {
        std::fprintf(stderr, "labels-pdf: cannot write into %s\n", qPrintable(folder.path()));
        return {};
    }
    const QString pdf = dir.filePath(QStringLiteral("tem.pdf"));
    // Runs are capped at three for both sides.
    const int runs = std::min(context.runs(), 3);
    int pages = 0;
    const Timing labels = context.time(
        QStringLiteral("labels"),
        [&] {
            qlts::rptInMa report(sheet);
            const qlts::ReportDocument doc = qlts::runReport(report.report());
            // pages becomes -1 when the PDF export fails, and that value then shows in the
            // figure's name.
            pages = qlts::ReportPainter::exportPdf(doc, pdf) ? doc.pageCount() : -1;
        },
        runs);

    // gLabels runs as its own process: timed by the wall clock, its start-up included.
    const QString glabelsPdf = dir.filePath(QStringLiteral("glabels.pdf"));
    bool printed = true;
    // Each call starts a fresh glabels-3-batch process and waits up to 600 000 ms. printed is
    // combined with AND across runs, so one failed run leaves it false.
    const auto print = [&] {
        QProcess p;
        p.start(glabels, {QStringLiteral("-o"), glabelsPdf, document});
        printed = printed && p.waitForFinished(600000) && p.exitCode() == 0 && QFile::exists(glabelsPdf);
    };
    const Timing reference = timeOutsideProgram(QStringLiteral("gLabels batch"), runs, print);
    if (!printed)
        std::fprintf(stderr, "labels-pdf: gLabels did not print the sheet\n");
    // One figure that sets the report's timing against gLabels', named with the label and page
    // counts.
    return {
        {QStringLiteral("labels-pdf (%1 labels, %2 pages)").arg(sheet.labels.size()).arg(pages), labels, reference}};
}

} // namespace kybbench
