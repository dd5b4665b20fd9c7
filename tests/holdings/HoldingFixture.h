#pragma once

#include "grid/zxSheet.h"
#include "shell/CommandCenter.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QDate>
#include <QTest>

namespace qlts::test {

// A command center attached to a host that keeps the bars it builds (and so frees them).
struct TestCommandCenter {
    CommandCenter center;
    QWidget bars;
    explicit TestCommandCenter(ShellHost host = {})
    {
        const auto keep = [this](QWidget *bar) { bar->setParent(&bars); };
        host.setCommandBar = keep;
        host.setStatusBand = keep;
        center.attach(host);
    }
};

// A fresh database (seed criteria: DV02 sets, TT01 good, TT03 broken) with a staff unit, two of
// its staff and a store branch; the staff tree chosen on that unit.
class HoldingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        branch = addUnit(QStringLiteral("Kho chính"), 1);
        unit = QString::number(addUnit(QStringLiteral("Phòng Tài vụ"), 2));
        addStaff(QStringLiteral("GV01"), QStringLiteral("Nguyễn Văn An"), unit, 1);
        addStaff(QStringLiteral("GV02"), QStringLiteral("Trần Thị Bình"), unit, 2);
        chooseNode(TreeMode::Staff, unit, QStringLiteral("Phòng Tài vụ"));
    }

    int addUnit(const QString &name, int kind)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, ?, 0, 0, ?)"),
                {name, kind});
        return t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toInt();
    }
    void addStaff(const QString &code, const QString &name, const QString &unitId, int order)
    {
        t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV, stt, NgaySinh) VALUES (?, ?, ?, ?, ?)"),
                {code, name, unitId, order, QStringLiteral("0%1/01/1980").arg(order)});
    }
    void chooseNode(TreeMode tree, const QString &node, const QString &name)
    {
        t->session.treeMode = tree;
        t->session.nodeId = node;
        t->session.nodeName = name;
    }
    void addAsset(const QString &code, const QString &name, double owned = 10)
    {
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, DVT, SoLuong, MaDV) VALUES (?, ?, 'DV02', ?, ?)"),
                {code, name, owned, QString::number(branch)});
    }

    struct Line {
        QString asset;
        double quantity = 1;
        QString person;
        QString condition = QStringLiteral("TT01");
    };
    // A voucher of `holder` (holder kind `kind`) with its lines; gives the voucher id.
    qint64 addVoucher(const QString &number, bool allocation, const QList<Line> &lines, const QString &holder = {},
                      int kind = 0, const QDate &date = QDate(2024, 3, 1))
    {
        t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES (?, ?, ?, ?, ?)"),
                {number, date, allocation ? 1 : 0, kind, holder.isEmpty() ? unit : holder});
        const qint64 id = t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhat")).toLongLong();
        for (const Line &l : lines)
            t->exec(
                QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN, TinhTrang, ConLai, GiatriConLai)"
                               " VALUES (?, ?, ?, ?, ?, 50, 1000)"),
                {id, l.asset, l.quantity, l.person, l.condition});
        return id;
    }
    qint64 lineId(qint64 voucher, const QString &asset)
    {
        return t->scalar(QStringLiteral("SELECT ID FROM udeCapPhatCT WHERE MaCP = ? AND MaVT = ?"), {voucher, asset})
            .toLongLong();
    }
    // A repair record; gives its id.
    qint64 addRepair(const QString &asset, qint64 voucher, const QString &after, const QDate &date = QDate(2024, 5, 2))
    {
        t->exec(QStringLiteral("INSERT INTO udeSua (MaVT, IDCP, NgayCT, TinhTrang, TinhTrangTruoc, Tien, LyDo)"
                               " VALUES (?, ?, ?, ?, 'TT03', 100000, 'Hỏng')"),
                {asset, voucher, date, after});
        return t->scalar(QStringLiteral("SELECT max(ID) FROM udeSua")).toLongLong();
    }

    // The texts of one column over the shown rows.
    static QStringList shownColumn(const zxSheet &g, int col)
    {
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r) {
            if (g.rowVisible(r))
                out << g.cellText(r, col);
        }
        return out;
    }
    // A click on a cell of the grid.
    static void clickCell(zxSheet &g, int row, int col)
    {
        const QPoint centre = g.cellRectPixels(row, col).center();
        const QPoint at =
            g.parentWidget() ? g.viewport()->mapFrom(g.parentWidget(), centre) : g.viewport()->mapFrom(&g, centre);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    }
    // Types as the user does; QTest's key names cover ASCII only, a Vietnamese letter arrives as text.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(widget, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // The top-level window of type W opened last, or null.
    template <typename W> static W *openTopLevel()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<W *>(w))
                return found;
        }
        return nullptr;
    }

    int branch = 0;
    QString unit;
};

} // namespace qlts::test
