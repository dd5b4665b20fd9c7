/*
 * Recolours a window and its children from the session's colour scheme using palette roles. It
 * returns early for a null window or the built-in scheme. It returns again before the labels are
 * touched when the style is 10 or above.
 */
#include "ColourScheme.h"

#include "grid/SheetData.h"
#include "grid/zxSheet.h"
#include "platform/Session.h"

#include <QLabel>
#include <QWidget>

namespace qlts {

void applyColourScheme(QWidget *window)
{
    const Session::ColourScheme &scheme = Session::current().scheme;
    if (!window || scheme.builtIn)
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colorFromLong(scheme.endColour));
    palette.setColor(QPalette::Button, colorFromLong(scheme.endColour));
    window->setPalette(palette);
    // Without auto-fill the Window colour set above would not be painted behind the window.
    window->setAutoFillBackground(true);
    for (zxSheet *grid : window->findChildren<zxSheet *>()) {
        QPalette white = grid->palette();
        // Grids get a white Base, the role their cells paint with, so data stays on white whatever
        // the scheme.
        white.setColor(QPalette::Base, Qt::white);
        grid->setPalette(white);
    }
    if (scheme.style >= 10)
        return;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QPalette caption = label->palette();
        caption.setColor(QPalette::WindowText, colorFromLong(scheme.startColour));
        label->setPalette(caption);
    }
}

} // namespace qlts
