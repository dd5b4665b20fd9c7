#include "HelperService.h"

#include <QRegularExpression>
#include <QStringList>

namespace qlts {

namespace {

const QString digitWords[] = {
    QStringLiteral("không"), QStringLiteral("một"),  QStringLiteral("hai"), QStringLiteral("ba"),
    QStringLiteral("bốn"),   QStringLiteral("năm"),  QStringLiteral("sáu"), QStringLiteral("bảy"),
    QStringLiteral("tám"),   QStringLiteral("chín"),
};
const QString groupNames[] = {QString(), QStringLiteral("nghìn"), QStringLiteral("triệu")};

// The units digit after "mươi": 1 reads "mốt", 4 "tư", 5 "lăm".
QString unitsAfterTens(int units, int tens)
{
    if (units == 5)
        return QStringLiteral("lăm");
    if (tens >= 2 && units == 1)
        return QStringLiteral("mốt");
    if (tens >= 2 && units == 4)
        return QStringLiteral("tư");
    return digitWords[units];
}

// One group of three digits. A group that follows a higher one is read in full ("không trăm linh
// năm"); the first group of the number only from its first non-zero digit ("năm").
void spellGroup(QStringView group, bool followsHigher, QStringList &words)
{
    const int hundreds = group[0].digitValue();
    const int tens = group[1].digitValue();
    const int units = group[2].digitValue();
    const bool full = followsHigher || hundreds > 0;
    if (full)
        words << digitWords[hundreds] << QStringLiteral("trăm");
    if (tens == 0) {
        if (units == 0)
            return;
        if (full)
            words << QStringLiteral("linh");
        words << digitWords[units];
        return;
    }
    words << (tens == 1 ? QStringLiteral("mười") : digitWords[tens] + QStringLiteral(" mươi"));
    if (units > 0)
        words << unitsAfterTens(units, tens);
}

// Digits without leading zeros (or all zeros in a lower part). Every nine digits make a "tỷ".
void spellDigits(QStringView digits, bool followsHigher, QStringList &words)
{
    if (digits.size() > 9) {
        spellDigits(digits.first(digits.size() - 9), followsHigher, words);
        words << QStringLiteral("tỷ");
        spellDigits(digits.last(9), true, words);
        return;
    }
    const QString padded = digits.toString().rightJustified((digits.size() + 2) / 3 * 3, u'0');
    const int groups = int(padded.size() / 3);
    for (int g = 0; g < groups; ++g) {
        const QStringView group = QStringView(padded).mid(g * 3, 3);
        if (group == u"000")
            continue;
        spellGroup(group, followsHigher, words);
        followsHigher = true;
        const QString &name = groupNames[groups - 1 - g];
        if (!name.isEmpty())
            words << name;
    }
}

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return QLatin1Char('1') + digits;
}

} // namespace

QString HelperService::amountInWords(const QString &number)
{
    QString text = number;
    text.removeIf([](QChar c) { return c.isSpace(); });
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)([0-9]+)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};

    QString digits = match.captured(2);
    const QStringView fraction = match.capturedView(3);
    if (!fraction.isEmpty() && fraction[0] >= u'5')
        digits = incremented(digits);
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);

    QStringList words;
    if (digits == u"0") {
        words << digitWords[0];
    } else {
        if (match.capturedView(1) == u"-")
            words << QStringLiteral("âm");
        spellDigits(digits, false, words);
    }
    words << QStringLiteral("đồng");
    QString spelled = words.join(u' ');
    spelled[0] = spelled[0].toUpper();
    return spelled;
}

} // namespace qlts
