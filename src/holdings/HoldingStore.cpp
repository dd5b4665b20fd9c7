/*
 * Builds and runs the holdings window's statements against a Database and turns their rows into
 * plain structs. Lists of lines and people are read by column position. The stock check validates
 * every count before it writes any. It then writes each line only if its row version is unchanged,
 * and collects the lines changed elsewhere instead of failing.
 */
#include "HoldingStore.h"

#include "assets/Depreciation.h"
#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>

namespace qlts {

namespace {

// Reads the first three columns of each row as code, name and birth date, so every statement
// passed here must select them in that order, as kPeopleColumns does.
Result<QList<HolderPerson>> readPeople(Database &db, const QString &sql, const QVariantList &params)
{
    auto q = db.query(sql, params);
    if (!q)
        return q.error();
    QList<HolderPerson> out;
    while (q->next())
        out.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString()});
    return out;
}

const QString kPeopleColumns = QStringLiteral("SELECT MaHS, HoTen, NgaySinh FROM ");

} // namespace

Result<QList<HolderLine>> holdingLines(Database &db, const HoldingFilter &filter)
{
    QString sql = holderLineSelect() + QStringLiteral(" WHERE cp.MaDV = ?");
    QVariantList params{filter.holder};
    // An empty person adds no condition, so every person of the holder is listed.
    if (!filter.person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params << filter.person;
    }
    // InUse and Allocated both take allocation lines (isCapPhat = 1); only Recalled turns to lines
    // whose flag is 0 or unset.
    if (filter.option == HoldingOption::Recalled)
        sql += QStringLiteral(" AND (cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
    else
        sql += QStringLiteral(" AND cp.isCapPhat = 1");
    // Line id last: lines that tie on the rest keep the order they were written in.
    sql += QStringLiteral(" ORDER BY ct.MaCN, ") + db.dialect().orderByName(QStringLiteral("vt.TenVT"))
        + QStringLiteral(", cp.isCapPhat, ct.ID");
    return readHolderLines(db, sql, params);
}

Result<QList<HolderPerson>> holderPeople(Database &db, TreeMode mode, const QString &holder)
{
    switch (mode) {
    case TreeMode::YearClass:
    case TreeMode::CreditClass:
        // A student's code begins with the code of the class.
        return readPeople(
            db, kPeopleColumns + QStringLiteral("udeHoSoSV WHERE substring(MaHS, 1, 10) = ? ORDER BY stt"), {holder});
    case TreeMode::Training:
        return readPeople(db, kPeopleColumns + QStringLiteral("udeHoSoSV WHERE MaDV = ? ORDER BY stt"), {holder});
    case TreeMode::Staff:
        return readPeople(db, kPeopleColumns + QStringLiteral("udeHoSoGV WHERE MaDV = ? ORDER BY stt"), {holder});
    // Any other tree mode gives an empty list rather than an error.
    default:
        return QList<HolderPerson>{};
    }
}

Result<QList<HolderPerson>> staffOfUnit(Database &db, const QString &unit)
{
    return readPeople(db, kPeopleColumns + QStringLiteral("udeHoSoGV WHERE MaDV = ? AND MaHS <> ? ORDER BY stt"),
                      {unit, QStringLiteral("0000000")});
}

QString countProblem(int line, double counted, const QString &unitName)
{
    const QString problem =
        counted < 0 ? QStringLiteral("không được nhỏ hơn 0") : wholeQuantityProblem(counted, unitName);
    if (problem.isEmpty())
        return {};
    return QStringLiteral("Dòng %1: số lượng kiểm kho ").arg(line) + problem + QStringLiteral(".");
}

Result<QList<qint64>> storeStockCounts(Database &db, const QList<StockCount> &counts)
{
    // Declared outside the transaction so that the ids gathered inside it can be returned.
    QList<qint64> changedElsewhere;
    const Status s = db.transaction([&]() -> Status {
        QList<qint64> lineIds;
        for (const StockCount &c : counts)
            lineIds.append(c.lineId);
        auto units = lineUnitNames(db, lineIds);
        if (!units)
            return units.error();
        // Every count is checked before any line is written, so one bad count aborts the
        // transaction with nothing stored. A count of -1 on the third entry gives "Dòng 3: số
        // lượng kiểm kho không được nhỏ hơn 0."
        for (int i = 0; i < counts.size(); ++i) {
            const StockCount &c = counts.at(i);
            if (const QString problem = countProblem(i + 1, c.counted, units->value(c.lineId)); !problem.isEmpty())
                return Error{problem, QStringLiteral("0")};
        }
        for (const StockCount &c : counts) {
            auto written =
                updateIfUnchanged(db, QStringLiteral("udeCapPhatCT"), QStringLiteral("ID"), c.lineId, c.version,
                                  {{QStringLiteral("SLKiemkho"), c.counted},
                                   {QStringLiteral("GhiChu"), c.note},
                                   {QStringLiteral("MaCN"), c.person}});
            if (!written)
                return written.error();
            // A line changed or removed elsewhere is not an error: it is skipped and its id
            // reported, and the remaining lines are still written.
            if (written.value() == RowWrite::ChangedElsewhere)
                changedElsewhere.append(c.lineId);
        }
        return {};
    });
    if (!s)
        return s.error();
    return changedElsewhere;
}

} // namespace qlts
