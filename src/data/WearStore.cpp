#include "WearStore.h"

#include "ActivityLog.h"
#include "AnnualWear.h"
#include "SampleData.h"
#include "platform/Access.h"
#include "platform/Collation.h"
#include "platform/Database.h"
#include "platform/RowCursor.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace qlts {

namespace {

// The earliest year a ledger can be closed for, and the latest: the current one.
constexpr int FirstWearYear = 1990;

struct ClassRow {
    int fromYear = 0;
    int life = 0;
    double rate = 0;
    QString name;
};

// A class's rows, oldest "from" year first.
using ClassHistory = QList<ClassRow>;

// The row of a class that applies to `year`: the one of the latest "from" year not after it, or
// the earliest row when every row starts later.
const ClassRow &rowFor(const ClassHistory &history, int year)
{
    const ClassRow *out = &history.first();
    for (const ClassRow &row : history) {
        if (row.fromYear <= year)
            out = &row;
    }
    return *out;
}

// Every class's rows by code.
Result<QHash<QString, ClassHistory>> readClassHistories(Database &db)
{
    auto rows = db.cursor(QStringLiteral("SELECT Ma, TuNam, SoNam, TyLe, Ten FROM udeLoaiTSCD ORDER BY Ma, TuNam"));
    if (!rows)
        return rows.error();
    QHash<QString, ClassHistory> out;
    RowCursor &q = rows.value();
    while (q.next())
        out[q.text(0).trimmed().toUpper()].append({int(q.integer(1)), int(q.integer(2)), q.number(3), q.text(4)});
    if (Status s = q.status(); !s)
        return s.error();
    return out;
}

// Whether the class's life or rate for the transition year differs from the year before's: the
// accountant keeps the 2023 table's figures as rows from an earlier year beside the new ones
// (Điều 18.1).
bool changedInTransition(const ClassHistory &history)
{
    const ClassRow &before = rowFor(history, WearTransitionYear - 1);
    const ClassRow &after = rowFor(history, WearTransitionYear);
    return before.life != after.life || std::abs(before.rate - after.rate) > 1e-9;
}

// The asset worn with the class row that applies to `year`; through the transition, with what was
// accumulated at 31/12/2025.
WearAsset assetInYear(WearAsset a, const ClassHistory &history, int year, bool changed, double accumulatedAt2025)
{
    const ClassRow &row = rowFor(history, year);
    a.lifeYears = row.life;
    a.ratePercent = row.rate;
    a.changedIn2026 = changed && year >= WearTransitionYear;
    a.accumulatedAt2025 = accumulatedAt2025;
    return a;
}

// The accumulated wear at 31/12 of `lastYear` as the rules would have worn the asset year by year,
// each year with its class row; `at2025` gets the accumulated wear at 31/12/2025 on the way. A
// broken asset is taken to have been in use those years: the mark says nothing of when it broke.
double wornThrough(WearAsset a, const ClassHistory &history, int lastYear, bool changed, double &at2025)
{
    a.broken = false;
    double accumulated = 0;
    at2025 = 0;
    for (int y = a.firstYear; a.firstYear > 0 && y <= lastYear; ++y) {
        if (y == WearTransitionYear)
            at2025 = accumulated;
        accumulated = wearOfYear(assetInYear(a, history, y, changed, at2025), y, accumulated).accumulated;
    }
    if (lastYear < WearTransitionYear)
        at2025 = accumulated;
    return accumulated;
}

// The year the wear of an asset starts: the year it was put in use (else bought), or the year
// after when the first year is not counted in full.
int firstWearYear(const QDate &bought, const QDate &inUse, bool fullFirstYear)
{
    const QDate start = inUse.isValid() ? inUse : bought;
    if (!start.isValid())
        return 0;
    return start.year() + (fullFirstYear ? 0 : 1);
}

Error closedMessage(const QString &text)
{
    return Error{text, QStringLiteral("-1")};
}

// The setting read from this connection, so that a seat closing on a connection of its own needs
// no other.
Result<bool> fullFirstYear(Database &db)
{
    auto value = db.scalar(QStringLiteral("SELECT VarValue FROM Config WHERE VarName = ?"),
                           {QString::fromLatin1(FullFirstYearKey)});
    if (!value)
        return value.error();
    return value.value().toString().trimmed() != QLatin1String("0");
}

} // namespace

Status insertWearClasses(Database &db)
{
    BulkInsert rows(db, QStringLiteral("udeLoaiTSCD"),
                    {QStringLiteral("Ma"), QStringLiteral("Ten"), QStringLiteral("SoNam"), QStringLiteral("TyLe"),
                     QStringLiteral("TuNam"), QStringLiteral("NguonGoc")});
    for (const WearClass &c : seedWearClasses())
        rows.add({c.code, c.name, c.lifeYears, c.ratePercent, c.fromYear, c.source});
    return rows.finish();
}

Result<QMap<QString, QString>> wearClassTexts(Database &db)
{
    auto classes = readClassHistories(db);
    if (!classes)
        return classes.error();
    const int thisYear = QDate::currentDate().year();
    QMap<QString, QString> out;
    for (auto it = classes->cbegin(); it != classes->cend(); ++it)
        out.insert(it.key(), wearClassText(it.key(), rowFor(it.value(), thisYear).name));
    return out;
}

QString wearClassText(const QString &code, const QString &name)
{
    if (code.isEmpty())
        return {};
    return name.isEmpty() ? code : code + QStringLiteral(" - ") + name;
}

Result<QStringList> unknownWearClasses(Database &db, const QStringList &codes)
{
    // The rows of the named classes are taken first, as a class's delete takes them: a save and a
    // delete of the same class on two seats follow one another, so the delete sees what the save
    // wrote or the save sees the class gone.
    QVariantList named;
    for (const QString &code : codes) {
        const QString key = code.trimmed().toUpper();
        if (!key.isEmpty() && !named.contains(key))
            named << key;
    }
    if (named.isEmpty())
        return QStringList();
    if (auto taken = db.exec(QStringLiteral("UPDATE udeLoaiTSCD SET Ma = Ma WHERE Ma IN ")
                                 + Database::placeholders(int(named.size())),
                             named);
        !taken)
        return taken.error();
    auto classes = readClassHistories(db);
    if (!classes)
        return classes.error();
    QStringList unknown;
    for (const QString &code : codes) {
        const QString key = code.trimmed().toUpper();
        if (!key.isEmpty() && !classes->contains(key) && !unknown.contains(code))
            unknown.append(code);
    }
    return unknown;
}

Result<QList<int>> closedWearYears(Database &db)
{
    auto rows = db.cursor(QStringLiteral("SELECT Nam FROM udeHaoMonNam ORDER BY Nam"));
    if (!rows)
        return rows.error();
    QList<int> years;
    while (rows.value().next())
        years.append(int(rows.value().integer(0)));
    if (Status s = rows.value().status(); !s)
        return s.error();
    return years;
}

Result<WearClose> closeWearYear(Database &db, int year, const QString &user)
{
    const int thisYear = QDate::currentDate().year();
    if (year < FirstWearYear || year > thisYear)
        return closedMessage(QStringLiteral("Năm khóa sổ hao mòn phải từ %1 đến %2.").arg(FirstWearYear).arg(thisYear));
    const auto fullYear = fullFirstYear(db);
    if (!fullYear)
        return fullYear.error();
    WearClose done;
    const Status s = db.transaction([&]() -> Status {
        // The year's own row first: a second seat closing the same year waits here and is then
        // refused by the key, rather than computing it a second time.
        auto taken = db.exec(QStringLiteral("INSERT INTO udeHaoMonNam (Nam, NgayKhoa, NguoiKhoa) VALUES (?, ?, ?)"),
                             {year, QDate::currentDate(), user});
        if (!taken) {
            if (isDuplicateKey(taken.error()))
                return closedMessage(QStringLiteral("Năm %1 đã được khóa sổ hao mòn.").arg(year));
            return taken.error();
        }
        auto last = db.scalar(QStringLiteral("SELECT MAX(Nam) FROM udeHaoMonNam WHERE Nam <> ?"), {year});
        if (!last)
            return last.error();
        if (!last.value().isNull() && last.value().toInt() != year - 1) {
            const int next = last.value().toInt() + 1;
            if (last.value().toInt() > year)
                return closedMessage(QStringLiteral("Đã khóa sổ hao mòn năm %1: không khóa sổ lại năm %2 trước đó.")
                                         .arg(last.value().toInt())
                                         .arg(year));
            return closedMessage(
                QStringLiteral("Khóa sổ hao mòn lần lượt từng năm: năm cần khóa sổ tiếp theo là %1.").arg(next));
        }
        auto classes = readClassHistories(db);
        if (!classes)
            return classes.error();

        // Every asset (not a part of another) with what is left of it after its disposals, its
        // class (its own, else its category's), its accumulated wear of the year before and its
        // ledger row of the transition year, which keeps what it had at 31/12/2025.
        auto rows = db.cursor(
            QStringLiteral("SELECT vt.MaVt, COALESCE(vt.GiaGoc, 0),"
                           " COALESCE(vt.SoLuong, 0) - COALESCE((SELECT SUM(d.SoLuong) FROM udeThanhLyCT d"
                           " WHERE d.MaVT = vt.MaVt), 0),"
                           " vt.NgayMua, vt.NgaySD, COALESCE(vt.SoNamDaDung, 0), COALESCE(vt.DacThu, 0),"
                           " COALESCE(NULLIF(vt.MaLoaiTSCD, ''), tt.MaLoaiTSCD), h.LuyKe, t.LuyKe - t.HaoMon,"
                           " COALESCE(vt.HuHong, 0)"
                           " FROM udeVatTu vt"
                           " LEFT JOIN udeTieuThuc tt ON tt.ma = vt.MaLoai"
                           " LEFT JOIN udeHaoMon h ON h.MaVT = vt.MaVt AND h.Nam = ?"
                           " LEFT JOIN udeHaoMon t ON t.MaVT = vt.MaVt AND t.Nam = ?"
                           " WHERE vt.MaVt IS NOT NULL AND vt.MaVt <> '' AND (vt.MaCT IS NULL OR vt.MaCT = '')"),
            {year - 1, WearTransitionYear});
        if (!rows)
            return rows.error();
        BulkInsert ledger(db, QStringLiteral("udeHaoMon"),
                          {QStringLiteral("Nam"), QStringLiteral("MaVT"), QStringLiteral("MaLoaiTSCD"),
                           QStringLiteral("NguyenGia"), QStringLiteral("TyLe"), QStringLiteral("HaoMon"),
                           QStringLiteral("LuyKe"), QStringLiteral("ConLai"), QStringLiteral("LyDo")});
        RowCursor &q = rows.value();
        while (q.next()) {
            const QString classCode = q.text(7).trimmed().toUpper();
            const auto history = classes->constFind(classCode);
            const double unitCost = q.number(1);
            const double quantity = q.number(2);
            if (history == classes->cend() || quantity <= 0
                || !isFixedAsset(classCode, unitCost, rowFor(*history, year).life))
                continue; // a tool, an asset of no class, or one disposed of
            WearAsset a;
            a.cost = unitCost * quantity;
            a.yearsUsedBefore = std::max(0, int(q.integer(5)));
            a.firstYear = firstWearYear(q.date(3), q.date(4), fullYear.value());
            a.special = q.integer(6) != 0;
            a.broken = q.integer(10) != 0;
            const bool changed = changedInTransition(*history);
            double at2025 = 0;
            double accumulated = q.number(8);
            if (q.isNull(8)) {
                // Not in the ledger of the year before (the first close, or an asset new to it):
                // the years it was already in use as the same rules would have worn them.
                accumulated = wornThrough(a, *history, year - 1, changed, at2025);
            } else if (changed && year > WearTransitionYear) {
                // The transition's spread goes on from what the transition year's row started from.
                if (q.isNull(9))
                    wornThrough(a, *history, WearTransitionYear - 1, changed, at2025);
                else
                    at2025 = q.number(9);
            } else if (year == WearTransitionYear) {
                at2025 = accumulated;
            }
            a = assetInYear(a, *history, year, changed, at2025);
            const WearYear w = wearOfYear(a, year, accumulated);
            ledger.add({year, q.text(0), classCode, std::round(a.cost), a.ratePercent, w.wear, w.accumulated,
                        w.remaining, noWearText(w.reason)});
            ++done.rows;
            done.wear += w.wear;
        }
        if (Status read = q.status(); !read)
            return read;
        if (Status written = ledger.finish(); !written) {
            if (isDuplicateKey(written.error()))
                return closedMessage(QStringLiteral("Năm %1 đã được khóa sổ hao mòn.").arg(year));
            return written;
        }
        return writeLogLine(db, QStringLiteral("Khóa sổ hao mòn năm %1: %2 tài sản cố định").arg(year).arg(done.rows), user);
    });
    if (!s)
        return s.error();
    return done;
}

Status reopenWearYear(Database &db, int year, const QString &user)
{
    return db.transaction([&]() -> Status {
        auto last = db.scalar(QStringLiteral("SELECT MAX(Nam) FROM udeHaoMonNam"));
        if (!last)
            return last.error();
        if (last.value().isNull() || last.value().toInt() != year)
            return closedMessage(
                last.value().isNull()
                    ? QStringLiteral("Chưa khóa sổ hao mòn năm nào.")
                    : QStringLiteral("Chỉ mở lại được năm khóa sổ sau cùng (năm %1).").arg(last.value().toInt()));
        if (auto gone = db.exec(QStringLiteral("DELETE FROM udeHaoMon WHERE Nam = ?"), {year}); !gone)
            return gone.error();
        if (auto opened = db.exec(QStringLiteral("DELETE FROM udeHaoMonNam WHERE Nam = ?"), {year}); !opened)
            return opened.error();
        return writeLogLine(db, QStringLiteral("Mở lại sổ hao mòn năm %1").arg(year), user);
    });
}

namespace {

// Class, then name in Vietnamese order, then code: the order of both listings.
void sortByClassAndName(QList<WearLedgerRow> &rows)
{
    std::sort(rows.begin(), rows.end(), [](const WearLedgerRow &a, const WearLedgerRow &b) {
        if (a.classCode != b.classCode)
            return a.classCode < b.classCode;
        if (const int c = compareNames(a.name, b.name))
            return c < 0;
        return a.asset < b.asset;
    });
}

} // namespace

Result<QList<WearLedgerRow>> wearLedger(Database &db, int year, WearListing listing)
{
    QString sql = QStringLiteral(
        "SELECT h.MaVT, vt.TenVT, h.MaLoaiTSCD, c.Ten, h.NguyenGia, h.TyLe, h.HaoMon, h.LuyKe, h.ConLai, h.LyDo"
        " FROM udeHaoMon h LEFT JOIN udeVatTu vt ON vt.MaVt = h.MaVT"
        " LEFT JOIN (SELECT Ma, MIN(Ten) AS Ten FROM udeLoaiTSCD GROUP BY Ma) c ON c.Ma = h.MaLoaiTSCD"
        " WHERE h.Nam = ?");
    if (listing == WearListing::PastLife)
        sql += QStringLiteral(" AND h.ConLai <= 0");
    auto rows = db.cursor(sql, {year});
    if (!rows)
        return rows.error();
    QList<WearLedgerRow> out;
    RowCursor &q = rows.value();
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3), q.number(4), q.number(5), q.number(6), q.number(7),
                    q.number(8), q.text(9)});
    if (Status s = q.status(); !s)
        return s.error();
    sortByClassAndName(out);
    return out;
}

Result<QList<WearLedgerRow>> belowFixedAssetTest(Database &db)
{
    const int thisYear = QDate::currentDate().year();
    auto classes = readClassHistories(db);
    if (!classes)
        return classes.error();
    auto rows = db.cursor(QStringLiteral(
        "SELECT vt.MaVt, vt.TenVT, COALESCE(NULLIF(vt.MaLoaiTSCD, ''), tt.MaLoaiTSCD), COALESCE(vt.GiaGoc, 0)"
        " FROM udeVatTu vt LEFT JOIN udeTieuThuc tt ON tt.ma = vt.MaLoai"
        " WHERE vt.MaVt IS NOT NULL AND vt.MaVt <> '' AND (vt.MaCT IS NULL OR vt.MaCT = '')"));
    if (!rows)
        return rows.error();
    QList<WearLedgerRow> out;
    RowCursor &q = rows.value();
    while (q.next()) {
        const QString classCode = q.text(2).trimmed().toUpper();
        const auto history = classes->constFind(classCode);
        if (history == classes->cend())
            continue;
        const ClassRow &cls = rowFor(*history, thisYear);
        if (isFixedAsset(classCode, q.number(3), cls.life))
            continue;
        WearLedgerRow row;
        row.asset = q.text(0);
        row.name = q.text(1);
        row.classCode = classCode;
        row.className = cls.name;
        row.cost = q.number(3);
        row.ratePercent = cls.rate;
        out.append(row);
    }
    if (Status s = q.status(); !s)
        return s.error();
    sortByClassAndName(out);
    return out;
}

} // namespace qlts
