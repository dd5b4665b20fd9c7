/*
 * Shows, holder by holder, what is in use, was allocated or was given back, as an outline: one
 * bold group row per holder, its voucher lines under it, and one total row at the end. load reads
 * holders, lines, criteria names, repair states and unit paths, groups the lines by holder key,
 * and fills each line through the shared holder-line mapping. The filter is rebuilt on every load
 * from the two text boxes, the three options and the node chosen in the navigation tree at that
 * moment. Rows are told apart by cell indent: GroupLevel marks a holder row and LineLevel a
 * voucher line, and the totals, the current-line test and the repair dialog all rely on this.
 */
#include "frmSuDung.h"

#include "assets/AssetStore.h"
#include "assets/frmLichSu.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "data/UnitPaths.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "shell/CommandCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace qlts {

namespace {

// None of the three commands carries a rights mask or a shortcut.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("ls"), .caption = QStringLiteral("Lịch sử tài sản"), .icon = 14, .separatorAfter = true},
        {.word = QStringLiteral("bh"), .caption = QStringLiteral("Bảo hành - sửa chữa"), .icon = 17},
    };
    // clang-format on
    return table;
}

// The holder's caption spans the columns from the asset code up to the quantity, which, with the
// remaining value, holds the holder's sums.
constexpr int CaptionSpan = frmSuDung::ColQuantity - frmSuDung::ColCode;

QString holderKey(int kind, const QString &holder)
{
    // The key leads with the kind and a tab, and the holder is upper-cased. So "p101" and "P101"
    // of kind 2 both give "2\tP101", while kind 1 with "2X" and kind 12 with "X" stay apart as
    // "1\t2X" and "12\tX".
    return QString::number(kind) + QLatin1Char('\t') + holder.toUpper();
}

} // namespace

frmSuDung::frmSuDung(QWidget *parent)
    : ListWindow(QStringLiteral("bc_sd"), QStringLiteral("SuDung"), QStringLiteral("Danh sách kho vat tu"), parent)
{
    setObjectName(QStringLiteral("frmSuDung"));
    setWindowTitle(QStringLiteral("Tình hình sử dụng tài sản ở các đơn vị"));
    setupCommands(commandTable());
    // The filter bar is built before the grid setup and is placed into the body at index 1.
    buildFilterBar();
    ListGridSetup setup;
    setup.listWord = QStringLiteral("udesudung");
    setup.layoutWord = QStringLiteral("udesudung");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) {
        g.setHeaderHeight(34);
        g.setOutlineMode(true);
        // The columns come from the same holder-line mapping that load fills the lines through, so
        // the column order stays in step with what is written.
        holderLineMapping(HolderListing::Usage).addColumns(g);
    };
    setupListGrid(*grid(), setup);
    // The grid is read-only; this window only shows and sums.
    grid()->setEditable(false);
    // Row removal is cancelled. DirectConnection runs the handler inside the emit, so the cancel
    // flag is set before the grid reads it back.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

void frmSuDung::buildFilterBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filterBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 2, 2);
    // Kept at the right edge, where the window's commands leave room.
    layout->addStretch(1);
    // Each box gets a label with the box as its buddy. Pressing Enter in a box reloads the list,
    // so the code and name filters apply without a command.
    auto addBox = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, bar);
        auto *box = new zxSText(bar);
        box->setObjectName(name);
        box->setMaximumWidth(160);
        label->setBuddy(box);
        layout->addWidget(label);
        layout->addWidget(box);
        connect(box, &QLineEdit::returnPressed, this, &frmSuDung::load);
        return box;
    };
    m_code = addBox(QStringLiteral("Mã VT:"), QStringLiteral("codeBox"));
    m_name = addBox(QStringLiteral("Tên VT:"), QStringLiteral("nameBox"));
    // The three options share one parent, so as Qt radio buttons they exclude each other; "Đang sử
    // dụng" starts checked.
    m_inUse = new QRadioButton(QStringLiteral("Đang sử dụng"), bar);
    m_allocated = new QRadioButton(QStringLiteral("Đã cấp phát"), bar);
    m_recalled = new QRadioButton(QStringLiteral("Đã thu hồi"), bar);
    m_inUse->setChecked(true);
    for (QRadioButton *option : {m_inUse, m_allocated, m_recalled}) {
        layout->addWidget(option);
        // clicked is not emitted by setChecked, so the initial check does not trigger a load; each
        // user click reloads once.
        connect(option, &QRadioButton::clicked, this, &frmSuDung::load);
    }
    body()->insertWidget(1, bar);
}

UsageFilter frmSuDung::filter() const
{
    UsageFilter f;
    // Both texts are trimmed, so a box holding only spaces gives an empty text.
    f.code = m_code->text().trimmed();
    f.name = m_name->text().trimmed();
    // The node chosen now: the clerk moves through the trees while the window stays open.
    const Session &s = Session::current();
    bool number = false;
    const double node = s.nodeId.toDouble(&number);
    // The holder is set only outside the store tree, and only for a node that reads as a non-zero
    // number. "15" narrows to holder 15, while "0", "" or a non-numeric id leave f.holder as
    // UsageFilter sets it.
    if (s.treeMode != TreeMode::Store && number && node != 0)
        f.holder = s.nodeId;
    // With "Đang sử dụng" checked, neither branch runs and the option keeps UsageFilter's own
    // value.
    if (m_allocated->isChecked())
        f.option = UsageOption::Allocated;
    else if (m_recalled->isChecked())
        f.option = UsageOption::Recalled;
    return f;
}

void frmSuDung::load()
{
    // Every read below returns through succeeded before the grid is cleared, so a failure leaves
    // the previous contents in place.
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    const UsageFilter f = filter();
    auto holders = usageHolders(*db.value(), f);
    if (!succeeded(holders, QStringLiteral("dootoolbar")))
        return;
    auto lines = usageLines(*db.value(), f);
    if (!succeeded(lines, QStringLiteral("dootoolbar")))
        return;
    auto criteria = criteriaNames(*db.value());
    if (!succeeded(criteria, QStringLiteral("dootoolbar")))
        return;
    auto repaired = lastRepairStatusOfHolders(*db.value());
    if (!succeeded(repaired, QStringLiteral("dootoolbar")))
        return;
    auto paths = UnitPaths::read(*db.value());
    if (!succeeded(paths, QStringLiteral("dootoolbar")))
        return;
    // What each holder still holds decides the quantity of a line in use, and whether it shows.
    const bool inUse = f.option == UsageOption::InUse;
    HeldByPerson held;
    if (inUse) {
        // Held quantities are read only for the in-use option. For the other two options, held
        // stays empty and shown.quantity uses the line's own quantity.
        auto read = heldQuantityByPerson();
        if (!succeeded(read, QStringLiteral("dootoolbar")))
            return;
        held = std::move(read.value());
    }
    QHash<QString, QList<int>> linesOf; // holder key -> indexes into lines
    for (int i = 0; i < lines->size(); ++i)
        linesOf[holderKey(lines->at(i).holderKind, lines->at(i).holder)].append(i);

    zxSheet &g = *grid();
    HolderPersonNames names;
    HolderLineShown shown;
    // These lambdas capture this function's locals by reference, so the mapping built from them is
    // only usable during this load.
    shown.personName = [&names](const HolderLine &l) { return names.of(l); };
    // The condition is looked up in the last repair states by holder, asset and person; a line
    // with no entry gets the hash's default value.
    shown.condition = [&](const HolderLine &l) { return repaired->value(holderRepairKey(l.holder, l.asset, l.person)); };
    shown.quantity = [&](const HolderLine &l) { return inUse ? held.of(l.holder, l.person, l.asset) : l.quantity; };
    shown.criteriaName = [&](const QString &code) { return criteria->value(code.toUpper()); };
    const RowMapping<HolderLine> mapping = holderLineMapping(HolderListing::Usage, shown);
    Progress progress(int(holders->size()), windowTitle());
    g.setRedraw(false);
    g.clear();
    for (const UsageHolder &h : holders.value()) {
        // The progress count is the number of holders, and it steps once per holder, not per line.
        progress.step();
        const int group = addGroupRow(h, paths.value());
        const QList<int> own = linesOf.value(holderKey(h.kind, h.holder));
        double quantities = 0;
        double values = 0;
        int ordinal = 0;
        for (int i : own) {
            const HolderLine &l = lines->at(i);
            // Each line row has the asset as key and the voucher id as data; openRepair passes the
            // data on as IDCP.
            const int r = g.addRow(-1, l.asset, l.voucherId);
            g.setCellIndent(r, 1, LineLevel);
            mapping.fill(g, r, l);
            // The holder kind is stored in the ordinal cell's data, for openRepair to send as
            // LoaiCN.
            g.setCellData(r, ColOrdinal, l.holderKind);
            const double quantity = shown.quantity(l);
            // The sums take every line, hidden ones too. A hidden line adds no quantity, but its
            // remaining value still counts, and a missing remaining value counts as 0.
            quantities += quantity;
            values += l.remainingValue.value_or(0);
            // Only shown lines take an ordinal: held quantities of 2, 0 and 3 give ordinals 1, a
            // hidden row, then 2.
            if (inUse && quantity == 0) {
                g.setRowVisible(r, false); // its ordinal goes to the next shown line
                continue;
            }
            g.setCellText(r, ColOrdinal, QString::number(++ordinal));
        }
        g.setCellText(group, ColQuantity, numberText(quantities));
        g.setCellText(group, ColRemainingValue, numberText(values));
        // A holder with no lines at all gets a hidden group row. A holder whose lines are all
        // hidden keeps its group row visible, with a quantity of 0.
        if (own.isEmpty())
            g.setRowVisible(group, false);
    }
    addTotals();
    g.setRedraw(true);
}

int frmSuDung::groupRowOf(const QString &holder) const
{
    const zxSheet &g = *grid();
    // Keys are compared exactly, case included, and the first match wins; 0 can mean none because
    // rows start at 1.
    for (int r = 1; r <= g.rows(); ++r) {
        if (g.cellIndent(r, 1) == GroupLevel && g.rowKey(r) == holder)
            return r;
    }
    return 0;
}

// A training unit or a room by its whole path, as the organization tree places it: two rooms of
// one name in different buildings stay apart.
QString frmSuDung::holderCaption(const UsageHolder &holder, const UnitPaths &paths)
{
    // Kinds 1 and 2 take their caption from the unit paths by numeric id; toInt gives 0 for a code
    // that is not a number.
    if (holder.kind == 1 || holder.kind == 2)
        return paths.of(holder.holder.toInt());
    return holderText(holder.kind, holder.holder);
}

// The holder's row: bold on the user's colour, its text across the row from the asset code.
int frmSuDung::addGroupRow(const UsageHolder &holder, const UnitPaths &paths)
{
    zxSheet &g = *grid();
    QFont bold = g.font();
    bold.setBold(true);
    const int back = Session::current().scheme.endColour;
    // The row's key is the holder code, which groupRowOf and openRepair read back; the row's data
    // is 0.
    const int r = g.addRow(-1, holder.holder, 0, true, -1, back, -1, bold);
    // The GroupLevel indent is what marks this row as a group row for every later scan.
    g.setCellIndent(r, 1, GroupLevel);
    // The ordinal cell gets a blank, so a group row shows no number.
    g.setCellText(r, ColOrdinal, QStringLiteral(" "));
    // The caption starts at ColCode and is passed 1000 plus CaptionSpan. CaptionSpan is
    // ColQuantity 10 minus ColCode 5, that is 5, so the quantity column stays free for the
    // holder's sum.
    g.setCell(r, ColCode, holderCaption(holder, paths), SheetAlign::Left, -1, back, -1, bold, 0,
              1000 + CaptionSpan);
    return r;
}

// Every holder's sums, hidden lines included, as the group rows hold them.
void frmSuDung::addTotals()
{
    zxSheet &g = *grid();
    double quantities = 0;
    double values = 0;
    for (int r = 1; r <= g.rows(); ++r) {
        // Line rows are skipped so that no line is counted twice; the sums are read back with
        // cellValue from the text load wrote into the group rows.
        if (g.cellIndent(r, 1) != GroupLevel)
            continue;
        quantities += g.cellValue(r, ColQuantity);
        values += g.cellValue(r, ColRemainingValue);
    }
    // The total row goes after every group, with the caption at ColVoucher.
    const int t = addTotalRow(g, ColVoucher);
    g.setCellText(t, ColQuantity, numberText(quantities));
    g.setCellText(t, ColRemainingValue, numberText(values));
}

bool frmSuDung::hasCurrentLine() const
{
    const int r = grid()->row();
    // Only a voucher line counts as current; a group row gives false, so history and repair need a
    // line selected.
    return r >= 1 && r <= grid()->rows() && grid()->cellIndent(r, 1) == LineLevel;
}

void frmSuDung::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("doc"))
        load();
    else if (command == QLatin1String("ls"))
        openHistory();
    else if (command == QLatin1String("bh"))
        openRepair();
}

void frmSuDung::openHistory()
{
    // The history is looked up by the asset code in the current line.
    if (hasCurrentLine())
        frmLichSu::showFor(grid()->cellText(grid()->row(), ColCode));
}

// The repair dialog belongs to the holdings; it is reached by name with the line's asset, holder,
// person, condition, holder kind and voucher.
void frmSuDung::openRepair()
{
    if (!hasCurrentLine())
        return;
    CommandCenter *center = CommandCenter::instance();
    if (!center) {
        // Without a command center the repair dialog cannot be reached, so the user is told why
        // and nothing opens.
        showError(CommandCenter::notAvailableMessage(QStringLiteral("frmbaoHanh")));
        return;
    }
    const zxSheet &g = *grid();
    const int r = g.row();
    int group = r;
    // The holder is found by walking up to the nearest group row, since load places each holder's
    // lines right after its group row; the walk stops at row 1.
    while (group > 1 && g.cellIndent(group, 1) != GroupLevel)
        --group;
    // MaDV comes from the group row's key, MaCN and TinhTrang from the line's person and condition
    // tags, and LoaiCN and IDCP from the data load stored on the line.
    center->openWindow(QStringLiteral("frmbaoHanh"), {},
                       {{QStringLiteral("MaVT"), g.cellText(r, ColCode)},
                        {QStringLiteral("MaDV"), g.rowKey(group)},
                        {QStringLiteral("MaCN"), g.cellTag(r, ColPerson)},
                        {QStringLiteral("TinhTrang"), g.cellTag(r, ColCondition)},
                        {QStringLiteral("LoaiCN"), g.cellData(r, ColOrdinal)},
                        {QStringLiteral("IDCP"), g.rowData(r)}},
                       false, CommandCenter::Placement::Owned);
}

} // namespace qlts
