/*
 * Blank or all-space text gives no number; other text goes through parseNumber.
 */
#include "RowMapping.h"

#include "SheetData.h"

namespace qlts {

std::optional<double> mappedOptionalNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseNumber(text);
}

} // namespace qlts
