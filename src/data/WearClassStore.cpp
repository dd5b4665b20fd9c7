/*
 * Reads, checks, saves and deletes the rows of the class table udeLoaiTSCD, each row keyed by a
 * code and its starting year. checkWearClasses normalizes every code, tests each field of each row
 * through wearClassProblem, and refuses a code and year given twice. saveWearClasses runs those
 * checks again inside one transaction, then updates rows that have an id under their read version,
 * inserts the others and logs what it wrote. deleteWearClass first locks every row of the code,
 * then refuses to remove a code's last row while assets, categories or wear ledger years still use
 * it. Both functions report a refusal as text, not as an error.
 */
#include "WearClassStore.h"

#include "ActivityLog.h"
#include "platform/Access.h"
#include "platform/Database.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace qlts {

namespace {

const QString kTable = QStringLiteral("udeLoaiTSCD");
const QString kLogTitle = QStringLiteral("Danh mục loại tài sản cố định");

// The column order must match the SELECT in readWearClasses: ID, Ma, Ten, SoNam, TyLe, TuNam,
// NguonGoc, then the row version.
WearClassRow rowOf(const QSqlQuery &q)
{
    WearClassRow r;
    r.id = q.value(0).toLongLong();
    r.code = q.value(1).toString();
    r.name = q.value(2).toString();
    r.lifeYears = q.value(3).toDouble();
    r.ratePercent = q.value(4).toDouble();
    r.fromYear = q.value(5).toDouble();
    r.source = q.value(6).toString();
    r.version = q.value(7).toLongLong();
    return r;
}

bool isCode(const QString &code)
{
    if (code.size() < WearClassCodeMin || code.size() > WearClassCodeMax)
        return false;
    for (const QChar c : code) {
        // Plain letters and digits only: the embedded backend compares codes without case for
        // these alone.
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// A number of the value, NaN when it holds none.
double numberOf(const QVariant &value)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    // Because every comparison with NaN is false, a value that does not convert fails wholeWithin
    // and the rate check.
    return ok ? n : std::nan("");
}

bool wholeWithin(double n, double low, double high)
{
    // Fractions fail the floor test, so 2.5 is refused and 3.0 is accepted.
    return n >= low && n <= high && n == std::floor(n);
}

// "0503 (từ năm 2026)", as the log and the messages name a row.
QString rowName(const WearClassRow &r)
{
    // The year is truncated to a whole number for display.
    return r.code + QStringLiteral(" (từ năm ") + QString::number(qint64(r.fromYear)) + QStringLiteral(")");
}

int lineOf(const WearClassRow &r, qsizetype index)
{
    return r.line > 0 ? r.line : int(index) + 1;
}

QString duplicateKey(const QString &code, double year)
{
    // The code is upper-cased and the year truncated, so "ab12" from 2026.0 gives "AB12/2026" and
    // codes that differ only in case collide.
    return code.toUpper() + QLatin1Char('/') + QString::number(qint64(year));
}

QString takenProblem(const WearClassRow &r)
{
    return QStringLiteral("mã %1 áp dụng từ năm %2 đã có trong danh mục (có thể do máy khác vừa thêm).")
        .arg(r.code)
        .arg(qint64(r.fromYear));
}

QVariantMap fieldsOf(const WearClassRow &r)
{
    // Ma is not included: a save never changes an existing row's code, and the code is added only
    // for an insert. Name and source are stored trimmed, and life and year as integers.
    return {{QStringLiteral("Ten"), r.name.trimmed()},
            {QStringLiteral("SoNam"), int(r.lifeYears)},
            {QStringLiteral("TyLe"), r.ratePercent},
            {QStringLiteral("TuNam"), int(r.fromYear)},
            {QStringLiteral("NguonGoc"), r.source.trimmed()}};
}

// The rows of the code of row `id`, taken by the delete's first statement, before anything is read:
// a second seat deleting another row of the same code waits here until the first has committed, and
// then counts what is left (the embedded backend lets a second writer wait only when it has read
// nothing yet). Nothing changes (the same value written back), so no version moves.
Status takeCodeRows(Database &db, qint64 id)
{
    // If no row has this id, the subquery yields NULL and the outer WHERE matches nothing.
    return statusOf(db.exec(
        QStringLiteral("UPDATE udeLoaiTSCD SET Ma = Ma WHERE Ma = (SELECT Ma FROM udeLoaiTSCD WHERE ID = ?)"), {id}));
}

Result<WearClassUse> useOf(Database &db, const QString &code)
{
    WearClassUse use;
    // Counts the three places that can reference a code: assets, categories and the years of the
    // wear ledger.
    auto assets = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeVatTu WHERE MaLoaiTSCD = ?"), {code});
    if (!assets)
        return assets.error();
    use.assets = assets.value().toInt();
    auto categories = db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeTieuThuc WHERE MaLoaiTSCD = ?"), {code});
    if (!categories)
        return categories.error();
    use.categories = categories.value().toInt();
    // The years are distinct and ascending, so the refusal lists each year once and in order.
    auto years = db.rows(QStringLiteral("SELECT DISTINCT Nam FROM udeHaoMon WHERE MaLoaiTSCD = ? ORDER BY Nam"), {code},
                         [](const QSqlQuery &q) { return q.value(0).toInt(); });
    if (!years)
        return years.error();
    use.ledgerYears = years.value();
    return use;
}

QString useRefusal(const QString &code, const WearClassUse &use)
{
    // Only the uses that are present get named. For example, 3 assets and ledger years 2024 and
    // 2025 give "3 tài sản, sổ hao mòn năm 2024, 2025".
    QStringList what;
    if (use.assets > 0)
        what << QStringLiteral("%1 tài sản").arg(use.assets);
    if (use.categories > 0)
        what << QStringLiteral("%1 loại tài sản của danh mục tiêu thức").arg(use.categories);
    if (!use.ledgerYears.isEmpty()) {
        QStringList years;
        for (int y : use.ledgerYears)
            years << QString::number(y);
        what << QStringLiteral("sổ hao mòn năm ") + years.join(QStringLiteral(", "));
    }
    return QStringLiteral("Không xóa được loại %1: đang được dùng cho %2.").arg(code, what.join(QStringLiteral(", ")));
}

} // namespace

Result<QList<WearClassRow>> readWearClasses(Database &db)
{
    // The rows are ordered by code, then by starting year.
    return db.rows(QStringLiteral("SELECT ID, Ma, Ten, SoNam, TyLe, TuNam, NguonGoc, ") + rowVersionColumn()
                       + QStringLiteral(" FROM udeLoaiTSCD ORDER BY Ma, TuNam"),
                   {}, rowOf);
}

QString wearClassProblem(WearClassField field, const QVariant &value)
{
    // Returns empty text for an acceptable value. Otherwise it returns a message without a line
    // number, which wearClassLineMessage prefixes.
    switch (field) {
    case WearClassField::Code: {
        const QString code = value.toString().trimmed();
        if (code.isEmpty())
            return QStringLiteral("thiếu mã loại.");
        if (!isCode(code))
            return QStringLiteral("mã loại phải gồm từ %1 đến %2 chữ cái (không dấu) hoặc chữ số.")
                .arg(WearClassCodeMin)
                .arg(WearClassCodeMax);
        return {};
    }
    case WearClassField::Name: {
        const QString name = value.toString().trimmed();
        if (name.isEmpty())
            return QStringLiteral("thiếu tên loại tài sản cố định.");
        if (name.size() > WearClassTextMax)
            return QStringLiteral("tên loại tài sản cố định dài quá %1 ký tự.").arg(WearClassTextMax);
        return {};
    }
    case WearClassField::Source:
        if (value.toString().trimmed().size() > WearClassTextMax)
            return QStringLiteral("nguồn dài quá %1 ký tự.").arg(WearClassTextMax);
        return {};
    case WearClassField::Life:
        if (!wholeWithin(numberOf(value), 1, WearClassLifeMax))
            return QStringLiteral("số năm sử dụng phải là số nguyên từ 1 đến %1.").arg(WearClassLifeMax);
        return {};
    case WearClassField::Rate: {
        const double rate = numberOf(value);
        // Written as a negation so that NaN, which fails both comparisons, is refused.
        if (!(rate > 0 && rate <= WearClassRateMax))
            return QStringLiteral("tỷ lệ hao mòn phải lớn hơn 0 và không quá %1 (%/năm).").arg(WearClassRateMax);
        return {};
    }
    case WearClassField::FromYear:
        if (!wholeWithin(numberOf(value), WearClassFirstYear, WearClassLastYear))
            return QStringLiteral("năm áp dụng phải là số nguyên từ %1 đến %2.")
                .arg(WearClassFirstYear)
                .arg(WearClassLastYear);
        return {};
    }
    // Reached only for a field value outside the listed cases.
    return {};
}

QString wearClassLineMessage(int line, const QString &problem)
{
    return QStringLiteral("Dòng %1: ").arg(line) + problem;
}

QString checkWearClasses(QList<WearClassRow> &rows)
{
    // Maps each code/year key to the line where it first appeared, so that a duplicate can name
    // that line.
    QHash<QString, int> lineOfKey;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        WearClassRow &r = rows[i];
        // The caller's list is normalized in place because it is passed by reference, so the codes
        // that get saved are trimmed and in upper case.
        r.code = r.code.trimmed().toUpper();
        const int line = lineOf(r, i);
        const std::pair<WearClassField, QVariant> fields[] = {
            {WearClassField::Code, r.code},         {WearClassField::Name, r.name},
            {WearClassField::Life, r.lifeYears},    {WearClassField::Rate, r.ratePercent},
            {WearClassField::FromYear, r.fromYear}, {WearClassField::Source, r.source},
        };
        // Fields are tested in this order, and the first problem of the first bad row is returned;
        // later rows are not examined.
        for (const auto &[field, value] : fields) {
            if (const QString problem = wearClassProblem(field, value); !problem.isEmpty())
                return wearClassLineMessage(line, problem);
        }
        const QString key = duplicateKey(r.code, r.fromYear);
        if (const auto other = lineOfKey.constFind(key); other != lineOfKey.cend())
            return wearClassLineMessage(line,
                                        QStringLiteral("mã %1 áp dụng từ năm %2 trùng với dòng %3.")
                                            .arg(r.code)
                                            .arg(qint64(r.fromYear))
                                            .arg(other.value()));
        lineOfKey.insert(key, line);
    }
    return {};
}

Result<WearClassSave> saveWearClasses(Database &db, QList<WearClassRow> rows, const QString &user)
{
    WearClassSave out;
    const Status s = db.transaction([&]() -> Status {
        out = {};
        // Again here, for a caller that skipped the window's checks.
        out.refusal = checkWearClasses(rows);
        // A failed check returns success with nothing written; the caller finds the refusal in
        // out.
        if (!out.refusal.isEmpty())
            return {};
        // The rows are written first, so that a second seat saving at once waits for this one
        // (a reader first would be refused by the embedded backend rather than wait). A code and
        // year the table holds already (another seat's row among them) stops the save at the
        // unique key, inside the transaction.
        QStringList written;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const WearClassRow &r = rows[i];
            QVariantMap fields = fieldsOf(r);
            Status w;
            if (r.id > 0) {
                // Passes the row's index so that writeReadRow can record a row another seat
                // changed in out; changedElsewhere is consulted below.
                w = writeReadRow(db, kTable, QStringLiteral("ID"), r.id, r.version, fields, int(i), out);
            } else {
                fields.insert(QStringLiteral("Ma"), r.code);
                auto id = insertRow(db, kTable, fields);
                if (id)
                    recordInserted(out, id.value());
                w = statusOf(id);
            }
            // A unique-key clash becomes a refusal. It is returned as an Error so that the
            // transaction undoes the rows written before it.
            if (!w && isDuplicateKey(w.error())) {
                out.refusal = wearClassLineMessage(lineOf(r, i), takenProblem(r));
                return Error{out.refusal, QStringLiteral("-1")};
            }
            if (!w)
                return w;
            // Rows listed in changedElsewhere are left out of the log line.
            if (!out.changedElsewhere.contains(int(i)))
                written << rowName(r);
        }
        // No log line is written when every row was changed elsewhere.
        if (written.isEmpty())
            return {};
        return writeLogLine(db, kLogTitle + QStringLiteral(": lưu ") + written.join(QStringLiteral(", ")), user);
    });
    if (!s) {
        // A refusal together with a failed status can only come from the duplicate-key path. out
        // may still record inserts that were rolled back, so only the refusal is carried over.
        if (!out.refusal.isEmpty()) {
            // Rolled back: nothing of the save stands, only its refusal.
            WearClassSave refused;
            refused.refusal = out.refusal;
            return refused;
        }
        return s.error();
    }
    return out;
}

Result<QString> deleteWearClass(Database &db, qint64 id, const QString &user)
{
    QString refusal;
    const Status s = db.transaction([&]() -> Status {
        // This must run before any read, for the waiting reason given at takeCodeRows.
        if (Status taken = takeCodeRows(db, id); !taken)
            return taken;
        auto row =
            db.rows(QStringLiteral("SELECT Ma, TuNam FROM udeLoaiTSCD WHERE ID = ?"), {id}, [](const QSqlQuery &q) {
                return std::pair{q.value(0).toString(), q.value(1).toInt()};
            });
        if (!row)
            return row.error();
        if (row->isEmpty())
            return {}; // another seat deleted it
        const auto [code, year] = row->first();
        auto others =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM udeLoaiTSCD WHERE Ma = ? AND ID <> ?"), {code, id});
        if (!others)
            return others.error();
        // Use is checked only when this is the code's last row, so removing one year of a code
        // that has other years is never refused for use.
        if (others.value().toInt() == 0) {
            auto use = useOf(db, code);
            if (!use)
                return use.error();
            if (use->inUse()) {
                refusal = useRefusal(code, use.value());
                // Returns success without deleting anything; the caller receives the refusal text.
                return {};
            }
        }
        auto gone = db.exec(QStringLiteral("DELETE FROM udeLoaiTSCD WHERE ID = ?"), {id});
        if (!gone)
            return gone.error();
        // Zero affected rows means the row vanished after it was read, so nothing is logged.
        if (gone.value() == 0)
            return {}; // deleted by another seat meanwhile
        return writeLogLine(db, kLogTitle + QStringLiteral(": xóa %1 (từ năm %2)").arg(code).arg(year), user);
    });
    if (!s)
        return s.error();
    // Empty text means the row was deleted or was already gone; otherwise it is the refusal.
    return refusal;
}

} // namespace qlts
