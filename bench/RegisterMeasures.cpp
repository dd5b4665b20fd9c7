// The asset register window on the large sample: opening the biggest store branch and the biggest
// category, and the monthly-rate command over every row, against reading the same rows bare.

#include "Bench.h"

#include "assets/frmKho.h"
#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

#include <QProgressBar>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kybbench {

namespace {

// The view code (a branch id or a category code) with the most top-level assets, and their count.
std::pair<QString, int> biggest(qlts::Database &db, const QString &field)
{
    auto q = db.query(QStringLiteral("SELECT ") + field
                      + QStringLiteral(", count(*) AS n FROM udeVatTu "
                                       "WHERE (MaCT IS NULL OR len(MaCT) = 0) GROUP BY ")
                      + field + QStringLiteral(" ORDER BY n DESC"));
    if (q && q->next())
        return {q->value(0).toString(), q->value(1).toInt()};
    return {};
}

// Every field of the view's rows read as text, nothing kept.
Timing bareRead(Context &context, qlts::Database &db, const QString &field, const QString &code)
{
    const QString sql = QStringLiteral("SELECT * FROM udeVatTu WHERE ") + field
        + QStringLiteral(" = ? AND (MaCT IS NULL OR len(MaCT) = 0) ORDER BY TenVT");
    return context.time(QStringLiteral("bare SQL read"), [&] { readEveryField(db, sql, {code}); });
}

// What the program has when the main window is up: the administrator in the store tree, with the
// status-bar progress of the on-screen message service.
void actAsTheProgram(QProgressBar &bar)
{
    windowSession(bar);
    qlts::Session::current().treeMode = qlts::TreeMode::Store;
}

// A branch of 20 000 assets: the first 20 000 top-level assets moved into a branch of their own
// inside a transaction that is rolled back afterwards, so the cached school stays as it was.
Figure twentyThousandBranch(Context &context, qlts::Database &db)
{
    const QString code = QStringLiteral("99999");
    Figure figure;
    (void)db.transaction([&]() -> qlts::Status {
        const QString firstAssets = db.dialect().selectFirst(
            20000, QStringLiteral("ID FROM udeVatTu WHERE MaCT IS NULL OR len(MaCT) = 0 ORDER BY ID"));
        auto moved = db.exec(
            QStringLiteral("UPDATE udeVatTu SET MaDV = ? WHERE ID IN (") + firstAssets + QStringLiteral(")"), {code});
        if (!moved)
            return moved.error();
        const int count = biggest(db, QStringLiteral("MaDV")).second;
        const Timing reference = bareRead(context, db, QStringLiteral("MaDV"), code);
        qlts::frmKho window;
        window.setVmaDV(code);
        const Timing open = context.time(QStringLiteral("frmKho load"), [&] { window.load(); });
        figure = {QStringLiteral("register-open (a branch of %1 assets)").arg(count), open, reference};
        return qlts::Error{QStringLiteral("rolled back on purpose"), QStringLiteral("0")};
    });
    return figure;
}

} // namespace

KYB_BENCH_MEASURE(registerOpenMeasure, "register-open",
                  "frmKho opening the biggest store branch and category, and its monthly-rate command, vs a bare read")
{
    qlts::Database &db = context.large();
    QProgressBar bar;
    actAsTheProgram(bar);
    QList<Figure> figures;
    for (const auto &[field, what] : {std::pair{QStringLiteral("MaDV"), QStringLiteral("branch")},
                                      std::pair{QStringLiteral("MaLoai"), QStringLiteral("category")}}) {
        const auto [code, count] = biggest(db, field);
        const Timing reference = bareRead(context, db, field, code);
        qlts::frmKho window;
        window.setVmaDV(code);
        const Timing open = context.time(QStringLiteral("frmKho load"), [&] { window.load(); });
        figures.append(
            {QStringLiteral("register-open (%1 %2, %3 assets)").arg(what, code).arg(count), open, reference});
        if (field == QLatin1String("MaDV")) {
            const Timing rates = context.time(QStringLiteral("tinh"), [&] {
                window.doToolBar(QStringLiteral("tinh"), false);
                keep(window.grid()->rows());
            });
            figures.append({QStringLiteral("register-rates (\"tinh\" over %1 rows)").arg(count), rates, reference});
        }
    }
    figures.append(twentyThousandBranch(context, db));
    return figures;
}

} // namespace kybbench
