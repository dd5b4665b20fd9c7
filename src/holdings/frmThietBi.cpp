/*
 * Lists the voucher lines of one holder in a grid and runs a stock check on them. setVmaLop must
 * come before load, because it stores the holder, node name and tree mode that fill the person
 * filter and choose its database. load reads the lines, the criteria names, the last repair
 * conditions and, for the in-use option, what each person still holds. It then fills the grid,
 * hides lines with nothing held and appends a totals row. Scanning or typing counts marks rows
 * changed, and storeCounts writes them with the row versions kept in m_versions; lines the store
 * refuses stay marked.
 */
#include "frmThietBi.h"

#include "HoldingWindows.h"
#include "RepairStore.h"
#include "assets/AssetStore.h"
#include "assets/frmLichSu.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "frmbaoHanh.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "shell/CommandCenter.h"
#include "shell/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

namespace qlts {

namespace {

constexpr int White = 0xFFFFFF;
constexpr int Yellow = 0xFFFF; // red and green in the low bytes
constexpr int Red = 255;

// The command band of this window, whose words runCommand dispatches; only the two voucher
// commands carry the edit-right mask.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("ls"), .caption = QStringLiteral("Lịch sử tài sản"), .icon = 15, .separatorAfter = true},
        {.word = QStringLiteral("bh"), .caption = QStringLiteral("Bảo hành - sửa chữa"), .icon = 17, .separatorAfter = true},
        {.word = QStringLiteral("chonin"), .caption = QStringLiteral("Chọn in tem mã vạch"), .icon = 54, .separatorAfter = true},
        {.word = QStringLiteral("kiem"), .caption = QStringLiteral("Lưu và kiểm kho"), .icon = 49, .separatorAfter = true},
        {.word = QStringLiteral("capphat"), .caption = QStringLiteral("Cấp phát Vật tư - thiết bị"), .icon = 20, .mask = RightEdit},
        {.word = QStringLiteral("thu"), .caption = QStringLiteral("Thu hồi Vật tư - thiết bị"), .icon = 73, .mask = RightEdit},
    };
    // clang-format on
    return table;
}

// Picks the database the person filter is read from: the year-class and credit-class trees each
// have their own, and every other mode uses the main one. The pointer can be null, and
// fillPersonFilter then lists nobody.
Database *databaseOfTree(TreeMode mode)
{
    Session &s = Session::current();
    switch (mode) {
    case TreeMode::YearClass:
        return s.nienCheDb.get();
    case TreeMode::CreditClass:
        return s.tinChiDb.get();
    default:
        return s.db.get();
    }
}

} // namespace

frmThietBi::frmThietBi(QWidget *parent)
    : ListWindow(QStringLiteral("tc_tb"), QStringLiteral("thietbi"), QStringLiteral("Danh sách kho vat tu"), parent)
{
    // Set before setupGrid, which passes objectName() on as the window name of the grid layout.
    setObjectName(QStringLiteral("frmThietBi"));
    setWindowTitle(QStringLiteral("Tài sản được cấp"));
    setupCommands(commandTable());
    buildOptionBar();
    setupGrid();

    // Drop-down editor for the person column, refilled on each dropDown by onDropDown and hidden
    // until showListEditor places it over a cell.
    m_personEditor = new zxTxCombo(grid());
    m_personEditor->setObjectName(QStringLiteral("personEditor"));
    m_personEditor->hide();
    connectOutsideEditors(*grid(), m_personEditor, nullptr);

    zxSheet *g = grid();
    // Direct so that onBeforeEdit sets cancel before the grid goes on; it refuses edits on the
    // totals row.
    connect(g, &zxSheet::beforeEdit, this, &frmThietBi::onBeforeEdit, Qt::DirectConnection);
    connect(g, &zxSheet::dropDown, this, &frmThietBi::onDropDown);
    // After an edit the scanner is ready for the next code: once the editor has handed the focus
    // back to the grid, hence queued.
    connect(
        g, &zxSheet::afterEdit, m_scan, [this](int, int) { m_scan->setFocus(); }, Qt::QueuedConnection);
    // Rows can never be removed from this list: every removal request from the grid is cancelled.
    connect(
        g, &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    // A count typed below 0, or a fraction of a counted unit, is refused on its row; the cell keeps
    // what it held.
    connect(
        g, &zxSheet::validateText, this,
        [g](int row, int col, const QString &text, QString &newText) {
            if (col != ColCounted)
                return;
            // countProblem judges the parsed count against the row's unit; a non-empty answer
            // means the value is refused.
            if (const QString problem = countProblem(row, parseNumber(text), g->cellText(row, ColUnit));
                !problem.isEmpty()) {
                showError(problem);
                newText = g->cellText(row, col);
            }
        },
        Qt::DirectConnection);
}

// Builds one bar holding the three holding options, the scan box and the person filter, and
// inserts it at position 1 of the window body.
void frmThietBi::buildOptionBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("optionBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    m_inUse = new QRadioButton(QStringLiteral("Đang sử dụng"), bar);
    m_inUse->setObjectName(QStringLiteral("inUse"));
    m_allocated = new QRadioButton(QStringLiteral("Đã cấp phát"), bar);
    m_allocated->setObjectName(QStringLiteral("allocated"));
    m_recalled = new QRadioButton(QStringLiteral("Đã thu hồi"), bar);
    m_recalled->setObjectName(QStringLiteral("recalled"));
    // In use is the default; filter() sets an option only when one of the other two buttons is
    // checked.
    m_inUse->setChecked(true);
    for (QRadioButton *option : {m_inUse, m_allocated, m_recalled}) {
        layout->addWidget(option);
        // A radio switch fires toggled twice, off on the old button and on on the new one;
        // reacting only to on reads the list once per change.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                reload();
        });
    }
    layout->addSpacing(20);
    auto *label = new QLabel(QStringLiteral("Mã VT kiểm kho:"), bar);
    m_scan = new zxSText(bar);
    m_scan->setObjectName(QStringLiteral("scanBox"));
    m_scan->setMaximumWidth(160);
    label->setBuddy(m_scan);
    connect(m_scan, &QLineEdit::returnPressed, this, &frmThietBi::scan);
    layout->addWidget(label);
    layout->addWidget(m_scan);
    layout->addStretch(1);
    // The person filter at the right end, where the band's commands cannot push it out of sight.
    m_personFilter = new zxTxCombo(bar);
    m_personFilter->setObjectName(QStringLiteral("personFilter"));
    m_personFilter->setMinimumWidth(250);
    layout->addWidget(m_personFilter);
    body()->insertWidget(1, bar);
    // activated fires on a user's choice only, not on the clear and addItem calls of
    // fillPersonFilter, so refilling the filter does not read the list again.
    connect(m_personFilter, &QComboBox::activated, this, [this](int) { reload(); });
}

// load fills rows through the same holder-line mapping that adds the columns here, so columns and
// cell values line up.
void frmThietBi::setupGrid()
{
    ListGridSetup setup;
    setup.listWord = QStringLiteral("udethietbi");
    setup.layoutWord = QStringLiteral("udethietbi");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) {
        g.setHeaderHeight(34);
        holderLineMapping(HolderListing::Holdings).addColumns(g);
    };
    setupListGrid(*grid(), setup);
    // Extended selection lets queueLabels handle several selected rows in one command.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setKeepLastRow(true);
}

// Copies the session's node name and tree mode when the holder is set; later session changes reach
// this window only through another call.
void frmThietBi::setVmaLop(const QString &code)
{
    const Session &s = Session::current();
    m_holder = code;
    m_nodeName = s.nodeName;
    m_tree = s.treeMode;
    fillPersonFilter();
}

void frmThietBi::fillPersonFilter()
{
    m_personFilter->clear();
    // Rooms have no persons: the filter and the person column are hidden, and the filter keeps
    // only its empty first entry.
    const bool room = m_tree == TreeMode::Room;
    m_personFilter->setVisible(!room);
    grid()->setColumnVisible(ColPerson, !room);
    // The first entry lists every person.
    m_personFilter->addItem(QString(), -1, false, -1, QString());
    Database *db = databaseOfTree(m_tree);
    if (room || !db)
        return; // a training database that is not configured has nobody
    auto people = holderPeople(*db, m_tree, m_holder);
    if (!people) {
        showReadError(people.error());
        return;
    }
    for (const HolderPerson &p : people.value())
        m_personFilter->addItem(p.name + QLatin1Char('\t') + p.birthDate, -1, false, -1, p.code);
}

HoldingFilter frmThietBi::filter() const
{
    HoldingFilter f;
    f.holder = m_holder;
    const int chosen = m_personFilter->listIndex();
    // A room tree never filters by person, whatever the combo holds; picking the first entry gives
    // its empty key.
    if (chosen >= 0 && m_tree != TreeMode::Room)
        f.person = m_personFilter->itemKey(chosen);
    if (m_allocated->isChecked())
        f.option = HoldingOption::Allocated;
    else if (m_recalled->isChecked())
        f.option = HoldingOption::Recalled;
    return f;
}

int frmThietBi::lastDataRow() const
{
    // The last grid row is the totals row from addTotals, so data rows run from 1 to rows() - 1;
    // e.g. 5 lines read give data rows 1 to 5 and the total at row 6.
    return grid()->rows() - 1;
}

bool frmThietBi::hasCurrentRow() const
{
    const int r = grid()->row();
    return r >= 1 && r <= lastDataRow();
}

bool frmThietBi::hasUnsavedChanges() const
{
    // Only data rows are checked, so the totals row never counts as a change.
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (grid()->rowChanged(r))
            return true;
    }
    return false;
}

void frmThietBi::reload()
{
    // When settleChanges returns false the list stays as it is, typed counts included.
    if (settleChanges())
        load();
}

void frmThietBi::load()
{
    // All reads finish before the grid is touched, so a failed read leaves the previous list on
    // screen.
    Database &db = *Session::current().db;
    const HoldingFilter f = filter();
    auto lines = holdingLines(db, f);
    if (!lines) {
        showReadError(lines.error());
        return;
    }
    auto criteria = criteriaNames(db);
    if (!criteria) {
        showReadError(criteria.error());
        return;
    }
    auto repaired = lastRepairStatusOfHolder(db, m_holder);
    if (!repaired) {
        showReadError(repaired.error());
        return;
    }
    // What the holder still holds decides which allocation lines are in use.
    QHash<HeldKey, double> perPerson;
    // Only the in-use option needs held quantities; for the other two the map stays empty and the
    // hiding test below never applies.
    if (f.option == HoldingOption::InUse) {
        auto read = heldQuantityOfHolder(m_holder);
        if (!read) {
            showReadError(read.error());
            return;
        }
        perPerson = std::move(read.value());
    }
    const HeldByPerson held(std::move(perPerson));

    zxSheet &g = *grid();
    g.setRedraw(false);
    g.clear();
    m_versions.clear();
    g.setColumnVisible(ColPerson, m_tree != TreeMode::Room);
    g.title = m_nodeName;
    HolderPersonNames names;
    HolderLineShown shown;
    shown.personName = [&names](const HolderLine &l) { return names.of(l); };
    // A repair recorded for the asset and person overrides the condition on the voucher line; with
    // no such repair the line's own condition shows.
    shown.condition = [&](const HolderLine &l) {
        const QString afterRepair = repaired->value({l.asset, l.person});
        return afterRepair.isEmpty() ? l.condition : afterRepair;
    };
    // Criteria names are looked up by the upper-cased code.
    shown.criteriaName = [&](const QString &code) { return criteria->value(code.toUpper()); };
    const RowMapping<HolderLine> mapping = holderLineMapping(HolderListing::Holdings, shown);
    int ordinal = 0;
    {
        Progress progress(int(lines->size()), windowTitle());
        for (const HolderLine &l : lines.value()) {
            progress.step();
            // The row data keeps the voucher id that openRepair reads, ColVoucher's data the line
            // id, and ColOrdinal's data the holder kind, all apart from the shown text.
            const int r = g.addRow(-1, l.asset, l.voucherId);
            mapping.fill(g, r, l);
            g.setCellData(r, ColVoucher, l.lineId);
            m_versions.insert(l.lineId, l.version);
            g.setCellData(r, ColOrdinal, l.holderKind);
            // A hidden line still gets its data and version, so storeCounts sends it and addTotals
            // sums it; only the numbering skips it, e.g. lines held, not held, held are numbered
            // 1, none, 2.
            if (f.option == HoldingOption::InUse && held.of(m_holder, l.person, l.asset) == 0) {
                g.setRowVisible(r, false); // its ordinal goes to the next shown line
                continue;
            }
            g.setCellText(r, ColOrdinal, QString::number(++ordinal));
        }
    }
    addTotals();
    // Clearing the flag on every row, totals included, leaves a freshly read list with nothing to
    // save.
    for (int r = 1; r <= g.rows(); ++r)
        g.setRowChanged(r, false);
    g.setRedraw(true);
}

void frmThietBi::addTotals()
{
    zxSheet &g = *grid();
    double sums[3] = {0, 0, 0};
    const int columns[3] = {ColQuantity, ColRemainingPercent, ColRemainingValue};
    // Hidden lines count: the totals are those of every line read.
    for (int r = 1; r <= g.rows(); ++r) {
        for (int i = 0; i < 3; ++i)
            sums[i] += g.cellValue(r, columns[i]);
    }
    // The totals row carries its label in the date column, and the three sums are written as text.
    const int t = qlts::addTotalRow(g, ColDate);
    for (int i = 0; i < 3; ++i)
        g.setCellText(t, columns[i], numberText(sums[i]));
}

void frmThietBi::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("doc"))
        reload();
    else if (command == QLatin1String("ls"))
        openHistory();
    else if (command == QLatin1String("bh"))
        openRepair();
    else if (command == QLatin1String("chonin"))
        queueLabels();
    // "save" is what the question before closing or reading again runs.
    else if (command == QLatin1String("kiem") || command == QLatin1String("save"))
        storeCounts();
    else if (command == QLatin1String("capphat"))
        newVoucher(true);
    else if (command == QLatin1String("thu"))
        newVoucher(false);
}

// ---- stock check ---------------------------------------------------------------------------------

void frmThietBi::scan()
{
    zxSheet &g = *grid();
    const QString code = m_scan->text().trimmed().toUpper();
    // An empty code or a read-only grid does nothing; the match ignores case because both sides
    // are upper-cased.
    if (code.isEmpty() || !g.editable())
        return;
    for (int r = 1; r <= lastDataRow(); ++r) {
        // A hidden line is not on the holder's shelf: the shown line of the asset counts.
        if (!g.rowVisible(r) || g.cellText(r, ColCode).toUpper() != code)
            continue;
        g.setRedraw(false);
        g.selectCell(r, ColCounted);
        // Each scan adds one to the counted cell, e.g. 2 becomes 3, and the row is painted Yellow
        // with White counted text to show it was scanned.
        g.setCellText(r, ColCounted, numberText(g.cellValue(r, ColCounted) + 1));
        g.setCellForeColor(r, ColCounted, White);
        for (int c = 1; c <= g.columns(); ++c)
            g.setCellBackColor(r, c, Yellow);
        // Marked so that hasUnsavedChanges and the save question see the scanned row.
        g.setRowChanged(r, true);
        g.setRedraw(true);
        // Only the first shown line with the code is counted; a second line of the same asset
        // needs its count typed.
        break;
    }
    // Focus goes back to the box with its text selected, so the next scan replaces the old code
    // even when nothing matched.
    m_scan->setFocus();
    m_scan->selectAll();
}

void frmThietBi::storeCounts()
{
    zxSheet &g = *grid();
    // Ends an open edit first so a count still in the editor reaches its cell.
    g.endEdit();
    QList<StockCount> counts;
    // Every data row is sent, changed or not, with the version read; the first row with a bad
    // count is selected and stops the store before anything is written.
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (const QString problem = countProblem(r, g.cellValue(r, ColCounted), g.cellText(r, ColUnit));
            !problem.isEmpty()) {
            g.selectCell(r, ColCounted);
            showError(problem);
            return;
        }
        const qint64 line = g.cellData(r, ColVoucher);
        counts.append({.lineId = line,
                       .counted = g.cellValue(r, ColCounted),
                       .note = g.cellText(r, ColNote),
                       .person = g.cellTag(r, ColPerson),
                       .version = m_versions.value(line)});
    }
    // The result holds the ids of the lines the store did not write.
    const auto stored = storeStockCounts(*Session::current().db, counts);
    if (!succeeded(stored, QStringLiteral("dbquery")))
        return;
    // A line another seat changed since the list was read keeps what was typed on it, marked as
    // changed; the clerk chooses whether to read the list again.
    QStringList notWritten;
    for (int r = 1; r <= lastDataRow(); ++r) {
        const qint64 line = g.cellData(r, ColVoucher);
        if (stored.value().contains(line)) {
            notWritten << g.cellText(r, ColCode) + QStringLiteral(" - ") + g.cellText(r, ColName);
            continue;
        }
        // A written line's kept version is advanced, so storing again without reading goes out
        // with the next version.
        ++m_versions[line];
        const bool differs = g.cellValue(r, ColQuantity) != g.cellValue(r, ColCounted);
        // The counted cell turns Red when it differs from the quantity; otherwise its text color
        // is set to -1.
        g.setCellForeColor(r, ColCounted, differs ? Red : -1);
        g.setRowChanged(r, false);
    }
    // The refused lines are named as code - name; reading again drops the counts typed on them.
    if (askToReadChangedRowsAgain(notWritten))
        load();
}

// ---- the other commands --------------------------------------------------------------------------

void frmThietBi::newVoucher(bool allocation)
{
    // Nothing happens without a current data row; the totals row does not count.
    if (!hasCurrentRow())
        return;
    CommandCenter *center = CommandCenter::instance();
    if (!center) {
        showError(CommandCenter::notAvailableMessage(QStringLiteral("frmCapPhat")));
        return;
    }
    // The voucher window belongs to the movements; it is reached by name.
    center->openWindow(QStringLiteral("frmCapPhat"), {},
                       {{QStringLiteral("LoaiCapPhat"), allocation},
                        {QStringLiteral("DocPhieu"), 0},
                        {QStringLiteral("VsTreeMode"), treeModeName(m_tree)},
                        // The holder and the line's person at once, as the voucher window takes them.
                        {QStringLiteral("CapChoCN"), QStringList{m_holder, grid()->cellTag(grid()->row(), ColPerson)}}},
                       false, CommandCenter::Placement::Owned);
}

void frmThietBi::queueLabels()
{
    const zxSheet &g = *grid();
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (!g.rowSelected(r))
            continue;
        // The quantity is clamped to 0..32767 so the cast to qint16 cannot wrap; e.g. 40000 is
        // passed as 32767 and -2 as 0. The first failure stops the remaining rows.
        const double quantity = qBound(0.0, g.cellValue(r, ColQuantity), 32767.0);
        if (!succeeded(queueLabel(g.cellText(r, ColCode), qint16(quantity), m_nodeName, g.cellText(r, ColPerson)),
                       QStringLiteral("queueLabel")))
            return;
    }
}

void frmThietBi::openRepair()
{
    if (!hasCurrentRow())
        return;
    const zxSheet &g = *grid();
    const int r = g.row();
    RepairTarget target;
    target.asset = g.cellText(r, ColCode);
    target.holder = m_holder;
    target.person = g.cellTag(r, ColPerson);
    target.condition = g.cellTag(r, ColCondition);
    target.holderKind = int(g.cellData(r, ColOrdinal));
    // The holder kind comes from the data of ColOrdinal and the voucher id from the row data, both
    // set in load; m_dialog is a QPointer, so it turns null when the dialog is destroyed.
    target.voucherId = g.rowData(r);
    m_dialog = openRepairDialog(target);
}

void frmThietBi::openHistory()
{
    if (hasCurrentRow())
        frmLichSu::showFor(grid()->cellText(grid()->row(), ColCode));
}

// ---- editing -------------------------------------------------------------------------------------

void frmThietBi::onBeforeEdit(int row, int, bool &cancel)
{
    // Only the totals row is refused; every data row stays editable.
    if (row > lastDataRow())
        cancel = true;
}

void frmThietBi::onDropDown(int row, int col)
{
    if (col != ColPerson || row > lastDataRow())
        return;
    // The staff list is read again on each drop-down, so it follows changes without reopening the
    // window; entries are keyed on the person's code.
    auto staff = staffOfUnit(*Session::current().db, m_holder);
    if (!staff) {
        showReadError(staff.error());
        return;
    }
    m_personEditor->clear();
    for (const HolderPerson &p : staff.value())
        m_personEditor->addItem(p.name, -1, false, -1, p.code);
    showListEditor(*grid(), row, col, *m_personEditor, 1);
}

} // namespace qlts
