/*
 * Works out holdings and store stock by summing voucher and disposal lines. The single-asset
 * functions each run one scalar statement built on kSignedSum. The bulk lists build one statement
 * through storeStockAllSql or heldQuantityAllSql and fold its rows, through stockFromParts for
 * stock. The holder sums read raw lines through readHeldLines and add them up in hashes keyed by
 * heldKey. Besides these, the file checks whole-number quantities by unit name, looks up unit
 * names in chunks and queues labels. Overloads without a Database argument run on mainDatabase()
 * and return its error when there is none.
 */
#include "Quantities.h"

#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/RowCursor.h"
#include "platform/TextFold.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qlts {

namespace {

// Allocation lines add, recall lines (and lines of a voucher of no kind) take away.
const QString kSignedSum = QStringLiteral("SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END)");

// The net quantity of one asset over all holders, 0 when no line matches. The join to udeVatTu
// drops lines whose code has no register row. Callers append further AND conditions, and their
// values are bound after the asset code.
const QString kSignedLines = QStringLiteral("SELECT COALESCE(") + kSignedSum
    + QStringLiteral(", 0)"
                     " FROM udeCapPhatCT ct"
                     " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                     " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt"
                     " WHERE ct.MaVT = ?");

// Runs a one-value statement and reads the value as a double, passing the statement's error
// through unchanged.
Result<double> number(Database &db, const QString &sql, const QVariantList &params)
{
    auto r = db.scalar(sql, params);
    if (!r)
        return r.error();
    return r.value().toDouble();
}

Result<QSqlQuery> queryMain(const QString &sql, const QVariantList &params = {})
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    return db.value()->query(sql, params);
}

} // namespace

bool isCountedUnit(const QString &unitName)
{
    // Built once, on the first call, with every name passed through the same foldText as the
    // input, so both sides compare in the same folded form.
    static const QSet<QString> counted = [] {
        QSet<QString> names;
        for (const char *name : {"cái", "chiếc", "bộ", "máy", "con", "quyển", "cuốn", "tấm", "tờ", "hộp", "thùng",
                                 "đôi", "cặp", "chai", "lọ", "gói", "ram", "bình", "cây", "bao", "túi", "viên",
                                 "thanh", "ống", "cuộn", "hệ thống", "dàn", "giàn", "xe", "phòng", "căn", "bức",
                                 "tập", "tủ", "bàn", "ghế", "đầu", "cánh", "khối máy"})
            names.insert(foldText(QString::fromUtf8(name)));
        return names;
    }();
    // simplified() trims and collapses inner spaces, so " hệ  thống " still matches "hệ thống".
    return counted.contains(foldText(unitName.simplified()));
}

QString wholeQuantityProblem(double quantity, const QString &unitName)
{
    // For example, 2.5 in "Cái" gives the message, while 2.5 in "kg" and 3.0 in "Cái" give "". A
    // negative whole number such as -2 equals its floor, so it passes.
    if (!isCountedUnit(unitName) || quantity == std::floor(quantity))
        return {};
    return QStringLiteral("phải là số nguyên (đơn vị tính <<") + unitName.simplified() + QStringLiteral(">>)");
}

namespace {

// The unit names of what `keys` name, by key, from `selectKeyAndName` followed by "IN (…)" run over
// the keys a few hundred at a time; `keyAt` reads a row's key from its first column.
template <class Key>
Result<QHash<Key, QString>> unitNamesByKey(Database &db, const QString &selectKeyAndName, const QList<Key> &keys,
                                           Key (*keyAt)(const RowCursor &))
{
    QHash<Key, QString> names;
    // The keys are bound one slice at a time: 1200 keys run as three statements of 500, 500 and
    // 200. An empty key list runs no statement and gives an empty hash.
    constexpr qsizetype Chunk = 500; // well under every backend's limit of bound values
    for (qsizetype from = 0; from < keys.size(); from += Chunk) {
        const QList<Key> part = keys.mid(from, Chunk);
        auto rows = db.cursor(selectKeyAndName + Database::placeholders(part.size()),
                              QVariantList(part.cbegin(), part.cend()));
        if (!rows)
            return rows.error();
        while (rows.value().next())
            names.insert(keyAt(rows.value()), rows.value().text(1));
        // The cursor's status is checked after the rows, so a read that fails part way is reported
        // rather than returned as a short hash.
        if (Status s = rows.value().status(); !s)
            return s.error();
    }
    return names;
}

} // namespace

Result<QHash<QString, QString>> assetUnitNames(Database &db, const QStringList &assets)
{
    // Repeated codes are bound only once. Codes that are not in the register, or whose DVT matches
    // no criterion, are simply absent from the result.
    return unitNamesByKey<QString>(db,
                                   QStringLiteral("SELECT vt.MaVt, tt.ten FROM udeVatTu vt"
                                                  " INNER JOIN udeTieuThuc tt ON tt.ma = vt.DVT WHERE vt.MaVt IN "),
                                   QSet<QString>(assets.cbegin(), assets.cend()).values(),
                                   [](const RowCursor &row) { return row.text(0); });
}

Result<QHash<qint64, QString>> lineUnitNames(Database &db, const QList<qint64> &lineIds)
{
    return unitNamesByKey<qint64>(db,
                                  QStringLiteral("SELECT ct.ID, tt.ten FROM udeCapPhatCT ct"
                                                 " INNER JOIN udeVatTu vt ON vt.MaVt = ct.MaVT"
                                                 " INNER JOIN udeTieuThuc tt ON tt.ma = vt.DVT WHERE ct.ID IN "),
                                  lineIds, [](const RowCursor &row) { return row.integer(0); });
}

Result<double> heldQuantity(const QString &asset, const QString &unit, const QString &person)
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    return heldQuantity(*db.value(), asset, unit, person);
}

Result<double> heldQuantity(Database &db, const QString &asset, const QString &unit, const QString &person)
{
    // The parameters follow the placeholders: asset, then holder, then person. An empty person
    // counts every line of the holder, including lines that name no person.
    QString sql = kSignedLines + QStringLiteral(" AND cp.MaDV = ?");
    QVariantList params{asset, unit};
    if (!person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params.append(person);
    }
    return number(db, sql, params);
}

Result<double> storeStock(const QString &asset, bool ownedOnly)
{
    auto db = mainDatabase();
    if (!db)
        return db.error();
    return storeStock(*db.value(), asset, ownedOnly);
}

Result<double> storeStock(Database &db, const QString &asset, bool ownedOnly)
{
    auto owned = db.scalar(QStringLiteral("SELECT COALESCE(SoLuong, 0) FROM udeVatTu WHERE MaVt = ?"), {asset});
    if (!owned)
        return owned.error();
    // A missing row reads as an invalid value. A row whose SoLuong is NULL reads as 0 through
    // COALESCE and goes on to the disposals.
    if (!owned.value().isValid())
        return 0.0; // not in the register
    auto disposed =
        number(db, QStringLiteral("SELECT COALESCE(SUM(SoLuong), 0) FROM udeThanhLyCT WHERE MaVT = ?"), {asset});
    if (!disposed)
        return disposed;
    const double base = owned.value().toDouble() - disposed.value();
    // When nothing is left after disposals, the voucher lines are not read. For example, owned 5
    // and disposed 5 gives 0 at once, while owned 10, disposed 2 and 3 held out gives 5.
    if (base <= 0 || ownedOnly)
        return base;
    // Only the asset is bound, so this is the net over every voucher line of the asset, whatever
    // its holder.
    auto held = number(db, kSignedLines, {asset});
    if (!held)
        return held;
    return base - held.value();
}

double stockFromParts(double owned, double disposed, double netHeldOut, bool ownedOnly)
{
    // Follows the same rule as storeStock, so the bulk figures match the single-asset ones: (10,
    // 2, 3) gives 5, gives 8 when ownedOnly, and (3, 5, any) gives -2.
    const double base = owned - disposed;
    return base <= 0 || ownedOnly ? base : base - netHeldOut;
}

QString storeStockAllSql(const QString &extraColumns, const QString &registerFilter)
{
    // A filter narrows the lines and disposals read too, not only the rows given back.
    const QString lines = registerFilter.isEmpty()
        ? QString()
        : QStringLiteral(" WHERE MaVT IN (SELECT MaVt FROM udeVatTu WHERE ") + registerFilter + QStringLiteral(")");
    // The LEFT JOINs keep assets that have no disposal or line, with their sums set to 0. Columns
    // 0 to 3 are code, owned, disposed and net, in the order storeStockAll passes them to
    // stockFromParts.
    QString sql = QStringLiteral("SELECT vt.MaVt, COALESCE(vt.SoLuong, 0), COALESCE(d.Qty, 0), COALESCE(n.Qty, 0)")
        + extraColumns
        + QStringLiteral(" FROM udeVatTu vt"
                         " LEFT JOIN (SELECT MaVT, SUM(SoLuong) AS Qty FROM udeThanhLyCT")
        + lines
        + QStringLiteral(" GROUP BY MaVT) d ON d.MaVT = vt.MaVt"
                         " LEFT JOIN (SELECT ct.MaVT, ")
        + kSignedSum + QStringLiteral(" AS Qty FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID")
        + QString(lines).replace(QStringLiteral(" WHERE MaVT IN"), QStringLiteral(" WHERE ct.MaVT IN"))
        + QStringLiteral(" GROUP BY ct.MaVT) n ON n.MaVT = vt.MaVt"
                         " WHERE vt.MaVt IS NOT NULL");
    if (!registerFilter.isEmpty())
        sql += QStringLiteral(" AND ") + registerFilter;
    return sql;
}

QString storeStockOfSql(const QString &extraColumns, const QString &registerFilter)
{
    // Each asset's sums looked up through the line indexes by its code: for a part of the register
    // this reads only its own lines, with no aggregate of them all built first.
    return QStringLiteral("SELECT vt.MaVt, COALESCE(vt.SoLuong, 0),"
                          " COALESCE((SELECT SUM(d.SoLuong) FROM udeThanhLyCT d WHERE d.MaVT = vt.MaVt), 0),"
                          " COALESCE((SELECT ")
        + kSignedSum
        + QStringLiteral(" FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                         " WHERE ct.MaVT = vt.MaVt), 0)")
        + extraColumns + QStringLiteral(" FROM udeVatTu vt WHERE vt.MaVt IS NOT NULL AND (") + registerFilter
        + QStringLiteral(")");
}

QString heldQuantityAllSql(bool perPerson)
{
    // Without perPerson the literal '' takes the person column's place, so the rows have the same
    // four columns in both modes.
    const QString person = perPerson ? QStringLiteral("ct.MaCN") : QStringLiteral("''");
    QString sql = QStringLiteral("SELECT cp.MaDV, %1, vt.MaVt, ") + kSignedSum
        + QStringLiteral(" FROM udeCapPhatCT ct"
                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                         " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt"
                         " WHERE cp.MaDV IS NOT NULL");
    sql = sql.arg(person);
    // Lines with a NULL or empty person are dropped, so they count under no person in this mode.
    if (perPerson)
        sql += QStringLiteral(" AND ct.MaCN IS NOT NULL AND ct.MaCN <> ''");
    sql += QStringLiteral(" GROUP BY cp.MaDV, ");
    if (perPerson)
        sql += QStringLiteral("ct.MaCN, ");
    return sql + QStringLiteral("vt.MaVt");
}

Result<QHash<QString, double>> storeStockAll(bool ownedOnly)
{
    auto q = queryMain(storeStockAllSql());
    if (!q)
        return q.error();
    QHash<QString, double> out;
    while (q->next())
        out.insert(q->value(0).toString(),
                   stockFromParts(q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble(), ownedOnly));
    return out;
}

size_t qHash(const HeldKey &key, size_t seed)
{
    // Hashes the same three fields that the defaulted operator== compares, so equal keys hash
    // alike.
    return qHashMulti(seed, key.unit, key.person, key.asset);
}

Result<QHash<HeldKey, double>> heldQuantityAll(bool perPerson)
{
    auto q = queryMain(heldQuantityAllSql(perPerson));
    if (!q)
        return q.error();
    QHash<HeldKey, double> out;
    while (q->next())
        out.insert({q->value(0).toString(), perPerson ? q->value(1).toString() : QString(), q->value(2).toString()},
                   q->value(3).toDouble());
    return out;
}

namespace {

// The codes of a holder, person and asset as one key, upper-cased as the columns' NOCASE compares
// them: ASCII, nearly every code, in place, any other letter through QString.
QByteArray heldKey(QByteArrayView unit, QByteArrayView person, QByteArrayView asset)
{
    // The codes are joined with \x1f, so ("AB", "C") and ("A", "BC") stay different keys. For
    // example, ("ab", "", "x1") becomes "AB\x1f\x1fX1". The reserve allows for the two separators.
    QByteArray key;
    key.reserve(unit.size() + person.size() + asset.size() + 2);
    bool first = true;
    for (const QByteArrayView code : {unit, person, asset}) {
        if (!first)
            key += '\x1f';
        first = false;
        const bool ascii = std::all_of(code.begin(), code.end(), [](char c) { return uchar(c) < 0x80; });
        if (!ascii) {
            key += QString::fromUtf8(code).toUpper().toUtf8();
            continue;
        }
        // On the ASCII path only a–z shift, by 32 to A–Z. Digits and signs are copied as they are.
        for (const char c : code)
            key += c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
    return key;
}

// The lines of one holder (`unit`), or of every holder, each handed to `take` as (holder, person,
// asset, quantity): an allocation line's quantity adds, a recall line's (or one of a voucher of no
// kind) takes away. The callers sum them in a hash of their codes rather than have the statement
// group them: that costs a fraction of sorting every line of the store. Codes are summed without
// case, as the columns compare them. Lines of a code the register does not have are summed too:
// no listing asks for them.
template <class Take>
Status readHeldLines(const std::optional<QString> &unit, Take take)
{
    // No join to udeVatTu here, so lines with codes missing from the register are read too.
    QString sql = QStringLiteral("SELECT cp.MaDV, ct.MaCN, ct.MaVT, cp.isCapPhat, ct.SoLuong FROM udeCapPhatCT ct"
                                 " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID");
    QVariantList params;
    if (unit) {
        sql += QStringLiteral(" WHERE cp.MaDV = ?");
        params << *unit;
    } else {
        sql += QStringLiteral(" WHERE cp.MaDV IS NOT NULL");
    }
    auto db = mainDatabase();
    if (!db)
        return db.error();
    auto rows = db.value()->cursor(sql, params);
    if (!rows)
        return rows.error();
    RowCursor &q = rows.value();
    // With a holder given, each line is handed the caller's spelling of the holder rather than the
    // column's. The bytes are kept outside the loop so that the view passed to `take` stays valid.
    const QByteArray given = unit ? unit->toUtf8() : QByteArray();
    // The sign follows isCapPhat: exactly 1 adds, and any other value takes the quantity away.
    while (q.next())
        take(unit ? QByteArrayView(given) : q.utf8(0), q.utf8(1), q.utf8(2),
             q.integer(3) == 1 ? q.number(4) : -q.number(4));
    // Reports an error hit while the rows were being read. It is checked by the callers before any
    // sum is used.
    return q.status();
}

} // namespace

Result<QHash<HeldKey, double>> heldQuantityOfHolder(const QString &unit)
{
    struct Sum {
        HeldKey spelt; // as the first line of the group spells it
        double held = 0;
    };
    QHash<QByteArray, Sum> sums; // by heldKey
    const Status read = readHeldLines(
        unit, [&](QByteArrayView holder, QByteArrayView person, QByteArrayView asset, double quantity) {
            // Codes that differ only in case share one Sum. Its spelling is set while its asset is
            // still empty, normally by the group's first line.
            Sum &sum = sums[heldKey(holder, person, asset)];
            if (sum.spelt.asset.isEmpty())
                sum.spelt = {QString::fromUtf8(holder), QString::fromUtf8(person), QString::fromUtf8(asset)};
            sum.held += quantity;
        });
    if (!read)
        return read.error();
    QHash<HeldKey, double> out;
    out.reserve(sums.size());
    for (const Sum &sum : std::as_const(sums))
        out.insert(sum.spelt, sum.held);
    return out;
}

Result<HeldByPerson> heldQuantityByPerson()
{
    HeldByPerson held;
    const Status read = readHeldLines(
        std::nullopt, [&](QByteArrayView holder, QByteArrayView person, QByteArrayView asset, double quantity) {
            // Every holder's lines go into one object, which keeps both the per-person sums and
            // the per-asset totals.
            held.add(holder, person, asset, quantity);
        });
    if (!read)
        return read.error();
    return held;
}

HeldByPerson::HeldByPerson(const QHash<HeldKey, double> &perPerson)
{
    for (auto it = perPerson.cbegin(); it != perPerson.cend(); ++it)
        add(it.key().unit.toUtf8(), it.key().person.toUtf8(), it.key().asset.toUtf8(), it.value());
}

void HeldByPerson::add(QByteArrayView unit, QByteArrayView person, QByteArrayView asset, double quantity)
{
    // Each quantity is added twice. For example, the lines (U, P1, A, 3), (U, P2, A, -1) and (U,
    // "", A, 2) give per-person sums of 3, -1 and 2, and a per-asset U/A of 4.
    m_perPerson[heldKey(unit, person, asset)] += quantity;
    m_perAsset[heldKey(unit, {}, asset)] += quantity;
}

double HeldByPerson::of(const QString &unit, const QString &person, const QString &asset) const
{
    // An empty person asks for the total over all persons, not only for the lines of no person. An
    // unknown key gives 0.
    if (person.isEmpty())
        return m_perAsset.value(heldKey(unit.toUtf8(), {}, asset.toUtf8()));
    return m_perPerson.value(heldKey(unit.toUtf8(), person.toUtf8(), asset.toUtf8()));
}

Status queueLabel(const QString &asset, qint16 quantity, const QString &unitText, const QString &personText)
{
    auto main = mainDatabase();
    if (!main)
        return main.error();
    Database *db = main.value();
    // A quantity of 0 becomes one label. Any other value, negative included, is stored as given.
    const int labels = quantity == 0 ? 1 : quantity;
    return db->transaction([&]() -> Status {
        auto updated = db->exec(QStringLiteral("UPDATE InMaVach SET DonVi = ?, CaNhan = ?, SoLuong = ? WHERE MaVT = ?"),
                                {unitText, personText, labels, asset});
        // An update that changed a row ends the save. An error also ends it, and statusOf passes
        // it on. Only when no row matched is the row inserted, in the same transaction.
        if (!updated || updated.value() > 0)
            return statusOf(updated);
        return statusOf(
            db->exec(QStringLiteral("INSERT INTO InMaVach (MaVT, DonVi, CaNhan, SoLuong) VALUES (?, ?, ?, ?)"),
                     {asset, unitText, personText, labels}));
    });
}

} // namespace qlts
