#pragma once

#include "grid/zxControls.h"

#include <QApplication>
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

// On a list cell that holds the focus in `window`: F4 opens the list over it (unless Tab already
// did), Down walks it to the first item that begins with `prefix`, Enter chooses it. False when no
// list opened.
inline bool chooseFromList(QWidget &window, const QString &prefix)
{
    if (!qobject_cast<zxTxCombo *>(window.focusWidget())) {
        QTest::keyClick(window.focusWidget(), Qt::Key_F4);
        QApplication::processEvents();
    }
    auto *list = qobject_cast<zxTxCombo *>(window.focusWidget());
    if (!list)
        return false;
    for (int i = 0; i < list->count() && !list->text().startsWith(prefix); ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

} // namespace qlts::test
