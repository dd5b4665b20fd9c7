#pragma once

#include "platform/RightsBits.h"

#include <QString>

class QWidget;

namespace qlts {

// The name of the property that carries the bits a button needs (its ItemRight).
inline constexpr const char *ItemRightProperty = "ItemRight";

// The current user's rights on a menu function: 15 for the administrator, else the bits of the
// user's udeRights row for the key, 0 when there is none.
int userRights(const QString &menuKey);

// True when `rights` hold every bit of `mask` (a mask of 0 needs nothing).
inline bool hasRights(int rights, int mask)
{
    return (rights & mask) == mask;
}

// Enables each button of `dialog` whose ItemRight bits are all in `rights` (buttons without the
// property stay enabled) and gives each grid Editable = bit 2 and EnableCopy = bit 8.
void applyRights(QWidget *dialog, int rights);
// Reads the user's rights on `menuKey`, applies them and returns them.
int applyRights(QWidget *dialog, const QString &menuKey);

// The message a command shows when the user lacks its rights.
QString noRightsMessage();
// Shows that message and returns false when `rights` lack a bit of `mask`.
bool checkRights(int rights, int mask);

} // namespace qlts
