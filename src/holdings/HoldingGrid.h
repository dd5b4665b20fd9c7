#pragma once

#include <QString>
#include <span>

namespace qlts {

class zxSheet;

// The column tables and total rows the holdings and repair lists share.
struct ListColumn {
    const char *key;
    const char *caption;
    int type;
    int align;
    int width;
    bool number = false; // shown with the number mask on the computed colour
    int back = -1; // back colour of the other columns, -1 for the grid's own
};
// The back colour of the columns the user types in: the user's colour scheme, when one is chosen.
inline constexpr int UserColour = -2;
void addListColumns(zxSheet &grid, std::span<const ListColumn> columns);

// Appends the silver, bold total row with "Tổng cộng:" in `captionCol`; gives its row.
int addTotalRow(zxSheet &grid, int captionCol);

QString numberText(double value);

} // namespace qlts
