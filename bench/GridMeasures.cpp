// Filling the grid the register window shows with 100 000 register rows.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "platform/Database.h"

#include <QSqlQuery>

namespace kybbench {

namespace {

const int kRows = 100000;

QString registerRows(qlts::Database &db)
{
    return db.dialect().selectFirst(kRows, QStringLiteral("MaVt, TenVT, DVT, SoHieu, MaLoai, SoLuong, GiaGoc, NgayMua, "
                                                          "NgaySD, KhauHao, MaDV FROM udeVatTu ORDER BY ID"));
}

const int kColumns = 11;

} // namespace

KYB_BENCH_MEASURE(gridFillMeasure, "grid-fill", "100 000 register rows into a zxSheet, vs reading them from SQLite alone")
{
    qlts::Database &db = context.large();
    const QString sql = registerRows(db);
    const Timing reference = context.time(QStringLiteral("SQLite read"), [&] {
        auto q = db.query(sql);
        qsizetype chars = 0;
        while (q && q->next()) {
            for (int c = 0; c < kColumns; ++c)
                chars += q->value(c).toString().size();
        }
        keep(double(chars));
    });
    qlts::zxSheet grid;
    grid.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, qlts::SheetAlign::Right, -1, 30, true, 0, {}, 102,
                   qlts::SheetType::Ordinal);
    const char *keys[kColumns] = {"MaVt", "TenVT", "DVT", "SoHieu", "MaLoai", "SoLuong", "GiaGoc", "NgayMua",
                                  "NgaySD", "KhauHao", "MaDV"};
    for (const char *key : keys)
        grid.addColumn(QString::fromLatin1(key), QString::fromLatin1(key));
    int filled = 0;
    const Timing fill = context.time(QStringLiteral("zxSheet"), [&] {
        grid.setRedraw(false);
        grid.clear();
        auto q = db.query(sql);
        while (q && q->next()) {
            const int row = grid.addRow(-1, q->value(0).toString());
            for (int c = 0; c < kColumns; ++c)
                grid.setCellText(row, c + 2, q->value(c).toString());
        }
        grid.setRedraw(true);
        filled = grid.rows();
    });
    return {{QStringLiteral("grid-fill (%1 rows)").arg(filled), fill, reference}};
}

} // namespace kybbench
