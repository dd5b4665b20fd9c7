/*
 * Builds the frame that every list window shares, a command bar above a grid, and ties it to the
 * shell's CommandCenter. setupCommands reads the user's rights on the menu key, registers each
 * command in the center's band and puts only the allowed ones on the window's own bar. A click
 * flows through clickTool to doToolBar, which checks the command's rights bits and then calls the
 * window's runCommand, catching any std::exception. The band is activated whenever the window is
 * shown or its MDI subwindow is about to activate, and is dropped exactly once, on close or
 * destruction. Pending record moves and the progress display go through the main window or the
 * current Session.
 */
#include "ListWindow.h"

#include "IconTable.h"
#include "Rights.h"
#include "data/ActivityLog.h"
#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/HelperService.h"
#include "platform/MessageService.h"
#include "platform/Session.h"
#include "zxMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <exception>

namespace qlts {

ListWindow::ListWindow(QString menuKey, QString bandWord, QString bandCaption, QWidget *parent)
    : QWidget(parent),
      m_menuKey(std::move(menuKey)),
      m_bandWord(std::move(bandWord)),
      m_bandCaption(std::move(bandCaption))
{
    // Zero margins and spacing keep the bar and grid flush against the window edges; the grid gets
    // stretch 1, so it takes all the height the bar leaves.
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_bar = new zxCmdBar(this);
    m_bar->setIconProvider(commandIcon);
    m_grid = new zxSheet(this);
    m_body->addWidget(m_bar);
    m_body->addWidget(m_grid, 1);
    // The bar reports its full registry key, and commandWord turns it back into the bare command
    // word that runCommand and m_masks use.
    connect(m_bar, &zxCmdBar::toolClick, this,
            [this](const QString &key, bool checked) { clickTool(CommandCenter::commandWord(key), checked); });
    connect(m_grid, &zxSheet::gridMenu, this, [this](int col) {
        if (CommandCenter *center = CommandCenter::instance())
            center->checkGridMenu(m_grid, col, 0, m_rights, windowName());
    });
    // A right click on the rows offers the window's own commands, as its command bar does, and the
    // grid's print and exports; the rest of the grid menu belongs to the column headers.
    connect(m_grid, &zxSheet::mouseUp, this, [this](int button, int x, int y) {
        // Button 2 is the right button here; any other button, or no command center, shows no
        // menu.
        if (button == 2 && CommandCenter::instance())
            CommandCenter::instance()->popupRowMenu(CommandCenter::bandKey(this, m_bandWord), m_grid, m_rights,
                                                    windowName(), m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });
}

ListWindow::~ListWindow()
{
    // A window closed by its owner's end rather than by close(): its base hides it after this,
    // and the hiding would write an open editor into cells whose window is already gone.
    if (m_grid)
        m_grid->detachFromWindow();
    // This is a no-op when closeEvent has already dropped the band, because dropBand clears
    // m_bandLive.
    dropBand();
}

QString ListWindow::toolKey(const QString &word)
{
    // Example: for band word "list" and command "save", the key is the window's band key followed
    // by "_save". Lookups in m_bar and in the center's command bar both use this key.
    return CommandCenter::bandKey(this, m_bandWord) + QLatin1Char('_') + word;
}

void ListWindow::setupCommands(const QList<Command> &commands)
{
    CommandCenter *center = CommandCenter::instance();
    // Rights are read before anything is registered, and the center is told about them first, so
    // the band it builds reflects this window's rights.
    m_rights = userRights(m_menuKey);
    if (center) {
        center->setCurrentRights(m_rights);
        center->registerBand(this, m_bandWord, m_bandCaption);
        m_bandLive = true;
    }
    const bool admin = Session::current().isAdmin;
    const QString band = CommandCenter::bandKey(this, m_bandWord);
    m_bar->addBand(band, m_bandCaption);
    for (const Command &c : commands) {
        // Every command's mask is recorded and handed to the center, even one the user may not
        // run. That way doToolBar can still refuse it by mask and hasUnsavedChanges can see a
        // "save" command that has no tool.
        m_masks.insert(c.word, c.mask);
        if (center)
            center->addBandCommand(c.word, c.caption, c.icon, c.tooltip, c.keyCode, c.modifier, c.separatorAfter,
                                   c.check, c.mask);
        // Administrators get every tool. Others get only those whose mask hasRights accepts on the
        // rights read above.
        if (!(admin || hasRights(m_rights, c.mask)))
            continue;
        const QString key = toolKey(c.word);
        QKeySequence shortcut;
        // A shortcut already set on the center's tool of the same key is reused, so the window's
        // button answers to the same keys as the shell's bar.
        if (center && center->commandBar()->hasTool(key))
            shortcut = center->commandBar()->tool(key)->shortcut();
        QAction *a = m_bar->addTool(key, c.caption, c.icon, c.tooltip.isEmpty() ? c.caption : c.tooltip,
                                    c.check ? zxCmdBar::Check : zxCmdBar::Button, c.mask, shortcut);
        // The shortcut works wherever the focus is inside this window.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action must belong to this widget for its shortcut to fire, which the
        // WidgetWithChildrenShortcut context needs.
        addAction(a);
        m_bar->addToBand(band, key);
        if (c.separatorAfter) {
            // The separator gets its own key, the tool key plus ":separator", so it can sit in the
            // band next to its command.
            m_bar->addTool(key + QStringLiteral(":separator"), QStringLiteral("-"), 0, {}, zxCmdBar::Separator);
            m_bar->addToBand(band, key + QStringLiteral(":separator"));
        }
    }
    m_bar->showBand(band);
    // Editing follows the RightEdit bit and copying the RightPrint bit; readRightsAgain repeats
    // both lines after a fresh read.
    m_grid->setEditable(m_rights & RightEdit);
    m_grid->setEnableCopy(m_rights & RightPrint);
}

void ListWindow::readRightsAgain()
{
    m_rights = userRights(m_menuKey);
    m_grid->setEditable(m_rights & RightEdit);
    m_grid->setEnableCopy(m_rights & RightPrint);
}

void ListWindow::doToolBar(const QString &command, bool checked)
{
    // A command missing from m_masks counts as mask 0. Administrators skip the check entirely.
    if (!Session::current().isAdmin && !checkRights(m_rights, m_masks.value(command, 0)))
        return;
    try {
        runCommand(command, checked);
    } catch (const std::exception &e) {
        // Example: an exception "timeout" thrown in a window of class ListA is shown as "timeout
        // (0-ListA)-dootoolbar".
        showError(QString::fromUtf8(e.what()) + QStringLiteral(" (0-") + metaObject()->className()
                  + QStringLiteral(")-dootoolbar"));
    }
}

void ListWindow::clickTool(const QString &word, bool checked)
{
    // The caption is taken before the command runs. Removing '&' drops Qt's mnemonic marker, so
    // "&Save" is logged as "Save".
    const QString caption = m_bar->toolCaption(toolKey(word));
    doToolBar(word, checked);
    writeLog(HelperService::toDisplayText(windowTitle()) + QStringLiteral(" -> ")
             + QString(caption).remove(QLatin1Char('&')));
}

bool ListWindow::hasUnsavedChanges() const
{
    // Only a window with a "save" command can hold unsaved rows. Others always report false and
    // close without asking.
    if (!m_masks.contains(QStringLiteral("save")))
        return false;
    // Rows are counted from 1 through rows(); the first changed row ends the scan.
    for (int r = 1; r <= m_grid->rows(); ++r) {
        if (m_grid->rowChanged(r))
            return true;
    }
    return false;
}

bool ListWindow::settleChanges()
{
    m_savedOnSettle = false;
    switch (askToSaveOrCancel(hasUnsavedChanges())) {
    case AnswerYes:
        doToolBar(QStringLiteral("save"), false);
        // The save counts only if no changed rows remain afterwards. A failed save therefore
        // returns false and keeps the window open.
        m_savedOnSettle = !hasUnsavedChanges();
        return m_savedOnSettle;
    case AnswerNo:
        return true;
    default:
        return false;
    }
}

void ListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The activation signal is connected only once, even though showEvent runs on every show.
    if (sub && !m_watchingActivation) {
        m_watchingActivation = true;
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &ListWindow::activated);
    }
    // The band is activated on every show as well as on each later subwindow activation.
    activated();
}

void ListWindow::activated()
{
    if (CommandCenter *center = CommandCenter::instance(); center && m_bandLive)
        center->activateBand(m_bandWord, this);
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    // A Cancel, or a save that left changes behind, ignores the event so the window stays open.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    writeLog(HelperService::toDisplayText(windowTitle()) + QStringLiteral(" -> ") + closeLogText(m_savedOnSettle));
    dropBand();
    if (CommandCenter *center = CommandCenter::instance())
        center->hideChildTool();
    QWidget::closeEvent(event);
}

void ListWindow::beginPendingMove(Session::MoveKind kind, const QStringList &codes)
{
    const CommandCenter *center = CommandCenter::instance();
    // With a zxMain frame, that window handles the move. Otherwise the codes are kept in the
    // Session, and an empty list records MoveKind::None.
    if (auto *main = center ? qobject_cast<zxMain *>(center->frame()) : nullptr) {
        main->beginMove(kind, codes);
        return;
    }
    Session &s = Session::current();
    s.pendingMoves = codes;
    s.pendingMoveKind = codes.isEmpty() ? Session::MoveKind::None : kind;
}

void ListWindow::cancelPendingMove()
{
    const CommandCenter *center = CommandCenter::instance();
    if (auto *main = center ? qobject_cast<zxMain *>(center->frame()) : nullptr) {
        main->cancelMove();
        return;
    }
    Session &s = Session::current();
    s.pendingMoves.clear();
    s.pendingMoveKind = Session::MoveKind::None;
}

void ListWindow::dropBand()
{
    if (!m_bandLive)
        return;
    // The flag is cleared before removeBand, so the band is removed from the center at most once
    // per window.
    m_bandLive = false;
    if (CommandCenter *center = CommandCenter::instance())
        center->removeBand(m_bandWord, this);
}

bool ListWindow::askToReadChangedRowsAgain(const QStringList &rows)
{
    // An empty list returns false without asking anything.
    return !rows.isEmpty()
        && askQuestion(
            QStringLiteral("Các dòng sau đã được người khác thay đổi sau khi bạn đọc danh sách nên chưa được lưu:\n")
            + rows.join(QLatin1Char('\n'))
            + QStringLiteral("\nĐọc lại danh sách (bỏ những gì bạn đã nhập trên các dòng này)?"));
}

ListWindow::Progress::Progress(int total, const QString &caption)
{
    // Progress is RAII: the constructor begins the shared progress display and the destructor ends
    // it, so an early return or exception still closes it.
    Session::current().helper->beginProgress(total, caption);
}

ListWindow::Progress::~Progress()
{
    Session::current().helper->endProgress();
}

void ListWindow::Progress::step(const QString &text)
{
    Session::current().helper->advanceProgress(text);
}

} // namespace qlts
