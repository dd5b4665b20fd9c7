#include "RowMapping.h"

#include "SheetData.h"
#include "platform/Dates.h"

namespace qlts {

QString mappedNumberText(double value)
{
    return numberText(value);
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
    return dateText(date);
}

} // namespace qlts
