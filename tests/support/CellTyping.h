#pragma once

#include "grid/zxSheet.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qlts::test {

// Types into a cell as a clerk does: the first key opens the cell's editor, the rest goes into
// it, Enter ends it.
inline void typeIntoCell(zxSheet &g, int row, int col, const QString &text)
{
    g.setFocus();
    g.selectCell(row, col);
    QTest::keyClick(&g, text.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, &g);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace qlts::test
