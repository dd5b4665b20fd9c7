/*
 * Drives the message service's boxes, input box and progress display against real Qt widgets.
 * showMessage and inputBox do not return until their dialog is answered, so each test arms
 * whenShown before the call. Its zero timer can only fire inside the call's own event loop, where
 * it inspects the active modal widget and answers it. The progress tests hand the service a
 * QProgressBar and set the delay before drawing. They count valueChanged signals to see how often
 * the bar redraws.
 */
#include "platform/GuiMessageService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QThread>
#include <gtest/gtest.h>

using qlts::GuiMessageService;

namespace {

// Runs `act` on the modal dialog as soon as it is up.
template <typename Dialog> void whenShown(std::function<void(Dialog *)> act)
{
    // The queued lambda runs at the next event processing, which is inside the dialog's loop, so
    // activeModalWidget is that dialog. A failed ASSERT only leaves the lambda.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

// Reads the buttons from the box's QDialogButtonBox in its layout order, which follows the
// platform style. The caller sorts the result before comparing.
QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    return texts;
}

// Returns null when no button has that text. The test only asks for texts listed in its own case.
QAbstractButton *buttonNamed(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(GuiMessageService, BoxesShowTheStyleAndReturnTheButtonCode)
{
    // The style number picks the buttons, the icon and the default button. For example, 36 gives
    // the Question icon with Có and Không and Có as default, and adding 256 makes Không the
    // default. Có returns 6 and Không 7. Escape gives 7 on two buttons and 2 on three.
    // Single-button boxes return 1 whether clicked or escaped.
    const struct {
        int style;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
        QString click; // empty: close with Escape
        int answer;
    } cases[] = {
        {36,
         QMessageBox::Question,
         {QStringLiteral("Có"), QStringLiteral("Không")},
         QStringLiteral("Có"),
         QStringLiteral("Có"),
         6},
        {36,
         QMessageBox::Question,
         {QStringLiteral("Có"), QStringLiteral("Không")},
         QStringLiteral("Có"),
         QStringLiteral("Không"),
         7},
        {36,
         QMessageBox::Question,
         {QStringLiteral("Có"), QStringLiteral("Không")},
         QStringLiteral("Có"),
         QString(),
         7},
        {256 + 36,
         QMessageBox::Question,
         {QStringLiteral("Có"), QStringLiteral("Không")},
         QStringLiteral("Không"),
         QString(),
         7},
        {3 + 32,
         QMessageBox::Question,
         {QStringLiteral("Có"), QStringLiteral("Không"), QStringLiteral("Hủy bỏ")},
         QStringLiteral("Có"),
         QString(),
         2},
        {16, QMessageBox::Critical, {QStringLiteral("Đồng ý")}, QStringLiteral("Đồng ý"), QStringLiteral("Đồng ý"), 1},
        {64, QMessageBox::Information, {QStringLiteral("Đồng ý")}, QStringLiteral("Đồng ý"), QString(), 1},
        {48, QMessageBox::Warning, {QStringLiteral("Đồng ý")}, QStringLiteral("Đồng ý"), QString(), 1},
        {0, QMessageBox::NoIcon, {QStringLiteral("Đồng ý")}, QStringLiteral("Đồng ý"), QStringLiteral("Đồng ý"), 1},
    };
    GuiMessageService service;
    for (const auto &c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString text;
        QString caption;
        QString defaultButton;
        // Everything is read inside the lambda because the box no longer exists once showMessage
        // returns.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            icon = box->icon();
            buttons = buttonTexts(box);
            text = box->text();
            caption = box->windowTitle();
            if (c.click.isEmpty())
                QTest::keyClick(box, Qt::Key_Escape);
            else
                buttonNamed(box, c.click)->click();
        });
        const int answer =
            service.showMessage(QStringLiteral("Chắc chắn xóa?"), QStringLiteral("QLTS: kyb@ZEMO - 3.3"), c.style);
        EXPECT_EQ(answer, c.answer) << c.style << " " << c.click.toStdString();
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(defaultButton, c.defaultButton);
        buttons.sort();
        QStringList wanted = c.buttons;
        wanted.sort();
        EXPECT_EQ(buttons, wanted);
        EXPECT_EQ(text, QStringLiteral("Chắc chắn xóa?"));
        EXPECT_EQ(caption, QStringLiteral("QLTS: kyb@ZEMO - 3.3"));
    }
}

// A short message under the program's long caption: the box is wide enough for the caption
// (it was "Quản lý tà..." in the title bar).
TEST(GuiMessageService, ABoxIsWideEnoughForItsCaption)
{
    // The check below that titleBarWidth exceeds the title's plain text advance makes the width
    // bound stricter than fitting the characters alone.
    const QString title = QStringLiteral("Quản lý tài sản - kyb@ZEMO - 3.3");
    GuiMessageService service;
    int width = 0;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        width = box->width();
        box->accept();
    });
    service.showMessage(QStringLiteral("Đã lưu."), title, 64);
    EXPECT_GE(width, qlts::titleBarWidth(title));
    EXPECT_GT(qlts::titleBarWidth(title), QFontMetrics(QApplication::font()).horizontalAdvance(title));
}

// The default "0123456789ABC" is cut to 10 characters. The typed "Số phiếu 12" is also cut to 10
// by the line edit, giving "Số phiếu 1". On cancel the result is empty even though a default was
// given.
TEST(GuiMessageService, InputBoxLimitsTheLengthAndGivesEmptyWhenCancelled)
{
    GuiMessageService service;
    int maxLength = 0;
    QString shownDefault;
    QString prompt;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        maxLength = edit->maxLength();
        shownDefault = edit->text();
        prompt = dialog->labelText();
        edit->setText(QStringLiteral("Số phiếu 12"));
        dialog->accept();
    });
    EXPECT_EQ(service.inputBox(QStringLiteral("Nhập số phiếu:"), QStringLiteral("Phiếu"),
                               QStringLiteral("0123456789ABC"), 10),
              QStringLiteral("Số phiếu 1"));
    EXPECT_EQ(maxLength, 10);
    EXPECT_EQ(shownDefault, QStringLiteral("0123456789"));
    EXPECT_EQ(prompt, QStringLiteral("Nhập số phiếu:"));

    whenShown<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(service.inputBox(QStringLiteral("Nhập:"), QString(), QStringLiteral("giữ"), 50), QString());
}

TEST(GuiMessageService, ProgressDrawsInTheHandedOverBar)
{
    GuiMessageService service;
    // With delay 0 the bar shows as soon as beginProgress runs.
    service.setProgressDelay(0);
    QProgressBar bar;
    bar.hide();
    service.setProgressArea(&bar);

    service.beginProgress(4, QString());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.maximum(), 4);
    EXPECT_EQ(bar.value(), 0);
    service.advanceProgress(QString());
    service.advanceProgress(QStringLiteral("Đang lưu"));
    EXPECT_EQ(bar.value(), 2);
    EXPECT_TRUE(bar.format().startsWith(QStringLiteral("Đang lưu")));
    // Five more steps after two on a maximum of 4 leave the value at 4.
    for (int i = 0; i < 5; ++i)
        service.advanceProgress(QString());
    EXPECT_EQ(bar.value(), 4);
    service.endProgress();
    EXPECT_FALSE(bar.isVisible());
}

// The bar moves only every half percent of the total. For 100000 steps that is every 500 steps, so
// 50000 advances make 100 changes.
TEST(GuiMessageService, ALongListingMovesTheBarByHalfPercentsNotByRows)
{
    GuiMessageService service;
    service.setProgressDelay(0);
    QProgressBar bar;
    service.setProgressArea(&bar);
    int changes = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&changes] { ++changes; });
    service.beginProgress(100000, QString());
    // Reset because beginProgress itself may set the value and count a change.
    changes = 0;
    for (int i = 0; i < 50000; ++i)
        service.advanceProgress(QString());
    EXPECT_EQ(bar.value(), 50000);
    EXPECT_EQ(changes, 100);
    for (int i = 0; i < 50010; ++i) // one step too many stays at the end
        service.advanceProgress(QString());
    EXPECT_EQ(bar.value(), 100000);
    service.endProgress();
}

// Work done within the delay draws nothing; work that takes longer shows the bar from then on,
// with the text given meanwhile and the steps already done.
TEST(GuiMessageService, ProgressAppearsOnlyForWorkThatTakesLongerThanTheDelay)
{
    // First pass: 1000 quick steps end well within the 60 ms delay, so the bar never shows and
    // never changes. Second pass: after sleeping 80 ms, the next step shows the bar with both
    // steps done (value 2). Its text is "Đang lưu", from the last advance, not "Đang tải" from
    // beginProgress.
    GuiMessageService service;
    service.setProgressDelay(60);
    QProgressBar bar;
    bar.hide();
    service.setProgressArea(&bar);
    int changes = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&changes] { ++changes; });

    service.beginProgress(1000, QStringLiteral("Đang tải"));
    for (int i = 0; i < 1000; ++i)
        service.advanceProgress(QString());
    service.endProgress();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(changes, 0);

    service.beginProgress(10, QStringLiteral("Đang tải"));
    service.advanceProgress(QStringLiteral("Đang lưu"));
    EXPECT_FALSE(bar.isVisible());
    QThread::msleep(80);
    service.advanceProgress(QString());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_TRUE(bar.format().startsWith(QStringLiteral("Đang lưu")));
    service.endProgress();
    EXPECT_FALSE(bar.isVisible());
}

// With no bar handed over, beginProgress shows a top-level QProgressDialog. The test finds it by
// scanning the visible top-level widgets, then checks its value and maximum and that endProgress
// hides it.
TEST(GuiMessageService, ProgressWithoutABarUsesAProgressWindow)
{
    GuiMessageService service;
    service.setProgressDelay(0);
    service.beginProgress(3, QStringLiteral("Đang tải"));
    QProgressDialog *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    service.advanceProgress(QString());
    EXPECT_EQ(dialog->value(), 1);
    EXPECT_EQ(dialog->maximum(), 3);
    service.endProgress();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
