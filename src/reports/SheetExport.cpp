#include "SheetExport.h"

#include "grid/SheetData.h"
#include "platform/Dates.h"
#include "platform/WholeFile.h"
#include "reports/SheetReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <xlsxwriter.h>

namespace qlts {

namespace {

// ---- what the grid shows ------------------------------------------------------------------

enum class CellKind { Text, Number, Date, Check };

struct OutColumn {
    const GridSnapshot::Column *column;
    CellKind kind;
    QString numberFormat; // spreadsheet number format of number and date cells
};

// One header cell: the output columns it covers and its caption.
struct HeaderCell {
    int first;
    int last;
    QString caption;
};

struct SheetLayout {
    std::vector<OutColumn> columns;
    std::vector<HeaderCell> header;
    std::vector<const GridSnapshot::Row *> rows;
};

const QString DateFormat = QStringLiteral("dd/mm/yyyy");

// The spreadsheet's number format for a grid mask: grouped thousands when the mask groups them,
// its decimal places, and nothing shown for zero when the mask hides zero.
QString spreadsheetNumberFormat(const QString &mask)
{
    if (mask.isEmpty())
        return QStringLiteral("General");
    const int dot = mask.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    QString fraction;
    for (QChar ch : dot < 0 ? QString() : mask.mid(dot + 1)) {
        if (ch == QLatin1Char('#') || ch == QLatin1Char('0'))
            fraction += ch;
    }
    const bool grouped = intMask.contains(QLatin1Char(' ')) || intMask.contains(QLatin1Char(','));
    QString body = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!fraction.isEmpty())
        body += QLatin1Char('.') + fraction;
    const bool zeroHidden = !intMask.contains(QLatin1Char('0')) && !fraction.contains(QLatin1Char('0'));
    return zeroHidden ? body + QStringLiteral(";-") + body + QLatin1Char(';') : body;
}

// The kind a column's type or mask declares; Text for a column that declares none.
CellKind declaredKind(const GridSnapshot::Column &c)
{
    switch (c.type) {
    case SheetType::Number:
    case SheetType::ReadOnlyNumber:
    case SheetType::Ordinal:
        return CellKind::Number;
    case SheetType::Date:
        return CellKind::Date;
    case SheetType::Check:
        return CellKind::Check;
    default:
        return c.mask.isEmpty() ? CellKind::Text : CellKind::Number;
    }
}

// Whether a cell holds one of the column's values: not a caption spanning columns, not in the
// closing total row.
bool isRecordCell(const GridSnapshot::Row &row, const GridSnapshot::Cell &cell)
{
    return !row.total && cell.extraIcon < 1000;
}

// The kind of a column that declares none, from the values it holds: many windows keep numbers
// and dates in text columns (a report's running number, its purchase dates). Dates when every
// value is a date as the grid writes one; numbers when every value is a number as the grid writes
// one, or a mark without letters or digits ("-" before a component); else text, so that a code
// such as "0012" or "1.10" never turns into a number.
CellKind inferredKind(const GridSnapshot::Column &c, const std::vector<const GridSnapshot::Row *> &rows)
{
    bool dates = true, numbers = true, anyDate = false, anyNumber = false;
    for (const GridSnapshot::Row *row : rows) {
        const GridSnapshot::Cell &cell = row->cells[size_t(c.number - 1)];
        const QString text = cell.text.trimmed();
        if (text.isEmpty() || !isRecordCell(*row, cell))
            continue;
        const SheetValue::Kind held = cell.value.kind();
        const bool date = held == SheetValue::Date
            || (held != SheetValue::Number && text.size() == 10 && formatDate(parseDate(text)) == text);
        const bool number = held == SheetValue::Number || (held != SheetValue::Date && isPlainNumber(text));
        const bool mark = std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isLetterOrNumber(); });
        dates = dates && date;
        numbers = numbers && (number || mark);
        anyDate = anyDate || date;
        anyNumber = anyNumber || number;
        if (!dates && !numbers)
            return CellKind::Text;
    }
    if (dates && anyDate)
        return CellKind::Date;
    return numbers && anyNumber ? CellKind::Number : CellKind::Text;
}

CellKind kindOf(const GridSnapshot::Column &c, const std::vector<const GridSnapshot::Row *> &rows)
{
    const CellKind declared = declaredKind(c);
    return declared == CellKind::Text ? inferredKind(c, rows) : declared;
}

SheetLayout layoutOf(const GridSnapshot &grid)
{
    SheetLayout out;
    for (const GridSnapshot::Row &row : grid.rows) {
        if (row.shown && row.visible)
            out.rows.push_back(&row);
    }
    const auto &columns = grid.columns;
    for (size_t i = 0; i < columns.size();) {
        if (!columns[i].visible) {
            ++i;
            continue;
        }
        // A header group covers the next n columns (hidden ones count); the visible ones get one
        // merged caption cell holding their captions, as the printed table shows them.
        const size_t end = std::min(columns.size(), i + size_t(headerGroupSize(columns[i].field)));
        HeaderCell cell{int(out.columns.size()), 0, {}};
        QStringList captions;
        for (size_t j = i; j < end; ++j) {
            const GridSnapshot::Column &c = columns[j];
            if (!c.visible)
                continue;
            const CellKind kind = kindOf(c, out.rows);
            out.columns.push_back({&c, kind, kind == CellKind::Date ? DateFormat : spreadsheetNumberFormat(c.mask)});
            if (!c.header.trimmed().isEmpty())
                captions << c.header.trimmed();
        }
        cell.last = int(out.columns.size()) - 1;
        cell.caption = cell.last > cell.first ? captions.join(QLatin1Char('\n')) : columns[i].header.trimmed();
        out.header.push_back(cell);
        i = end;
    }
    return out;
}

// A cell's value as the spreadsheet keeps it: a number (a date as its day number) when the column
// holds numbers or dates and the cell reads as one, else nothing.
std::optional<double> numberOf(const OutColumn &column, const GridSnapshot::Cell &cell)
{
    if (column.kind == CellKind::Number && cell.value.kind() == SheetValue::Number)
        return cell.value.number();
    if (column.kind == CellKind::Date && cell.value.kind() == SheetValue::Date)
        return double(QDate(1899, 12, 30).daysTo(cell.value.date()));
    if (column.kind == CellKind::Number) {
        if (cell.text.trimmed().isEmpty())
            return std::nullopt;
        bool ok = false;
        const double value = parseNumber(cell.text, &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    if (column.kind == CellKind::Date) {
        const QDate date = parseDate(cell.text);
        // Spreadsheet day numbers count from 30/12/1899.
        return date.isValid() ? std::optional<double>(double(QDate(1899, 12, 30).daysTo(date))) : std::nullopt;
    }
    return std::nullopt;
}

QString shownText(const OutColumn &column, const GridSnapshot::Cell &cell)
{
    if (column.kind == CellKind::Check)
        return cell.text.trimmed() == QLatin1String("1") ? QStringLiteral("x") : QString();
    // Blanks that only keep a cell empty on screen are no value.
    return cell.formatted.trimmed().isEmpty() ? QString() : cell.formatted;
}

// Outline indent in the spreadsheet's indent levels (about ten pixels each).
int indentLevel(int px)
{
    return px <= 0 ? 0 : std::clamp((px + 5) / 10, 1, 15);
}

// Calls the progress hooks: a step every ExportProgressRows rows, when there are that many.
class ProgressSteps {
public:
    ProgressSteps(const ExportProgress &progress, int rows) : m_progress(progress), m_on(rows >= ExportProgressRows)
    {
        if (m_on && m_progress.begin)
            m_progress.begin((rows + ExportProgressRows - 1) / ExportProgressRows);
    }
    ~ProgressSteps()
    {
        if (m_on && m_progress.end)
            m_progress.end();
    }
    void rowDone(int done)
    {
        if (m_on && done % ExportProgressRows == 0 && m_progress.advance)
            m_progress.advance();
    }

private:
    const ExportProgress &m_progress;
    bool m_on;
};

// ---- writing the file in one piece --------------------------------------------------------

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Error sheetFileError(const QString &target, const QString &driverText, int err, bool atCommit)
{
    const QFileInfo info(target);
    const QFileInfo folder(info.absolutePath());
    QString text;
    if (err == ENOSPC
#ifdef EDQUOT
        || err == EDQUOT
#endif
    )
        text = QStringLiteral("Không đủ chỗ trên đĩa để ghi tệp %1.").arg(nativePath(target));
    else if (!folder.isDir() || !folder.isWritable())
        text = QStringLiteral("Không ghi được vào thư mục %1: thư mục không có hoặc không cho phép ghi.")
                   .arg(nativePath(folder.absoluteFilePath()));
    else if (atCommit || (info.exists() && !info.isWritable()))
        text = QStringLiteral("Không ghi được tệp %1: tệp đang được mở trong chương trình khác. Hãy đóng tệp rồi "
                              "thử lại.")
                   .arg(nativePath(target));
    else
        text = QStringLiteral("Không ghi được tệp %1.").arg(nativePath(target));
    return {text, driverText};
}

namespace {

// Writes `target` in one piece (`fill` writes the contents), with the user's message on failure.
Status writeWhole(const QString &target, const std::function<bool(QIODevice &)> &fill)
{
    if (const auto failure = writeWholeFile(target, fill))
        return sheetFileError(target, failure->text, failure->err, failure->atCommit);
    return {};
}

bool writeAll(QIODevice &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

// ---- CSV ------------------------------------------------------------------------------------

// RFC 4180: a field holding a separator, a quote or a line break goes in quotes, quotes doubled.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A text a spreadsheet program would take for a formula ("=HYPERLINK(…)", "+1+2", "-A1", "@SUM")
// and run when the file is opened: written after an apostrophe, which makes it text there.
QString inertText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? QLatin1Char('\'') + text : text;
}

QString csvValue(const OutColumn &column, const GridSnapshot::Cell &cell)
{
    if (column.kind == CellKind::Date) {
        const QDate date = parseDate(cell.text);
        if (date.isValid())
            return formatDate(date);
    }
    // Numbers without grouping spaces, so that a spreadsheet reads them as numbers; a number the
    // grid shows as nothing (zero under the mask) stays empty.
    if (column.kind == CellKind::Number && !cell.formatted.isEmpty()) {
        if (const auto value = numberOf(column, cell))
            return QString::number(*value, 'g', 15);
    }
    return inertText(shownText(column, cell));
}

Status writeCsv(const SheetLayout &layout, const QString &path, const ExportProgress &progress)
{
    ProgressSteps steps(progress, int(layout.rows.size()));
    return writeWhole(path, [&](QIODevice &file) {
        QByteArray buffer("\xEF\xBB\xBF");
        QStringList fields;
        for (const HeaderCell &cell : layout.header) {
            fields << csvField(inertText(cell.caption));
            for (int i = cell.first; i < cell.last; ++i)
                fields << QString();
        }
        buffer += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
        int done = 0;
        for (const GridSnapshot::Row *row : layout.rows) {
            fields.clear();
            for (const OutColumn &c : layout.columns)
                fields << csvField(csvValue(c, row->cells[size_t(c.column->number - 1)]));
            buffer += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
            if (buffer.size() > (1 << 20)) {
                if (!writeAll(file, buffer))
                    return false;
                buffer.clear();
            }
            steps.rowDone(++done);
        }
        return writeAll(file, buffer);
    });
}

// ---- XLSX -----------------------------------------------------------------------------------

// Excel keeps at most this many characters in a cell.
constexpr int MaxCellChars = 32767;

QByteArray cellBytes(const QString &text)
{
    return (text.size() > MaxCellChars ? text.left(MaxCellChars) : text).toUtf8();
}

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\ .
QByteArray sheetName(const QString &title)
{
    QString name = title.trimmed();
    for (QChar ch : QStringLiteral("[]:*?/\\"))
        name.remove(ch);
    name = name.left(31).trimmed();
    return (name.isEmpty() ? QStringLiteral("Bảng") : name).toUtf8();
}

// The workbook's cell formats, made once for each look a cell needs.
class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) { }

    lxw_format *header()
    {
        if (!m_header) {
            m_header = workbook_add_format(m_book);
            format_set_bold(m_header);
            format_set_text_wrap(m_header);
            format_set_align(m_header, LXW_ALIGN_CENTER);
            format_set_align(m_header, LXW_ALIGN_VERTICAL_CENTER);
            format_set_border(m_header, LXW_BORDER_THIN);
            format_set_bg_color(m_header, 0xE0E0E0);
        }
        return m_header;
    }

    // Null for a plain text cell: the spreadsheet's default look.
    lxw_format *cell(const QString &numberFormat, bool bold, int indent)
    {
        if (numberFormat.isEmpty() && !bold && indent == 0)
            return nullptr;
        const QString key =
            numberFormat + QLatin1Char('|') + QString::number(bold) + QLatin1Char('|') + QString::number(indent);
        lxw_format *&f = m_cells[key];
        if (!f) {
            f = workbook_add_format(m_book);
            if (!numberFormat.isEmpty())
                format_set_num_format(f, numberFormat.toUtf8().constData());
            if (bold)
                format_set_bold(f);
            if (indent > 0)
                format_set_indent(f, uint8_t(indent));
        }
        return f;
    }

private:
    lxw_workbook *m_book;
    lxw_format *m_header = nullptr;
    QHash<QString, lxw_format *> m_cells;
};

void writeHeader(lxw_worksheet *sheet, const SheetLayout &layout, const GridSnapshot &grid, Formats &formats)
{
    for (const HeaderCell &cell : layout.header) {
        const QByteArray caption = cellBytes(cell.caption);
        if (cell.last > cell.first)
            worksheet_merge_range(sheet, 0, lxw_col_t(cell.first), 0, lxw_col_t(cell.last), caption.constData(),
                                  formats.header());
        else
            worksheet_write_string(sheet, 0, lxw_col_t(cell.first), caption.constData(), formats.header());
    }
    worksheet_set_row_pixels(sheet, 0, uint32_t(std::max(grid.headerHeightPx, 20)), nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
}

void writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const OutColumn &column, const GridSnapshot::Row &row,
               Formats &formats)
{
    const GridSnapshot::Cell &cell = row.cells[size_t(column.column->number - 1)];
    const bool bold = row.total || cell.font.bold();
    const int indent = column.column->number == 1 ? indentLevel(row.indentPx) : 0;
    if (const auto value = numberOf(column, cell)) {
        worksheet_write_number(sheet, r, c, *value, formats.cell(column.numberFormat, bold, indent));
        return;
    }
    const QString text = shownText(column, cell);
    lxw_format *format = formats.cell({}, bold, indent);
    if (text.isEmpty()) {
        if (format)
            worksheet_write_blank(sheet, r, c, format);
        return;
    }
    worksheet_write_string(sheet, r, c, cellBytes(text).constData(), format);
}

// Builds the workbook at `file` (a temporary name); the error names what went wrong.
Status buildWorkbook(const GridSnapshot &grid, const SheetLayout &layout, const QString &file,
                     const QString &tempFolder, const ExportProgress &progress)
{
    const QByteArray fileName = QFile::encodeName(file);
    QByteArray tmp = QFile::encodeName(tempFolder);
    lxw_workbook_options options{};
    // Rows go to the file as they are written, so a list of 100 000 rows is never all in memory.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmp.data();
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return Error{QStringLiteral("Không tạo được bảng tính."), QStringLiteral("xlsx")};
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(grid.title).constData());
    if (!sheet) // a title Excel refuses even after cleaning: the default name
        sheet = workbook_add_worksheet(book, nullptr);
    Formats formats(book);
    for (size_t i = 0; i < layout.columns.size(); ++i)
        worksheet_set_column_pixels(sheet, lxw_col_t(i), lxw_col_t(i),
                                    uint32_t(std::max(layout.columns[i].column->widthPx, 8)), nullptr);
    writeHeader(sheet, layout, grid, formats);
    {
        ProgressSteps steps(progress, int(layout.rows.size()));
        lxw_row_t r = 1;
        for (const GridSnapshot::Row *row : layout.rows) {
            for (size_t c = 0; c < layout.columns.size(); ++c)
                writeCell(sheet, r, lxw_col_t(c), layout.columns[c], *row, formats);
            steps.rowDone(int(r++));
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return Error{QStringLiteral("Không tạo được bảng tính: %1.").arg(QString::fromUtf8(lxw_strerror(closed))),
                     QString::number(int(closed))};
    return {};
}

Status writeXlsx(const GridSnapshot &grid, const SheetLayout &layout, const QString &path,
                 const ExportProgress &progress)
{
    // The library writes a file by name: it builds the workbook in a folder of our own, and the
    // finished file is then copied into place in one piece.
    QTemporaryDir work;
    if (!work.isValid())
        return Error{QStringLiteral("Không tạo được thư mục tạm để ghi bảng tính."), work.errorString()};
    const QString built = work.filePath(QStringLiteral("book.xlsx"));
    if (Status s = buildWorkbook(grid, layout, built, work.path(), progress); !s)
        return s;
    QFile source(built);
    if (!source.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Không đọc lại được bảng tính vừa tạo."), source.errorString()};
    return writeWhole(path, [&](QIODevice &file) {
        while (!source.atEnd()) {
            if (!writeAll(file, source.read(1 << 20)))
                return false;
        }
        return true;
    });
}

} // namespace

std::optional<SheetFormat> sheetFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return SheetFormat::Xlsx;
    if (suffix == QLatin1String("csv"))
        return SheetFormat::Csv;
    return std::nullopt;
}

Status exportSheet(const GridSnapshot &grid, const QString &path, SheetFormat format, const ExportProgress &progress)
{
    const SheetLayout layout = layoutOf(grid);
    return format == SheetFormat::Xlsx ? writeXlsx(grid, layout, path, progress) : writeCsv(layout, path, progress);
}

} // namespace qlts
