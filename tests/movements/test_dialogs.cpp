#include "movements/MovementWindows.h"
#include "platform/HelperService.h"
#include "platform/WindowPlacement.h"
#include "reports/zxPrev.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace qlts::test {

namespace {

// A voucher dialog as the program opens it: by its name, owned by the main window.
struct DialogCase {
    const char *window;
    QSize designed;
};
const DialogCase Dialogs[] = {{"frmCapPhat", {1000, 600}}, {"udeThanhLyCT", {1000, 640}}};

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class VoucherDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerMovementWindows(WindowRegistry::instance());
        host->frame.setGeometry(QRect(screenArea().topLeft() + QPoint(40, 30), QSize(600, 450)));
    }

    QWidget *open(const DialogCase &c)
    {
        return center->openWindow(QString::fromLatin1(c.window), {},
                                  {{QStringLiteral("LoaiCapPhat"), true}, {QStringLiteral("DocPhieu"), 0}}, false,
                                  CommandCenter::Placement::Owned);
    }

    static void click(QWidget &dialog, const QString &caption)
    {
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            if (b->text() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    // Closes the dialog with its own button, as the clerk leaves it, and lets it go.
    static void closeWithButton(QWidget *dialog)
    {
        click(*dialog, QStringLiteral("Đóng"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The dialog belongs to the main window, so a click on the main window leaves it in front (the
// window manager keeps a dialog above the window it belongs to), and "In" brings the preview
// before the dialog instead of into a tab of the main window under it.
TEST_F(VoucherDialogTest, TheDialogStaysAboveTheMainWindowAndItsPreviewComesInFront)
{
    for (const DialogCase &c : Dialogs) {
        SCOPED_TRACE(c.window);
        QWidget *dialog = open(c);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        EXPECT_EQ(dialog->parentWidget(), &host->frame);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), host->frame.windowHandle());

        click(*dialog, QStringLiteral("In"));
        auto *preview = dialog->findChild<zxPrev *>();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(host->mdi->subWindowList().isEmpty());
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->windowType(), Qt::Dialog);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("In báo cáo"));
        EXPECT_EQ(preview->geometry(), dialog->geometry());
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        EXPECT_EQ(QApplication::activeWindow(), preview);
        preview->close();
        closeWithButton(dialog);
    }
}

// The first time the dialog opens centred on the main window and inside the screen; the next
// time where the clerk left it, brought back inside the screen when it was left beyond it.
TEST_F(VoucherDialogTest, TheDialogOpensInsideTheScreenCentredAndThenWhereItWasLeft)
{
    const QRect area = screenArea();
    for (const DialogCase &c : Dialogs) {
        SCOPED_TRACE(c.window);
        QWidget *dialog = open(c);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(area.contains(dialog->frameGeometry()));
        EXPECT_GE(dialog->width(), std::min(c.designed.width(), area.width() - 4));

        dialog->setGeometry(QRect(area.topLeft() + QPoint(12, 20), QSize(600, 500)));
        const QRect left = dialog->geometry();
        closeWithButton(dialog);
        dialog = open(c);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->geometry(), left);
        closeWithButton(dialog);

        // Left on a larger screen, beyond this one.
        Session::current().helper->writeSetting(QStringLiteral("Placement"), QString::fromLatin1(c.window),
                                                QStringLiteral("%1,%2,2600,1900").arg(area.right() - 100).arg(50));
        dialog = open(c);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(area.contains(dialog->frameGeometry()));
        closeWithButton(dialog);
    }
}

TEST(WindowPlacement, FirstPlacesAreCentredOnTheOwnerAndNeverLargerThanTheScreen)
{
    const struct {
        QSize designed;
        QRect owner;
        QRect screen;
        QRect expected;
    } cases[] = {
        // a large screen: three quarters of it, centred on the main window
        {{1000, 600}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}, {240, 130, 1440, 780}},
        // a laptop: never smaller than designed
        {{1000, 600}, {0, 0, 1366, 728}, {0, 0, 1366, 728}, {171, 64, 1024, 600}},
        // a small screen: the whole of it
        {{1000, 640}, {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        // a main window near an edge of the second screen: pushed back inside
        {{1000, 600}, {1366, 0, 600, 400}, {1366, 0, 1600, 900}, {1366, 0, 1200, 675}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstPlacement(c.designed, c.owner, c.screen), c.expected) << c.expected.x() << "," << c.expected.y();
    EXPECT_EQ(placementFromText(placementText({-5, 7, 300, 200})), QRect(-5, 7, 300, 200));
    EXPECT_TRUE(placementFromText(QStringLiteral("10,x,3,4")).isEmpty());
}

} // namespace qlts::test
