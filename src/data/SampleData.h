#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace qlts {

class Database;

// How big a sample school is. "small" is what a new user looks at; "large" is what the
// benchmarks measure the program on.
struct SampleShape {
    int storeGroups = 3; // store branches (each with sub-branches)
    int buildings = 2; // room buildings
    int roomsPerBuilding = 8;
    int staff = 40;
    int students = 150;
    int assets = 300; // register rows, components included
    int vouchers = 40; // allocation and recall vouchers
    int voucherLines = 300;
    int repairs = 20;
    int disposals = 3; // disposal vouchers
    int disposalLines = 8;
    int labels = 15;
    int logRows = 200;
};

enum class SampleSize { Small, School, Large };

std::optional<SampleSize> sampleSizeFromName(const QString &name); // "small", "school", "large"
QStringList sampleSizeNames();
SampleShape sampleShape(SampleSize size);

struct SampleOptions {
    SampleShape shape;
    quint64 seed = 1;
    // The sort key of a full name, for the staff and student TenViet; none leaves it empty.
    std::function<QString(const QString &)> nameSortKey;
    // Told what is being written, phase by phase.
    std::function<void(const QString &)> progress;
};

// What a fill wrote.
struct SampleCounts {
    int nodes = 0;
    int staff = 0;
    int students = 0;
    int assets = 0;
    int components = 0;
    int vouchers = 0;
    int voucherLines = 0;
    int repairs = 0;
    int disposals = 0;
    int disposalLines = 0;
    int labels = 0;
    int logRows = 0;

    QString summary() const;
};

// Fills a new database (schema and seed data in place, no sample yet) with a made-up Vietnamese
// school: the four trees, criteria, training units, majors and classes, staff and students,
// assets with components, allocation and recall vouchers, repairs, disposals, a label queue and
// log rows. What a holder has never goes below zero at any voucher date, nor does the store's
// stock. The same seed gives the same rows. Everything is written in one transaction.
Result<SampleCounts> fillSampleData(Database &db, const SampleOptions &options);

// Writes many rows into one table quickly: one prepared statement carrying several rows is
// reused for every batch, inside the caller's transaction.
// Gives the sample's categories (LO01 to LO09) their classes of fixed assets for the yearly wear,
// as a new sample school has them.
Status mapSampleCategoriesToWearClasses(Database &db);

class BulkInsert {
public:
    BulkInsert(Database &db, const QString &table, const QStringList &columns, int rowsPerStatement = 50);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // One row, its values in the order of the columns. Once a batch has failed, the rows after it
    // are dropped: the generators check once, at finish(), instead of at every row.
    void add(const QVariantList &row);
    // Writes what is still waiting; the first error of any batch is returned here.
    Status finish();
    int rowsWritten() const { return m_written; }

private:
    Status flush(int rows);
    QString statement(int rows) const;

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;
    std::unique_ptr<QSqlQuery> m_full;
    Status m_status;
    int m_written = 0;
};

} // namespace qlts
