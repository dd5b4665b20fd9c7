/*
 * Builds a register fixture from a sample database. largestBranch picks the store branch with the
 * most top-level assets. fillRegister writes that branch's assets into a SheetData. It first reads
 * the udeTieuThuc code list into a lookup, then walks the branch's assets in ID order and writes
 * one grid row per asset. Each row's amount is added to a running total that goes into a bold last
 * row, which setKeepLastRow pins in place.
 */
#pragma once

#include "grid/SheetData.h"
#include "platform/Database.h"
#include "platform/HelperService.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

namespace qlts::test {

// The store branch of a sample school that keeps the most assets (components not counted).
inline QString largestBranch(Database &db)
{
    // Rows with a non-empty MaCT are left out, so components are not counted; sorting by count
    // descending puts the busiest branch first, and ties come back in whatever order the database
    // gives.
    auto q = db.query(QStringLiteral("SELECT MaDV, count(*) AS n FROM udeVatTu WHERE (MaCT IS NULL OR len(MaCT) = 0) "
                                     "GROUP BY MaDV ORDER BY n DESC"));
    // An empty QString comes back when the query fails or no top-level asset exists.
    return q && q->next() ? q->value(0).toString() : QString();
}

// The asset register of a store branch as the register window lists it: its 19 columns with their
// captions, widths and types, one row per asset (list codes shown by name, dates as dd/mm/yyyy,
// the amount computed) and the grey total row that the grid keeps last.
inline int fillRegister(SheetData &g, Database &db, const QString &branch)
{
    // type and align hold SheetType and SheetAlign values; width is passed to addColumn unchanged.
    struct Column {
        const char *key, *caption;
        int type, align, width;
    };
    // Entry i here becomes grid column i+1, and the texts array below fills from grid column 2 on,
    // so adding or moving an entry here must be matched there.
    static const Column columns[] = {
        {"tt1", "TT", SheetType::Ordinal, SheetAlign::Center, 40},
        {"MaVt", "Mã ", SheetType::Text, SheetAlign::Center, 80},
        {"TenVT", "Tên tài sản", SheetType::Text, SheetAlign::Left, 220},
        {"DVT", "ĐVT", SheetType::List, SheetAlign::Center, 60},
        {"SoHieu", "Số hiệu", SheetType::Text, SheetAlign::Left, 90},
        {"MaLoai", "Tên loại", SheetType::List, SheetAlign::Left, 130},
        {"SoLuong", "Số lượng", SheetType::Number, SheetAlign::Right, 70},
        {"GiaGoc", "Đơn Giá gốc", SheetType::Number, SheetAlign::Right, 100},
        {"TT", "Thành tiền", SheetType::ReadOnlyNumber, SheetAlign::Right, 110},
        {"Namsx", "Năm sản xuất", SheetType::Text, SheetAlign::Left, 70},
        {"DacTinh", "Đặc tính kỹ thuật", SheetType::Text, SheetAlign::Left, 150},
        {"XuatXu", "Xuất xứ", SheetType::Text, SheetAlign::Left, 90},
        {"NgayMua", "Ngày mua", SheetType::Date, SheetAlign::Center, 85},
        {"NgaySD", "Ngày sử dụng", SheetType::Date, SheetAlign::Center, 85},
        {"KhauHao", "% Khấu hao/Tháng", SheetType::Number, SheetAlign::Center, 80},
        {"NgayHH", "Ngày hết hạng", SheetType::Date, SheetAlign::Center, 85},
        {"DonViCC", "Đơn vị cung cấp", SheetType::Text, SheetAlign::Left, 140},
        {"NgayBH", "Ngày bảo hành", SheetType::Date, SheetAlign::Center, 85},
        {"Ghichu", "Ghi chú", SheetType::Text, SheetAlign::Left, 150},
    };
    // The layout name is udeKho with the branch appended, so branch K01 gives udeKhoK01.
    g.layoutName = QStringLiteral("udeKho") + branch;
    g.title = QStringLiteral("DANH SÁCH TÀI SẢN TRONG KHO");
    for (const Column &c : columns) {
        // Number and read-only number columns get NumberMask, except KhauHao; every other column
        // gets an empty mask.
        const bool masked = c.type == SheetType::Number || c.type == SheetType::ReadOnlyNumber;
        g.addColumn(QString::fromLatin1(c.key), QString::fromUtf8(c.caption), 5, c.align, -1, c.width, true, 0,
                    masked && QLatin1String(c.key) != QLatin1String("KhauHao") ? NumberMask : QString(), 102, c.type);
    }
    // Codes are keyed upper-cased so DVT and MaLoai match whatever their letter case; an unknown
    // code gives an empty name, and a repeated code keeps the last name read.
    QHash<QString, QString> criteria;
    for (auto q = db.query(QStringLiteral("SELECT ma, ten FROM udeTieuThuc")); q && q->next();)
        criteria.insert(q->value(0).toString().toUpper(), q->value(1).toString());
    auto q =
        db.query(QStringLiteral("SELECT MaVt, TenVT, DVT, SoHieu, MaLoai, SoLuong, GiaGoc, NamSx, DacTinh, XuatXu, "
                                "NgayMua, NgaySD, KhauHao, NgayHH, DonViCC, NgayBH, GhiChu FROM udeVatTu "
                                "WHERE MaDV = ? AND (MaCT IS NULL OR len(MaCT) = 0) ORDER BY ID"),
                 {branch});
    // Null values become empty cells; others print with up to 15 significant digits, so 7500000.0
    // prints as 7500000.
    auto number = [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15); };
    // A null date stays empty rather than formatting an invalid QDate.
    auto date = [](const QVariant &v) { return v.isNull() ? QString() : HelperService::formatDate(v.toDate()); };
    qint64 total = 0;
    int count = 0;
    while (q && q->next()) {
        // The row is keyed by the asset code, and count is pre-incremented so the first asset is
        // numbered 1.
        const int r = g.addRow(-1, q->value(0).toString(), ++count);
        g.setCellText(r, 1, QString::number(count));
        // Indices follow the SELECT list: 5 is SoLuong and 6 is GiaGoc, so the eighth text is the
        // TT amount; a null quantity or price counts as 0 there.
        const QString texts[] = {q->value(0).toString(),
                                 q->value(1).toString(),
                                 criteria.value(q->value(2).toString().toUpper()),
                                 q->value(3).toString(),
                                 criteria.value(q->value(4).toString().toUpper()),
                                 number(q->value(5)),
                                 number(q->value(6)),
                                 number(q->value(5).toDouble() * q->value(6).toDouble()),
                                 q->value(7).toString(),
                                 q->value(8).toString(),
                                 q->value(9).toString(),
                                 date(q->value(10)),
                                 date(q->value(11)),
                                 number(q->value(12)),
                                 date(q->value(13)),
                                 q->value(14).toString(),
                                 date(q->value(15)),
                                 q->value(16).toString()};
        // texts[c] goes to grid column c+2, just after the ordinal column.
        for (int c = 0; c < int(std::size(texts)); ++c)
            g.setCellText(r, c + 2, texts[c]);
        // The cast truncates each product toward zero before adding, e.g. 3 × 1.5 = 4.5 adds 4.
        total += qint64(q->value(5).toDouble() * q->value(6).toDouble());
    }
    QFont bold;
    bold.setBold(true);
    // Added after every asset so it is the grid's last row; setKeepLastRow below holds it there.
    const int last = g.addRow(-1, {}, 0, true, -1, 12632256, -1, bold);
    g.setCellText(last, 1, QStringLiteral(" "));
    // Column 3 is TenVT and column 9 is TT, so the caption sits under the names and the total
    // under the amounts.
    g.setCellText(last, 3, QStringLiteral("Tổng cộng:"));
    g.setCellText(last, 9, QString::number(total));
    g.setKeepLastRow(true);
    // The count of asset rows, without the total row.
    return count;
}

} // namespace qlts::test
