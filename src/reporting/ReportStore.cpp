#include "ReportStore.h"

#include "data/Quantities.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <QSqlQuery>

#include <cmath>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

namespace qlts {

namespace {

// The register fields every listing reads, in the order assetAt() takes them.
const QString kAssetColumns =
    QStringLiteral("vt.ID, vt.MaVt, vt.TenVT, vt.DVT, vt.SoHieu, vt.XuatXu, vt.GhiChu, vt.MaDV, vt.MaLoai, vt.MaCT,"
                   " vt.GiaGoc, vt.KhauHao, vt.NgayMua, vt.NgaySD, vt.SoLuong");

ReportAsset assetAt(const QSqlQuery &q, int first)
{
    ReportAsset a;
    a.id = q.value(first).toLongLong();
    a.code = q.value(first + 1).toString();
    a.name = q.value(first + 2).toString();
    a.unitOfMeasure = q.value(first + 3).toString();
    a.serial = q.value(first + 4).toString();
    a.origin = q.value(first + 5).toString();
    a.note = q.value(first + 6).toString();
    a.branch = q.value(first + 7).toString();
    a.category = q.value(first + 8).toString();
    a.parent = q.value(first + 9).toString();
    a.price = q.value(first + 10).toDouble();
    a.rate = q.value(first + 11).toDouble();
    a.bought = storedDate(q.value(first + 12));
    a.inUse = storedDate(q.value(first + 13));
    a.owned = q.value(first + 14).toDouble();
    a.quantity = a.owned;
    return a;
}

// A voucher head without a kind counts with the recall vouchers.
QString voucherKindCondition(bool allocated)
{
    return allocated ? QStringLiteral("cp.isCapPhat = 1")
                     : QStringLiteral("(cp.isCapPhat = 0 OR cp.isCapPhat IS NULL)");
}

QString storedNumberText(const QVariant &value)
{
    return value.isNull() ? QString() : reportNumber(value.toDouble());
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
    auto q = db.query(sql + QStringLiteral(" ORDER BY vt.TenVT"), ownedOnly ? params : params + params + params);
    if (!q)
        return q.error();
    QList<ReportAsset> out;
    while (q->next()) {
        ReportAsset a = assetAt(*q, 4);
        a.quantity = stockFromParts(q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble(), ownedOnly);
        out.append(a);
    }
    return out;
}

Result<QHash<QString, QList<ReportAsset>>> readComponents(Database &db)
{
    auto q =
        db.query(QStringLiteral("SELECT ") + kAssetColumns
                 + QStringLiteral(" FROM udeVatTu vt WHERE vt.MaCT <> '' AND vt.MaCT IS NOT NULL ORDER BY vt.TenVT"));
    if (!q)
        return q.error();
    QHash<QString, QList<ReportAsset>> out;
    while (q->next()) {
        const ReportAsset a = assetAt(*q, 0);
        out[a.parent].append(a);
    }
    return out;
}

namespace {

// Ranks of texts in the order the database sorts codes: case ignored, equal texts one rank.
QHash<QString, int> caseInsensitiveRanks(QStringList texts)
{
    std::sort(texts.begin(), texts.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    QHash<QString, int> ranks;
    ranks.reserve(texts.size());
    int rank = 0;
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0 && QString::compare(texts[i - 1], texts[i], Qt::CaseInsensitive) != 0)
            ++rank;
        ranks.insert(texts[i], rank);
    }
    return ranks;
}

// Puts the lines in `order`. Sorting here on small integer ranks instead of in the statement: the
// database would compare hundreds of thousands of joined rows through its case-ignoring collation.
void sortLines(ReportLines &read, LineOrder order)
{
    QList<ReportLine> &lines = read.lines;
    std::vector<std::pair<int, int>> keys(lines.size()); // (first rank, second rank) per line
    if (order == LineOrder::ByHolder) {
        QHash<QString, int> holders, persons;
        for (const ReportLine &l : lines) {
            holders.insert(l.holder, 0);
            persons.insert(l.person, 0);
        }
        holders = caseInsensitiveRanks(holders.keys());
        persons = caseInsensitiveRanks(persons.keys());
        for (qsizetype i = 0; i < lines.size(); ++i)
            keys[i] = {holders.value(lines[i].holder), persons.value(lines[i].person)};
    } else {
        // The assets come by name already; assets of the same name share a rank, so that their
        // lines mix by line number as the name order alone would have them.
        std::vector<int> rankOfAsset(read.assets.size());
        for (qsizetype a = 0; a < read.assets.size(); ++a) {
            const bool sameName =
                a > 0 && QString::compare(read.assets[a - 1].name, read.assets[a].name, Qt::CaseInsensitive) == 0;
            rankOfAsset[a] = a == 0 ? 0 : (sameName ? rankOfAsset[a - 1] : int(a));
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            keys[i] = {rankOfAsset[lines[i].asset], 0};
    }
    std::vector<int> at(lines.size());
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(),
              [&](int a, int b) { return std::tie(keys[a], lines[a].lineId) < std::tie(keys[b], lines[b].lineId); });
    QList<ReportLine> sorted;
    sorted.reserve(lines.size());
    for (int i : at)
        sorted.append(std::move(lines[i]));
    lines = std::move(sorted);
}

} // namespace

Result<ReportLines> readReportLines(Database &db, bool allocated, LineOrder order)
{
    auto assets = readLineAssets(db, allocated, {}, {});
    if (!assets)
        return assets.error();
    ReportLines read;
    read.assets = std::move(assets.value());
    QHash<QString, int> assetAtCode;
    assetAtCode.reserve(read.assets.size());
    for (qsizetype i = 0; i < read.assets.size(); ++i)
        assetAtCode.insert(read.assets[i].code, int(i));

    // The heads apart too: a voucher has many lines.
    struct Head {
        QString holder;
        int kind = -1;
    };
    QHash<qint64, Head> heads;
    auto h = db.query(QStringLiteral("SELECT cp.ID, cp.MaDV, cp.Loai FROM udeCapPhat cp WHERE ")
                      + voucherKindCondition(allocated));
    if (!h)
        return h.error();
    while (h->next())
        heads.insert(h->value(0).toLongLong(),
                     {h->value(1).toString(), h->value(2).isNull() ? -1 : h->value(2).toInt()});

    auto q = db.query(QStringLiteral("SELECT ct.SoLuong, ct.GhiChu, ct.ConLai, ct.GiatriConLai, ct.MaCN, ct.MaCP,"
                                     " ct.ID, vt.MaVt FROM udeCapPhatCT ct"
                                     " INNER JOIN udeCapPhat cp ON ct.MaCP = cp.ID"
                                     " INNER JOIN udeVatTu vt ON ct.MaVT = vt.MaVt WHERE vt.MaVt <> '' AND ")
                      + voucherKindCondition(allocated));
    if (!q)
        return q.error();
    while (q->next()) {
        ReportLine l;
        // An asset or a voucher written between the reads waits for the next load.
        l.asset = assetAtCode.value(q->value(7).toString(), -1);
        l.voucher = q->value(5).toLongLong();
        const auto head = heads.constFind(l.voucher);
        if (l.asset < 0 || head == heads.cend())
            continue;
        l.quantity = q->value(0).toDouble();
        l.note = q->value(1).toString();
        l.percentLeft = storedNumberText(q->value(2));
        l.valueLeft = storedNumberText(q->value(3));
        l.holder = head->holder;
        l.holderKind = head->kind;
        l.person = q->value(4).toString();
        l.lineId = q->value(6).toLongLong();
        read.lines.append(std::move(l));
    }
    sortLines(read, order);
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
    auto q = db.query(sql + QStringLiteral(" ORDER BY vt.TenVT"), params);
    if (!q)
        return q.error();
    QList<ReportAsset> out;
    while (q->next())
        out.append(assetAt(*q, 0));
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
        QStringLiteral("SELECT ma, ten FROM udeTieuThuc WHERE ") + where + QStringLiteral(" ORDER BY ten"), {value});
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
