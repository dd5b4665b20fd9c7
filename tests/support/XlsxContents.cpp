/*
 * Reads back the first worksheet and the style sheet of an XLSX file for test assertions. The
 * archive is opened with minizip, each XML part is walked with a stream reader, and both fill one
 * XlsxContents: cells, merges, frozen pane and widths from the sheet, then the cell formats the
 * cells' style indices point into. Shared strings are not read, so a cell of type "s" keeps its
 * index as its value.
 */
#include "XlsxContents.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

namespace qlts::test {

namespace {

// One member of the zip file, through minizip (on every system the tests run on); empty when it is
// missing.
QByteArray member(const QString &path, const QString &name)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    // The member name must match exactly, case included.
    constexpr int CaseSensitive = 1;
    if (unzLocateFile(zip, name.toUtf8().constData(), CaseSensitive) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        // Stops when the reader returns zero at the end or a negative code on error.
        for (int got; (got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

QString attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

void readSheet(const QByteArray &bytes, XlsxContents &out)
{
    QXmlStreamReader xml(bytes);
    // The last opened cell's reference, so a following v or t element lands in that cell; several
    // t runs of one inline string join up.
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("c")) {
            ref = attr(xml, "r");
            out.cells[ref] = {attr(xml, "t"), attr(xml, "s").toInt(), {}};
        } else if (name == QLatin1String("v") || name == QLatin1String("t")) {
            out.cells[ref].value += xml.readElementText();
        } else if (name == QLatin1String("mergeCell")) {
            out.merged << attr(xml, "ref");
        } else if (name == QLatin1String("pane") && attr(xml, "state") == QLatin1String("frozen")) {
            out.frozenTopLeft = attr(xml, "topLeftCell");
        } else if (name == QLatin1String("col")) {
            const int first = attr(xml, "min").toInt();
            const int last = attr(xml, "max").toInt();
            // The vector only grows and holds 1-based columns at i-1; min=2 max=3 width=12 gives
            // three entries, the last two 12 and the first left 0.
            out.columnWidths.resize(size_t(std::max<int>(last, int(out.columnWidths.size()))));
            for (int i = first; i <= last; ++i)
                out.columnWidths[size_t(i - 1)] = attr(xml, "width").toDouble();
        }
    }
}

void readStyles(const QByteArray &bytes, XlsxContents &out)
{
    // Built-in formats 0 and 14 are known without the file; numFmt entries add or override ids,
    // and an xf naming an unknown id gets an empty format.
    QMap<int, QString> formats{{0, QStringLiteral("General")}, {14, QStringLiteral("mm-dd-yy")}};
    std::vector<bool> fontBold;
    QXmlStreamReader xml(bytes);
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // The current section decides whether a font, xf or alignment counts; xf entries under
        // cellStyleXfs are skipped so `styles` lines up with cell indices.
        if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
            section = name.toString();
        else if (name == QLatin1String("numFmt"))
            formats[attr(xml, "numFmtId").toInt()] = attr(xml, "formatCode");
        else if (name == QLatin1String("font") && section == QLatin1String("fonts"))
            fontBold.push_back(false);
        else if (name == QLatin1String("b") && section == QLatin1String("fonts") && !fontBold.empty())
            fontBold.back() = true;
        else if (name == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            // A fontId past the fonts read counts as not bold.
            const size_t font = size_t(attr(xml, "fontId").toInt());
            out.styles.push_back(
                {formats.value(attr(xml, "numFmtId").toInt()), font < fontBold.size() && fontBold[font], 0});
        } else if (name == QLatin1String("alignment") && section == QLatin1String("cellXfs") && !out.styles.empty())
            out.styles.back().indent = attr(xml, "indent").toInt();
    }
}

} // namespace

XlsxContents XlsxContents::read(const QString &path)
{
    XlsxContents out;
    const QByteArray sheet = member(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = member(path, QStringLiteral("xl/styles.xml"));
    // ok stays false when either part is missing or empty.
    if (sheet.isEmpty() || styles.isEmpty())
        return out;
    readSheet(sheet, out);
    readStyles(styles, out);
    out.ok = true;
    return out;
}

XlsxContents::Style XlsxContents::styleOf(const QString &ref) const
{
    // An unknown reference gives a default Cell, whose style 0 maps to the first style when one
    // was read.
    const int s = cells.value(ref).style;
    return s >= 0 && s < int(styles.size()) ? styles[size_t(s)] : Style{};
}

QStringList XlsxContents::rowTexts(int row) const
{
    static const QRegularExpression cellRef(QStringLiteral("^([A-Z]+)(\\d+)$"));
    QMap<int, QString> byColumn;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const auto m = cellRef.match(it.key());
        if (!m.hasMatch() || m.captured(2).toInt() != row)
            continue;
        int col = 0;
        // Letters read as base 26 with A=1, so "AB" gives 1*26+2 = 28.
        for (QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - 'A' + 1);
        byColumn[col] = it.value().value;
    }
    QStringList out;
    const int last = byColumn.isEmpty() ? 0 : byColumn.lastKey();
    // Gaps before the rightmost written column come out empty: A3="x" and C3="y" give x, "", y; a
    // row with no cells gives an empty list.
    for (int c = 1; c <= last; ++c)
        out << byColumn.value(c);
    return out;
}

} // namespace qlts::test
