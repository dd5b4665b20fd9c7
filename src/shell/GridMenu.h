#pragma once

#include "grid/zxSheet.h"
#include "reports/SheetExport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace qlts {

class zxCmdBar;

// The context menu of every grid: CheckGridMenu remembers the grid, sets the states of the
// "grdmenu" tools for it and pops the band up; DoGridMenu runs a "g_" command on that grid.
class GridMenu : public QObject {
    Q_OBJECT
public:
    // `bar` holds the "grdmenu" tools; `showChild` shows a new child window (the report preview)
    // under a caption; dialogs open over `dialogParent()`.
    GridMenu(zxCmdBar &bar, std::function<void(QWidget *, const QString &)> showChild,
             std::function<QWidget *()> dialogParent, QObject *parent = nullptr);

    // Remembers the grid (column -1: the grid's current column) and prepares the tools: print,
    // copy and the exports need rights bit 8; "g_vert" is checked when the captions are vertical.
    void check(zxSheet *grid, int col, int keyCol, int rights, const QString &windowName);
    void run(const QString &key);
    // The tools that print the grid or export it: the menu of a list's rows carries them too.
    static QStringList printAndExportKeys();

    zxSheet *grid() const { return m_grid; }
    int column() const { return m_col; }
    int rights() const { return m_rights; }
    QString windowName() const { return m_windowName; }

    // Asks where an export goes: (caption, suggested path, file-type filter) -> the chosen path,
    // empty when cancelled. The save-file dialog by default; tests answer it themselves.
    std::function<QString(const QString &, const QString &, const QString &)> chooseSaveFile;

private:
    bool columnInRange() const;
    void changeFontSize(int by);
    void sortColumn(int order);
    void showReportOptions();
    void printGrid();
    void exportGrid(SheetFormat format);

    zxCmdBar &m_bar;
    std::function<void(QWidget *, const QString &)> m_showChild;
    std::function<QWidget *()> m_dialogParent;
    QPointer<zxSheet> m_grid;
    int m_col = 0;
    int m_keyCol = 0;
    int m_rights = 0;
    QString m_windowName;
};

} // namespace qlts
