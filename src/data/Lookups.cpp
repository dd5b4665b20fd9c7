/*
 * Turns the codes kept in vouchers, lists and reports into display names, reading the session's
 * main database, the opened database or one of the two training databases. Single names go through
 * firstText or nameOnTrainingDb, which give empty text when there is no database, no row or a
 * NULL. Unit paths read the whole udeTochuc tree into UnitPaths and walk parent links upward.
 * renameCode reads its targets from MSysFields first, then updates every listed column in one
 * transaction, bumping the row version where the table has that column.
 */
#include "Lookups.h"

#include "RowVersion.h"
#include "Schema.h"
#include "UnitPaths.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"

#include <QHash>

namespace qlts {

namespace {

// Empty text covers no database, a failed read and a NULL value alike; unlike nameOnTrainingDb, a
// failure here is not shown.
QString firstText(Database *db, const QString &sql, const QVariantList &params)
{
    if (!db)
        return {};
    auto r = db->scalar(sql, params);
    if (!r || r.value().isNull())
        return {};
    return r.value().toString();
}

Database *mainDb()
{
    // The session's connection; it may be null, and firstText then gives empty text.
    return Session::current().db.get();
}

// The first column of the first row read on a training database; empty without that database. A
// failed read is shown.
QString nameOnTrainingDb(bool creditBased, const QString &sql, const QVariantList &params)
{
    auto db = trainingDatabase(creditBased);
    if (!db) {
        showReadError(db.error());
        return {};
    }
    // A successful result holding a null pointer means that training database is not set up: empty
    // text, with nothing shown.
    if (!db.value())
        return {};
    auto name = db.value()->scalar(sql, params);
    if (!name) {
        showReadError(name.error(), trainingReadOperation(creditBased));
        return {};
    }
    return name->toString();
}

// The same statement runs on the main database and on either training database.
const QString kStudentByCode = QStringLiteral("select HoTen from udeHoSoSV where MaHS = ?");
const QString kClassByCode = QStringLiteral("select Tenlop from udeLop where Malop = ?");

} // namespace

QString unitName(int unitId)
{
    return firstText(mainDb(), QStringLiteral("select tendv from udeTochuc where id = ?"), {unitId});
}

QString unitPath(int unitId)
{
    Database *db = mainDb();
    if (!db)
        return {};
    // The whole unit table is read on every call, and a failed read gives empty text. To name many
    // units, read UnitPaths once and call of() for each.
    auto paths = UnitPaths::read(*db);
    return paths ? paths->of(unitId) : QString();
}

Result<UnitPaths> UnitPaths::read(Database &db)
{
    auto q = db.query(QStringLiteral("select id, macha, tendv from udeTochuc"));
    if (!q)
        return q.error();
    UnitPaths paths;
    // Maps a unit id to its parent id and its name.
    while (q->next())
        paths.m_units.insert(q->value(0).toInt(), {q->value(1).toInt(), q->value(2).toString()});
    return paths;
}

QString UnitPaths::of(int unitId) const
{
    QStringList names;
    int id = unitId;
    // A damaged tree that loops back on itself must not hang the program.
    for (int guard = 0; m_units.contains(id) && guard <= m_units.size(); ++guard) {
        const auto &node = m_units[id];
        names.append(node.second);
        // A parent id of 0 or less ends the walk at a top-level unit, and a parent missing from
        // the table ends it through the loop condition. Example: unit 5 has parent 3, and 3 has
        // parent 0, so the result is "name of 5, name of 3".
        if (node.first <= 0)
            break;
        id = node.first;
    }
    return names.join(QStringLiteral(", "));
}

QString staffName(const QString &code)
{
    // An empty code returns at once without a query.
    if (code.isEmpty())
        return {};
    return firstText(mainDb(), QStringLiteral("select HoTen from udeHoSoGV where MaHS = ?"), {code});
}

QString studentName(const QString &code)
{
    return firstText(mainDb(), kStudentByCode, {code});
}

QString studentNameNienChe(const QString &code)
{
    return nameOnTrainingDb(false, kStudentByCode, {code});
}

QString studentNameTinChi(const QString &code)
{
    return nameOnTrainingDb(true, kStudentByCode, {code});
}

QString classNameNienChe(const QString &code)
{
    // Only the first 10 characters are looked up. A shorter year-based code is used as it stands,
    // while classNameTinChi gives empty text for one.
    return nameOnTrainingDb(false, kClassByCode, {code.left(10)});
}

QString classNameTinChi(const QString &code)
{
    if (code.size() < 10)
        return {};
    return nameOnTrainingDb(true, kClassByCode, {code.left(10)});
}

QString holderText(int kind, const QString &unit)
{
    // Kind 1 gives the unit's full path, and 3 and 4 prefix the class name. Every other kind, 0
    // and 2 included, gives the plain unit name. The prefix stays even when no class name is
    // found.
    switch (kind) {
    case 1:
        return unitPath(unit.toInt());
    case 3:
        return QStringLiteral("Niên chế, Lớp: ") + classNameNienChe(unit);
    case 4:
        return QStringLiteral("Tín chỉ, Lớp: ") + classNameTinChi(unit);
    default:
        return unitName(unit.toInt());
    }
}

QString holderPersonName(int kind, const QString &person)
{
    // Kinds 0, 2 and any other unlisted kind are read from the staff table.
    switch (kind) {
    case 1:
        return studentName(person);
    case 3:
        return studentNameNienChe(person);
    case 4:
        return studentNameTinChi(person);
    default:
        return staffName(person);
    }
}

QString personName(const QString &code, const QString &table)
{
    if (code.isEmpty())
        return {};
    // Only the program's own people tables may stand in the statement.
    if (table.compare(QLatin1String("udeHoSoGV"), Qt::CaseInsensitive) != 0
        && table.compare(QLatin1String("udeHoSoSV"), Qt::CaseInsensitive) != 0)
        return {};
    // The table name goes into the statement text rather than a parameter, so the check above
    // limits it to the two people tables.
    return firstText(mainDb(), QStringLiteral("select HoTen from ") + table + QStringLiteral(" where MaHS = ?"),
                     {code});
}

QString criteriaName(const QString &code)
{
    return firstText(mainDb(), QStringLiteral("select ten from udeTieuThuc where ma = ?"), {code});
}

QString localityText(const QString &code)
{
    Database *db = mainDb();
    if (!db || code.isEmpty())
        return {};
    QStringList names;
    const QString sql = QStringLiteral("select TenDP from udeDiaphuong where MaDP = ?");
    // For "010203" the lookups are "010203", then "0102", then "01". A 4-character code looks up
    // only its first 2, and a 2-character code only itself. Names not found are skipped, so they
    // leave no empty part between commas.
    const QString own = firstText(db, sql, {code});
    if (!own.isEmpty())
        names.append(own);
    for (int length : {4, 2}) {
        if (code.size() <= length)
            continue;
        const QString parent = firstText(db, sql, {code.left(length)});
        if (!parent.isEmpty())
            names.append(parent);
    }
    return names.join(QStringLiteral(", "));
}

QList<ListItem> criteriaItems(const QString &group, int *defaultIndex)
{
    // Set first, so every early return leaves -1.
    if (defaultIndex)
        *defaultIndex = -1;
    Database *db = openedDatabase();
    if (!db)
        return {};
    struct Item {
        ListItem item;
        bool isDefault;
    };
    // Keeps codes whose first two characters are the group and that are longer than two, which
    // leaves out the group's own two-character row.
    auto rows = db->rows(
        QStringLiteral("select ma, ten, trongso, defa from udeTieuThuc"
                       " where substring(ma, 1, 2) = ? and len(ma) > 2 order by ")
            + db->dialect().orderByName(QStringLiteral("ten")),
        {group}, [](const QSqlQuery &q) {
            // The name is the text, the code is the key, and trongso is the value.
            return Item{{q.value(1).toString(), q.value(0).toString(), q.value(2).toDouble()}, q.value(3).toInt() != 0};
        });
    if (!rows) {
        showReadError(rows.error());
        return {};
    }
    QList<ListItem> items;
    for (const Item &row : rows.value()) {
        items.append(row.item);
        // A later default overwrites an earlier one, so the last one marked wins.
        if (defaultIndex && row.isDefault)
            *defaultIndex = int(items.size()) - 1;
    }
    return items;
}

QList<ListItem> localityItems()
{
    Database *db = openedDatabase();
    if (!db)
        return {};
    auto items =
        db->rows(QStringLiteral("SELECT Xa.MaDP, Tinh.TenDP AS TenTinh, Huyen.TenDP AS TenHuyen, Xa.TenDP AS TenXa"
                                " FROM udeDiaphuong Xa"
                                " LEFT OUTER JOIN udeDiaphuong Huyen ON substring(Xa.MaDP, 1, 4) = Huyen.MaDP"
                                " LEFT OUTER JOIN udeDiaphuong Tinh ON substring(Huyen.MaDP, 1, 2) = Tinh.MaDP"
                                " ORDER BY Xa.MaDP"),
                 {}, [](const QSqlQuery &q) {
                     const QString code = q.value(0).toString();
                     const bool province = code.size() == 2;
                     // Every branch picks the row's own name. A 2-character code joins itself as
                     // both "district" and "province", so TenTinh is its own name; a 4-character
                     // code joins itself as district, so TenHuyen is its own name.
                     const QString name = q.value(province ? 1 : code.size() == 4 ? 2 : 3).toString();
                     // Provinces get no indent and emphasis. Districts and communes share an
                     // indent of 8.
                     return ListItem{code + QStringLiteral(" - ") + name, code, 0, province ? 0 : 8, province};
                 });
    if (!items) {
        showReadError(items.error());
        return {};
    }
    return items.value();
}

namespace {

// The real name of `field` in `table` (the dictionary may spell it in other letters), or empty when
// the table has no such column: only a real column may go into a statement.
QString realColumn(Database &db, const QString &table, const QString &field)
{
    // Matched without regard to case; the spelling returned is the table's own.
    const QStringList columns = db.columns(table);
    const auto real = std::find_if(columns.begin(), columns.end(),
                                   [&](const QString &c) { return c.compare(field, Qt::CaseInsensitive) == 0; });
    return real == columns.end() ? QString() : *real;
}

// The tables and fields where the field dictionary keeps a code of `kind`, in its order.
Result<QList<QPair<QString, QString>>> dictionaryTargets(Database &db, const QString &kind)
{
    // Ordered by stt, so the tables are updated in dictionary order.
    auto q = db.query(QStringLiteral("select Tab, TenField from MSysFields where kieu = ? order by stt"), {kind});
    if (!q)
        return q.error();
    QList<QPair<QString, QString>> targets;
    while (q->next())
        targets.append({q->value(0).toString(), q->value(1).toString()});
    return targets;
}

} // namespace

Status renameCode(const QString &kind, const QString &oldCode, const QString &newCode)
{
    auto main = mainDatabase();
    if (!main)
        return main.error();
    // With no main database, that error is returned and nothing is read.
    return renameCode(*main.value(), kind, oldCode, newCode);
}

Status renameCode(Database &database, const QString &kind, const QString &oldCode, const QString &newCode)
{
    Database *db = &database;
    // The targets are read before the transaction opens; a failed read returns without touching
    // any table.
    auto targets = dictionaryTargets(*db, kind);
    if (!targets)
        return targets.error();
    // Every table or none: a code renamed in some tables only would cut the rows of the others off.
    return db->transaction([&]() -> Status {
        for (const auto &[table, field] : targets.value()) {
            // A dictionary row whose column the table lacks ends the transaction with an error
            // whose code is "-1", so the updates already made in it are undone.
            const QString column = realColumn(*db, table, field);
            if (column.isEmpty())
                return Error{QStringLiteral("Không có trường %1 trong bảng %2").arg(field, table),
                             QStringLiteral("-1")};
            // An open list that read a row before the rename must not write the old code back.
            const QString bump = realColumn(*db, table, rowVersionColumn()).isEmpty()
                ? QString()
                : QStringLiteral(", ") + rowVersionBump();
            auto r =
                db->exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + column + QStringLiteral(" = ?")
                             + bump + QStringLiteral(" where ") + column + QStringLiteral(" = ?"),
                         {newCode, oldCode});
            if (!r)
                return r.error();
        }
        return {};
    });
}

} // namespace qlts
