#pragma once

#include "platform/Result.h"
#include "platform/Session.h"

#include <QString>
#include <QStringList>

namespace qlts {

// The rows of udeTochuc behind the organization trees, and the records that belong to a unit.
// Every operation works on the session's main connection and returns the driver's error.

// udeTochuc.loai of a tree word: "kho" 1, "canbo" 2, "daotao" 3, "phong" 4; 0 for others.
int unitKindOf(const QString &treeMode);

// Adds a unit as the last child of `parentId` (0: at the top, numbered after every unit) and
// returns its id.
Result<int> insertUnit(int parentId, const QString &name, int flag, int kind);

// True when some unit has `id` as its parent.
Result<bool> hasChildUnits(int id);

// Deletes the unit and, in one transaction, the records kept in it: the assets of a store unit,
// the staff of a staff unit, the people of an other-persons unit (rooms keep nothing).
Status deleteUnit(int id, int kind);

// Makes `parentId` the parent of unit `id`.
Status setUnitParent(int id, int parentId);

// Moves assets (asset codes) or staff members (staff codes) into unit `unitId`, in one transaction.
Status moveIntoUnit(Session::MoveKind kind, const QStringList &codes, int unitId);

} // namespace qlts
