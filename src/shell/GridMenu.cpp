/*
 * Runs the grid context-menu commands. check() records the target grid, column, rights and window
 * name and sets tool states on the shared bar; run() later applies a "g_" key to that remembered
 * grid. The grid is held through a QPointer, so run does nothing once the grid has been destroyed.
 * Print, copy and the exports are gated by the print right twice: in the tool state and again in
 * run. Exports ask for a path through chooseSaveFile, show progress through the HelperService and
 * remember the folder only after success.
 */
#include "GridMenu.h"

#include "Rights.h"
#include "grid/SheetOption.h"
#include "grid/zxCmdBar.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/FileDialogs.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "reports/udeRptOption.h"
#include "reports/zxRptOption.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace qlts {

namespace {

QString optionsPath(const zxSheet &grid)
{
    // The report options file is found from the program folder and the grid's layout name.
    return ReportOptions::pathFor(Session::current().programFolder, grid.layoutName);
}

// Keys whose command needs rights bit 8 on the grid's window: what takes the list out of the
// program.
const char *const PrintRightKeys[] = {"g_print", "g_clipboard", "g_xlsx", "g_csv"};

bool needsPrintRight(const QString &key)
{
    return std::any_of(std::begin(PrintRightKeys), std::end(PrintRightKeys),
                       [&](const char *k) { return key == QLatin1String(k); });
}

// A file name made of the grid's title, without the characters file systems refuse.
QString suggestedName(const zxSheet &grid, SheetFormat format)
{
    // A blank title falls back to the layout name. Example: title "Q1/Q2?" becomes "Q1 Q2 ", then
    // simplified and suffixed gives "Q1 Q2.xlsx".
    QString name = grid.title.trimmed().isEmpty() ? grid.layoutName : grid.title.trimmed();
    for (QChar ch : QStringLiteral("\\/:*?\"<>|"))
        name.replace(ch, QLatin1Char(' '));
    // A name made only of refused characters is all blanks by now, so a fixed name takes its
    // place.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Bang");
    return name.simplified() + (format == SheetFormat::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
}

} // namespace

GridMenu::GridMenu(zxCmdBar &bar, std::function<void(QWidget *, const QString &)> showChild,
                   std::function<QWidget *()> dialogParent, QObject *parent)
    : QObject(parent), m_bar(bar), m_showChild(std::move(showChild)), m_dialogParent(std::move(dialogParent))
{
    // m_dialogParent() is called each time the dialog opens, so it picks up the current parent;
    // tests replace the whole function.
    chooseSaveFile = [this](const QString &caption, const QString &suggested, const QString &filter) {
        return askSaveFileName(m_dialogParent(), caption, suggested, filter);
    };
}

void GridMenu::check(zxSheet *grid, int col, int keyCol, int rights, const QString &windowName)
{
    m_grid = grid;
    // Column -1 with a grid means its current column; with no grid it stays -1 and columnInRange()
    // is false.
    m_col = (col == -1 && grid) ? grid->col() : col;
    m_keyCol = keyCol;
    m_rights = rights;
    m_windowName = windowName;
    // Tools absent from the bar are skipped; each one present is enabled only with the print
    // right.
    const bool print = rights & RightPrint;
    for (const char *key : PrintRightKeys) {
        if (QAction *a = m_bar.tool(QLatin1String(key)))
            a->setEnabled(print);
    }
    if (QAction *a = m_bar.tool(QStringLiteral("g_vert")))
        a->setChecked(grid && grid->headerVertical() == 1);
}

QStringList GridMenu::printAndExportKeys()
{
    return {QStringLiteral("g_print"), QStringLiteral("g_xlsx"), QStringLiteral("g_csv")};
}

bool GridMenu::columnInRange() const
{
    // Columns count from 1, so 0 and -1 are out of range.
    return m_grid && m_col >= 1 && m_col <= m_grid->columns();
}

void GridMenu::run(const QString &key)
{
    // Null when check() had no grid or the grid has since been destroyed.
    if (!m_grid)
        return;
    // The menu greys these out; a command that arrives some other way is refused all the same.
    if (needsPrintRight(key) && !checkRights(m_rights, RightPrint))
        return;
    zxSheet &g = *m_grid;
    if (key == QLatin1String("g_vua")) {
        fitColumns(g);
    } else if (key == QLatin1String("g_vert")) {
        QAction *a = m_bar.tool(key);
        // Reads the tool's check state at run time; an absent tool sets the captions back to
        // horizontal.
        g.setHeaderVertical(a && a->isChecked() ? 1 : 0);
    } else if (key == QLatin1String("g_clipboard")) {
        g.copyToClipboard();
    } else if (key == QLatin1String("g_hide")) {
        if (columnInRange())
            g.setColumnVisible(m_col, false);
    } else if (key == QLatin1String("g_show")) {
        SheetOption dialog(m_dialogParent());
        dialog.vFName = m_windowName;
        dialog.setCustomgrid(&g);
        dialog.exec();
    } else if (key == QLatin1String("g_find")) {
        if (columnInRange())
            g.setFindColumn(m_col);
    } else if (key == QLatin1String("g_save")) {
        if (!g.saveLayout(layoutFilePath(g.layoutName)))
            showError(QStringLiteral("Không ghi được tệp ") + QDir::toNativeSeparators(layoutFilePath(g.layoutName)));
    } else if (key == QLatin1String("g_aup")) {
        changeFontSize(1);
    } else if (key == QLatin1String("g_adown")) {
        changeFontSize(-1);
    } else if (key == QLatin1String("g_az")) {
        sortColumn(1);
    } else if (key == QLatin1String("g_za")) {
        sortColumn(2);
    } else if (key == QLatin1String("g_rpt")) {
        showReportOptions();
    } else if (key == QLatin1String("g_print")) {
        printGrid();
    } else if (key == QLatin1String("g_xlsx")) {
        exportGrid(SheetFormat::Xlsx);
    } else if (key == QLatin1String("g_csv")) {
        exportGrid(SheetFormat::Csv);
    }
}

void GridMenu::changeFontSize(int by)
{
    zxSheet &g = *m_grid;
    QFont f = g.font();
    // A non-positive point size (a pixel-sized font) counts as 9. Example: size 1 with by -1 gives
    // 0, below 1, so nothing changes.
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
    if (size + by < 1)
        return;
    f.setPointSizeF(size + by);
    g.setFont(f);
    // An empty grid keeps only the new font.
    if (g.rows() == 0)
        return;
    g.setRedraw(false);
    // Row height moves 2 pixels per point: default 20 with by +1 gives 22 for the default and
    // every row, with redraw off so the grid repaints once.
    const int height = g.defaultRowHeight() + 2 * by;
    g.setDefaultRowHeight(height);
    for (int r = 1; r <= g.rows(); ++r)
        g.setRowHeight(r, height);
    g.setRedraw(true);
}

void GridMenu::sortColumn(int order)
{
    if (!columnInRange())
        return;
    zxSheet &g = *m_grid;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Old sort keys are cleared so this column alone decides the order; order is 1 from "g_az" and
    // 2 from "g_za".
    g.clearSortKeys();
    g.setSortKeys(1, m_col, order, g.columnSortType(m_col));
    g.sort();
    QApplication::restoreOverrideCursor();
}

void GridMenu::showReportOptions()
{
    udeRptOption dialog(m_dialogParent());
    dialog.setTenBaoCao(m_grid->reportName);
    dialog.setMaBaocao(optionsPath(*m_grid));
    dialog.exec();
}

void GridMenu::printGrid()
{
    // ShowReport may return null; only a real preview is shown as a child window.
    zxPrev *preview = ShowReport(*m_grid, m_grid->title, {}, {}, {}, {}, 0, nullptr);
    if (preview)
        m_showChild(preview, QStringLiteral("In báo cáo"));
}

void GridMenu::exportGrid(SheetFormat format)
{
    const bool xlsx = format == SheetFormat::Xlsx;
    HelperService &helper = *Session::current().helper;
    const QString folder = rememberedFolder(FileFolder::Export);
    QString path =
        chooseSaveFile(xlsx ? QStringLiteral("Xuất Excel (.xlsx)") : QStringLiteral("Xuất CSV"),
                       QDir(folder).filePath(suggestedName(*m_grid, format)),
                       xlsx ? QStringLiteral("Bảng tính Excel (*.xlsx)") : QStringLiteral("Tệp CSV (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // When sheetFormatOf reads a different format from the chosen path, the matching extension is
    // appended.
    if (sheetFormatOf(path) != format)
        path += xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    const QString caption = QStringLiteral("Xuất bảng");
    // The callbacks capture helper and caption by reference and are used only within this
    // function's call to exportSheet.
    const ExportProgress progress{[&](int steps) { helper.beginProgress(steps, caption); },
                                  [&] { helper.advanceProgress(); }, [&] { helper.endProgress(); }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The export works from a snapshot taken of the grid.
    const Status s = exportSheet(GridSnapshot::fromSheet(*m_grid), path, format, progress);
    QApplication::restoreOverrideCursor();
    if (!s) {
        showError(s.error().text);
        return;
    }
    // The folder is remembered only after a successful export.
    rememberFolder(FileFolder::Export, path);
    showInfo(QStringLiteral("Đã xuất bảng ra tệp ") + QDir::toNativeSeparators(path));
}

} // namespace qlts
