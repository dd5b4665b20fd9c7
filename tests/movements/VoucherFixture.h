#pragma once

#include "grid/zxSheet.h"
#include "movements/VoucherStore.h"
#include "reports/zxPrev.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QDate>
#include <QTest>

namespace qlts::test {

// A fresh database with a staff unit and a room, and assets in the register: PC (3 owned,
// category LO01), MAY (1 owned, LO01), BAN (2 owned, no category).
class VoucherTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        unit = QString::number(addUnit(QStringLiteral("Phòng Đào tạo"), 2));
        room = QString::number(addUnit(QStringLiteral("Phòng 101"), 4));
        addAsset(QStringLiteral("PC"), QStringLiteral("Máy tính"), 3, QStringLiteral("LO01"));
        addAsset(QStringLiteral("MAY"), QStringLiteral("Máy chiếu"), 1, QStringLiteral("LO01"));
        addAsset(QStringLiteral("BAN"), QStringLiteral("Bàn"), 2, {});
        t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV) VALUES ('GV01', 'Nguyễn Văn An', ?)"),
                {unit});
    }

    int addUnit(const QString &name, int kind)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, ?, 0, 0, ?)"),
                {name, kind});
        return t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toInt();
    }

    void addAsset(const QString &code, const QString &name, double owned, const QString &category)
    {
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, SoLuong, MaLoai, DVT, SoHieu) "
                               "VALUES (?, ?, ?, ?, 'DV02', 'S1')"),
                {code, name, owned, category});
    }

    // A voucher for `holder` (person empty) with one line per (asset, quantity).
    static Voucher voucher(bool allocation, const QString &number, const QString &holder,
                           const QList<QPair<QString, double>> &lines, const QDate &date = QDate(2024, 3, 5))
    {
        Voucher v;
        v.allocation = allocation;
        v.number = {number, (allocation ? QStringLiteral("CP") : QStringLiteral("TH")) + QString::number(date.year())};
        v.date = date;
        v.holderKind = 0;
        v.unit = holder;
        for (const auto &[asset, quantity] : lines) {
            VoucherLine l;
            l.asset = asset;
            l.quantity = quantity;
            v.lines.append(l);
        }
        return v;
    }

    // Saves and expects no refusal; gives the voucher id.
    qint64 save(Voucher v)
    {
        auto r = saveVoucher(t->db(), v);
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().text.toStdString());
        if (r && r.value())
            ADD_FAILURE() << r.value()->message().toStdString();
        return v.id;
    }

    // The message of a refused save ("" when it saved).
    QString refusal(Voucher v)
    {
        auto r = saveVoucher(t->db(), v);
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().text.toStdString());
        return r && r.value() ? r.value()->message() : QString();
    }

    // Types into a cell as a clerk does: the first key opens the editor, Enter ends it.
    static void typeCell(zxSheet &g, int row, int col, const QString &digits)
    {
        g.setFocus();
        g.selectCell(row, col);
        QTest::keyClick(&g, digits.at(0).toLatin1());
        QWidget *editor = g.indexWidget(g.currentIndex());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, digits.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Every text printed on the preview's first page, one a line.
    static QString firstPageText(const zxPrev &preview)
    {
        QStringList texts;
        for (const PlacedControl &c : preview.document().pages.at(0).items)
            texts << c.control.text;
        return texts.join(QLatin1Char('\n'));
    }

    double stock(const QString &asset) { return valueOf(voucherStock(t->db(), asset)); }
    double held(const QString &asset, const QString &holder, const QString &person = {})
    {
        return valueOf(voucherHeld(t->db(), asset, holder, person));
    }

    QString unit;
    QString room;
};

} // namespace qlts::test
