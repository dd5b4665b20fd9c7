/*
 * Provides the building blocks and shared behaviour of the voucher dialogs: the heading, number
 * and date boxes, button row, lines grid and drop-down tree, plus the unsaved-change question,
 * close handling, typed-number checks, line deletion and printing. A dialog creates each piece
 * once while building itself, keeps the returned pointers and passes them back to the later
 * helpers. addDropTree makes the dialog the tree's event filter, so the dialog's filter sees the
 * tree's focus and key events, which dropTreeEvent handles. Database access goes through
 * voucherDatabase, which has already shown any error, so callers only need to check for nullptr.
 */
#include "VoucherDialog.h"

#include "data/ActivityLog.h"
#include "data/Lookups.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Database.h"
#include "platform/MessageService.h"
#include "platform/WindowPlacement.h"
#include "reports/zxPrev.h"
#include "reports/zxRptOption.h"
#include "shell/ButtonLog.h"
#include "shell/ColourScheme.h"
#include "shell/Rights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlts {

Database *voucherDatabase()
{
    auto db = mainDatabase();
    if (!db) {
        // The error is shown here, so callers that get nullptr just stop without reporting it
        // again.
        showError(db.error().line(QStringLiteral("getrecord")));
        return nullptr;
    }
    return db.value();
}

void keepInView(QWidget *dialog, const QSize &designed)
{
    // Flags come before the size and placement because setWindowFlags re-parents the widget and
    // hides it if it is shown.
    dialog->setWindowFlags(OwnedDialogFlags);
    dialog->resize(designed);
    keepPlacement(dialog, designed);
}

QLabel *addVoucherHeading(QWidget *dialog, QVBoxLayout *layout, const QString &text)
{
    auto *heading = new QLabel(text, dialog);
    heading->setObjectName(QStringLiteral("heading"));
    QFont big = heading->font();
    // The heading is five points above the dialog's own size, so an 8-point font gives a 13-point
    // heading.
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    return heading;
}

NumberBoxes addNumberBoxes(QWidget *dialog, QGridLayout *form)
{
    NumberBoxes boxes{new zxSText(dialog), new zxSText(dialog), new zxLich(dialog)};
    boxes.number->setObjectName(QStringLiteral("numberBox"));
    // The pattern also matches an empty string, so the number box may be left blank while typing.
    boxes.number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), boxes.number));
    boxes.number->setToolTip(QStringLiteral("Số chứng từ ~Tự động tăng dần"));
    boxes.series->setObjectName(QStringLiteral("seriesBox"));
    boxes.series->setToolTip(QStringLiteral("Chuỗi đằng sau số chứng từ ~Chuỗi Cố định"));
    auto *numberRow = new QHBoxLayout;
    // With stretch factors 1 and 2, the series box gets twice the spare width the number box gets.
    numberRow->addWidget(boxes.number, 1);
    numberRow->addWidget(new QLabel(QStringLiteral("/"), dialog));
    numberRow->addWidget(boxes.series, 2);
    auto *numberLabel = new QLabel(QStringLiteral("Số CT:"), dialog);
    numberLabel->setBuddy(boxes.number);
    form->addWidget(numberLabel, 0, 0);
    form->addLayout(numberRow, 0, 1);
    boxes.date->setObjectName(QStringLiteral("dateBox"));
    auto *dateLabel = new QLabel(QStringLiteral("Ngày CT:"), dialog);
    // The buddy is the date widget's inner editor, so the label's shortcut puts the focus where
    // typing goes.
    dateLabel->setBuddy(boxes.date->editor());
    form->addWidget(dateLabel, 0, 2);
    form->addWidget(boxes.date, 0, 3);
    return boxes;
}

QList<QPushButton *> addVoucherButtons(QWidget *dialog, QVBoxLayout *layout, QAbstractButton *add,
                                       const QList<VoucherButton> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QList<QPushButton *> made;
    for (const VoucherButton &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(b.caption), dialog);
        // The property is set only for nonzero rights; a button with rights 0 carries none.
        if (b.rights)
            button->setProperty(ItemRightProperty, b.rights);
        made.append(button);
        row->addWidget(button);
    }
    // The log line comes before the button's own work.
    QList<QAbstractButton *> logged{add};
    for (QPushButton *b : made)
        logged.append(b);
    logButtonClicks(dialog, logged);
    // made[i] pairs with buttons[i], and the dialog is the connection's context, so the work is
    // dropped when the dialog is destroyed.
    for (int i = 0; i < made.size(); ++i)
        QObject::connect(made[i], &QPushButton::clicked, dialog, buttons[i].work);
    layout->addLayout(row);
    return made;
}

QPushButton *findButton(const QList<QPushButton *> &buttons, const QString &caption)
{
    // The first button whose displayed text equals the caption exactly wins; the result is nullptr
    // when none does.
    for (QPushButton *b : buttons) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

bool settleUnsaved(bool &dirty, const std::function<bool()> &save)
{
    // With nothing changed, no question is asked.
    if (!dirty)
        return true;
    switch (askToSaveOrCancel(true)) {
    // Yes returns the save's own result, so a failed save keeps the dialog open with dirty
    // unchanged.
    case AnswerYes:
        return save();
    case AnswerNo:
        // No clears dirty so a later check does not ask again; Cancel or dismissing the question
        // falls to false.
        dirty = false;
        return true;
    default:
        return false;
    }
}

void closeVoucher(QWidget *dialog, QCloseEvent *event, bool settled)
{
    // An unsettled close is ignored, so no log line is written.
    if (!settled) {
        event->ignore();
        return;
    }
    writeLog(dialog->windowTitle() + QStringLiteral(" -> Đóng cửa sổ"));
    event->accept();
}

void dropTreeUnder(zxTreeView *tree, QWidget *dialog, QLineEdit *box, QToolButton *button)
{
    // The box's bottom-left corner is mapped into dialog coordinates. For example, a box at
    // (100,40), 150 wide and 22 high, with a 24-wide button gives a 174×260 tree at (100,62).
    const QPoint below = box->mapTo(dialog, QPoint(0, box->height()));
    tree->setGeometry(below.x(), below.y(), box->width() + button->width(), 260);
    tree->show();
    tree->raise();
    tree->setFocus();
}

bool dropTreeEvent(zxTreeView *tree, QEvent *event, const std::function<void(QTreeWidgetItem *)> &choose)
{
    // The tree hides only when the focus left it and its children; the event still returns false,
    // so the tree handles it too.
    if (event->type() == QEvent::FocusOut && !tree->isAncestorOf(QApplication::focusWidget()))
        tree->hide();
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Esc hides the tree but returns false, so the tree still receives the key.
    if (key == Qt::Key_Escape)
        tree->hide();
    // Return or Enter passes the current item, which may be nullptr, and consumes the key; the
    // tree is not hidden here.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        choose(tree->currentItem());
        return true;
    }
    return false;
}

bool askToReadAgain(const QString &refusal)
{
    return askQuestion(refusal
                       + QStringLiteral("\nĐọc lại phiếu từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên phiếu này)?"));
}

zxTreeView *addDropTree(QWidget *dialog, const QString &name)
{
    auto *tree = new zxTreeView(dialog);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    tree->hide();
    // The dialog's event filter receives the tree's focus and key events for dropTreeEvent.
    tree->installEventFilter(dialog);
    QTreeWidgetItem *root = tree->addNode(nullptr, 0, QStringLiteral("0"), QStringLiteral("Kho thiết bị vật tư"));
    QFont bold(QStringLiteral("Tahoma"), 9);
    bold.setBold(true);
    root->setFont(0, bold);
    tree->setNodeExpanded(root);
    return tree;
}

zxSheet *addLinesGrid(QWidget *dialog, QVBoxLayout *layout, zxTxCombo *&conditions)
{
    auto *title = new QLabel(QStringLiteral("Danh sách thiết bị vật tư"), dialog);
    layout->addWidget(title);
    auto *grid = new zxSheet(dialog);
    grid->setObjectName(QStringLiteral("grid"));
    grid->title = title->text();
    grid->setAllowUserAddRows(false);
    grid->setHeaderHeight(34);
    // The last column ("Ghi chú", "Lý do") takes the width the dialog has to spare.
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid, 1);
    conditions = new zxTxCombo(grid);
    conditions->hide();
    connectOutsideEditors(*grid, conditions, nullptr);
    // Lines go through "Xóa", which asks and removes the stored line too.
    QObject::connect(
        grid, &zxSheet::beforeRowRemove, dialog, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    return grid;
}

void dropConditions(zxSheet &grid, zxTxCombo &conditions, int row, int col)
{
    // The list is cleared and refilled on every drop, so it always shows the current "TT"
    // criteria, each item carrying its key.
    conditions.clear();
    for (const ListItem &c : criteriaItems(QStringLiteral("TT")))
        conditions.addItem(c.text, -1, false, -1, c.key);
    showListEditor(grid, row, col, conditions, 1);
}

bool lineListed(const zxSheet &grid, const QString &code)
{
    // Rows run from 1 and keys compare without case, so "ab1" matches "AB1".
    for (int r = 1; r <= grid.rows(); ++r) {
        if (grid.rowKey(r).compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TextCheck refuseTypedNumber(const zxSheet &grid, int col, std::function<QString(int, double)> problem)
{
    // The grid is captured by reference and must outlive the check. Other columns pass untouched,
    // and an empty refusal lets the text through.
    return [&grid, col, problem](int row, int c, const QString &text, QString &newText) {
        if (c != col)
            return;
        const QString refusal = problem(row, parseNumber(text));
        if (refusal.isEmpty())
            return;
        showError(refusal);
        // Setting newText to the cell's current text undoes the edit.
        newText = grid.cellText(row, col);
    };
}

std::optional<QString> deleteCurrentLine(zxSheet &grid, const std::function<bool(Database &, qint64)> &remove)
{
    const int r = grid.row();
    if (r < 1 || r > grid.rows())
        return std::nullopt;
    if (!askQuestion(QStringLiteral("Chắc chắn xóa dòng tài sản này")))
        return std::nullopt;
    // A row with no stored id (0) is only removed from the grid. If the connection or `remove`
    // fails, the row stays and nothing is returned.
    if (const qint64 lineId = grid.rowData(r); lineId > 0) {
        Database *db = voucherDatabase();
        if (!db || !remove(*db, lineId))
            return std::nullopt;
    }
    // The key is read before the row is removed.
    const QString key = grid.rowKey(r);
    grid.removeRow(r);
    return key;
}

zxPrev *printLines(const zxSheet &grid, const QString &heading, const QString &note)
{
    zxPrev *preview = ShowReport(grid, heading, {}, {}, note, {}, 0, nullptr);
    // When ShowReport returns nullptr, nothing is shown and nullptr is returned.
    if (preview) {
        applyColourScheme(preview);
        preview->showOver(grid.window(), QStringLiteral("In báo cáo"));
    }
    return preview;
}

} // namespace qlts
