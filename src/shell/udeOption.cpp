/*
 * System options dialog: report headings, depreciation basis, the place-and-date line printed at
 * the end of reports, the school logo, the backup folder and the names of the two training
 * databases. The constructor builds the widgets, then load reads the shared configuration store
 * and the helper's local settings and applies the user's rights. save writes values back in a
 * fixed order, stopping at the first config write that fails, and afterwards asks the main window,
 * if it provides the hook, to reload the training trees. Logo and save actions check the rights
 * stored by load.
 */
#include "udeOption.h"

#include "ButtonLog.h"
#include "ColourScheme.h"
#include "CommandCenter.h"
#include "Rights.h"
#include "data/ConfigStore.h"
#include "data/WearStore.h"
#include "platform/Access.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "reports/rptTemplate.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Section of the helper's local settings; the login dialog uses "Options" instead.
const QString Option = QStringLiteral("Option");

// Flags are stored as "1" or "0".
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The shared place-and-date line; read from the store when the main window has not loaded it.
QString sharedLine()
{
    // The line is cached in the session, so the first read from the store is kept for later calls.
    QString &line = Session::current().cuoibc;
    if (line.isEmpty())
        line = configGet(QStringLiteral("cuoibc"), udeOption::defaultPlaceDateLine());
    return line;
}

QPushButton *button(const QString &caption, const QString &tip, int itemRight = -1)
{
    // The buttons have no parent until a layout adopts them.
    auto *b = new QPushButton(caption);
    b->setToolTip(tip);
    if (itemRight >= 0)
        b->setProperty(ItemRightProperty, itemRight);
    return b;
}

} // namespace

QString udeOption::defaultPlaceDateLine()
{
    return QStringLiteral("Đà Nẵng, ngày     tháng    năm");
}

QString udeOption::placeDateLine(const QString &shared, const QDate &date)
{
    // Keeps the text up to and including the first comma, e.g. "Town, ngày ..." keeps "Town,";
    // without a comma the place is empty and the result starts with a space.
    const int comma = shared.indexOf(QLatin1Char(','));
    const QString place = comma < 0 ? QString() : shared.left(comma + 1);
    // An invalid date yields dotted blanks for the user to fill in by hand.
    if (!date.isValid())
        return place + QStringLiteral(" ngày ... tháng ... năm 20...");
    // Day and month are two digits, so day 5 of month 3 gives " ngày 05 tháng 03 năm " followed by
    // the four-digit year.
    return place + QStringLiteral(" ngày ") + date.toString(QStringLiteral("dd")) + QStringLiteral(" tháng ")
        + date.toString(QStringLiteral("MM")) + QStringLiteral(" năm ") + date.toString(QStringLiteral("yyyy"));
}

udeOption::udeOption(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tùy chọn hệ thống"));
    // load relies on the widgets that build creates, so the order matters.
    build();
    load();
}

void udeOption::build()
{
    auto *grid = new QGridLayout(this);
    int row = 0;

    // The school's names printed at the head of every report.
    auto *school = new QGroupBox(QStringLiteral("Đơn vị"));
    auto *schoolGrid = new QGridLayout(school);
    superiorName = new QLineEdit;
    superiorName->setToolTip(QStringLiteral("Cơ quan chủ quản, in ở dòng đầu của báo cáo"));
    unitName = new QLineEdit;
    unitName->setToolTip(QStringLiteral("Tên đơn vị, in dưới cơ quan chủ quản"));
    unitAddress = new QLineEdit;
    unitAddress->setToolTip(QStringLiteral("Địa chỉ của đơn vị"));
    schoolGrid->addWidget(new QLabel(QStringLiteral("Cơ quan chủ quản:")), 0, 0);
    schoolGrid->addWidget(superiorName, 0, 1);
    schoolGrid->addWidget(new QLabel(QStringLiteral("Tên đơn vị:")), 1, 0);
    schoolGrid->addWidget(unitName, 1, 1);
    schoolGrid->addWidget(new QLabel(QStringLiteral("Địa chỉ:")), 2, 0);
    schoolGrid->addWidget(unitAddress, 2, 1);
    grid->addWidget(school, row++, 0, 1, 3);

    byPurchase = new QRadioButton(QStringLiteral("Ngày mua"));
    byUse = new QRadioButton(QStringLiteral("Ngày sử dụng"));
    auto *basis = new QHBoxLayout;
    basis->addWidget(byPurchase);
    basis->addWidget(byUse);
    basis->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Khấu hao theo:")), row, 0);
    // The two radio buttons share a parent and are therefore exclusive.
    grid->addLayout(basis, row++, 1, 1, 2);
    fullFirstYear = new QCheckBox(QStringLiteral("Hao mòn tính cả năm ngay năm đầu"));
    fullFirstYear->setToolTip(QStringLiteral(
        "Khóa sổ hao mòn năm: tài sản đưa vào sử dụng trong năm được tính hao mòn cả năm ngay năm đó; bỏ chọn "
        "để bắt đầu tính từ năm sau"));
    grid->addWidget(fullFirstYear, row++, 1, 1, 2);

    placeDate = new QLineEdit;
    grid->addWidget(new QLabel(QStringLiteral("Cuối báo cáo:")), row, 0);
    grid->addWidget(placeDate, row++, 1, 1, 2);
    systemDate = new QCheckBox(QStringLiteral("Lấy ngày hệ thống"));
    grid->addWidget(systemDate, row++, 1, 1, 2);
    // clicked fires only on user action, so setChecked in load does not rewrite the line.
    connect(systemDate, &QCheckBox::clicked, this, &udeOption::systemDateToggled);

    auto *logoFrame = new QGroupBox(QStringLiteral("Hình logo"));
    auto *logoRow = new QHBoxLayout(logoFrame);
    logo = new QLabel;
    logo->setFixedSize(100, 100);
    logo->setFrameShape(QFrame::StyledPanel);
    logo->setAlignment(Qt::AlignCenter);
    // Both logo buttons need the delete right, the same right chooseLogo and clearLogo check.
    chooseButton = button(QStringLiteral("Chọn"), QStringLiteral("Chọn ảnh Logo 100x100 px"), RightDelete);
    clearButton = button(QStringLiteral("Xoá"), QStringLiteral("Xóa ảnh Logo"), RightDelete);
    printLogo = new QCheckBox(QStringLiteral("In logo"));
    auto *logoButtons = new QVBoxLayout;
    logoButtons->addWidget(chooseButton);
    logoButtons->addWidget(clearButton);
    logoButtons->addWidget(printLogo);
    logoButtons->addStretch(1);
    logoRow->addWidget(logo);
    logoRow->addLayout(logoButtons);
    grid->addWidget(logoFrame, row++, 0, 1, 3);

    backupFolder = new QLineEdit;
    browseButton = button(QStringLiteral("..."), QStringLiteral("Chọn thư mục"));
    grid->addWidget(new QLabel(QStringLiteral("Thư mục sao lưu")), row, 0);
    grid->addWidget(backupFolder, row, 1);
    grid->addWidget(browseButton, row++, 2);
    autoBackup = new QCheckBox(QStringLiteral("Tự động sao lưu"));
    grid->addWidget(autoBackup, row++, 1, 1, 2);

    nienCheBox = new QCheckBox(QStringLiteral("Kết nối Velmo (Niên chế)"));
    nienCheName = new QLineEdit;
    nienCheName->setToolTip(QStringLiteral("Tên Cơ sở dữ liệu của phần mềm quản lý đào tạo hệ Niên chế Velmo"));
    tinChiBox = new QCheckBox(QStringLiteral("Kết nối VelmoPlus (Tín chỉ)"));
    tinChiName = new QLineEdit;
    tinChiName->setToolTip(QStringLiteral("Tên Cơ sở dữ liệu của phần mềm quản lý đào tạo hệ Tín chỉ VelmoPlus"));
    grid->addWidget(nienCheBox, row, 0);
    grid->addWidget(nienCheName, row++, 1, 1, 2);
    grid->addWidget(tinChiBox, row, 0);
    grid->addWidget(tinChiName, row++, 1, 1, 2);
    // A training database name can be edited only while its box is ticked.
    connect(nienCheBox, &QCheckBox::toggled, nienCheName, &QWidget::setEnabled);
    connect(tinChiBox, &QCheckBox::toggled, tinChiName, &QWidget::setEnabled);

    saveButton = button(QStringLiteral("&Lưu"), QStringLiteral("Lưu định dạng"), RightEdit);
    closeButton = button(QStringLiteral("&Xong"), QStringLiteral("Đóng cửa sổ"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    grid->addLayout(buttons, row++, 0, 1, 3);

    // These five buttons' clicks are recorded by logButtonClicks.
    logButtonClicks(this, {chooseButton, clearButton, browseButton, saveButton, closeButton});
    connect(saveButton, &QPushButton::clicked, this, &udeOption::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(chooseButton, &QPushButton::clicked, this, &udeOption::pickLogo);
    connect(clearButton, &QPushButton::clicked, this, &udeOption::clearLogo);
    connect(browseButton, &QPushButton::clicked, this, &udeOption::browseFolder);
}

void udeOption::load()
{
    HelperService &helper = *Session::current().helper;
    // khauhao "1" means depreciation by date of use; anything else, including missing, means by
    // purchase date.
    const bool byUseDate = configGet(QStringLiteral("khauhao"), QStringLiteral("0")) == QLatin1String("1");
    byUse->setChecked(byUseDate);
    byPurchase->setChecked(!byUseDate);
    // Missing defaults to on; only a stored "0", ignoring spaces, turns it off.
    fullFirstYear->setChecked(configGet(QLatin1String(FullFirstYearKey), QStringLiteral("1")).trimmed()
                              != QLatin1String("0"));

    const bool withDate = configGet(QStringLiteral("cuoibcHT")) == QLatin1String("1");
    systemDate->setChecked(withDate);
    // With the system date on, the field shows the generated line built from the shared line and
    // `today` instead of the stored text.
    placeDate->setText(withDate ? placeDateLine(sharedLine(), today)
                                : configGet(QStringLiteral("cuoibc"), defaultPlaceDateLine()));

    // Logo path and backup settings live in the helper's local settings, not in the shared config
    // store.
    m_logoPath = helper.readSetting(Option, QStringLiteral("LogoTruong"));
    showLogo();
    backupFolder->setText(helper.readSetting(Option, QStringLiteral("pathbackup")));
    autoBackup->setChecked(helper.readSetting(Option, QStringLiteral("pathbackupAuto"), QStringLiteral("0"))
                           == QLatin1String("1"));
    printLogo->setChecked(configGet(QStringLiteral("inlogo")) == QLatin1String("1"));

    superiorName->setText(configGet(QLatin1String(ReportContext::kSuperiorKey)));
    unitName->setText(configGet(QLatin1String(ReportContext::kUnitKey)));
    unitAddress->setText(configGet(QLatin1String(ReportContext::kAddressKey)));

    // An empty stored name means that training database is not connected, so its box starts
    // unticked and its field disabled.
    const QString nienChe = configGet(trainingDatabaseKey(false));
    const QString tinChi = configGet(trainingDatabaseKey(true));
    nienCheBox->setChecked(!nienChe.isEmpty());
    nienCheName->setText(nienChe);
    nienCheName->setEnabled(!nienChe.isEmpty());
    tinChiBox->setChecked(!tinChi.isEmpty());
    tinChiName->setText(tinChi);
    tinChiName->setEnabled(!tinChi.isEmpty());

    // Rights are read once here and kept for the later checks.
    m_rights = applyRights(this, QString::fromLatin1(MenuKey));
    applyColourScheme(this);
}

void udeOption::systemDateToggled(bool on)
{
    placeDate->setText(placeDateLine(sharedLine(), on ? today : QDate()));
    // The session line changes at once, before save is pressed.
    Session::current().cuoibc = placeDate->text();
}

void udeOption::showLogo()
{
    logo->clear();
    // A path to a missing file leaves the label empty.
    if (!m_logoPath.isEmpty() && HelperService::fileExists(m_logoPath))
        logo->setPixmap(QPixmap(m_logoPath).scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void udeOption::pickLogo()
{
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Chọn Logo"), Session::current().programFolder,
                                     QStringLiteral("Picture (*.gif *.bmp *.jpg)"));
    if (!file.isEmpty())
        chooseLogo(file);
}

void udeOption::chooseLogo(const QString &file)
{
    // Without the right, or if the file is missing, the current logo stays unchanged.
    if (!checkRights(m_rights, RightDelete) || !HelperService::fileExists(file))
        return;
    m_logoPath = file;
    showLogo();
}

void udeOption::clearLogo()
{
    if (!checkRights(m_rights, RightDelete))
        return;
    // Only the field is cleared; the stored path changes when save runs.
    m_logoPath.clear();
    logo->clear();
}

void udeOption::browseFolder()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Chọn thư mục"), backupFolder->text());
    // Stored with the platform's own separators.
    if (!dir.isEmpty())
        backupFolder->setText(QDir::toNativeSeparators(dir));
}

void udeOption::save()
{
    if (!checkRights(m_rights, RightEdit))
        return;
    Session &session = Session::current();
    HelperService &helper = *session.helper;
    // The first write that fails is shown and ends the save.
    const auto store = [](const QString &key, const QString &value) {
        // succeeded labels any error "configSet"; a false result ends save.
        return succeeded(configSet(key, value), QStringLiteral("configSet"));
    };
    if (!store(QStringLiteral("cuoibc"), placeDate->text()))
        return;
    // Re-read from the store so the session holds what was actually saved.
    session.cuoibc = configGet(QStringLiteral("cuoibc"), defaultPlaceDateLine());
    if (!store(QStringLiteral("cuoibcHT"), flag(systemDate->isChecked())))
        return;
    // The helper writes are not checked, so they never stop the save.
    helper.writeSetting(Option, QStringLiteral("pathbackup"), backupFolder->text().trimmed());
    helper.writeSetting(Option, QStringLiteral("pathbackupAuto"), flag(autoBackup->isChecked()));
    if (!store(QStringLiteral("inlogo"), flag(printLogo->isChecked())))
        return;
    if (!store(QLatin1String(FullFirstYearKey), flag(fullFirstYear->isChecked())))
        return;
    if (!store(QLatin1String(ReportContext::kSuperiorKey), superiorName->text().trimmed()))
        return;
    if (!store(QLatin1String(ReportContext::kUnitKey), unitName->text().trimmed()))
        return;
    if (!store(QLatin1String(ReportContext::kAddressKey), unitAddress->text().trimmed()))
        return;
    // An unticked box stores an empty name, which load then reads as not connected.
    if (!store(trainingDatabaseKey(false), nienCheBox->isChecked() ? nienCheName->text().trimmed() : QString()))
        return;
    if (!store(trainingDatabaseKey(true), tinChiBox->isChecked() ? tinChiName->text().trimmed() : QString()))
        return;
    // Runs only after both training database names are stored, so the reload sees the new names;
    // it is skipped when there is no CommandCenter or no hook.
    if (CommandCenter *center = CommandCenter::instance(); center && center->host().loadDaotao)
        center->host().loadDaotao();
    // The logo path is written only if every config write before it succeeded.
    helper.writeSetting(Option, QStringLiteral("LogoTruong"), m_logoPath);
    // "0" is stored for purchase date and "1" for date of use, matching how load reads it.
    store(QStringLiteral("khauhao"), byPurchase->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
}

} // namespace qlts
