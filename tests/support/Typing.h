#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace qlts::test {

// Types `text` as a clerk does, each key to the widget that holds the focus in `window` when the
// key comes: the first key on a grid cell opens its editor, the next ones go into it. QTest's key
// names cover ASCII only; a Vietnamese letter arrives as text.
inline void typeAtFocus(QWidget &window, const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = window.focusWidget() ? window.focusWidget() : &window;
        if (c.unicode() < 128)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace qlts::test
