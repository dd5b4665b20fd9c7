#include "OrgStore.h"

#include "RowVersion.h"
#include "platform/Database.h"

#include <QHash>

namespace qlts {

namespace {

Status exec(Database &db, const QString &sql, const QVariantList &params)
{
    auto r = db.exec(sql, params);
    return r ? Status() : Status(r.error());
}

} // namespace

Result<int> insertUnit(Database &db, int parentId, const QString &name, int flag, int kind)
{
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
    return child.value().isValid();
}

Result<UnitContents> unitContents(Database &db, int id, int kind)
{
    // Per kind: the records kept in a unit, and the lines naming one of them.
    struct Kept {
        QString members;
        QString namingLines;
        int params;
    };
    static const QHash<int, Kept> kept = {
        {1,
         {QStringLiteral("select count(*) from udeVatTu where MaDV = ?"),
          QStringLiteral("select (select count(*) from udeCapPhatCT where MaVT in (select MaVt from udeVatTu where "
                         "MaDV = ?)) + (select count(*) from udeSua where MaVT in (select MaVt from udeVatTu where "
                         "MaDV = ?)) + (select count(*) from udeThanhLyCT where MaVT in (select MaVt from udeVatTu "
                         "where MaDV = ?))"),
          3}},
        {2,
         {QStringLiteral("select count(*) from udeHoSoGV where MaDV = ?"),
          QStringLiteral("select count(*) from udeCapPhatCT l inner join udeCapPhat h on l.MaCP = h.ID "
                         "where h.Loai = 0 and l.MaCN in (select MaHS from udeHoSoGV where MaDV = ?)"),
          1}},
        {3,
         {QStringLiteral("select count(*) from udeHoSoSV where MaDV = ?"),
          QStringLiteral("select count(*) from udeCapPhatCT l inner join udeCapPhat h on l.MaCP = h.ID "
                         "where h.Loai = 1 and l.MaCN in (select MaHS from udeHoSoSV where MaDV = ?)"),
          1}},
    };
    if (!kept.contains(kind))
        return UnitContents{};
    const Kept &k = kept.value(kind);
    const QString unit = QString::number(id);
    auto members = db.scalar(k.members, {unit});
    if (!members)
        return members.error();
    auto lines = db.scalar(k.namingLines, QVariantList(k.params, unit));
    if (!lines)
        return lines.error();
    return UnitContents{members.value().toInt(), lines.value().toInt()};
}

Result<UnitContents> deleteUnit(Database &db, int id, int kind)
{
    static const QHash<int, QString> members = {
        {1, QStringLiteral("delete from udeVatTu where MaDV = ?")},
        {2, QStringLiteral("delete from udeHoSoGV where MaDV = ?")},
        {3, QStringLiteral("delete from udeHoSoSV where MaDV = ?")},
    };
    UnitContents found;
    const Status st = db.transaction([&]() -> Status {
        // Checked again inside the transaction: a voucher saved since the question counts too.
        auto contents = unitContents(db, id, kind);
        if (!contents)
            return contents.error();
        found = contents.value();
        if (found.namingLines > 0)
            return {};
        if (Status s = exec(db, QStringLiteral("delete from udeTochuc where id = ?"), {id}); !s)
            return s;
        if (members.contains(kind))
            return exec(db, members.value(kind), {QString::number(id)});
        return {};
    });
    if (!st)
        return st.error();
    return found;
}

Status setUnitParent(Database &db, int id, int parentId)
{
    return exec(db,
                QStringLiteral("update udeTochuc set macha = ?, ") + rowVersionBump() + QStringLiteral(" where id = ?"),
                {parentId, id});
}

Status moveIntoUnit(Database &db, Session::MoveKind kind, const QStringList &codes, int unitId)
{
    const QString sql = kind == Session::MoveKind::Assets
        ? QStringLiteral("update udeVatTu set MaDV = ?, ") + rowVersionBump() + QStringLiteral(" where MaVt = ?")
        : QStringLiteral("update udeHoSoGV set MaDV = ?, ") + rowVersionBump() + QStringLiteral(" where MaHS = ?");
    return db.transaction([&]() -> Status {
        for (const QString &code : codes) {
            if (Status s = exec(db, sql, {QString::number(unitId), code}); !s)
                return s;
        }
        return {};
    });
}

Result<Recordset> unitRecord(Database &db, int id)
{
    return Recordset::read(db, QStringLiteral("select * from udeTochuc where id = ?"), {id});
}

Result<QList<UnitName>> siblingUnits(Database &db, int parentId, int kind, int id)
{
    return db.rows(QStringLiteral("select id, tendv from udeTochuc where COALESCE(macha, 0) = ? and loai = ? "
                                  "and id <> ? order by stt, id"),
                   {parentId, kind, id}, [](const QSqlQuery &q) {
                       return UnitName{q.value(0).toInt(), q.value(1).toString()};
                   });
}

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
        if (edit.before > 0) {
            auto siblings = db.rows(
                QStringLiteral("select id from udeTochuc where COALESCE(macha, 0) = ? and COALESCE(luu, 0) = ? "
                               "and loai = ? and id <> ? order by stt, id"),
                {edit.parentId, edit.flag, edit.kind, edit.id}, [](const QSqlQuery &q) { return q.value(0).toInt(); });
            if (!siblings)
                return siblings.error();
            const QList<int> order = unitOrderBefore(siblings.value(), edit.id, edit.before);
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
    return moved;
}

} // namespace qlts
