/*
 * Checks that installVietnamese gives Qt's own dialogs and the date box's calendar Vietnamese
 * texts. Each test installs the translation in SetUp. TearDown deletes the translator by its
 * object name and restores the locale that the fixture copied when it was constructed, before
 * SetUp ran. buttonTexts reads chosen standard buttons from a dialog's button box, and the tests
 * compare those texts, label texts, the calendar's month button and its day names.
 */
#include "grid/zxControls.h"
#include "shell/Vietnamese.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace qlts::test {

// The program's own start-up makes the toolkit Vietnamese; each test here does the same and puts
// the English toolkit back afterwards, so that the other tests of this program are not affected.
class VietnameseToolkit : public ::testing::Test {
protected:
    void SetUp() override { installVietnamese(*QCoreApplication::instance()); }
    void TearDown() override
    {
        // Deleting the translator also removes it from the application, so later tests see Qt's
        // English texts again.
        delete qApp->findChild<QTranslator *>(QStringLiteral("qltsVietnamese"));
        QLocale::setDefault(before);
    }

    static QStringList buttonTexts(const QWidget &dialog, QDialogButtonBox::StandardButtons which)
    {
        const auto *box = dialog.findChild<QDialogButtonBox *>();
        QStringList out;
        for (QDialogButtonBox::StandardButton b :
             {QDialogButtonBox::Ok, QDialogButtonBox::Open, QDialogButtonBox::Save, QDialogButtonBox::Cancel}) {
            if (which.testFlag(b))
                out << (box && box->button(b) ? box->button(b)->text() : QStringLiteral("<none>"));
        }
        return out;
    }

    // Copied from the default locale when the fixture is constructed, which is before SetUp
    // changes it.
    const QLocale before;
};

TEST_F(VietnameseToolkit, MessageBoxStandardButtons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("kyb@ZEMO"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Có"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Không"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Đồng ý"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Hủy bỏ"));
}

TEST_F(VietnameseToolkit, FileAndInputDialogs)
{
    QFileDialog open;
    // A native dialog has no Qt widgets to search, so the Qt dialog is forced.
    open.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(buttonTexts(open, QDialogButtonBox::Open | QDialogButtonBox::Cancel),
              QStringList({QStringLiteral("&Mở"), QStringLiteral("Hủy bỏ")}));
    QStringList labels;
    for (const QLabel *l : open.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("&Tên tệp:"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Loại tệp:"))) << labels.join(QLatin1Char('|')).toStdString();

    QFileDialog save;
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(buttonTexts(save, QDialogButtonBox::Save), QStringList({QStringLiteral("&Lưu")}));

    QInputDialog input;
    // Shown so that the dialog lays out its button box before it is searched.
    input.show();
    EXPECT_EQ(buttonTexts(input, QDialogButtonBox::Ok | QDialogButtonBox::Cancel),
              QStringList({QStringLiteral("Đồng ý"), QStringLiteral("Hủy bỏ")}));
}

TEST_F(VietnameseToolkit, CalendarOfTheDateBoxNamesMonthsAndDaysInVietnamese)
{
    zxLich box;
    // The text is read as day/month/year: 05/03/2024 is 5 March, so the month button shows month
    // 3.
    box.setDateText(QStringLiteral("05/03/2024"));
    QCalendarWidget *calendar = box.calendar();
    const auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("Tháng 3"));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    // Day 7 is Sunday in QLocale's numbering, whose short Vietnamese name is CN.
    EXPECT_EQ(calendar->locale().dayName(7, QLocale::ShortFormat), QStringLiteral("CN"));
}

// Not a check: the date box's calendar as the user sees it, for the documentation. Run with
//   QLTS_SCREENSHOT=docs/screenshots/calendar.png build/tests/test_shell --gtest_also_run_disabled_tests
//     --gtest_filter='*CalendarScreenshot*'
TEST_F(VietnameseToolkit, DISABLED_CalendarScreenshot)
{
    const QString path = qEnvironmentVariable("QLTS_SCREENSHOT");
    ASSERT_FALSE(path.isEmpty()) << "QLTS_SCREENSHOT names the picture";
    zxLich box;
    box.setDateText(QStringLiteral("05/03/2024"));
    QCalendarWidget *calendar = box.calendar();
    // At least 320 by 220 pixels so that the picture holds the whole month.
    calendar->resize(calendar->sizeHint().expandedTo(QSize(320, 220)));
    calendar->show();
    // Lets the calendar lay out and paint before it is grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(calendar->grab().save(path));
}

} // namespace qlts::test
