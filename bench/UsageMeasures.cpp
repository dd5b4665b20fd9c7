// The usage overview of the whole store on the large sample: every holder outside the staff tree
// with the lines it uses now.

#include "Bench.h"

#include "grid/zxSheet.h"
#include "movements/frmSuDung.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QProgressBar>

namespace kybbench {

KYB_BENCH_MEASURE(usageOpenMeasure, "usage-open",
                  "The usage overview of the whole store (in use: held quantities, latest repairs), vs reading its "
                  "lines bare")
{
    qlts::Database &db = context.large();
    QProgressBar bar;
    windowSession(bar);
    // treeMode and nodeId are set after windowSession so that they hold for the window built
    // below; the node id is cleared.
    qlts::Session &s = qlts::Session::current();
    s.treeMode = qlts::TreeMode::Store;
    s.nodeId.clear();

    // Joins assets, lines and vouchers, and keeps only allocated vouchers (isCapPhat = 1) whose
    // Loai is not 0.
    const Timing reference = context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db,
                       QStringLiteral("SELECT * FROM udeVatTu vt INNER JOIN udeCapPhatCT ct ON vt.MaVt = ct.MaVT"
                                      " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID WHERE cp.Loai <> 0"
                                      " AND cp.isCapPhat = 1 ORDER BY cp.Loai, cp.MaDV, ct.MaCN, vt.TenVT"));
    });
    qlts::frmSuDung window;
    int rows = 0;
    int shown = 0;
    const Timing open = context.time(QStringLiteral("frmSuDung load"), [&] {
        window.load();
        rows = window.grid()->rows();
        // Both counts come from the last timed load: rows is every grid row, and shown is whatever
        // shownCount reports.
        shown = window.grid()->shownCount();
    });
    return {
        {QStringLiteral("usage-open (whole store: %1 rows, %2 shown in use)").arg(rows).arg(shown), open, reference}};
}

} // namespace kybbench
