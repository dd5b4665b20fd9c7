#pragma once

#include "DisposalStore.h"
#include "grid/SheetData.h"
#include "grid/zxModSheet.h"

namespace qlts {

class zxSheet;

// What the disposal voucher's lines grid and the disposal list's line view share: the eight
// columns of a line (code to reason), how a line fills them and the total row.

// clang-format off
inline constexpr int DisposalEditableBack = 7593215;
inline constexpr ColumnSpec DisposalLineColumns[] = {
    {.key = "MaVt", .caption = "Mã ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 80},
    {.key = "TenVT", .caption = "Tên tài sản", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 220},
    {.key = "DVT", .caption = "ĐVT", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 50},
    {.key = "TinhTrang", .caption = "Tình trạng", .type = SheetType::List, .align = SheetAlign::Center, .width = 90, .back = DisposalEditableBack},
    {.key = "SoLuong", .caption = "Số lượng", .type = SheetType::Number, .align = SheetAlign::Right, .width = 65, .kind = ValueKind::Integer, .back = DisposalEditableBack},
    {.key = "DonGia", .caption = "Đơn giá", .type = SheetType::Number, .align = SheetAlign::Right, .width = 90, .kind = ValueKind::Amount, .back = DisposalEditableBack},
    {.key = "ThanhTien", .caption = "Thành tiền", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 100, .kind = ValueKind::Amount},
    {.key = "Lydo", .caption = "Lý do", .type = SheetType::Text, .align = SheetAlign::Left, .width = 160, .back = DisposalEditableBack},
};
// clang-format on

// Offsets of the line columns from the first of them.
enum DisposalLineColumn {
    LineCode,
    LineName,
    LineUnit,
    LineCondition,
    LineQuantity,
    LinePrice,
    LineAmount,
    LineReason
};

// Fills the line columns of row `row`, the first of them at `firstCol`.
void showDisposalLine(zxSheet &grid, int row, int firstCol, const DisposalLine &line);
// The amount column from the quantity and price columns.
void computeDisposalAmount(zxSheet &grid, int row, int firstCol);

// Appends the silver, bold total row: `caption` in column `captionCol` and, in `sumCol`, the sum
// of that column over the rows above it. Gives its row.
int addDisposalTotalRow(zxSheet &grid, int captionCol, int sumCol);

QString disposalNumberText(double value);

} // namespace qlts
