/*
 * Reads and writes the asset register (table udeVatTu) and the records that refer to its assets.
 * viewCondition builds one filter with its bound values in placeholder order; countAssets and
 * readAssets both use it, so a count and its rows agree. saveAssets runs in a fixed order: value
 * checks, free-code check, stock lock, then writes inside one transaction, with the wear-class
 * check after the writes. deleteAsset counts an asset's uses under the same stock lock and deletes
 * only an unused one. The remaining functions read an asset's facts, allocation lines, repairs and
 * disposals.
 */
#include "AssetStore.h"

#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "data/WearStore.h"
#include "data/VoucherLocks.h"
#include "grid/SheetData.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/TextFold.h"

#include <QSet>

#include <cmath>

namespace qlts {

namespace {

// The condition that chooses a view's rows, its values appended to `params`.
QString viewCondition(Database &db, const AssetView &view, QVariantList &params)
{
    // Top-level rows have no MaCT; parts carry their parent's code there, which is how deleteAsset
    // counts an asset's parts.
    const QString topLevel = QStringLiteral("(MaCT is null or len(MaCT)=0)");
    const QString &code = view.branchOrCategory;
    QString where;
    // The order of cases matters: a parent code wins over any branch or category, so a part list
    // ignores branches. Otherwise an empty code means every top-level row, a code not starting
    // with LO is a branch (MaDV), plain "LO" means no category, and "LO05" means MaLoai = 'LO05'.
    // Each value is appended as soon as its "?" is written, so values stay in placeholder order.
    if (!view.parentCode.isEmpty()) {
        where = QStringLiteral("MaCT = ?");
        params << view.parentCode;
    } else if (code.isEmpty()) {
        where = topLevel;
    } else if (!isCategoryCode(code)) {
        where = QStringLiteral("MaDV = ? and ") + topLevel;
        params << code;
    } else if (code.compare(QLatin1String("LO"), Qt::CaseInsensitive) == 0) {
        where = QStringLiteral("(MaLoai = '' or MaLoai is null) and ") + topLevel;
    } else {
        where = QStringLiteral("MaLoai = ? and ") + topLevel;
        params << code;
    }
    if (!view.searchText.isEmpty()) {
        // Without a chosen column the search looks where users look for an asset; a chosen column
        // must be one of the register's own.
        QStringList fields = {QStringLiteral("MaVt"), QStringLiteral("TenVT"), QStringLiteral("SoHieu"),
                              QStringLiteral("Ghichu")};
        // A chosen column is spliced into the SQL by name, so it must be one of the table's
        // columns; an unknown one empties the list, and no search test is added.
        if (!view.searchField.isEmpty())
            fields = db.columns(QStringLiteral("udeVatTu")).contains(view.searchField, Qt::CaseInsensitive)
                ? QStringList{view.searchField}
                : QStringList();
        // Case and marks do not count: "may tinh" finds "Máy tính".
        const QString pattern = QStringLiteral("%") + foldText(view.searchText) + QStringLiteral("%");
        // Each searched column gets its own placeholder bound to the same folded pattern.
        QStringList tests;
        for (const QString &field : fields) {
            tests << foldedSql(db.backend(), QStringLiteral("udeVatTu.") + field) + QStringLiteral(" like ?");
            params << pattern;
        }
        if (!tests.isEmpty())
            where += QStringLiteral(" and (") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
    }
    // Filters by purchase year; added last, so its value follows all earlier ones.
    if (view.year != 0) {
        where += QStringLiteral(" and (year(NgayMua) = ?)");
        params << view.year;
    }
    return where;
}

// Error results pass through unchanged; a successful scalar becomes an int.
Result<int> countOf(Database &db, const QString &sql, const QVariantList &params)
{
    auto n = db.scalar(sql, params);
    if (!n)
        return n.error();
    return n.value().toInt();
}

// The first code of a new row that the register already holds, or that an earlier new row of the
// same save takes; empty when every new code is free.
Result<QString> takenCode(Database &db, const QList<AssetRecord> &rows)
{
    // Stored rows (id > 0) are skipped because an update never writes MaVt. Codes compare in lower
    // case, so "TB01" then "tb01" in one save returns "tb01" before the database is asked.
    QStringList codes;
    QSet<QString> seen;
    for (const AssetRecord &row : rows) {
        if (row.id > 0)
            continue;
        const QString folded = row.code.toLower();
        if (seen.contains(folded))
            return row.code;
        seen.insert(folded);
        codes << row.code;
    }
    // One lookup for all the new codes; registeredCodes returns lower-cased codes, hence the
    // lower-case test below.
    auto registered = registeredCodes(db, codes);
    if (!registered)
        return registered.error();
    for (const QString &code : codes) {
        if (registered->contains(code.toLower()))
            return code;
    }
    return QString();
}

// Bounds for every date field; only the purchase and use dates get a tighter upper bound.
const QDate EarliestDate(1900, 1, 1);
const QDate LatestDate(2100, 12, 31);
// An asset is bought and put to use by now: a year beyond the next is a slip of the keyboard.
QDate latestUseDate()
{
    // In year Y the latest accepted use date is 31 December of Y+1.
    return QDate(QDate::currentDate().year() + 1, 12, 31);
}

QString rangeText(const QString &from, const QString &to)
{
    return QStringLiteral("phải từ ") + from + QStringLiteral(" đến ") + to;
}

// Returns empty text when the date lies in range, else the range text for the message.
QString dateProblem(const QString &field, const QDate &date)
{
    const bool useDate = field.compare(QLatin1String("NgayMua"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("NgaySD"), Qt::CaseInsensitive) == 0;
    const QDate latest = useDate ? latestUseDate() : LatestDate;
    if (date >= EarliestDate && date <= latest)
        return {};
    return rangeText(formatDate(EarliestDate), formatDate(latest));
}

// Limits of the number fields: below, above, whole.
struct NumberLimit {
    const char *field;
    double maximum;
    bool whole;
};
// Fields match case-insensitively; a field not listed here is not checked as a number.
const NumberLimit NumberLimits[] = {
    {"SoLuong", 1000000, true},
    {"GiaGoc", 999999999999.0, false}, // the widest amount the number mask shows
    {"KhauHao", 100, false},
    {"SoNamDaDung", 100, true}, // years a second-hand asset was used before it came
};

QString numberProblem(const NumberLimit &limit, double value)
{
    if (value < 0)
        return QStringLiteral("không được nhỏ hơn 0");
    if (value > limit.maximum)
        return QStringLiteral("không được lớn hơn ")
            + formatWithMask(QString::number(limit.maximum, 'f', 0), QStringLiteral("### ### ### ###"));
    if (limit.whole && value != std::floor(value))
        return QStringLiteral("phải là số nguyên");
    return {};
}

// The first record of `rows` holding a value the register may not hold.
std::optional<AssetRefusal> valueRefusal(const QList<AssetRecord> &rows)
{
    // Walks rows, then each row's fields in map order; the first problem found wins, and i ties
    // the refusal to its row.
    for (int i = 0; i < rows.size(); ++i) {
        for (auto it = rows[i].fields.cbegin(); it != rows[i].fields.cend(); ++it) {
            const QString problem = registerValueProblem(it.key(), it.value());
            if (!problem.isEmpty())
                return AssetRefusal{i, it.key(), it.value(), problem, {}};
        }
    }
    return std::nullopt;
}

const QString QuantityField = QStringLiteral("SoLuong");
const QString WearClassField = QStringLiteral("MaLoaiTSCD");

// The first record naming a wear class the class table does not hold.
Result<std::optional<AssetRefusal>> unknownClassRefusal(Database &db, const QList<AssetRecord> &rows)
{
    // One entry per row, so indexOf maps the first unknown class back to the first row that names
    // it.
    QStringList classes;
    for (const AssetRecord &row : rows)
        classes << row.fields.value(WearClassField).toString().trimmed();
    auto unknown = unknownWearClasses(db, classes);
    if (!unknown)
        return unknown.error();
    if (unknown->isEmpty())
        return std::optional<AssetRefusal>();
    const int index = int(classes.indexOf(unknown->first()));
    return std::optional<AssetRefusal>(AssetRefusal{index, WearClassField, unknown->first(),
                                                    QStringLiteral("không có trong danh mục loại tài sản cố định"),
                                                    {}});
}

// The stored records whose owned quantity the save lowers.
QList<int> loweredRows(const QList<AssetRecord> &rows)
{
    // Only stored rows that carry SoLuong and set it below the quantity read count: read 10, new 8
    // is lowered; new 12 or an untouched quantity is not.
    QList<int> lowered;
    for (int i = 0; i < rows.size(); ++i) {
        const AssetRecord &row = rows[i];
        if (row.id > 0 && row.fields.contains(QuantityField)
            && row.fields.value(QuantityField).toDouble() < row.readQuantity)
            lowered << i;
    }
    return lowered;
}

// The first of the records `lowered` whose owned quantity would fall below what is out of the store.
Result<std::optional<AssetRefusal>> quantityRefusal(Database &db, const QList<AssetRecord> &rows,
                                                    const QList<int> &lowered)
{
    // One assetsOut call covers every lowered row; an id missing from its result gets a
    // default-constructed AssetOut.
    QList<qint64> ids;
    for (int i : lowered)
        ids << rows[i].id;
    auto out = assetsOut(db, ids);
    if (!out)
        return out.error();
    for (int i : lowered) {
        const AssetOut o = out->value(rows[i].id);
        const QVariant quantity = rows[i].fields.value(QuantityField);
        // A new quantity below the total out of the store is refused, with the out figures
        // attached for the message.
        if (quantity.toDouble() < o.total())
            return std::optional<AssetRefusal>(AssetRefusal{i, QuantityField, quantity, {}, o});
    }
    return std::optional<AssetRefusal>();
}

// The fields an update writes: never the code of a stored asset.
QVariantMap updatedFields(const AssetRecord &row)
{
    // Removes MaVt in any letter case, so a stored asset's code, which allocation and disposal
    // lines and parts refer to, stays as it is.
    QVariantMap fields = row.fields;
    for (auto it = fields.begin(); it != fields.end();) {
        if (it.key().compare(QLatin1String("MaVt"), Qt::CaseInsensitive) == 0)
            it = fields.erase(it);
        else
            ++it;
    }
    return fields;
}

} // namespace

// Any code starting with LO, in any case, is a category; anything else is taken as a branch id.
bool isCategoryCode(const QString &code)
{
    return code.startsWith(QLatin1String("LO"), Qt::CaseInsensitive);
}

// Chunks of 500: 1200 codes make three queries of 500, 500 and 200; an empty list makes no query
// and returns an empty set.
Result<QSet<QString>> registeredCodes(Database &db, const QStringList &codes)
{
    QSet<QString> registered;
    constexpr qsizetype Chunk = 500; // well under every backend's limit of bound values
    for (qsizetype from = 0; from < codes.size(); from += Chunk) {
        QVariantList params;
        for (const QString &code : codes.mid(from, Chunk))
            params << code;
        auto q = db.query(
            QStringLiteral("select MaVt from udeVatTu where MaVt in ") + Database::placeholders(params.size()), params);
        if (!q)
            return q.error();
        while (q->next())
            registered.insert(q->value(0).toString().toLower());
    }
    return registered;
}

// Null values pass. Dates are checked by their type, numbers by field name, and any other field
// passes.
QString registerValueProblem(const QString &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return dateProblem(field, value.toDate());
    for (const NumberLimit &limit : NumberLimits) {
        if (field.compare(QLatin1String(limit.field), Qt::CaseInsensitive) == 0)
            return numberProblem(limit, value.toDouble());
    }
    return {};
}

// Format 'g' with 15 digits shows whole quantities without trailing zeros; the disposed part
// appears only when above zero.
QString AssetOut::refusal() const
{
    auto number = [](double n) { return QString::number(n, 'g', 15); };
    QString text = QStringLiteral("đang được cấp phát ") + number(held);
    if (disposed > 0)
        text += QStringLiteral(" và đã thanh lý ") + number(disposed);
    return text + QStringLiteral(", số lượng không thể nhỏ hơn ") + number(total());
}

// The filter appears three times in the stock query, so the bound values are the chunk repeated
// three times: 300 ids bind 900 values.
Result<QHash<qint64, AssetOut>> assetsOut(Database &db, const QList<qint64> &ids)
{
    QHash<qint64, AssetOut> out;
    constexpr qsizetype Chunk = 300; // bound three times over, well under every backend's limit
    for (qsizetype from = 0; from < ids.size(); from += Chunk) {
        QVariantList chunk;
        for (qint64 id : ids.mid(from, Chunk))
            chunk << id;
        const QString filter = QStringLiteral("ID IN ") + Database::placeholders(chunk.size());
        auto q = db.query(storeStockAllSql(QStringLiteral(", vt.ID"), filter), chunk + chunk + chunk);
        if (!q)
            return q.error();
        // Column 4 is the appended vt.ID, the key of the result.
        while (q->next())
            out.insert(q->value(4).toLongLong(), AssetOut{q->value(3).toDouble(), q->value(2).toDouble()});
    }
    return out;
}

// Shares viewCondition with readAssets, so the count matches the rows read.
Result<int> countAssets(Database &db, const AssetView &view)
{
    QVariantList params;
    const QString where = viewCondition(db, view, params);
    return countOf(db, QStringLiteral("select count(*) from udeVatTu where ") + where, params);
}

// ID is always the first column, before the caller's fields; rows are ordered by TenVT in the
// dialect's name order.
Result<RowCursor> readAssets(Database &db, const AssetView &view, const QStringList &fields)
{
    QVariantList params;
    const QString where = viewCondition(db, view, params);
    return db.cursor(QStringLiteral("select ID, ") + fields.join(QStringLiteral(", "))
                         + QStringLiteral(" from udeVatTu where ") + where + QStringLiteral(" order by ")
                         + db.dialect().orderByName(QStringLiteral("TenVT")),
                     params);
}

// Codes are stored upper-cased, so a lookup must upper-case its key too.
Result<QHash<QString, QString>> criteriaNames(Database &db)
{
    auto q = db.query(QStringLiteral("select ma, ten from udeTieuThuc"));
    if (!q)
        return q.error();
    QHash<QString, QString> names;
    while (q->next())
        names.insert(q->value(0).toString().toUpper(), q->value(1).toString());
    return names;
}

// A code with no row gives a null scalar, which reads as an empty string.
Result<QString> assetBranch(Database &db, const QString &code)
{
    auto branch = db.scalar(QStringLiteral("select MaDV from udeVatTu where MaVt = ?"), {code});
    if (!branch)
        return branch.error();
    return branch.value().toString();
}

Result<RowCursor> readAssetRows(Database &db, const QList<qint64> &ids, const QStringList &fields)
{
    QVariantList params;
    for (qint64 id : ids)
        params << id;
    return db.cursor(QStringLiteral("select ID, ") + fields.join(QStringLiteral(", "))
                         + QStringLiteral(" from udeVatTu where ID in ") + Database::placeholders(params.size()),
                     params);
}

Result<AssetSave> saveAssets(Database &db, const QList<AssetRecord> &rows)
{
    // Value checks touch no database, so a refused save costs no query.
    if (auto refusal = valueRefusal(rows)) {
        AssetSave refused;
        refused.refusal = refusal;
        return refused;
    }
    // Checked before the transaction, so that the save's first statement is a write: an embedded
    // transaction that has read may not wait for another seat's write, it fails at once.
    auto taken = takenCode(db, rows);
    if (!taken)
        return taken.error();
    // A taken code is returned in AssetSave's second member, and nothing is written.
    if (!taken->isEmpty())
        return AssetSave{{}, taken.value(), {}};
    // Only a save that lowers an owned quantity waits for the saves that take from the stock.
    const QList<int> lowered = loweredRows(rows);
    // The lock is prepared outside the transaction and taken inside it, only when some quantity
    // goes down.
    if (!lowered.isEmpty()) {
        if (Status s = prepareStockLock(db); !s)
            return s.error();
    }

    AssetSave out;
    QString duplicate;
    const Status st = db.transaction([&]() -> Status {
        if (!lowered.isEmpty()) {
            if (Status s = takeStockLock(db); !s)
                return s;
            auto refusal = quantityRefusal(db, rows, lowered);
            if (!refusal)
                return refusal.error();
            if (refusal.value()) {
                out.refusal = refusal.value();
                // Returns success with nothing written, since the quantity check comes before
                // every write.
                return {};
            }
        }
        for (int i = 0; i < rows.size(); ++i) {
            const AssetRecord &row = rows[i];
            // A row without a stored id is inserted, and its new id is recorded in out.
            if (row.id <= 0) {
                auto id = insertRow(db, QStringLiteral("udeVatTu"), row.fields);
                if (!id) {
                    // Another seat registered the code between the check and the insert.
                    if (isDuplicateKey(id.error()))
                        duplicate = row.code;
                    return id.error();
                }
                recordInserted(out, id.value());
                continue;
            }
            // Updates pass the version read with the row and the row index, so writeReadRow can
            // report into out against the right row.
            const Status written = writeReadRow(db, QStringLiteral("udeVatTu"), QStringLiteral("ID"), row.id,
                                                row.version, updatedFields(row), i, out);
            if (!written)
                return written;
        }
        // A wear class another seat deleted from the class table since it was chosen: read after
        // the writes (the first statement stays a write), and the writes roll back.
        auto refusal = unknownClassRefusal(db, rows);
        if (!refusal)
            return refusal.error();
        if (refusal.value()) {
            out.refusal = refusal.value();
            // Returning an error makes the transaction roll back the writes, while the refusal
            // stays in out for the caller.
            return Error{refusal.value()->problem, QStringLiteral("-1")};
        }
        return {};
    });
    // Checked first, so a code taken by another seat between check and insert comes back as a
    // taken code, not an error.
    if (!duplicate.isEmpty())
        return AssetSave{{}, duplicate, {}};
    if (out.refusal) {
        AssetSave refused; // rolled back, or nothing written before the check
        refused.refusal = out.refusal;
        return refused;
    }
    if (!st)
        return st.error();
    return out;
}

// Counts allocation lines, disposal lines and parts under the stock lock, so no allocation can
// arrive between the count and the delete.
Result<AssetUse> deleteAsset(Database &db, qint64 id, const QString &code)
{
    if (Status s = prepareStockLock(db); !s)
        return s.error();
    AssetUse use;
    const Status st = db.transaction([&]() -> Status {
        if (Status s = takeStockLock(db); !s)
            return s;
        auto lines = countOf(db, QStringLiteral("select count(*) from udeCapPhatCT where MaVT = ?"), {code});
        if (!lines)
            return lines.error();
        auto disposals = countOf(db, QStringLiteral("select count(*) from udeThanhLyCT where MaVT = ?"), {code});
        if (!disposals)
            return disposals.error();
        auto parts = countOf(db, QStringLiteral("select count(*) from udeVatTu where MaCT = ?"), {code});
        if (!parts)
            return parts.error();
        use = {lines.value(), disposals.value(), parts.value()};
        // An asset in use is not deleted, and an id of zero or less only counts; either way the
        // counts go back to the caller.
        if (use.inUse() || id <= 0)
            return {};
        auto removed = db.exec(QStringLiteral("delete from udeVatTu where ID = ?"), {id});
        return removed ? Status() : Status(removed.error());
    });
    if (!st)
        return st.error();
    return use;
}

// An empty optional means no asset has this code; otherwise the first matching row is returned.
Result<std::optional<AssetFacts>> assetFacts(Database &db, const QString &code)
{
    auto found = db.rows(QStringLiteral("select TenVT, SoHieu, DonViCC, GiaGoc, KhauHao, NgayMua, NgaySD"
                                        " from udeVatTu where MaVt = ?"),
                         {code}, [](const QSqlQuery &q) {
                             return AssetFacts{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                               q.value(3).toDouble(), q.value(4).toDouble(), storedDate(q.value(5)),
                                               storedDate(q.value(6))};
                         });
    if (!found)
        return found.error();
    if (found->isEmpty())
        return std::optional<AssetFacts>();
    return std::optional<AssetFacts>(found->first());
}

// Lines come in date order, allocations before recalls on the same day (isCapPhat DESC), then by
// voucher and line id.
Result<Recordset> usageRows(Database &db, const QString &code)
{
    return Recordset::read(
        db,
        QStringLiteral(
            "SELECT l.SoLuong, l.TinhTrang, l.MucDich, l.GhiChu, l.ConLai, l.GiatriConLai, l.MaCN, l.ID as IDCT,"
            " h.SoCT, h.NgayCT, h.MaDV, h.Loai, h.ID, h.isCapPhat"
            " FROM udeCapPhatCT l INNER JOIN udeCapPhat h ON l.MaCP = h.ID"
            " INNER JOIN udeVatTu v ON l.MaVT = v.MaVt"
            " WHERE v.MaVt = ? ORDER BY h.NgayCT, h.isCapPhat DESC, h.ID, l.ID"),
        {code});
}

// Repairs made while held: joined to the allocation line of the same asset on the voucher the
// repair names.
Result<Recordset> repairsWhileHeld(Database &db, const QString &code)
{
    return Recordset::read(db,
                           QStringLiteral("SELECT s.MaVT, s.NgayCT, s.NguoiSua, s.LyDo, s.TinhTrang, s.GhiChu, s.Tien,"
                                          " h.MaDV, l.MaCN, h.Loai"
                                          " FROM udeCapPhat h INNER JOIN udeSua s ON h.ID = s.IDCP"
                                          " INNER JOIN udeCapPhatCT l ON h.ID = l.MaCP AND s.MaVT = l.MaVT"
                                          " WHERE s.MaVT = ?"),
                           {code});
}

// Repairs with IDCP = 0 belong to no allocation voucher and so were made in the store.
Result<Recordset> repairsInStore(Database &db, const QString &code)
{
    return Recordset::read(db,
                           QStringLiteral("SELECT MaVT, NgayCT, NguoiSua, LyDo, TinhTrang, GhiChu, Tien FROM udeSua"
                                          " WHERE IDCP = 0 AND MaVT = ?"),
                           {code});
}

// A year or branch of 0 adds no filter; the branch number is bound as text to compare with MaDV.
Result<Recordset> disposalRows(Database &db, const QString &code, int year, qlonglong branch)
{
    QString sql = QStringLiteral("SELECT l.SoLuong, l.TinhTrang, l.DonGia, l.LyDo, l.ID as IDTLCT, v.MaVt,"
                                 " h.SoCT, h.NgayCT, h.NguoiTL, h.ID"
                                 " FROM udeThanhLyCT l INNER JOIN udeThanhLy h ON l.IDTL = h.ID"
                                 " INNER JOIN udeVatTu v ON l.MaVT = v.MaVt"
                                 " WHERE h.ID > 0 AND l.MaVT = ?");
    QVariantList params{code};
    if (year != 0) {
        sql += QStringLiteral(" and (year(h.NgayCT) = ?)");
        params << year;
    }
    if (branch != 0) {
        sql += QStringLiteral(" AND v.MaDV = ?");
        params << QString::number(branch);
    }
    sql += QStringLiteral(" ORDER BY h.SoCT, h.NgayCT");
    return Recordset::read(db, sql, params);
}

} // namespace qlts
