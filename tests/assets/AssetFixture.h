#pragma once

#include "assets/frmKho.h"
#include "grid/zxCmdBar.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <memory>

namespace qlts::test {

// A fresh database (with its seed criteria: LO01 computers, DV02 sets, TT01 good, TT03 broken)
// with two store branches, and the store tree chosen.
class AssetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        branch1 = addUnit(QStringLiteral("Kho chính"), 0);
        branch2 = addUnit(QStringLiteral("Kho phụ"), 0);
        t->session.treeMode = TreeMode::Store;
    }

    int addUnit(const QString &name, int parent, int kind = 1)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, ?, 0, 0, ?)"),
                {parent, name, kind});
        return t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toInt();
    }

    // One register row; dates as yyyy-mm-dd or empty.
    void addAsset(const QString &code, const QString &name, int branch, const QString &category = {},
                  const QString &parent = {}, double cost = 0, const QString &purchased = {})
    {
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, MaDV, MaLoai, MaCT, SoLuong, GiaGoc, NgayMua) "
                               "VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                {code, name, QString::number(branch), category, parent, cost,
                 purchased.isEmpty() ? QVariant() : QVariant(QDate::fromString(purchased, Qt::ISODate))});
    }

    std::unique_ptr<frmKho> openRegister(const QString &view)
    {
        auto w = std::make_unique<frmKho>();
        w->setVmaDV(view);
        w->load();
        return w;
    }

    // The codes of the data rows (the total row left out).
    static QStringList codes(const frmKho &w)
    {
        QStringList out;
        for (int r = 1; r < w.grid()->rows(); ++r)
            out << w.grid()->cellText(r, frmKho::ColCode);
        return out;
    }

    // Types into a cell as the user does; list cells get their code as the list editor gives it.
    static void type(frmKho &w, int row, int col, const QString &text, const QString *key = nullptr)
    {
        w.grid()->selectCell(row, col);
        writeEditorAnswer(*w.grid(), text, key);
    }

    // A click on a tool of the window's own command bar, as the user clicks it.
    static void clickTool(ListWindow &w, const QString &word)
    {
        QWidget *button = w.commandBar()->widgetForAction(w.commandBar()->tool(w.toolKey(word)));
        ASSERT_NE(button, nullptr) << word.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A click on a cell of the grid (with Ctrl or Shift to extend the selection).
    static void clickCell(zxSheet &g, int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint centre = g.cellRectPixels(row, col).center();
        const QPoint at =
            g.parentWidget() ? g.viewport()->mapFrom(g.parentWidget(), centre) : g.viewport()->mapFrom(&g, centre);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, modifiers, at);
    }

    // Types into a cell as the user does: a click, the first key opens the editor, Enter ends it.
    // The text begins with a plain letter.
    static void typeInto(zxSheet &g, int row, int col, const QString &text)
    {
        clickCell(g, row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        QWidget *editor = g.indexWidget(g.currentIndex());
        ASSERT_NE(editor, nullptr);
        for (const QChar c : text.mid(1)) {
            // QTest's key names cover ASCII only; a Vietnamese letter arrives as text.
            if (c.unicode() < 128)
                QTest::keyClick(editor, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits on the next turn of the loop
    }

    int branch1 = 0;
    int branch2 = 0;
};

} // namespace qlts::test
