/*
 * Checks TreeMode's mapping functions against one table. For each mode it checks the name, unit
 * kind and holder kind, and the lookups from name, unit kind and holder kind back to the mode. A
 * unit kind of 0 and a holder kind of -1 mark a mode without one. Reverse lookups are checked only
 * for positive unit kinds and non-negative holder kinds, and the values 0 and -1 map back to
 * TreeMode::None.
 */
#include "platform/TreeMode.h"

#include <gtest/gtest.h>

using namespace qlts;

TEST(TreeMode, NamesKindsAndHolderKindsRoundTrip)
{
    struct Case {
        TreeMode mode;
        const char *name;
        int unitKind;
        int holderKind;
    };
    // clang-format off
    const Case cases[] = {
        {TreeMode::Store,       "kho",     1, -1},
        {TreeMode::Staff,       "canbo",   2,  0},
        {TreeMode::Training,    "daotao",  3,  1},
        {TreeMode::Room,        "phong",   4,  2},
        {TreeMode::YearClass,   "nienche", 0,  3},
        {TreeMode::CreditClass, "tinchi",  0,  4},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Adds the case name to every failure raised in this loop pass.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(treeModeName(c.mode), QString::fromLatin1(c.name));
        EXPECT_EQ(treeModeFromName(QString::fromLatin1(c.name)), c.mode);
        EXPECT_EQ(unitKindOf(c.mode), c.unitKind);
        EXPECT_EQ(holderKindOf(c.mode), c.holderKind);
        if (c.unitKind > 0) {
            EXPECT_EQ(treeModeOfUnitKind(c.unitKind), c.mode);
        }
        if (c.holderKind >= 0) {
            EXPECT_EQ(treeModeOfHolderKind(c.holderKind), c.mode);
        }
    }
    EXPECT_EQ(treeModeFromName(QString()), TreeMode::None);
    // Names match case-sensitively, so "KHO" is not "kho".
    EXPECT_EQ(treeModeFromName(QStringLiteral("KHO")), TreeMode::None);
    EXPECT_EQ(treeModeName(TreeMode::None), QString());
    EXPECT_EQ(treeModeOfUnitKind(0), TreeMode::None);
    EXPECT_EQ(treeModeOfHolderKind(-1), TreeMode::None);
}
