/*
 * Connects each button's clicked signal to a log writer with the window as context, so the
 * connection ends with the window.
 */
#include "ButtonLog.h"

#include "data/ActivityLog.h"

#include <QPushButton>

namespace qlts {

void logButtonClicks(QWidget *window, const QList<QAbstractButton *> &buttons)
{
    for (QAbstractButton *b : buttons) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
        QObject::connect(b, &QAbstractButton::clicked, window, [window, b] {
            // '&' marks a mnemonic in the caption and is dropped from the log text.
            writeLog(window->windowTitle() + QStringLiteral(" -> ") + b->text().remove(QLatin1Char('&')));
        });
    }
}

} // namespace qlts
