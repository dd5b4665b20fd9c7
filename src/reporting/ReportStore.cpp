#include "ReportStore.h"

#include "assets/Depreciation.h"
#include "data/Quantities.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <cmath>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

namespace qlts {

namespace {

// The register fields every listing reads, in the order assetAt() takes them.
const QString kAssetColumns =
    QStringLiteral("vt.ID, vt.MaVt, vt.TenVT, vt.DVT, vt.SoHieu, vt.GhiChu, vt.MaDV, vt.MaLoai, vt.MaCT,"
                   " vt.GiaGoc, vt.KhauHao, vt.NgayMua, vt.NgaySD, vt.SoLuong");

ReportAsset assetAt(const RowCursor &q, int first)
{
    ReportAsset a;
    a.id = q.integer(first);
    a.code = q.text(first + 1);
    a.name = q.text(first + 2);
    a.unitOfMeasure = q.text(first + 3);
    a.serial = q.text(first + 4);
    a.note = q.text(first + 5);
    a.branch = q.text(first + 6);
    a.category = q.text(first + 7);
    a.parent = q.text(first + 8);
    a.price = q.number(first + 9);
    a.rate = q.number(first + 10);
    a.bought = q.date(first + 11);
    a.inUse = q.date(first + 12);
    a.owned = q.number(first + 13);
    a.quantity = a.owned;
    return a;
}

// A voucher head without a kind counts with the recall vouchers.
QString voucherKindCondition(bool allocated)
{
    return allocated ? QStringLiteral("cp.isCapPhat = 1")
                     : QStringLiteral("(cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
}

// The code and name boxes as conditions on `codeColumn` and `nameColumn`.
void addBoxConditions(QString &sql, QVariantList &params, const QString &code, const QString &name,
                      const QString &codeColumn, const QString &nameColumn)
{
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND ") + codeColumn + QStringLiteral(" = ?");
        params << code;
    }
    if (!name.isEmpty()) {
        sql += QStringLiteral(" AND ") + nameColumn + QStringLiteral(" LIKE ?");
        params << QLatin1Char('%') + name + QLatin1Char('%');
    }
}

} // namespace

Result<BranchTree> readBranchTree(Database &db, std::optional<qint64> chosen)
{
    auto q = db.query(QStringLiteral("SELECT id, COALESCE(macha, 0), tendv, loai, luu FROM udeTochuc"
                                     " ORDER BY macha, stt, id"));
    if (!q)
        return q.error();
    BranchTree tree;
    while (q->next()) {
        const BranchRow b{q->value(0).toLongLong(), q->value(1).toLongLong(), q->value(2).toString()};
        tree.children[b.parent].append(b);
        const bool liveStoreBranch = q->value(3).toInt() == 1 && q->value(4).toInt() == 0;
        if (liveStoreBranch && (chosen ? b.id == *chosen : b.parent == 0))
            tree.top.append(b);
    }
    return tree;
}

Result<QList<ReportAsset>> readReportAssets(Database &db, const AssetFilter &filter, bool ownedOnly)
{
    // The stock statement holds the filter three times (lines, disposals and assets), on the
    // register's columns without a table name; the code goes through the row id, as the stock's
    // own tables have a code column too.
    QString where = QStringLiteral("(MaCT = '' OR MaCT IS NULL)");
    QVariantList params;
    if (!filter.code.isEmpty()) {
        where += QStringLiteral(" AND ID IN (SELECT ID FROM udeVatTu WHERE MaVt = ?)");
        params << filter.code;
    }
    addBoxConditions(where, params, {}, filter.name, {}, QStringLiteral("TenVT"));
    if (filter.category) {
        where += filter.category->isEmpty() ? QStringLiteral(" AND (MaLoai = '' OR MaLoai IS NULL)")
                                            : QStringLiteral(" AND MaLoai = ?");
        if (!filter.category->isEmpty())
            params << *filter.category;
    }
    if (filter.branch) {
        where += QStringLiteral(" AND MaDV = ?");
        params << *filter.branch;
    }
    // What the store owns needs no voucher line: the lines' aggregate, the costly part of the
    // stock statement, is read only when what they hold out counts.
    const QString sql = ownedOnly
        ? QStringLiteral("SELECT vt.MaVt, COALESCE(vt.SoLuong, 0), COALESCE(d.Qty, 0), 0, ") + kAssetColumns
            + QStringLiteral(" FROM udeVatTu vt LEFT JOIN (SELECT MaVT, SUM(SoLuong) AS Qty FROM udeThanhLyCT"
                             " GROUP BY MaVT) d ON d.MaVT = vt.MaVt WHERE vt.MaVt IS NOT NULL AND ")
            + where
        : storeStockAllSql(QStringLiteral(", ") + kAssetColumns, where);
    auto q = db.cursor(sql + QStringLiteral(" ORDER BY ") + db.dialect().orderByName(QStringLiteral("vt.TenVT")),
                       ownedOnly ? params : params + params + params);
    if (!q)
        return q.error();
    QList<ReportAsset> out;
    while (q->next()) {
        ReportAsset a = assetAt(*q, 4);
        a.quantity = stockFromParts(q->number(1), q->number(2), q->number(3), ownedOnly);
        out.append(std::move(a));
    }
    if (Status read = q->status(); !read)
        return read.error();
    return out;
}

Result<QHash<QString, QList<ReportAsset>>> readComponents(Database &db)
{
    auto q =
        db.cursor(QStringLiteral("SELECT ") + kAssetColumns
                  + QStringLiteral(" FROM udeVatTu vt WHERE vt.MaCT <> '' AND vt.MaCT IS NOT NULL ORDER BY ")
                  + db.dialect().orderByName(QStringLiteral("vt.TenVT")));
    if (!q)
        return q.error();
    QHash<QString, QList<ReportAsset>> out;
    while (q->next()) {
        ReportAsset a = assetAt(*q, 0);
        out[a.parent].append(std::move(a));
    }
    if (Status read = q->status(); !read)
        return read.error();
    return out;
}

namespace {

// Ranks of texts in the order the database sorts codes: case ignored, equal texts one rank.
std::vector<int> caseInsensitiveRanks(const QStringList &texts)
{
    std::vector<int> at(texts.size());
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(),
              [&](int a, int b) { return QString::compare(texts[a], texts[b], Qt::CaseInsensitive) < 0; });
    std::vector<int> rank(texts.size());
    int next = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        if (i > 0 && QString::compare(texts[at[i - 1]], texts[at[i]], Qt::CaseInsensitive) != 0)
            ++next;
        rank[at[i]] = next;
    }
    return rank;
}

// Puts `items` in the order `at` gives (at[i]: the item that goes to place i) where they lie, so
// that a long list needs no second copy of itself. `at` is used up.
template <typename T> void permute(QList<T> &items, std::vector<int> &at)
{
    for (int start = 0; start < int(at.size()); ++start) {
        if (at[start] == start)
            continue;
        T first = std::move(items[start]);
        int place = start;
        while (at[place] != start) {
            const int from = at[place];
            items[place] = std::move(items[from]);
            at[place] = place;
            place = from;
        }
        items[place] = std::move(first);
        at[place] = place;
    }
}

// Texts met again and again (names, persons), each kept once with a number, looked up by their
// stored UTF-8 without making a string.
class TextNumbers {
public:
    int numberOf(QByteArrayView utf8)
    {
        auto it = m_numbers.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (it == m_numbers.cend()) {
            it = m_numbers.insert(utf8.toByteArray(), int(m_texts.size()));
            m_texts.append(QString::fromUtf8(utf8));
        }
        return it.value();
    }
    const QStringList &texts() const { return m_texts; }

private:
    QHash<QByteArray, int> m_numbers;
    QStringList m_texts;
};

// The register's codes by their stored UTF-8, for one look-up per voucher line. A short code is
// kept in its slot of the table, so that a look-up reads one place in memory rather than a slot
// and then a string elsewhere: on half a million lines that second read cost most of the time.
class CodeTable {
public:
    explicit CodeTable(qsizetype count)
    {
        size_t size = 16;
        while (size < size_t(count) * 2)
            size *= 2;
        m_slots.resize(size);
        m_mask = size - 1;
    }

    void insert(QByteArrayView code, int value)
    {
        const quint32 hash = hashOf(code);
        size_t at = hash & m_mask;
        while (m_slots[at].value >= 0)
            at = (at + 1) & m_mask;
        Slot &slot = m_slots[at];
        slot.hash = hash;
        slot.value = value;
        if (code.size() <= qsizetype(sizeof slot.text)) {
            slot.length = quint8(code.size());
            std::copy(code.begin(), code.end(), slot.text);
        } else {
            slot.length = Long;
            m_long.insert(value, code.toByteArray());
        }
    }

    int find(QByteArrayView code) const
    {
        const quint32 hash = hashOf(code);
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot &slot = m_slots[at];
            if (slot.value < 0)
                return -1;
            if (slot.hash != hash)
                continue;
            const bool same = slot.length == Long
                ? m_long.value(slot.value) == code
                : slot.length == code.size() && std::equal(code.begin(), code.end(), slot.text);
            if (same)
                return slot.value;
        }
    }

private:
    static quint32 hashOf(QByteArrayView code) { return quint32(qHash(code)); }
    static constexpr quint8 Long = 0xff;
    struct Slot {
        quint32 hash = 0;
        qint32 value = -1;
        quint8 length = 0;
        char text[23];
    };
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    QHash<int, QByteArray> m_long; // codes too long for a slot, by value
};

// A line's place in the listing: two ranks, then the line's own number.
struct LineKey {
    int first = 0;
    int second = 0;
    qint64 line = 0;
    int at = 0; // position as read
};

// Puts the lines in the order of their keys. Sorting here on small integer ranks instead of in the
// statement: the database would compare hundreds of thousands of joined rows through its
// case-ignoring collation.
void orderLines(ReportLines &read, std::vector<LineKey> &keys)
{
    std::sort(keys.begin(), keys.end(), [](const LineKey &a, const LineKey &b) {
        return std::tie(a.first, a.second, a.line) < std::tie(b.first, b.second, b.line);
    });
    std::vector<int> at(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        at[i] = keys[i].at;
    permute(read.lines, at);
}

// The heads of the vouchers of that kind, apart from their lines (a voucher has many lines), into
// `read.heads`; answers each head's place there by the voucher's id.
Result<QHash<qint64, int>> readHeads(Database &db, bool allocated, ReportLines &read)
{
    QHash<qint64, int> headAt;
    auto h = db.cursor(QStringLiteral("SELECT cp.ID, cp.MaDV, cp.Loai FROM udeCapPhat cp WHERE ")
                       + voucherKindCondition(allocated));
    if (!h)
        return h.error();
    while (h->next()) {
        headAt.insert(h->integer(0), int(read.heads.size()));
        read.heads.append({h->text(1), h->isNull(2) ? -1 : int(h->integer(2))});
    }
    if (Status done = h->status(); !done)
        return done.error();
    return headAt;
}

// Every asset of the register with a code, found by the codes the lines write.
struct CodedAssets {
    explicit CodedAssets(qsizetype count) : atCode(count)
    {
        assets.reserve(count);
        nameOf.reserve(count);
    }

    // The place in `assets` of the asset with that code, -1 when none. A line may write the code in
    // other letters; the database matches codes with case ignored.
    int find(QByteArrayView code)
    {
        const int exact = atCode.find(code);
        if (exact >= 0)
            return exact;
        if (atFoldedCode.isEmpty()) {
            for (qsizetype i = 0; i < assets.size(); ++i)
                atFoldedCode.insert(assets[i].code.toCaseFolded(), int(i));
        }
        return atFoldedCode.value(QString::fromUtf8(code).toCaseFolded(), -1);
    }

    QList<ReportAsset> assets;
    CodeTable atCode;
    TextNumbers names;
    std::vector<int> nameOf; // by place in `assets`
    QHash<QString, int> atFoldedCode; // made when a code is first not found as written
};

// Every asset with a code; `count` is room for the whole register. Reading the whole register
// costs less than asking the database which assets the lines name: that is a join of every line.
Result<CodedAssets> readCodedAssets(Database &db, qsizetype count)
{
    CodedAssets registered(count);
    auto a =
        db.cursor(QStringLiteral("SELECT ") + kAssetColumns + QStringLiteral(" FROM udeVatTu vt WHERE vt.MaVt <> ''"));
    if (!a)
        return a.error();
    while (a->next()) {
        registered.atCode.insert(a->utf8(1), int(registered.assets.size()));
        registered.nameOf.push_back(registered.names.numberOf(a->utf8(2)));
        registered.assets.append(assetAt(*a, 0));
    }
    if (Status done = a->status(); !done)
        return done.error();
    return registered;
}

// The lines of the vouchers of that kind into `read.lines`, each naming its asset by its place in
// `registered` for now, and the persons they name into `read.persons`.
Status readLines(Database &db, bool allocated, const QHash<qint64, int> &headAt, CodedAssets &registered,
                 ReportLines &read)
{
    TextNumbers persons;
    auto q = db.cursor(QStringLiteral("SELECT ct.MaCP, ct.MaVT, ct.SoLuong, ct.GhiChu, ct.ConLai, ct.GiatriConLai,"
                                      " ct.MaCN, ct.ID FROM udeCapPhatCT ct WHERE ct.MaCP IN"
                                      " (SELECT cp.ID FROM udeCapPhat cp WHERE ")
                       + voucherKindCondition(allocated) + QLatin1Char(')'));
    if (!q)
        return q.error();
    while (q->next()) {
        // An asset or a voucher written between the reads waits for the next load.
        const qint64 voucher = q->integer(0);
        const auto head = headAt.constFind(voucher);
        const int at = head == headAt.cend() ? -1 : registered.find(q->utf8(1));
        if (at < 0)
            continue;
        ReportLine &l = read.lines.emplace_back();
        l.voucher = voucher;
        l.head = head.value();
        l.asset = at; // a place in the register until the assets are chosen
        l.quantity = q->number(2);
        l.note = q->text(3);
        if (!q->isNull(4))
            l.percentLeft = remainingShown(q->number(4));
        if (!q->isNull(5))
            l.valueLeft = remainingShown(q->number(5));
        l.person = persons.numberOf(q->utf8(6));
        l.lineId = q->integer(7);
    }
    if (Status done = q->status(); !done)
        return done;
    read.persons = persons.texts();
    return {};
}

// Moves the assets named on a line into `read.assets`, by name with case ignored and then by row
// id (the order of names as the database gives it), and points the lines at their places there; a
// name is ranked once, not compared at each step. Answers the rank of each place's name.
std::vector<int> takeNamedAssets(CodedAssets &registered, ReportLines &read)
{
    const std::vector<int> nameRank = caseInsensitiveRanks(registered.names.texts());
    std::vector<char> named(registered.assets.size(), 0);
    for (const ReportLine &l : read.lines)
        named[l.asset] = 1;
    struct AssetKey {
        int rank;
        qint64 id;
        int at;
    };
    std::vector<AssetKey> assetKeys;
    for (qsizetype i = 0; i < registered.assets.size(); ++i) {
        if (named[i])
            assetKeys.push_back({nameRank[registered.nameOf[i]], registered.assets[i].id, int(i)});
    }
    std::sort(assetKeys.begin(), assetKeys.end(),
              [](const AssetKey &x, const AssetKey &y) { return std::tie(x.rank, x.id) < std::tie(y.rank, y.id); });
    std::vector<int> placeOf(registered.assets.size(), -1);
    std::vector<int> rankOfPlace;
    read.assets.reserve(qsizetype(assetKeys.size()));
    for (const AssetKey &k : assetKeys) {
        placeOf[k.at] = int(read.assets.size());
        rankOfPlace.push_back(k.rank);
        read.assets.append(std::move(registered.assets[k.at]));
    }
    for (ReportLine &l : read.lines)
        l.asset = placeOf[l.asset];
    return rankOfPlace;
}

// Each line's place in `order`; `rankOfPlace` is the rank of the name of each asset of `read`.
std::vector<LineKey> lineKeys(const ReportLines &read, LineOrder order, const std::vector<int> &rankOfPlace)
{
    std::vector<LineKey> keys(read.lines.size());
    if (order == LineOrder::ByHolder) {
        QStringList holders;
        holders.reserve(read.heads.size());
        for (const ReportHead &head : read.heads)
            holders.append(head.holder);
        const std::vector<int> holderRank = caseInsensitiveRanks(holders); // by head
        const std::vector<int> personRank = caseInsensitiveRanks(read.persons);
        for (size_t i = 0; i < keys.size(); ++i) {
            const ReportLine &l = read.lines[i];
            keys[i] = {holderRank[l.head], personRank[l.person], l.lineId, int(i)};
        }
    } else {
        // Assets of one name share its rank, so that their lines mix by line number as the name
        // order alone would have them.
        for (size_t i = 0; i < keys.size(); ++i) {
            const ReportLine &l = read.lines[i];
            keys[i] = {rankOfPlace[l.asset], 0, l.lineId, int(i)};
        }
    }
    return keys;
}

} // namespace

Result<ReportLines> readReportLines(Database &db, bool allocated, LineOrder order)
{
    ReportLines read;
    auto headAt = readHeads(db, allocated, read);
    if (!headAt)
        return headAt.error();

    // Room for every asset and line at once: growing a list of this size step by step copies it
    // over and over. Counting costs less than that.
    auto counts =
        db.cursor(QStringLiteral("SELECT (SELECT count(*) FROM udeVatTu), (SELECT count(*) FROM udeCapPhatCT)"));
    if (!counts)
        return counts.error();
    qsizetype assetCount = 0, lineCount = 0;
    if (counts->next()) {
        assetCount = counts->integer(0);
        lineCount = counts->integer(1);
    }

    auto registered = readCodedAssets(db, assetCount);
    if (!registered)
        return registered.error();
    read.lines.reserve(lineCount);
    if (Status done = readLines(db, allocated, *headAt, *registered, read); !done)
        return done.error();
    const std::vector<int> rankOfPlace = takeNamedAssets(*registered, read);
    std::vector<LineKey> keys = lineKeys(read, order, rankOfPlace);
    orderLines(read, keys);
    return read;
}

Result<QList<ReportAsset>> readLineAssets(Database &db, bool allocated, const QString &code, const QString &name)
{
    QString sql = QStringLiteral("SELECT ") + kAssetColumns
        + QStringLiteral(" FROM udeVatTu vt WHERE vt.MaVt <> '' AND vt.MaVt IN (SELECT ct.MaVT FROM udeCapPhatCT ct"
                         " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID WHERE ")
        + voucherKindCondition(allocated) + QLatin1Char(')');
    QVariantList params;
    addBoxConditions(sql, params, code, name, QStringLiteral("vt.MaVt"), QStringLiteral("vt.TenVT"));
    auto q = db.cursor(sql + QStringLiteral(" ORDER BY ") + db.dialect().orderByName(QStringLiteral("vt.TenVT")), params);
    if (!q)
        return q.error();
    QList<ReportAsset> out;
    while (q->next())
        out.append(assetAt(*q, 0));
    if (Status read = q->status(); !read)
        return read.error();
    return out;
}

Result<QHash<QString, QString>> readCriteriaNames(Database &db)
{
    auto q = db.query(QStringLiteral("SELECT ma, ten FROM udeTieuThuc"));
    if (!q)
        return q.error();
    QHash<QString, QString> out;
    while (q->next())
        out.insert(q->value(0).toString(), q->value(1).toString());
    return out;
}

namespace {

Result<QList<CategoryRow>> categoryRows(Database &db, const QString &where, const QString &value)
{
    auto q = db.query(
        QStringLiteral("SELECT ma, ten FROM udeTieuThuc WHERE ") + where + QStringLiteral(" ORDER BY ")
            + db.dialect().orderByName(QStringLiteral("ten")),
        {value});
    if (!q)
        return q.error();
    QList<CategoryRow> out;
    while (q->next())
        out.append({q->value(0).toString(), q->value(1).toString()});
    return out;
}

} // namespace

Result<QList<CategoryRow>> readCategories(Database &db)
{
    return categoryRows(db, QStringLiteral("substring(ma, 1, 2) = ? AND len(ma) > 2"), QStringLiteral("LO"));
}

Result<QList<CategoryRow>> readCategory(Database &db, const QString &code)
{
    return categoryRows(db, QStringLiteral("ma = ?"), code);
}

QString reportNumber(double value)
{
    // Whole numbers, most quantities and prices, the quick way; 'g' with 15 digits writes them
    // the same below 10^15.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return value == 0 ? QStringLiteral("0") : QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

Remaining remainingOf(const ReportAsset &asset, const QString &khauhaoSetting, const QDate &on)
{
    return remainingValue(asset.rate, asset.price, depreciationStart(asset.bought, asset.inUse, khauhaoSetting), on);
}

} // namespace qlts
