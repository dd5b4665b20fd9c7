#pragma once

#include <Qt>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace qlts {

// Where a dialog of the main window opens. The first time: centred on the window that owns it, at
// the size it was designed for or three quarters of the screen when the screen is larger, never
// larger than the screen's free area. After that: where the clerk last left it (remembered per
// dialog in the settings file), brought back inside the screen it opens on, which may be smaller
// than the one it was left on.

// The window kind of a dialog: above the window that owns it (a window manager keeps it there
// when the owner is clicked), with a title bar that maximises and closes it.
constexpr Qt::WindowFlags OwnedDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// `wanted` moved (and shrunk when it must) to lie inside `available`.
QRect fitInside(const QRect &wanted, const QRect &available);
// The first place of a dialog designed at `designed`, over `owner` (an empty rectangle: none), on
// a screen whose free area is `available`.
QRect firstPlacement(const QSize &designed, const QRect &owner, const QRect &available);

// The settings text of a place ("x,y,width,height") and back; an empty rectangle for text that
// is not one.
QString placementText(const QRect &place);
QRect placementFromText(const QString &text);

// Places `dialog` when it is first shown (its name in the settings file is its object name) and
// remembers its place and size each time it is hidden or closed.
void keepPlacement(QWidget *dialog, const QSize &designed);

} // namespace qlts
