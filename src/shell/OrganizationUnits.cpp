/*
 * Keeps the udeTochuc unit tree and the records filed under a unit, using one database held in the
 * current Session. Each public function first gets that database from mainDb, then runs its
 * statements and returns any failure as its Result or Status. mainDb opens the database on first
 * use and keeps it in the session for later calls. deleteUnit and moveIntoUnit run their
 * statements inside one transaction of that database.
 */
#include "OrganizationUnits.h"

#include "platform/Database.h"

namespace qlts {

namespace {

// An open that fails leaves s.db empty, so the next call tries again.
Result<Database *> mainDb()
{
    Session &s = Session::current();
    if (!s.db) {
        auto db = Database::open(s.connection);
        if (!db)
            return db.error();
        s.db = std::move(db.value());
    }
    return s.db.get();
}

Status exec(Database &db, const QString &sql, const QVariantList &params)
{
    auto r = db.exec(sql, params);
    return r ? Status() : Status(r.error());
}

} // namespace

// indexOf gives -1 for an unknown word, so that word maps to 0; "canbo" is at index 1 and gives 2.
int unitKindOf(const QString &treeMode)
{
    static const QStringList modes = {QStringLiteral("kho"), QStringLiteral("canbo"), QStringLiteral("daotao"),
                                      QStringLiteral("phong")};
    return int(modes.indexOf(treeMode)) + 1;
}

Result<int> insertUnit(int parentId, const QString &name, int flag, int kind)
{
    auto db = mainDb();
    if (!db)
        return db.error();
    // Max is null when the parent has no children yet, so toInt gives 0 and the unit becomes
    // position 1. With siblings at STT 3 and 7 it becomes 8.
    auto last = parentId > 0
        ? db.value()->scalar(QStringLiteral("select Max(STT) from udeTochuc where macha = ?"), {parentId})
        : db.value()->scalar(QStringLiteral("select Max(STT) from udeTochuc"));
    if (!last)
        return last.error();
    const int position = last.value().toInt() + 1;
    // A parentId of 0 or below is stored as 0, the top level.
    auto id = db.value()->scalar(
        db.value()->dialect().insertReturning(QStringLiteral("udeTochuc"),
                                              {QStringLiteral("macha"), QStringLiteral("tendv"), QStringLiteral("stt"),
                                               QStringLiteral("luu"), QStringLiteral("loai")},
                                              QStringLiteral("id")),
        {qMax(parentId, 0), name, position, flag, kind});
    if (!id)
        return id.error();
    return id.value().toInt();
}

Result<bool> hasChildUnits(int id)
{
    auto db = mainDb();
    if (!db)
        return db.error();
    auto child = db.value()->scalar(QStringLiteral("select id from udeTochuc where MaCha = ?"), {id});
    if (!child)
        return child.error();
    // A valid value means at least one row named this unit as its parent.
    return child.value().isValid();
}

Status deleteUnit(int id, int kind)
{
    auto db = mainDb();
    if (!db)
        return db.error();
    // Kinds outside 1 to 3, such as 4 for rooms, delete only the unit row. The unit's child units
    // are not touched here.
    static const QHash<int, QString> members = {
        {1, QStringLiteral("delete from udeVatTu where MaDV = ?")},
        {2, QStringLiteral("delete from udeHoSoGV where MaDV = ?")},
        {3, QStringLiteral("delete from udeHoSoSV where MaDV = ?")},
    };
    Database &d = *db.value();
    return d.transaction([&]() -> Status {
        if (Status s = exec(d, QStringLiteral("delete from udeTochuc where id = ?"), {id}); !s)
            return s;
        if (members.contains(kind))
            return exec(d, members.value(kind), {QString::number(id)});
        return {};
    });
}

Status setUnitParent(int id, int parentId)
{
    auto db = mainDb();
    if (!db)
        return db.error();
    return exec(*db.value(), QStringLiteral("update udeTochuc set macha = ? where id = ?"), {parentId, id});
}

Status moveIntoUnit(Session::MoveKind kind, const QStringList &codes, int unitId)
{
    auto db = mainDb();
    if (!db)
        return db.error();
    const QString sql = kind == Session::MoveKind::Assets
        ? QStringLiteral("update udeVatTu set MaDV = ? where MaVt = ?")
        : QStringLiteral("update udeHoSoGV set MaDV = ? where MaHS = ?");
    Database &d = *db.value();
    return d.transaction([&]() -> Status {
        // The loop stops at the first failing update and returns its error from the transaction.
        // An empty list runs nothing and succeeds.
        for (const QString &code : codes) {
            if (Status s = exec(d, sql, {QString::number(unitId), code}); !s)
                return s;
        }
        return {};
    });
}

} // namespace qlts
