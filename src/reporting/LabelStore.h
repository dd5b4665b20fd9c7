#pragma once

#include "platform/Result.h"
#include "reports/rptInMa.h"

#include <QString>
#include <vector>

namespace qlts {

class Database;

// One asset of the label queue as the label window lists it.
struct QueuedLabel {
    QString code;
    QString name; // from the register
    double quantity = 0; // labels to print
    QString unit;
    QString person;
    QString note;
};

// The queue of labels to print (InMaVach), read joined with the register: a queued asset that is
// no longer in the register is neither listed nor printed. Asset-name order.
Result<std::vector<QueuedLabel>> readLabelQueue(Database &db);

// The labels the queue prints, one entry per label: each asset's quantity (as a whole number) of
// copies together, in asset-name order. Assets queued with 0 labels print none.
Result<std::vector<LabelItem>> labelsToPrint(Database &db);

// Writes each row's quantity, unit, person and note, adding the rows the queue lacks; one
// transaction. Rows of the queue not given are left as they are.
Status saveLabelQueue(Database &db, const std::vector<QueuedLabel> &rows);

Status removeQueuedLabels(Database &db, const QStringList &codes);
Status clearLabelQueue(Database &db);

} // namespace qlts
