/*
 * Works out depreciation figures for one asset without saving anything. vatTu looks the asset up
 * and keeps its cost and a start date chosen by the khauhao setting, and both buttons compute from
 * those. tinhKhauHao fills the monthly and yearly rate boxes from the months between that start
 * and the end-of-life date. tinhCon uses whatever rate the monthly box holds to work out the value
 * left at the calculation date. Both do nothing until vatTu has found an asset whose cost is above
 * zero.
 */
#include "kybTinhKhauHao.h"

#include "AssetWindows.h"
#include "Depreciation.h"
#include "data/ConfigStore.h"
#include "grid/SheetData.h"
#include "grid/zxControls.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/HelperService.h"
#include "shell/ButtonLog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlts {

namespace {
QLabel *valueLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    // Values can be selected with the mouse, so they can be copied out of the dialog.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

kybTinhKhauHao::kybTinhKhauHao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kybTinhKhauHao"));
    setWindowTitle(QStringLiteral("Tính khấu hao"));
    auto *layout = new QVBoxLayout(this);

    m_heading = valueLabel(QStringLiteral("heading"));
    QFont big = m_heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_heading->setFont(big);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);

    auto *info = new QFormLayout;
    m_code = valueLabel(QStringLiteral("code"));
    m_supplier = valueLabel(QStringLiteral("supplier"));
    m_serial = valueLabel(QStringLiteral("serial"));
    m_start = valueLabel(QStringLiteral("start"));
    m_startCaption = new QLabel(QStringLiteral("Ngày mua:"));
    info->addRow(QStringLiteral("Mã tài sản:"), m_code);
    info->addRow(QStringLiteral("Đơn vị cung cấp:"), m_supplier);
    info->addRow(QStringLiteral("Số hiệu:"), m_serial);
    info->addRow(m_startCaption, m_start);
    layout->addLayout(info);

    auto *rates = new QGroupBox;
    auto *rateForm = new QFormLayout(rates);
    // Fills the member pointers passed by reference, so each rate box and the amount label beside
    // it are created and stored together. The amount label takes the remaining width.
    auto boxWithAmount = [&](QLineEdit *&box, QLabel *&amount, const QString &name) {
        auto *row = new QHBoxLayout;
        box = new QLineEdit;
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(90);
        amount = valueLabel(name + QStringLiteral("Amount"));
        row->addWidget(box);
        row->addWidget(amount, 1);
        return row;
    };
    rateForm->addRow(QStringLiteral("% Khấu hao theo tháng:"),
                     boxWithAmount(m_monthly, m_monthlyAmount, QStringLiteral("monthly")));
    rateForm->addRow(QStringLiteral("% Khấu hao theo năm:"),
                     boxWithAmount(m_yearly, m_yearlyAmount, QStringLiteral("yearly")));
    m_endOfLife = new zxLich;
    m_endOfLife->setObjectName(QStringLiteral("endOfLife"));
    rateForm->addRow(QStringLiteral("Ngày hết hạn sử dụng:"), m_endOfLife);
    auto *computeRates = new QPushButton(QStringLiteral("Tính khấu hao"));
    computeRates->setObjectName(QStringLiteral("tinhKhauHao"));
    rateForm->addRow(QString(), computeRates);
    layout->addWidget(rates);

    auto *rest = new QGroupBox;
    auto *restForm = new QFormLayout(rest);
    m_cost = valueLabel(QStringLiteral("cost"));
    restForm->addRow(QStringLiteral("Giá gốc:"), m_cost);
    m_calcDate = new zxLich;
    m_calcDate->setObjectName(QStringLiteral("calculationDate"));
    restForm->addRow(QStringLiteral("Ngày tính:"), m_calcDate);
    auto *computeRest = new QPushButton(QStringLiteral("Tính còn lại"));
    computeRest->setObjectName(QStringLiteral("tinhCon"));
    restForm->addRow(QString(), computeRest);
    m_remaining = valueLabel(QStringLiteral("remaining"));
    restForm->addRow(QStringLiteral("Giá trị còn lại:"), m_remaining);
    layout->addWidget(rest);

    auto *done = new QPushButton(QStringLiteral("Xong"));
    done->setObjectName(QStringLiteral("xong"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    layout->addLayout(buttons);

    logButtonClicks(this, {computeRates, computeRest, done});
    connect(computeRates, &QPushButton::clicked, this, &kybTinhKhauHao::tinhKhauHao);
    connect(computeRest, &QPushButton::clicked, this, &kybTinhKhauHao::tinhCon);
    connect(done, &QPushButton::clicked, this, &QDialog::close);

    // Both date boxes start at today, so computing straight away measures from the start date to
    // today.
    const QString today = HelperService::formatDate(QDate::currentDate());
    m_endOfLife->setDateText(today);
    m_calcDate->setDateText(today);
}

QString kybTinhKhauHao::percentText(double value)
{
    // The value is rounded to two decimals before the mask is applied, and that rounded text is
    // what the amount calculations read back.
    return formatWithMask(QString::number(value, 'f', 2), QStringLiteral("### ##0.00"));
}

QString kybTinhKhauHao::amountText(double amount)
{
    return QStringLiteral("~ ") + formatAmount(amount) + QStringLiteral("Đ");
}

void kybTinhKhauHao::vatTu(const QString &code)
{
    m_assetCode = code;
    m_code->setText(code);
    // Lookup state is reset before the lookup, so a code that is not found leaves both
    // calculations doing nothing rather than working on the previous asset.
    m_found = false;
    m_costValue = 0;
    m_startDate = {};
    const std::optional<AssetFacts> asset = shownAssetFacts(code);
    if (!asset)
        return;
    m_found = true;
    m_costValue = asset->cost;
    m_heading->setText(asset->name.toUpper());
    m_serial->setText(asset->serial);
    m_supplier->setText(asset->supplier);
    // A khauhao setting of 0, also used when it is unset, measures from the purchase date, and any
    // other value switches the caption and date to the in-use date. The start date for
    // calculations comes from depreciationStart with the same setting.
    const QString setting = configGet(QStringLiteral("khauhao"), QStringLiteral("0"));
    const bool byInUse = setting != QLatin1String("0");
    m_startCaption->setText(byInUse ? QStringLiteral("Ngày sử dụng:") : QStringLiteral("Ngày mua:"));
    m_start->setText(HelperService::formatDate(byInUse ? asset->inUse : asset->bought));
    m_startDate = depreciationStart(asset->bought, asset->inUse, setting);
}

void kybTinhKhauHao::tinhKhauHao()
{
    // The negated comparison also turns away a cost that is not a number.
    if (!m_found || !(m_costValue > 0))
        return;
    const QDate end = parseDate(m_endOfLife->dateText());
    // An invalid start date counts as 0 months, which gives 0 % rates instead of a division by
    // zero.
    const int months = m_startDate.isValid() ? monthCount(m_startDate, end) : 0;
    // For example, 60 months give 100/60, shown as 1.67 %, and a yearly rate of 1200/60 = 20.00 %.
    m_monthly->setText(percentText(months != 0 ? 100.0 / months : 0));
    // Amounts use the box text after rounding, so a cost of 12 000 000 at 1.67 % gives 200 400 a
    // month, not 200 000.
    m_monthlyAmount->setText(amountText(m_costValue * parseNumber(m_monthly->text()) / 100));
    m_yearly->setText(percentText(months != 0 ? 1200.0 / months : 0));
    m_yearlyAmount->setText(amountText(m_costValue * parseNumber(m_yearly->text()) / 100));
}

void kybTinhKhauHao::tinhCon()
{
    if (!m_found || !(m_costValue > 0))
        return;
    m_cost->setText(formatAmount(m_costValue) + QStringLiteral("Đ"));
    const QDate on = parseDate(m_calcDate->dateText());
    // Months are counted from the start date to the calculation date, or 0 when there is no valid
    // start.
    const int months = m_startDate.isValid() ? monthCount(m_startDate, on) : 0;
    // Uses the monthly box as it stands, whether tinhKhauHao filled it or it was typed; the yearly
    // box plays no part.
    const double monthlyAmount = m_costValue * parseNumber(m_monthly->text()) / 100;
    // For example, 12 000 000 less 24 months at 200 400 leaves 7 190 400, which then passes
    // through remainingShown before display.
    m_remaining->setText(amountText(remainingShown(m_costValue - months * monthlyAmount)));
}

} // namespace qlts
