#include "VoucherStore.h"

#include "assets/AssetStore.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QHash>

namespace qlts {

namespace {

const QString LastNumberKey = QStringLiteral("soct1");
const QString SeriesKey = QStringLiteral("soct2");

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

QVariant nullable(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

Result<std::optional<QString>> configValue(Database &db, const QString &key)
{
    auto value = db.scalar(QStringLiteral("SELECT VarValue FROM Config WHERE VarName = ?"), {key});
    if (!value)
        return value.error();
    if (!value.value().isValid())
        return std::optional<QString>();
    return std::optional<QString>(value.value().toString());
}

Status refuse(std::optional<SaveRefusal> &out, SaveRefusal refusal)
{
    return refuseWith(out, refusal);
}

Status writeHead(Database &db, Voucher &v, std::optional<SaveRefusal> &refusal)
{
    const QVariantMap fields{{QStringLiteral("SoCT"), v.number.text()},
                             {QStringLiteral("NgayCT"), v.date.isValid() ? QVariant(v.date) : QVariant()},
                             {QStringLiteral("MaDV"), v.unit},
                             {QStringLiteral("MaCN"), v.person},
                             {QStringLiteral("GhiChu"), v.note},
                             {QStringLiteral("isCapPhat"), v.allocation ? 1 : 0},
                             {QStringLiteral("Loai"), v.holderKind >= 0 ? QVariant(v.holderKind) : QVariant()}};
    if (v.id > 0) {
        auto written =
            updateIfUnchanged(db, QStringLiteral("udeCapPhat"), QStringLiteral("ID"), v.id, v.version, fields);
        if (!written)
            return written.error();
        if (written.value() == RowWrite::ChangedElsewhere)
            return refuse(refusal, {.kind = SaveRefusal::Kind::ChangedElsewhere, .number = v.number.text()});
        ++v.version;
        return {};
    }
    auto id = insertRow(db, QStringLiteral("udeCapPhat"), fields);
    if (!id)
        return id.error();
    v.id = id.value();
    return {};
}

Status writeLines(Database &db, Voucher &v)
{
    const QStringList columns{QStringLiteral("MaCP"),    QStringLiteral("MaVT"),         QStringLiteral("SoLuong"),
                              QStringLiteral("ConLai"),  QStringLiteral("GiatriConLai"), QStringLiteral("TinhTrang"),
                              QStringLiteral("MucDich"), QStringLiteral("GhiChu"),       QStringLiteral("MaCN")};
    const QString sql = db.dialect().insertReturning(QStringLiteral("udeCapPhatCT"), columns, QStringLiteral("ID"));
    for (VoucherLine &line : v.lines) {
        auto id = db.scalar(sql,
                            {v.id, line.asset, line.quantity, nullable(line.remainingPercent),
                             nullable(line.remainingValue), line.condition, line.purpose, line.note, v.person});
        if (!id)
            return id.error();
        line.id = id.value().toLongLong();
    }
    return {};
}

// Each line within what the store keeps (allocation) or the holder holds (recall), read after
// the voucher's own old lines are gone.
Status checkQuantities(Database &db, const Voucher &v, std::optional<SaveRefusal> &refusal)
{
    for (int i = 0; i < v.lines.size(); ++i) {
        const VoucherLine &line = v.lines.at(i);
        auto available = v.allocation ? storeStock(db, line.asset) : heldQuantity(db, line.asset, v.unit, v.person);
        if (!available)
            return available.error();
        if (line.quantity > available.value()) {
            const auto kind = v.allocation ? SaveRefusal::Kind::ShortStock : SaveRefusal::Kind::ShortHeld;
            return refuse(refusal, {kind, i + 1, available.value()});
        }
    }
    return {};
}

Status saveInTransaction(Database &db, Voucher &v, std::optional<SaveRefusal> &refusal)
{
    const QString kind = voucherKind(v.allocation);
    if (Status s = configSet(db, LastNumberKey + kind, v.number.number); !s)
        return s;
    if (v.id <= 0) {
        auto taken = db.scalar(QStringLiteral("SELECT ID FROM udeCapPhat WHERE SoCT = ?"), {v.number.text()});
        if (!taken)
            return taken.error();
        if (taken.value().isValid())
            return refuse(refusal, {SaveRefusal::Kind::DuplicateNumber});
    }
    for (int i = 0; i < v.lines.size(); ++i) {
        if (v.lines.at(i).quantity == 0)
            return refuse(refusal, {SaveRefusal::Kind::NoQuantity, i + 1});
    }
    if (Status s = writeHead(db, v, refusal); !s) {
        // Another seat saved the same number between the check and the insert.
        if (isDuplicateKey(s.error()))
            return refuse(refusal, {SaveRefusal::Kind::DuplicateNumber});
        return s;
    }
    if (Status s = configSet(db, SeriesKey + kind, v.number.series); !s)
        return s;
    if (auto r = db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE MaCP = ?"), {v.id}); !r)
        return r.error();
    if (Status s = checkQuantities(db, v, refusal); !s)
        return s;
    return writeLines(db, v);
}

// Statement pieces of the lists.
const QString LineJoins = QStringLiteral(" FROM udeCapPhatCT ct"
                                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                         " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt");

} // namespace

// The first statement of every save of a kind writes the row of its last number: the row lock it
// takes lasts until the commit, so saves of one kind follow one another and each reads the
// stock and the held quantities after the one before it has committed. The row is made before
// the transaction, so that two first saves do not both insert it.
Status ensureNumberRow(Database &db, const QString &key)
{
    auto existing = configValue(db, key);
    if (!existing)
        return existing.error();
    if (existing.value())
        return {};
    auto inserted = db.exec(QStringLiteral("INSERT INTO Config (VarName, VarValue) VALUES (?, '0')"), {key});
    if (!inserted && !isDuplicateKey(inserted.error()))
        return inserted.error();
    return {};
}

Status prepareStockLock(Database &db)
{
    return ensureNumberRow(db, LastNumberKey + voucherKind(true));
}

Status takeStockLock(Database &db)
{
    return statusOf(db.exec(QStringLiteral("UPDATE Config SET VarValue = VarValue WHERE VarName = ?"),
                            {LastNumberKey + voucherKind(true)}));
}

QString voucherKind(bool allocation)
{
    return allocation ? QStringLiteral("CP") : QStringLiteral("TH");
}

VoucherNumber proposeNumber(Database &db, const QString &lastKey, const QString &seriesKey, const QString &firstSeries)
{
    auto last = configValue(db, lastKey);
    auto series = configValue(db, seriesKey);
    const double lastNumber = last && last.value() ? last.value()->toDouble() : 0;
    VoucherNumber n;
    n.number = numberText(lastNumber + 1);
    n.series = series && series.value() ? *series.value() : firstSeries;
    return n;
}

VoucherNumber proposeVoucherNumber(Database &db, bool allocation, const QDate &today)
{
    const QString kind = voucherKind(allocation);
    return proposeNumber(db, LastNumberKey + kind, SeriesKey + kind, kind + QString::number(today.year()));
}

VoucherNumber splitVoucherNumber(const QString &text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    return {slash < 0 ? text : text.left(slash), slash < 0 ? QString() : text.mid(slash + 1)};
}

QString SaveRefusal::message() const
{
    switch (kind) {
    case Kind::NoHolder:
        return QStringLiteral("Chọn đơn vị nhận thiết bị");
    case Kind::NoLines:
        return QStringLiteral("Chọn thiết bị.");
    case Kind::DuplicateNumber:
        return QStringLiteral("Số chứng từ này đã tồn tại.");
    case Kind::NoQuantity:
        return QStringLiteral("Dòng ") + QString::number(line) + QStringLiteral(" chưa có số lượng");
    case Kind::ShortStock:
        return QStringLiteral("Số lượng tồn kho: ") + numberText(available);
    case Kind::ShortHeld:
        return QStringLiteral("Số lượng đang sử dụng: ") + numberText(available);
    case Kind::ChangedElsewhere:
        return QStringLiteral("Phiếu ") + number
            + QStringLiteral(" đã được người khác sửa hoặc xóa sau khi bạn mở nên chưa được lưu.");
    }
    return {};
}

Result<std::optional<SaveRefusal>> saveVoucher(Database &db, Voucher &voucher)
{
    using Refusal = std::optional<SaveRefusal>;
    if (voucher.unit.isEmpty() && voucher.person.isEmpty())
        return Refusal(SaveRefusal{SaveRefusal::Kind::NoHolder});
    if (voucher.lines.isEmpty())
        return Refusal(SaveRefusal{SaveRefusal::Kind::NoLines});
    if (Status s = ensureNumberRow(db, LastNumberKey + voucherKind(voucher.allocation)); !s)
        return s.error();
    return writeAllOrNothing<SaveRefusal>(db, voucher, saveInTransaction);
}

Result<std::optional<Voucher>> readVoucher(Database &db, qint64 id)
{
    auto head = db.query(
        QStringLiteral("SELECT SoCT, NgayCT, isCapPhat, Loai, MaDV, MaCN, GhiChu, RowVer FROM udeCapPhat WHERE ID = ?"),
        {id});
    if (!head)
        return head.error();
    if (!head->next())
        return std::optional<Voucher>();
    Voucher v;
    v.id = id;
    v.number = splitVoucherNumber(head->value(0).toString());
    v.date = storedDate(head->value(1));
    v.allocation = head->value(2).toInt() == 1;
    v.holderKind = head->value(3).isNull() ? -1 : head->value(3).toInt();
    v.unit = head->value(4).toString();
    v.person = head->value(5).toString();
    v.note = head->value(6).toString();
    v.version = head->value(7).toLongLong();
    auto lines = db.query(QStringLiteral("SELECT ct.ID, vt.MaVt, vt.TenVT, vt.DVT, ct.SoLuong, ct.ConLai,"
                                         " ct.GiatriConLai, ct.TinhTrang, ct.MucDich, ct.GhiChu")
                              + LineJoins + QStringLiteral(" WHERE cp.ID = ? ORDER BY ct.ID"),
                          {id});
    if (!lines)
        return lines.error();
    while (lines->next()) {
        VoucherLine l;
        l.id = lines->value(0).toLongLong();
        l.asset = lines->value(1).toString();
        l.name = lines->value(2).toString();
        l.unitOfMeasure = lines->value(3).toString();
        l.quantity = lines->value(4).toDouble();
        l.remainingPercent = optionalNumber(lines->value(5));
        l.remainingValue = optionalNumber(lines->value(6));
        l.condition = lines->value(7).toString();
        l.purpose = lines->value(8).toString();
        l.note = lines->value(9).toString();
        v.lines.append(l);
    }
    return std::optional<Voucher>(v);
}

namespace {

// The register's assets that `filter` names (its one value, when valid, bound each time the
// statement holds the filter), with their store stock and unit of measure, by name; `keep` says
// which stocks the picker offers.
Result<QList<PickerItem>> stockPicker(Database &db, const QString &filter, const QVariant &param,
                                      bool (*keep)(double stock))
{
    const auto units = criteriaNames(db);
    if (!units)
        return units.error();
    auto q = db.query(storeStockAllSql(QStringLiteral(", vt.TenVT, vt.DVT"), filter)
                          + QStringLiteral(" ORDER BY vt.TenVT, vt.MaVt"),
                      param.isValid() ? QVariantList{param, param, param} : QVariantList{});
    if (!q)
        return q.error();
    QList<PickerItem> items;
    while (q->next()) {
        const double stock = stockFromParts(q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble());
        if (keep(stock))
            items.append({q->value(0).toString(), q->value(4).toString(), stock,
                          units->value(q->value(5).toString().toUpper())});
    }
    return items;
}

} // namespace

Result<QList<PickerItem>> allocationPicker(Database &db, const QString &category)
{
    QString filter = QStringLiteral("(MaCT IS NULL OR MaCT = '')");
    QVariant param;
    if (category != QLatin1String("LO")) {
        filter += QStringLiteral(" AND MaLoai = ?");
        param = category;
    }
    return stockPicker(db, filter, param, [](double stock) { return stock > 0; });
}

Result<QList<PickerItem>> disposalPicker(Database &db, qint64 branch)
{
    return stockPicker(db, QStringLiteral("MaDV = ? AND (MaCT IS NULL OR MaCT = '')"), QString::number(branch),
                       [](double) { return true; });
}

Result<QList<PickerItem>> recallPicker(Database &db, const QString &unit, const QString &person)
{
    // Summed as voucherHeld sums: over every person of the holder unless one is named.
    const auto units = criteriaNames(db);
    if (!units)
        return units.error();
    QString sql = QStringLiteral("SELECT vt.MaVt, vt.TenVT, vt.DVT,"
                                 " SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END)")
        + LineJoins + QStringLiteral(" WHERE cp.MaDV = ?");
    QVariantList params{unit};
    if (!person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params << person;
    }
    auto q = db.query(sql + QStringLiteral(" GROUP BY vt.MaVt, vt.TenVT, vt.DVT ORDER BY vt.TenVT, vt.MaVt"), params);
    if (!q)
        return q.error();
    QList<PickerItem> items;
    while (q->next()) {
        const double held = q->value(3).toDouble();
        if (held > 0)
            items.append(
                {q->value(0).toString(), q->value(1).toString(), held, units->value(q->value(2).toString().toUpper())});
    }
    return items;
}

Result<bool> everOnVoucherOf(Database &db, const QString &asset, const QString &unit, const QString &person)
{
    QString sql = QStringLiteral("SELECT ct.ID FROM udeCapPhatCT ct INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                 " WHERE cp.MaDV = ? AND ct.MaVT = ?");
    QVariantList params{unit, asset};
    if (!person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params << person;
    }
    auto found = db.scalar(sql, params);
    if (!found)
        return found.error();
    return found.value().isValid();
}

Result<std::optional<LineAsset>> lineAsset(Database &db, const QString &asset)
{
    auto q = db.query(QStringLiteral("SELECT TenVT, SoHieu, DVT FROM udeVatTu WHERE MaVt = ?"), {asset});
    if (!q)
        return q.error();
    if (!q->next())
        return std::optional<LineAsset>();
    return std::optional<LineAsset>(LineAsset{q->value(0).toString(), q->value(1).toString(), q->value(2).toString()});
}

Result<double> voucherStock(Database &db, const QString &asset)
{
    return storeStock(db, asset);
}

Result<double> voucherHeld(Database &db, const QString &asset, const QString &unit, const QString &person)
{
    return heldQuantity(db, asset, unit, person);
}

Status deleteVoucherLine(Database &db, qint64 lineId)
{
    return statusOf(db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE ID = ?"), {lineId}));
}

Status deleteVoucher(Database &db, qint64 id)
{
    return db.transaction([&]() -> Status {
        if (auto r = db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE MaCP = ?"), {id}); !r)
            return r.error();
        return statusOf(db.exec(QStringLiteral("DELETE FROM udeCapPhat WHERE ID = ?"), {id}));
    });
}

Result<QList<VoucherListRow>> listVouchers(Database &db, bool allocation, int year)
{
    // A head without a kind counts as a recall voucher.
    QString sql = QStringLiteral("SELECT ID, SoCT, NgayCT, Loai, MaDV, MaCN, GhiChu FROM udeCapPhat WHERE ")
        + (allocation ? QStringLiteral("isCapPhat = 1") : QStringLiteral("(isCapPhat = 0 OR isCapPhat IS NULL)"));
    QVariantList params;
    if (year > 0) {
        sql += QStringLiteral(" AND year(NgayCT) = ?");
        params << year;
    }
    auto q = db.query(sql + QStringLiteral(" ORDER BY NgayCT, SoCT"), params);
    if (!q)
        return q.error();
    // Many vouchers share a holder: each name is looked up once.
    QHash<QString, QString> holders;
    QHash<QString, QString> persons;
    const auto cached = [](QHash<QString, QString> &cache, int kind, const QString &code, auto lookup) {
        const QString key = QString::number(kind) + QLatin1Char('|') + code;
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.insert(key, lookup(kind, code));
        return it.value();
    };
    QList<VoucherListRow> rows;
    while (q->next()) {
        VoucherListRow r;
        r.id = q->value(0).toLongLong();
        r.number = q->value(1).toString();
        r.date = storedDate(q->value(2));
        r.holderKind = q->value(3).isNull() ? -1 : q->value(3).toInt();
        r.unit = q->value(4).toString();
        r.person = q->value(5).toString();
        r.note = q->value(6).toString();
        if (r.holderKind >= 0 && r.holderKind <= 4) {
            r.holderText = cached(holders, r.holderKind, r.unit, holderText);
            if (r.holderKind != 2)
                r.personText = cached(persons, r.holderKind, r.person, holderPersonName);
        }
        rows.append(r);
    }
    return rows;
}

} // namespace qlts
