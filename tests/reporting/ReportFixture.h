/*
 * Seeds every report test with a fixed store tree and one staff member on top of DbTest, after
 * removing the seeded store branch. addUnit, addAsset and addVoucher insert rows straight into the
 * tables. addUnit and addVoucher take each new id as the table's largest, so they rely on ids
 * growing with each insert. Tests then choose a node, open a window and read the grid back through
 * shownColumn, shownLevels and rowOfKey. All three walk rows from 1 to rows().
 */
#pragma once

#include "grid/zxSheet.h"
#include "support/TestSession.h"

#include <QDate>
#include <QTest>

namespace qlts::test {

// A store with a top branch "Kho A" (sub-branch "Phòng máy", and under it "Tủ 1") and a second
// top branch "Kho B"; a staff unit "Phòng Tài vụ" with one staff member GV01.
class ReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        t->exec(QStringLiteral("DELETE FROM udeTochuc")); // the seeded store branch
        // Parent 0 makes a top branch; kind 1 is used for the store branches and 2 for the staff
        // unit. The ids stay in the fields so tests can point assets and nodes at these branches.
        a = addUnit(QStringLiteral("Kho A"), 0, 1, 1);
        a1 = addUnit(QStringLiteral("Phòng máy"), a, 1, 1);
        a11 = addUnit(QStringLiteral("Tủ 1"), a1, 1, 1);
        b = addUnit(QStringLiteral("Kho B"), 0, 1, 2);
        staffUnit = addUnit(QStringLiteral("Phòng Tài vụ"), 0, 2, 1);
        t->exec(QStringLiteral("INSERT INTO udeHoSoGV (MaHS, HoTen, MaDV, stt) VALUES ('GV01', 'Nguyễn Văn An', ?, 1)"),
                {QString::number(staffUnit)});
        // The store tree's root "^" is chosen by default, so a test that only loads reports the
        // whole store.
        chooseNode(TreeMode::Store, QStringLiteral("^"), QStringLiteral("Kho tài sản"));
    }

    int addUnit(const QString &name, int parent, int kind, int order)
    {
        t->exec(QStringLiteral("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (?, ?, ?, 0, ?)"),
                {parent, name, order, kind});
        // max(id) is the new row only while no other insert runs between the two statements.
        return t->scalar(QStringLiteral("SELECT max(id) FROM udeTochuc")).toInt();
    }
    void chooseNode(TreeMode tree, const QString &node, const QString &name)
    {
        t->session.treeMode = tree;
        t->session.nodeId = node;
        t->session.nodeName = name;
    }
    struct Asset {
        QString code;
        QString name;
        int branch = 0;
        double owned = 1;
        QString category = QStringLiteral("LO01");
        double price = 1000;
        // A non-empty parent is written to MaCT; the summary test pairs it with quantity 0 to list
        // a component under its asset.
        QString parent = {};
    };
    void addAsset(const Asset &x)
    {
        // Each asset gets unit DV01, KhauHao 1 and a use date ten months back, from which the
        // summary test expects 90 percent and 900 of a 1000 price left.
        t->exec(QStringLiteral("INSERT INTO udeVatTu (MaVt, TenVT, DVT, SoLuong, GiaGoc, MaDV, MaLoai, MaCT, KhauHao,"
                               " NgaySD) VALUES (?, ?, 'DV01', ?, ?, ?, ?, ?, 1, ?)"),
                {x.code, x.name, x.owned, x.price, QString::number(x.branch), x.category, x.parent,
                 QDate::currentDate().addMonths(-10)});
    }
    // A voucher to the staff unit, its lines naming GV01.
    qint64 addVoucher(const QString &number, bool allocation, const QList<QPair<QString, double>> &lines)
    {
        // Every voucher is addressed to the staff unit. Each line carries ConLai 80 and
        // GiatriConLai 800, and the allocated listing shows that 800 as value left.
        t->exec(QStringLiteral("INSERT INTO udeCapPhat (SoCT, NgayCT, isCapPhat, Loai, MaDV) VALUES (?, ?, ?, 0, ?)"),
                {number, QDate(2024, 3, 1), allocation ? 1 : 0, QString::number(staffUnit)});
        const qint64 id = t->scalar(QStringLiteral("SELECT max(ID) FROM udeCapPhat")).toLongLong();
        for (const auto &[asset, quantity] : lines)
            t->exec(QStringLiteral("INSERT INTO udeCapPhatCT (MaCP, MaVT, SoLuong, MaCN, ConLai, GiatriConLai)"
                                   " VALUES (?, ?, ?, 'GV01', 80, 800)"),
                    {id, asset, quantity});
        return id;
    }

    // One column's texts over the shown rows.
    static QStringList shownColumn(const zxSheet &g, int col)
    {
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r) {
            // Hidden rows are skipped, so the lists match what the user sees, not the sheet's full
            // contents.
            if (g.rowVisible(r))
                out << g.cellText(r, col);
        }
        return out;
    }
    // The outline level of every shown row.
    static QList<int> shownLevels(const zxSheet &g)
    {
        QList<int> out;
        for (int r = 1; r <= g.rows(); ++r) {
            if (g.rowVisible(r))
                out << g.cellIndent(r, 1);
        }
        return out;
    }
    static int rowOfKey(const zxSheet &g, const QString &key)
    {
        for (int r = 1; r <= g.rows(); ++r) {
            if (g.rowKey(r) == key)
                return r;
        }
        // 0 means no row has the key, since rows are numbered from 1.
        return 0;
    }

    int a = 0, a1 = 0, a11 = 0, b = 0, staffUnit = 0;
};

} // namespace qlts::test
