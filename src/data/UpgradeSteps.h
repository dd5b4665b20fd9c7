#pragma once

#include "platform/Connection.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qlts {

class Database;

// One step that brings a database made by an earlier version up to date. It runs once per
// database: its key in the configuration store is set to "1" afterwards.
struct UpgradeStep {
    QString key;
    QStringList sqlServer; // statements as the SQL Server databases have always received them
    QStringList sqlite;
    QStringList postgres;
    // Work that statement texts cannot express (rows of the program's own), run after them on
    // every backend; its errors are ignored like those of the statements.
    Status (*action)(Database &db) = nullptr;

    const QStringList &statements(Backend backend) const;
};

const QList<UpgradeStep> &upgradeSteps();

// Runs, in order, each step whose key is absent or "0" on the session's main connection. Every
// statement error is ignored, and the step is marked done whatever its statements did.
// Returns the keys of the steps that ran.
QStringList runUpgradeSteps();

} // namespace qlts
