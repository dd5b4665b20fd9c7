#include "RowMapping.h"

#include "SheetData.h"
#include "platform/Dates.h"

namespace qlts {

QString mappedNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString mappedNumberText(const std::optional<double> &value)
{
    return value ? mappedNumberText(*value) : QString();
}

std::optional<double> mappedOptionalNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseNumber(text);
}

QString mappedDateText(const QDate &date)
{
    return formatDate(date);
}

} // namespace qlts
