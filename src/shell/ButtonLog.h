#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace qlts {

// Every click of these buttons first writes the window caption + " -> " + the button caption to
// the activity log (connect before the buttons' own work). Default-button behaviour is switched
// off so that Enter in a field does not press a button.
void logButtonClicks(QWidget *window, const QList<QAbstractButton *> &buttons);

} // namespace qlts
