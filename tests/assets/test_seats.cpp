// Several workstations on one database: each seat is a connection of its own to the same file or
// server database, as two programs on two machines are.

#include "AssetFixture.h"

#include "assets/AssetStore.h"
#include "data/OrgStore.h"
#include "shell/zxMain.h"

#include <functional>

namespace qlts::test {

namespace {

QString nameOf(TestSession &t, const QString &code)
{
    return t.scalar(QStringLiteral("SELECT TenVT FROM udeVatTu WHERE MaVt = ?"), {code}).toString();
}

double quantityOf(TestSession &t, const QString &code)
{
    return t.scalar(QStringLiteral("SELECT SoLuong FROM udeVatTu WHERE MaVt = ?"), {code}).toDouble();
}

} // namespace

class SeatsTest : public AssetTest {
protected:
    // Another workstation: its own connection to the test database.
    std::unique_ptr<Database> otherSeat()
    {
        auto db = Database::open(t->session.connection);
        EXPECT_TRUE(db.ok()) << (db.ok() ? std::string() : db.error().text.toStdString());
        return db.ok() ? std::move(db.value()) : nullptr;
    }

    qint64 idOf(const QString &code)
    {
        return t->scalar(QStringLiteral("SELECT ID FROM udeVatTu WHERE MaVt = ?"), {code}).toLongLong();
    }
    qint64 versionOf(const QString &code)
    {
        return t->scalar(QStringLiteral("SELECT RowVer FROM udeVatTu WHERE MaVt = ?"), {code}).toLongLong();
    }

    // Seat A renames an asset through the register's save, as its own window would.
    void renameOnOtherSeat(Database &seat, const QString &code, const QString &name)
    {
        const AssetRecord row{idOf(code), code, {{QStringLiteral("TenVT"), name}}, versionOf(code)};
        auto saved = saveAssets(seat, {row});
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        ASSERT_TRUE(saved->changedElsewhere.isEmpty());
    }
};

// Seat B opens a branch, seat A renames an asset and saves, seat B types a quantity on it and
// saves: A's name stays, nothing of B's row is written, B is told which row and may read it again.
// B's other changed row is saved.
TEST_P(SeatsTest, ARowAnotherSeatChangedIsNotOverwrittenAndCanBeReadAgain)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1);
    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    ASSERT_EQ(codes(*w), (QStringList{"A02", "A01"}));

    auto seatA = otherSeat();
    ASSERT_TRUE(seatA);
    renameOnOtherSeat(*seatA, QStringLiteral("A01"), QStringLiteral("Máy chiếu Epson"));

    typeInto(g, 2, frmKho::ColQuantity, QStringLiteral("5"));
    typeInto(g, 1, frmKho::ColQuantity, QStringLiteral("3"));
    const QString told = QStringLiteral("Tài sản sau đã được người khác thay đổi sau khi bạn đọc danh sách nên "
                                        "chưa được lưu:\nA01 - Máy chiếu\nĐọc lại từ cơ sở dữ liệu (bỏ những gì "
                                        "bạn đã sửa trên dòng này)?");
    t->messages->answerNo();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_EQ(t->messages->texts(), QStringList{told});
    EXPECT_EQ(nameOf(*t, QStringLiteral("A01")), QStringLiteral("Máy chiếu Epson"));
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A01")), 1);
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A02")), 3);
    // No keeps what B typed, still to be saved.
    EXPECT_TRUE(g.rowChanged(2));
    EXPECT_FALSE(g.rowChanged(1));
    EXPECT_EQ(g.cellText(2, frmKho::ColQuantity), QStringLiteral("5"));

    // Saving again is refused again; Yes reads the row as seat A left it.
    t->messages->clear();
    t->messages->answerYes();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_EQ(t->messages->texts(), QStringList{told});
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A01")), 1);
    EXPECT_EQ(g.cellText(2, frmKho::ColName), QStringLiteral("Máy chiếu Epson"));
    EXPECT_EQ(g.cellValue(2, frmKho::ColQuantity), 1);
    EXPECT_FALSE(g.rowChanged(2));
    EXPECT_EQ(g.cellValue(g.rows(), frmKho::ColQuantity), 4); // the total follows

    // From what it read again, B's change goes through.
    t->messages->clear();
    typeInto(g, 2, frmKho::ColQuantity, QStringLiteral("5"));
    clickTool(*w, QStringLiteral("save"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A01")), 5);
    EXPECT_EQ(nameOf(*t, QStringLiteral("A01")), QStringLiteral("Máy chiếu Epson"));
}

// Whatever the other seat did to the row after it was read, the save leaves it as that seat left it.
TEST_P(SeatsTest, EveryChangeOfAnotherSeatStopsTheWriteOfThatRowOnly)
{
    auto seatA = otherSeat();
    ASSERT_TRUE(seatA);
    struct Case {
        const char *what;
        std::function<void(Database &, const QString &)> act;
        int branchAfter; // 0: the row is gone
    };
    const int b2 = branch2;
    const QList<Case> cases = {
        {"renamed",
         [&](Database &, const QString &code) { renameOnOtherSeat(*seatA, code, QStringLiteral("Tên mới")); }, branch1},
        {"moved to another branch",
         [b2](Database &seat, const QString &code) {
             ASSERT_TRUE(moveIntoUnit(seat, Session::MoveKind::Assets, {code}, b2).ok());
         },
         branch2},
        {"deleted", [&](Database &seat, const QString &code) { ASSERT_TRUE(deleteAsset(seat, idOf(code), code).ok()); },
         0},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QStringLiteral("C%1").arg(++n);
        const QString kept = QStringLiteral("K%1").arg(n);
        addAsset(code, QStringLiteral("Tủ"), branch1);
        addAsset(kept, QStringLiteral("Ghế"), branch1);
        const QList<AssetRecord> rows = {
            {idOf(code), code, {{QStringLiteral("TenVT"), QStringLiteral("Tủ sắt")}}, versionOf(code)},
            {idOf(kept), kept, {{QStringLiteral("TenVT"), QStringLiteral("Ghế xoay")}}, versionOf(kept)},
        };
        c.act(*seatA, code);
        auto saved = saveAssets(t->db(), rows);
        ASSERT_TRUE(saved.ok()) << saved.error().text.toStdString();
        EXPECT_EQ(saved->changedElsewhere, QList<int>{0});
        EXPECT_EQ(nameOf(*t, kept), QStringLiteral("Ghế xoay"));
        EXPECT_EQ(versionOf(kept), 1);
        EXPECT_EQ(saved->versions.value(1), 1);
        if (c.branchAfter == 0) {
            EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("MaVt = ?"), {code}), 0);
        } else {
            EXPECT_NE(nameOf(*t, code), QStringLiteral("Tủ sắt"));
            EXPECT_EQ(t->scalar(QStringLiteral("SELECT MaDV FROM udeVatTu WHERE MaVt = ?"), {code}).toInt(),
                      c.branchAfter);
        }
    }
}

// A save that waits on rows another seat is writing gives up after the connection's lock wait,
// says why, and leaves nothing of itself behind.
TEST_P(SeatsTest, ASaveWaitingOnAnotherSeatGivesUpAndWritesNothing)
{
    addAsset(QStringLiteral("A01"), QStringLiteral("Máy chiếu"), branch1);
    addAsset(QStringLiteral("A02"), QStringLiteral("Bàn"), branch1);
    // This seat waits a short while so that the test runs fast; the program waits 5 s.
    t->session.connection.lockWaitMs = 200;
    auto reopened = Database::open(t->session.connection);
    ASSERT_TRUE(reopened.ok());
    t->session.db = std::move(reopened.value());

    auto seatA = otherSeat();
    ASSERT_TRUE(seatA);
    ASSERT_TRUE(seatA->sql().transaction());
    ASSERT_TRUE(seatA->exec(QStringLiteral("UPDATE udeVatTu SET GhiChu = 'A' WHERE MaVt = 'A01'")).ok());

    auto w = openRegister(QString::number(branch1));
    zxSheet &g = *w->grid();
    typeInto(g, 1, frmKho::ColQuantity, QStringLiteral("3")); // A02, written first
    typeInto(g, 2, frmKho::ColQuantity, QStringLiteral("5")); // A01, held by seat A
    clickTool(*w, QStringLiteral("save"));
    seatA->sql().rollback();

    ASSERT_EQ(t->messages->texts().size(), 1);
    const QString shown = t->messages->texts().first();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Dữ liệu đang được người khác cập nhật, hãy thử lại. ")))
        << shown.toStdString();
    EXPECT_GT(shown.size(), QStringLiteral("Dữ liệu đang được người khác cập nhật, hãy thử lại. ").size() + 8)
        << "the driver's text follows";
    EXPECT_TRUE(shown.endsWith(QStringLiteral("-save)"))) << shown.toStdString();
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A02")), 1);
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A01")), 1);
    EXPECT_TRUE(g.rowChanged(1));
    EXPECT_TRUE(g.rowChanged(2));

    // Once seat A is done, the same save goes through.
    t->messages->clear();
    clickTool(*w, QStringLiteral("save"));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A01")), 5);
    EXPECT_EQ(quantityOf(*t, QStringLiteral("A02")), 3);
}

// A seat on a network pays for every statement: the common actions send a fixed few whatever the
// number of rows, and a save sends one statement per changed row and no read.
TEST_P(SeatsTest, CommonActionsSendAFixedNumberOfStatements)
{
    constexpr int Assets = 100;
    for (int u = 0; u < 10; ++u)
        addUnit(QStringLiteral("Phòng %1").arg(u), branch1);
    for (int i = 0; i < Assets; ++i)
        addAsset(QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Tài sản %1").arg(i), branch1,
                 i % 2 ? QStringLiteral("LO01") : QStringLiteral("LO02"));
    Database &db = t->db();

    int before = db.statementCount();
    auto w = openRegister(QString::number(branch1));
    const int open = db.statementCount() - before;
    ASSERT_EQ(w->grid()->rows(), Assets + 1);

    zxSheet &g = *w->grid();
    for (int r = 1; r <= Assets; ++r)
        g.editText(r, frmKho::ColQuantity, QStringLiteral("2"));
    before = db.statementCount();
    w->doToolBar(QStringLiteral("save"), false);
    const int save = db.statementCount() - before;
    ASSERT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t->count(QStringLiteral("udeVatTu"), QStringLiteral("SoLuong = 2")), Assets);

    before = db.statementCount();
    {
        zxMain main;
    }
    const int trees = db.statementCount() - before;

    // The column captions, the count, the criteria names, the wear classes, the rows.
    EXPECT_LE(open, 5);
    // One UPDATE per row, the transaction's begin and end.
    EXPECT_LE(save, Assets + 2);
    // The units once per tree, the asset counts by unit and by category, the categories, the
    // upgrade keys and the two training-database keys.
    EXPECT_LE(trees, 10);
}

QLTS_ON_ALL_BACKENDS(SeatsTest);

} // namespace qlts::test
