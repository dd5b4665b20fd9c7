/*
 * Reads, checks and saves two code catalogues: localities, whose codes nest two characters per
 * level, and criteria, whose two-character codes are groups and longer codes are items of the
 * group they start with. The check functions run over edited lines before saving and return a
 * message, or an empty string when all is well. Saves run inside db.transaction and write existing
 * rows through updateIfUnchanged with the version read earlier. A row someone else changed is
 * skipped and reported by its index in the edits, while any other error ends the transaction and
 * is returned.
 */
#include "CatalogueStore.h"

#include "data/Lookups.h"
#include "data/RowVersion.h"
#include "data/WearStore.h"
#include "platform/Database.h"
#include "platform/Dialect.h"

#include <QSet>
#include <QSqlQuery>

namespace qlts {

namespace {

const QString kLocalities = QStringLiteral("udeDiaphuong");
const QString kCriteria = QStringLiteral("udeTieuThuc");

Locality localityOf(const QSqlQuery &q)
{
    // Columns in the order readLocalities selects them: id, code, name, row version.
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong()};
}

Criterion criterionOf(const QSqlQuery &q)
{
    // Columns in criteriaColumns' order; defa counts as default when non-zero.
    return {q.value(0).toLongLong(), q.value(1).toString(),   q.value(2).toString(),
            q.value(3).toDouble(),   q.value(4).toInt() != 0, q.value(5).toLongLong(),
            q.value(6).toString()};
}

QString criteriaColumns()
{
    // The version column sits before MaLoaiTSCD, at index 5, as criterionOf reads it.
    return QStringLiteral("select id, ma, ten, trongso, defa, ") + rowVersionColumn()
        + QStringLiteral(", MaLoaiTSCD from ") + kCriteria;
}

// A wear class as the column keeps it: upper case, NULL for none.
QVariant classValue(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    // Example: " ab " is stored as "AB", and a blank code becomes a null string value.
    return c.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c);
}

// Adds a record or, when `existing` is set, updates the record holding the code.
Status writeLocalityByCode(Database &db, const LocalityEdit &e)
{
    // An invalid value means no row holds the code, so one is inserted. Otherwise that row's name
    // is updated and its version bumped, without a version check.
    auto held = db.scalar(QStringLiteral("select id from udeDiaphuong where MaDP = ?"), {e.code});
    if (!held)
        return held.error();
    if (held.value().isValid())
        return statusOf(db.exec(QStringLiteral("update udeDiaphuong set TenDP = ?, ") + rowVersionBump()
                                    + QStringLiteral(" where id = ?"),
                                {e.name, held.value()}));
    return statusOf(db.exec(QStringLiteral("insert into udeDiaphuong (MaDP, TenDP) values (?, ?)"), {e.code, e.name}));
}

} // namespace

// ---- localities ----------------------------------------------------------------------------------

Result<QList<Locality>> readLocalities(Database &db)
{
    // Ordered by code, so each locality follows the one its code starts with: "01", "0101", "02".
    return db.rows(QStringLiteral("select id, MaDP, TenDP, ") + rowVersionColumn()
                       + QStringLiteral(" from udeDiaphuong order by MaDP"),
                   {}, localityOf);
}

int localityIndent(const QString &code)
{
    // Two characters make one level, and each level beyond the first indents by 16. Example: "01"
    // gives 0, "0101" gives 16 and "010101" gives 32; a one-character or empty code gives 0.
    return qMax(0, int(code.size()) / 2 - 1) * 16;
}

QString checkLocalities(const QList<LocalityLine> &lines)
{
    QString previous;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &code = lines[i].code;
        // Blank codes are skipped and do not become the previous code.
        if (code.isEmpty())
            continue;
        if (lines[i].name.trimmed().isEmpty())
            return QStringLiteral("Thiếu tên địa phương dòng thứ ") + QString::number(i + 1);
        // An odd length cannot be made of whole two-character levels.
        if (code.size() % 2 != 0)
            return QStringLiteral("Mã địa phương ") + code + QStringLiteral(" không hợp lệ về độ dài");
        // Only a code longer than the one before must start with it, case aside. Example: after
        // "01", "0101" passes and "0201" is refused, while "02" passes as a sibling.
        if (!previous.isEmpty() && code.size() > previous.size() && !code.toUpper().startsWith(previous.toUpper()))
            return QStringLiteral("Mã địa phương ") + code + QStringLiteral(" không hợp lệ về cấp");
        previous = code;
    }
    return {};
}

Result<QList<int>> saveLocalities(Database &db, const QList<LocalityEdit> &edits)
{
    QList<int> changedElsewhere;
    Status s = db.transaction([&]() -> Status {
        for (int i = 0; i < edits.size(); ++i) {
            const LocalityEdit &e = edits[i];
            if (e.code.isEmpty())
                continue;
            // An existing row whose code was not edited only has its name written, guarded by the
            // version it was read with.
            if (e.id > 0 && e.code == e.storedCode) {
                auto written = updateIfUnchanged(db, kLocalities, QStringLiteral("id"), e.id, e.version,
                                                 {{QStringLiteral("TenDP"), e.name}});
                if (!written)
                    return written.error();
                // Changed elsewhere is not an error: the index is kept and the remaining edits are
                // still written.
                if (written.value() == RowWrite::ChangedElsewhere)
                    changedElsewhere.append(i);
                continue;
            }
            // New rows and rows whose code was edited go by code: the row already holding the new
            // code is updated, or else one is inserted.
            if (Status w = writeLocalityByCode(db, e); !w)
                return w;
        }
        return {};
    });
    if (!s)
        return s.error();
    return changedElsewhere;
}

Status deleteLocality(Database &db, const QString &code)
{
    // Deletes only the exact code; codes that start with it are not touched here.
    return statusOf(db.exec(QStringLiteral("delete from udeDiaphuong where MaDP = ?"), {code}));
}

// ---- criteria ------------------------------------------------------------------------------------

Result<QList<Criterion>> readCriteriaGroups(Database &db)
{
    // Groups are the codes of exactly two characters, ordered by name as the dialect sorts it.
    return db.rows(criteriaColumns() + QStringLiteral(" where len(ma) = 2 order by ") + db.dialect().orderByName(QStringLiteral("ten")),
                   {}, criterionOf);
}

Result<QList<Criterion>> readCriteriaItems(Database &db, const QString &group)
{
    // Groups are the two-character codes (readCriteriaGroups).
    return db.rows(criteriaColumns() + QStringLiteral(" where substring(ma, 1, 2) = ? and len(ma) > 2 order by ma"),
                   {group}, criterionOf);
}

QString checkCriteria(const QString &group, QList<Criterion> &lines)
{
    // Codes are compared in upper case, and each line's code is upper-cased in place, so the
    // caller keeps the upper-case form.
    const QString prefix = group.toUpper();
    for (Criterion &line : lines) {
        if (line.code.isEmpty())
            continue;
        // Blank codes are skipped, and a blank name is refused before the code is checked.
        if (line.name.trimmed().isEmpty())
            return QStringLiteral("Thiếu nội dung thông tin");
        line.code = line.code.toUpper();
        // The code column of the table holds five characters: a longer code is refused here
        // rather than cut by the database.
        if (line.code.size() < 3 || line.code.size() > 5)
            return QStringLiteral("Mã thông tin phải từ 3 đến 5 ký tự");
        // Example: group "ab" accepts "ab1" as "AB1" and refuses "AC1".
        if (!line.code.startsWith(prefix))
            return QStringLiteral("Sai mã nhóm thông tin' ") + line.code
                + QStringLiteral("' .Mã nhóm phải bắt đầu bằng '") + group + QStringLiteral("'");
    }
    return {};
}

Result<CriteriaSaved> saveCriteria(Database &db, const QList<Criterion> &edits)
{
    CriteriaSaved out;
    Status s = db.transaction([&]() -> Status {
        QStringList classes;
        for (const Criterion &e : edits)
            classes << e.wearClass;
        // Every class is checked before any row is written, so one unknown class stops the whole
        // save.
        auto unknown = unknownWearClasses(db, classes);
        if (!unknown)
            return unknown.error();
        if (!unknown->isEmpty())
            return Error{QStringLiteral("Loại tài sản cố định %1 không còn trong danh mục loại TSCĐ: hãy chọn lại.")
                             .arg(unknown->join(QStringLiteral(", "))),
                         QStringLiteral("-1")};
        for (int i = 0; i < edits.size(); ++i) {
            const Criterion &e = edits[i];
            // Id 0 is a new row: it is inserted, and the returned id is recorded with version 0.
            if (e.id == 0) {
                auto id = db.scalar(db.dialect().insertReturning(kCriteria,
                                                                 {QStringLiteral("ma"), QStringLiteral("ten"),
                                                                  QStringLiteral("trongso"), QStringLiteral("defa"),
                                                                  QStringLiteral("MaLoaiTSCD")},
                                                                 QStringLiteral("id")),
                                    {e.code, e.name, e.weight, e.isDefault ? 1 : 0, classValue(e.wearClass)});
                if (!id)
                    return id.error();
                out.ids.append(id.value().toLongLong());
                out.versions.append(0);
                continue;
            }
            // Existing rows update name, weight, default and class but not the code, which
            // changeCriterionCode changes.
            auto written = updateIfUnchanged(db, kCriteria, QStringLiteral("id"), e.id, e.version,
                                             {{QStringLiteral("ten"), e.name},
                                              {QStringLiteral("trongso"), e.weight},
                                              {QStringLiteral("defa"), e.isDefault ? 1 : 0},
                                              {QStringLiteral("MaLoaiTSCD"), classValue(e.wearClass)}});
            if (!written)
                return written.error();
            // ids and versions get one entry per edit, in edit order, for the caller to match by
            // index.
            out.ids.append(e.id);
            if (written.value() == RowWrite::ChangedElsewhere) {
                out.changedElsewhere.append(i);
                // A row changed elsewhere keeps the version the caller had, while a written row's
                // version goes up by one.
                out.versions.append(e.version);
            } else {
                out.versions.append(e.version + 1);
            }
        }
        return {};
    });
    if (!s)
        return s.error();
    return out;
}

Result<bool> criterionInUse(Database &db, const QString &code)
{
    // Any udeVattu row whose maloai equals the code puts the criterion in use; an invalid value
    // means no such row.
    auto used = db.scalar(QStringLiteral("select MaVt from udeVattu where maloai = ?"), {code});
    if (!used)
        return used.error();
    return used.value().isValid();
}

Status deleteCriterion(Database &db, qint64 id)
{
    // Deletes by id without checking whether the criterion is in use.
    return statusOf(db.exec(QStringLiteral("delete from udeTieuThuc where id = ?"), {id}));
}

Result<bool> changeCriterionCode(Database &db, qint64 id, qint64 &version, const QString &group, const QString &oldCode,
                                 const QString &newCode)
{
    bool written = false;
    Status s = db.transaction([&]() -> Status {
        // The code change is guarded by the version the caller holds.
        auto w = updateIfUnchanged(db, kCriteria, QStringLiteral("id"), id, version, {{QStringLiteral("ma"), newCode}});
        if (!w)
            return w.error();
        // Changed elsewhere: nothing is renamed, and false is returned.
        if (w.value() == RowWrite::ChangedElsewhere)
            return {};
        written = true;
        // The records that keep the old code follow it in the same transaction.
        return renameCode(db, group, oldCode, newCode);
    });
    if (!s)
        return s.error();
    // The caller's version goes up only after the transaction succeeded.
    if (written)
        ++version;
    return written;
}

QStringList generatedCodes(const QString &group, const QStringList &codes, const QStringList &names)
{
    QStringList out = codes;
    if (out.isEmpty())
        return out;
    // Generated numbers take the width of the first code minus its two group characters, at least
    // 1. Example: a first code of "AB01" gives width 2.
    const int width = qMax(1, int(out.first().size()) - 2);
    for (int r = 0; r < out.size(); ++r) {
        // Only empty codes on rows that have a name are filled.
        if (!out[r].isEmpty() || names.value(r).trimmed().isEmpty())
            continue;
        // Candidates are checked against the codes above this row, including ones filled earlier
        // in this pass. Example: with group "AB" and "AB01" above, the row gets "AB02".
        const QSet<QString> above(out.cbegin(), out.cbegin() + r);
        for (int i = 1;; ++i) {
            const QString candidate = group + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
            if (!above.contains(candidate)) {
                out[r] = candidate;
                break;
            }
        }
    }
    return out;
}

} // namespace qlts
