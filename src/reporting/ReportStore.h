#pragma once

#include "assets/Depreciation.h"
#include "platform/Result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace qlts {

class Database;

// What the summary and category reports read. Every listing is one statement whatever the number
// of assets: the windows group the rows in memory by branch, asset or category.

// The listings a report shows: what the store owns, what is still in the store, or the lines of
// the allocation or recall vouchers.
enum class ReportMode { AllAssets = 0, Allocated = 1, Recalled = 2, InStore = 3 };

// One unit of the organization table (store branch, or any child of one).
struct BranchRow {
    qint64 id = 0;
    qint64 parent = 0;
    QString name;
};

// The organization table as a tree: the top store branches (the chosen one alone when `chosen` is
// given) and every unit's children in order.
struct BranchTree {
    QList<BranchRow> top;
    QHash<qint64, QList<BranchRow>> children;
};
Result<BranchTree> readBranchTree(Database &db, std::optional<qint64> chosen);

// An asset of the register as the reports show it. `quantity` is the store stock the listing asked
// for (owned less disposed, and less what vouchers hold out in "in store").
struct ReportAsset {
    qint64 id = 0;
    QString code;
    QString name;
    QString unitOfMeasure; // criteria code "DV…"
    QString serial;
    QString note;
    QString branch; // MaDV
    QString category; // MaLoai
    QString parent; // MaCT
    double owned = 0;
    double quantity = 0;
    double price = 0;
    double rate = 0;
    QDate bought;
    QDate inUse;
};

// Which assets a listing reads: the code and name boxes, and (category report) a condition on the
// category or the branch.
struct AssetFilter {
    QString code;
    QString name;
    std::optional<QString> category; // MaLoai equal; an empty text: no category
    std::optional<QString> branch; // MaDV equal
};

// The top-level assets (no parent) that pass the filter, by name, with their stock.
Result<QList<ReportAsset>> readReportAssets(Database &db, const AssetFilter &filter, bool ownedOnly);
// Every component, by name, grouped under its parent's code.
Result<QHash<QString, QList<ReportAsset>>> readComponents(Database &db);

// A voucher head as its lines need it.
struct ReportHead {
    QString holder; // MaDV
    int kind = -1; // Loai; -1 when not stored
};

// A voucher line; its head, person and asset are places in the lists of its ReportLines.
struct ReportLine {
    qint64 voucher = 0;
    qint64 lineId = 0;
    double quantity = 0;
    std::optional<double> percentLeft; // ConLai; none when not stored
    std::optional<double> valueLeft; // GiatriConLai; none when not stored
    QString note;
    int head = -1; // index into ReportLines::heads
    int person = -1; // index into ReportLines::persons
    int asset = -1; // index into ReportLines::assets
};

// The lines of one kind of voucher with the heads, persons and assets they name, each of those
// once however many lines name it (a large school has a few assets on hundreds of thousands of
// lines).
struct ReportLines {
    QList<ReportAsset> assets; // by name, then by row id
    QList<ReportHead> heads;
    QStringList persons; // MaCN
    QList<ReportLine> lines;
    const ReportAsset &assetOf(const ReportLine &line) const { return assets.at(line.asset); }
    const ReportHead &headOf(const ReportLine &line) const { return heads.at(line.head); }
    const QString &personOf(const ReportLine &line) const { return persons.at(line.person); }
};

// How the lines come: by holder, person and line, or by asset name and line.
enum class LineOrder { ByHolder, ByAssetName };

// The lines of allocation vouchers (`allocated`) or of the others, in `order`.
Result<ReportLines> readReportLines(Database &db, bool allocated, LineOrder order);

// The assets named on some line of that kind (the asset groups of a branch), by name; with a code or
// a name given, those that match it, else every one.
Result<QList<ReportAsset>> readLineAssets(Database &db, bool allocated, const QString &code, const QString &name);

// Names of every criteria item ("DV…", "LO…", "TT…") by code.
Result<QHash<QString, QString>> readCriteriaNames(Database &db);

// A category of the catalogue.
struct CategoryRow {
    QString code;
    QString name;
};
// Every category ("LO" and more letters), by name.
Result<QList<CategoryRow>> readCategories(Database &db);
// The catalogue row of one code (a category node, the group's own row "LO"); empty when none.
Result<QList<CategoryRow>> readCategory(Database &db, const QString &code);

// What is left of an asset on `on` from its register fields; `khauhaoSetting` is the configuration
// key that picks the start date, read once per report.
Remaining remainingOf(const ReportAsset &asset, const QString &khauhaoSetting, const QDate &on);

// A number as the reports write it: up to 15 significant digits, no grouping.
QString reportNumber(double value);

} // namespace qlts

// Moved in memory as they are: lists of a few hundred thousand grow without copying each one.
Q_DECLARE_TYPEINFO(qlts::ReportAsset, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qlts::ReportLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(qlts::ReportHead, Q_RELOCATABLE_TYPE);
