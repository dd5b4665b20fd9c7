#pragma once

#include <QIcon>

namespace qlts {

// The picture of an icon number of the command tables: an icon of the platform theme by its
// freedesktop name, or a small drawn one where no theme icon fits the command.
QIcon commandIcon(int number);

// Where the picture of an icon number comes from. A number the table does not know gets a
// coloured tile showing the number, so that its tool still stands apart from its neighbours.
enum class IconSource { None, Theme, Drawn, NumberedTile };
IconSource commandIconSource(int number);

} // namespace qlts
