// Not a check: draws the register window on a sample school for the README. Run it on a display, as
// one command line:
//   xvfb-run -s "-screen 0 1366x768x24" build/tests/test_assets -platform xcb
//     --gtest_also_run_disabled_tests --gtest_filter='*RegisterScreenshot*'
// with QLTS_SCREENSHOT naming the picture to write.

#include "AssetFixture.h"

#include "data/SampleData.h"
#include "grid/zxModSheet.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

namespace qlts::test {

TEST(RegisterScreenshot, DISABLED_RegisterWindowOnASampleSchool)
{
    const QString path = qEnvironmentVariable("QLTS_SCREENSHOT");
    ASSERT_FALSE(path.isEmpty()) << "QLTS_SCREENSHOT names the picture";
    TestSession t;
    SampleOptions options{sampleShape(SampleSize::School), 7, nameSortKey, {}};
    ASSERT_TRUE(fillSampleData(t.db(), options));
    // The store branch with the most assets, under its top-level store unit.
    auto q = t.db().query(QStringLiteral("SELECT v.MaDV, u.tendv, u.macha, count(*) AS n FROM udeVatTu v "
                                         "JOIN udeTochuc u ON u.id = CAST(v.MaDV AS INTEGER) "
                                         "WHERE (v.MaCT IS NULL OR len(v.MaCT) = 0) GROUP BY v.MaDV, u.tendv, u.macha "
                                         "ORDER BY n DESC"));
    ASSERT_TRUE(q && q->next());
    const QString branch = q->value(0).toString();
    const QString name = q->value(1).toString();
    t.session.treeMode = TreeMode::Store;
    t.session.storeRootId = q->value(2).toInt() > 0 ? q->value(2).toString() : branch;

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Quản lý tài sản: kyb@ZEMO - 3.3"));
    auto *mdi = new QMdiArea;
    mdi->setViewMode(QMdiArea::TabbedView);
    frame.setCentralWidget(mdi);
    auto *w = new frmKho;
    w->setVmaDV(branch);
    w->setWindowTitle(QStringLiteral("Kho: ") + name);
    w->load();
    QMdiSubWindow *sub = mdi->addSubWindow(w);
    sub->showMaximized();
    frame.setGeometry(QApplication::primaryScreen()->availableGeometry());
    frame.show();
    w->grid()->selectCell(3, frmKho::ColName);
    w->grid()->setFocus();
    QTest::qWait(500);
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(path));
}

} // namespace qlts::test
