#include "Dates.h"

#include <QVariant>

namespace qlts {

namespace {

constexpr int EarliestTypedYear = 1753;

// Reads `count` digits from `pos` on; false when one of them is not an ASCII digit.
bool fixedDigits(QStringView t, qsizetype pos, int count, int *out)
{
    if (pos + count > t.size())
        return false;
    int v = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
}

// Reads one to `most` digits from `*pos` on and moves past them; false when there is none.
bool someDigits(QStringView t, qsizetype *pos, int most, int *out, int *count)
{
    int v = 0;
    int n = 0;
    while (*pos < t.size() && n < most) {
        const char16_t c = t[*pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
        ++n;
        ++*pos;
    }
    *out = v;
    *count = n;
    return n > 0;
}

bool isTypedSeparator(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.';
}

bool looksStored(QStringView t)
{
    return t.size() >= 10 && t[4] == u'-' && t[7] == u'-';
}

// The stored form's date and time (midnight when there is none); false when it is not that form or
// no real day and time.
bool readStored(QStringView text, QDate *date, QTime *time)
{
    const QStringView t = text.trimmed();
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!looksStored(t) || !fixedDigits(t, 0, 4, &y) || !fixedDigits(t, 5, 2, &mo) || !fixedDigits(t, 8, 2, &d))
        return false;
    if (t.size() > 10) {
        if (t[10] != u' ' && t[10] != u'T')
            return false;
        if (!fixedDigits(t, 11, 2, &h) || t.size() < 16 || t[13] != u':' || !fixedDigits(t, 14, 2, &mi))
            return false;
        if (t.size() > 16 && t[16] == u':' && !fixedDigits(t, 17, 2, &s))
            return false;
    }
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, s);
    return date->isValid() && time->isValid();
}

// The text of a value that holds text, without copying it.
QString textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? *static_cast<const QString *>(value.constData()) : value.toString();
}

} // namespace

QDateTime parseStoredDateTime(QStringView text)
{
    QDate date;
    QTime time;
    return readStored(text, &date, &time) ? QDateTime(date, time) : QDateTime();
}

QDate parseStoredDate(QStringView text)
{
    QDate date;
    QTime time;
    return readStored(text, &date, &time) ? date : QDate();
}

QDateTime storedDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        return parseStoredDateTime(textOf(value));
    }
}

// Without a QDateTime on the way: making one consults the time zone, which costs more than all the
// reading of a long list.
QDate storedDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QDate:
        return value.toDate();
    default:
        return parseStoredDate(textOf(value));
    }
}

QDate parseTypedDate(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    int d, mo, y, n;
    if (!someDigits(t, &pos, 2, &d, &n) || pos >= t.size() || !isTypedSeparator(t[pos]))
        return {};
    const QChar separator = t[pos++];
    if (!someDigits(t, &pos, 2, &mo, &n) || pos >= t.size() || t[pos] != separator)
        return {};
    ++pos;
    if (!someDigits(t, &pos, 4, &y, &n) || pos != t.size() || (n != 2 && n != 4))
        return {};
    if (n == 2)
        y += y < 50 ? 2000 : 1900;
    if (y < EarliestTypedYear)
        return {};
    return QDate(y, mo, d); // invalid for a day that does not exist
}

QDate parseDate(QStringView text)
{
    const QStringView t = text.trimmed();
    return looksStored(t) ? parseStoredDate(t) : parseTypedDate(t);
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString notADateMessage(const QString &where, const QString &text)
{
    const QString quoted = QStringLiteral("<<") + text + QStringLiteral(">> không phải là ngày (ngày/tháng/năm)");
    return where.isEmpty() ? quoted : where + QStringLiteral(": ") + quoted;
}

} // namespace qlts
