#include "SheetReader.h"

#include "PlainXml.h"
#include "grid/CellFormat.h"
#include "platform/Dates.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <unzip.h>

namespace qlts {

bool isPlainNumber(QStringView text)
{
    const QStringView digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? digits : digits.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : digits.mid(dot + 1);
    const auto allDigits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (whole.isEmpty() || !allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() > 15)
        return false;
    if ((whole.size() > 1 && whole.front() == u'0') || (dot >= 0 && (fraction.isEmpty() || fraction.back() == u'0')))
        return false;
    return !(text.startsWith(QLatin1Char('-')) && whole == u"0" && fraction.isEmpty());
}

namespace {

const QString XlsxNumber = QStringLiteral("xlsx");
const QString CsvNumber = QStringLiteral("csv");

// A count as Vietnamese texts write it: 200.000.
QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

Error notASpreadsheet(const QString &path)
{
    return Error{QStringLiteral("Tệp %1 không phải là bảng tính Excel (.xlsx) hay tệp CSV.").arg(fileNameOf(path)),
                 XlsxNumber};
}

Error damaged(const QString &path, const QString &what)
{
    return Error{QStringLiteral("Bảng tính %1 bị hỏng hoặc không đúng dạng .xlsx (%2).").arg(fileNameOf(path), what),
                 XlsxNumber};
}

Error tooManyRows(const QString &where, int limit, const QString &number)
{
    return Error{QStringLiteral("%1 có hơn %2 dòng: hãy chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp.")
                     .arg(where, grouped(limit)),
                 number};
}

Error tooManyColumns(const QString &where, int limit, const QString &number)
{
    return Error{QStringLiteral("%1 có hơn %2 cột: không nhập được.").arg(where, grouped(limit)), number};
}

Error tooLarge(const QString &where, qint64 limit, const QString &number)
{
    return Error{QStringLiteral("%1 quá lớn (hơn %2 MB dữ liệu): hãy chia nó thành nhiều tệp nhỏ hơn.")
                     .arg(where, grouped(std::max<qint64>(1, limit / (1024 * 1024)))),
                 number};
}

Error noData(const QString &where, const QString &number)
{
    return Error{QStringLiteral("%1 không có dữ liệu.").arg(where), number};
}

// "AMJ" for the column 1023 (from 0), as a spreadsheet names its columns.
QString columnLetters(int col)
{
    QString letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

Error tooManyCells(const QString &where, qint64 limit, int rows, int columns, const QString &number)
{
    return Error{QStringLiteral("%1 có hơn %2 ô (tính cả các ô trống, từ A1 đến %3%4): hãy xoá các ô thừa ở xa hoặc "
                                "chia nó thành nhiều tệp nhỏ hơn rồi nhập từng tệp.")
                     .arg(where, grouped(limit), columnLetters(columns - 1))
                     .arg(rows),
                 number};
}

// A merged range, from 0, corners in order.
struct MergedRange {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Rows as they are read: each only as wide as its last value, so that a stray value far out
// costs one row of cells, not a full rectangle. The rectangle the import will hold (rows × the
// widest row) is kept within the cell limit as the values come, and the reading stops at the first
// value that passes a limit, so a damaged sheet is refused before it is held.
class TableBuilder {
public:
    explicit TableBuilder(const SheetLimits &limits) : m_limits(limits) { }

    // Sets the cell (both from 0); false when the row, the column or the rectangle is past a limit.
    bool set(int row, int col, const QString &text)
    {
        if (row >= m_limits.rows) {
            m_tooManyRows = true;
            return false;
        }
        if (col >= m_limits.columns) {
            m_tooManyColumns = true;
            return false;
        }
        if (text.isEmpty())
            return true;
        const int height = std::max(int(m_rows.size()), row + 1);
        const int width = std::max(m_width, col + 1);
        if (qint64(height) * width > m_limits.cells) {
            m_cornerRows = height;
            m_cornerColumns = width;
            return false;
        }
        if (m_rows.size() <= row)
            m_rows.resize(row + 1);
        QStringList &cells = m_rows[row];
        if (cells.size() <= col) {
            cells.reserve(width); // the widest row so far: a row's cells come one by one
            cells.resize(col + 1);
        }
        cells[col] = text;
        m_width = width;
        return true;
    }
    void merge(const MergedRange &range) { m_merged.push_back(range); }

    // The rectangular table, or the error for the limit passed or an empty sheet.
    Result<QList<QStringList>> take(const QString &where, const QString &number)
    {
        if (m_tooManyRows)
            return tooManyRows(where, m_limits.rows, number);
        if (m_tooManyColumns)
            return tooManyColumns(where, m_limits.columns, number);
        if (m_cornerRows > 0)
            return tooManyCells(where, m_limits.cells, m_cornerRows, m_cornerColumns, number);
        clearMerged();
        // Rows emptied by a merged range at the end are no data either.
        while (!m_rows.isEmpty() && std::all_of(m_rows.last().cbegin(), m_rows.last().cend(), [](const QString &s) {
            return s.isEmpty();
        }))
            m_rows.removeLast();
        if (m_rows.isEmpty())
            return noData(where, number);
        for (QStringList &cells : m_rows)
            cells.resize(m_width);
        return std::move(m_rows);
    }

private:
    // The cells a merged range covers show nothing but its top-left cell's value. One pass over
    // the rows held, however many ranges there are and however far they reach: each range marks
    // its corners in a table of differences, whose running sums count the ranges over each cell
    // (its own top-left cell taken out).
    void clearMerged()
    {
        const int height = int(m_rows.size());
        if (m_merged.empty() || height == 0 || m_width == 0)
            return;
        const qint64 stride = m_width + 1;
        std::vector<int> marks(size_t((height + 1) * stride), 0);
        const auto mark = [&](int top, int left, int bottom, int right, int by) {
            marks[size_t(top * stride + left)] += by;
            marks[size_t(top * stride + right + 1)] -= by;
            marks[size_t((bottom + 1) * stride + left)] -= by;
            marks[size_t((bottom + 1) * stride + right + 1)] += by;
        };
        for (const MergedRange &m : m_merged) {
            if (m.top >= height || m.left >= m_width)
                continue;
            mark(m.top, m.left, std::min(m.bottom, height - 1), std::min(m.right, m_width - 1), 1);
            mark(m.top, m.left, m.top, m.left, -1);
        }
        std::vector<int> above(size_t(stride), 0); // the running sums of the row before
        for (int r = 0; r < height; ++r) {
            int left = 0; // this row's sum so far
            QStringList &cells = m_rows[r];
            for (int c = 0; c < m_width; ++c) {
                left += marks[size_t(r * stride + c)];
                above[size_t(c)] += left;
                if (above[size_t(c)] > 0 && c < cells.size())
                    cells[c].clear();
            }
        }
    }

    SheetLimits m_limits;
    QList<QStringList> m_rows;
    std::vector<MergedRange> m_merged;
    int m_width = 0;
    bool m_tooManyRows = false;
    bool m_tooManyColumns = false;
    int m_cornerRows = 0; // the rectangle that passed the cell limit
    int m_cornerColumns = 0;
};

// ---------------------------------------------------------------------------------------------
// Numbers and dates

// A number as the grid's cells hold one: integral values without a fraction, others with at
// most 15 significant digits (what a spreadsheet shows), never an exponent.
QString numberText(const QString &stored)
{
    if (isPlainNumber(stored))
        return stored; // most cells of a large sheet: no conversion, no new string
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return stored;
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    const int magnitude = value == 0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
    QString text = QString::number(value, 'f', std::clamp(14 - magnitude, 0, 30));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The day a serial day number stands for. In the 1900 system day 1 is 1 January 1900 and day 60
// is the 29 February 1900 that never was (kept from an old spreadsheet program), so days before it
// count from one day later; the 1904 system counts from 1 January 1904.
QDate dateOfSerial(double serial, bool system1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465) // 31/12/9999
        return {};
    const qint64 day = qint64(std::floor(serial));
    if (system1904)
        return QDate(1904, 1, 1).addDays(day);
    if (day < 1)
        return {};
    if (day < 61)
        return QDate(1899, 12, 31).addDays(day == 60 ? 59 : day);
    return QDate(1899, 12, 30).addDays(day);
}

// The number a date cell holds; most are whole days, digits alone, read without the general
// conversion.
double serialOf(const QString &value)
{
    if (value.size() > 9 || !std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return value.toDouble();
    int days = 0;
    for (const QChar c : value)
        days = days * 10 + (c.unicode() - u'0');
    return days;
}

// Whether a number format shows a date: the built-in date formats, or a format whose codes
// (outside quoted text, escapes and [..] sections) name a day, a month or a year. A lone "m" in a
// time format ("h:mm") is minutes.
bool isDateFormat(int id, const QString &code)
{
    if (id >= 14 && id <= 22)
        return true;
    if (code.isEmpty())
        return false;
    bool day = false, month = false, year = false, time = false;
    bool quoted = false, bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is shown as it is (or fills)
        } else if (c == QLatin1Char('d')) {
            day = true;
        } else if (c == QLatin1Char('y')) {
            year = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        }
    }
    return day || year || (month && !time);
}

// ---------------------------------------------------------------------------------------------
// Workbook parts

// "B12" as (row 11, column 1); false when it is no cell reference.
bool parseReference(QStringView ref, int &row, int &col)
{
    int i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > 1 << 20)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > 1 << 24)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

// "A1:C3" as its corners; nothing when it is no range.
std::optional<MergedRange> mergedRange(QStringView ref)
{
    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (colon < 0 || !parseReference(ref.left(colon), r1, c1) || !parseReference(ref.mid(colon + 1), r2, c2))
        return std::nullopt;
    return MergedRange{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}

// The workbook's zip package, through minizip (the zip library libxlsxwriter writes it with).
// QuaZip is no choice here: it carries its own minizip under the same symbol names with other
// arguments, and loaded beside libxlsxwriter one of the two calls into the other's functions.
// The parts read from one package share one allowance of unpacked bytes: the time and memory a
// reading takes follow what all its parts unpack to (shared strings, styles and the sheet).
class Package {
public:
    Package(const QString &path, qint64 unpackedBytes)
        : m_zip(unzOpen64(QFile::encodeName(path).constData())), m_limit(unpackedBytes), m_left(unpackedBytes)
    {
    }
    ~Package()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;
    bool isOpen() const { return m_zip != nullptr; }
    unzFile handle() const { return m_zip; }
    qint64 limit() const { return m_limit; }
    // Takes `bytes` from the allowance; false when they pass it.
    bool take(qint64 bytes)
    {
        m_left -= bytes;
        return m_left >= 0;
    }
    // Gives back what a reading that is done again took.
    void giveBack(qint64 bytes) { m_left += bytes; }

private:
    unzFile m_zip;
    qint64 m_limit;
    qint64 m_left;
};

// Parts are fed to the XML reader in pieces of this size.
constexpr qint64 ChunkBytes = 1 << 20;

// Makes the part of that name (case aside) the package's open one.
bool openPart(unzFile zip, const QString &name)
{
    constexpr int CaseInsensitive = 2;
    return unzLocateFile(zip, name.toUtf8().constData(), CaseInsensitive) == UNZ_OK
        && unzOpenCurrentFile(zip) == UNZ_OK;
}

// One part of the workbook read through an XML reader, fed in pieces so that no more than the
// package's allowance is ever unpacked, whatever the part's header claims. One part of a package
// is open at a time.
class PartReader {
public:
    PartReader(Package &zip, const QString &name) : m_package(zip), m_zip(zip.handle())
    {
        m_found = openPart(m_zip, name);
        if (m_found)
            feed();
    }
    ~PartReader()
    {
        if (m_found)
            unzCloseCurrentFile(m_zip);
    }
    PartReader(const PartReader &) = delete;
    PartReader &operator=(const PartReader &) = delete;
    bool found() const { return m_found; }
    bool tooLarge() const { return m_tooLarge; }
    QXmlStreamReader &xml() { return m_xml; }

    // The next start element, or false at the end of the part (or when it is broken or too large).
    bool nextStart()
    {
        while (true) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                m_attributes = m_xml.attributes();
                return true;
            }
            if (t == QXmlStreamReader::Invalid) {
                if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || !feed())
                    return false;
            } else if (t == QXmlStreamReader::EndDocument) {
                return false;
            }
        }
    }
    // The next token of any kind, fed as nextStart is; Invalid at the end.
    QXmlStreamReader::TokenType next()
    {
        while (true) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (t == QXmlStreamReader::StartElement)
                m_attributes = m_xml.attributes();
            if (t != QXmlStreamReader::Invalid || m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError
                || !feed())
                return t;
        }
    }
    QStringView name() const { return m_xml.name(); }
    QStringView attribute(QLatin1String qualifiedName) const { return m_attributes.value(qualifiedName); }
    QStringView text() const { return m_xml.text(); }
    // Not well-formed, or cut short (a damaged package).
    bool broken() const { return m_xml.hasError(); }
    QString errorString() const { return m_xml.errorString(); }

private:
    bool feed()
    {
        if (m_tooLarge || m_ended)
            return false;
        QByteArray chunk(ChunkBytes, Qt::Uninitialized);
        const int got = unzReadCurrentFile(m_zip, chunk.data(), unsigned(chunk.size()));
        if (got <= 0) {
            m_ended = true; // the end, or a damaged part: the XML reader then reports the break
            return false;
        }
        chunk.truncate(got);
        if (!m_package.take(got)) {
            m_tooLarge = true;
            return false;
        }
        m_xml.addData(chunk);
        return true;
    }

    Package &m_package;
    unzFile m_zip;
    QXmlStreamReader m_xml;
    QXmlStreamAttributes m_attributes; // the last start element's
    bool m_found = false;
    bool m_tooLarge = false;
    bool m_ended = false;
};

// One part of the workbook read through PlainXml, the quick way for the large parts, fed in the
// pieces a PartReader is fed in and too large where it is. Out of reach when the part holds what
// PlainXml leaves to the toolkit, when it is damaged, or when the toolkit's reader would not have
// unpacked the whole part (its root element ends before the last piece): it is then read again
// with a PartReader, and what this reading took from the allowance is given back.
class PlainPart {
public:
    PlainPart(Package &zip, const QString &name) : m_package(zip), m_zip(zip.handle())
    {
        m_found = openPart(m_zip, name);
    }
    ~PlainPart()
    {
        if (m_found)
            unzCloseCurrentFile(m_zip);
        if (outOfReach())
            m_package.giveBack(m_taken);
    }
    PlainPart(const PlainPart &) = delete;
    PlainPart &operator=(const PlainPart &) = delete;
    bool usable() const { return m_found; }
    bool outOfReach() const { return m_failed || m_xml.outOfReach(); }

    bool found() const { return true; }
    bool tooLarge() const { return m_tooLarge; }
    bool broken() const { return false; }
    QString errorString() const { return {}; }
    QXmlStreamReader::TokenType next()
    {
        while (true) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (m_xml.needsData()) {
                if (feed())
                    continue;
                m_failed = !m_tooLarge;
                return QXmlStreamReader::Invalid;
            }
            if (t == QXmlStreamReader::EndDocument && m_xml.rootEnd() <= m_lastPiece) {
                m_failed = true;
                return QXmlStreamReader::Invalid;
            }
            return t;
        }
    }
    bool nextStart()
    {
        while (true) {
            const QXmlStreamReader::TokenType t = next();
            if (t == QXmlStreamReader::StartElement)
                return true;
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                return false;
        }
    }
    QLatin1String name() const { return m_xml.name(); }
    QStringView attribute(QLatin1String qualifiedName) const { return m_xml.attribute(qualifiedName); }
    QStringView text() { return m_xml.text(); }

private:
    // False when the part is damaged or too large.
    bool feed()
    {
        m_piece.resize(ChunkBytes);
        const int got = unzReadCurrentFile(m_zip, m_piece.data(), unsigned(ChunkBytes));
        if (got < 0)
            return false;
        if (got == 0) {
            m_xml.finish();
            return true;
        }
        m_taken += got;
        if (!m_package.take(got)) {
            m_tooLarge = true;
            return false;
        }
        m_lastPiece = m_size;
        m_size += got;
        m_xml.addData(QByteArrayView(m_piece.constData(), got));
        return true;
    }

    Package &m_package;
    unzFile m_zip;
    PlainXml m_xml;
    QByteArray m_piece;
    qint64 m_taken = 0;
    qint64 m_size = 0;
    qint64 m_lastPiece = 0; // where the last piece read starts
    bool m_found = false;
    bool m_failed = false;
    bool m_tooLarge = false;
};

// What `read` makes of a part, read the quick way where it can be and through the toolkit's XML
// reader otherwise: `read` takes either kind of part.
template <class Read> auto readPart(Package &zip, const QString &name, const Read &read)
{
    {
        PlainPart plain(zip, name);
        if (plain.usable()) {
            auto result = read(plain);
            if (!plain.outOfReach())
                return result;
        }
    }
    PartReader part(zip, name);
    return read(part);
}

// The text of the current element up to its end, the texts of its <t> children joined (rich
// text runs), leaving out phonetic runs (<rPh>).
template <class Part> QString runText(Part &part)
{
    QString text;
    int depth = 1, phonetic = 0;
    bool inText = false;
    while (depth > 0) {
        const QXmlStreamReader::TokenType t = part.next();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (part.name() == QLatin1String("rPh"))
                ++phonetic;
            inText = part.name() == QLatin1String("t") && phonetic == 0;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (part.name() == QLatin1String("rPh"))
                --phonetic;
            inText = false;
        } else if (t == QXmlStreamReader::Characters) {
            if (inText)
                text += part.text();
        } else if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument) {
            break;
        }
    }
    return text;
}

// The text of a simple element (<v>, <f>) up to its end.
template <class Part> QString elementText(Part &part)
{
    QString text;
    while (true) {
        const QXmlStreamReader::TokenType t = part.next();
        if (t == QXmlStreamReader::Characters)
            text += part.text();
        else if (t != QXmlStreamReader::Comment)
            return text;
    }
}

struct SheetEntry {
    QString name;
    QString part; // path inside the package
};

struct Workbook {
    QList<SheetEntry> sheets;
    QString sharedStrings;
    QString styles;
    bool system1904 = false;
};

// A relationship's target as a path inside the package: relative to xl/ or from the root.
QString partPath(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString path = QStringLiteral("xl/") + target;
    while (path.contains(QLatin1String("/../"))) {
        const int up = path.indexOf(QLatin1String("/../"));
        const int parent = path.lastIndexOf(QLatin1Char('/'), up - 1);
        path.remove(parent + 1, up + 4 - parent - 1);
    }
    return path;
}

Error workbookTooLarge(const QString &path, const Package &zip)
{
    return tooLarge(QStringLiteral("Bảng tính %1").arg(fileNameOf(path)), zip.limit(), XlsxNumber);
}

Result<Workbook> readWorkbook(Package &zip, const QString &path)
{
    QHash<QString, QString> targets;
    Workbook book;
    {
        PartReader rels(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        while (rels.nextStart()) {
            if (rels.xml().name() != QLatin1String("Relationship"))
                continue;
            const auto a = rels.xml().attributes();
            const QString target = partPath(a.value(QLatin1String("Target")).toString());
            const QStringView type = a.value(QLatin1String("Type"));
            targets.insert(a.value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(QLatin1String("/sharedStrings")))
                book.sharedStrings = target;
            else if (type.endsWith(QLatin1String("/styles")))
                book.styles = target;
        }
        if (rels.tooLarge())
            return workbookTooLarge(path, zip);
    }
    PartReader wb(zip, QStringLiteral("xl/workbook.xml"));
    if (!wb.found())
        return damaged(path, QStringLiteral("không có xl/workbook.xml"));
    while (wb.nextStart()) {
        const auto a = wb.xml().attributes();
        if (wb.xml().name() == QLatin1String("workbookPr")) {
            const QStringView flag = a.value(QLatin1String("date1904"));
            book.system1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (wb.xml().name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute &attribute : a)
                if (attribute.name() == QLatin1String("id")) // r:id, whatever its prefix
                    id = attribute.value().toString();
            book.sheets.push_back(
                {a.value(QLatin1String("name")).toString(),
                 targets.value(id, QStringLiteral("xl/worksheets/sheet%1.xml").arg(book.sheets.size() + 1))});
        }
    }
    if (wb.tooLarge())
        return workbookTooLarge(path, zip);
    if (book.sheets.isEmpty())
        return damaged(path, QStringLiteral("không có trang tính nào"));
    if (book.sharedStrings.isEmpty())
        book.sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    if (book.styles.isEmpty())
        book.styles = QStringLiteral("xl/styles.xml");
    return book;
}

Result<QStringList> readSharedStrings(Package &zip, const Workbook &book, const QString &path)
{
    return readPart(zip, book.sharedStrings, [&](auto &part) -> Result<QStringList> {
        QStringList strings;
        while (part.nextStart())
            if (part.name() == QLatin1String("si"))
                strings.push_back(runText(part));
        if (part.tooLarge())
            return workbookTooLarge(path, zip);
        return strings;
    });
}

// For each cell style (the "s" of a cell), whether it shows a date.
QList<bool> readDateStyles(Package &zip, const Workbook &book)
{
    QHash<int, QString> codes;
    QList<bool> dates;
    PartReader part(zip, book.styles);
    bool inCellXfs = false;
    while (true) {
        const QXmlStreamReader::TokenType t = part.next();
        if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
            break;
        const QStringView name = part.xml().name();
        if (t == QXmlStreamReader::EndElement && name == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const auto a = part.xml().attributes();
        if (name == QLatin1String("numFmt"))
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (name == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && name == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            dates.push_back(isDateFormat(id, codes.value(id)));
        }
    }
    return dates;
}

// A cell's type ("t"), as far as it changes what the cell shows; any other type is a number.
enum class CellType { Number, Shared, Inline, Boolean, Date, Text };

CellType cellTypeOf(QStringView type)
{
    if (type == QLatin1String("s"))
        return CellType::Shared;
    if (type == QLatin1String("inlineStr"))
        return CellType::Inline;
    if (type == QLatin1String("b"))
        return CellType::Boolean;
    if (type == QLatin1String("d"))
        return CellType::Date;
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return CellType::Text;
    return CellType::Number;
}

// What one cell shows, by its type and style.
struct CellRead {
    CellType type = CellType::Number;
    int style = 0;
    QString value; // <v>
    QString inlineText; // <is>
};

QString cellText(const CellRead &cell, const QStringList &shared, const QList<bool> &dateStyles, bool system1904)
{
    switch (cell.type) {
    case CellType::Shared: {
        bool ok = false;
        const int index = cell.value.toInt(&ok);
        return ok && index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    case CellType::Inline:
        return cell.inlineText;
    case CellType::Boolean:
        return cell.value.trimmed() == QLatin1String("1") || cell.value.trimmed() == QLatin1String("true")
            ? QStringLiteral("1")
            : QStringLiteral("0");
    case CellType::Date: {
        const QDate date = parseStoredDate(cell.value.trimmed());
        return date.isValid() ? formatDate(date) : cell.value;
    }
    case CellType::Text:
        return cell.value;
    case CellType::Number:
        break;
    }
    if (cell.value.isEmpty())
        return {};
    if (cell.style >= 0 && cell.style < dateStyles.size() && dateStyles[cell.style]) {
        const QDate date = dateOfSerial(serialOf(cell.value), system1904);
        if (date.isValid())
            return dateText(date);
    }
    return numberText(cell.value);
}

Result<QList<QStringList>> readWorksheet(Package &zip, const Workbook &book, int sheet, const QString &path,
                                         const SheetLimits &limits)
{
    const Result<QStringList> shared = readSharedStrings(zip, book, path);
    if (!shared)
        return shared.error();
    const QList<bool> dateStyles = readDateStyles(zip, book);
    const QString where = QStringLiteral("Trang tính \"%1\"").arg(book.sheets[sheet].name);
    return readPart(zip, book.sheets[sheet].part, [&](auto &part) -> Result<QList<QStringList>> {
        if (!part.found())
            return damaged(path, QStringLiteral("không có %1").arg(book.sheets[sheet].part));
        TableBuilder table(limits);
        int row = -1, col = -1;
        CellRead cell;
        bool inCell = false;
        auto store = [&] { return table.set(row, col, cellText(cell, *shared, dateStyles, book.system1904)); };
        while (true) {
            const QXmlStreamReader::TokenType t = part.next();
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                break;
            if (t == QXmlStreamReader::EndElement && part.name() == QLatin1String("c") && inCell) {
                inCell = false;
                if (!store())
                    break;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            const auto name = part.name();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int r = part.attribute(QLatin1String("r")).toInt(&ok);
                row = ok && r >= 1 ? r - 1 : row + 1;
                col = -1;
                if (row >= limits.rows && !table.set(row, 0, {}))
                    break;
            } else if (name == QLatin1String("c")) {
                int r = row, c = col + 1;
                if (!parseReference(part.attribute(QLatin1String("r")), r, c)) {
                    r = row;
                    c = col + 1;
                }
                row = std::max(r, 0);
                col = c;
                cell = CellRead{
                    cellTypeOf(part.attribute(QLatin1String("t"))), part.attribute(QLatin1String("s")).toInt(), {}, {}};
                inCell = true;
            } else if (inCell && name == QLatin1String("v")) {
                cell.value = elementText(part);
            } else if (inCell && name == QLatin1String("is")) {
                cell.inlineText = runText(part);
            } else if (name == QLatin1String("mergeCell")) {
                if (const auto range = mergedRange(part.attribute(QLatin1String("ref"))))
                    table.merge(*range);
            }
        }
        if (part.tooLarge())
            return tooLarge(QStringLiteral("%1 của bảng tính %2").arg(where, fileNameOf(path)), zip.limit(),
                            XlsxNumber);
        if (part.broken())
            return damaged(path, part.errorString());
        return table.take(where, XlsxNumber);
    });
}

// The file's first bytes tell a zip package (an .xlsx) from an OLE2 compound file (a workbook
// protected by a password, or one of the old .xls format) and from anything else.
enum class FileKind { Package, Protected, Other, Unreadable };

FileKind fileKindOf(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return FileKind::Unreadable;
    }
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04"))
        return FileKind::Package;
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return FileKind::Protected;
    return FileKind::Other;
}

bool isCsvPath(const QString &path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// Opens the workbook after checking what the file is; the error is the message for the user.
Result<Workbook> openWorkbook(const QString &path, Package &zip)
{
    QString error;
    switch (fileKindOf(path, error)) {
    case FileKind::Unreadable:
        return Error{QStringLiteral("Không mở được tệp %1: %2.").arg(fileNameOf(path), error), XlsxNumber};
    case FileKind::Protected:
        return Error{
            QStringLiteral("Bảng tính %1 được bảo vệ bằng mật khẩu (hoặc là bảng tính Excel 97-2003 .xls): "
                           "hãy mở nó bằng chương trình bảng tính, bỏ mật khẩu, lưu lại dạng .xlsx rồi nhập lại.")
                .arg(fileNameOf(path)),
            XlsxNumber};
    case FileKind::Other:
        return notASpreadsheet(path);
    case FileKind::Package:
        break;
    }
    if (!zip.isOpen())
        return damaged(path, QStringLiteral("không giải nén được"));
    return readWorkbook(zip, path);
}

Result<QByteArray> readCsvBytes(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Không mở được tệp %1: %2.").arg(fileNameOf(path), file.errorString()), CsvNumber};
    if (file.size() > limit)
        return tooLarge(QStringLiteral("Tệp %1").arg(fileNameOf(path)), limit, CsvNumber);
    return file.readAll();
}

// ---------------------------------------------------------------------------------------------
// CSV

// The upper half of Windows-1258; 0xFFFD where the code page has no character.
constexpr std::array<char16_t, 128> windows1258 = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0xFFFD, 0x2039, 0x0152,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0xFFFD, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x0300, 0x00CD,
    0x00CE, 0x00CF, 0x0110, 0x00D1, 0x0309, 0x00D3, 0x00D4, 0x01A0, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x01AF, 0x0303, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0301, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x00F1, 0x0323, 0x00F3, 0x00F4,
    0x01A1, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x01B0, 0x20AB, 0x00FF,
};

// The separator of a CSV text: among tab, ";" and ",", the one found (outside quotes) the same
// number of times on each of the first lines, the most frequent of those; else the most frequent
// overall; "," when none is there (one column).
QChar detectSeparator(const QString &text)
{
    constexpr int Lines = 10;
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    std::array<QList<int>, 3> counts;
    for (auto &c : counts)
        c.push_back(0);
    bool quoted = false;
    int lines = 1;
    for (int i = 0; i < text.size() && lines <= Lines; ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (i + 1 < text.size()) {
                ++lines;
                for (auto &c : counts)
                    c.push_back(0);
            }
        } else if (!quoted) {
            for (int k = 0; k < 3; ++k)
                if (ch == candidates[k])
                    ++counts[k].last();
        }
    }
    if (lines > Lines)
        for (auto &c : counts)
            c.removeLast(); // the line cut short by the limit
    int best = -1, bestCount = 0;
    for (int k = 0; k < 3; ++k) {
        const bool same = std::all_of(counts[k].cbegin(), counts[k].cend(), [&](int n) { return n == counts[k][0]; });
        if (same && counts[k][0] > bestCount) {
            best = k;
            bestCount = counts[k][0];
        }
    }
    if (best >= 0)
        return candidates[best];
    int total = 0;
    for (int k = 0; k < 3; ++k) {
        const int sum = std::accumulate(counts[k].cbegin(), counts[k].cend(), 0);
        if (sum > total) {
            best = k;
            total = sum;
        }
    }
    return best >= 0 ? candidates[best] : QLatin1Char(',');
}

// Whether 8-bit text is rather TCVN3 than Windows-1258. TCVN3 writes ă â ê ô ơ ư đ and the toned
// a, ă as single codes from 0xA8 to 0xBE, symbols that Vietnamese text in Windows-1258 hardly
// holds; Windows-1258 writes ă ơ ư đ and the tone marks at codes that TCVN3 gives to toned vowels.
bool looksLikeTcvn3(const QByteArray &bytes)
{
    static constexpr unsigned char windows1258Letters[] = {0xC3, 0xCC, 0xD0, 0xD2, 0xD5, 0xDD, 0xDE,
                                                           0xE3, 0xEC, 0xF0, 0xF2, 0xF5, 0xFD};
    qsizetype tcvn3 = 0, windows = 0;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code >= 0xA8 && code <= 0xAE) || (code >= 0xB5 && code <= 0xBE))
            ++tcvn3;
        else if (std::find(std::begin(windows1258Letters), std::end(windows1258Letters), code)
                 != std::end(windows1258Letters))
            ++windows;
    }
    return tcvn3 > windows;
}

// UTF-32 or UTF-16 by the byte-order mark that starts the file (UTF-32's first, as the
// little-endian one begins with UTF-16's), as a spreadsheet program saves "Unicode text".
std::optional<QStringDecoder::Encoding> wideEncodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArrayLiteral("\xFF\xFE\0\0")))
        return QStringDecoder::Utf32LE;
    if (bytes.startsWith(QByteArrayLiteral("\0\0\xFE\xFF")))
        return QStringDecoder::Utf32BE;
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

QString wideEncodingName(QStringDecoder::Encoding encoding)
{
    return encoding == QStringDecoder::Utf32LE || encoding == QStringDecoder::Utf32BE ? QStringLiteral("UTF-32")
                                                                                      : QStringLiteral("UTF-16");
}

// Whether wide text is whole: no character cut short at the end, and in UTF-32 only code points
// Unicode has (the toolkit's decoder lets the others through without a word).
bool isWholeWideText(const QByteArray &bytes, QStringDecoder::Encoding encoding)
{
    const bool utf32 = encoding == QStringDecoder::Utf32LE || encoding == QStringDecoder::Utf32BE;
    if (bytes.size() % (utf32 ? 4 : 2) != 0)
        return false;
    if (!utf32)
        return true;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        const quint32 code = encoding == QStringDecoder::Utf32LE ? qFromLittleEndian<quint32>(data + i)
                                                                 : qFromBigEndian<quint32>(data + i);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}

// The text of a CSV file: UTF-8 (with or without the byte-order mark), else Windows-1258. TCVN3
// text is kept one character per code (as Latin-1), as the import's TCVN3 → Unicode step takes
// it; read as Windows-1258 its tone codes would be composed with the letters before them and lost.
QString decodeCsv(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return looksLikeTcvn3(bytes) ? QString::fromLatin1(bytes) : decodeWindows1258(bytes);
}

} // namespace

QString decodeWindows1258(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code < 0x80 ? QChar(code) : QChar(windows1258[code - 0x80]);
    }
    // Tones are separate marks in this code page; the program's texts hold composed letters.
    return text.normalized(QString::NormalizationForm_C);
}

Result<QList<QStringList>> readCsv(const QByteArray &bytes, const QString &name, const SheetLimits &limits)
{
    const QString where = QStringLiteral("Tệp %1").arg(name);
    const std::optional<QStringDecoder::Encoding> wide = wideEncodingOf(bytes);
    // Any text but UTF-16 and UTF-32 (which carry their byte-order mark) holds no NUL byte.
    if (!wide && bytes.contains('\0'))
        return Error{QStringLiteral("Tệp %1 không phải là bảng tính Excel (.xlsx) hay tệp CSV.").arg(name), CsvNumber};
    QString text;
    if (wide) {
        if (!isWholeWideText(bytes, *wide))
            return Error{QStringLiteral("Tệp %1 bị hỏng: có chữ không đúng mã %2.").arg(name, wideEncodingName(*wide)),
                         CsvNumber};
        text = QStringDecoder(*wide).decode(bytes);
    } else {
        text = decodeCsv(bytes);
    }
    const QChar separator = detectSeparator(text);
    TableBuilder table(limits);
    int row = 0, col = 0;
    QString field;
    bool quoted = false, wasQuoted = false, stopped = false;
    auto endField = [&] {
        stopped = !table.set(row, col, field);
        field.clear();
        wasQuoted = false;
        ++col;
    };
    for (int i = 0; i < text.size() && !stopped; ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                continue; // a quoted line break is kept as one LF
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (ch == separator) {
            endField();
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endField();
            ++row;
            col = 0;
        } else {
            field += ch;
        }
    }
    if (!stopped && (col > 0 || !field.isEmpty() || wasQuoted))
        endField();
    return table.take(where, CsvNumber);
}

Result<QStringList> sheetNames(const QString &path)
{
    if (isCsvPath(path))
        return QStringList{QFileInfo(path).completeBaseName()};
    Package zip(path, SheetLimits().unpackedBytes);
    const Result<Workbook> book = openWorkbook(path, zip);
    if (!book)
        return book.error();
    QStringList names;
    for (const SheetEntry &sheet : book->sheets)
        names.push_back(sheet.name);
    return names;
}

Result<QList<QStringList>> readSheet(const QString &path, int sheet, const SheetLimits &limits)
{
    if (isCsvPath(path)) {
        const Result<QByteArray> bytes = readCsvBytes(path, limits.unpackedBytes);
        if (!bytes)
            return bytes.error();
        return readCsv(*bytes, fileNameOf(path), limits);
    }
    Package zip(path, limits.unpackedBytes);
    const Result<Workbook> book = openWorkbook(path, zip);
    if (!book)
        return book.error();
    if (sheet < 0 || sheet >= book->sheets.size())
        return Error{QStringLiteral("Bảng tính %1 không có trang tính thứ %2.").arg(fileNameOf(path)).arg(sheet + 1),
                     XlsxNumber};
    return readWorksheet(zip, *book, sheet, path, limits);
}

} // namespace qlts
