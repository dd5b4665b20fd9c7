#include "LedgerInvariants.h"

#include "data/Quantities.h"
#include "platform/Database.h"

#include <QSet>
#include <QStringList>

namespace qlts::test {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// Each row of `sql` as one line: `describe` gets the row's values.
template <typename Describe>
void collect(Database &db, const QString &sql, QStringList &out, Describe describe)
{
    auto q = db.query(sql);
    if (!q) {
        out << q.error().line(QStringLiteral("ledger"));
        return;
    }
    while (q->next()) {
        const QString line = describe(*q);
        if (!line.isEmpty())
            out << line;
    }
}

// Owned minus disposed minus what the vouchers hold out, from the program's own stock statement.
// Its stock function stops at owned minus disposed once that is 0 or less; here what is held out
// of an emptied store counts too.
void negativeStock(Database &db, QStringList &out)
{
    collect(db, storeStockAllSql(), out, [](QSqlQuery &q) {
        const double ownedLeft = stockFromParts(q.value(1).toDouble(), q.value(2).toDouble(), 0, true);
        const double stock = ownedLeft - q.value(3).toDouble();
        return stock < 0 ? QStringLiteral("tồn kho âm: ") + q.value(0).toString() + QStringLiteral(" = ")
                + number(stock)
                         : QString();
    });
}

void negativeHeld(Database &db, QStringList &out)
{
    for (const bool perPerson : {false, true}) {
        collect(db, heldQuantityAllSql(perPerson), out, [perPerson](QSqlQuery &q) {
            const double held = q.value(3).toDouble();
            if (held >= 0)
                return QString();
            return QStringLiteral("đang dùng âm: ") + q.value(2).toString() + QStringLiteral(" của ")
                + q.value(0).toString() + (perPerson ? QStringLiteral("/") + q.value(1).toString() : QString())
                + QStringLiteral(" = ") + number(held);
        });
    }
}

// A line whose `column` names no row of `parent` by `parentKey`; `skip` leaves out lines that
// name nothing on purpose (a repair in the store has no voucher).
void orphans(Database &db, const QString &table, const QString &id, const QString &column, const QString &parent,
             const QString &parentKey, const QString &skip, QStringList &out)
{
    const QString sql = QStringLiteral("SELECT l.%1, l.%2 FROM %3 l LEFT JOIN %4 p ON l.%2 = p.%5 WHERE p.%5 IS NULL")
                            .arg(id, column, table, parent, parentKey)
        + skip;
    collect(db, sql, out, [&](QSqlQuery &q) {
        return table + QStringLiteral(" ") + q.value(0).toString() + QStringLiteral(": ") + column
            + QStringLiteral(" = ") + q.value(1).toString() + QStringLiteral(" không có trong ") + parent;
    });
}

void orphanLines(Database &db, QStringList &out)
{
    const QString vt = QStringLiteral("udeVatTu");
    const QString mavt = QStringLiteral("MaVt");
    orphans(db, QStringLiteral("udeCapPhatCT"), QStringLiteral("ID"), QStringLiteral("MaVT"), vt, mavt, {}, out);
    orphans(db, QStringLiteral("udeCapPhatCT"), QStringLiteral("ID"), QStringLiteral("MaCP"),
            QStringLiteral("udeCapPhat"), QStringLiteral("ID"), {}, out);
    orphans(db, QStringLiteral("udeThanhLyCT"), QStringLiteral("Id"), QStringLiteral("MaVT"), vt, mavt, {}, out);
    orphans(db, QStringLiteral("udeThanhLyCT"), QStringLiteral("Id"), QStringLiteral("IDTL"),
            QStringLiteral("udeThanhLy"), QStringLiteral("ID"), {}, out);
    orphans(db, QStringLiteral("udeSua"), QStringLiteral("ID"), QStringLiteral("MaVT"), vt, mavt, {}, out);
    orphans(db, QStringLiteral("udeSua"), QStringLiteral("ID"), QStringLiteral("IDCP"), QStringLiteral("udeCapPhat"),
            QStringLiteral("ID"), QStringLiteral(" AND l.IDCP <> 0"), out);
}

// Staff units, training units and rooms (holder kinds 0, 1, 2) live in udeTochuc; the classes of
// kinds 3 and 4 live in the training databases.
void missingHolders(Database &db, QStringList &out)
{
    QSet<QString> units;
    collect(db, QStringLiteral("SELECT id FROM udeTochuc"), out, [&](QSqlQuery &q) {
        units.insert(q.value(0).toString());
        return QString();
    });
    collect(db, QStringLiteral("SELECT ID, MaDV FROM udeCapPhat WHERE Loai IN (0, 1, 2)"), out, [&](QSqlQuery &q) {
        if (units.contains(q.value(1).toString()))
            return QString();
        return QStringLiteral("udeCapPhat ") + q.value(0).toString() + QStringLiteral(": MaDV = ")
            + q.value(1).toString() + QStringLiteral(" không có trong udeTochuc");
    });
}

} // namespace

QString ledgerViolations(Database &db)
{
    QStringList out;
    negativeStock(db, out);
    negativeHeld(db, out);
    orphanLines(db, out);
    missingHolders(db, out);
    return out.join(QLatin1Char('\n'));
}

} // namespace qlts::test
