#pragma once

#include "platform/Recordset.h"
#include "platform/Result.h"
#include "platform/Session.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qlts {

class Database;

// The rows of udeTochuc behind the organization trees and the organization window, and the
// records that belong to a unit. It lives below the shell so that both the main window's trees
// and the organization window reach it.

// Adds a unit as the last child of `parentId` (0: at the top, numbered after every unit) and
// returns its id.
Result<int> insertUnit(Database &db, int parentId, const QString &name, int flag, int kind);

// True when some unit has `id` as its parent.
Result<bool> hasChildUnits(Database &db, int id);

// What deleting a unit would take with it: the records kept in it (the assets of a store unit,
// the staff of a staff unit, the people of an other-persons unit; rooms keep nothing), and the
// lines that would be left naming what no longer exists: the voucher, repair and disposal lines of
// a store unit's assets; for a holder unit (staff, other persons, rooms) the lines of the vouchers
// made out to the unit or to one of its people, and the repairs made under those vouchers.
struct UnitContents {
    int members = 0;
    int namingLines = 0;
};
Result<UnitContents> unitContents(Database &db, int id, int kind);

// Deletes the unit and the records kept in it, in one transaction, unless some line names the
// unit or one of its records; gives the contents found (nothing was deleted when their namingLines
// is above 0). The check and the delete hold the locks every voucher save takes first.
Result<UnitContents> deleteUnit(Database &db, int id, int kind);

// Makes `parentId` the parent of unit `id`.
Status setUnitParent(Database &db, int id, int parentId);

// Moves assets (asset codes) or staff members (staff codes) into unit `unitId`, in one transaction.
Status moveIntoUnit(Database &db, Session::MoveKind kind, const QStringList &codes, int unitId);

// A unit of the organization trees, as the trees and the branch lists show it.
struct TreeUnit {
    int id = 0;
    int parentId = 0; // macha, 0 at the top
    QString name;
    int flag = 0; // luu: a top-level unit with a flag is kept out of the trees
    int kind = 0; // loai: which tree
    int rootId = 0; // the top-level unit it hangs under, set by unitsInTreeOrder
};
// Every unit, in the trees' order (stt, id).
Result<QList<TreeUnit>> readTreeUnits(Database &db);
// The units of one tree, parents before their children: each unflagged top-level unit of `kind`,
// then everything under it depth first, whatever the kind and flag of the units below. A damaged
// parent chain that loops is listed once.
QList<TreeUnit> unitsInTreeOrder(const QList<TreeUnit> &units, int kind);

// Asset counts per store unit (udeVatTu.MaDV, components left out) or per category (MaLoai,
// components counted), the key trimmed, in one statement.
enum class AssetCountKey { Unit, Category };
Result<QHash<QString, int>> assetCounts(Database &db, AssetCountKey key);

// The unit's own row.
Result<Recordset> unitRecord(Database &db, int id);

// A unit as the organization window lists its neighbours.
struct UnitName {
    int id = 0;
    QString name;
};
// The other units under the same parent in the same tree, in their order.
Result<QList<UnitName>> siblingUnits(Database &db, int parentId, int kind, int id);

// `siblings` in order with `unit` taken out and put back just before `before`.
QList<int> unitOrderBefore(const QList<int> &siblings, int unit, int before);

// What the organization window changes of a unit.
struct UnitEdit {
    int id = 0;
    int parentId = 0;
    int flag = 0;
    int kind = 0;
    QString name;
    QString note;
    int before = 0; // a sibling to place the unit before; 0 keeps its place
};
// Stores the name and note and, when `before` names a sibling, renumbers the siblings so that
// the unit comes just before it, all in one transaction. True when the unit changed place.
Result<bool> saveUnit(Database &db, const UnitEdit &edit);

} // namespace qlts
