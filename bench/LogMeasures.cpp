// The activity-log viewer on a log of 200 000 rows: opening its busiest day (5 000 lines).

#include "Bench.h"

#include "admin/udeGiamSat.h"
#include "data/ActivityLog.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "platform/Database.h"

#include <QProgressBar>

namespace kybbench {

namespace {

// Total rows the log is grown to.
constexpr int kLogRows = 200000;
// Rows placed on kBusyDay, which is the day the viewer opens.
constexpr int kDayRows = 5000;
const QDate kBusyDay(2026, 12, 1); // after the sample's last voucher: no other line falls on it

// The sample's log grown to kLogRows rows, kDayRows of them on kBusyDay, once per cached sample.
void growLog(qlts::Database &db)
{
    // The LIKE pattern is the first ten characters of the day's midnight timestamp followed by
    // '%', so it matches every line stamped on that day.
    const QString day = qlts::logTimestamp(QDateTime(kBusyDay, QTime(0, 0))).left(10) + QLatin1Char('%');
    auto onDay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeGiamSat WHERE Ngay LIKE ?"), {day});
    auto all = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeGiamSat"));
    if (!onDay || !all)
        fail(QStringLiteral("udeGiamSat: không đọc được nhật ký"));
    // The log is left alone once both targets are met. A cached sample is therefore grown only
    // once.
    if (onDay->toInt() >= kDayRows && all->toInt() >= kLogRows)
        return;
    const QStringList users{QStringLiteral("ADMIN"), QStringLiteral("KETOAN"), QStringLiteral("THUKHO")};
    const QString insert = QStringLiteral("INSERT INTO udeGiamSat (Ngay, NoiDung, NguoiDung) VALUES (?, ?, ?)");
    const qlts::Status s = db.transaction([&]() -> qlts::Status {
        // Adds only the busy-day lines still missing, 7 s apart from 07:00, with the three users
        // in turn. The 5 000th line falls at 07:00 plus 34 993 s, that is 16:43:13, still on the
        // same day.
        for (int i = onDay->toInt(); i < kDayRows; ++i) {
            const QDateTime at(kBusyDay, QTime(7, 0).addSecs(i * 7));
            // The first failed insert returns its error from the transaction, which ends the loop.
            // fail then reports it below.
            if (auto r = db.exec(insert,
                                 {qlts::logTimestamp(at), QStringLiteral("Danh sách kho -> Đọc danh sách kho"),
                                  users[i % users.size()]});
                !r)
                return r.error();
        }
        // The rest spread over the two years before, a few hundred lines a day.
        const int missing = kLogRows - all->toInt() - std::max(0, kDayRows - onDay->toInt());
        for (int i = 0; i < missing; ++i) {
            // Line i goes i % 700 + 1 days before kBusyDay, at 07:00 plus (i / 700) seconds. So
            // 183 000 lines give about 261 lines a day, one second apart.
            const QDateTime at(kBusyDay.addDays(-1 - i % 700), QTime(7, 0).addSecs((i / 700) % 36000));
            if (auto r = db.exec(insert,
                                 {qlts::logTimestamp(at), QStringLiteral("Tài sản được cấp -> Đọc danh sách"),
                                  users[i % users.size()]});
                !r)
                return r.error();
        }
        return {};
    });
    if (!s)
        fail(s.error().line(QStringLiteral("udeGiamSat")));
}

} // namespace

KYB_BENCH_MEASURE(logDayMeasure, "log-day",
                  "The activity-log viewer opening a day of 5 000 lines in a log of 200 000, vs reading them bare")
{
    qlts::Database &db = context.large();
    growLog(db);
    QProgressBar bar;
    windowSession(bar);
    // The same ten-character day prefix as in growLog: the viewer's date box gets it as text, and
    // the bare read adds '%'.
    const QString day = qlts::logTimestamp(QDateTime(kBusyDay, QTime(0, 0))).left(10);
    const Timing reference = context.time(QStringLiteral("bare SQL read"), [&] {
        readEveryField(db, QStringLiteral("SELECT ID, Ngay, NoiDung, NguoiDung FROM udeGiamSat WHERE Ngay LIKE ?"),
                       {day + QLatin1Char('%')});
    });
    qlts::udeGiamSat window;
    window.dateBox()->setDateText(day);
    int shown = 0;
    // Each run reloads the window for the day. shown keeps the grid's row count from the last
    // load.
    const Timing open = context.time(QStringLiteral("udeGiamSat load"), [&] {
        window.load();
        shown = window.grid()->rows();
    });
    // Counted after growing, so the name gives the log's actual size.
    const int logRows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeGiamSat")).value().toInt();
    return {{QStringLiteral("log-day (%1 lines of a %2-row log)").arg(shown).arg(logRows), open, reference}};
}

} // namespace kybbench
