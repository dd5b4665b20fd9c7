#pragma once

#include "platform/Access.h"
#include "platform/Result.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QCloseEvent;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;

namespace qlts {

class Database;
class zxLich;
class zxPrev;
class zxSheet;
class zxSText;
class zxTreeView;
class zxTxCombo;

// What the voucher dialogs (allocation and recall, disposal) are built from: the heading, the
// number and date boxes, the button row, the drop-down tree under a box, and the question about
// unsaved lines.

// The connection, or its error shown and nullptr.
Database *voucherDatabase();

// The value of a result, or its error shown and nothing.
template <typename T> std::optional<T> shownValue(const Result<T> &result)
{
    if (!result) {
        showReadError(result.error());
        return std::nullopt;
    }
    return result.value();
}

// Makes `dialog` a dialog of the window that owns it (the main window: it stays above it, where
// a click on the main window cannot bury it) and keeps its place: centred on the main window the
// first time, at `designed` or larger on a large screen, never larger than the screen; then where
// the clerk last left it.
void keepInView(QWidget *dialog, const QSize &designed);

// The large bold heading across the top of the dialog.
QLabel *addVoucherHeading(QWidget *dialog, QVBoxLayout *layout, const QString &text = {});

// "Số CT:" with the number box (digits only) and the series box, and "Ngày CT:" with the date box,
// on the first row of `form`.
struct NumberBoxes {
    zxSText *number;
    zxSText *series;
    zxLich *date;
};
NumberBoxes addNumberBoxes(QWidget *dialog, QGridLayout *form);

// A button of the row: its caption, the rights bits it needs (0: none) and its work.
struct VoucherButton {
    const char *caption;
    int rights;
    std::function<void()> work;
};
// Adds the row of buttons at the foot of `layout`; every click on them and on `add` writes the
// activity-log line before the button's own work.
QList<QPushButton *> addVoucherButtons(QWidget *dialog, QVBoxLayout *layout, QAbstractButton *add,
                                       const QList<VoucherButton> &buttons);
QPushButton *findButton(const QList<QPushButton *> &buttons, const QString &caption);

// With unsaved lines, asks whether to save them: Yes saves, No lets them go, Cancel keeps them.
// True when the dialog may go on.
bool settleUnsaved(bool &dirty, const std::function<bool()> &save);
// Closes the dialog once `settled`, with its log line; otherwise keeps it open.
void closeVoucher(QWidget *dialog, QCloseEvent *event, bool settled);

// Shows `tree` as a drop-down under `box` and its drop button.
void dropTreeUnder(zxTreeView *tree, QWidget *dialog, QLineEdit *box, QToolButton *button);
// The drop-down tree's keys and focus: it hides when it loses the focus or on Esc, Return chooses
// the current node. True when the event was used.
bool dropTreeEvent(zxTreeView *tree, QEvent *event, const std::function<void(QTreeWidgetItem *)> &choose);

// After a save refused because another seat saved or removed the voucher: asks, with the refusal,
// whether to read the stored voucher again.
bool askToReadAgain(const QString &refusal);

// What a save's outcome shows: its error or its refusal; for a voucher another seat changed, the
// question whether to read it again (`readAgain` on Yes). True when the voucher was saved.
template <typename Refusal>
bool saveSucceeded(const Result<std::optional<Refusal>> &saved, const std::function<void()> &readAgain)
{
    if (!saved) {
        showError(saved.error().line(QStringLiteral("dbquery")));
        return false;
    }
    if (!saved.value())
        return true;
    const Refusal &refusal = *saved.value();
    if (refusal.kind != Refusal::Kind::ChangedElsewhere)
        showError(refusal.message());
    else if (askToReadAgain(refusal.message()))
        readAgain();
    return false;
}

// The drop-down tree of a dialog (hidden until its button is pressed, its events seen by the
// dialog) with the bold root "Kho thiết bị vật tư" (key "0"), expanded.
zxTreeView *addDropTree(QWidget *dialog, const QString &name);

// The lines grid under its title "Danh sách thiết bị vật tư", with the conditions list its
// condition column drops down. Lines leave it only through the "Xóa" button.
zxSheet *addLinesGrid(QWidget *dialog, QVBoxLayout *layout, zxTxCombo *&conditions);
// Drops the conditions ("TT" criteria) down on the cell.
void dropConditions(zxSheet &grid, zxTxCombo &conditions, int row, int col);
// True when a row of the grid has the code as its key.
bool lineListed(const zxSheet &grid, const QString &code);
// A number typed into column `col` that `problem` (row, value) refuses: its message is shown and
// the cell keeps what it held. Connect it to the grid's validateText.
using TextCheck = std::function<void(int row, int col, const QString &text, QString &newText)>;
TextCheck refuseTypedNumber(const zxSheet &grid, int col, std::function<QString(int, double)> problem);

// "Xóa": asks, removes the current row's stored line (through `remove`, which shows why it could
// not and then gives false) and the row. The removed row's key, or nothing when no row went.
std::optional<QString> deleteCurrentLine(zxSheet &grid, const std::function<bool(Database &, qint64)> &remove);
// "In": the lines grid printed with the heading and the note, its preview shown over the dialog
// (the main window's tabs lie under the dialog).
zxPrev *printLines(const zxSheet &grid, const QString &heading, const QString &note);

} // namespace qlts
