/*
 * Builds a window whose command bar has one band: two exclusive options (students or staff), a
 * separator, "up", "down" and "save". Below it is a grid listing the chosen main record table and
 * then each dictionary tab of that kind. Each table gets a bold header row followed by one
 * indented row per field. Header rows have indent 0 and field rows FieldIndent, and moveRow and
 * saveDictionary use that indent to tell the two apart. Every toolbar click goes through doToolBar
 * and is then logged with the tool's caption.
 */
#include "udeFormat.h"

#include "FieldDictionaryStore.h"
#include "zxCmdBar.h"
#include "zxModSheet.h"
#include "zxSheet.h"

#include "data/ActivityLog.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Key of the single band, used both for the toolbar and for the popup opened from the grid.
const QString Band = QStringLiteral("format");
// Back colour that addBlockHeader passes to addRow for block header rows.
constexpr int HeaderBackColor = 15329760;
// Indent of column 1 in field rows; a non-zero indent is what marks a row as a field row rather
// than a block header.
constexpr int FieldIndent = 16;

} // namespace

udeFormat::udeFormat(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("udeFormat"));
    setWindowTitle(caption());
    m_bar = new zxCmdBar(this);
    m_bar->addBand(Band, QStringLiteral("Định dạng"));
    // The group makes the "sv" and "gv" check tools exclusive, so checking one unchecks the other.
    auto *options = new QActionGroup(this);
    // Each option is created as a check tool, joined to the exclusive group and appended to the
    // band in call order.
    const auto addOption = [&](const QString &key, const QString &text, bool checked) {
        QAction *a = m_bar->addTool(key, text, 0, {}, zxCmdBar::Check);
        a->setChecked(checked);
        options->addAction(a);
        m_bar->addToBand(Band, key);
    };
    addOption(QStringLiteral("sv"), QStringLiteral("Sinh viên"), true);
    addOption(QStringLiteral("gv"), QStringLiteral("Giảng viên"), false);
    // zxCmdBar::addTool clears a separator's text, so the empty caption here is what it keeps
    // anyway.
    m_bar->addTool(QStringLiteral("s1"), {}, 0, {}, zxCmdBar::Separator);
    m_bar->addToBand(Band, QStringLiteral("s1"));
    const QList<QPair<QString, QString>> commands = {
        {QStringLiteral("up"), QStringLiteral("Chuyển vị trí thông tin lên trên")},
        {QStringLiteral("down"), QStringLiteral("Chuyển vị trí thông tin xuống dưới")},
        {QStringLiteral("save"), QStringLiteral("Lưu định dạng")},
    };
    for (const auto &[key, text] : commands) {
        m_bar->addTool(key, text);
        m_bar->addToBand(Band, key);
    }
    m_bar->showBand(Band);
    // The command runs before the log entry is written; the entry is the window caption followed
    // by the clicked tool's caption.
    connect(m_bar, &zxCmdBar::toolClick, this, [this](const QString &key, bool checked) {
        doToolBar(key, checked);
        writeLog(caption() + QStringLiteral(" -> ") + m_bar->toolCaption(key));
    });

    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("grdFormat"));
    connect(m_grid, &zxSheet::scrolled, m_grid, [this] { m_grid->setFocus(); });
    // Mouse-up with button 2 over the grid pops up the same band as a menu at the pointer, mapped
    // from viewport to screen coordinates.
    connect(m_grid, &zxSheet::mouseUp, this, [this](int button, int x, int y) {
        if (button == 2)
            m_bar->popupBand(Band, m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid, 1);
    // The first build uses the default m_students, so the window opens on the student records.
    buildGrid();
}

void udeFormat::setStudents(bool students)
{
    m_students = students;
    // Checking the matching tool keeps the toolbar in step when the choice is made from code; the
    // action group unchecks the other option.
    if (QAction *a = m_bar->tool(students ? QStringLiteral("sv") : QStringLiteral("gv")))
        a->setChecked(true);
    buildGrid();
}

// The checked state is not used, and unknown keys do nothing.
void udeFormat::doToolBar(const QString &key, bool)
{
    if (key == QLatin1String("sv") || key == QLatin1String("gv"))
        setStudents(key == QLatin1String("sv"));
    else if (key == QLatin1String("up") || key == QLatin1String("down"))
        moveRow(key == QLatin1String("up"));
    else if (key == QLatin1String("save"))
        saveDictionary();
}

void udeFormat::buildGrid()
{
    zxSheet &g = *m_grid;
    // Redraw stays off for the whole rebuild and is turned back on at the end, even when a
    // dictionary read fails.
    g.setRedraw(false);
    g.clear(true);
    g.setEditable(true);
    const QFont regular(QStringLiteral("Tahoma"), 9);
    // The columns are added in grid order: field name (read-only), caption, extra text, then the
    // four check columns. Columns 4 to 7 hold the flags written and read as 4 + i.
    const int left = SheetAlign::Left;
    g.addColumn(QStringLiteral("tenfield"), QStringLiteral("Tên dữ liệu"), 5, left, -1, 90, true, 0, {}, 102,
                SheetType::ReadOnlyText, 0, false, {}, {}, 1, true, true, -1, -1, regular);
    g.addColumn(QStringLiteral("tengoi"), QStringLiteral("Tên thông tin"), 5, left, -1, 120, true, 0, {}, 102,
                SheetType::Text, 50);
    g.addColumn(QStringLiteral("bosung"), QStringLiteral("TT bổ sung"), 5, left, -1, 120, false, 0, {}, 102,
                SheetType::Text, 50);
    g.addColumn(QStringLiteral("viewlist"), QStringLiteral("Hiện Danh sách"), 5, left, -1, 90, true, 0, {}, 102,
                SheetType::Check);
    g.addColumn(QStringLiteral("trich"), QStringLiteral("Trích ngang"), 5, left, -1, 60, false, 0, {}, 102,
                SheetType::Check);
    g.addColumn(QStringLiteral("noview"), QStringLiteral("Không hiện hồ sơ"), 5, left, -1, 60, false, 0, {}, 102,
                SheetType::Check);
    g.addColumn(QStringLiteral("noin"), QStringLiteral("Không in lý lịch"), 5, left, -1, 60, false, 0, {}, 102,
                SheetType::Check);
    g.setHeaderHeight(34);
    applyCaptionOverrides(QStringLiteral("udeFormat"), g);
    g.refresh();

    const QString mainTable = m_students ? QStringLiteral("udehososv") : QStringLiteral("udehosogv");
    addBlockHeader(mainTable, m_students ? QStringLiteral("Hồ sơ sinh viên") : QStringLiteral("Hồ sơ giảng viên"),
                   true);
    addFieldRows(mainTable);
    auto tabs = dictionaryTabs(*Session::current().db, m_students);
    // If the tab list cannot be read, the error is shown and the loop below runs over an empty
    // list, so only the main block appears.
    if (!tabs)
        showReadError(tabs.error());
    for (const DictionaryTab &tab : tabs ? tabs.value() : QList<DictionaryTab>()) {
        addBlockHeader(tab.table, tab.title, false);
        addFieldRows(tab.table);
    }
    g.setRedraw(true);
}

// A header row holds the table name in column 1 and the bold title in column 2. The main block's
// title is set as display text, each tab's title as cell text. Its indent of 0 is what keeps
// moveRow and saveDictionary from treating it as a field.
void udeFormat::addBlockHeader(const QString &table, const QString &title, bool titleAsDisplay)
{
    zxSheet &g = *m_grid;
    const int row = g.addRow(-1, QString(), 0, true, -1, HeaderBackColor);
    g.setCellText(row, 1, table);
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    g.setCellFont(row, 2, bold);
    if (titleAsDisplay)
        g.setCellDisplayText(row, 2, title);
    else
        g.setCellText(row, 2, title);
    g.setCellIndent(row, 1, 0);
}

void udeFormat::addFieldRows(const QString &table)
{
    zxSheet &g = *m_grid;
    auto fields = dictionaryFields(*Session::current().db, table);
    // On a read error this block keeps only its header row.
    if (!fields) {
        showReadError(fields.error());
        return;
    }
    for (const DictionaryField &f : fields.value()) {
        // The table name goes in as the row key, which saveDictionary reads back through rowKey.
        const int row = g.addRow(-1, table);
        g.setCellIndent(row, 1, FieldIndent);
        g.setCellText(row, 1, f.field);
        g.setCellText(row, 2, f.caption);
        g.setCellText(row, 3, f.extra);
        // Flags are stored as "1" or "0"; saveDictionary takes only a value of 1 as set.
        for (int i = 0; i < DictionaryFlagCount; ++i)
            g.setCellText(row, 4 + i, f.flags[i] ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Swaps the current row with its neighbour, wrapping at the ends: up from row 1 targets the last
// row, and down from the last row targets row 1. A swap happens only between rows of equal indent,
// so a field cannot pass a header. For example, a field in row 2 moving up meets the header in row
// 1 (indent 0 against 16) and stays put.
void udeFormat::moveRow(bool up)
{
    zxSheet &g = *m_grid;
    const int r = g.row();
    // Nothing happens when there is no current row (row below 1).
    if (r < 1)
        return;
    int t = up ? r - 1 : r + 1;
    if (up && r == 1)
        t = g.rows();
    if (!up && r == g.rows())
        t = 1;
    if (t == r || g.cellIndent(t, 1) != g.cellIndent(r, 1))
        return;
    // The selection follows the moved row and keeps its column, but never column 0.
    const int col = std::max(1, g.col());
    g.setRedraw(false);
    g.swapRows(r, t);
    g.setRedraw(true);
    g.selectCell(t, col);
}

void udeFormat::saveDictionary()
{
    zxSheet &g = *m_grid;
    // Each field row keeps its table as row key; its place in the grid is its new order.
    QList<DictionaryField> fields;
    // The loop starts at row 2 because row 1 is always the main block's header, which buildGrid
    // adds first. Header rows further down are skipped by their indent.
    for (int row = 2; row <= g.rows(); ++row) {
        if (g.cellIndent(row, 1) == 0)
            continue;
        DictionaryField f;
        f.table = g.rowKey(row);
        f.field = g.cellText(row, 1);
        f.caption = g.cellText(row, 2);
        f.extra = g.cellText(row, 3);
        for (int i = 0; i < DictionaryFlagCount; ++i)
            f.flags[i] = g.cellValue(row, 4 + i) == 1;
        // The order is the grid row number itself, so gaps are left where header rows sit. For
        // example, fields in rows 2, 3 and 5 get orders 2, 3 and 5.
        f.order = row;
        fields.append(f);
    }
    HelperService &helper = *Session::current().helper;
    // The progress range is the number of field rows collected.
    helper.beginProgress(fields.size(), QStringLiteral("Lưu dữ liệu"));
    const Status status = saveDictionaryFields(*Session::current().db, fields);
    helper.endProgress();
    if (!status)
        showError(status.error().text + QStringLiteral(" (") + status.error().number + QStringLiteral("-udeFormat)"));
}

void udeFormat::closeEvent(QCloseEvent *event)
{
    // The close is logged before the base class handles the event.
    writeLog(caption() + QStringLiteral(" -> ") + QStringLiteral("Đóng cửa sổ"));
    QWidget::closeEvent(event);
}

} // namespace qlts
