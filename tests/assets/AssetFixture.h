#pragma once

#include "assets/frmKho.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "support/TestSession.h"

#include <QDate>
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
        t->session.treeMode = QStringLiteral("kho");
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

    int branch1 = 0;
    int branch2 = 0;
};

} // namespace qlts::test
