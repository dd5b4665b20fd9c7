/*
 * A list window over the queue of barcode labels to print. load fills the grid from the queue and
 * adds a bold total row with no code at the bottom; the clerk edits quantities, units, persons and
 * notes; LuuIn writes every asset row back; deleteMarked and deleteAll remove rows from the
 * database first and from the grid after; print reads the queue afresh into a preview. isAssetRow
 * (a non-empty code) tells asset rows from the total row throughout. Two ticks stored in the
 * configuration choose whether the code and the unit and person are printed.
 */
#include "InMaVach.h"

#include "data/ConfigStore.h"
#include "grid/zxCmdBar.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "reports/rptInMa.h"
#include "reports/rptTemplate.h"
#include "reports/zxPrev.h"

#include <QAction>
#include <cmath>

namespace qlts {

namespace {

constexpr int TotalBack = 12632256;
// The queue shares the 16-bit quantity of the windows that put assets into it.
constexpr double MaxLabels = 32767;

// The tick commands use their configuration keys as words, so runCommand and showTicks find them
// by key.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách in"), .icon = 3},
        {.word = QStringLiteral("luu"), .caption = QStringLiteral("Lưu danh sách in"), .icon = 49},
        {.word = QStringLiteral("in"), .caption = QStringLiteral("In tem mã vạch"), .icon = 42, .separatorAfter = true},
        {.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa một dòng"), .icon = 53, .mask = RightDelete},
        {.word = QStringLiteral("delall"), .caption = QStringLiteral("Xóa tất cả"), .icon = 47, .mask = RightDelete, .separatorAfter = true},
        {.word = QString::fromLatin1(InMaVach::kHideCodeKey), .caption = QStringLiteral("Không in mã vật tư"), .check = true},
        {.word = QString::fromLatin1(InMaVach::kHideUnitPersonKey), .caption = QStringLiteral("Không in Đơn vị và Cá nhân"), .check = true},
    };
    // clang-format on
    return table;
}

// clang-format off
const ColumnSpec Columns[] = {
    {"tt", "TT", SheetType::Ordinal, SheetAlign::Center, 30},
    {"MaVt", "Mã tài sản", SheetType::ReadOnlyText, SheetAlign::Center, 90},
    {"TenVT", "Tên tài sản", SheetType::ReadOnlyText, SheetAlign::Left, 250},
    {"SoLuong", "Số lượng", SheetType::Number, SheetAlign::Right, 70, ValueKind::Integer, ComputedBack},
    {"DOnvi", "Đơn vị", SheetType::Text, SheetAlign::Left, 160},
    {"Canhan", "Cá nhân", SheetType::Text, SheetAlign::Left, 150},
    {"Ghichu", "Ghi chú", SheetType::Text, SheetAlign::Left, 150},
};
// clang-format on

bool configFlag(const char *key)
{
    // Only "1" counts as set; a missing key reads as "0".
    return configGet(QString::fromLatin1(key), QStringLiteral("0")) == QLatin1String("1");
}

} // namespace

InMaVach::InMaVach(QWidget *parent)
    : ListWindow(QStringLiteral("inmavach"), QStringLiteral("inmavach"), QStringLiteral("Danh sách kho vật tư"), parent)
{
    setObjectName(QStringLiteral("InMaVach"));
    setWindowTitle(QStringLiteral("In tem mã vạch"));
    setupCommands(commandTable());
    setupGrid();
    // Must run after setupCommands, whose tools showTicks looks up.
    showTicks();
}

void InMaVach::setupGrid()
{
    ListGridSetup setup;
    setup.listWord = QStringLiteral("InMaVach");
    setup.layoutWord = QStringLiteral("InMaVach");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) { addColumns(g, Columns); };
    setupListGrid(*grid(), setup);
    zxSheet *g = grid();
    g->setKeepLastRow(true);
    // Every removal the grid asks leave for is refused: rows go only through the delete commands,
    // which take them out of the queue first.
    connect(
        g, &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    // The total row is computed, never typed in.
    connect(
        g, &zxSheet::beforeEdit, this, [this](int row, int, bool &cancel) { cancel = cancel || !isAssetRow(row); },
        Qt::DirectConnection);
    connect(g, &zxSheet::cellChanged, this, [this](int, int col) {
        if (col == ColQuantity)
            updateTotal();
    });
    // The grid menu's commands on an asset (history, labels) find its code in the code column.
    disconnect(g, &zxSheet::gridMenu, this, nullptr);
    // This handler now answers the grid menu alone, since the line above dropped the ones this
    // window had connected.
    connect(g, &zxSheet::gridMenu, this, [this](int col) {
        if (CommandCenter *center = CommandCenter::instance())
            center->checkGridMenu(grid(), col, ColCode, rights(), windowName());
    });
}

void InMaVach::showTicks()
{
    for (const char *key : {kHideCodeKey, kHideUnitPersonKey}) {
        if (QAction *tick = commandBar()->tool(toolKey(QString::fromLatin1(key))))
            tick->setChecked(configFlag(key));
    }
}

bool InMaVach::isAssetRow(int row) const
{
    // Rows count from 1; the total row has no code, so it is never an asset row.
    return row >= 1 && row <= grid()->rows() && !grid()->cellText(row, ColCode).isEmpty();
}

void InMaVach::runCommand(const QString &command, bool checked)
{
    // Reloads only when settleChanges lets it, since load clears the grid and any unsaved edits
    // with it.
    if (command == QLatin1String("doc")) {
        if (settleChanges())
            load();
    } else if (command == QLatin1String("luu") || command == QLatin1String("save")) {
        LuuIn();
    } else if (command == QLatin1String("in")) {
        print();
    } else if (command == QLatin1String("del")) {
        deleteMarked();
    } else if (command == QLatin1String("delall")) {
        deleteAll();
    } else if (command == QLatin1String(kHideCodeKey)) {
        setTick(kHideCodeKey, checked);
    } else if (command == QLatin1String(kHideUnitPersonKey)) {
        setTick(kHideUnitPersonKey, checked);
    }
}

// The tick is stored at once; a failure is reported through succeeded.
void InMaVach::setTick(const char *key, bool checked)
{
    (void)succeeded(configSet(QString::fromLatin1(key), checked ? QStringLiteral("1") : QStringLiteral("0")),
                    QStringLiteral("dbquery"));
}

void InMaVach::load()
{
    auto rows = readLabelQueue(*Session::current().db);
    if (!rows) {
        showReadError(rows.error());
        return;
    }
    zxSheet &g = *grid();
    g.setRedraw(false);
    g.clear();
    for (const QueuedLabel &label : rows.value()) {
        const int r = g.addRow(-1, label.code);
        g.setCellText(r, ColCode, label.code);
        g.setCellText(r, ColName, label.name);
        // Up to 15 significant digits, so 3 shows as "3" and 2.5 as "2.5".
        g.setCellText(r, ColQuantity, QString::number(label.quantity, 'g', 15));
        g.setCellText(r, ColUnit, label.unit);
        g.setCellText(r, ColPerson, label.person);
        g.setCellText(r, ColNote, label.note);
    }
    QFont bold = g.font();
    bold.setBold(true);
    // The total row is added with no code, so isAssetRow skips it, and it is added last, where
    // updateTotal looks for it.
    const int t = g.addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    g.setCellText(t, ColOrdinal, QStringLiteral(" "));
    updateTotal();
    g.setRedraw(true);
}

void InMaVach::updateTotal()
{
    zxSheet &g = *grid();
    // Example: quantities 2.4 and 2.4 give round(2.4) = 2, then round(4.4) = 4, not 5.
    double total = 0;
    for (int r = 1; r <= g.rows(); ++r) {
        // Each quantity is added as a whole number, as the sheet prints it.
        if (isAssetRow(r))
            total = std::round(total + g.cellValue(r, ColQuantity));
    }
    const int t = g.rows();
    // Written only into a last row that is not an asset row, which is the total row that load
    // adds.
    if (t >= 1 && !isAssetRow(t))
        g.setCellText(t, ColQuantity, QString::number(total, 'g', 15));
}

bool InMaVach::hasUnsavedChanges() const
{
    // Only asset rows count, so the total row, rewritten by updateTotal, is never unsaved work.
    for (int r = 1; r <= grid()->rows(); ++r) {
        if (isAssetRow(r) && grid()->rowChanged(r))
            return true;
    }
    return false;
}

bool InMaVach::LuuIn()
{
    zxSheet &g = *grid();
    std::vector<QueuedLabel> rows;
    // Every row is checked before anything is written: the first bad quantity selects its cell and
    // stops the save with the queue untouched.
    for (int r = 1; r <= g.rows(); ++r) {
        if (!isAssetRow(r))
            continue;
        bool ok = true;
        const QString text = g.cellText(r, ColQuantity).trimmed();
        // An empty quantity is saved as 0.
        const double quantity = text.isEmpty() ? 0 : parseNumber(text, &ok);
        if (!ok || quantity < 0 || quantity > MaxLabels) {
            showError(QStringLiteral("Số lượng tem của tài sản %1 phải là một số từ 0 đến %2")
                          .arg(g.cellText(r, ColCode))
                          .arg(MaxLabels));
            g.selectCell(r, ColQuantity);
            return false;
        }
        rows.push_back({g.cellText(r, ColCode), g.cellText(r, ColName), quantity, g.cellText(r, ColUnit),
                        g.cellText(r, ColPerson), g.cellText(r, ColNote)});
    }
    if (!succeeded(saveLabelQueue(*Session::current().db, rows), QStringLiteral("LuuIn")))
        return false;
    // Marks are cleared only after the queue took the rows, so a failed save leaves them marked as
    // changed.
    for (int r = 1; r <= g.rows(); ++r)
        g.setRowChanged(r, false);
    return true;
}

void InMaVach::deleteMarked()
{
    zxSheet &g = *grid();
    // Nothing happens when the cursor is on the total row or on no row.
    if (!isAssetRow(g.row()))
        return;
    QList<int> marked;
    for (int r = 1; r <= g.rows(); ++r) {
        if (isAssetRow(r) && g.rowSelected(r))
            marked.append(r);
    }
    // With no asset rows selected, the current row is the one deleted.
    if (marked.isEmpty())
        marked.append(g.row());
    QStringList codes;
    for (int r : marked)
        codes.append(g.cellText(r, ColCode));
    // The queue is changed first; if that fails, the grid keeps its rows.
    if (!succeeded(removeQueuedLabels(*Session::current().db, codes), QStringLiteral("dbquery")))
        return;
    // Removed rather than hidden: a later save writes every row of the grid, and would put a
    // hidden row back into the queue.
    for (auto it = marked.crbegin(); it != marked.crend(); ++it)
        g.removeRow(*it);
    // The rows were removed from the last one up, so removing row 5 before row 2 left row 2 in
    // place; the total then drops their quantities.
    updateTotal();
}

void InMaVach::deleteAll()
{
    // The grid is rebuilt from the emptied queue and holds only the total row.
    if (!succeeded(clearLabelQueue(*Session::current().db), QStringLiteral("dbquery")))
        return;
    load();
}

void InMaVach::print()
{
    // The sheet prints what the queue holds: edits not yet saved do not reach it.
    auto labels = labelsToPrint(*Session::current().db);
    if (!labels) {
        showReadError(labels.error());
        return;
    }
    // An empty queue opens no preview.
    if (labels->empty()) {
        showInfo(QStringLiteral("Không có tem nào để in"));
        return;
    }
    LabelSheet sheet;
    // The school text comes from the configuration, under the unit key the reports use.
    sheet.school = configGet(QString::fromLatin1(ReportContext::kUnitKey));
    sheet.labels = std::move(labels.value());
    // The ticks are read from the configuration, where setTick stored them.
    sheet.hideCode = configFlag(kHideCodeKey);
    sheet.hideUnitPerson = configFlag(kHideUnitPersonKey);
    auto *preview = new zxPrev;
    preview->setReportSource(std::make_unique<rptInMa>(std::move(sheet)));
    preview->setWindowTitle(QStringLiteral("In tem"));
    // The preview is kept in m_preview, handed to the command center when there is one, and
    // announced through previewReady.
    m_preview = preview;
    if (CommandCenter *center = CommandCenter::instance())
        center->showChild(preview, QStringLiteral("In tem"));
    emit previewReady(preview);
}

} // namespace qlts
