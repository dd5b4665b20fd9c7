#pragma once

#include <QString>

namespace qlts {

// No table stores what a holder has or what is left in the store: both come from the voucher and
// disposal lines. Lines whose asset has no register row count nowhere.

// Allocated minus recalled of an asset for one holder (and one person of it, when given). May be
// negative when more was recalled than allocated.
double heldQuantity(const QString &asset, const QString &unit, const QString &person = {});

// What is in the store: owned minus disposed, and, unless `ownedOnly`, minus what the vouchers hold
// out. Owned minus disposed of 0 or less is returned as it is.
double storeStock(const QString &asset, bool ownedOnly = false);

// Puts an asset into the label queue (one row per asset; queuing again replaces the values).
// A quantity of 0 queues one label.
void queueLabel(const QString &asset, qint16 quantity, const QString &unitText = {}, const QString &personText = {});

} // namespace qlts
