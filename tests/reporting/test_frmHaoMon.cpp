/*
 * Drives the wear window over sample data filled for each test, with the year set before any
 * action. Closing the year through the close tool writes udeHaoMon rows. They show as a ledger
 * grouped by class, with class sums and a final total that the tests compare against sums read
 * back from the table. Other listings, reopening the year and the class-table button are checked
 * after a close. Message answers are queued with answerYes or answerNo before the click that asks.
 */
#include "data/test_sample_support.h"

#include "grid/zxSheet.h"
#include "reporting/ReportingWindows.h"
#include "reporting/frmHaoMon.h"
#include "reporting/frmLoaiTSCD.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

namespace qlts::test {

// The wear window on a small sample school, as the administrator.
class WearWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        auto filled = fillSampleData(t->db(), smallSchool(7));
        ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
        w = std::make_unique<frmHaoMon>();
        w->show();
        w->setYear(2026);
    }
    void TearDown() override
    {
        w.reset();
        DbTest::TearDown();
    }
    // The rows shown as "code name" for the class rows (bold) and the total, and the codes of the
    // asset rows, counted per class.
    QStringList classRows() const
    {
        const zxSheet &g = *w->grid();
        QStringList out;
        for (int r = 1; r <= g.rows(); ++r) {
            if (g.cellFont(r, frmHaoMon::ColCode).bold())
                out << g.cellText(r, frmHaoMon::ColCode) + " " + g.cellText(r, frmHaoMon::ColName);
        }
        return out;
    }
    // The column name is put into the SQL text with arg, so only the literal column names these
    // tests pass belong here.
    double ledgerSum(const char *column) const
    {
        return t->scalar(QStringLiteral("SELECT SUM(%1) FROM udeHaoMon WHERE Nam = 2026").arg(QLatin1String(column)))
            .toDouble();
    }
    std::unique_ptr<frmHaoMon> w;
};
QLTS_ON_ALL_BACKENDS(WearWindowTest);

TEST_P(WearWindowTest, ClosingTheYearShowsTheLedgerByClassWithItsTotals)
{
    EXPECT_EQ(w->yearState(), "Năm 2026: chưa khóa sổ");
    // Before closing, the ledger listing is empty.
    EXPECT_EQ(w->grid()->rows(), 0);

    t->messages->answerYes();
    w->clickTool(QStringLiteral("close"));
    EXPECT_EQ(w->yearState(), "Năm 2026: đã khóa sổ");
    EXPECT_EQ(w->windowTitle(), "Sổ theo dõi hao mòn tài sản cố định năm 2026");
    // These are the rows the close wrote, the base for the message and for the grid count below.
    const int rows = t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt();
    ASSERT_GT(rows, 0);
    EXPECT_TRUE(
        t->messages->last().startsWith(QStringLiteral("Đã khóa sổ hao mòn năm 2026: %1 tài sản cố định").arg(rows)))
        << t->messages->last().toStdString();

    const zxSheet &g = *w->grid();
    const QStringList classes = classRows();
    ASSERT_GE(classes.size(), 3);
    EXPECT_TRUE(classes.contains(QStringLiteral("0503 Máy vi tính, máy tính xách tay, máy tính bảng, máy in, điện "
                                                "thoại, máy scan, máy hủy tài liệu, máy photocopy")));
    EXPECT_EQ(g.cellText(g.rows(), frmHaoMon::ColName), "Tổng cộng:");
    // One row per ledger row, a row per class and the total.
    EXPECT_EQ(g.rows(), rows + classes.size());
    // Totals are compared after rounding, since the grid adds doubles row by row while the
    // database sums them itself.
    EXPECT_EQ(std::round(g.cellValue(g.rows(), frmHaoMon::ColCost)), std::round(ledgerSum("NguyenGia")));
    EXPECT_EQ(std::round(g.cellValue(g.rows(), frmHaoMon::ColWear)), std::round(ledgerSum("HaoMon")));
    EXPECT_EQ(std::round(g.cellValue(g.rows(), frmHaoMon::ColRemaining)), std::round(ledgerSum("ConLai")));
    // A class row sums its assets.
    double wear = 0;
    // Row 1 is the first class row; its assets run from row 2 up to the next bold row.
    for (int r = 2; r <= g.rows() && !g.cellFont(r, frmHaoMon::ColCode).bold(); ++r)
        wear += g.cellValue(r, frmHaoMon::ColWear);
    EXPECT_EQ(std::round(g.cellValue(1, frmHaoMon::ColWear)), std::round(wear));

    // Closing it again is refused with the store's message, the ledger as it was.
    t->messages->answerYes();
    // A second close finds the year already closed and writes nothing more.
    w->clickTool(QStringLiteral("close"));
    EXPECT_EQ(t->messages->last(), "Năm 2026 đã được khóa sổ hao mòn.");
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM udeHaoMon WHERE Nam = 2026")).toInt(), rows);
}

TEST_P(WearWindowTest, TheOtherListingsAndReopening)
{
    t->messages->answerYes();
    w->clickTool(QStringLiteral("close"));
    // In PastLife, every row that is neither a class row nor the total is expected to have
    // remaining value 0.
    w->chooseListing(frmHaoMon::Listing::PastLife);
    const zxSheet &g = *w->grid();
    ASSERT_GT(g.rows(), 0);
    for (int r = 1; r <= g.rows(); ++r) {
        if (!g.cellFont(r, frmHaoMon::ColCode).bold() && g.cellText(r, frmHaoMon::ColName) != "Tổng cộng:") {
            EXPECT_EQ(g.cellValue(r, frmHaoMon::ColRemaining), 0) << g.cellText(r, frmHaoMon::ColCode).toStdString();
        }
    }
    w->chooseListing(frmHaoMon::Listing::Tools);
    EXPECT_EQ(w->windowTitle(), "Tài sản dưới tiêu chuẩn tài sản cố định");
    ASSERT_GT(g.rows(), 0);
    EXPECT_NE(g.cellText(g.rows(), frmHaoMon::ColName), "Tổng cộng:"); // pieces of a class, no sums

    // A "No" leaves the year closed; "Yes" reopens it and empties the ledger.
    t->messages->answerNo();
    w->clickTool(QStringLiteral("reopen"));
    // No leaves the year in closedWearYears.
    EXPECT_EQ(valueOf(closedWearYears(t->db())), QList<int>{2026});
    t->messages->answerYes();
    w->clickTool(QStringLiteral("reopen"));
    EXPECT_TRUE(valueOf(closedWearYears(t->db())).isEmpty());
    EXPECT_EQ(w->yearState(), "Năm 2026: chưa khóa sổ");
    w->chooseListing(frmHaoMon::Listing::Ledger);
    // After reopening, the ledger listing has no rows.
    EXPECT_EQ(g.rows(), 0);
}

// "Loại TSCĐ" opens the class table as the menu does, once however often it is clicked.
TEST_P(WearWindowTest, TheClassButtonOpensTheClassTable)
{
    // The class table opens through the window registry, so the test registers it and keeps a
    // CommandCenter alive for the clicks.
    registerReportingWindows(WindowRegistry::instance());
    CommandCenter center;
    const auto open = [] {
        QList<frmLoaiTSCD *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *w = qobject_cast<frmLoaiTSCD *>(top))
                found << w;
        }
        return found;
    };
    // The button is clicked twice, yet only one table window may be found among the top-level
    // widgets.
    w->clickTool(QStringLiteral("classes"));
    w->clickTool(QStringLiteral("classes"));
    const QList<frmLoaiTSCD *> tables = open();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_TRUE(tables[0]->isVisible());
    EXPECT_EQ(tables[0]->grid()->rows(), t->count(QStringLiteral("udeLoaiTSCD")));
    EXPECT_TRUE(t->messages->texts().isEmpty()) << t->messages->texts().join('|').toStdString();
    // The table is a top-level widget no fixture owns, so the test deletes it itself.
    delete tables[0];
}

} // namespace qlts::test
