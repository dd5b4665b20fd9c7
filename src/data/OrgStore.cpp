/*
 * Edits the unit tree in udeTochuc: it adds units after their siblings, counts and deletes what a
 * unit holds, moves units and records, reads the tree in display order, and saves a unit's name,
 * note and place. keptByKind maps each unit kind to the records kept in it and to the voucher
 * lines that name it; unitContents and deleteUnit both work from it. Updates of existing rows add
 * rowVersionBump, and writes of several rows run in one transaction.
 */
#include "OrgStore.h"

#include "RowVersion.h"
#include "VoucherLocks.h"
#include "platform/Database.h"
#include "platform/TreeMode.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace qlts {

namespace {

// Folds exec's result into a Status and drops its row count.
Status exec(Database &db, const QString &sql, const QVariantList &params)
{
    auto r = db.exec(sql, params);
    return r ? Status() : Status(r.error());
}

} // namespace

Result<int> insertUnit(Database &db, int parentId, const QString &name, int flag, int kind)
{
    // With a parent, the new unit goes after that parent's last child; otherwise after the last
    // STT in the whole table. With no rows, Max gives NULL, toInt gives 0 and the position is 1.
    // Children numbered 1, 2 and 5 put the new one at 6.
    auto last = parentId > 0 ? db.scalar(QStringLiteral("select Max(STT) from udeTochuc where macha = ?"), {parentId})
                             : db.scalar(QStringLiteral("select Max(STT) from udeTochuc"));
    if (!last)
        return last.error();
    const int position = last.value().toInt() + 1;
    auto id =
        db.scalar(db.dialect().insertReturning(QStringLiteral("udeTochuc"),
                                               {QStringLiteral("macha"), QStringLiteral("tendv"), QStringLiteral("stt"),
                                                QStringLiteral("luu"), QStringLiteral("loai")},
                                               QStringLiteral("id")),
                  {qMax(parentId, 0), name, position, flag, kind});
    if (!id)
        return id.error();
    return id.value().toInt();
}

Result<bool> hasChildUnits(Database &db, int id)
{
    auto child = db.scalar(QStringLiteral("select id from udeTochuc where MaCha = ?"), {id});
    if (!child)
        return child.error();
    // Any child row gives a valid id and true; no row gives an invalid value and false.
    return child.value().isValid();
}

namespace {

// The lines that name a holder unit: the voucher lines of the vouchers made out to it, or to one of
// the people kept in it (`people`, empty for rooms), and the repairs made under those vouchers.
QString holderLinesSql(const QString &people)
{
    // With a people table the unit's code appears twice, so each count takes kind, unit, unit; a
    // room's count takes kind, unit.
    const QString named = people.isEmpty()
        ? QStringLiteral("h.MaDV = ?")
        : QStringLiteral("(h.MaDV = ? or h.MaCN in (select MaHS from ") + people + QStringLiteral(" where MaDV = ?))");
    // Adds the voucher lines and the repairs of the vouchers of this holder kind that name the
    // unit or its people.
    return QStringLiteral("select (select count(*) from udeCapPhatCT l inner join udeCapPhat h on l.MaCP = h.ID "
                          "where h.Loai = ? and ")
        + named
        + QStringLiteral(") + (select count(*) from udeSua s inner join udeCapPhat h on s.IDCP = h.ID "
                         "where h.Loai = ? and ")
        + named + QStringLiteral(")");
}

// Per kind: the records kept in a unit, and the lines naming the unit or one of them.
struct Kept {
    QString members; // empty: the unit keeps no records
    QString namingLines;
    QString deleteMembers;
    // Picks the parameter layout in namingParams as well as the vouchers' Loai.
    int holderKind = -1; // the vouchers' Loai of a holder unit; -1 for store units
};

const QHash<int, Kept> &keptByKind()
{
    // Kind 1 keeps assets and is named by their voucher, repair and disposal lines. Kinds 2 and 3
    // keep staff and student records, and kind 4 (rooms) keeps none. Other kinds are absent.
    static const QHash<int, Kept> kept = {
        {1,
         {QStringLiteral("select count(*) from udeVatTu where MaDV = ?"),
          QStringLiteral("select (select count(*) from udeCapPhatCT where MaVT in (select MaVt from udeVatTu where "
                         "MaDV = ?)) + (select count(*) from udeSua where MaVT in (select MaVt from udeVatTu where "
                         "MaDV = ?)) + (select count(*) from udeThanhLyCT where MaVT in (select MaVt from udeVatTu "
                         "where MaDV = ?))"),
          QStringLiteral("delete from udeVatTu where MaDV = ?"), -1}},
        {2,
         {QStringLiteral("select count(*) from udeHoSoGV where MaDV = ?"), holderLinesSql(QStringLiteral("udeHoSoGV")),
          QStringLiteral("delete from udeHoSoGV where MaDV = ?"), holderKindOf(TreeMode::Staff)}},
        {3,
         {QStringLiteral("select count(*) from udeHoSoSV where MaDV = ?"), holderLinesSql(QStringLiteral("udeHoSoSV")),
          QStringLiteral("delete from udeHoSoSV where MaDV = ?"), holderKindOf(TreeMode::Training)}},
        {4, {QString(), holderLinesSql(QString()), QString(), holderKindOf(TreeMode::Room)}},
    };
    return kept;
}

// The unit's code as the statements of `k` take it, once per placeholder.
QVariantList namingParams(const Kept &k, const QString &unit)
{
    // The store-unit statement has three placeholders, each the unit's code.
    if (k.holderKind < 0)
        return QVariantList(3, unit);
    QVariantList once{k.holderKind, unit};
    if (!k.members.isEmpty())
        once << unit;
    // The two subqueries each take the list once. A staff unit gets Loai, unit, unit, Loai, unit,
    // unit: six values for six placeholders.
    return once + once;
}

} // namespace

Result<UnitContents> unitContents(Database &db, int id, int kind)
{
    // A kind not in the table gives zero counts without a query.
    if (!keptByKind().contains(kind))
        return UnitContents{};
    const Kept &k = keptByKind().value(kind);
    // The id is passed as text, the form the MaDV columns are compared with.
    const QString unit = QString::number(id);
    UnitContents found;
    if (!k.members.isEmpty()) {
        auto members = db.scalar(k.members, {unit});
        if (!members)
            return members.error();
        found.members = members.value().toInt();
    }
    auto lines = db.scalar(k.namingLines, namingParams(k, unit));
    if (!lines)
        return lines.error();
    found.namingLines = lines.value().toInt();
    return found;
}

Result<UnitContents> deleteUnit(Database &db, int id, int kind)
{
    // Prepared before the transaction opens; the locks themselves are taken inside it.
    if (Status s = prepareVoucherLocks(db); !s)
        return s.error();
    // value() of an unknown kind gives an empty Kept, so only the unit row is deleted.
    const QString deleteMembers = keptByKind().value(kind).deleteMembers;
    UnitContents found;
    const Status st = db.transaction([&]() -> Status {
        // Under the locks every voucher save takes first, so that a voucher saved since the
        // question counts, and none is saved between this check and the delete.
        if (Status s = takeVoucherLocks(db); !s)
            return s;
        auto contents = unitContents(db, id, kind);
        if (!contents)
            return contents.error();
        found = contents.value();
        // A unit that some line names is not deleted: the call succeeds, and the caller sees
        // namingLines above 0 in the counts returned.
        if (found.namingLines > 0)
            return {};
        // The unit row and its records go in the same transaction, so a failed member delete keeps
        // the unit too.
        if (Status s = exec(db, QStringLiteral("delete from udeTochuc where id = ?"), {id}); !s)
            return s;
        if (!deleteMembers.isEmpty())
            return exec(db, deleteMembers, {QString::number(id)});
        return {};
    });
    if (!st)
        return st.error();
    return found;
}

Status setUnitParent(Database &db, int id, int parentId)
{
    // The parent is stored as given; the bump lets open lists holding this unit see the change.
    return exec(db,
                QStringLiteral("update udeTochuc set macha = ?, ") + rowVersionBump() + QStringLiteral(" where id = ?"),
                {parentId, id});
}

Status moveIntoUnit(Database &db, Session::MoveKind kind, const QStringList &codes, int unitId)
{
    // Assets move udeVatTu rows by MaVt; any other kind moves staff records by MaHS. The unit id
    // is stored as text.
    const QString sql = kind == Session::MoveKind::Assets
        ? QStringLiteral("update udeVatTu set MaDV = ?, ") + rowVersionBump() + QStringLiteral(" where MaVt = ?")
        : QStringLiteral("update udeHoSoGV set MaDV = ?, ") + rowVersionBump() + QStringLiteral(" where MaHS = ?");
    // All codes move or none. A code with no row changes nothing and is no error.
    return db.transaction([&]() -> Status {
        for (const QString &code : codes) {
            if (Status s = exec(db, sql, {QString::number(unitId), code}); !s)
                return s;
        }
        return {};
    });
}

Result<QList<TreeUnit>> readTreeUnits(Database &db)
{
    // Ordered by stt, then id, so each parent's children keep their saved order.
    return db.rows(QStringLiteral("select id, macha, tendv, luu, loai from udeTochuc order by stt, id"), {},
                   [](const QSqlQuery &q) {
                       return TreeUnit{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                                       q.value(3).toInt(), q.value(4).toInt()};
                   });
}

QList<TreeUnit> unitsInTreeOrder(const QList<TreeUnit> &units, int kind)
{
    QList<TreeUnit> top;
    QMultiHash<int, TreeUnit> children;
    // Only top-level units of the wanted kind with flag 0 start a tree. Children are gathered
    // whatever their kind, and units not reached from such a top are left out.
    for (const TreeUnit &unit : units) {
        if (unit.parentId != 0)
            children.insert(unit.parentId, unit);
        else if (unit.kind == kind && unit.flag == 0)
            top.append(unit);
    }
    QList<TreeUnit> out;
    QSet<int> placed;
    std::function<void(TreeUnit, int)> add = [&](TreeUnit unit, int rootId) {
        // A unit reached a second time, as in a looping tree, is not added again.
        if (placed.contains(unit.id))
            return;
        placed.insert(unit.id);
        // Each unit carries the id of the top unit it hangs under.
        unit.rootId = rootId;
        out.append(unit);
        // Reversed so children keep their order in `units`; the walk is depth-first, each unit
        // before its children.
        QList<TreeUnit> under = children.values(unit.id);
        std::reverse(under.begin(), under.end()); // QMultiHash gives the last inserted first
        for (const TreeUnit &child : under)
            add(child, rootId);
    };
    for (const TreeUnit &unit : top)
        add(unit, unit.id);
    return out;
}

Result<QHash<QString, int>> assetCounts(Database &db, AssetCountKey key)
{
    // By unit, only assets with an empty or NULL MaCT count; by class, every asset counts.
    const QString sql = key == AssetCountKey::Unit
        ? QStringLiteral("select MaDV, count(Id) from udeVatTu where (MaCT = '' or MaCT is null) group by MaDV")
        : QStringLiteral("select MaLoai, count(Id) from udeVatTu group by MaLoai");
    auto rows = db.rows(
        sql, {}, [](const QSqlQuery &q) { return std::pair(q.value(0).toString().trimmed(), q.value(1).toInt()); });
    if (!rows)
        return rows.error();
    QHash<QString, int> counts;
    for (const auto &[code, count] : rows.value())
        counts[code] += count; // codes that differ only in spaces count together
    return counts;
}

Result<Recordset> unitRecord(Database &db, int id)
{
    return Recordset::read(db, QStringLiteral("select * from udeTochuc where id = ?"), {id});
}

Result<QList<UnitName>> siblingUnits(Database &db, int parentId, int kind, int id)
{
    // COALESCE makes a NULL parent match 0, the top level. The unit itself is left out.
    return db.rows(QStringLiteral("select id, tendv from udeTochuc where COALESCE(macha, 0) = ? and loai = ? "
                                  "and id <> ? order by stt, id"),
                   {parentId, kind, id}, [](const QSqlQuery &q) {
                       return UnitName{q.value(0).toInt(), q.value(1).toString()};
                   });
}

// Siblings 4, 7, 9 with unit 5 before 7 give 4, 5, 7, 9. If `before` is not among them, the unit
// does not appear at all.
QList<int> unitOrderBefore(const QList<int> &siblings, int unit, int before)
{
    QList<int> out;
    for (int id : siblings) {
        if (id == unit)
            continue;
        if (id == before)
            out.append(unit);
        out.append(id);
    }
    return out;
}

Result<bool> saveUnit(Database &db, const UnitEdit &edit)
{
    bool moved = false;
    const Status st = db.transaction([&]() -> Status {
        int position = 0;
        // With `before` 0 or less, the place is kept and only the name and note are saved.
        if (edit.before > 0) {
            auto siblings = db.rows(
                QStringLiteral("select id from udeTochuc where COALESCE(macha, 0) = ? and COALESCE(luu, 0) = ? "
                               "and loai = ? and id <> ? order by stt, id"),
                {edit.parentId, edit.flag, edit.kind, edit.id}, [](const QSqlQuery &q) { return q.value(0).toInt(); });
            if (!siblings)
                return siblings.error();
            const QList<int> order = unitOrderBefore(siblings.value(), edit.id, edit.before);
            // Siblings are renumbered from 1. The edited unit's own number is kept for the update
            // below, so it is written together with the name.
            for (int i = 0; i < order.size(); ++i) {
                if (order[i] == edit.id) {
                    position = i + 1;
                    continue;
                }
                if (Status u = exec(db,
                                    QStringLiteral("update udeTochuc set stt = ?, ") + rowVersionBump()
                                        + QStringLiteral(" where id = ?"),
                                    {i + 1, order[i]});
                    !u)
                    return u;
            }
        }
        // If `before` was not a sibling, position stays 0: the siblings were still renumbered, but
        // the unit keeps its old stt.
        moved = position > 0;
        if (moved)
            return exec(db,
                        QStringLiteral("update udeTochuc set TenDV = ?, GhiChu = ?, stt = ?, ") + rowVersionBump()
                            + QStringLiteral(" where id = ?"),
                        {edit.name, edit.note, position, edit.id});
        return exec(db,
                    QStringLiteral("update udeTochuc set TenDV = ?, GhiChu = ?, ") + rowVersionBump()
                        + QStringLiteral(" where id = ?"),
                    {edit.name, edit.note, edit.id});
    });
    if (!st)
        return st.error();
    // True when the unit's stt was rewritten, so its place among its siblings may have changed.
    return moved;
}

} // namespace qlts
