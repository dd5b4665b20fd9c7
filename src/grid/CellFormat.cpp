/*
 * Converts between what a grid cell stores and the text it shows. Colors are packed into one
 * integer, alignment comes from a small set of bit flags, and numbers are parsed leniently and
 * written through '#'/'0' masks. Dates use the dd/MM/yyyy form. numberOfPlainText and
 * dateOfPlainText read back, exactly and quickly, only the text that numberText and dateText
 * write. A SheetValue keeps a kind and a number (a date as its Julian day), and text() shows it
 * through those writers.
 */
#include "CellFormat.h"

#include "platform/Dates.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qlts {

// A negative value means no color and gives an invalid QColor. Red sits in the low byte, green in
// the next and blue in the third, so 0x0000FF is pure red; colorToLong packs the same way and
// gives -1 for an invalid color.
QColor colorFromLong(int value)
{
    if (value < 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int colorToLong(const QColor &color)
{
    if (!color.isValid())
        return -1;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

Qt::Alignment alignmentFromFlags(int flags)
{
    Qt::Alignment result;
    // The low two bits pick the horizontal side: 1 centre, 2 right, 0 or 3 left. Bit 4 then wins
    // over 8 (bottom), which wins over 0x20 (top).
    switch (flags & 3) {
    case 1:
        result = Qt::AlignHCenter;
        break;
    case 2:
        result = Qt::AlignRight;
        break;
    default:
        result = Qt::AlignLeft;
        break;
    }
    if (flags & 4)
        result |= Qt::AlignVCenter;
    else if (flags & 8)
        result |= Qt::AlignBottom;
    else if (flags & 0x20) // single line without a vertical flag: top
        result |= Qt::AlignTop;
    else
        result |= Qt::AlignVCenter;
    return result;
}

double parseNumber(const QString &text, bool *ok)
{
    // Spaces and no-break spaces are taken as grouping and dropped first. If the plain parse
    // fails, a lone comma with no dot is a decimal mark ("1 234,5" gives 1234.5, "1,234" gives
    // 1.234); otherwise commas are grouping ("1,234.5" gives 1234.5). A failure gives 0 with ok
    // false.
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    bool good = false;
    double value = t.toDouble(&good);
    if (!good && t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'))) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        value = t.toDouble(&good);
    }
    if (!good && t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char(','));
        value = t.toDouble(&good);
    }
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

// Number masks are made of digit places ('#' optional, '0' always written), one grouping
// character between places (space or comma) and an optional '.' before the decimal places.
bool isNumberMask(const QString &mask)
{
    const bool digits = mask.contains(QLatin1Char('#')) || mask.contains(QLatin1Char('0'));
    // A mask may group with a space or a comma, not both.
    const bool bothGroupings = mask.contains(QLatin1Char(' ')) && mask.contains(QLatin1Char(','));
    const bool onlyMaskCharacters = std::all_of(mask.cbegin(), mask.cend(), [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(' ') || c == QLatin1Char(',')
            || c == QLatin1Char('.');
    });
    return digits && !bothGroupings && onlyMaskCharacters && mask.count(QLatin1Char('.')) <= 1;
}

QString formatNumber(double value, const QString &mask)
{
    if (mask.isEmpty())
        return numberText(value);
    const int dot = mask.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    const QString fracMask = dot < 0 ? QString() : mask.mid(dot + 1);
    // Every place after the dot counts toward the rounding; only the '0' places are always
    // written. A '0' before the dot forces a written zero integer part.
    const int decimals = int(fracMask.count(QLatin1Char('#')) + fracMask.count(QLatin1Char('0')));
    const int minDecimals = int(fracMask.count(QLatin1Char('0')));
    QChar group;
    for (QChar ch : intMask) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char(',')) {
            group = ch;
            break;
        }
    }
    const bool forcedZero = intMask.contains(QLatin1Char('0'));

    // The value becomes a whole count of its smallest place. For example, 1234.5 with "# ###.00"
    // gives 123450, split into "1234" and "50", then grouped as "1 234.50".
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
    // A value that rounds to zero, with no forced place, shows as an empty cell.
    if (scaled == 0 && !forcedZero && minDecimals == 0)
        return {};
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - decimals);
    QString fracPart = digits.right(decimals);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && !forcedZero && !fracPart.isEmpty())
        intPart.clear();
    if (!group.isNull()) {
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, group);
    }
    QString result = intPart;
    if (!fracPart.isEmpty())
        result += QLatin1Char('.') + fracPart;
    // The sign comes from the unrounded value, so a negative value that rounds to a non-zero
    // amount keeps its minus.
    if (value < 0)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString formatWithMask(const QString &text, const QString &mask)
{
    // Text that does not parse as a number is shown as typed.
    if (mask.isEmpty() || text.isEmpty())
        return text;
    bool ok = false;
    const double value = parseNumber(text, &ok);
    return ok ? formatNumber(value, mask) : text;
}

QString formatDateText(const QString &text)
{
    const QDate date = parseDate(text);
    return date.isValid() ? formatDate(date) : text;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

std::optional<double> numberOfPlainText(QStringView text)
{
    // The grammar numberText writes for values it shows without an exponent; 15 significant
    // digits always come back through a double unchanged.
    const qsizetype n = text.size();
    if (n == 0 || n > 24)
        return std::nullopt;
    char buffer[32];
    qsizetype i = 0;
    if (text[0] == u'-') {
        buffer[0] = '-';
        i = 1;
    }
    const qsizetype intStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        buffer[i] = char(text[i].unicode());
        ++i;
    }
    const qsizetype intDigits = i - intStart;
    // This refuses no integer digits ("-", ".5") and leading zeros ("007"), neither of which
    // numberText writes.
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == u'0'))
        return std::nullopt;
    int significant = text[intStart] == u'0' ? 0 : int(intDigits);
    if (i < n) {
        if (text[i] != u'.')
            return std::nullopt;
        buffer[i] = '.';
        ++i;
        const qsizetype fracStart = i;
        int leadingZeros = 0;
        bool seenDigit = false;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            if (text[i] == u'0' && significant == 0 && !seenDigit)
                ++leadingZeros;
            else
                seenDigit = true;
            buffer[i] = char(text[i].unicode());
            ++i;
        }
        // This refuses a missing fraction ("5.") and a trailing zero ("1.50"), since the 'g'
        // format strips them.
        if (i < n || i == fracStart || text[n - 1] == u'0')
            return std::nullopt;
        if (significant == 0 && leadingZeros > 3) // 0.0000x is written with an exponent
            return std::nullopt;
        // In a pure fraction the leading zeros are not significant: "0.0012" counts 4 digits less
        // 2 zeros, which is 2.
        significant += int(i - fracStart) - (significant == 0 ? leadingZeros : 0);
    } else if (intDigits == 1 && text[intStart] == u'0' && intStart == 1) {
        return std::nullopt; // "-0"
    }
    if (significant > 15)
        return std::nullopt;
    double value = 0.0;
    // The buffer holds one byte per character at the same index, so exactly n bytes must parse.
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
}

QDate dateOfPlainText(QStringView text)
{
    // Only two-digit day, two-digit month and four-digit year are accepted. A year below 1000 is
    // refused, and an impossible day such as 31/02 gives an invalid QDate.
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 3, 6};
    const int lengths[3] = {2, 2, 4};
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < lengths[p]; ++k) {
            const QChar ch = text[starts[p] + k];
            if (ch < u'0' || ch > u'9')
                return {};
            parts[p] = parts[p] * 10 + (ch.unicode() - u'0');
        }
    }
    if (parts[2] < 1000)
        return {};
    return QDate(parts[2], parts[1], parts[0]);
}

QString dateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    date.getDate(&year, &month, &day);
    // Years outside four digits fall back to formatDate. Others are written zero-padded by hand,
    // so 5 March 2024 becomes "05/03/2024".
    if (year < 1000 || year > 9999)
        return formatDate(date);
    QString text(10, Qt::Uninitialized);
    QChar *out = text.data();
    out[0] = QChar(u'0' + day / 10);
    out[1] = QChar(u'0' + day % 10);
    out[2] = u'/';
    out[3] = QChar(u'0' + month / 10);
    out[4] = QChar(u'0' + month % 10);
    out[5] = u'/';
    for (int k = 9; k >= 6; --k, year /= 10)
        out[k] = QChar(u'0' + year % 10);
    return text;
}

SheetValue SheetValue::number(double value)
{
    SheetValue v;
    v.m_kind = Number;
    v.m_number = value;
    return v;
}

SheetValue SheetValue::number(const std::optional<double> &value)
{
    return value ? number(*value) : SheetValue();
}

SheetValue SheetValue::date(const QDate &date)
{
    // An invalid date leaves the value Empty rather than a Date with no day.
    SheetValue v;
    if (date.isValid()) {
        v.m_kind = Date;
        v.m_number = double(date.toJulianDay());
    }
    return v;
}

QString SheetValue::text() const
{
    switch (m_kind) {
    case Empty:
        return {};
    case Text:
        return m_text;
    case Number:
        return numberText(m_number);
    case Date:
        return dateText(date());
    }
    return {};
}

} // namespace qlts
