#pragma once

#include <QString>

namespace qlts {

// The navigation trees of the main window. Each has a short name that travels in window
// properties ("VsTreeMode") and in the menu file's commands; the names are kept in one table
// (TreeMode.cpp) and nowhere else.
enum class TreeMode {
    None, // no tree worked in yet, or a name this program does not know
    Store, // "kho": store branches and asset categories
    Staff, // "canbo": the staff organization
    Training, // "daotao": other persons and training units
    Room, // "phong": rooms
    YearClass, // "nienche": classes of the year-based training database
    CreditClass, // "tinchi": classes of the credit-based training database
};

QString treeModeName(TreeMode mode);
// TreeMode::None for an empty or unknown name.
TreeMode treeModeFromName(const QString &name);

// The unit kind (udeTochuc.loai) the tree's units are stored with: 1 store, 2 staff, 3 training,
// 4 rooms; 0 for the class trees, whose classes live in the training databases.
int unitKindOf(TreeMode mode);
// The unit kinds' trees, the trees built from udeTochuc.
TreeMode treeModeOfUnitKind(int kind);

// The holder kind a voucher made from the tree keeps (udeCapPhat.Loai): 0 staff, 1 training
// unit, 2 room, 3 year-based class, 4 credit-based class; -1 for the store tree and None.
int holderKindOf(TreeMode mode);
TreeMode treeModeOfHolderKind(int kind);

// The class trees read their nodes from the training databases, not from udeTochuc.
inline bool isClassTree(TreeMode mode)
{
    return mode == TreeMode::YearClass || mode == TreeMode::CreditClass;
}

// Trees whose nodes are people's holders (units, persons, rooms, classes): vouchers are made
// from them.
inline bool isHolderTree(TreeMode mode)
{
    return mode != TreeMode::None && mode != TreeMode::Store;
}

} // namespace qlts
