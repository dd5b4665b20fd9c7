#include "frmCapPhat.h"

#include "assets/Depreciation.h"
#include "data/ActivityLog.h"
#include "data/Lookups.h"
#include "grid/SheetData.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/MessageService.h"
#include "platform/Session.h"
#include "reports/zxPrev.h"
#include "reports/zxRptOption.h"
#include "shell/ButtonLog.h"
#include "shell/CommandCenter.h"
#include "shell/Rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlts {

namespace {

constexpr int EditableBack = 7593215;

// One column a line. The unit of measure is shown, not chosen: the register decides it.
// clang-format off
const ColumnSpec Columns[] = {
    {.key = "tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 30},
    {.key = "MaVt", .caption = "Mã ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 80},
    {.key = "TenVT", .caption = "Tên tài sản", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 220},
    {.key = "DVT", .caption = "ĐVT", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 50},
    {.key = "SoLuong", .caption = "Số lượng", .type = SheetType::Number, .align = SheetAlign::Right, .width = 65, .masked = true, .back = EditableBack},
    {.key = "ConLai", .caption = "% Còn lại", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 65, .masked = true},
    {.key = "GiatriConLai", .caption = "Giá trị còn lại", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 100, .masked = true},
    {.key = "TinhTrang", .caption = "Tình trạng", .type = SheetType::List, .align = SheetAlign::Center, .width = 90, .back = EditableBack},
    {.key = "MucDich", .caption = "Mục đích", .type = SheetType::Text, .align = SheetAlign::Left, .width = 120, .back = EditableBack},
    {.key = "Ghichu", .caption = "Ghi chú", .type = SheetType::Text, .align = SheetAlign::Left, .width = 120, .back = EditableBack},
};
// clang-format on

const QString AllocationHeading = QStringLiteral("THÔNG TIN CẤP PHÁT THIẾT BỊ");
const QString RecallHeading = QStringLiteral("THÔNG TIN THU HỒI THIẾT BỊ");

QString optionalText(const std::optional<double> &value)
{
    return value ? numberText(*value) : QString();
}

std::optional<double> optionalValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return parseNumber(text);
}

Database *database()
{
    auto db = mainDatabase();
    if (!db) {
        showError(db.error().line(QStringLiteral("getrecord")));
        return nullptr;
    }
    return db.value();
}

// The value of a result, or the error shown and nothing.
template <typename T> std::optional<T> shown(const Result<T> &result)
{
    if (!result) {
        showReadError(result.error());
        return std::nullopt;
    }
    return result.value();
}

} // namespace

frmCapPhat::frmCapPhat(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCapPhat"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    QFont big = m_heading->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    m_heading->setFont(big);
    m_heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_heading);
    buildHead();
    buildGrid();
    buildButtons();
    buildCategoryTree();
    resize(1000, 600);
    setLoaiCapPhat(true);
    newVoucher();
}

frmCapPhat::~frmCapPhat() = default;

// ---- set-up -------------------------------------------------------------------------------------

void frmCapPhat::buildHead()
{
    auto *form = new QGridLayout;
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(form);
    const auto label = [&](const QString &text, int row, int col, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        form->addWidget(l, row, col);
        return l;
    };
    m_number = new zxSText(this);
    m_number->setObjectName(QStringLiteral("numberBox"));
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    m_number->setToolTip(QStringLiteral("Số chứng từ ~Tự động tăng dần"));
    m_series = new zxSText(this);
    m_series->setObjectName(QStringLiteral("seriesBox"));
    m_series->setToolTip(QStringLiteral("Chuỗi đằng sau số chứng từ ~Chuỗi Cố định"));
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(new QLabel(QStringLiteral("/"), this));
    numberRow->addWidget(m_series, 2);
    label(QStringLiteral("Số CT:"), 0, 0, m_number);
    form->addLayout(numberRow, 0, 1);

    m_date = new zxLich(this);
    m_date->setObjectName(QStringLiteral("dateBox"));
    label(QStringLiteral("Ngày CT:"), 0, 2, m_date->editor());
    form->addWidget(m_date, 0, 3);

    m_unit = new QLineEdit(this);
    m_unit->setObjectName(QStringLiteral("unitBox"));
    m_unit->setReadOnly(true);
    label(QStringLiteral("Đơn vị:"), 1, 0, m_unit);
    form->addWidget(m_unit, 1, 1, 1, 3);

    m_person = new QLineEdit(this);
    m_person->setObjectName(QStringLiteral("personBox"));
    m_person->setReadOnly(true);
    m_personLabel = label(QStringLiteral("Cá nhân:"), 2, 0, m_person);
    form->addWidget(m_person, 2, 1, 1, 3);

    m_group = new QLineEdit(this);
    m_group->setObjectName(QStringLiteral("groupBox"));
    m_group->setReadOnly(true);
    m_groupButton = new QToolButton(this);
    m_groupButton->setObjectName(QStringLiteral("groupButton"));
    m_groupButton->setArrowType(Qt::DownArrow);
    connect(m_groupButton, &QToolButton::clicked, this, &frmCapPhat::showCategoryTree);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(m_group, 1);
    groupRow->addWidget(m_groupButton);
    label(QStringLiteral("Nhóm VT:"), 3, 0, m_group);
    form->addLayout(groupRow, 3, 1, 1, 3);

    m_picker = new zxTxCombo(this);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setEditable(true);
    m_picker->setInsertPolicy(QComboBox::NoInsert);
    m_picker->setMaxVisibleItems(20);
    m_picker->installEventFilter(this);
    m_picker->lineEdit()->installEventFilter(this);
    m_add = new QPushButton(QStringLiteral("Thêm"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setToolTip(QStringLiteral("Thêm vật tư"));
    m_add->setProperty(ItemRightProperty, int(RightEdit));
    connect(m_add, &QPushButton::clicked, this, &frmCapPhat::addLine);
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(m_picker, 1);
    pickRow->addWidget(m_add);
    label(QStringLiteral("Tên vật tư:"), 4, 0, m_picker);
    form->addLayout(pickRow, 4, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
}

void frmCapPhat::buildGrid()
{
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    auto *title = new QLabel(QStringLiteral("Danh sách thiết bị vật tư"), this);
    layout->addWidget(title);
    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->title = title->text();
    m_grid->setAllowUserAddRows(false);
    m_grid->setHeaderHeight(34);
    addColumns(*m_grid, Columns);
    layout->addWidget(m_grid, 1);
    m_conditions = new zxTxCombo(m_grid);
    m_conditions->hide();
    connectOutsideEditors(*m_grid, m_conditions, nullptr);
    connect(m_grid, &zxSheet::afterEdit, this, &frmCapPhat::onAfterEdit);
    connect(m_grid, &zxSheet::dropDown, this, &frmCapPhat::onDropDown);
    connect(m_grid, &zxSheet::cellChanged, this, [this] { m_dirty = true; });
    // Lines go through "Xóa", which asks and removes the stored line too.
    connect(
        m_grid, &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);

    auto *noteRow = new QHBoxLayout;
    m_note = new zxSText(this);
    m_note->setObjectName(QStringLiteral("noteBox"));
    auto *noteLabel = new QLabel(QStringLiteral("Ghi chú:"), this);
    noteLabel->setBuddy(m_note);
    noteRow->addWidget(noteLabel);
    noteRow->addWidget(m_note, 1);
    layout->addLayout(noteRow);
}

void frmCapPhat::buildButtons()
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    const struct {
        const char *caption;
        int rights;
        void (frmCapPhat::*work)();
    } buttons[] = {
        {"Mới", RightEdit, &frmCapPhat::startNewVoucher},
        {"Xóa", RightDelete, &frmCapPhat::deleteLine},
        {"Lưu", RightEdit, nullptr},
        {"In", RightPrint, &frmCapPhat::print},
        {"Đóng", 0, nullptr},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), this);
        if (b.rights)
            button->setProperty(ItemRightProperty, b.rights);
        m_buttons.append(button);
        row->addWidget(button);
    }
    // The log line comes before the button's own work.
    QList<QAbstractButton *> logged{m_add};
    for (QPushButton *b : m_buttons)
        logged.append(b);
    logButtonClicks(this, logged);
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (buttons[i].work)
            connect(m_buttons[i], &QPushButton::clicked, this, buttons[i].work);
    }
    connect(button(QStringLiteral("Lưu")), &QPushButton::clicked, this, [this] { save(); });
    connect(button(QStringLiteral("Đóng")), &QPushButton::clicked, this, &QWidget::close);
    qobject_cast<QVBoxLayout *>(layout())->addLayout(row);
}

QPushButton *frmCapPhat::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

void frmCapPhat::buildCategoryTree()
{
    m_tree = new zxTreeView(this);
    m_tree->setObjectName(QStringLiteral("categoryTree"));
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    m_tree->installEventFilter(this);
    QTreeWidgetItem *root = m_tree->addNode(nullptr, 0, QStringLiteral("0"), QStringLiteral("Kho thiết bị vật tư"));
    QFont bold(QStringLiteral("Tahoma"), 9);
    bold.setBold(true);
    root->setFont(0, bold);
    m_tree->addNode(root, 0, QStringLiteral("LO"), QStringLiteral("*Chưa phân loại"));
    for (const ListItem &c : criteriaItems(QStringLiteral("LO"))) {
        if (c.key.size() > 2)
            m_tree->addNode(root, 0, c.key, c.text);
    }
    m_tree->setNodeExpanded(root);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { chooseCategory(node); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *node) { chooseCategory(node); });
}

// ---- properties ---------------------------------------------------------------------------------

void frmCapPhat::setLoaiCapPhat(bool allocation)
{
    m_allocation = allocation;
    const QString heading = allocation ? AllocationHeading : RecallHeading;
    m_heading->setText(heading);
    setWindowTitle(heading);
    m_grid->layoutName = allocation ? QStringLiteral("udecapnhat1") : QStringLiteral("udecapnhat0");
    m_grid->reportName = heading;
    m_rights = applyRights(this, allocation ? QStringLiteral("sys_cap") : QStringLiteral("sys_th"));
    m_group->setEnabled(allocation);
    m_groupButton->setEnabled(allocation);
    m_picker->setToolTip(allocation ? QStringLiteral("Tên Vật tư | Mã VT | SL Tồn kho") : QString());
    // The picker offers what the new kind takes: a category's stock is chosen again, a holder's
    // assets are read at once.
    m_picker->clear();
    if (!allocation && (!m_unitCode.isEmpty() || !m_personCode.isEmpty()))
        fillRecallPicker();
}

void frmCapPhat::setCapChoDV(const QString &unit)
{
    m_unitCode = unit;
    showHolderTexts();
    afterHolderChange();
}

void frmCapPhat::capChoCN(const QString &unit, const QString &person)
{
    m_unitCode = unit;
    m_personCode = person;
    showHolderTexts();
    afterHolderChange();
}

void frmCapPhat::showHolderTexts()
{
    const int kind = holderKindOf(m_treeMode);
    const bool room = m_treeMode == TreeMode::Room;
    m_person->setVisible(!room);
    m_personLabel->setVisible(!room);
    if (kind < 0)
        return; // a tree without holders leaves the texts as they were
    m_unit->setText(holderText(kind, m_unitCode));
    m_person->setText(m_personCode.isEmpty() ? QString() : holderPersonName(kind, m_personCode));
}

void frmCapPhat::afterHolderChange()
{
    if (m_allocation)
        return;
    m_group->setEnabled(false);
    m_groupButton->setEnabled(false);
    fillRecallPicker();
}

void frmCapPhat::setDocPhieu(qint64 id)
{
    if (id <= 0)
        newVoucher();
    else
        openVoucher(id);
}

void frmCapPhat::applyProperties(const QVariantMap &p)
{
    if (p.contains(QStringLiteral("LoaiCapPhat")))
        setLoaiCapPhat(p.value(QStringLiteral("LoaiCapPhat")).toBool());
    if (p.contains(QStringLiteral("VsTreeMode")))
        m_treeMode = treeModeFromName(p.value(QStringLiteral("VsTreeMode")).toString());
    if (p.contains(QStringLiteral("DocPhieu")))
        setDocPhieu(p.value(QStringLiteral("DocPhieu")).toLongLong());
    if (p.contains(QStringLiteral("CapChoDV")))
        setCapChoDV(p.value(QStringLiteral("CapChoDV")).toString());
    if (p.contains(QStringLiteral("CapChoCN"))) {
        const QStringList holder = p.value(QStringLiteral("CapChoCN")).toStringList();
        capChoCN(holder.value(0), holder.value(1));
    }
}

bool frmCapPhat::takeProperties(const QVariantMap &properties)
{
    if (!settle())
        return false;
    // A voucher kind or a holder the window did not show before starts from a clean window.
    if (!properties.contains(QStringLiteral("DocPhieu")))
        newVoucher();
    applyProperties(properties);
    return true;
}

bool frmCapPhat::settle()
{
    if (!m_dirty)
        return true;
    switch (askToSaveOrCancel(true)) {
    case AnswerYes:
        return save();
    case AnswerNo:
        m_dirty = false;
        return true;
    default:
        return false;
    }
}

void frmCapPhat::closeEvent(QCloseEvent *event)
{
    if (!settle()) {
        event->ignore();
        return;
    }
    writeLog(windowTitle() + QStringLiteral(" -> Đóng cửa sổ"));
    event->accept();
}

// ---- the category tree and the pickers ------------------------------------------------------------

void frmCapPhat::showCategoryTree()
{
    const QPoint below = m_group->mapTo(this, QPoint(0, m_group->height()));
    m_tree->setGeometry(below.x(), below.y(), m_group->width() + m_groupButton->width(), 260);
    m_tree->show();
    m_tree->raise();
    m_tree->setFocus();
}

void frmCapPhat::chooseCategory(QTreeWidgetItem *node)
{
    if (!node || zxTreeView::nodeKey(node) == QLatin1String("0"))
        return;
    m_group->setText(zxTreeView::nodeText(node));
    m_categoryCode = zxTreeView::nodeKey(node);
    m_tree->hide();
    fillAllocationPicker(m_categoryCode);
    m_picker->setFocus();
    m_picker->openList();
}

void frmCapPhat::fillAllocationPicker(const QString &category)
{
    Database *db = database();
    if (!db)
        return;
    const auto items = shown(allocationPicker(*db, category));
    m_picker->clear();
    if (!items)
        return;
    for (const PickerItem &i : *items)
        m_picker->addItem(i.name + QStringLiteral(" | ") + i.code + QStringLiteral(" | ") + numberText(i.quantity), -1,
                          false, -1, i.code, numberText(i.quantity));
    resetPicker();
}

void frmCapPhat::fillRecallPicker()
{
    Database *db = database();
    if (!db)
        return;
    const auto items = shown(recallPicker(*db, m_unitCode, m_personCode));
    m_picker->clear();
    if (!items)
        return;
    for (const PickerItem &i : *items)
        m_picker->addItem(i.name + QStringLiteral("(") + i.code + QStringLiteral(")"), -1, false, -1, i.code,
                          numberText(i.quantity));
    resetPicker();
}

void frmCapPhat::resetPicker()
{
    m_picker->setCurrentIndex(-1);
    m_picker->setEditText({});
}

// The chosen item's code, or what the clerk typed: an asset the picker does not list (a fully
// recalled one) can still be named by its code.
QString frmCapPhat::pickedCode() const
{
    const int i = m_picker->currentIndex();
    const QString text = m_picker->currentText();
    if (i >= 0 && m_picker->itemText(i) == text)
        return m_picker->itemKey(i);
    const int listed = m_picker->findText(text);
    return listed >= 0 ? m_picker->itemKey(listed) : text.trimmed();
}

bool frmCapPhat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::FocusOut && !m_tree->isAncestorOf(QApplication::focusWidget()))
        m_tree->hide();
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape)
            m_tree->hide();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCategory(m_tree->currentItem());
            return true;
        }
    }
    if ((watched == m_picker || watched == m_picker->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_add->isEnabled()) {
            writeLog(windowTitle() + QStringLiteral(" -> ") + m_add->text());
            addLine();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- lines ----------------------------------------------------------------------------------------

void frmCapPhat::addLine()
{
    const QString code = pickedCode();
    if (refuseLine(code)) {
        resetPicker();
        m_picker->setFocus();
        return;
    }
    appendLine(code);
    resetPicker();
    m_picker->setFocus();
}

// Shows why a code cannot become a line; false when it can.
bool frmCapPhat::refuseLine(const QString &code)
{
    if (code.isEmpty()) {
        showError(QStringLiteral("Chọn tài sản"));
        return true;
    }
    for (int r = 1; r <= m_grid->rows(); ++r) {
        if (m_grid->rowKey(r).compare(code, Qt::CaseInsensitive) == 0) {
            showError(QStringLiteral("Đã có mã tài sản này trong danh sách"));
            return true;
        }
    }
    if (m_allocation)
        return false;
    Database *db = database();
    if (!db)
        return true;
    const auto named = shown(everOnVoucherOf(*db, code, m_unitCode, m_personCode));
    if (!named)
        return true;
    if (!*named) {
        QString text = QStringLiteral("Mã tài sản này không được cấp phát cho: \nĐơn vị: ") + m_unit->text();
        if (!m_person->text().isEmpty())
            text += QStringLiteral("\nHọ tên: ") + m_person->text();
        showError(text);
        return true;
    }
    return false;
}

void frmCapPhat::appendLine(const QString &code)
{
    Database *db = database();
    if (!db)
        return;
    const auto asset = shown(lineAsset(*db, code));
    if (!asset)
        return;
    const int r = m_grid->addRow(-1, code);
    if (*asset) {
        const LineAsset &a = **asset;
        m_grid->setCellText(r, ColCode, code);
        m_grid->setCellText(r, ColName, a.name + QStringLiteral(" (") + a.serial + QStringLiteral(")"));
        m_grid->setCellText(r, ColUnit, criteriaName(a.unitOfMeasure));
        m_grid->setCellTag(r, ColUnit, a.unitOfMeasure);
    }
    m_grid->setCellText(r, ColQuantity, QStringLiteral("1"));
    const Remaining left = remainingValue(code);
    m_grid->setCellText(r, ColPercent, optionalText(left.percent));
    m_grid->setCellText(r, ColValue, optionalText(left.value));
    m_dirty = true;
}

void frmCapPhat::onDropDown(int row, int col)
{
    if (col != ColCondition)
        return;
    m_conditions->clear();
    for (const ListItem &c : criteriaItems(QStringLiteral("TT")))
        m_conditions->addItem(c.text, -1, false, -1, c.key);
    showListEditor(*m_grid, row, col, *m_conditions, 1);
}

// A quantity above what the store keeps (allocation) or the holder holds (recall) is refused at
// once. What this voucher's stored line already took counts as available to it.
void frmCapPhat::onAfterEdit(int row, int col)
{
    if (col != ColQuantity)
        return;
    Database *db = database();
    if (!db)
        return;
    const QString code = m_grid->rowKey(row);
    const auto available =
        shown(m_allocation ? voucherStock(*db, code) : voucherHeld(*db, code, m_unitCode, m_personCode));
    if (!available)
        return;
    const double own = m_voucherId > 0 ? m_stored.value(code) : 0;
    const double limit = *available + own;
    if (m_grid->cellValue(row, col) <= limit)
        return;
    if (m_allocation) {
        showError(QStringLiteral("Số lượng tồn kho: ") + numberText(limit));
        m_grid->setCellText(row, col, QStringLiteral("0"));
    } else {
        showError(QStringLiteral("Số lượng đang sử dụng: ") + numberText(limit));
        m_grid->setCellText(row, col, numberText(limit));
    }
}

void frmCapPhat::deleteLine()
{
    const int r = m_grid->row();
    if (r < 1 || r > m_grid->rows())
        return;
    if (!askQuestion(QStringLiteral("Chắc chắn xóa dòng tài sản này")))
        return;
    if (const qint64 lineId = m_grid->rowData(r); lineId > 0) {
        Database *db = database();
        if (!db || !succeeded(deleteVoucherLine(*db, lineId), QStringLiteral("dbquery")))
            return;
        m_stored.remove(m_grid->rowKey(r));
    }
    m_grid->removeRow(r);
}

// ---- the voucher --------------------------------------------------------------------------------

void frmCapPhat::newVoucher()
{
    Database *db = database();
    const VoucherNumber n = db ? proposeVoucherNumber(*db, m_allocation, QDate::currentDate()) : VoucherNumber{};
    m_number->setText(n.number);
    m_series->setText(n.series);
    m_voucherId = 0;
    m_version = 0;
    m_stored.clear();
    m_categoryCode.clear();
    m_group->clear();
    m_picker->setEditText({});
    m_grid->clear();
    m_note->clear();
    m_date->setDateText(formatDate(QDate::currentDate()));
    m_dirty = false;
}

void frmCapPhat::startNewVoucher()
{
    if (settle())
        newVoucher();
}

void frmCapPhat::openVoucher(qint64 id)
{
    Database *db = database();
    if (!db)
        return;
    const auto read = shown(readVoucher(*db, id));
    if (!read || !*read || (*read)->lines.isEmpty()) {
        m_grid->clear(); // a voucher without lines is not found: the head stays as it was
        return;
    }
    showVoucher(**read);
}

void frmCapPhat::showVoucher(const Voucher &v)
{
    if (v.allocation != m_allocation)
        setLoaiCapPhat(v.allocation);
    m_voucherId = v.id;
    m_version = v.version;
    m_number->setText(v.number.number);
    m_series->setText(v.number.series);
    m_date->setDateText(formatDate(v.date));
    m_unitCode = v.unit;
    m_personCode = v.person;
    m_treeMode = treeModeOfHolderKind(v.holderKind);
    showHolderTexts();
    m_note->setText(v.note);
    m_stored.clear();
    m_grid->setRedraw(false);
    m_grid->clear();
    for (const VoucherLine &l : v.lines) {
        const int r = m_grid->addRow(-1, l.asset, l.id);
        m_grid->setCellText(r, ColCode, l.asset);
        m_grid->setCellText(r, ColName, l.name);
        m_grid->setCellText(r, ColUnit, criteriaName(l.unitOfMeasure));
        m_grid->setCellTag(r, ColUnit, l.unitOfMeasure);
        m_grid->setCellText(r, ColQuantity, numberText(l.quantity));
        m_grid->setCellText(r, ColPercent, optionalText(l.remainingPercent));
        m_grid->setCellText(r, ColValue, optionalText(l.remainingValue));
        m_grid->setCellText(r, ColCondition, criteriaName(l.condition));
        m_grid->setCellTag(r, ColCondition, l.condition);
        m_grid->setCellText(r, ColPurpose, l.purpose);
        m_grid->setCellText(r, ColNote, l.note);
        m_stored[l.asset] += l.quantity;
    }
    m_grid->setRedraw(true);
    if (!m_allocation)
        afterHolderChange();
    m_dirty = false;
}

Voucher frmCapPhat::voucherFromWindow() const
{
    Voucher v;
    v.id = m_voucherId;
    v.version = m_version;
    v.number = {m_number->text().trimmed(), m_series->text().trimmed()};
    v.date = m_date->date();
    v.allocation = m_allocation;
    v.holderKind = holderKindOf(m_treeMode);
    v.unit = m_unitCode;
    v.person = m_personCode;
    v.note = m_note->text();
    for (int r = 1; r <= m_grid->rows(); ++r) {
        VoucherLine l;
        l.id = m_grid->rowData(r);
        l.asset = m_grid->cellText(r, ColCode);
        if (l.asset.isEmpty())
            l.asset = m_grid->rowKey(r);
        l.quantity = m_grid->cellValue(r, ColQuantity);
        l.remainingPercent = optionalValue(m_grid->cellText(r, ColPercent));
        l.remainingValue = optionalValue(m_grid->cellText(r, ColValue));
        l.condition = m_grid->cellTag(r, ColCondition);
        l.purpose = m_grid->cellText(r, ColPurpose);
        l.note = m_grid->cellText(r, ColNote);
        v.lines.append(l);
    }
    return v;
}

bool frmCapPhat::save()
{
    m_grid->endEdit();
    Database *db = database();
    if (!db)
        return false;
    Voucher v = voucherFromWindow();
    auto saved = saveVoucher(*db, v);
    if (!saved) {
        showError(saved.error().line(QStringLiteral("dbquery")));
        return false;
    }
    if (saved.value()) {
        const SaveRefusal &refusal = *saved.value();
        if (refusal.kind != SaveRefusal::Kind::ChangedElsewhere) {
            showError(refusal.message());
            return false;
        }
        // Another seat saved or removed this voucher since it was opened: what is typed here stays
        // unless the clerk chooses to see the stored voucher.
        if (askQuestion(
                refusal.message()
                + QStringLiteral("\nĐọc lại phiếu từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên phiếu này)?"))) {
            openVoucher(m_voucherId);
        }
        return false;
    }
    m_voucherId = v.id;
    m_version = v.version;
    m_stored.clear();
    for (int i = 0; i < v.lines.size(); ++i) {
        m_grid->setRowData(i + 1, v.lines.at(i).id);
        m_stored[v.lines.at(i).asset] += v.lines.at(i).quantity;
    }
    m_dirty = false;
    return true;
}

QString frmCapPhat::printHeading() const
{
    QString heading = QStringLiteral("Số CT: ") + m_number->text() + QStringLiteral("/") + m_series->text()
        + QStringLiteral(" - Ngày: ") + m_date->dateText() + QStringLiteral("\n");
    if (!m_person->text().isEmpty())
        heading += QStringLiteral("Họ và tên: ") + m_person->text() + QStringLiteral(" - ");
    return heading + QStringLiteral("Đơn vị: ") + m_unit->text();
}

void frmCapPhat::print()
{
    zxPrev *preview = ShowReport(*m_grid, printHeading(), {}, {}, m_note->text(), {}, 0, nullptr);
    if (!preview)
        return;
    if (CommandCenter *center = CommandCenter::instance())
        center->showChild(preview, QStringLiteral("In báo cáo"));
    emit previewReady(preview);
}

} // namespace qlts
