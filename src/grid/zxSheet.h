#pragma once

#include "SheetData.h"

#include <QTableView>

class QLineEdit;
class QLabel;
class QWidget;

namespace qlts {

class SheetItemModel;

// The grid every window is built around: the contents of SheetData on a table view with uniform
// row heights, in-cell editors for text and numbers, check boxes, drop-down requests for dates and
// lists, outline rows, merged cells and vertical captions. Windows drive it through the members of
// SheetData and the ones below, and listen to its signals; a cancellable signal carries a
// `bool &cancel` that a handler sets to stop the action (connect such signals directly).
class zxSheet : public QTableView, public SheetData {
    Q_OBJECT
public:
    explicit zxSheet(QWidget *parent = nullptr);
    ~zxSheet() override;

    // The grid's own members win over the table view's of the same name.
    using SheetData::columnWidth;
    using SheetData::rowHeight;
    using SheetData::setColumnWidth;
    using SheetData::setRowHeight;

    // Current cell (0 when none).
    int row() const;
    int col() const;
    void setRow(int row);
    void selectCell(int row, int col);
    // Opens the in-cell editor there (or raises dropDown for date and list columns).
    void setCellEditing(int row, int col, bool editing = true);
    // The cell's rectangle in twips, in the coordinates of the grid's parent.
    void cellRect(int row, int col, int &left, int &top, int &width, int &height) const;
    QRect cellRectPixels(int row, int col) const;
    void refresh();
    void endEdit();
    // For the destructor of the window that holds the grid: closes the open editor without
    // writing it, and drops the window's cell lock. The window's base hides it afterwards, and the
    // focus leaving would otherwise write the editor into cells (or move the focus into the grid)
    // and so call the checks of the window part already gone.
    void detachFromWindow();
    // Tab and Shift+Tab: the next (previous) cell a clerk types into, row after row, past read-only
    // cells and the total row; after the last one a new row where the user may add rows, otherwise
    // the cursor stays. The editor opens there, as after Tab in the cell's own editor.
    void moveToTypingCell(bool forward);

    bool editable() const { return m_editable; }
    void setEditable(bool on);
    bool enableCopy() const { return m_enableCopy; }
    void setEnableCopy(bool on) { m_enableCopy = on; }
    bool allowUserAddRows() const { return m_userAddRows; }
    void setAllowUserAddRows(bool on) { m_userAddRows = on; }
    // Cells a window keeps from typing in a column that otherwise takes it (a stored row's code):
    // no editor opens there and Tab passes them by, as it passes a read-only column. `locked` is
    // asked about each cell the grid is about to edit or walk over; none is locked without it.
    using CellLock = std::function<bool(int row, int col)>;
    void setCellLock(CellLock locked) { m_cellLock = std::move(locked); }

    // The height the window asks for; a caption on two lines may make the header taller.
    int headerHeight() const;
    void setHeaderHeight(int height);
    int shownHeaderHeight() const { return m_shownHeaderHeight; }
    int headerVertical() const { return m_headerVertical; }
    void setHeaderVertical(int on);

    // The grid's own find on a column: a bar under the grid whose text is looked for in that column.
    int findColumn() const { return m_findColumn; }
    void setFindColumn(int col);
    int findNext(const QString &text); // makes the next matching row current; 0 when none

    void autoFitColumn(const QString &key);
    void copyToClipboard();

    // The user toggles a check box or types into a cell: the same path as the mouse and keyboard.
    bool toggleCheck(int row, int col);
    bool editText(int row, int col, const QString &text);

    int twipsPerPixel() const;
    bool isEditing() const { return state() == EditingState; }
    // True while dropDown is raised by F4 or Alt+Down: the user asked for the list or the calendar
    // itself, not only for the cell's editor.
    bool dropDownByListKey() const { return m_listKeyDropDown; }
    // How messages name a cell: its column's caption and its row.
    QString cellPlace(int row, int col) const;

signals:
    void gridMenu(int col);
    void cellEnter(int row, int col);
    void dropDown(int row, int col);
    void scrolled(); // the Scroll event
    void mouseUp(int button, int x, int y);
    void rowDblClick(int row);
    void cellChanged(int row, int col);
    void afterEdit(int row, int col);
    void beforeEdit(int row, int col, bool &cancel);
    void duplicateValue(int row, int col, int otherRow);
    void validateText(int row, int col, const QString &text, QString &newText);
    // Asked as the clerk leaves a cell's editor with a key (Tab, Enter, an arrow): a problem named
    // here is shown and the editor stays open on the text to be corrected, rather than the cell
    // keeping its old value and the cursor moving on. Connect it directly.
    void typedTextProblem(int row, int col, const QString &text, QString &problem);
    // Open notices a list may refuse: a column dragged to another place, a row the user deletes.
    void beforeColumnMove(int col, bool &cancel);
    void beforeRowRemove(int row, bool &cancel);

protected:
    void sheetReset() override;
    void sheetCellChanged(int row, int col) override;
    void sheetColumnsChanged() override;

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Type-to-find is off: a typed key that opens no editor must not move the cursor to another row.
    void keyboardSearch(const QString &) override { }
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SheetItemModel;
    friend class SheetDelegate;

    int dataRow(const QModelIndex &index) const; // 0 when none
    QModelIndex indexOf(int row, int col) const;
    bool canEditCell(int row, int col) const;
    bool startEdit(int row, int col);
    bool commitText(int row, int col, QString text);
    bool acceptDateText(int row, int col, QString &text);
    bool refuseTypedText(QLineEdit &editor);
    bool hasTypingColumn() const;
    QModelIndex nextTypingCell(bool forward) const;
    bool rowFilled(int row) const;
    void raiseDropDown(int row, int col, bool byListKey);
    bool keyOnDropDownCell(QKeyEvent *event, int row, int col);
    int lastDataRow() const { return keepLastRow() ? rows() - 1 : rows(); }
    void applyColumns();
    void fitCaptionsAndTotals();
    void widenToTotal(int col);
    void applySpans();
    void placeFindBar();
    bool outlineHit(const QPoint &pos, int &row) const;

    SheetItemModel *m_model = nullptr;
    QWidget *m_findBar = nullptr;
    QLabel *m_findLabel = nullptr;
    QLineEdit *m_findEdit = nullptr;
    int m_findColumn = 0;
    bool m_editable = true;
    bool m_enableCopy = true;
    bool m_userAddRows = true;
    CellLock m_cellLock;
    int m_headerVertical = 0;
    int m_headerHeight = 24;
    int m_shownHeaderHeight = 24;
    bool m_hadSpans = false;
    bool m_applying = false;
    bool m_listKeyDropDown = false;
    QString m_pendingRefusal; // a message about a refused date, shown once the editor has closed
    int m_currentRow = 0;
    int m_currentCol = 0;
};

} // namespace qlts
