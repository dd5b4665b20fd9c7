/*
 * Reads the field dictionary's tables and fields through Database::rows, with a lambda that maps
 * each result row. It writes a field's caption, extra text, switches and order back with one
 * update per field inside db.transaction. The select and the update list the flag columns in the
 * order of the DictionaryFlag indices.
 */
#include "FieldDictionaryStore.h"

#include "platform/Database.h"

#include <QStringList>

namespace qlts {

namespace {

// The order must match DictionaryFlag: ViewList, trich, noview and noin become FlagViewList,
// FlagExtract, FlagNoView and FlagNoPrint. dictionaryFields reads them from result column 5 on.
const QStringList &flagColumns()
{
    static const QStringList columns = {QStringLiteral("ViewList"), QStringLiteral("trich"), QStringLiteral("noview"),
                                        QStringLiteral("noin")};
    return columns;
}

} // namespace

Result<QList<DictionaryTab>> dictionaryTabs(Database &db, bool students)
{
    return db.rows(QStringLiteral("select tabname, TenGoi from udeSysTabs where loai = ? order by stt"),
                   {students ? 0 : 1}, [](const QSqlQuery &q) {
                       return DictionaryTab{q.value(0).toString(), q.value(1).toString()};
                   });
}

Result<QList<DictionaryField>> dictionaryFields(Database &db, const QString &table)
{
    return db.rows(QStringLiteral("select TenField, TenGoi, bosung, kieu, stt, ")
                       + flagColumns().join(QStringLiteral(", "))
                       + QStringLiteral(" from udeSysFields where hidden = 0 and tab = ? order by stt"),
                   {table}, [&table](const QSqlQuery &q) {
                       DictionaryField f;
                       // The table name is not selected; each field takes it from the argument.
                       f.table = table;
                       f.field = q.value(0).toString();
                       f.caption = q.value(1).toString();
                       f.extra = q.value(2).toString();
                       f.kind = q.value(3).toString();
                       f.order = q.value(4).toInt();
                       for (int i = 0; i < DictionaryFlagCount; ++i)
                           f.flags[i] = q.value(5 + i).toDouble() != 0.0; // a bit column, or true/false
                       return f;
                   });
}

Status saveDictionaryFields(Database &db, const QList<DictionaryField> &fields)
{
    return db.transaction([&]() -> Status {
        for (const DictionaryField &f : fields) {
            // The update matches only visible fields (hidden = 0), like the select.
            auto r = db.exec(QStringLiteral("update udeSysFields set TenGoi = ?, bosung = ?, ViewList = ?, trich = ?, "
                                            "noview = ?, noin = ?, stt = ? "
                                            "where tab = ? and TenField = ? and hidden = 0"),
                             {f.caption, f.extra, int(f.flags[FlagViewList]), int(f.flags[FlagExtract]),
                              int(f.flags[FlagNoView]), int(f.flags[FlagNoPrint]), f.order, f.table, f.field});
            // The first failing update ends the loop and hands its error to transaction. Later
            // fields are not attempted.
            if (!r)
                return r.error();
        }
        // A default Status is returned once every update has run.
        return {};
    });
}

} // namespace qlts
