#pragma once

#include "platform/Result.h"

#include <QList>
#include <QMap>
#include <QString>

namespace qlts {

class Database;

// The class table of a new database (or of an older one that has none): the seeded classes.
Status insertWearClasses(Database &db);

// The configuration key of "tính cả năm ngay năm đầu": "1", the default, counts the full year in
// the first December of an asset's use; "0" starts its wear the year after.
inline constexpr const char *FullFirstYearKey = "haomon_canamdau";

// What closing a year wrote.
struct WearClose {
    int rows = 0; // ledger rows, one per fixed asset
    double wear = 0; // the year's wear of them all
};

// "Khóa sổ hao mòn năm N": computes the year for every fixed asset of the register (parts of an
// asset aside) and stores one ledger row per asset in one transaction. Years close one after the
// other: the first close may be of any year, each later one of the year after the last closed.
// A year already closed is refused (another seat may just have closed it); its rows are never
// computed again, whatever the class table or the asset say later. The activity log gets a line in
// the same transaction, under `user`.
Result<WearClose> closeWearYear(Database &db, int year, const QString &user);

// Reopens the last closed year: its ledger rows go, so that it can be closed again. Only the last
// closed year can be reopened. The activity log gets a line, under `user`.
Status reopenWearYear(Database &db, int year, const QString &user);

// Every class as a list cell shows it ("0503 - Máy vi tính, …", with the name of the row that
// applies this year), by code.
Result<QMap<QString, QString>> wearClassTexts(Database &db);
// The text a list cell shows for a class: "0503 - Máy vi tính, …"; empty for no class.
QString wearClassText(const QString &code, const QString &name);
// The classes that `codes` name and the table does not hold (another seat may have just deleted
// one), in the order given; empty codes are none. In the caller's transaction: it takes the rows of
// the named classes as a class's delete does, so that the two cannot pass each other. Naming none,
// it sends no statement.
Result<QStringList> unknownWearClasses(Database &db, const QStringList &codes);

// The closed years, oldest first.
Result<QList<int>> closedWearYears(Database &db);

// One row of the ledger of a closed year, with the asset's name and its class's.
struct WearLedgerRow {
    QString asset;
    QString name;
    QString classCode;
    QString className;
    double cost = 0;
    double ratePercent = 0;
    double wear = 0;
    double accumulated = 0;
    double remaining = 0;
    QString reason; // why the wear is 0, else empty
};

// Which rows of a closed year a listing shows.
enum class WearListing {
    Ledger, // every fixed asset: "Sổ theo dõi hao mòn tài sản cố định"
    PastLife, // those fully worn and still used: candidates for disposal
};

// The rows of `year` by class, then by name in Vietnamese order; empty when the year is not closed.
Result<QList<WearLedgerRow>> wearLedger(Database &db, int year, WearListing listing = WearListing::Ledger);

// The register items of a class that fail the fixed-asset test (tools, kept outside the ledger),
// by class and name, their cost that of one piece.
Result<QList<WearLedgerRow>> belowFixedAssetTest(Database &db);

} // namespace qlts
