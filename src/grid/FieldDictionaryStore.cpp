#include "FieldDictionaryStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QStringList>

namespace qlts {

namespace {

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
    auto read = Recordset::read(
        db, QStringLiteral("select * from udeSysFields where hidden = 0 and tab = ? order by stt"), {table});
    if (!read)
        return read.error();
    Recordset &rs = read.value();
    QList<DictionaryField> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DictionaryField f;
        f.table = table;
        f.field = rs.text(QStringLiteral("TenField"));
        f.caption = rs.text(QStringLiteral("TenGoi"));
        f.extra = rs.text(QStringLiteral("bosung"));
        f.kind = rs.text(QStringLiteral("kieu"));
        for (int i = 0; i < DictionaryFlagCount; ++i)
            f.flags[i] = rs.flag(flagColumns().at(i));
        f.order = rs.integer(QStringLiteral("stt"));
        out.append(f);
    }
    return out;
}

Status saveDictionaryFields(Database &db, const QList<DictionaryField> &fields)
{
    return db.transaction([&]() -> Status {
        for (const DictionaryField &f : fields) {
            auto r = db.exec(QStringLiteral("update udeSysFields set TenGoi = ?, bosung = ?, ViewList = ?, trich = ?, "
                                            "noview = ?, noin = ?, stt = ? "
                                            "where tab = ? and TenField = ? and hidden = 0"),
                             {f.caption, f.extra, int(f.flags[FlagViewList]), int(f.flags[FlagExtract]),
                              int(f.flags[FlagNoView]), int(f.flags[FlagNoPrint]), f.order, f.table, f.field});
            if (!r)
                return r.error();
        }
        return {};
    });
}

} // namespace qlts
