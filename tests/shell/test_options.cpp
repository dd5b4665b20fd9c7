/*
 * Tests the udeOption system-options window. load fills the controls from the Config store and
 * from helper settings in section "Option"; save writes them back, updates the session's shared
 * place-and-date line cuoibc and asks the host to call loadDaotao; placeDateLine builds that line
 * from a place and a date. Further tests cover the default values, the user's colour scheme and
 * how rights enable buttons and guard actions. The fixture's open sets the window's today before
 * load, so every dated line is predictable.
 */
#include "ShellFixture.h"

#include "data/ConfigStore.h"
#include "data/SampleData.h"
#include "platform/HelperService.h"
#include "shell/udeOption.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qlts::test {

namespace {

QString setting(TestSession &t, const char *key)
{
    // Backup folder, automatic backup and logo path live in these helper settings, not in the
    // Config table.
    return t.session.helper->readSetting("Option", QLatin1String(key));
}

} // namespace

TEST(PlaceDateLine, PlaceUpToTheCommaThenTheDate)
{
    const QDate march5(2024, 3, 5);
    EXPECT_EQ(udeOption::placeDateLine("Đà Nẵng, ngày 1 tháng 1 năm 2000", march5),
              "Đà Nẵng, ngày 05 tháng 03 năm 2024");
    EXPECT_EQ(udeOption::placeDateLine("Huế, a, b", march5), "Huế, ngày 05 tháng 03 năm 2024");
    EXPECT_EQ(udeOption::placeDateLine("Không có dấu phẩy", march5), " ngày 05 tháng 03 năm 2024");
    EXPECT_EQ(udeOption::placeDateLine("Huế, ngày 05 tháng 03 năm 2024", QDate()), "Huế, ngày ... tháng ... năm 20...");
    EXPECT_EQ(udeOption::placeDateLine("", QDate(2024, 12, 25)), " ngày 25 tháng 12 năm 2024");
}

class OptionsTest : public ShellTest {
protected:
    std::unique_ptr<udeOption> open()
    {
        auto w = std::make_unique<udeOption>();
        // today must be set before load, which builds the system-date line from it.
        w->today = QDate(2024, 3, 5);
        w->load();
        return w;
    }
};

TEST_F(OptionsTest, LoadShowsEveryStoredSetting)
{
    // khauhao "1" shows as byUse; a non-empty nienche ticks its box and enables its name field,
    // while an unset tinchi leaves its box clear and field disabled.
    ASSERT_TRUE(configSet("khauhao", "1").ok());
    ASSERT_TRUE(configSet("cuoibc", "Huế, ngày ... tháng ... năm 20...").ok());
    ASSERT_TRUE(configSet("inlogo", "1").ok());
    ASSERT_TRUE(configSet("nienche", "VELMO").ok());
    t->session.helper->writeSetting("Option", "pathbackup", "/srv/saoluu");
    t->session.helper->writeSetting("Option", "pathbackupAuto", "1");
    auto w = open();
    EXPECT_TRUE(w->byUse->isChecked());
    EXPECT_FALSE(w->byPurchase->isChecked());
    EXPECT_EQ(w->placeDate->text(), "Huế, ngày ... tháng ... năm 20...");
    EXPECT_FALSE(w->systemDate->isChecked());
    EXPECT_TRUE(w->printLogo->isChecked());
    EXPECT_EQ(w->backupFolder->text(), "/srv/saoluu");
    EXPECT_TRUE(w->autoBackup->isChecked());
    EXPECT_TRUE(w->nienCheBox->isChecked());
    EXPECT_EQ(w->nienCheName->text(), "VELMO");
    EXPECT_TRUE(w->nienCheName->isEnabled());
    EXPECT_FALSE(w->tinChiBox->isChecked());
    EXPECT_FALSE(w->tinChiName->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Tùy chọn hệ thống");
}

// The sample school is named where the options keep the school's name, so that labels and report
// headings carry it.
TEST_F(OptionsTest, TheSampleSchoolNamesItselfInTheOptions)
{
    // Sample data writes the school's names into Config, and load shows them in the name fields.
    auto filled = fillSampleData(t->db(), {sampleShape(SampleSize::Small), 1, {}, {}});
    ASSERT_TRUE(filled.ok()) << filled.error().text.toStdString();
    auto w = open();
    EXPECT_EQ(w->unitName->text(), "Trường Cao đẳng Kỹ thuật - Kinh tế Hà Thành");
    EXPECT_EQ(w->superiorName->text(), "Sở Giáo dục và Đào tạo Hà Nội");
    EXPECT_FALSE(w->unitAddress->text().isEmpty());
}

// A new database with nothing stored shows byPurchase, the blank place-and-date line and a full
// first year.
TEST_F(OptionsTest, DefaultsOfANewDatabase)
{
    auto w = open();
    EXPECT_TRUE(w->byPurchase->isChecked());
    EXPECT_EQ(w->placeDate->text(), "Đà Nẵng, ngày     tháng    năm");
    EXPECT_FALSE(w->autoBackup->isChecked());
    EXPECT_EQ(w->autoBackup->text(), "Tự động sao lưu");
    EXPECT_TRUE(w->fullFirstYear->isChecked()); // the wear of the first year counted in full
}

TEST_F(OptionsTest, SystemDateLineOnTheFifthOfMarch)
{
    const struct {
        const char *shared;
        const char *field;
    } cases[] = {
        {"Đà Nẵng, ngày     tháng    năm", "Đà Nẵng, ngày 05 tháng 03 năm 2024"},
        {"Không dấu phẩy", " ngày 05 tháng 03 năm 2024"},
    };
    // With cuoibcHT "1" the field shows the session's shared line re-dated to today, whatever date
    // it held before.
    ASSERT_TRUE(configSet("cuoibcHT", "1").ok());
    for (const auto &c : cases) {
        t->session.cuoibc = QString::fromUtf8(c.shared);
        auto w = open();
        EXPECT_TRUE(w->systemDate->isChecked());
        EXPECT_EQ(w->placeDate->text(), QString::fromUtf8(c.field));
    }
}

TEST_F(OptionsTest, SharedLineNotLoadedYetComesFromTheStore)
{
    ASSERT_TRUE(configSet("cuoibc", "Vinh, ngày     tháng    năm").ok());
    ASSERT_TRUE(configSet("cuoibcHT", "1").ok());
    // An empty shared line makes load fall back to the stored cuoibc.
    t->session.cuoibc.clear();
    EXPECT_EQ(open()->placeDate->text(), "Vinh, ngày 05 tháng 03 năm 2024");
}

TEST_F(OptionsTest, TickingSystemDateRewritesTheFieldAndTheSharedLine)
{
    t->session.cuoibc = "Huế, ngày     tháng    năm";
    auto w = open();
    // Ticking writes today's date into both the field and the session; unticking replaces it with
    // dotted placeholders, not the blanks it started with.
    w->systemDate->click();
    EXPECT_EQ(w->placeDate->text(), "Huế, ngày 05 tháng 03 năm 2024");
    EXPECT_EQ(t->session.cuoibc, "Huế, ngày 05 tháng 03 năm 2024");
    w->systemDate->click();
    EXPECT_EQ(w->placeDate->text(), "Huế, ngày ... tháng ... năm 20...");
    EXPECT_EQ(t->session.cuoibc, "Huế, ngày ... tháng ... năm 20...");
}

TEST_F(OptionsTest, SaveStoresEveryFieldAndKeepsTheWindowOpen)
{
    auto w = open();
    w->show();
    w->byUse->setChecked(true);
    w->placeDate->setText("Huế, ngày ... tháng ... năm 20...");
    w->printLogo->setChecked(true);
    w->fullFirstYear->setChecked(false);
    w->backupFolder->setText("/srv/saoluu");
    w->autoBackup->setChecked(true);
    w->tinChiBox->setChecked(true);
    EXPECT_TRUE(w->tinChiName->isEnabled());
    w->tinChiName->setText("VELMOPLUS");
    w->superiorName->setText("SỞ GIÁO DỤC VÀ ĐÀO TẠO ĐÀ NẴNG");
    w->unitName->setText(" TRƯỜNG THPT PHAN CHÂU TRINH ");
    w->unitAddress->setText("154 Lê Lợi, Hải Châu");
    // Traced: byUse stores khauhao "1", the unticked system date stores cuoibcHT "0", the cleared
    // first year stores haomon_canamdau "0", the ticked tinChi stores its name and the unticked
    // nienche stores "", the unit name is stored trimmed, and the backup values go to helper
    // settings; the host gets one loadDaotao call and the window stays open.
    w->saveButton->click();
    EXPECT_EQ(configGet("khauhao"), "1");
    EXPECT_EQ(configGet("cuoibc"), "Huế, ngày ... tháng ... năm 20...");
    EXPECT_EQ(t->session.cuoibc, "Huế, ngày ... tháng ... năm 20...");
    EXPECT_EQ(configGet("cuoibcHT"), "0");
    EXPECT_EQ(configGet("inlogo"), "1");
    EXPECT_EQ(configGet("haomon_canamdau"), "0");
    EXPECT_EQ(configGet("tinchi"), "VELMOPLUS");
    EXPECT_EQ(configGet("nienche"), "");
    // The names the report heading prints.
    EXPECT_EQ(configGet("tencaptren"), "SỞ GIÁO DỤC VÀ ĐÀO TẠO ĐÀ NẴNG");
    EXPECT_EQ(configGet("tendonvi"), "TRƯỜNG THPT PHAN CHÂU TRINH");
    EXPECT_EQ(configGet("diachidonvi"), "154 Lê Lợi, Hải Châu");
    EXPECT_EQ(setting(*t, "pathbackup"), "/srv/saoluu");
    EXPECT_EQ(setting(*t, "pathbackupAuto"), "1");
    EXPECT_EQ(host->calls, QStringList{"loadDaotao"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(logLines(), QStringList{"Tùy chọn hệ thống -> Lưu"});
}

TEST_F(OptionsTest, AFailedWriteIsShownAndEndsTheSave)
{
    auto w = open();
    w->backupFolder->setText("/srv/saoluu");
    // Renaming the Config table makes the first Config write fail; the error is shown in error
    // style and the helper settings and host call that follow are skipped.
    t->exec("ALTER TABLE Config RENAME TO ConfigCu");
    t->messages->clear();
    w->saveButton->click();
    EXPECT_EQ(t->messages->texts(), QStringList{"no such table: Config (1)-configSet"});
    EXPECT_EQ(t->messages->shown.value(0).style, StyleError);
    // Nothing after the failed write was done.
    EXPECT_EQ(setting(*t, "pathbackup"), "");
    EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(OptionsTest, UncheckingAStudentDatabaseStoresAnEmptyName)
{
    ASSERT_TRUE(configSet("nienche", "VELMO").ok());
    auto w = open();
    w->nienCheBox->setChecked(false);
    EXPECT_FALSE(w->nienCheName->isEnabled());
    EXPECT_EQ(w->nienCheName->text(), "VELMO");
    w->save();
    // The disabled field still shows the old name, but an empty one is stored; the "?" default
    // tells a stored empty value from a missing key.
    EXPECT_EQ(configGet("nienche", "?"), "");
}

TEST_F(OptionsTest, ClearingAChosenLogoBeforeSavingStoresNoLogo)
{
    const QString picture = QDir(t->session.programFolder).filePath("logo.jpg");
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    t->session.helper->writeSetting("Option", "LogoTruong", "/old/logo.bmp");
    auto w = open();
    w->chooseLogo(picture);
    EXPECT_EQ(w->logoPath(), picture);
    EXPECT_FALSE(w->logo->pixmap().isNull());
    // Clearing empties both the picture and the path, so save stores an empty LogoTruong over the
    // old one and logs the clear.
    w->clearButton->click();
    EXPECT_TRUE(w->logo->pixmap().isNull());
    w->save();
    EXPECT_EQ(setting(*t, "LogoTruong"), "");
    EXPECT_EQ(logLines(), QStringList{"Tùy chọn hệ thống -> Xoá"});
}

TEST_F(OptionsTest, AMissingLogoFileIsNotTaken)
{
    auto w = open();
    // A file that does not exist is not taken, leaving the path empty.
    w->chooseLogo(QDir(t->session.programFolder).filePath("khongco.jpg"));
    EXPECT_EQ(w->logoPath(), "");
}

TEST_F(OptionsTest, UsersOwnColourSchemeColoursTheWindow)
{
    const QColor designed = open()->palette().color(QPalette::Window);
    t->session.scheme.builtIn = false;
    t->session.scheme.style = 5;
    // Colours are kept as BGR, so 0x0000FF is red; with a user scheme the window background takes
    // endColour and label text startColour, which is blue (0, 0, 255).
    t->session.scheme.endColour = 0x0000FF; // red, as the settings file keeps colours (BGR)
    t->session.scheme.startColour = 0xFF0000; // blue
    auto w = open();
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_NE(designed, QColor(255, 0, 0));
    const QList<QLabel *> labels = w->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(OptionsTest, RightsDecideTheButtonsAndAreCheckedWhenTheyRun)
{
    // Rights 2 enable save but not choosing or clearing the logo; close is enabled whatever the
    // rights.
    becomeUser({{"sys_option", 2}});
    auto w = open();
    EXPECT_TRUE(w->saveButton->isEnabled());
    EXPECT_FALSE(w->chooseButton->isEnabled());
    EXPECT_FALSE(w->clearButton->isEnabled());
    EXPECT_TRUE(w->closeButton->isEnabled());
    t->session.helper->writeSetting("Option", "LogoTruong", "/old/logo.bmp");
    w->load();
    // Calling clearLogo directly still checks the rights: it is refused with a message and the
    // path stays.
    w->clearLogo();
    EXPECT_EQ(t->messages->last(), "Bạn không có quyền sử dụng chức năng này");
    EXPECT_EQ(w->logoPath(), "/old/logo.bmp");

    // With no rights rows, load disables save, and calling save directly still stores nothing.
    t->exec("DELETE FROM udeRights");
    w->load();
    EXPECT_FALSE(w->saveButton->isEnabled());
    w->placeDate->setText("Khác");
    w->save();
    EXPECT_NE(configGet("cuoibc"), "Khác");
    EXPECT_TRUE(w->closeButton->isEnabled());
}

} // namespace qlts::test
