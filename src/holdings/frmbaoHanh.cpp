/*
 * Shows one asset's facts and edits one repair record for it. vatTu must be called first: it fills
 * the asset labels and, given a positive repair id, loads that repair into the fields. save checks
 * the date, builds a record from the fields and stores it; the returned id replaces m_repairId, so
 * later saves carry it. The buttons act on their own, so saving leaves the dialog open.
 */
#include "frmbaoHanh.h"

#include "RepairStore.h"
#include "assets/AssetStore.h"
#include "assets/AssetWindows.h"
#include "data/ActivityLog.h"
#include "data/Lookups.h"
#include "grid/SheetData.h"
#include "grid/zxControls.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HelperService.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "shell/Rights.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qlts {

namespace {

Database &db()
{
    // Every read and write goes to the session's main database, which must be open.
    return *Session::current().db;
}

QString amountText(double amount)
{
    // Only whole numbers are shown, grouped by the session's money mask; e.g. 1500000.4 becomes
    // the text 1500000 before the mask is applied.
    return formatWithMask(QString::number(amount, 'f', 0), Session::current().formatTien);
}

} // namespace

frmbaoHanh::frmbaoHanh(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbaoHanh"));
    setWindowTitle(QStringLiteral("Bảo trì - sửa chữa tài sản"));
    auto *layout = new QVBoxLayout(this);

    m_heading = assetHeading();
    layout->addWidget(m_heading);

    auto *asset = new QFormLayout;
    auto label = [&](const QString &caption) {
        auto *l = new QLabel;
        asset->addRow(caption, l);
        return l;
    };
    m_code = label(QStringLiteral("Mã tài sản:"));
    m_purchased = label(QStringLiteral("Ngày nhập:"));
    m_serial = label(QStringLiteral("Số hiệu:"));
    m_supplier = label(QStringLiteral("Đơn vị cung cấp:"));
    m_holder = label(QStringLiteral("Đơn vị sử dụng:"));
    m_person = label(QStringLiteral("Cá nhân sử dụng:"));
    m_received = label(QStringLiteral("Tình trạng khi nhận thiết bị:"));
    layout->addLayout(asset);

    auto *section = new QLabel(QStringLiteral("<b>Thông tin bảo trì - sửa chữa</b>"));
    section->setObjectName(QStringLiteral("sectionBar"));
    section->setAutoFillBackground(true);
    section->setBackgroundRole(QPalette::Mid);
    section->setContentsMargins(4, 3, 4, 3);
    section->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(section);

    auto *repair = new QFormLayout;
    m_date = new zxLich;
    m_date->setObjectName(QStringLiteral("repairDate"));
    // A new repair defaults to today; vatTu replaces the date when it loads a stored repair.
    m_date->setDateText(formatDate(QDate::currentDate()));
    m_repairer = new QLineEdit;
    m_repairer->setObjectName(QStringLiteral("repairer"));
    m_before = new zxTxCombo;
    m_before->setObjectName(QStringLiteral("conditionBefore"));
    m_after = new zxTxCombo;
    m_after->setObjectName(QStringLiteral("conditionAfter"));
    // Both condition lists hold the same criteria items, keyed by code, which selectCondition and
    // conditionOf go by.
    for (const ListItem &item : criteriaItems(QStringLiteral("TT"))) {
        m_before->addItem(item.text, -1, false, -1, item.key);
        m_after->addItem(item.text, -1, false, -1, item.key);
    }
    m_amount = new zxSText;
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setAlignment(Qt::AlignRight);
    // Digits only; the groups of the mask are shown when the box is left.
    m_amount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), m_amount));
    // The text is parsed and formatted again on leaving, so spaces typed or left by the mask do
    // not change the amount.
    connect(m_amount, &QLineEdit::editingFinished, this,
            [this] { m_amount->setText(amountText(parseNumber(m_amount->text()))); });
    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("reason"));
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("note"));
    repair->addRow(QStringLiteral("Ngày sửa chữa:"), m_date);
    repair->addRow(QStringLiteral("Đơn vị sửa chữa:"), m_repairer);
    repair->addRow(QStringLiteral("Tình trạng trước khi sửa:"), m_before);
    repair->addRow(QStringLiteral("Tình trạng sau khi sửa:"), m_after);
    repair->addRow(QStringLiteral("Giá tiền sửa chữa:"), m_amount);
    repair->addRow(QStringLiteral("Lý do:"), m_reason);
    repair->addRow(QStringLiteral("Ghi chú:"), m_note);
    layout->addLayout(repair);

    auto *buttons = new QDialogButtonBox;
    m_save = buttons->addButton(QStringLiteral("Lưu"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("save"));
    // Tagged with the edit right so that applyRights below can hold back saving from users without
    // it.
    m_save->setProperty(ItemRightProperty, int(RightEdit));
    m_close = buttons->addButton(QStringLiteral("Đóng"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("close"));
    // The buttons act themselves: the box's accept and reject would close the dialog on "Lưu".
    connect(m_save, &QPushButton::clicked, this, [this] {
        logButton(m_save);
        save();
    });
    connect(m_close, &QPushButton::clicked, this, [this] {
        logButton(m_close);
        close();
    });
    layout->addWidget(buttons);
    applyRights(this, QStringLiteral("sys_bh"));
    resize(520, 520);
}

void frmbaoHanh::logButton(const QPushButton *button)
{
    writeLog(HelperService::toDisplayText(windowTitle()) + QStringLiteral(" -> ") + button->text());
}

void frmbaoHanh::selectCondition(zxTxCombo &list, const QString &code)
{
    // Codes match ignoring case; an unknown code leaves the list's current selection as it was.
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.itemKey(i).compare(code, Qt::CaseInsensitive) == 0) {
            list.setListIndex(i);
            return;
        }
    }
}

QString frmbaoHanh::conditionOf(const zxTxCombo &list)
{
    // No selection gives an empty code, which save then stores.
    const int i = list.listIndex();
    return i >= 0 ? list.itemKey(i) : QString();
}

void frmbaoHanh::vatTu(const QString &asset, const QString &holder, const QString &person, const QString &condition,
                       int holderKind, qint64 voucherId, qint64 repairId)
{
    m_asset = asset;
    m_voucherId = voucherId;
    m_personCode = person;
    m_code->setText(asset);
    if (const std::optional<AssetFacts> found = shownAssetFacts(asset)) {
        m_heading->setText(found->name.toUpper());
        m_serial->setText(found->serial);
        m_purchased->setText(formatDate(found->bought));
        m_supplier->setText(found->supplier);
    }
    // A repair in the store names no holder: the register hands over unit 0 and person "0".
    const bool inStore = holder.isEmpty() || holder == QLatin1String("0");
    m_holder->setText(inStore ? QString() : holderText(holderKind, holder));
    m_person->setText(inStore ? QString() : holderPersonName(holderKind, person));
    m_received->setText(criteriaName(condition));
    // Without a positive repair id the dialog starts a new repair; a missing record likewise
    // leaves the fields and m_repairId as they are.
    if (repairId <= 0)
        return;
    auto stored = repairById(db(), repairId);
    if (!stored) {
        showReadError(stored.error());
        return;
    }
    if (!stored.value())
        return;
    const RepairRecord &r = *stored.value();
    m_repairId = r.id;
    // The stored repair's voucher id replaces the one passed in.
    m_voucherId = r.voucherId;
    m_date->setDateText(formatDate(r.date));
    m_reason->setText(r.reason);
    m_repairer->setText(r.repairer);
    selectCondition(*m_before, r.conditionBefore);
    selectCondition(*m_after, r.conditionAfter);
    m_amount->setText(amountText(r.amount));
    m_note->setText(r.note);
}

void frmbaoHanh::save()
{
    const QDate date = m_date->date();
    // An invalid date stops the save before any record is built.
    if (!date.isValid()) {
        showError(QStringLiteral("Không có ngày sửa chữa - bảo trì"));
        return;
    }
    RepairRecord r;
    r.id = m_repairId;
    r.voucherId = m_voucherId;
    r.asset = m_asset;
    r.date = date;
    r.reason = m_reason->text();
    r.repairer = m_repairer->text();
    r.conditionBefore = conditionOf(*m_before);
    r.conditionAfter = conditionOf(*m_after);
    r.amount = parseNumber(m_amount->text());
    r.note = m_note->text();
    auto stored = saveRepair(db(), r);
    if (!succeeded(stored, QStringLiteral("update")))
        return;
    // Later saves carry the id returned by the store.
    m_repairId = stored.value();
}

} // namespace qlts
