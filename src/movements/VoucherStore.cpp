/*
 * Saves, reads, deletes and lists allocation and recall vouchers, whose heads and lines are the
 * only record of what holders have and what the store keeps. A save runs its cheap checks, then
 * works on a copy of the voucher inside one transaction under the stock lock: it checks the holder
 * and number, measures the affected balances with BalanceGuard, rewrites the head, replaces every
 * line, and checks the balances again. Deletes take the same lock and go through the same guard,
 * so no change may push a holder or the store further below zero. A refusal is carried out of the
 * transaction as an error, so any refusal rolls back everything written before it. The pickers and
 * the list read the same rows and change nothing.
 */
#include "VoucherStore.h"

#include "assets/AssetStore.h"
#include "assets/Depreciation.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/TreeMode.h"

#include <QHash>
#include <QSet>
#include <functional>

namespace qlts {

namespace {

// Prefix of a configuration key; voucherKind's "CP" or "TH" is appended, so each kind keeps its
// own last number.
const QString LastNumberKey = QStringLiteral("soct1");
// Prefix of the key for the kind's series, joined with the kind in the same way, read by proposals
// and written by each save.
const QString SeriesKey = QStringLiteral("soct2");

// Renders quantities and counters without a trailing ".0": 3.0 gives "3", 2.5 gives "2.5";
// exponent form appears only from 1e15 up.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// A NULL column becomes nullopt, so an unset remaining percent or value stays apart from a stored
// 0.
std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The reverse of optionalNumber: nullopt binds as an empty QVariant, which Qt writes as SQL NULL.
QVariant nullable(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Three outcomes: the driver's error, an empty optional when the scalar is invalid (taken as no
// such key), or the stored text.
Result<std::optional<QString>> configValue(Database &db, const QString &key)
{
    auto value = db.scalar(QStringLiteral("SELECT VarValue FROM Config WHERE VarName = ?"), {key});
    if (!value)
        return value.error();
    if (!value.value().isValid())
        return std::optional<QString>();
    return std::optional<QString>(value.value().toString());
}

// Statement pieces of the lists.
const QString LineJoins = QStringLiteral(" FROM udeCapPhatCT ct"
                                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                         " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt");

// Sets the refusal and returns the error that makes the enclosing transaction roll back.
Status refuse(std::optional<SaveRefusal> &out, SaveRefusal refusal)
{
    return refuseWith(out, refusal);
}

// An unset date and a holder kind of -1 are written as NULL. A positive id updates the head,
// guarded by the version read earlier; otherwise a new head is inserted.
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
        // The stored row no longer has the version this copy was read with; the refusal carries
        // the number text so the message can name the voucher.
        if (written.value() == RowWrite::ChangedElsewhere)
            return refuse(refusal, {.kind = SaveRefusal::Kind::ChangedElsewhere, .number = v.number.text()});
        // Advanced by one after the write, so a later save of this same copy compares against the
        // version this update left.
        ++v.version;
        return {};
    }
    auto id = insertRow(db, QStringLiteral("udeCapPhat"), fields);
    if (!id)
        return id.error();
    // The new id goes into the working copy; the lines written next need it as their MaCP.
    v.id = id.value();
    return {};
}

// Inserts every line of the voucher with one statement built once through the dialect's
// insert-returning form. The head's person is written into each line's MaCN, and the per-person
// sums filter lines by that column.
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
        // Each line gets its stored id; if a later insert fails, the transaction rolls back and
        // the copy holding these ids is discarded.
        line.id = id.value().toLongLong();
    }
    return {};
}

// A holder of a voucher: its unit and, when the voucher names one, its person.
struct Holder {
    // An empty unit marks no holder; add ignores it.
    QString unit;
    // Empty means the unit as a whole, across all its persons.
    QString person;
    // Used by add to skip a holder already listed, and by findBalance to match balances, where a
    // nullopt holder is the store.
    friend bool operator==(const Holder &, const Holder &) = default;
};

// What a change of vouchers may not do: leave a holder (or a person of it) with less than nothing
// of an asset, or the store with less than nothing. Measured before and after the change, inside
// its transaction and under the stock lock; a figure already below zero may stay so, only not fall
// further, so that a save mending an old slip is not refused for it.
class BalanceGuard {
public:
    // A holder found on both the stored and the new voucher is listed once, so its balances are
    // measured once.
    void add(const Holder &holder)
    {
        if (!holder.unit.isEmpty() && !m_holders.contains(holder))
            m_holders.append(holder);
    }
    void addAsset(const QString &asset) { m_assets.insert(asset); }

    // The holders and assets of a stored voucher (none for an id that names none).
    Status addStored(Database &db, qint64 voucherId)
    {
        // For a new voucher the id is 0, so neither query finds rows and nothing is added.
        auto head = db.query(QStringLiteral("SELECT MaDV, MaCN FROM udeCapPhat WHERE ID = ?"), {voucherId});
        if (!head)
            return head.error();
        if (head->next())
            add({head->value(0).toString(), head->value(1).toString()});
        auto assets = db.rows(QStringLiteral("SELECT MaVT FROM udeCapPhatCT WHERE MaCP = ?"), {voucherId},
                              [](const QSqlQuery &q) { return q.value(0).toString(); });
        if (!assets)
            return assets.error();
        for (const QString &asset : assets.value())
            addAsset(asset);
        return {};
    }

    // Must run before the change is written: the snapshot taken here is what check compares
    // against.
    Status measure(Database &db)
    {
        auto read = balances(db);
        if (!read)
            return read.error();
        m_before = read.value();
        return {};
    }

    // Only the first balance that fails produces a refusal; its message comes from the store text
    // or the holder text.
    Status check(Database &db, std::optional<SaveRefusal> &refusal)
    {
        auto after = balances(db);
        if (!after)
            return after.error();
        for (const Balance &b : after.value()) {
            const Balance *before = findBalance(b);
            // A balance passes when it is not negative, or when it did not fall: -2 before and -2
            // after passes, -2 before and -3 after is refused, and 1 before and -1 after is
            // refused.
            if (b.quantity >= 0 || (before && before->quantity <= b.quantity))
                continue;
            auto text = b.holder ? heldBelowZeroText(db, b) : stockBelowZeroText(db, b);
            if (!text)
                return text.error();
            return refuseWith(refusal, SaveRefusal{.kind = SaveRefusal::Kind::BelowZero, .text = text.value()});
        }
        return {};
    }

private:
    struct Balance {
        std::optional<Holder> holder; // none: the store
        QString asset;
        double quantity = 0;
    };

    // For each asset, one store entry and then, for each holder, its whole unit plus its person
    // when one is named. With two assets, holder {A, ""} and holder {B, "p"}, that gives four
    // entries per asset, eight in all.
    Result<QList<Balance>> balances(Database &db) const
    {
        QList<Balance> out;
        for (const QString &asset : m_assets) {
            auto stock = storeStock(db, asset);
            if (!stock)
                return stock.error();
            out.append({std::nullopt, asset, stock.value()});
            for (const Holder &h : m_holders) {
                // A named person gives two balances, the unit's total over all persons and the
                // person's own, because a change can break either figure.
                for (const QString &person : h.person.isEmpty() ? QStringList{QString()} : QStringList{QString(), h.person}) {
                    auto held = heldQuantity(db, asset, h.unit, person);
                    if (!held)
                        return held.error();
                    out.append({Holder{h.unit, person}, asset, held.value()});
                }
            }
        }
        return out;
    }

    // Matches by holder and asset, not by position, because the order of QSet iteration is not
    // relied on. The returned pointer points into m_before, which is not changed after measure.
    const Balance *findBalance(const Balance &b) const
    {
        for (const Balance &x : m_before) {
            if (x.holder == b.holder && x.asset == b.asset)
                return &x;
        }
        return nullptr;
    }

    // Formats an asset as its register name followed by its code in parentheses.
    static Result<QString> assetText(Database &db, const QString &asset)
    {
        auto name = db.scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = ?"), {asset});
        if (!name)
            return name.error();
        return name.value().toString() + QStringLiteral(" (") + asset + QStringLiteral(")");
    }

    // "Máy tính (PC) của Phòng Đào tạo: đã thu hồi 2, không giảm xuống 1 được."
    static Result<QString> heldBelowZeroText(Database &db, const Balance &b)
    {
        // Sums allocation lines in one column and all other lines in the other, so a head with a
        // NULL isCapPhat counts as a recall.
        QString sql = QStringLiteral("SELECT COALESCE(SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE 0 END), 0),"
                                     " COALESCE(SUM(CASE WHEN cp.isCapPhat = 1 THEN 0 ELSE ct.SoLuong END), 0)")
            + LineJoins + QStringLiteral(" WHERE ct.MaVT = ? AND cp.MaDV = ?");
        QVariantList params{b.asset, b.holder->unit};
        // With no person named, the sums cover the whole unit across its persons.
        if (!b.holder->person.isEmpty()) {
            sql += QStringLiteral(" AND ct.MaCN = ?");
            params << b.holder->person;
        }
        auto sums = db.query(sql, params);
        if (!sums)
            return sums.error();
        // An aggregate with no GROUP BY always returns exactly one row, so the result of next() is
        // not tested.
        sums->next();
        const double allocated = sums->value(0).toDouble();
        const double recalled = sums->value(1).toDouble();
        auto asset = assetText(db, b.asset);
        if (!asset)
            return asset;
        // The unit code is looked up as a number; when no name is found, the raw code is shown in
        // its place.
        auto unit = db.scalar(QStringLiteral("SELECT tendv FROM udeTochuc WHERE id = ?"), {b.holder->unit.toLongLong()});
        if (!unit)
            return unit.error();
        QString holder = unit.value().isValid() ? unit.value().toString() : b.holder->unit;
        if (!b.holder->person.isEmpty())
            holder += QStringLiteral(" - ") + b.holder->person;
        return asset.value() + QStringLiteral(" của ") + holder + QStringLiteral(": đã thu hồi ")
            + numberText(recalled) + QStringLiteral(", không giảm xuống ") + numberText(allocated)
            + QStringLiteral(" được.");
    }

    // Names the store's figure after the change, the negative quantity that failed the check.
    static Result<QString> stockBelowZeroText(Database &db, const Balance &b)
    {
        auto asset = assetText(db, b.asset);
        if (!asset)
            return asset;
        return asset.value() + QStringLiteral(": trong kho sẽ còn ") + numberText(b.quantity)
            + QStringLiteral(" (đã cấp phát hoặc thanh lý sau khi thu hồi), không giảm được.");
    }

    // Kept as a list so that contains can skip duplicates while the order of adding is kept.
    QList<Holder> m_holders;
    QSet<QString> m_assets;
    // Balances as they stood before the change; filled by measure, read by check.
    QList<Balance> m_before;
};

// Each line within what the store keeps (allocation) or the holder holds (recall), read after
// the voucher's own old lines are gone.
Status checkQuantities(Database &db, const Voucher &v, std::optional<SaveRefusal> &refusal)
{
    for (int i = 0; i < v.lines.size(); ++i) {
        const VoucherLine &line = v.lines.at(i);
        // An allocation is checked against store stock; a recall against what the voucher's unit
        // and person hold. This runs after the voucher's old lines are deleted, so its own earlier
        // quantities are back in the figure: with 2 left in store and 3 on the old allocation,
        // raising the line to 4 checks 4 against 5.
        auto available = v.allocation ? storeStock(db, line.asset) : heldQuantity(db, line.asset, v.unit, v.person);
        if (!available)
            return available.error();
        // Strictly greater: a line that takes exactly the available quantity passes.
        if (line.quantity > available.value()) {
            const auto kind = v.allocation ? SaveRefusal::Kind::ShortStock : SaveRefusal::Kind::ShortHeld;
            // The line number counts from 1, as the message shows it.
            return refuse(refusal, {kind, i + 1, available.value()});
        }
    }
    return {};
}

// A holder unit deleted by another seat since the voucher was opened takes no voucher: the unit's
// removal holds the number rows' locks too, so that one of the two sees what the other did.
Result<bool> holderUnitGone(Database &db, const Voucher &v)
{
    bool numeric = false;
    const int unit = v.unit.toInt(&numeric);
    // A unit code that is not a number, or a holder kind whose tree mode maps to no unit kind, is
    // not checked and never counts as gone.
    if (!numeric || unitKindOf(treeModeOfHolderKind(v.holderKind)) <= 0)
        return false;
    auto found = db.scalar(QStringLiteral("SELECT id FROM udeTochuc WHERE id = ?"), {unit});
    if (!found)
        return found.error();
    // No row with that id means the unit was deleted.
    return !found.value().isValid();
}

// The head's date and every line's quantity, as the window checked them at entry; `units` are
// the lines' unit names (assetUnitNames).
std::optional<SaveRefusal> invalidContent(const Voucher &v, const QHash<QString, QString> &units)
{
    if (const QString problem = voucherDateProblem(v.date); !problem.isEmpty())
        return SaveRefusal{.kind = SaveRefusal::Kind::Invalid, .text = problem};
    for (int i = 0; i < v.lines.size(); ++i) {
        const VoucherLine &line = v.lines.at(i);
        if (line.quantity == 0)
            return SaveRefusal{SaveRefusal::Kind::NoQuantity, i + 1};
        // An asset missing from the map gives an empty unit name, the default of QHash::value.
        if (const QString problem = lineQuantityProblem(i + 1, line.quantity, units.value(line.asset));
            !problem.isEmpty())
            return SaveRefusal{.kind = SaveRefusal::Kind::Invalid, .line = i + 1, .text = problem};
    }
    return std::nullopt;
}

// The order matters: the lock, the number row, the holder, the number, the content, the first
// measure, the head, the series, deleting the old lines, the quantities, writing the new lines,
// and the second measure. Each refusal rolls back everything before it.
Status saveInTransaction(Database &db, Voucher &v, std::optional<SaveRefusal> &refusal)
{
    // The stock lock first, then the kind's number row: saves and deletes that could break one
    // another's checks follow one another (data/VoucherLocks).
    if (Status s = takeStockLock(db); !s)
        return s;
    // The current number is written into the kind's number row inside the transaction, so a
    // refusal further on rolls it back too.
    if (Status s = configSet(db, voucherNumberKey(v.allocation), v.number.number); !s)
        return s;
    auto gone = holderUnitGone(db, v);
    if (!gone)
        return gone.error();
    if (gone.value())
        return refuse(refusal, {SaveRefusal::Kind::NoHolder});
    const QString kind = voucherKind(v.allocation);
    // The voucher's own id is excluded, so saving an existing voucher under its own number is no
    // duplicate.
    auto taken = voucherNumberTaken(db, QStringLiteral("udeCapPhat"), v.number, v.id);
    if (!taken)
        return taken.error();
    if (taken.value())
        return refuse(refusal, {SaveRefusal::Kind::DuplicateNumber});
    // Duplicate codes are harmless here; they only ask for the same unit name twice.
    QStringList assets;
    for (const VoucherLine &line : std::as_const(v.lines))
        assets.append(line.asset);
    auto units = assetUnitNames(db, assets);
    if (!units)
        return units.error();
    if (auto invalid = invalidContent(v, units.value()))
        return refuse(refusal, *invalid);
    // The guard covers the holder of the stored version as well as the new one, and the assets of
    // both. A voucher moved from unit A to unit B therefore has A's balances checked too, since A
    // loses the old lines.
    BalanceGuard guard;
    if (Status s = guard.addStored(db, v.id); !s)
        return s;
    guard.add({v.unit, v.person});
    for (const VoucherLine &line : v.lines)
        guard.addAsset(line.asset);
    // Measured before any write, so the before figures include the voucher's old lines.
    if (Status s = guard.measure(db); !s)
        return s;
    if (Status s = writeHead(db, v, refusal); !s) {
        // Another seat saved the same number between the check and the insert.
        if (isDuplicateKey(s.error()))
            return refuse(refusal, {SaveRefusal::Kind::DuplicateNumber});
        return s;
    }
    // Stored after the head is written, so the series proposed for the next voucher of this kind
    // follows this one.
    if (Status s = configSet(db, SeriesKey + kind, v.number.series); !s)
        return s;
    // Every old line is dropped and the whole set is written again; checkQuantities depends on
    // this deletion coming first.
    if (auto r = db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE MaCP = ?"), {v.id}); !r)
        return r.error();
    if (Status s = checkQuantities(db, v, refusal); !s)
        return s;
    if (Status s = writeLines(db, v); !s)
        return s;
    // The final check runs with the new lines in place and compares against the figures measured
    // before the head was written.
    return guard.check(db, refusal);
}

// Runs `remove` (some or all of the voucher's lines, or the voucher), refused when that leaves a
// holder or the store below zero. The caller holds the stock lock.
Status removeGuarded(Database &db, qint64 voucherId, const std::function<Status()> &remove,
                     std::optional<SaveRefusal> &refusal)
{
    // Only the holders and assets of the stored voucher are tracked, since a removal touches
    // nothing else. For example, deleting an allocation of 3 to unit A after A recalled 2 takes A
    // from 1 to -2, so it is refused.
    BalanceGuard guard;
    if (Status s = guard.addStored(db, voucherId); !s)
        return s;
    if (Status s = guard.measure(db); !s)
        return s;
    // The guard measures before this call and checks after it; the lock the caller holds keeps
    // both readings in the same state of the tables.
    if (Status s = remove(); !s)
        return s;
    return guard.check(db, refusal);
}

} // namespace

QString voucherKind(bool allocation)
{
    return allocation ? QStringLiteral("CP") : QStringLiteral("TH");
}

// Read errors count the same as a missing key: the number falls back to 0, so "1" is proposed, and
// the series falls back to firstSeries. A stored "41" proposes "42"; stored text that is not a
// number reads as 0 and proposes "1".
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
    // Splits at the first slash only: "12/CP2024/x" gives number "12" and series "CP2024/x"; text
    // with no slash gives an empty series.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    return {slash < 0 ? text : text.left(slash), slash < 0 ? QString() : text.mid(slash + 1)};
}

std::optional<qint64> voucherNumberValue(const QString &number)
{
    bool ok = false;
    // Surrounding spaces are ignored. "0", "-3", "abc" and an empty string all give nullopt.
    const qint64 value = number.trimmed().toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

Result<bool> voucherNumberTaken(Database &db, const QString &table, const VoucherNumber &number, qint64 ownId)
{
    const auto value = voucherNumberValue(number.number);
    // Every stored number that ends in these digits and this series, leading zeros or not; the
    // numbers themselves are compared here.
    QString pattern = QStringLiteral("%") + (value ? QString::number(*value) : number.number);
    if (!number.series.isEmpty())
        pattern += QStringLiteral("/") + number.series;
    auto stored = db.rows(QStringLiteral("SELECT ID, SoCT FROM ") + table + QStringLiteral(" WHERE SoCT LIKE ?"),
                          {pattern}, [](const QSqlQuery &q) {
                              return std::pair(q.value(0).toLongLong(), splitVoucherNumber(q.value(1).toString()));
                          });
    if (!stored)
        return stored.error();
    for (const auto &[id, other] : stored.value()) {
        // Compared by value, so "0308" and "308" clash. The series is compared case-insensitively
        // here whatever the database's LIKE does. A number that is not valid clashes only with
        // another stored number that is not valid either.
        if (id != ownId && voucherNumberValue(other.number) == value
            && other.series.compare(number.series, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QDate earliestVoucherDate()
{
    return QDate(1900, 1, 1);
}

QDate latestVoucherDate(const QDate &today)
{
    // The last day of the year after today's: any later date is taken to be a slip in the year.
    return QDate(today.year() + 1, 12, 31);
}

QString voucherDateProblem(const QDate &date, const QDate &today)
{
    // A missing date has its own prompt; a date out of range names both bounds in its message.
    if (!date.isValid())
        return QStringLiteral("Nhập ngày chứng từ.");
    if (date < earliestVoucherDate() || date > latestVoucherDate(today))
        return QStringLiteral("Ngày chứng từ ") + formatDate(date) + QStringLiteral(" không hợp lệ: phải từ ")
            + formatDate(earliestVoucherDate()) + QStringLiteral(" đến ") + formatDate(latestVoucherDate(today))
            + QStringLiteral(".");
    return {};
}

QString lineQuantityProblem(int line, double quantity, const QString &unitName)
{
    // Any quantity of 0 or less gets one fixed problem; a positive quantity goes to
    // wholeQuantityProblem for its unit.
    const QString problem =
        quantity > 0 ? wholeQuantityProblem(quantity, unitName) : QStringLiteral("phải lớn hơn 0");
    if (problem.isEmpty())
        return {};
    return QStringLiteral("Dòng ") + QString::number(line) + QStringLiteral(": số lượng ") + problem
        + QStringLiteral(".");
}

QString typedQuantityProblem(int line, double quantity, const QString &unitName)
{
    // A zero as typed gives no problem yet; the save then refuses it as NoQuantity.
    return quantity != 0 ? lineQuantityProblem(line, quantity, unitName) : QString();
}

QString voucherHolderText(int kind, const QString &unit)
{
    // Kinds 0 to 2 show the unit's path; a code that is not a number converts to 0 before the
    // lookup.
    return kind >= 0 && kind <= 2 ? unitPath(unit.toInt()) : holderText(kind, unit);
}

QString SaveRefusal::message() const
{
    switch (kind) {
    case Kind::NoHolder:
        // The allocation flag picks between asking for the receiving unit and asking for the
        // current holder.
        return allocation ? QStringLiteral("Chọn đơn vị nhận thiết bị")
                          : QStringLiteral("Chọn đơn vị hoặc cá nhân đang giữ thiết bị cần thu hồi");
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
    case Kind::Invalid:
    case Kind::BelowZero:
        return text;
    case Kind::BadNumber:
        return QStringLiteral("Số chứng từ phải là một số lớn hơn 0.");
    }
    // Reached only by a kind value that no case above covers.
    return {};
}

Result<std::optional<SaveRefusal>> saveVoucher(Database &db, Voucher &voucher)
{
    using Refusal = std::optional<SaveRefusal>;
    // The cheap checks run before any transaction: a holder (unit or person), at least one line,
    // and a number that is valid.
    if (voucher.unit.isEmpty() && voucher.person.isEmpty())
        return Refusal(SaveRefusal{.kind = SaveRefusal::Kind::NoHolder, .allocation = voucher.allocation});
    if (voucher.lines.isEmpty())
        return Refusal(SaveRefusal{SaveRefusal::Kind::NoLines});
    const auto number = voucherNumberValue(voucher.number.number);
    if (!number)
        return Refusal(SaveRefusal{SaveRefusal::Kind::BadNumber});
    // Normalised to its shortest form, so "0308" is stored as "308". The caller's voucher keeps
    // this form even when the save is refused later.
    voucher.number.number = QString::number(*number);
    // Both preparations run before the transaction opens, not inside it.
    if (Status s = ensureNumberRow(db, voucherNumberKey(voucher.allocation)); !s)
        return s.error();
    if (Status s = prepareStockLock(db); !s)
        return s.error();
    // saveInTransaction works on a copy; the caller's voucher gets the new ids only when the
    // transaction commits.
    return writeAllOrNothing<SaveRefusal>(db, voucher, saveInTransaction);
}

Result<std::optional<Voucher>> readVoucher(Database &db, qint64 id)
{
    auto head = db.query(
        QStringLiteral("SELECT SoCT, NgayCT, isCapPhat, Loai, MaDV, MaCN, GhiChu, RowVer FROM udeCapPhat WHERE ID = ?"),
        {id});
    if (!head)
        return head.error();
    // No head row means the id names no voucher: this gives an empty optional, not an error.
    if (!head->next())
        return std::optional<Voucher>();
    Voucher v;
    v.id = id;
    v.number = splitVoucherNumber(head->value(0).toString());
    v.date = storedDate(head->value(1));
    // Only 1 marks an allocation; 0 and NULL both read as a recall, as the lists count them.
    v.allocation = head->value(2).toInt() == 1;
    v.holderKind = head->value(3).isNull() ? -1 : head->value(3).toInt();
    v.unit = head->value(4).toString();
    v.person = head->value(5).toString();
    v.note = head->value(6).toString();
    v.version = head->value(7).toLongLong();
    // The inner joins drop lines whose asset is no longer in the register. Ordering by line id
    // keeps the order in which lines were stored.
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
        l.remainingPercent = remainingShown(optionalNumber(lines->value(5)));
        l.remainingValue = remainingShown(optionalNumber(lines->value(6)));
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
    // Unit names are keyed by upper-case code, which is why the codes read below are upper-cased
    // before the lookup.
    const auto units = criteriaNames(db);
    if (!units)
        return units.error();
    // The single parameter is bound only when the caller gave a valid one; the filter text must
    // carry a matching placeholder.
    auto q = db.query(storeStockOfSql(QStringLiteral(", vt.TenVT, vt.DVT"), filter) + QStringLiteral(" ORDER BY ")
                          + db.dialect().orderByName(QStringLiteral("vt.TenVT")) + QStringLiteral(", vt.MaVt"),
                      param.isValid() ? QVariantList{param} : QVariantList{});
    if (!q)
        return q.error();
    QList<PickerItem> items;
    while (q->next()) {
        // The first columns come from storeStockOfSql and are combined into one stock figure; the
        // name and the unit code asked for as extra columns follow them.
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
    // "LO" leaves out the category filter, so every top-level asset is offered.
    if (category != QLatin1String("LO")) {
        filter += QStringLiteral(" AND MaLoai = ?");
        param = category;
    }
    // Only assets with stock above 0 are offered for allocation.
    return stockPicker(db, filter, param, [](double stock) { return stock > 0; });
}

Result<QList<PickerItem>> disposalPicker(Database &db, qint64 branch)
{
    // Disposal keeps every stock, including 0 and below; the disposal's save judges the quantity.
    const auto any = [](double) { return true; };
    if (branch == 0)
        return stockPicker(db, QStringLiteral("(MaCT IS NULL OR MaCT = '')"), {}, any);
    // The branch is bound as text to match MaDV.
    return stockPicker(db, QStringLiteral("MaDV = ? AND (MaCT IS NULL OR MaCT = '')"), QString::number(branch), any);
}

Result<QList<PickerItem>> recallPicker(Database &db, const QString &unit, const QString &person)
{
    // Summed as voucherHeld sums: over every person of the holder unless one is named.
    const auto units = criteriaNames(db);
    if (!units)
        return units.error();
    // Allocation lines add and all other lines subtract, so a NULL isCapPhat counts as a recall,
    // as in the held sums.
    QString sql = QStringLiteral("SELECT vt.MaVt, vt.TenVT, vt.DVT,"
                                 " SUM(CASE WHEN cp.isCapPhat = 1 THEN ct.SoLuong ELSE -ct.SoLuong END)")
        + LineJoins + QStringLiteral(" WHERE cp.MaDV = ?");
    QVariantList params{unit};
    if (!person.isEmpty()) {
        sql += QStringLiteral(" AND ct.MaCN = ?");
        params << person;
    }
    auto q = db.query(sql + QStringLiteral(" GROUP BY vt.MaVt, vt.TenVT, vt.DVT ORDER BY ")
                          + db.dialect().orderByName(QStringLiteral("vt.TenVT")) + QStringLiteral(", vt.MaVt"),
                      params);
    if (!q)
        return q.error();
    QList<PickerItem> items;
    while (q->next()) {
        const double held = q->value(3).toDouble();
        // Assets netted to 0 or below are left out: there is nothing to recall.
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
    // Any matching line is enough; only whether a row came back is used.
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

Result<std::optional<SaveRefusal>> deleteVoucherLine(Database &db, qint64 lineId)
{
    // Prepared before the transaction opens, as saveVoucher does.
    if (Status s = prepareStockLock(db); !s)
        return s.error();
    return refusableTransaction<SaveRefusal>(db, [&](std::optional<SaveRefusal> &refusal) -> Status {
        // The lock first: on the embedded database a read before it could not wait for it.
        if (Status s = takeStockLock(db); !s)
            return s;
        // Read only after the lock, so the line's voucher cannot be changed by another save
        // between this read and the removal.
        auto voucherId = db.scalar(QStringLiteral("SELECT MaCP FROM udeCapPhatCT WHERE ID = ?"), {lineId});
        if (!voucherId)
            return voucherId.error();
        const auto remove = [&] {
            return statusOf(db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE ID = ?"), {lineId}));
        };
        // The guard is built from the whole voucher, though only one line goes, so all of that
        // voucher's holders and assets are checked.
        return removeGuarded(db, voucherId.value().toLongLong(), remove, refusal);
    });
}

Result<std::optional<SaveRefusal>> deleteVoucher(Database &db, qint64 id)
{
    if (Status s = prepareStockLock(db); !s)
        return s.error();
    return refusableTransaction<SaveRefusal>(db, [&](std::optional<SaveRefusal> &refusal) -> Status {
        if (Status s = takeStockLock(db); !s)
            return s;
        const auto remove = [&]() -> Status {
            // Lines are deleted before their head, inside the same transaction and under the same
            // guard.
            if (auto r = db.exec(QStringLiteral("DELETE FROM udeCapPhatCT WHERE MaCP = ?"), {id}); !r)
                return r.error();
            return statusOf(db.exec(QStringLiteral("DELETE FROM udeCapPhat WHERE ID = ?"), {id}));
        };
        return removeGuarded(db, id, remove, refusal);
    });
}

Result<QList<VoucherListRow>> listVouchers(Database &db, bool allocation, int year)
{
    // A head without a kind counts as a recall voucher.
    QString sql = QStringLiteral("SELECT ID, SoCT, NgayCT, Loai, MaDV, MaCN, GhiChu FROM udeCapPhat WHERE ")
        + (allocation ? QStringLiteral("isCapPhat = 1") : QStringLiteral("(isCapPhat = 0 OR isCapPhat IS NULL)"));
    QVariantList params;
    if (year > 0) {
        // year() is called in SQL on the stored date; 0 or below lists every year.
        sql += QStringLiteral(" AND year(NgayCT) = ?");
        params << year;
    }
    // The number is ordered as text, so within one date "10/..." sorts before "9/...".
    auto q = db.query(sql + QStringLiteral(" ORDER BY NgayCT, SoCT"), params);
    if (!q)
        return q.error();
    // Many vouchers share a holder: each name is looked up once.
    QHash<QString, QString> holders;
    QHash<QString, QString> persons;
    // The key joins kind and code, for example "0|12", so one code under two holder kinds gets two
    // lookups.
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
        // Only kinds 0 to 4 get display texts, and kind 2 gets no person text; other rows keep
        // both texts empty.
        if (r.holderKind >= 0 && r.holderKind <= 4) {
            r.holderText = cached(holders, r.holderKind, r.unit, voucherHolderText);
            if (r.holderKind != 2)
                r.personText = cached(persons, r.holderKind, r.person, holderPersonName);
        }
        rows.append(r);
    }
    return rows;
}

} // namespace qlts
