#pragma once

class QWidget;

namespace qlts {

// Gives a window the user's own colour scheme: the back colour of the window and its controls is
// the scheme's end colour (grids stay white), and captions take the start colour when the colour
// style is below 10. With the built-in scheme windows keep their designed colours.
void applyColourScheme(QWidget *window);

} // namespace qlts
