#include "HoldingGrid.h"

#include "grid/zxSheet.h"
#include "platform/Session.h"

namespace qlts {

namespace {
constexpr int TotalBack = 12632256;
constexpr int ComputedBack = 7593215;

int backOf(const ListColumn &c)
{
    if (c.number)
        return ComputedBack;
    if (c.back != UserColour)
        return c.back;
    const Session::ColourScheme &scheme = Session::current().scheme;
    return scheme.builtIn ? -1 : scheme.endColour;
}
} // namespace

void addListColumns(zxSheet &grid, std::span<const ListColumn> columns)
{
    for (const ListColumn &c : columns) {
        grid.addColumn(QString::fromLatin1(c.key), QString::fromUtf8(c.caption), 5, c.align, -1, c.width, true, 0,
                       c.number ? Session::current().formatSo : QString(), 102, c.type, 0, false, {}, {}, 1, true, true,
                       backOf(c));
    }
}

int addTotalRow(zxSheet &grid, int captionCol)
{
    QFont bold = grid.font();
    bold.setBold(true);
    const int r = grid.addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    grid.setCellText(r, 1, QStringLiteral(" "));
    grid.setCellText(r, captionCol, QStringLiteral("Tổng cộng:"));
    return r;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace qlts
