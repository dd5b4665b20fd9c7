/*
 * Edits one disposal voucher. The window holds a head with number, series, date and person, a
 * drop-down store tree that picks a branch, a check-list of that branch's assets, a grid of lines
 * with a running total, and a row of buttons. Ticked assets become grid lines with quantity 1, and
 * editing quantity or price recomputes the line's amount and the footer total. m_dirty records
 * unsaved changes, and settle() offers to save them before another voucher replaces the window or
 * it closes. m_voucherId and m_version name the stored voucher; save writes the window back and
 * takes the assigned id, version and line ids.
 */
#include "udeThanhLyCT.h"

#include "AssetPicker.h"
#include "VoucherDialog.h"

#include "DisposalGrid.h"
#include "assets/StoreBranchPrompt.h"
#include "data/ActivityLog.h"
#include "data/Lookups.h"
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

const QString Title = QStringLiteral("Thanh lý tài sản");
const QString MenuKey = QStringLiteral("sys_tl");
// Column 1 holds the ordinal that buildGrid adds first, so the shared line columns begin at
// ColCode; the disposal line helpers are given this as their starting column.
constexpr int FirstLineCol = udeThanhLyCT::ColCode;

} // namespace

udeThanhLyCT::udeThanhLyCT(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("udeThanhLyCT"));
    setWindowTitle(Title);
    // The heading helper receives the window's vertical layout. The later build steps reach it
    // through layout() and add to it in order: head, grid with footer, then buttons.
    m_heading = addVoucherHeading(this, new QVBoxLayout(this), QStringLiteral("THÔNG TIN THANH LÝ TÀI SẢN"));
    buildHead();
    buildGrid();
    // Runs after buildHead because the button row is handed m_add; the tree follows, and rights
    // are applied only once every control exists.
    buildButtons();
    buildStoreTree();
    applyRights(this, MenuKey);
    keepInView(this, QSize(1000, 640));
    // Fills the number for today and clears the rest; it touches controls from each build step, so
    // it runs last.
    newVoucher();
}

// Hidden by its base after this, the window would otherwise write an open editor into the lines
// with itself already gone.
udeThanhLyCT::~udeThanhLyCT()
{
    m_grid->detachFromWindow();
}

// ---- set-up -------------------------------------------------------------------------------------

void udeThanhLyCT::buildHead()
{
    auto *form = new QGridLayout;
    // The form sits directly under the heading in the window's vertical layout.
    qobject_cast<QVBoxLayout *>(layout())->addLayout(form);
    const auto label = [&](const QString &text, int row, int col, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        form->addWidget(l, row, col);
    };
    const NumberBoxes boxes = addNumberBoxes(this, form);
    m_number = boxes.number;
    m_series = boxes.series;
    m_date = boxes.date;

    m_person = new QLineEdit(this);
    m_person->setObjectName(QStringLiteral("personBox"));
    m_person->setMaxLength(50);
    label(QStringLiteral("Người chịu trách nhiệm:"), 1, 0, m_person);
    form->addWidget(m_person, 1, 1, 1, 3);

    m_branch = new QLineEdit(this);
    m_branch->setObjectName(QStringLiteral("branchBox"));
    // Read-only: the branch text is set by choosing a node in the store tree or by the search
    // below, not by typing.
    m_branch->setReadOnly(true);
    m_branchButton = new QToolButton(this);
    m_branchButton->setObjectName(QStringLiteral("branchButton"));
    m_branchButton->setArrowType(Qt::DownArrow);
    connect(m_branchButton, &QToolButton::clicked, this, &udeThanhLyCT::showStoreTree);
    auto *branchRow = new QHBoxLayout;
    branchRow->addWidget(m_branch, 1);
    branchRow->addWidget(m_branchButton);
    label(QStringLiteral("Nhóm VT:"), 2, 0, m_branch);
    form->addLayout(branchRow, 2, 1, 1, 3);

    m_checkList = new AssetPicker(AssetPicker::Mode::Check, QStringLiteral("SL tồn kho"), this);
    m_checkList->setObjectName(QStringLiteral("checkList"));
    m_add = new QPushButton(QStringLiteral("Thêm"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setToolTip(QStringLiteral("Thêm vật tư"));
    // Tagged with the edit right, as the edit buttons are, for the rights applied in the
    // constructor.
    m_add->setProperty(ItemRightProperty, int(RightEdit));
    connect(m_add, &QPushButton::clicked, this, &udeThanhLyCT::addLines);
    // Enter in the picker is a click on "Thêm", logged as one.
    connect(m_checkList, &AssetPicker::picked, m_add, &QPushButton::click);
    // Typing before a branch was chosen searches every branch of the store.
    connect(m_checkList->filterBox(), &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Only the first non-blank typing while no branch is chosen refills the list; once the
        // branch box reads "Tất cả", later keystrokes only filter. Example: typing "a" with no
        // branch fills every branch's assets, then "ab" does not refill.
        if (!m_branch->text().isEmpty() || typed.trimmed().isEmpty())
            return;
        m_branch->setText(QStringLiteral("Tất cả"));
        fillCheckList(0);
        // The typed text is put back into the filter box after the refill, which starts by
        // clearing the picker.
        m_checkList->filterBox()->setText(typed);
    });
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(m_checkList, 1);
    pickRow->addWidget(m_add, 0, Qt::AlignTop);
    label(QStringLiteral("Tên vật tư:"), 3, 0, m_checkList);
    form->addLayout(pickRow, 3, 1, 1, 3);
    // Both field columns share the extra width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
}

void udeThanhLyCT::buildGrid()
{
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    // m_conditions is handed to the lines grid helper here, and onDropDown dereferences it later
    // for the condition column.
    m_grid = addLinesGrid(this, layout, m_conditions);
    m_grid->reportName = Title;
    m_grid->layoutName = QStringLiteral("udeThanhLyCT");
    static const ColumnSpec ordinal[] = {
        {.key = "tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 30}};
    // The ordinal column goes first, which puts ColCode at 2 as the Column enum expects.
    addColumns(*m_grid, ordinal);
    addColumns(*m_grid, DisposalLineColumns);
    connect(m_grid, &zxSheet::afterEdit, this, &udeThanhLyCT::onAfterEdit);
    // A typed quantity is checked against the row's unit text before it is accepted; prices go
    // through unitPriceProblem.
    connect(m_grid, &zxSheet::validateText, this, refuseTypedNumber(*m_grid, ColQuantity, [this](int row, double quantity) {
                return typedQuantityProblem(row, quantity, m_grid->cellText(row, ColUnit));
            }));
    connect(m_grid, &zxSheet::validateText, this, refuseTypedNumber(*m_grid, ColPrice, unitPriceProblem));
    connect(m_grid, &zxSheet::dropDown, this, &udeThanhLyCT::onDropDown);
    // Any cell change marks the voucher unsaved, which settle() then asks about.
    connect(m_grid, &zxSheet::cellChanged, this, [this] { m_dirty = true; });

    auto *foot = new QHBoxLayout;
    m_note = new zxSText(this);
    m_note->setObjectName(QStringLiteral("noteBox"));
    m_note->setMaxLength(250);
    auto *noteLabel = new QLabel(QStringLiteral("Ghi chú:"), this);
    noteLabel->setBuddy(m_note);
    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("totalBox"));
    // Shown total, filled by showTotal from the line amounts.
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignRight);
    auto *totalLabel = new QLabel(QStringLiteral("Tổng tiền:"), this);
    totalLabel->setBuddy(m_total);
    foot->addWidget(noteLabel);
    foot->addWidget(m_note, 3);
    foot->addWidget(totalLabel);
    foot->addWidget(m_total, 1);
    layout->addLayout(foot);
}

void udeThanhLyCT::buildButtons()
{
    // Each button carries its right, and "Đóng" needs none. m_add is handed over with them, which
    // is why buildHead must run first.
    m_buttons = addVoucherButtons(this, qobject_cast<QVBoxLayout *>(layout()), m_add,
                                  {{"Mới", RightEdit, [this] { startNewVoucher(); }},
                                   {"Xóa", RightDelete, [this] { deleteLine(); }},
                                   {"Lưu", RightEdit, [this] { save(); }},
                                   {"In", RightPrint, [this] { print(); }},
                                   {"Đóng", 0, [this] { close(); }}});
}

QPushButton *udeThanhLyCT::button(const QString &caption) const
{
    // Looks a button up by its caption, such as "Lưu".
    return findButton(m_buttons, caption);
}

void udeThanhLyCT::buildStoreTree()
{
    m_tree = addDropTree(this, QStringLiteral("storeTree"));
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    QHash<int, QTreeWidgetItem *> nodes;
    for (const StoreBranch &b : storeBranches()) {
        // A branch with parentId 0, or whose parent has not been added yet, hangs under the root;
        // the list must name parents before children for the tree to nest.
        QTreeWidgetItem *parent = b.parentId == 0 ? root : nodes.value(b.parentId, root);
        // The node key is the branch id as text, which chooseBranch reads back as the branch for
        // the check-list.
        nodes.insert(b.id, m_tree->addNode(parent, 0, QString::number(b.id), b.name));
    }
    // Both a click and activation choose the branch.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { chooseBranch(node); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *node) { chooseBranch(node); });
}

// ---- properties ---------------------------------------------------------------------------------

void udeThanhLyCT::setDocPhieu(qint64 id)
{
    if (id <= 0)
        newVoucher();
    else
        openVoucher(id);
}

void udeThanhLyCT::applyProperties(const QVariantMap &p)
{
    // Only the DocPhieu key is acted on; other keys are ignored.
    if (p.contains(QStringLiteral("DocPhieu")))
        setDocPhieu(p.value(QStringLiteral("DocPhieu")).toLongLong());
}

bool udeThanhLyCT::takeProperties(const QVariantMap &properties)
{
    // When settle() returns false, the properties are not applied and false is returned, so the
    // current voucher stays in place.
    if (!settle())
        return false;
    applyProperties(properties);
    return true;
}

bool udeThanhLyCT::settle()
{
    // Hands the dirty flag and save() to settleUnsaved, whose answer decides whether the window
    // may move on.
    return settleUnsaved(m_dirty, [this] { return save(); });
}

void udeThanhLyCT::closeEvent(QCloseEvent *event)
{
    // The close goes ahead or not according to settle()'s answer.
    closeVoucher(this, event, settle());
}

// ---- the store tree and the check-list -----------------------------------------------------------

void udeThanhLyCT::showStoreTree()
{
    dropTreeUnder(m_tree, this, m_branch, m_branchButton);
}

void udeThanhLyCT::chooseBranch(QTreeWidgetItem *node)
{
    // A node keyed "0" is not taken as a branch: nothing changes and the tree stays open.
    if (!node || zxTreeView::nodeKey(node) == QLatin1String("0"))
        return;
    m_branch->setText(zxTreeView::nodeText(node));
    m_tree->hide();
    // The check-list is refilled with the assets of the chosen branch id.
    fillCheckList(zxTreeView::nodeKey(node).toLongLong());
    m_checkList->setFocus();
}

void udeThanhLyCT::fillCheckList(qint64 branch)
{
    // Cleared first, so with no database or no read result the list stays empty.
    m_checkList->clear();
    Database *db = voucherDatabase();
    if (!db)
        return;
    const auto items = shownValue(disposalPicker(*db, branch));
    // A read with no value gives an empty list.
    m_checkList->setItems(items.value_or(QList<PickerItem>()));
}

bool udeThanhLyCT::eventFilter(QObject *watched, QEvent *event)
{
    // Events on the store tree that dropTreeEvent handles are consumed here; a node it picks goes
    // through chooseBranch like a click.
    if (watched == m_tree && dropTreeEvent(m_tree, event, [this](QTreeWidgetItem *node) { chooseBranch(node); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- lines ----------------------------------------------------------------------------------------

void udeThanhLyCT::addLines()
{
    const QStringList ticked = m_checkList->checkedCodes();
    if (ticked.isEmpty()) {
        showError(QStringLiteral("Chọn tài sản"));
        return;
    }
    for (const QString &code : std::as_const(ticked)) {
        // Stops at the first refused code: codes before it stay added and the rest are dropped.
        // Example: ticking A, B and C with B already listed adds A, reports B and skips C.
        if (refuseLine(code))
            break;
        appendLine(code);
    }
    // The ticks are reset and the total refreshed even when the loop stopped early.
    m_checkList->reset();
    showTotal();
}

// Shows why a code cannot become a line; false when it can.
bool udeThanhLyCT::refuseLine(const QString &code)
{
    if (code.isEmpty()) {
        showError(QStringLiteral("Chọn tài sản"));
        return true;
    }
    if (lineListed(*m_grid, code)) {
        showError(QStringLiteral("Đã có mã tài sản <<") + code + QStringLiteral(">> trong danh sách"));
        return true;
    }
    return false;
}

void udeThanhLyCT::appendLine(const QString &code)
{
    Database *db = voucherDatabase();
    if (!db)
        return;
    // With no result, no row is added. A result holding no asset still adds a row keyed by the
    // code, with name and unit left blank.
    const auto asset = shownValue(lineAsset(*db, code));
    if (!asset)
        return;
    const int r = m_grid->addRow(-1, code);
    if (*asset) {
        m_grid->setCellText(r, ColCode, code);
        m_grid->setCellText(r, ColName, (*asset)->name);
        m_grid->setCellText(r, ColUnit, criteriaName((*asset)->unitOfMeasure));
        // The unit cell's tag keeps the unit id, while its text is the criteria name.
        m_grid->setCellTag(r, ColUnit, (*asset)->unitOfMeasure);
    }
    // A new line starts at quantity 1 and its amount is computed at once; the caller refreshes the
    // total.
    m_grid->setCellText(r, ColQuantity, QStringLiteral("1"));
    computeDisposalAmount(*m_grid, r, FirstLineCol);
    m_dirty = true;
}

void udeThanhLyCT::onDropDown(int row, int col)
{
    if (col == ColCondition)
        dropConditions(*m_grid, *m_conditions, row, col);
}

void udeThanhLyCT::onAfterEdit(int row, int col)
{
    // Only quantity and price feed the amount, so other edits leave the total alone.
    if (col != ColQuantity && col != ColPrice)
        return;
    computeDisposalAmount(*m_grid, row, FirstLineCol);
    showTotal();
}

void udeThanhLyCT::showTotal()
{
    double sum = 0;
    // Grid rows are numbered from 1.
    for (int r = 1; r <= m_grid->rows(); ++r)
        sum += m_grid->cellValue(r, ColAmount);
    m_total->setText(formatWithMask(disposalNumberText(sum), kindMask(ValueKind::Amount)).trimmed());
}

// The total follows the lines that are left, in the window and in the stored voucher.
void udeThanhLyCT::deleteLine()
{
    // deleteCurrentLine calls this with the line id; the head's version m_version goes along to
    // the delete.
    const auto remove = [this](Database &db, qint64 lineId) {
        return succeeded(deleteDisposalLine(db, lineId, m_version), QStringLiteral("dbquery"));
    };
    // The total is refreshed only when the helper reports a line removed.
    if (deleteCurrentLine(*m_grid, remove))
        showTotal();
}

// ---- the voucher --------------------------------------------------------------------------------

void udeThanhLyCT::newVoucher()
{
    Database *db = voucherDatabase();
    // The proposed number is for today's date; without a database, number and series are left
    // empty.
    const VoucherNumber n = db ? proposeDisposalNumber(*db, QDate::currentDate()) : VoucherNumber{};
    m_number->setText(n.number);
    m_series->setText(n.series);
    // Id 0 marks a voucher not yet stored; save takes the id the store writes back into the
    // Disposal.
    m_voucherId = 0;
    m_version = 0;
    m_branch->clear();
    m_checkList->clear();
    m_grid->clear();
    m_note->clear();
    m_date->setDateText(formatDate(QDate::currentDate()));
    // Cleared last, so nothing in the fresh window counts as unsaved.
    m_dirty = false;
}

void udeThanhLyCT::startNewVoucher()
{
    if (settle())
        newVoucher();
}

void udeThanhLyCT::openVoucher(qint64 id)
{
    Database *db = voucherDatabase();
    if (!db)
        return;
    // No outer value leaves the window as it was, while an empty inner value means the voucher was
    // not found and is reported.
    const auto read = shownValue(readDisposal(*db, id));
    if (!read)
        return;
    if (!*read) {
        showError(QStringLiteral("Không tìm thấy phiếu thanh lý này: có thể người khác đã xóa nó."));
        return;
    }
    showVoucher(**read);
}

void udeThanhLyCT::showVoucher(const Disposal &d)
{
    m_voucherId = d.id;
    m_version = d.version;
    m_number->setText(d.number.number);
    m_series->setText(d.number.series);
    m_date->setDateText(formatDate(d.date));
    m_person->setText(d.person);
    m_note->setText(d.note);
    // Redraw stays off while the rows are added.
    m_grid->setRedraw(false);
    m_grid->clear();
    for (const DisposalLine &l : d.lines) {
        // Each row is keyed by the asset code and carries the stored line id as its data, which
        // disposalFromWindow reads back.
        const int r = m_grid->addRow(-1, l.asset, l.id);
        showDisposalLine(*m_grid, r, FirstLineCol, l);
    }
    m_grid->setRedraw(true);
    showTotal();
    // Set last, so the voucher just shown counts as unchanged.
    m_dirty = false;
}

Disposal udeThanhLyCT::disposalFromWindow() const
{
    Disposal d;
    d.id = m_voucherId;
    d.version = m_version;
    d.number = {m_number->text().trimmed(), m_series->text().trimmed()};
    d.date = m_date->date();
    d.person = m_person->text();
    d.note = m_note->text();
    for (int r = 1; r <= m_grid->rows(); ++r) {
        DisposalLine l;
        // Row data holds the stored line id; rows from the check-list were added without one.
        l.id = m_grid->rowData(r);
        l.asset = m_grid->rowKey(r);
        l.condition = m_grid->cellTag(r, ColCondition);
        // Name, unit and amount are not read back: each stored line keeps asset, condition,
        // quantity, price and reason.
        l.quantity = m_grid->cellValue(r, ColQuantity);
        l.unitPrice = m_grid->cellValue(r, ColPrice);
        l.reason = m_grid->cellText(r, ColReason);
        d.lines.append(l);
    }
    return d;
}

bool udeThanhLyCT::save()
{
    // Ends any open cell edit first, so its text is in the grid before the lines are read.
    m_grid->endEdit();
    Database *db = voucherDatabase();
    if (!db)
        return false;
    Disposal d = disposalFromWindow();
    // saveSucceeded is given a way to reload the stored voucher by its id; returning false leaves
    // m_dirty set.
    if (!saveSucceeded(saveDisposal(*db, d), [this] { openVoucher(m_voucherId); }))
        return false;
    m_voucherId = d.id;
    m_version = d.version;
    // Only the number is written back; the series stays as typed.
    m_number->setText(d.number.number);
    // The saved lines come back in grid order, so line i is row i + 1; new rows get their stored
    // ids here.
    for (int i = 0; i < d.lines.size(); ++i)
        m_grid->setRowData(i + 1, d.lines.at(i).id);
    m_dirty = false;
    Session::current().helper->showStatus(QStringLiteral("Đã lưu phiếu ") + d.number.text());
    return true;
}

QString udeThanhLyCT::printHeading() const
{
    // Number and series are joined by "/", then the date, with the person on a second line.
    return QStringLiteral("Số CT: ") + m_number->text() + QStringLiteral("/") + m_series->text()
        + QStringLiteral(" - Ngày: ") + m_date->dateText() + QStringLiteral("\nNgười chịu trách nhiệm: ")
        + m_person->text();
}

void udeThanhLyCT::print()
{
    // A preview is emitted only when printLines produces one.
    if (zxPrev *preview = printLines(*m_grid, printHeading(), {}))
        emit previewReady(preview);
}

} // namespace qlts
