/*
 * Each tree mode's name, unit kind and holder kind sit in one row of kModes; every lookup scans
 * that table in order and returns the first matching row, or a default when no row matches.
 */
#include "platform/TreeMode.h"

#include <array>

namespace qlts {

namespace {

struct ModeName {
    TreeMode mode;
    const char *name;
    int unitKind;
    int holderKind;
};

// clang-format off
constexpr std::array<ModeName, 6> kModes = {{
    {.mode = TreeMode::Store,       .name = "kho",     .unitKind = 1, .holderKind = -1},
    {.mode = TreeMode::Staff,       .name = "canbo",   .unitKind = 2, .holderKind = 0},
    {.mode = TreeMode::Training,    .name = "daotao",  .unitKind = 3, .holderKind = 1},
    {.mode = TreeMode::Room,        .name = "phong",   .unitKind = 4, .holderKind = 2},
    {.mode = TreeMode::YearClass,   .name = "nienche", .unitKind = 0, .holderKind = 3},
    {.mode = TreeMode::CreditClass, .name = "tinchi",  .unitKind = 0, .holderKind = 4},
}};
// clang-format on

} // namespace

QString treeModeName(TreeMode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return QString::fromLatin1(m.name);
    // None has no row in kModes, so it gets an empty name.
    return {};
}

TreeMode treeModeFromName(const QString &name)
{
    for (const ModeName &m : kModes)
        if (name == QLatin1String(m.name))
            return m.mode;
    return TreeMode::None;
}

int unitKindOf(TreeMode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return m.unitKind;
    // 0 for None, the same value the class trees carry.
    return 0;
}

TreeMode treeModeOfUnitKind(int kind)
{
    // Kind 0 is shared by both class trees, so it and negative kinds give None rather than the
    // first class tree in the table.
    for (const ModeName &m : kModes)
        if (kind > 0 && m.unitKind == kind)
            return m.mode;
    return TreeMode::None;
}

int holderKindOf(TreeMode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return m.holderKind;
    return -1;
}

TreeMode treeModeOfHolderKind(int kind)
{
    // Negative kinds give None, so Store's -1 is never matched.
    for (const ModeName &m : kModes)
        if (kind >= 0 && m.holderKind == kind)
            return m.mode;
    return TreeMode::None;
}

} // namespace qlts
