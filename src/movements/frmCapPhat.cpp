/*
 * Runs one allocation or recall voucher window: it builds the head, the asset picker, the lines
 * grid and the buttons, then keeps the window's fields and the stored voucher in step. In
 * allocation the picker is filled from a category chosen in the drop tree. In recall it is filled
 * from the assets of the unit or person set as holder. A picked code passes refuseLine, then
 * appendLine writes a row, and onAfterEdit holds each quantity to what is available. save turns
 * the window into a Voucher through voucherFromWindow and writes the returned ids back by row
 * order. m_dirty and m_stored are shared by every path: the first decides whether settle must ask
 * before the window is cleared, and the second adds the saved voucher's own quantities back to
 * what is available.
 */
#include "frmCapPhat.h"

#include "AssetPicker.h"
#include "VoucherDialog.h"

#include "assets/Depreciation.h"
#include "data/ActivityLog.h"
#include "data/Lookups.h"
#include "grid/RowMapping.h"
#include "grid/SheetData.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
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

// Background of the columns a clerk may edit (quantity, condition, purpose, note); the read-only
// columns carry none.
constexpr int EditableBack = 7593215;

// One column a line, and what it shows of the line and takes back from the row. The unit of
// measure is shown, not chosen: the register decides it.
const RowMapping<VoucherLine> &lineMapping()
{
    using L = VoucherLine;
    // Wraps a member pointer into a getter that shows the criteria name of a code. Unit and
    // condition cells therefore show a name, while condition is taken back from the cell's tag, so
    // the code survives the shown name.
    const auto criteria = [](QString L::*code) { return [code](const L &l) { return criteriaName(l.*code); }; };
    // clang-format off
    static const RowMapping<L> mapping({
        {{.key = "tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 30}},
        {{.key = "MaVt", .caption = "Mã ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 80},
         fieldText(&L::asset), nullptr, cellText(&L::asset)},
        {{.key = "TenVT", .caption = "Tên tài sản", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 220},
         fieldText(&L::name)},
        {{.key = "DVT", .caption = "ĐVT", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 50, .kind = ValueKind::CodeList},
         criteria(&L::unitOfMeasure), fieldText(&L::unitOfMeasure)},
        {{.key = "SoLuong", .caption = "Số lượng", .type = SheetType::Number, .align = SheetAlign::Right, .width = 65, .kind = ValueKind::Integer, .back = EditableBack},
         fieldText(&L::quantity), nullptr, cellText(&L::quantity)},
        {{.key = "ConLai", .caption = "% Còn lại", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 65, .kind = ValueKind::Percent},
         fieldText(&L::remainingPercent), nullptr, cellText(&L::remainingPercent)},
        {{.key = "GiatriConLai", .caption = "Giá trị còn lại", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 100, .kind = ValueKind::Amount},
         fieldText(&L::remainingValue), nullptr, cellText(&L::remainingValue)},
        {{.key = "TinhTrang", .caption = "Tình trạng", .type = SheetType::List, .align = SheetAlign::Center, .width = 90, .kind = ValueKind::CodeList, .back = EditableBack},
         criteria(&L::condition), fieldText(&L::condition), cellTag(&L::condition)},
        {{.key = "MucDich", .caption = "Mục đích", .type = SheetType::Text, .align = SheetAlign::Left, .width = 160, .back = EditableBack},
         fieldText(&L::purpose), nullptr, cellText(&L::purpose)},
        {{.key = "Ghichu", .caption = "Ghi chú", .type = SheetType::Text, .align = SheetAlign::Left, .width = 120, .back = EditableBack},
         fieldText(&L::note), nullptr, cellText(&L::note)},
    });
    // clang-format on
    return mapping;
}

// Chosen by setLoaiCapPhat and used at once as heading, window title and the grid's report name.
const QString AllocationHeading = QStringLiteral("THÔNG TIN CẤP PHÁT THIẾT BỊ");
const QString RecallHeading = QStringLiteral("THÔNG TIN THU HỒI THIẾT BỊ");

// No value gives an empty cell rather than a zero, so an unknown remainder stays blank.
QString optionalText(const std::optional<double> &value)
{
    return value ? numberText(*value) : QString();
}

} // namespace

frmCapPhat::frmCapPhat(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCapPhat"));
    m_heading = addVoucherHeading(this, new QVBoxLayout(this));
    buildHead();
    buildGrid();
    buildButtons();
    buildCategoryTree();
    keepInView(this, QSize(1000, 600));
    // Needs the heading, grid, group box and picker built above. newVoucher comes last because the
    // number it proposes depends on the kind just set.
    setLoaiCapPhat(true);
    newVoucher();
}

// Hidden by its base after this, the window would otherwise write an open editor into the lines
// with itself already gone.
frmCapPhat::~frmCapPhat()
{
    m_grid->detachFromWindow();
}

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
    // The number, series and date boxes come from the shared helper; the rows added here are 1 to
    // 4.
    const NumberBoxes boxes = addNumberBoxes(this, form);
    m_number = boxes.number;
    m_series = boxes.series;
    m_date = boxes.date;

    m_unit = new QLineEdit(this);
    m_unit->setObjectName(QStringLiteral("unitBox"));
    // Read-only: the text comes from the holder code through showHolderTexts, never from typing.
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

    m_picker = new AssetPicker(AssetPicker::Mode::Single, {}, this);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_add = new QPushButton(QStringLiteral("Thêm"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setToolTip(QStringLiteral("Thêm vật tư"));
    // Marks the add button as needing the edit right, the same right as "Mới" and "Lưu".
    m_add->setProperty(ItemRightProperty, int(RightEdit));
    connect(m_add, &QPushButton::clicked, this, &frmCapPhat::addLine);
    // Enter in the picker is a click on "Thêm", logged as one.
    connect(m_picker, &AssetPicker::picked, m_add, &QPushButton::click);
    // Typing before a category was chosen searches every category's stock.
    connect(m_picker->filterBox(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Acts only in allocation, only while no category is chosen, and only on non-blank typing.
        // After the first letter sets a category, later letters pass straight through.
        if (!m_allocation || !m_categoryCode.isEmpty() || typed.trimmed().isEmpty())
            return;
        // Same key as the tree's unclassified node, but shown as "Tất cả" since it searches every
        // category.
        m_categoryCode = QStringLiteral("LO");
        m_group->setText(QStringLiteral("Tất cả"));
        fillAllocationPicker(m_categoryCode);
        // The typed text is written back after the refill, so the search goes on with what was
        // typed.
        m_picker->filterBox()->setText(typed);
    });
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(m_picker, 1);
    pickRow->addWidget(m_add, 0, Qt::AlignTop);
    label(QStringLiteral("Tên vật tư:"), 4, 0, m_picker);
    form->addLayout(pickRow, 4, 1, 1, 3);
    // The fields span columns 1 to 3; stretching 1 and 3 lets them share the width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
}

void frmCapPhat::buildGrid()
{
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    m_grid = addLinesGrid(this, layout, m_conditions);
    lineMapping().addColumns(*m_grid);
    connect(m_grid, &zxSheet::afterEdit, this, &frmCapPhat::onAfterEdit);
    // The check gets the row's unit text along with the typed quantity, so whether a quantity is
    // refused can depend on the line's unit.
    connect(m_grid, &zxSheet::validateText, this, refuseTypedNumber(*m_grid, ColQuantity, [this](int row, double quantity) {
                return typedQuantityProblem(row, quantity, m_grid->cellText(row, ColUnit));
            }));
    connect(m_grid, &zxSheet::dropDown, this, &frmCapPhat::onDropDown);
    // Every cell change marks the voucher unsaved, so settle asks before anything drops it.
    connect(m_grid, &zxSheet::cellChanged, this, [this] { m_dirty = true; });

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
    // The Right values gate the buttons; "Đóng" carries 0 and needs none. button() finds them by
    // these captions, so a caption changed here must change there too.
    m_buttons = addVoucherButtons(this, qobject_cast<QVBoxLayout *>(layout()), m_add,
                                  {{"Mới", RightEdit, [this] { startNewVoucher(); }},
                                   {"Xóa", RightDelete, [this] { deleteLine(); }},
                                   {"Lưu", RightEdit, [this] { save(); }},
                                   {"In", RightPrint, [this] { print(); }},
                                   {"Đóng", 0, [this] { close(); }}});
}

QPushButton *frmCapPhat::button(const QString &caption) const
{
    return findButton(m_buttons, caption);
}

void frmCapPhat::buildCategoryTree()
{
    m_tree = addDropTree(this, QStringLiteral("categoryTree"));
    // Nodes hang under the first top-level item, which the drop tree is expected to have;
    // chooseCategory ignores the node keyed "0".
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    m_tree->addNode(root, 0, QStringLiteral("LO"), QStringLiteral("*Chưa phân loại"));
    for (const ListItem &c : criteriaItems(QStringLiteral("LO"))) {
        // Keys of two characters or fewer are left out, so a key like "LO" is not listed beside
        // the node added above.
        if (c.key.size() > 2)
            m_tree->addNode(root, 0, c.key, c.text);
    }
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { chooseCategory(node); });
    // A click and an activation (Enter, double-click) both choose, so mouse and keyboard end in
    // the same place.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *node) { chooseCategory(node); });
}

// ---- properties ---------------------------------------------------------------------------------

void frmCapPhat::setLoaiCapPhat(bool allocation)
{
    m_allocation = allocation;
    const QString heading = allocation ? AllocationHeading : RecallHeading;
    m_heading->setText(heading);
    setWindowTitle(heading);
    // Separate layout names keep the grid's saved layout apart for each kind.
    m_grid->layoutName = allocation ? QStringLiteral("udecapnhat1") : QStringLiteral("udecapnhat0");
    m_grid->reportName = heading;
    // Rights are applied again for each kind, since allocation and recall use different right
    // keys.
    m_rights = applyRights(this, allocation ? QStringLiteral("sys_cap") : QStringLiteral("sys_th"));
    // Categories matter only to allocation; a recall picker comes from the holder.
    m_group->setEnabled(allocation);
    m_groupButton->setEnabled(allocation);
    m_picker->setQuantityCaption(allocation ? QStringLiteral("SL tồn kho") : QStringLiteral("SL đang sử dụng"));
    // The picker offers what the new kind takes: a category's stock is chosen again, a holder's
    // assets are read at once.
    m_picker->clear();
    // A recall with a holder already known is filled at once; allocation waits for a category.
    if (!allocation && (!m_unitCode.isEmpty() || !m_personCode.isEmpty()))
        fillRecallPicker();
}

void frmCapPhat::setCapChoDV(const QString &unit)
{
    // Any person set earlier stays; capChoCN sets both codes.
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
    // Negative when the tree mode has no holder kind.
    const int kind = holderKindOf(m_treeMode);
    // A room has no person, so its box and label are hidden.
    const bool room = m_treeMode == TreeMode::Room;
    m_person->setVisible(!room);
    m_personLabel->setVisible(!room);
    if (kind < 0)
        return; // a tree without holders leaves the texts as they were
    m_unit->setText(voucherHolderText(kind, m_unitCode));
    // An empty person code gives an empty text without a lookup.
    m_person->setText(m_personCode.isEmpty() ? QString() : holderPersonName(kind, m_personCode));
}

void frmCapPhat::afterHolderChange()
{
    // An allocation picker depends on the category, not the holder, so a holder change leaves it
    // alone.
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
    // The order matters. The kind comes first so a voucher opened after it can still switch kind.
    // The tree mode comes before the holder because showHolderTexts reads it. A holder given with
    // DocPhieu overrides the holder of the opened voucher.
    if (p.contains(QStringLiteral("LoaiCapPhat")))
        setLoaiCapPhat(p.value(QStringLiteral("LoaiCapPhat")).toBool());
    if (p.contains(QStringLiteral("VsTreeMode")))
        m_treeMode = treeModeFromName(p.value(QStringLiteral("VsTreeMode")).toString());
    if (p.contains(QStringLiteral("DocPhieu")))
        setDocPhieu(p.value(QStringLiteral("DocPhieu")).toLongLong());
    if (p.contains(QStringLiteral("CapChoDV")))
        setCapChoDV(p.value(QStringLiteral("CapChoDV")).toString());
    if (p.contains(QStringLiteral("CapChoCN"))) {
        // Missing entries read as empty strings, so a one-element list gives a unit with no
        // person.
        const QStringList holder = p.value(QStringLiteral("CapChoCN")).toStringList();
        capChoCN(holder.value(0), holder.value(1));
    }
}

bool frmCapPhat::takeProperties(const QVariantMap &properties)
{
    // When settle refuses, the window keeps what it shows and the caller gets false.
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
    // m_dirty decides whether the user is asked at all; save is what is offered.
    return settleUnsaved(m_dirty, [this] { return save(); });
}

void frmCapPhat::closeEvent(QCloseEvent *event)
{
    // settle's answer decides whether the close goes ahead.
    closeVoucher(this, event, settle());
}

// ---- the category tree and the pickers ------------------------------------------------------------

void frmCapPhat::showCategoryTree()
{
    dropTreeUnder(m_tree, this, m_group, m_groupButton);
}

void frmCapPhat::chooseCategory(QTreeWidgetItem *node)
{
    // A null node or the node keyed "0" chooses nothing and leaves the tree open.
    if (!node || zxTreeView::nodeKey(node) == QLatin1String("0"))
        return;
    m_group->setText(zxTreeView::nodeText(node));
    m_categoryCode = zxTreeView::nodeKey(node);
    m_tree->hide();
    fillAllocationPicker(m_categoryCode);
    m_picker->setFocus();
}

void frmCapPhat::fillAllocationPicker(const QString &category)
{
    Database *db = voucherDatabase();
    if (!db)
        return;
    const auto items = shownValue(allocationPicker(*db, category));
    // A failed read leaves nullopt, so the picker gets an empty list instead of the previous
    // category's items.
    m_picker->setItems(items.value_or(QList<PickerItem>()));
}

void frmCapPhat::fillRecallPicker()
{
    Database *db = voucherDatabase();
    if (!db)
        return;
    const auto items = shownValue(recallPicker(*db, m_unitCode, m_personCode));
    m_picker->setItems(items.value_or(QList<PickerItem>()));
}

bool frmCapPhat::eventFilter(QObject *watched, QEvent *event)
{
    // Keys and clicks in the drop tree are handled by the shared helper and end in chooseCategory,
    // like a click.
    if (watched == m_tree && dropTreeEvent(m_tree, event, [this](QTreeWidgetItem *node) { chooseCategory(node); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- lines ----------------------------------------------------------------------------------------

void frmCapPhat::addLine()
{
    const QString code = m_picker->pickedCode();
    // A refused code clears the picker, so the next pick starts fresh.
    if (refuseLine(code)) {
        m_picker->reset();
        m_picker->setFocus();
        return;
    }
    if (!appendLine(code)) {
        m_picker->setFocus(); // the typing stays for correcting
        return;
    }
    m_picker->reset();
    m_picker->setFocus();
}

// Shows why a code cannot become a line; false when it can.
bool frmCapPhat::refuseLine(const QString &code)
{
    // The checks run in order: nothing picked, then a code already in the grid, then, for recall
    // only, whether the code was ever on a voucher of this holder.
    if (code.isEmpty()) {
        showError(QStringLiteral("Chọn tài sản"));
        return true;
    }
    if (lineListed(*m_grid, code)) {
        showError(QStringLiteral("Đã có mã tài sản này trong danh sách"));
        return true;
    }
    if (m_allocation)
        return false;
    Database *db = voucherDatabase();
    // Without a database the line is refused with no message here.
    if (!db)
        return true;
    const auto named = shownValue(everOnVoucherOf(*db, code, m_unitCode, m_personCode));
    // A failed read refuses the line; the error was already shown.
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

bool frmCapPhat::appendLine(const QString &code)
{
    Database *db = voucherDatabase();
    if (!db)
        return false;
    // Outer empty means the read failed, and inner empty means no such asset.
    const auto asset = shownValue(lineAsset(*db, code));
    if (!asset)
        return false;
    if (!*asset) {
        // Typed text that names no asset of the register (the picker showed nothing to pick).
        showError(QStringLiteral("Không có tài sản mã <<") + code + QStringLiteral(">> trong kho."));
        return false;
    }
    const LineAsset &a = **asset;
    // The row key is the asset code; onAfterEdit and voucherFromWindow read it back.
    const int r = m_grid->addRow(-1, code);
    m_grid->setCellText(r, ColCode, code);
    // Name and serial together, for example "Máy in (A12)".
    m_grid->setCellText(r, ColName, a.name + QStringLiteral(" (") + a.serial + QStringLiteral(")"));
    m_grid->setCellText(r, ColUnit, criteriaName(a.unitOfMeasure));
    // The unit shows as its criteria name while the code is kept in the tag.
    m_grid->setCellTag(r, ColUnit, a.unitOfMeasure);
    // A new line starts at quantity 1; onAfterEdit checks it only when the quantity cell is
    // edited.
    m_grid->setCellText(r, ColQuantity, QStringLiteral("1"));
    const Remaining left = remainingValue(code);
    m_grid->setCellText(r, ColPercent, optionalText(left.percent));
    m_grid->setCellText(r, ColValue, optionalText(left.value));
    m_dirty = true;
    return true;
}

void frmCapPhat::onDropDown(int row, int col)
{
    // Only the condition column has a drop list.
    if (col == ColCondition)
        dropConditions(*m_grid, *m_conditions, row, col);
}

// A quantity above what the store keeps (allocation) or the holder holds (recall) is refused at
// once. What this voucher's stored line already took counts as available to it.
void frmCapPhat::onAfterEdit(int row, int col)
{
    if (col != ColQuantity)
        return;
    Database *db = voucherDatabase();
    if (!db)
        return;
    const QString code = m_grid->rowKey(row);
    const auto available =
        shownValue(m_allocation ? voucherStock(*db, code) : voucherHeld(*db, code, m_unitCode, m_personCode));
    if (!available)
        return;
    // For example, with stock 3 and this saved voucher already holding 2 of the code, the limit is
    // 5 and 6 is refused. A new voucher, with id 0, counts nothing of its own.
    const double own = m_voucherId > 0 ? m_stored.value(code) : 0;
    const double limit = *available + own;
    if (m_grid->cellValue(row, col) <= limit)
        return;
    // Allocation resets the quantity to 0. Recall lowers it to the limit, so a holder with 4 who
    // types 7 gets 4.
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
    // Deletes the stored line from the database at once, not at the next save.
    const auto remove = [](Database &db, qint64 lineId) {
        return saveSucceeded(deleteVoucherLine(db, lineId), [] {});
    };
    if (const auto removed = deleteCurrentLine(*m_grid, remove))
        m_stored.remove(*removed);
}

// ---- the voucher --------------------------------------------------------------------------------

void frmCapPhat::newVoucher()
{
    Database *db = voucherDatabase();
    // Without a database the number and series are left empty.
    const VoucherNumber n = db ? proposeVoucherNumber(*db, m_allocation, QDate::currentDate()) : VoucherNumber{};
    m_number->setText(n.number);
    m_series->setText(n.series);
    // Id 0 marks an unsaved voucher, which onAfterEdit treats as holding nothing of its own.
    m_voucherId = 0;
    m_version = 0;
    m_stored.clear();
    m_categoryCode.clear();
    m_group->clear();
    m_picker->reset();
    m_grid->clear();
    m_note->clear();
    m_date->setDateText(formatDate(QDate::currentDate()));
    // The holder codes and texts are kept, so a new voucher goes to the same holder.
    m_dirty = false;
}

void frmCapPhat::startNewVoucher()
{
    if (settle())
        newVoucher();
}

void frmCapPhat::openVoucher(qint64 id)
{
    Database *db = voucherDatabase();
    if (!db)
        return;
    // Outer empty means the read failed and the window is kept; inner empty means no such voucher.
    const auto read = shownValue(readVoucher(*db, id));
    if (!read)
        return;
    // Whatever the window held before goes: a line added now belongs to the voucher asked for,
    // or to a new one.
    if (!*read) {
        showError(QStringLiteral("Không tìm thấy phiếu này: có thể người khác đã xóa nó."));
        newVoucher();
        return;
    }
    showVoucher(**read);
}

void frmCapPhat::showVoucher(const Voucher &v)
{
    // The kind is switched before the fields are filled, since setLoaiCapPhat changes the heading,
    // the rights and the picker.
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
    // Redraw stays off while many rows are filled, and is turned back on after.
    m_grid->setRedraw(false);
    m_grid->clear();
    for (const VoucherLine &l : v.lines) {
        const int r = m_grid->addRow(-1, l.asset, l.id);
        lineMapping().fill(*m_grid, r, l);
        // Quantities are summed per asset, so a code on two lines counts both.
        m_stored[l.asset] += l.quantity;
    }
    m_grid->setRedraw(true);
    // A recall refills the picker from the holder just read.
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
    // Grid rows count from 1.
    for (int r = 1; r <= m_grid->rows(); ++r) {
        VoucherLine l = lineMapping().record(*m_grid, r);
        // The row's data holds the stored line id, which save writes back.
        l.id = m_grid->rowData(r);
        // When the code cell gives nothing, the row key (the code set by appendLine or
        // showVoucher) stands in.
        if (l.asset.isEmpty())
            l.asset = m_grid->rowKey(r);
        v.lines.append(l);
    }
    return v;
}

bool frmCapPhat::save()
{
    // Commits an open editor, so its value is in the grid before the lines are read.
    m_grid->endEdit();
    Database *db = voucherDatabase();
    if (!db)
        return false;
    Voucher v = voucherFromWindow();
    // saveVoucher fills v in place. On failure the window re-reads its voucher, which
    // saveSucceeded decides when to do.
    if (!saveSucceeded(saveVoucher(*db, v), [this] { openVoucher(m_voucherId); }))
        return false;
    m_voucherId = v.id;
    m_version = v.version;
    m_number->setText(v.number.number);
    m_stored.clear();
    // v.lines keep grid order, so line i belongs to row i+1.
    for (int i = 0; i < v.lines.size(); ++i) {
        m_grid->setRowData(i + 1, v.lines.at(i).id);
        m_stored[v.lines.at(i).asset] += v.lines.at(i).quantity;
    }
    m_dirty = false;
    Session::current().helper->showStatus(QStringLiteral("Đã lưu phiếu ") + v.number.text());
    return true;
}

QString frmCapPhat::printHeading() const
{
    // For example "Số CT: 12/AB - Ngày: …" followed by the person and unit line.
    QString heading = QStringLiteral("Số CT: ") + m_number->text() + QStringLiteral("/") + m_series->text()
        + QStringLiteral(" - Ngày: ") + m_date->dateText() + QStringLiteral("\n");
    // The person part appears only when a person is shown.
    if (!m_person->text().isEmpty())
        heading += QStringLiteral("Họ và tên: ") + m_person->text() + QStringLiteral(" - ");
    return heading + QStringLiteral("Đơn vị: ") + m_unit->text();
}

void frmCapPhat::print()
{
    // Only a preview that was made is handed on.
    if (zxPrev *preview = printLines(*m_grid, printHeading(), m_note->text()))
        emit previewReady(preview);
}

} // namespace qlts
