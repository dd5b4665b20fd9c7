/*
 * Builds, types and fills the register grid for the benchmarks, and reads the same rows bare for
 * comparison. addRegisterColumns must come first, because typeRegisterColumns finds columns by
 * key. The column types must also be set before fillRegisterGrid, which reads them once to choose
 * how each field is stored. registerStatement selects the fields in kFields order, the order both
 * fillRegisterGrid and readRegisterRows rely on.
 */
#include "RegisterGrid.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>

namespace kybbench {

namespace {

// With the ordinal, the 19 columns of the register list.
const char *const kFields[] = {"MaVt",    "TenVT",  "DVT",     "SoHieu", "MaLoai",  "SoLuong",
                               "GiaGoc",  "NamSx",  "DacTinh", "XuatXu", "NgayMua", "NgaySD",
                               "KhauHao", "NgayHH", "DonViCC", "NgayBH", "GhiChu",  "MaDV"};
// 18 fields; together with the ordinal column they make the 19 columns.
const int kFieldCount = int(std::size(kFields));

} // namespace

void addRegisterColumns(qlts::zxSheet &grid)
{
    grid.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, qlts::SheetAlign::Right, -1, 30, true, 0, {}, 102,
                   qlts::SheetType::Ordinal);
    for (const char *field : kFields)
        grid.addColumn(QString::fromLatin1(field), QString::fromLatin1(field));
}

void typeRegisterColumns(qlts::zxSheet &grid)
{
    // Quantity and price become numbers with the number mask. KhauHao becomes a number with no
    // mask.
    for (const char *key : {"SoLuong", "GiaGoc"}) {
        grid.setColumnType(grid.columnIndex(QLatin1String(key)), qlts::SheetType::Number);
        grid.setColumnMask(grid.columnIndex(QLatin1String(key)), qlts::NumberMask);
    }
    grid.setColumnType(grid.columnIndex(QStringLiteral("KhauHao")), qlts::SheetType::Number);
    for (const char *key : {"NgayMua", "NgaySD", "NgayHH", "NgayBH"})
        grid.setColumnType(grid.columnIndex(QLatin1String(key)), qlts::SheetType::Date);
}

QString registerStatement(qlts::Database &db, int limit, const QString &where)
{
    // The select list is kFields itself, so query column c matches field c.
    QString rest = QStringList(std::begin(kFields), std::end(kFields)).join(QStringLiteral(", "))
        + QStringLiteral(" FROM udeVatTu");
    if (!where.isEmpty())
        rest += QStringLiteral(" WHERE ") + where;
    // Any `where` goes before ORDER BY ID, and selectFirst caps the result at `limit` rows.
    return db.dialect().selectFirst(limit, rest + QStringLiteral(" ORDER BY ID"));
}

int fillRegisterGrid(qlts::zxSheet &grid, qlts::Database &db, const QString &sql, const QVariantList &params)
{
    // Each field as its column keeps it: numbers and dates as values where the column is typed,
    // as the register's row mapping writes them, else the text.
    std::vector<int> types(kFieldCount);
    // Field c sits in grid column c + 2, so its type is read from there, once before any row is
    // added.
    for (int c = 0; c < kFieldCount; ++c)
        types[size_t(c)] = grid.columnType(c + 2);
    grid.setRedraw(false);
    grid.clear();
    auto q = db.query(sql, params);
    while (q && q->next()) {
        const QString code = q->value(0).toString();
        const int row = grid.addRow(-1, code);
        // The code, field 0, is always written as text: it is both the row key and the content of
        // column 2.
        grid.setCellText(row, 2, code);
        for (int c = 1; c < kFieldCount; ++c) {
            const QVariant value = q->value(c);
            switch (types[size_t(c)]) {
            case qlts::SheetType::Number:
                // A null number becomes an empty value rather than 0.
                grid.setCellValue(row, c + 2,
                                  value.isNull() ? qlts::SheetValue() : qlts::SheetValue::number(value.toDouble()));
                break;
            case qlts::SheetType::Date:
                grid.setCellValue(row, c + 2, qlts::SheetValue::date(qlts::storedDate(value)));
                break;
            default:
                grid.setCellText(row, c + 2, value.toString());
            }
        }
    }
    grid.setRedraw(true);
    return grid.rows();
}

// Reads every field of each row as text and returns the total characters, so 2 rows of 18
// three-character fields give 108. The statement must select at least kFieldCount columns, as
// registerStatement does.
qsizetype readRegisterRows(qlts::Database &db, const QString &sql, const QVariantList &params)
{
    auto q = db.query(sql, params);
    qsizetype chars = 0;
    while (q && q->next()) {
        for (int c = 0; c < kFieldCount; ++c)
            chars += q->value(c).toString().size();
    }
    return chars;
}

} // namespace kybbench
