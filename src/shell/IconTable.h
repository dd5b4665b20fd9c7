#pragma once

#include <QIcon>

namespace qlts {

// The picture of an icon number of the command tables: an icon of the platform theme by its
// freedesktop name, or a small drawn one when the theme has none.
QIcon commandIcon(int number);

} // namespace qlts
