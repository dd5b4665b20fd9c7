/*
 * Routes every command of the main window. attach reads the menu file and builds the command bar,
 * status band and ribbon, then enables tools by the user's rights. A click goes to one of three
 * places: "g_" keys go to GridMenu, keys starting with "form" go to the active MDI child's
 * doToolBar, and all others go to dispatch. dispatch logs the click, checks rights, opens a window
 * from the table or runs a built-in command. Child windows add their own bands under keys "form:"
 * + handle + word through getRights, registerBand and addBandCommand, in that order. activateBand
 * and removeBand keep the "mychild" menu in step with them.
 */
#include "CommandCenter.h"

#include "AboutBox.h"
#include "Backup.h"
#include "ColourScheme.h"
#include "GridMenu.h"
#include "HelpWindow.h"
#include "IconTable.h"
#include "MenuUpgrade.h"
#include "Restore.h"
#include "Rights.h"
#include "WindowRegistry.h"
#include "data/ActivityLog.h"
#include "grid/udeFormat.h"
#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/HelperService.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"
#include "sysPass.h"
#include "udeOption.h"
#include "zxRibbon.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

namespace qlts {

namespace {

// Each constructed instance becomes current and remembers the one before it, so instances form a
// stack.
CommandCenter *g_current = nullptr;

// Name of the dynamic property that keeps a window's band handle for the window's lifetime.
const char *HandleProperty = "qltsHandle";

// The commands that open one window, with the caption and properties they give it.
struct WindowRow {
    const char *key;
    const char *window;
    const char *caption; // empty: the window keeps its own caption
    // True: every run creates a fresh window. False: the window is kept in m_single and reused.
    bool newEach;
    // Child windows go into the MDI area. Owned windows float as top-level windows parented to the
    // main frame.
    CommandCenter::Placement placement;
};

// sys_th and sys_cap both open frmListCapPhat, a new one each time, and differ only in the
// LoaiCapPhat property from windowProperties.
const WindowRow windowRows[] = {
    {"inmavach", "InMaVach", "", false, CommandCenter::Placement::Child},
    {"sys_tl", "udeThanhLy", "Thanh lý tài sản", false, CommandCenter::Placement::Child},
    {"sys_gs", "udeGiamSat", "Giám sát quá trình sử dụng", false, CommandCenter::Placement::Child},
    {"bc_tl", "frmTenLoai1", "Báo cáo theo tên loại", false, CommandCenter::Placement::Child},
    {"bc_sd", "frmSuDung", "Tình hình sử dụng tài sản ở các đơn vị", false, CommandCenter::Placement::Child},
    {"bc_th", "frmBaoCao", "Báo cáo tổng hợp kho tài sản", false, CommandCenter::Placement::Child},
    {"bc_hm", "frmHaoMon", "", false, CommandCenter::Placement::Child},
    {"sys_bh", "frmListbaoHanh", "Danh sách sửa chữa - bảo hành", false, CommandCenter::Placement::Child},
    {"sys_th", "frmListCapPhat", "Danh sách phiếu thu hồi tài sản", true, CommandCenter::Placement::Child},
    {"sys_cap", "frmListCapPhat", "Danh sách phiếu cấp phát tài sản", true, CommandCenter::Placement::Child},
    {"sys_user", "sysGV", "", false, CommandCenter::Placement::Child},
    {"sys_option", "udeOption", "", false, CommandCenter::Placement::Owned},
    {"sys_pass", "sysPass", "", false, CommandCenter::Placement::Owned},
    {"sys_dp", "udeDiaphuong", "", false, CommandCenter::Placement::Owned},
    {"sys_data", "udeTieuThuc", "", false, CommandCenter::Placement::Owned},
    {"sys_lts", "frmLoaiTSCD", "", false, CommandCenter::Placement::Owned},
    {"sys_format", "udeFormat", "", false, CommandCenter::Placement::Child},
};

QVariantMap windowProperties(const QString &key)
{
    // Only these two commands carry properties: LoaiCapPhat false for sys_th (recall) and true for
    // sys_cap (issue).
    if (key == QLatin1String("sys_th"))
        return {{QStringLiteral("LoaiCapPhat"), false}};
    if (key == QLatin1String("sys_cap"))
        return {{QStringLiteral("LoaiCapPhat"), true}};
    return {};
}

// Commands only the administrator runs.
bool adminOnly(const QString &key)
{
    // userMayRun checks this after the administrator check, so these keys are refused to everyone
    // else whatever the menu file grants.
    return key == QLatin1String("sys_user") || key == QLatin1String("sys_restore");
}

// Tools open to every user whatever the menu file says: those the program adds to the bars itself
// and the grid commands, which run with the rights of the grid they act on.
bool openToAll(const QString &key)
{
    // "panel" and "mychild" are added by buildBars and have no menu-file entry to read rights
    // from.
    return key == QLatin1String("panel") || key == QLatin1String("mychild") || key.startsWith(QLatin1String("g_"));
}

// The menu file the program ships: the file beside it or in its data folder, unless that file is
// the program folder's own copy (a portable install), else the definition built into the program.
QString shippedMenuText(const QString &shipped, const QString &copy)
{
    QFile file(shipped);
    // Reading the program folder's own copy here would compare a file with itself, so in that
    // case, or when the file cannot be opened, the built-in text serves as the reference.
    if (!shipped.isEmpty() && QFileInfo(shipped) != QFileInfo(copy) && file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    return MenuFile::builtInText();
}

QString plainCaption(QString caption)
{
    // Removes mnemonic markers, e.g. "&Thoát" gives "Thoát".
    return caption.remove(QLatin1Char('&'));
}

} // namespace

CommandCenter::CommandCenter(QObject *parent) : QObject(parent), m_previous(g_current)
{
    g_current = this;
}

CommandCenter::~CommandCenter()
{
    // Restores the previous instance only if this one is still current; otherwise g_current is
    // left as it is.
    if (g_current == this)
        g_current = m_previous;
}

CommandCenter *CommandCenter::instance()
{
    return g_current;
}

QString CommandCenter::notAvailableMessage(const QString &what)
{
    return QStringLiteral("Chức năng chưa có trong phiên bản này: ") + what;
}

QString CommandCenter::noActiveChildMessage()
{
    return QStringLiteral("Cửa sổ làm việc hiện thời trong chương trình không dùng được với chức năng này");
}

// ---- set-up -------------------------------------------------------------------------------------

void CommandCenter::attach(const ShellHost &host)
{
    m_host = host;
    const QString folder = Session::current().programFolder;
    const QString path = QDir(folder).filePath(QLatin1String(MenuFile::FileName));
    // The menu file ships beside the program; a program folder elsewhere (per user, or chosen
    // with KYBZEMO_HOME) starts from that copy.
    const QString shipped = shippedFile(QLatin1String(MenuFile::FileName));
    // The copy is attempted only when the shipped file exists and is not the same file as the
    // target.
    if (!QFile::exists(path) && !shipped.isEmpty() && QFileInfo(shipped) != QFileInfo(path))
        QFile::copy(shipped, path);
    QString problem;
    // Checked after the copy attempt, so a successful copy counts as present.
    const bool missing = !QFile::exists(path);
    // A copy made by an older program gets the commands this one ships; when the folder is read-only
    // the upgraded menu lives in memory only.
    const QString upgraded = missing ? QString() : upgradeMenuFile(path, shippedMenuText(shipped, path));
    // An empty upgrade result or a text that fails to parse falls back to forProgram, which fills
    // problem when it cannot give a good menu.
    if (upgraded.isEmpty() || !m_menu.parse(upgraded))
        m_menu = MenuFile::forProgram(folder, &problem);
    if (!problem.isEmpty()) {
        // A missing file gets the built-in one, so that the rights window and the next start read
        // the same menu; a damaged file is left for the administrator to mend.
        if (missing)
            QFile::copy(QStringLiteral(":/qlts/kybZEMO.zxm"), path)
                && QFile::setPermissions(path,
                                         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // The problem is shown even after the built-in file has been written, so the user learns
        // the menu was replaced.
        showError(problem);
    }
    // applyMenuRights needs m_bar and m_ribbon, which only buildBars creates, so the order is
    // fixed.
    buildBars();
    applyMenuRights();
}

void CommandCenter::buildBars()
{
    QWidget *parent = frame();
    m_top = new QWidget(parent);
    auto *column = new QVBoxLayout(m_top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new zxCmdBar(m_top);
    m_bar->setIconProvider(commandIcon);
    for (const MenuFile::Tool &t : m_menu.tools())
        m_bar->addTool(t.key, t.caption, t.icon, t.tooltip, t.style, 0, QKeySequence(t.shortcut));
    // One counter across all bands keeps separator keys unique, e.g. the second "-" overall in
    // band "sys" becomes "sys:s2:separator".
    int separators = 0;
    for (const MenuFile::Band &b : m_menu.bands()) {
        m_bar->addBand(b.name, b.caption);
        for (const QString &key : b.keys) {
            if (key == QLatin1String("-")) {
                const QString sep = b.name + QStringLiteral(":s%1:separator").arg(++separators);
                m_bar->addTool(sep, QStringLiteral("-"), 0, {}, zxCmdBar::Separator);
                m_bar->addToBand(b.name, sep);
            } else {
                m_bar->addToBand(b.name, key);
            }
        }
    }
    // The window menu of the active child, shown while a child is active.
    QAction *mychild = m_bar->addTool(QStringLiteral("mychild"), QStringLiteral("Cửa sổ"), 154);
    mychild->setVisible(false);
    mychild->setMenu(new QMenu(m_bar));
    m_bar->addToBand(QStringLiteral("MENU"), QStringLiteral("mychild"));
    m_bar->showBand(QStringLiteral("MENU"));
    connect(m_bar, &zxCmdBar::toolClick, this, &CommandCenter::toolClick);

    // The status bar holds the same QAction objects as the band "toolstat" of m_bar, so the check
    // state and enabled state are shared between them.
    m_status = new zxCmdBar(parent);
    m_status->setIconProvider(commandIcon);
    m_status->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_bar->addBand(QStringLiteral("toolstat"), QStringLiteral("Thanh trạng thái"));
    m_bar->addTool(QStringLiteral("toolstat:s1:separator"), QStringLiteral("-"), 0, {}, zxCmdBar::Separator);
    m_bar->addToBand(QStringLiteral("toolstat"), QStringLiteral("toolstat:s1:separator"));
    // A check tool toggled by Ctrl+L. dispatch reads its checked state to show or hide the left
    // panel.
    m_bar->addTool(QStringLiteral("panel"), QStringLiteral("Tổ chức"), 69, QStringLiteral("Bật / Tắt hệ thống tổ chức"),
                   zxCmdBar::Check, 0, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_L)));
    m_bar->addToBand(QStringLiteral("toolstat"), QStringLiteral("panel"));
    for (const QString &key : m_bar->bandTools(QStringLiteral("toolstat")))
        m_status->addAction(m_bar->tool(key));

    m_ribbon = new zxRibbon(m_top);
    m_ribbon->load(m_menu);
    connect(m_ribbon, &zxRibbon::buttonClick, this, &CommandCenter::ribbonClick);
    column->addWidget(m_bar);
    column->addWidget(m_ribbon);

    // GridMenu gets callbacks instead of this object: one to show a window as an MDI child and one
    // to reach the main frame.
    m_gridMenu = std::make_unique<GridMenu>(
        *m_bar, [this](QWidget *w, const QString &caption) { showChild(w, caption); }, [this] { return frame(); });

    // Host callbacks are optional; an unset one is skipped.
    if (m_host.setCommandBar)
        m_host.setCommandBar(m_top);
    if (m_host.setStatusBand)
        m_host.setStatusBand(m_status);
}

// A function the user holds no rights on is disabled, on the bars and on the ribbon alike.
void CommandCenter::applyMenuRights()
{
    for (const MenuFile::Tool &t : m_menu.tools()) {
        // The same rule enables the bar action and the ribbon button of each menu tool. Tools
        // added later by child bands are filtered in addBandCommand instead.
        const bool enabled = userMayRun(t.key);
        if (QAction *a = m_bar->tool(t.key))
            a->setEnabled(enabled);
        m_ribbon->setButtonEnabled(t.key, enabled);
    }
    // The product's web page is offered only when the menu file names one.
    const bool site = !m_menu.property(QStringLiteral("website")).isEmpty();
    if (QAction *a = m_bar->tool(QStringLiteral("help_site")))
        a->setVisible(site);
    if (QToolButton *b = m_ribbon->button(QStringLiteral("help_site")))
        b->setVisible(site);
}

QMenu *CommandCenter::nodeMenu(QWidget *parent) const
{
    return m_bar->bandMenu(QStringLiteral("tc"), parent);
}

QString CommandCenter::toolCaption(const QString &key) const
{
    // Falls back to the bare key when the bar is not built or has no such tool.
    if (m_bar && m_bar->hasTool(key))
        return plainCaption(m_bar->toolCaption(key));
    return key;
}

// ---- clicks and the main dispatch ----------------------------------------------------------------

void CommandCenter::toolClick(const QString &key, bool checked)
{
    // The caption is stored before routing so dispatch can log it. "g_" and "form" keys do not
    // pass through dispatch, so they skip its log line and its rights check.
    m_lastCaption = toolCaption(key);
    if (key.startsWith(QLatin1String("g_")))
        doGridMenu(key);
    else if (key.startsWith(QLatin1String("form")))
        routeToActiveChild(key, checked);
    else
        dispatch(key, checked);
}

void CommandCenter::ribbonClick(const QString &key)
{
    // The ribbon's buttons are the same tools: the log names the one clicked, not the last one
    // clicked on the command bar.
    m_lastCaption = toolCaption(key);
    // Ribbon buttons carry no check state, so false is passed.
    dispatch(key, false);
}

void CommandCenter::routeToActiveChild(const QString &key, bool checked)
{
    QMdiSubWindow *sub = m_host.mdi ? m_host.mdi->activeSubWindow() : nullptr;
    // Only a child widget that implements ToolBarTarget can take band commands; any other active
    // window gets the message.
    auto *target = sub ? dynamic_cast<ToolBarTarget *>(sub->widget()) : nullptr;
    if (!target) {
        showError(noActiveChildMessage());
        return;
    }
    try {
        // commandWord strips everything up to the first underscore, e.g. "form:3ts_luu" becomes
        // "luu".
        target->doToolBar(commandWord(key), checked);
    } catch (const std::exception &e) {
        // An exception from the child is caught here and shown as a message instead of leaving the
        // slot.
        showError(QString::fromUtf8(e.what()) + QStringLiteral(" (0)-nhapnhanh"));
    }
}

// A tool needs the user's rights when its entry in the menu file says so. One whose entry or rights
// mask is missing (an edited or damaged local file) fails closed: the administrator's alone.
bool CommandCenter::userMayRun(const QString &key) const
{
    // The order matters: administrator first, then admin-only keys, then open tools, then the menu
    // file's mask.
    if (Session::current().isAdmin)
        return true;
    if (adminOnly(key))
        return false;
    if (openToAll(key))
        return true;
    const std::optional<int> mask = m_menu.entryRights(key);
    if (!mask)
        return false;
    // A mask below RightEdit leaves the tool open to every user. A mask of RightEdit or above
    // needs non-zero rights on the key.
    return *mask < RightEdit || userRights(key) != 0;
}

bool CommandCenter::allowed(const QString &key)
{
    if (userMayRun(key))
        return true;
    showError(noRightsMessage());
    return false;
}

void CommandCenter::dispatch(const QString &key, bool checked)
{
    // The log line is written before the rights check, so refused attempts are logged too.
    writeLog(QStringLiteral("Menu: ") + m_lastCaption);
    m_dispatching = key;
    // The guard clears m_dispatching on every return path, so openWindow called outside dispatch
    // sees an empty key.
    const struct Done {
        QString &key;
        ~Done() { key.clear(); }
    } done{m_dispatching};
    if (!allowed(key))
        return;
    // Table commands are handled first; the built-in commands below are reached only for keys the
    // table does not hold.
    if (runWindowCommand(key))
        return;
    // Without a currentNode callback a default NodeState is used.
    const NodeState node = m_host.currentNode ? m_host.currentNode() : NodeState{};
    if (key == QLatin1String("tc_cap") || key == QLatin1String("tc_thu")) {
        // One shared frmCapPhat (newEach false): running tc_cap after tc_thu hands the new
        // properties to the open window through takeProperties.
        openWindow(QStringLiteral("frmCapPhat"), {},
                   {{QStringLiteral("LoaiCapPhat"), key == QLatin1String("tc_cap")},
                    {QStringLiteral("DocPhieu"), false},
                    {QStringLiteral("VsTreeMode"), treeModeName(node.treeMode)},
                    {QStringLiteral("CapChoDV"), node.nodeId}},
                   false, Placement::Owned);
    } else if (key == QLatin1String("tc_doc")) {
        if (unitKindOf(node.treeMode) > 0 && m_host.reloadTree)
            m_host.reloadTree(node.treeMode);
    } else if (key == QLatin1String("tc_tb")) {
        runNodeList(true);
    } else if (key == QLatin1String("zxlist")) {
        runNodeList(false);
    } else if (key == QLatin1String("tcnew")) {
        if (m_host.addUnit)
            m_host.addUnit();
    } else if (key == QLatin1String("tcedit")) {
        if (m_host.editUnit)
            m_host.editUnit();
    } else if (key == QLatin1String("tcremove")) {
        if (m_host.removeUnit)
            m_host.removeUnit();
    } else if (key == QLatin1String("panel")) {
        // A checked panel tool means the panel is hidden.
        if (m_host.setLeftPanelVisible)
            m_host.setLeftPanelVisible(!checked);
        // Children are resized after the panel changes, because the space left for them has
        // changed.
        if (m_host.resizeChildren)
            m_host.resizeChildren();
    } else if (key == QLatin1String("help_about")) {
        showAbout();
    } else if (key == QLatin1String("help_site")) {
        openSite();
    } else if (key == QLatin1String("help_help")) {
        openHelp();
    } else if (key == QLatin1String("dbzip")) {
        runBackupCommand();
    } else if (key == QLatin1String("sys_restore")) {
        runRestoreCommand(frame());
    } else if (key == QLatin1String("sys_exit")) {
        // Closing the frame goes through its normal close handling. With no frame the command does
        // nothing, as does any key not matched above.
        if (frame())
            frame()->close();
    }
}

bool CommandCenter::runWindowCommand(const QString &key)
{
    // Linear scan; the first row whose key matches wins.
    for (const WindowRow &row : windowRows) {
        if (key != QLatin1String(row.key))
            continue;
        openWindow(QString::fromLatin1(row.window), QString::fromUtf8(row.caption), windowProperties(key), row.newEach,
                   row.placement);
        return true;
    }
    return false;
}

// "zxlist" (the node's list) and "tc_tb" (the assets the node holds), by the tree of the node.
void CommandCenter::runNodeList(bool heldAssets)
{
    if (!m_host.currentNode)
        return;
    const NodeState n = m_host.currentNode();
    const QString name = HelperService::fromDisplayText(n.nodeName);
    const TreeMode mode = n.treeMode;
    // Class trees pass the node's classCode where other trees pass nodeId.
    const bool classTree = isClassTree(mode);
    if (heldAssets) {
        QString caption;
        // Staff and Training nodes share one caption. Any tree mode not listed opens nothing.
        if (mode == TreeMode::Staff || mode == TreeMode::Training)
            caption = QStringLiteral("Tài sản: ");
        else if (classTree)
            caption = QStringLiteral("Tài sản Lớp: ");
        else if (mode == TreeMode::Room)
            caption = QStringLiteral("Tài sản Phòng: ");
        else
            return;
        openWindow(QStringLiteral("frmThietBi"), caption + name,
                   {{QStringLiteral("vmaLop"), classTree ? n.classCode : n.nodeId}}, true, Placement::Child);
        return;
    }
    // Staff lists also get the raw nodeName, while the caption uses the converted name.
    if (mode == TreeMode::Store) {
        openWindow(QStringLiteral("frmKho"), QStringLiteral("Kho: ") + name, {{QStringLiteral("vmaDV"), n.nodeId}},
                   true, Placement::Child);
    } else if (mode == TreeMode::Staff) {
        openWindow(QStringLiteral("udeListHosoGV"), QStringLiteral("Danh sách: ") + name,
                   {{QStringLiteral("BoPhanMa"), n.nodeId}, {QStringLiteral("BoPhanTen"), n.nodeName}}, true,
                   Placement::Child);
    } else if (mode == TreeMode::Training) {
        openWindow(QStringLiteral("udeListHosoSV"), QStringLiteral("Danh sách: ") + name,
                   {{QStringLiteral("BoPhan"), n.nodeId}}, true, Placement::Child);
    } else if (classTree) {
        const QString prefix = mode == TreeMode::YearClass ? QStringLiteral("Danh sách lớp Niên chế: ")
                                                           : QStringLiteral("Danh sách lớp Tín chỉ: ");
        openWindow(QStringLiteral("udeListHosoSV"), prefix + name, {{QStringLiteral("BoPhan"), n.classCode}}, true,
                   Placement::Child);
    }
}

void CommandCenter::showAbout()
{
    showAboutBox(frame(), Session::current());
}

// The user guide ships with the program as HTML (help/index.html) and opens in a window of the
// program; a copy that is missing is named by where it should be, so whoever installed the program
// knows what to put back.
void CommandCenter::openHelp()
{
    const QString relative = QStringLiteral("help/index.html");
    const QString guide = shippedFile(relative);
    if (guide.isEmpty()) {
        showError(QStringLiteral("Chưa có tài liệu hướng dẫn. Tài liệu phải nằm ở ")
                  + QDir::toNativeSeparators(QDir(shippedFolder()).filePath(relative)));
        return;
    }
    // A new top-level window is made on every call. Its parent is the frame and it deletes itself
    // on close.
    auto *help = new HelpWindow(guide, frame());
    help->setWindowFlag(Qt::Window);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->show();
}

void CommandCenter::openSite()
{
    const QString site = m_menu.property(QStringLiteral("website"));
    // An empty address and a failed shell open give the same message.
    if (site.isEmpty() || !HelperService::shellOpen(site))
        showError(QStringLiteral("Chưa có địa chỉ trang web của sản phẩm"));
}

// ---- windows ------------------------------------------------------------------------------------

QWidget *CommandCenter::openWindow(const QString &windowName, const QString &caption, const QVariantMap &properties,
                                   bool newEach, Placement placement)
{
    if (!newEach) {
        if (QWidget *open = m_single.value(windowName)) {
            // A reused window that implements PropertyTarget receives the new properties.
            if (auto *target = dynamic_cast<PropertyTarget *>(open))
                target->takeProperties(properties);
            // A window inside an MDI subwindow is activated through the MDI area; a floating one
            // is shown, raised and given focus.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()); sub && m_host.mdi) {
                m_host.mdi->setActiveSubWindow(sub);
            } else {
                open->show();
                open->raise();
                open->activateWindow();
            }
            return open;
        }
    }
    QWidget *w = WindowRegistry::instance().create(windowName, properties);
    if (!w) {
        // During dispatch the message names the clicked tool by its caption; otherwise it names
        // the window.
        const bool named = m_bar && m_bar->hasTool(m_dispatching);
        showError(notAvailableMessage(named ? toolCaption(m_dispatching) : windowName));
        return nullptr;
    }
    // Recorded only after creation succeeded, so a failed name is tried again next time.
    if (!newEach)
        m_single.insert(windowName, w);
    if (placement == Placement::Child)
        return showChild(w, caption);
    // A dialog stays a dialog of the main window (above it); other windows float beside it.
    w->setParent(frame(), w->windowFlags() | Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!caption.isEmpty())
        w->setWindowTitle(caption);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

QWidget *CommandCenter::showChild(QWidget *window, const QString &caption)
{
    // The scheme is applied on every show, including windows that GridMenu opens.
    applyColourScheme(window);
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    if (!m_host.mdi) {
        window->show();
        return window;
    }
    // A widget already in a subwindow reuses it. Otherwise the widget and its new subwindow are
    // both deleted on close.
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        sub = m_host.mdi->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    sub->showMaximized();
    m_host.mdi->setActiveSubWindow(sub);
    // m_windows holds QPointer entries without duplicates; windowList drops the ones whose windows
    // are gone.
    if (!m_windows.contains(window))
        m_windows.append(window);
    return window;
}

QList<QWidget *> CommandCenter::windowList() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_windows) {
        if (w)
            out.append(w);
    }
    return out;
}

// ---- band convention ----------------------------------------------------------------------------

QString CommandCenter::windowHandle(QWidget *window)
{
    // One counter serves all windows. The first window seen gets "1", and a handle is never given
    // out twice in a run.
    static qint64 next = 0;
    QVariant handle = window->property(HandleProperty);
    if (!handle.isValid()) {
        handle = QString::number(++next);
        window->setProperty(HandleProperty, handle);
    }
    return handle.toString();
}

QString CommandCenter::commandWord(const QString &key)
{
    const int underscore = key.indexOf(QLatin1Char('_'));
    // A key with no underscore is returned whole; "sys_user" gives "user".
    return underscore < 0 ? key : key.mid(underscore + 1);
}

QString CommandCenter::bandKey(QWidget *window, const QString &bandWord)
{
    // Handle and word are joined with no separator, e.g. handle "12" and word "ts" give
    // "form:12ts".
    return QStringLiteral("form:") + windowHandle(window) + bandWord;
}

int CommandCenter::getRights(const QString &menuKey)
{
    // The value is kept for the addBandCommand calls that follow, so getRights must come before
    // them.
    m_currentRights = userRights(menuKey);
    return m_currentRights;
}

void CommandCenter::registerBand(QWidget *window, const QString &bandWord, const QString &caption, bool convert)
{
    // Sets the band that later addBandCommand calls fill. An existing band keeps its first
    // caption.
    m_currentBand = bandKey(window, bandWord);
    if (!m_bar->hasBand(m_currentBand))
        m_bar->addBand(m_currentBand, convert ? HelperService::toDisplayText(caption) : caption);
}

bool CommandCenter::addBandCommand(const QString &command, const QString &caption, int icon, const QString &tooltip,
                                   int keyCode, int modifier, bool separatorAfter, bool check, int mask,
                                   const QString &tag)
{
    // A refused command is not added, and false tells the caller so.
    if (!(Session::current().isAdmin || mask == 0 || hasRights(m_currentRights, mask)))
        return false;
    // E.g. band "form:12ts" and command "luu" give "form:12ts_luu"; removeBand removes tools by
    // this prefix.
    const QString key = m_currentBand + QLatin1Char('_') + command;
    QKeySequence shortcut;
    if (keyCode != 0) {
        // Modifier bits: 1 is Shift, 2 is Ctrl, 4 is Alt. keyCode Qt::Key_S with modifier 3 gives
        // Ctrl+Shift+S. keyCode is taken as a Qt::Key value directly.
        Qt::KeyboardModifiers mods;
        if (modifier & 1)
            mods |= Qt::ShiftModifier;
        if (modifier & 2)
            mods |= Qt::ControlModifier;
        if (modifier & 4)
            mods |= Qt::AltModifier;
        shortcut = QKeySequence(QKeyCombination(mods, Qt::Key(keyCode)));
    }
    QAction *a = m_bar->addTool(key, caption, icon, tooltip.isEmpty() ? caption : tooltip,
                                check ? zxCmdBar::Check : zxCmdBar::Button, mask, shortcut);
    // Under Qt::WidgetShortcut the shortcut fires only while the widget holding the action has
    // focus.
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setData(tag);
    m_bar->addToBand(m_currentBand, key);
    if (separatorAfter) {
        // The separator key also begins with the band key and "_", so removeBand removes it with
        // the band's tools.
        const QString sep = key + QStringLiteral(":separator");
        m_bar->addTool(sep, QStringLiteral("-"), 0, {}, zxCmdBar::Separator);
        m_bar->addToBand(m_currentBand, sep);
    }
    return true;
}

void CommandCenter::activateBand(const QString &bandWord, QWidget *window)
{
    m_currentBand = bandKey(window, bandWord);
    QAction *mychild = m_bar->tool(QStringLiteral("mychild"));
    QMenu *menu = mychild->menu();
    // The menu is rebuilt from the active child's band, so it never shows tools of a previously
    // active child.
    menu->clear();
    for (const QString &key : m_bar->bandTools(m_currentBand))
        menu->addAction(m_bar->tool(key));
    mychild->setIcon(commandIcon(154));
    mychild->setText(window->windowTitle().isEmpty() ? QStringLiteral("Cửa sổ") : window->windowTitle());
    mychild->setVisible(true);
}

void CommandCenter::removeBand(const QString &bandWord, QWidget *window)
{
    // The window leaves the list even while the frame is closing.
    m_windows.removeAll(window);
    if (!m_bar) // the main window is closing
        return;
    const QString key = bandKey(window, bandWord);
    // The mychild menu is cleared only when the band being removed is the one it shows.
    if (m_currentBand == key) {
        m_bar->tool(QStringLiteral("mychild"))->menu()->clear();
        m_currentBand.clear();
    }
    m_bar->removeToolsStartingWith(key + QLatin1Char('_'));
    m_bar->removeBand(key);
}

void CommandCenter::hideChildTool()
{
    if (m_bar)
        m_bar->tool(QStringLiteral("mychild"))->setVisible(false);
}

QPoint CommandCenter::popupPosition(const QPoint &mouse, int bottom, const QStringList &captions)
{
    // The height estimate allows 26 px per captioned entry and 60 twips per separator plus 60, at
    // 15 twips per pixel. Five entries and two separators give 130 + 180/15 = 142. With the mouse
    // at y 900 and the bottom at 1000, the popup moves up to 858.
    constexpr int TwipsPerPixel = 15;
    int captioned = 0;
    int separators = 0;
    for (const QString &c : captions)
        (c == QLatin1String("-") ? separators : captioned)++;
    const int height = 26 * captioned + (60 * separators + 60) / TwipsPerPixel;
    if (mouse.y() + height > bottom)
        return {mouse.x(), bottom - height};
    return mouse;
}

void CommandCenter::popupBand(const QString &band, const QPoint &globalPos)
{
    popupTools(m_bar->bandTools(band), globalPos);
}

void CommandCenter::popupTools(const QStringList &keys, const QPoint &globalPos)
{
    QStringList captions;
    for (const QString &key : keys) {
        QAction *a = m_bar->tool(key);
        // Hidden tools and unknown keys are left out of the count; a literal "-" and separator
        // actions count as separators.
        if (key == QLatin1String("-") || (a && a->isVisible()))
            captions.append(!a || a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    // Without a frame the bottom is set far below the cursor, so the position is not moved.
    const int bottom = frame() ? frame()->mapToGlobal(QPoint(0, frame()->height())).y() : globalPos.y() + 10000;
    m_bar->popupTools(keys, popupPosition(globalPos, bottom, captions));
}

void CommandCenter::popupRowMenu(const QString &band, zxSheet *grid, int rights, const QString &windowName,
                                 const QPoint &globalPos)
{
    // Column -1 and key column 0 prepare the grid menu for a whole row before the band, a
    // separator and the print and export tools are shown.
    m_gridMenu->check(grid, -1, 0, rights, windowName);
    popupTools(m_bar->bandTools(band) + QStringList{QStringLiteral("-")} + GridMenu::printAndExportKeys(), globalPos);
}

// ---- grid menu ----------------------------------------------------------------------------------

void CommandCenter::checkGridMenu(zxSheet *grid, int col, int keyCol, int rights, const QString &windowName)
{
    // The grid menu is checked against the grid and rights before it pops up at the cursor.
    m_gridMenu->check(grid, col, keyCol, rights, windowName);
    popupBand(QStringLiteral("grdmenu"), QCursor::pos());
}

void CommandCenter::doGridMenu(const QString &key)
{
    try {
        // A failing grid command is caught and shown with the "-DoGridMenu" suffix.
        m_gridMenu->run(key);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()) + QStringLiteral(" (0)-DoGridMenu"));
    }
}

} // namespace qlts
