#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace qlts {

class zxSheet;
struct Error;

// What the two catalogue windows share: a grid over a row of buttons, each button needing rights
// bits of the window's menu key and writing its activity-log line before it runs, the common
// set-up of the grid, and the duplicate-code message. Non-modal, owned by the main window.
class CatalogueWindow : public QDialog {
    Q_OBJECT
public:
    zxSheet *grid() const { return m_grid; }
    QPushButton *button(const QString &word) const { return m_buttons.value(word); }
    int rights() const { return m_rights; }
    ~CatalogueWindow() override;

protected:
    // The width the name column leaves to the other columns; the name takes the rest.
    void setNameOffset(int offset);
    // The "ten" column takes the grid's width less `nameOffset` pixels.
    CatalogueWindow(QString menuKey, const QString &title, int nameOffset, QWidget *owner);

    // A button at the end of the row: a click writes logPrefix() + " -> " + the caption (without
    // its accelerator mark) to the activity log, then runs `action`.
    void addButton(const QString &word, const QString &caption, const QString &tooltip, int mask,
                   std::function<void()> action);
    // Reads the user's rights on the menu key and applies them to the buttons and the grid.
    void applyUserRights();
    // What the log line names before the button.
    virtual QString logPrefix() const { return windowTitle(); }
    // Shows "Trùng dữ liệu với dòng thứ n" for a code typed twice.
    virtual void duplicateCode(int row, int col, int otherRow);

    // A database error of an operation: "description (number-window)-operation".
    void showDatabaseError(const Error &error, const QString &operation) const;
    // The current row and its RowData; false (nothing to work on) when there is no current row.
    bool currentRow(int &row, qint64 &id) const;

    QVBoxLayout *body() const { return m_body; }
    void resizeEvent(QResizeEvent *event) override;
    // The title bar's close leaves a cell's editor open: what it holds counts before reject() asks.
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_menuKey;
    int m_rights = 0;
    int m_nameOffset;
    zxSheet *m_grid;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttonRow;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace qlts
