/*
 * Shows one day of the activity log in a grid, for every user or one user picked in a list filled
 * from the log. The constructor builds a filter bar of date box and user list above the grid;
 * picking a date or activating a user reloads the grid. Every toolbar command first reads the
 * user's rights again before the base class handles it. Deletion removes the selected entries from
 * the database in one call and then from the grid.
 */
#include "udeGiamSat.h"

#include "ActivityLogStore.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>

namespace qlts {

namespace {

// Deletion carries the RightDelete mask; reading has none.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("refresh"), .caption = QStringLiteral("Đọc dữ liệu"), .icon = 3},
        {.word = QStringLiteral("del"), .caption = QStringLiteral("Xoá dữ liệu"), .icon = 47, .mask = RightDelete},
    };
    // clang-format on
    return table;
}

// clang-format off
const ColumnSpec Columns[] = {
    {.key = "~tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Right, .width = 30, .back = 15329760},
    {.key = "Ngay", .caption = "Thời gian", .type = SheetType::ReadOnlyText, .align = SheetAlign::Center, .width = 150},
    {.key = "Hoten", .caption = "Công việc", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 350},
    {.key = "cv", .caption = "Người sử dụng", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 90},
};
// clang-format on

} // namespace

udeGiamSat::udeGiamSat(QWidget *parent)
    : ListWindow(QStringLiteral("sys_gs"), QStringLiteral("giamsat"), QStringLiteral("Quản trị hệ thống"), parent)
{
    setObjectName(QStringLiteral("udeGiamSat"));
    setWindowTitle(QStringLiteral("Giám sát tiến trình làm việc"));
    setupCommands(commandTable());
    buildFilterBar();
    ListGridSetup setup;
    setup.listWord = QStringLiteral("GiamSat");
    setup.layoutWord = QStringLiteral("GiamSat");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) { addColumns(g, Columns); };
    setupListGrid(*grid(), setup);
    // Whole rows can be selected, several at once, which is what deleteMarked collects.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every removal through the grid is cancelled; only deleteMarked removes rows, after the
    // database deletion succeeds.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    // The constructor fills the user list only; the grid is filled later by load.
    fillUsers();
}

void udeGiamSat::buildFilterBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filterBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *dayLabel = new QLabel(QStringLiteral("Ngày:"), bar);
    m_date = new zxLich(bar);
    m_date->setObjectName(QStringLiteral("dateBox"));
    // The date box starts on today.
    m_date->setDateText(formatDate(QDate::currentDate()));
    dayLabel->setBuddy(m_date);
    auto *userLabel = new QLabel(QStringLiteral("Người sử dụng:"), bar);
    m_users = new zxTxCombo(bar);
    m_users->setObjectName(QStringLiteral("userList"));
    m_users->setMinimumWidth(160);
    userLabel->setBuddy(m_users);
    layout->addWidget(dayLabel);
    layout->addWidget(m_date);
    layout->addSpacing(20);
    layout->addWidget(userLabel);
    layout->addWidget(m_users);
    layout->addStretch(1);
    // Placed at index 1 of the window body.
    body()->insertWidget(1, bar);
    connect(m_date, &zxLich::datePicked, this, [this](const QString &) { load(); });
    connect(m_users, &QComboBox::activated, this, [this](int) { load(); });
}

void udeGiamSat::fillUsers()
{
    // The chosen user's key is taken before clear; index 0 is "Tất cả", so it keeps no choice.
    const QString chosen = m_users->listIndex() > 0 ? m_users->itemKey(m_users->listIndex()) : QString();
    m_users->clear();
    // "Tất cả" sits at index 0 with an empty key, which load reads as everyone.
    m_users->addItem(QStringLiteral("Tất cả"), -1, false, -1, QString());
    m_users->setListIndex(0);
    auto db = mainDatabase();
    // On failure the list keeps only "Tất cả".
    if (!succeeded(db, QStringLiteral("getrecord")))
        return;
    auto users = logUsers(*db.value());
    if (!users) {
        showReadError(users.error());
        return;
    }
    for (const QString &user : users.value()) {
        const int i = m_users->addItem(user, -1, false, -1, user);
        // Restores the previous choice when that user is still in the log; otherwise "Tất cả"
        // stays chosen.
        if (!chosen.isEmpty() && user == chosen)
            m_users->setListIndex(i);
    }
}

void udeGiamSat::load()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    const int chosen = m_users->listIndex();
    // An empty user asks for every user's entries.
    const QString user = chosen > 0 ? m_users->itemKey(chosen) : QString();
    zxSheet &g = *grid();
    const QDate day = m_date->date();
    // An invalid date empties the grid without a read.
    if (!day.isValid()) {
        g.clear();
        return;
    }
    auto entries = logDay(*db.value(), day, user);
    if (!succeeded(entries, QStringLiteral("dootoolbar")))
        return;
    g.setRedraw(false);
    g.clear();
    // A progress display is shown only when there are entries.
    if (!entries->isEmpty()) {
        Progress progress(int(entries->size()), windowTitle());
        for (const LogEntry &e : entries.value()) {
            progress.step();
            // Row data holds the entry ID, which deleteMarked reads back.
            const int r = g.addRow(-1, QString::number(e.id), e.id);
            g.setCellText(r, ColTime, e.when);
            g.setCellText(r, ColText, e.text);
            g.setCellText(r, ColUser, e.user);
            g.setRowChanged(r, false);
        }
    }
    g.setRedraw(true);
}

void udeGiamSat::doToolBar(const QString &command, bool checked)
{
    // Rights are read before the base class dispatches the command.
    readRightsAgain();
    ListWindow::doToolBar(command, checked);
}

void udeGiamSat::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("refresh")) {
        // The user list is filled again first, so users new in the log can be chosen.
        fillUsers();
        load();
    } else if (command == QLatin1String("del")) {
        deleteMarked();
    }
}

void udeGiamSat::deleteMarked()
{
    zxSheet &g = *grid();
    QList<qint64> ids;
    for (int r = 1; r <= g.rows(); ++r) {
        if (g.rowSelected(r))
            ids.append(g.rowData(r));
    }
    // With nothing selected the database is not touched.
    if (ids.isEmpty())
        return;
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    Progress progress(g.rows(), windowTitle());
    // All IDs go in one call; on failure the grid is left as it was.
    auto deleted = deleteLogEntries(*db.value(), ids);
    if (!succeeded(deleted, QStringLiteral("dootoolbar")))
        return;
    g.setRedraw(false);
    // Removing from the bottom up keeps the numbers of rows still to be visited unchanged: with
    // rows 2 and 3 selected, 3 goes first, then 2.
    for (int r = g.rows(); r >= 1; --r) {
        if (g.rowSelected(r))
            g.removeRow(r);
    }
    g.setRedraw(true);
}

} // namespace qlts
