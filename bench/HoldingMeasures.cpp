// The holdings window on the large sample: the holder with the most voucher lines opened on "Đang
// sử dụng", against reading the same lines bare.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "holdings/HoldingStore.h"
#include "holdings/frmThietBi.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QProgressBar>
#include <QSqlQuery>

namespace kybbench {

namespace {

struct Holder {
    QString code;
    int kind = 0;
    int lines = 0;
};

// The holder (voucher MaDV) of the staff tree with the most voucher lines.
Holder busiestHolder(qlts::Database &db)
{
    // Only vouchers with Loai 0 are counted, and issued or not, so `lines` can be more than the
    // issued lines the reference reads.
    auto q = db.query(QStringLiteral("SELECT cp.MaDV, count(*) AS n FROM udeCapPhatCT ct"
                                     " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                     " WHERE cp.Loai = 0 GROUP BY cp.MaDV ORDER BY n DESC"));
    if (q && q->next())
        return {q->value(0).toString(), 0, q->value(1).toInt()};
    // An empty sample gives an empty code and 0 lines.
    return {};
}

} // namespace

KYB_BENCH_MEASURE(holdingsOpenMeasure, "holdings-open",
                  "The holdings window of the busiest unit (in use: held quantities, latest repairs), vs "
                  "reading its lines bare")
{
    qlts::Database &db = context.large();
    const Holder holder = busiestHolder(db);
    QProgressBar bar;
    windowSession(bar);
    qlts::Session &s = qlts::Session::current();
    s.treeMode = qlts::TreeMode::Staff;
    s.nodeId = holder.code;
    s.nodeName = QStringLiteral("Đơn vị ") + holder.code;

    const Timing reference = context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db,
                       QStringLiteral("SELECT * FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                      " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt WHERE cp.MaDV = ?"
                                      " AND cp.isCapPhat = 1 ORDER BY ct.MaCN, vt.TenVT"),
                       {holder.code});
    });
    // One window serves every run; each run only calls load() again, without showing or painting,
    // so only the load is timed.
    qlts::frmThietBi window;
    window.setVmaLop(holder.code);
    int shown = 0;
    const Timing open = context.time(QStringLiteral("frmThietBi load"), [&] {
        window.load();
        shown = window.grid()->shownCount();
    });
    // One shown row is left out of "rows in use".
    return {{QStringLiteral("holdings-open (busiest unit, %1 lines, %2 rows in use)").arg(holder.lines).arg(shown - 1),
             open, reference}};
}

} // namespace kybbench
