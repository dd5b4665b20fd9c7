// A 100 000-row register grid written to XLSX, side by side with LibreOffice converting the same
// rows (as CSV) to XLSX on the same machine; LibreOffice then reads our XLSX back, which checks
// that it opens without a repair and holds the grid's values.

#include "Bench.h"
#include "LibreOffice.h"
#include "RegisterGrid.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "reports/GridSnapshot.h"
#include "reports/SheetExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace kybbench {

namespace {

void writeOrFail(const qlts::GridSnapshot &grid, const QString &path, qlts::SheetFormat format)
{
    if (const qlts::Status s = qlts::exportSheet(grid, path, format); !s)
        fail(QStringLiteral("xlsx-export: ") + s.error().text);
}

// The fields of one CSV line (RFC 4180 quoting, no line break inside a field).
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        // Inside quotes a doubled quote stands for one, so the line "a""b",c gives the fields a"b
        // and c.
        if (quoted && ch == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            field += ch;
            ++i;
        } else if (ch == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (ch == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += ch;
        }
    }
    // The last field is added after the loop, so an empty line gives one empty field and "a,"
    // gives "a" and "".
    return fields << field;
}

// What LibreOffice shows of our XLSX, as CSV: one line per grid row after the caption line, with
// the code, the quantity and the purchase date the grid holds. Returns what differs first, or
// nothing.
QString compareReadBack(const QString &csvPath, const qlts::zxSheet &grid)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no CSV from LibreOffice");
    // SkipEmptyParts drops the empty piece after the file's final line break, so it is not counted
    // as a line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    // One caption line, then one line for each grid row.
    if (lines.size() != grid.rows() + 1)
        return QStringLiteral("%1 lines for %2 rows").arg(lines.size()).arg(grid.rows());
    // Grid columns are numbered from 1, and CSV fields from 0, hence the "- 1" below.
    const int code = grid.columnIndex(QStringLiteral("MaVt"));
    const int quantity = grid.columnIndex(QStringLiteral("SoLuong"));
    const int bought = grid.columnIndex(QStringLiteral("NgayMua"));
    for (int r = 1; r <= grid.rows(); ++r) {
        const QStringList f = csvFields(lines[r].trimmed());
        if (f.size() < grid.columns())
            return QStringLiteral("row %1 has %2 fields").arg(r).arg(f.size());
        QString shownQuantity = f[quantity - 1];
        // Group separators are removed, the no-break space among them, so that a shown "1,250" or
        // "1 250" reads as 1250.
        shownQuantity.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QChar(0xA0));
        // Dates are compared after parsing, so the same day written in another format still counts
        // as equal.
        const bool same = f[code - 1] == grid.cellText(r, code)
            && shownQuantity.toDouble() == grid.cellValue(r, quantity)
            && qlts::parseDate(f[bought - 1]) == qlts::parseDate(grid.cellText(r, bought));
        if (!same)
            return QStringLiteral("row %1 reads %2").arg(r).arg(lines[r]);
    }
    return {};
}

} // namespace

KYB_BENCH_MEASURE(xlsxExportMeasure, "xlsx-export",
                  "The 100 000-row register to XLSX, vs LibreOffice converting the same rows from CSV to XLSX (and "
                  "vs our own CSV of them)")
{
    QTemporaryDir folder;
    const LibreOffice libreOffice(folder.path(), "xlsx-export");
    qlts::Database &db = context.large();
    qlts::zxSheet grid;
    grid.title = QStringLiteral("Danh sách kho");
    addRegisterColumns(grid);
    typeRegisterColumns(grid);
    const int rows = fillRegisterGrid(grid, db, registerStatement(db, 100000));
    const QString xlsx = QDir(folder.path()).filePath(QStringLiteral("kho.xlsx"));
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("kho.csv"));
    // At most three runs, because every run writes 100 000 rows.
    const int runs = std::min(context.runs(), 3);
    // The snapshot is taken inside each run, so its cost counts as part of the export.
    const Timing ours = context.time(
        QStringLiteral("SheetExport XLSX"),
        [&] { writeOrFail(qlts::GridSnapshot::fromSheet(grid), xlsx, qlts::SheetFormat::Xlsx); }, runs);
    const Timing ownCsv = context.time(
        QStringLiteral("SheetExport CSV"),
        [&] { writeOrFail(qlts::GridSnapshot::fromSheet(grid), csv, qlts::SheetFormat::Csv); }, runs);
    // The size is that of the XLSX the last run wrote, in millions of bytes.
    const QString what = QStringLiteral("xlsx-export (%1 rows x %2 columns, %3 MB)")
                             .arg(rows)
                             .arg(grid.columns())
                             .arg(QFile(xlsx).size() / 1e6, 0, 'f', 1);
    QList<Figure> figures{{what + QStringLiteral(" vs own CSV"), ours, ownCsv}};
    // Without LibreOffice only the comparison with our own CSV is returned, and the read-back
    // check does not happen.
    if (!libreOffice.installed())
        return figures;

    bool converted = false;
    const Timing lo = libreOffice.time(QStringLiteral("LibreOffice CSV to XLSX"), runs, csv, QStringLiteral("xlsx"),
                                       QDir(folder.path()).filePath(QStringLiteral("lo")),
                                       QStringLiteral("CSV:44,34,76,1"), &converted);
    // A failed conversion is only reported; its time still goes into the figure below.
    if (!converted)
        std::fprintf(stderr, "xlsx-export: LibreOffice did not convert the CSV\n");
    // Put in front, so the comparison with LibreOffice is printed first.
    figures.prepend({what, ours, lo});

    const QString back = QDir(folder.path()).filePath(QStringLiteral("back"));
    if (!libreOffice.convert(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), back))
        fail(QStringLiteral("xlsx-export: LibreOffice could not read the exported XLSX"));
    // The read-back CSV is looked for under the XLSX's base name, kho.csv, in the "back" folder.
    const QString differs = compareReadBack(QDir(back).filePath(QStringLiteral("kho.csv")), grid);
    // Any difference ends the run.
    if (!differs.isEmpty())
        fail(QStringLiteral("xlsx-export: LibreOffice reads the XLSX otherwise: ") + differs);
    std::fprintf(stderr, "xlsx-export: LibreOffice reads the exported XLSX back with the grid's values\n");
    return figures;
}

} // namespace kybbench
