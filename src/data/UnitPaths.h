#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace qlts {

class Database;

// The paths of the organization's units ("unit, parent, …, top-level unit") for a listing that
// names many of them: the organization table is read once.
class UnitPaths {
public:
    static Result<UnitPaths> read(Database &db);
    QString of(int unitId) const;

private:
    QHash<int, QPair<int, QString>> m_units; // id -> parent, name
};

} // namespace qlts
