/*
 * Runs the program's main frame. A left toolbox holds the navigation trees, a tabbed MDI area
 * holds the child windows, and the status bar holds a progress bar and a year choice. Clicking or
 * right-clicking a tree node writes the chosen node into Session (tree mode, id, name, store root,
 * flag), and the unit commands and node menu tools then act on it. Moving records is done in two
 * steps. beginMove stores codes in Session and marks the trees as waiting, and clicking a unit of
 * the matching tree completes the move. Closing the frame first closes the child windows, which
 * can stop the shutdown. It then runs the optional automatic backup, writes the log and closes the
 * other top-level windows.
 */
#include "zxMain.h"

#include "Backup.h"
#include "CommandCenter.h"
#include "ListWindow.h"
#include "NavigationTree.h"
#include "StudentTrees.h"
#include "WindowRegistry.h"
#include "data/ActivityLog.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/OrgStore.h"
#include "data/UpgradeSteps.h"
#include "grid/SheetData.h"
#include "grid/zxCmdBar.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/HelperService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBox>
#include <QVBoxLayout>

namespace qlts {

namespace {

// Closes the active child window, as on Windows.
const QKeySequence CloseTabKey(Qt::CTRL | Qt::Key_F4);

int twipsToPixels(int twips, const QWidget *widget)
{
    // One inch is 1440 twips. At 96 dpi, 1700 twips becomes 1700*96/1440 = 113 px, since integer
    // division truncates. A dpi that is not positive falls back to 96.
    const int dpi = widget->logicalDpiX() > 0 ? widget->logicalDpiX() : 96;
    return twips * dpi / 1440;
}

// The client area: the child windows' tabs over a background that carries the user's name, the
// program's title and its version.
class ClientArea : public QMdiArea {
public:
    explicit ClientArea(zxMain *frame) : QMdiArea(frame), m_frame(frame) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Painted on the viewport. A picture is used only with a scheme that is not built in,
        // whose file exists and loads. Otherwise a vertical gradient runs from the scheme's start
        // colour to its end colour.
        QPainter p(viewport());
        const Session &s = Session::current();
        const QString picture = s.scheme.builtIn ? QString() : s.scheme.backgroundPicture;
        QPixmap tile;
        if (!picture.isEmpty() && QFileInfo::exists(picture))
            tile.load(picture);
        if (!tile.isNull()) {
            p.drawTiledPixmap(viewport()->rect(), tile);
        } else {
            QLinearGradient gradient(0, 0, 0, viewport()->height());
            gradient.setColorAt(0, colorFromLong(s.scheme.startColour));
            gradient.setColorAt(1, colorFromLong(s.scheme.endColour));
            p.fillRect(viewport()->rect(), gradient);
        }
        QFont font(QStringLiteral("Arial"), 16);
        font.setBold(true);
        p.setFont(font);
        const QStringList texts = m_frame->backgroundTexts();
        const int w = viewport()->width();
        const int h = viewport()->height();
        for (int i = 0; i < texts.size(); ++i) {
            // The lines stack upward from the bottom. With a viewport 600 px high, the baselines
            // are 540, 510 and 480, so the first text is the lowest.
            const int baseline = h - 60 - 30 * i;
            const int x = (w - p.fontMetrics().horizontalAdvance(texts[i])) / 2;
            p.setPen(Qt::black);
            // Each text is drawn twice: black, one pixel down and right, as a shadow, then green
            // on top.
            p.drawText(x + 1, baseline + 1, texts[i]);
            p.setPen(QColor(0, 0x80, 0));
            p.drawText(x, baseline, texts[i]);
        }
    }

private:
    zxMain *m_frame;
};

struct MenuTool {
    const char *key;
    QString caption;
};

// The node menu's tools, with the captions shown until the menu file supplies its own.
const QList<MenuTool> &nodeMenuTools()
{
    // The order here is the order of entries in the menu shown without the command registry.
    static const QList<MenuTool> tools = {
        {"zxlist", QStringLiteral("Danh sách")},        {"tc_tb", QStringLiteral("Tài sản đang sử dụng")},
        {"tc_cap", QStringLiteral("Cấp phát tài sản")}, {"tc_thu", QStringLiteral("Thu hồi tài sản")},
        {"tcnew", QStringLiteral("Thêm bộ phận")},      {"tcedit", QStringLiteral("Sửa thông tin bộ phận")},
        {"tcremove", QStringLiteral("Xoá bộ phận")},    {"tc_doc", QStringLiteral("Nạp lại")},
    };
    return tools;
}

// The main connection: the trees exist only after the login opened it.
Database &mainDb()
{
    return *Session::current().db;
}

// What a unit of each kind keeps: assets, staff, other people; rooms keep nothing.
QString memberWord(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("tài sản");
    case 2:
        return QStringLiteral("nhân viên");
    case 3:
        return QStringLiteral("người");
    default:
        return {};
    }
}

QString unitRemovalQuestion(int kind, int members)
{
    const QString confirm = QStringLiteral("Chắc chắn xoá nhóm này?");
    // A count of zero or less gives only the confirmation. For example, kind 2 with 5 members asks
    // "Xoá nhóm sẽ xoá toàn bộ 5 nhân viên trong nhóm đó", then the confirmation on a second line.
    if (members <= 0)
        return confirm;
    return QStringLiteral("Xoá nhóm sẽ xoá toàn bộ ") + QString::number(members) + QLatin1Char(' ') + memberWord(kind)
        + QStringLiteral(" trong nhóm đó\n") + confirm;
}

// What the lines that keep a unit name: a store unit's assets; a holder unit itself or its people.
QString namedByLines(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("tài sản của nhóm");
    case 4:
        return QStringLiteral("phòng này");
    default:
        // Kinds other than 1 and 4 fall here. For a kind without a member word, the word is empty.
        return QStringLiteral("nhóm này hoặc ") + memberWord(kind) + QStringLiteral(" của nhóm");
    }
}

QString unitInUseMessage(int kind, int lines)
{
    return QStringLiteral("Không thể xoá nhóm này: ") + QString::number(lines)
        + QStringLiteral(" dòng phiếu cấp phát, thu hồi, sửa chữa hoặc thanh lý ghi ") + namedByLines(kind);
}

bool isOrganizationMode(TreeMode mode)
{
    // reloadTree and the unit commands act only on modes with a positive unit kind.
    return unitKindOf(mode) > 0;
}

} // namespace

zxMain::zxMain(QWidget *parent) : QMainWindow(parent)
{
    Session &s = Session::current();
    setObjectName(QStringLiteral("zxMain"));
    move(0, 0);
    buildFrame();
    // Without a helper the frame runs with no progress or status reporting. The destructor undoes
    // this hookup.
    if (s.helper) {
        s.helper->setProgressArea(m_progress);
        s.helper->setStatusArea(statusBar());
    }
    loadTreeKho();
    loadTreeCanBo();
    loadTreeDaoTao();
    loadTreePhongHoc();
    // The store tree's "~now" node, when present, becomes the selection the frame opens with.
    if (QTreeWidgetItem *now = m_trees.value(TreeMode::Store)->findNode(QStringLiteral("~now")))
        m_trees.value(TreeMode::Store)->selectNode(now);
    buildGroups();
    setCaption();
    runUpgradeSteps();
    fillYearBox();
}

zxMain::~zxMain()
{
    // Unhooked only while a session and its helper still exist, so the helper is not left holding
    // this frame's deleted widgets.
    if (Session::exists() && Session::current().helper) {
        Session::current().helper->setProgressArea(nullptr);
        Session::current().helper->setStatusArea(nullptr);
    }
}

void zxMain::buildFrame()
{
    auto *central = new QWidget(this);
    // Kept as a member so that setCommandBar can insert a bar above the splitter.
    m_top = new QVBoxLayout(central);
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(0);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setChildrenCollapsible(false);
    m_leftPanel = new QWidget(m_splitter);
    m_leftPanel->setMinimumWidth(215);
    auto *left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(2, 2, 2, 2);
    m_groups = new QToolBox(m_leftPanel);
    m_groups->setObjectName(QStringLiteral("groupMenu"));
    left->addWidget(m_groups, 1);
    // The logo path is read from the settings only once, when the frame is built. A logo that is
    // missing or no longer exists adds no picture under the toolbox.
    const QString logo = Session::current().helper
        ? Session::current().helper->readSetting(QStringLiteral("Option"), QStringLiteral("LogoTruong"))
        : QString();
    if (!logo.isEmpty() && QFileInfo::exists(logo)) {
        auto *picture = new QLabel(m_leftPanel);
        picture->setPixmap(QPixmap(logo).scaledToWidth(160, Qt::SmoothTransformation));
        picture->setAlignment(Qt::AlignCenter);
        left->addWidget(picture);
    }

    // Created with the frame, so the background can ask it for its texts, and then moved into the
    // splitter.
    m_mdi = new ClientArea(this);
    m_mdi->setParent(m_splitter);
    m_mdi->setMinimumWidth(215);
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    // Many open windows share the strip: their captions shorten before it scrolls, so that more
    // tabs, and the active one's close button, stay in view.
    if (auto *tabs = m_mdi->findChild<QTabBar *>()) {
        tabs->setElideMode(Qt::ElideRight);
        tabs->setExpanding(false);
    }
    // With window context, Ctrl+F4 anywhere in the frame closes the active child window.
    auto *closeTab = new QShortcut(CloseTabKey, this);
    closeTab->setContext(Qt::WindowShortcut);
    connect(closeTab, &QShortcut::activated, m_mdi, &QMdiArea::closeActiveSubWindow);
    // Child windows added other than through showChild get the close filter on their first
    // activation. The property keeps the filter from being installed twice.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window && !window->property("qlts_watched").toBool()) {
            window->setProperty("qlts_watched", true);
            window->installEventFilter(this);
        }
    });
    m_splitter->addWidget(m_leftPanel);
    m_splitter->addWidget(m_mdi);
    // Only the client area stretches when the frame is resized. The left panel starts at about 260
    // px.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({260, 800});
    m_top->addWidget(m_splitter, 1);
    setCentralWidget(central);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressArea"));
    // At 96 dpi this is 113 by 19 px.
    m_progress->setFixedSize(twipsToPixels(1700, this), twipsToPixels(285, this));
    m_progress->setTextVisible(false);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Năm:"), this));
    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    statusBar()->addPermanentWidget(m_yearBox);

    // At 96 dpi this minimum is 666 by 533 px.
    setMinimumSize(twipsToPixels(10000, this), twipsToPixels(8000, this));

    // All six trees are created here, including the two student trees. Those stay outside the
    // toolbox until showStudentGroup adds them.
    for (TreeMode mode : {TreeMode::Store, TreeMode::Staff, TreeMode::Training, TreeMode::Room, TreeMode::YearClass,
                          TreeMode::CreditClass}) {
        auto *t = new NavigationTree(mode, this);
        m_trees.insert(mode, t);
        connect(t, &NavigationTree::nodeClick, this, [this, t](QTreeWidgetItem *node) { chooseNode(t, node); });
        connect(t, &NavigationTree::nodeMenuRequested, this,
                [this, t](QTreeWidgetItem *node, const QPoint &pos) { openNodeMenu(t, node, pos); });
        // Every tree forwards drops, but moveStoreGroup always works on the store tree.
        connect(t, &NavigationTree::nodeDropped, this, &zxMain::moveStoreGroup);
    }
}

void zxMain::buildGroups()
{
    struct Group {
        QString caption;
        TreeMode mode;
    };
    const QList<Group> groups = {{QStringLiteral("Kho tài sản"), TreeMode::Store},
                                 {QStringLiteral("Tổ chức - Cán bộ"), TreeMode::Staff},
                                 {QStringLiteral("Cá nhân khác"), TreeMode::Training},
                                 {QStringLiteral("Phòng học"), TreeMode::Room}};
    // The list order is the toolbox order, and index 0, the store, becomes the current page.
    for (const Group &g : groups)
        m_groups->addItem(m_trees.value(g.mode), g.caption);
    for (bool creditBased : {false, true})
        showStudentGroup(creditBased, !configGet(trainingDatabaseKey(creditBased)).trimmed().isEmpty());
    m_groups->setCurrentIndex(0);
}

void zxMain::showStudentGroup(bool creditBased, bool shown)
{
    NavigationTree *t = m_trees.value(creditBased ? TreeMode::CreditClass : TreeMode::YearClass);
    // indexOf gives -1 when the tree is not a page of the toolbox.
    const int index = m_groups->indexOf(t);
    if (shown && index < 0) {
        m_groups->addItem(t, creditBased ? QStringLiteral("Sinh viên-Tín chỉ") : QStringLiteral("Sinh viên-Niên chế"));
        t->show();
    } else if (!shown && index >= 0) {
        m_groups->removeItem(index);
    }
    // A student tree without its group stays out of sight.
    if (!shown) {
        // removeItem does not delete the tree. Reparenting it to the frame keeps it owned, and
        // also covers a tree that was never added.
        t->setParent(this);
        t->hide();
    }
}

void zxMain::loadDaotao()
{
    for (bool creditBased : {false, true}) {
        const QString catalogue = configGet(trainingDatabaseKey(creditBased)).trimmed();
        // The group's visibility follows the configuration even when opening the database fails.
        showStudentGroup(creditBased, !catalogue.isEmpty());
        Error failure;
        if (!openTrainingDatabase(creditBased, catalogue, &failure)) {
            // Told once, with the driver's reason: the lookups of class and student names that
            // follow give empty names without trying again.
            if (!catalogue.isEmpty())
                showError(
                    (creditBased
                         ? QStringLiteral("Không kết nối được với CSDL phần mềm quản lý đào tạo hệ tín chỉ VelmoPlus")
                         : QStringLiteral("Không kết nối được với CSDL phần mềm quản lý đào tạo hệ niên chế Velmo"))
                    + QLatin1Char('\n') + failure.text);
            continue;
        }
        // The student tree is read only when its database opened.
        loadStudentTree(creditBased);
    }
}

void zxMain::loadStudentTree(bool creditBased)
{
    Session &s = Session::current();
    // This is the session's student connection. It is null when that database was not opened, and
    // then nothing is read.
    Database *db = creditBased ? s.tinChiDb.get() : s.nienCheDb.get();
    NavigationTree *t = m_trees.value(creditBased ? TreeMode::CreditClass : TreeMode::YearClass);
    if (!db || !t)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto steps = studentTreeSteps(*db, creditBased);
    // The progress bar is shown only for a step count that is known and positive.
    if (steps && steps.value() > 0)
        s.helper->beginProgress(steps.value(), creditBased ? QStringLiteral("Tín chỉ") : QStringLiteral("Niên chế"));
    const auto advance = [&s] { s.helper->advanceProgress(); };
    // A failed step count becomes the tree's result without reading. Otherwise the reader reports
    // each step through advance.
    auto root = !steps ? Result<StudentNode>(steps.error())
        : creditBased  ? readCreditBasedTree(*db, advance)
                       : readYearBasedTree(*db, advance);
    // The progress bar and cursor are reset before any error message appears.
    if (steps && steps.value() > 0)
        s.helper->endProgress();
    QApplication::restoreOverrideCursor();
    if (!root) {
        // The tree keeps what it held.
        showError(root.error().text + QStringLiteral("\n - Kết nối với Cơ sở dữ liệu đào tạo không thành công"));
        return;
    }
    showStudentTree(*t, root.value());
}

void zxMain::setCaption()
{
    const Session &s = Session::current();
    setWindowTitle(s.appTitle + QStringLiteral(" . . : : kyb@ZEMO ") + s.versionText + QStringLiteral(" : : . . "));
}

void zxMain::fillYearBox()
{
    m_yearBox->clear();
    // The "Tất cả" item carries 2000, and the session's year value 2000 means every year. With
    // current year Y, the items are 2000 followed by 2001 through Y.
    m_yearBox->addItem(QStringLiteral("Tất cả"), 2000);
    for (int year = 2001; year <= QDate::currentDate().year(); ++year)
        m_yearBox->addItem(QString::number(year), year);
    m_yearBox->setCurrentIndex(0);
    Session::current().yearBox = 2000;
    connect(m_yearBox, &QComboBox::currentIndexChanged, this,
            [this](int) { Session::current().yearBox = m_yearBox->currentData().toInt(); });
}

QStringList zxMain::backgroundTexts() const
{
    const Session &s = Session::current();
    // ClientArea draws the first text lowest, so the user's line appears at the top.
    return {QStringLiteral("kyb@ZEMO ") + s.versionText, s.appTitle,
            staffName(s.staffCode) + QStringLiteral(": ") + s.user};
}

void zxMain::setCommandBar(QWidget *bar)
{
    // The old bar is deleted later. The new one goes first in the top layout, above the splitter,
    // and null leaves no bar.
    if (m_commandBar)
        m_commandBar->deleteLater();
    m_commandBar = bar;
    if (bar)
        m_top->insertWidget(0, bar);
}

QMdiSubWindow *zxMain::showChild(QWidget *child)
{
    QMdiSubWindow *window = m_mdi->addSubWindow(child);
    // Closing the sub-window deletes it and the child it holds.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Each window's own menu claims Ctrl+F4 as well: two claims make the key do nothing.
    if (QMenu *menu = window->systemMenu()) {
        for (QAction *action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            // removeAll returns how many entries it dropped, so only actions that held Ctrl+F4 get
            // their shortcuts rewritten.
            if (keys.removeAll(CloseTabKey) > 0)
                action->setShortcuts(keys);
        }
    }
    // Marked here so that the activation handler does not install the filter a second time.
    window->setProperty("qlts_watched", true);
    window->installEventFilter(this);
    child->show();
    window->showMaximized();
    m_mdi->setActiveSubWindow(window);
    return window;
}

void zxMain::reSizeChild()
{
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        // Sub-windows that are not maximised are set to the viewport's full size at the origin.
        if (!window->isMaximized())
            window->setGeometry(0, 0, m_mdi->viewport()->width(), m_mdi->viewport()->height());
    }
}

bool zxMain::eventFilter(QObject *watched, QEvent *event)
{
    // Closing a tab leaves a child whose tag is "NO" loaded; the frame's own shutdown closes it.
    if (event->type() == QEvent::Close && !m_closing) {
        // A child whose "tag" is "NO" ignores and swallows a close from its tab. m_closing is set
        // only during closeChildren, so the frame's shutdown closes it.
        if (auto *window = qobject_cast<QMdiSubWindow *>(watched);
            window && window->widget() && window->widget()->property("tag").toString() == QLatin1String("NO")) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void zxMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        reSizeChild();
}

void zxMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Emitted only the first time the frame becomes active. The splash fades out on this signal.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        emit firstActivated();
    }
}

bool zxMain::closeChildren()
{
    // Set while closing, so the filter lets children tagged "NO" close too.
    m_closing = true;
    bool allClosed = true;
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        // A Cancel on one window's question stops the others from being asked.
        if (!window->close()) {
            allClosed = false;
            break;
        }
    }
    m_closing = false;
    // Succeeds only when no window refused and no sub-window is left in the area.
    return allClosed && m_mdi->subWindowList().isEmpty();
}

QList<ListWindow *> zxMain::windowsListingMoved(Session::MoveKind kind) const
{
    QList<ListWindow *> out;
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        // Collects only list children that report listing moved records of this kind.
        if (auto *list = qobject_cast<ListWindow *>(window->widget()); list && list->listsMovedRecords(kind))
            out.append(list);
    }
    return out;
}

void zxMain::closeEvent(QCloseEvent *event)
{
    // A child window that keeps unsaved work open stops the shutdown before anything else runs.
    if (!closeChildren()) {
        event->ignore();
        return;
    }
    Session &s = Session::current();
    bool log = true;
    // The backup runs only when pathbackupAuto is "1", and the default is "0". An empty folder
    // gives a message and also skips the closing log line.
    if (s.helper->readSetting(QStringLiteral("Option"), QStringLiteral("pathbackupAuto"), QStringLiteral("0"))
        == QLatin1String("1")) {
        const QString folder = s.helper->readSetting(QStringLiteral("Option"), QStringLiteral("pathbackup"));
        if (folder.isEmpty()) {
            showError(QStringLiteral("Phải chọn đường dẫn lưu trữ CSDL trong Tuỳ chọn hệ thống"));
            log = false;
        } else {
            backupDatabase(folder);
        }
    }
    if (log)
        writeLog(QStringLiteral("Kết thúc chương trình"));
    // Other visible top-level windows, such as non-modal dialogs, are closed so that the program
    // can end with the frame.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
}

// ---- trees --------------------------------------------------------------------------------------

void zxMain::loadTreeKho()
{
    reloadTree(TreeMode::Store);
}
void zxMain::loadTreeCanBo()
{
    reloadTree(TreeMode::Staff);
}
void zxMain::loadTreeDaoTao()
{
    reloadTree(TreeMode::Training);
}
void zxMain::loadTreePhongHoc()
{
    reloadTree(TreeMode::Room);
}

void zxMain::reloadTree(TreeMode mode)
{
    // Student modes are skipped here, because their trees come from loadStudentTree.
    if (NavigationTree *t = tree(mode); t && isOrganizationMode(mode))
        loadOrganizationTree(*t);
}

void zxMain::reloadTrees()
{
    loadTreeKho();
    loadTreeCanBo();
    loadTreeDaoTao();
    loadTreePhongHoc();
}

NavigationTree *zxMain::currentTree() const
{
    return tree(Session::current().treeMode);
}

void zxMain::setCurrentNode(NavigationTree *t, QTreeWidgetItem *node)
{
    Session &s = Session::current();
    s.treeMode = t->mode();
    if (!isOrganizationMode(t->mode())) {
        // Student trees: keys carry a two-letter prefix before the code.
        s.nodeId = s.classCode = zxTreeView::nodeKey(node).mid(2);
        s.nodeName = zxTreeView::nodeText(node);
        s.storeRootId.clear();
        s.nodeFlag = zxTreeView::nodeTag(node).toInt();
        return;
    }
    // decodeNode derives the id, name, store root and flag of an organisation node from its key,
    // text and tag.
    const NodeChoice c =
        decodeNode(t->mode(), zxTreeView::nodeKey(node), zxTreeView::nodeText(node), zxTreeView::nodeTag(node));
    s.nodeId = c.nodeId;
    s.nodeName = c.nodeName;
    s.storeRootId = c.storeRootId;
    s.nodeFlag = c.nodeFlag;
}

void zxMain::chooseNode(NavigationTree *t, QTreeWidgetItem *node)
{
    // The mode is set even during a move or for a null node, so currentTree follows the last tree
    // clicked.
    Session::current().treeMode = t->mode();
    // m_moving is set while moveStoreGroup reloads the store tree. Selections made by that reload
    // then neither change the session node nor complete pending moves.
    if (m_moving || !node)
        return;
    setCurrentNode(t, node);
    offerPendingMoves(t, node);
}

void zxMain::offerPendingMoves(NavigationTree *t, QTreeWidgetItem *node)
{
    Session &s = Session::current();
    if (s.pendingMoves.isEmpty())
        return;
    // Asset codes go only into the store tree, and staff codes only into the staff tree.
    const bool matches = (s.pendingMoveKind == Session::MoveKind::Assets && t->mode() == TreeMode::Store)
        || (s.pendingMoveKind == Session::MoveKind::Staff && t->mode() == TreeMode::Staff);
    // Only a unit of the tree the codes belong to can take them; any other node leaves them waiting.
    const NodeChoice c = decodeNode(t->mode(), zxTreeView::nodeKey(node), zxTreeView::nodeText(node), QString());
    if (!matches || !c.isUnit)
        return;
    // s.nodeName comes from setCurrentNode, which chooseNode has just run for this node. Declining
    // keeps the codes pending and the trees waiting.
    if (!askQuestion(QStringLiteral("Chắc chắn chuyển vào nhóm: ") + s.nodeName)) {
        showWaiting(true);
        return;
    }
    // An open list holding unsaved rows of the moved records would write them back into their old
    // unit: it saves or lets them go first, and reads its rows again after the move.
    const QList<ListWindow *> lists = windowsListingMoved(s.pendingMoveKind);
    for (ListWindow *list : lists) {
        // One list that refuses to settle stops the move, and the codes stay pending.
        if (!list->settleChanges()) {
            showWaiting(true);
            return;
        }
    }
    const int unitId = c.nodeId.toInt();
    // On failure the codes stay pending and the trees show waiting again.
    if (Status st = moveIntoUnit(mainDb(), s.pendingMoveKind, s.pendingMoves, unitId); !st) {
        showError(st.error().line(QStringLiteral("chuyennhom")));
        showWaiting(true);
        return;
    }
    // The kind is read before cancelMove resets it to None.
    const bool assets = s.pendingMoveKind == Session::MoveKind::Assets;
    cancelMove();
    for (ListWindow *list : lists)
        list->reloadData();
    if (assets) {
        // The asset counts of the store tree changed.
        loadTreeKho();
        // After the reload, the destination unit is found again by id and selected.
        if (QTreeWidgetItem *moved = t->findUnit(unitId))
            t->selectNode(moved);
    }
}

void zxMain::beginMove(Session::MoveKind kind, const QStringList &codes)
{
    Session &s = Session::current();
    // An empty list of codes leaves no move pending and turns the waiting marker off.
    s.pendingMoveKind = codes.isEmpty() ? Session::MoveKind::None : kind;
    s.pendingMoves = codes;
    showWaiting(!codes.isEmpty());
}

void zxMain::cancelMove()
{
    Session &s = Session::current();
    s.pendingMoves.clear();
    s.pendingMoveKind = Session::MoveKind::None;
    showWaiting(false);
}

void zxMain::showWaiting(bool waiting)
{
    for (NavigationTree *t : std::as_const(m_trees))
        t->setWaitingForDestination(waiting);
}

QHash<QString, zxMain::ToolState> zxMain::nodeMenuStates(TreeMode mode, const QString &key)
{
    using S = ToolState;
    // "^" and "^LO" both count as roots.
    const bool root = key == QLatin1String("^") || key == QLatin1String("^LO");
    // capThu covers both issuing and recalling, and removeEdit covers both removing and editing.
    // Reloading is always on.
    auto states = [](S tb, S capThu, S removeEdit, S list, S add) {
        return QHash<QString, S>{{QStringLiteral("tc_tb"), tb},          {QStringLiteral("tc_cap"), capThu},
                                 {QStringLiteral("tc_thu"), capThu},     {QStringLiteral("tcremove"), removeEdit},
                                 {QStringLiteral("tcedit"), removeEdit}, {QStringLiteral("zxlist"), list},
                                 {QStringLiteral("tcnew"), add},         {QStringLiteral("tc_doc"), S::On}};
    };
    const S onOffRoot = root ? S::Off : S::On;
    if (mode == TreeMode::Store) {
        // In the store tree, category keys ("LO…") allow only the list, and the root allows only
        // adding. A unit allows remove, edit, list and add. The asset and issue tools are always
        // off there.
        if (key.startsWith(QLatin1String("LO")))
            return states(S::Off, S::Off, S::Off, S::On, S::Off);
        if (root)
            return states(S::Off, S::Off, S::Off, S::Off, S::On);
        return states(S::Off, S::Off, S::On, S::On, S::On);
    }
    if (mode == TreeMode::Staff)
        return states(root ? S::Hidden : S::On, S::On, onOffRoot, S::On, S::On);
    if (mode == TreeMode::Training)
        return states(onOffRoot, S::On, onOffRoot, S::On, S::On);
    if (mode == TreeMode::Room)
        return states(root ? S::Hidden : S::On, S::On, onOffRoot, S::Off, S::On);
    // Any other mode, that is the student trees, offers assets in use, issue, recall and list,
    // with no editing or adding.
    return states(S::On, S::On, S::Off, S::On, S::Off);
}

void zxMain::openNodeMenu(NavigationTree *t, QTreeWidgetItem *node, const QPoint &globalPos)
{
    if (!node)
        return;
    // The session node is set first, so the tool chosen from the menu acts on the right-clicked
    // node.
    setCurrentNode(t, node);
    // In the student trees only a class has a menu.
    if (isClassTree(t->mode()) && !isClassCode(Session::current().classCode))
        return;
    const QHash<QString, ToolState> states = nodeMenuStates(t->mode(), zxTreeView::nodeKey(node));
    // With the command registry attached, the node menu is its band "tc", whose tools run through
    // the main dispatch.
    if (CommandCenter *center = CommandCenter::instance();
        center && center->commandBar() && center->commandBar()->hasBand(QStringLiteral("tc"))) {
        zxCmdBar *bar = center->commandBar();
        for (auto it = states.cbegin(); it != states.cend(); ++it) {
            if (QAction *tool = bar->tool(it.key())) {
                // A tool is hidden only for Hidden. It is enabled only for On and when the user
                // may run it.
                tool->setVisible(it.value() != ToolState::Hidden);
                // As on the ribbon: a function the user holds no rights on is offered disabled.
                tool->setEnabled(it.value() == ToolState::On && center->userMayRun(it.key()));
            }
        }
        bar->popupBand(QStringLiteral("tc"), globalPos);
        return;
    }
    QMenu menu(this);
    for (const MenuTool &tool : nodeMenuTools()) {
        const QString key = QString::fromLatin1(tool.key);
        const ToolState state = states.value(key, ToolState::On);
        if (state == ToolState::Hidden)
            continue;
        QAction *action = menu.addAction(tool.caption);
        action->setEnabled(state == ToolState::On);
        connect(action, &QAction::triggered, this, [this, key] { emit commandRequested(key); });
    }
    // exec blocks until the menu closes. The menu on the stack, and the actions it owns, live
    // until then, so the triggered lambdas run while they exist.
    menu.exec(globalPos);
}

void zxMain::addUnit()
{
    Session &s = Session::current();
    NavigationTree *t = currentTree();
    if (!t || !isOrganizationMode(t->mode()))
        return;
    // With no selection, the new unit goes under the root "^".
    QTreeWidgetItem *node = t->selectedNode() ? t->selectedNode() : t->findNode(QStringLiteral("^"));
    const NodeChoice c =
        decodeNode(t->mode(), zxTreeView::nodeKey(node), zxTreeView::nodeText(node), zxTreeView::nodeTag(node));
    const bool store = t->mode() == TreeMode::Store;
    // Units hang under units or under the tree's root, never in the category branch.
    if (!c.isUnit && zxTreeView::nodeKey(node) != QLatin1String("^")
        && zxTreeView::nodeKey(node) != QLatin1String("^LO"))
        return;
    const QString name =
        s.helper->inputBox(QStringLiteral("Nhập tên bộ phận mới:"), s.messageCaption(), QString(), 50).trimmed();
    // A blank name, or a cancelled input box, adds nothing.
    if (name.isEmpty())
        return;
    // A parent id of 0 puts the unit at the top level.
    const int parentId = c.isUnit ? c.nodeId.toInt() : 0;
    auto id = insertUnit(mainDb(), parentId, name, c.nodeFlag, t->unitKind());
    if (!id) {
        showError(id.error().line(QStringLiteral("thembophan")));
        return;
    }
    // Under either root, the new item hangs from "^". A new top-level store unit is its own store
    // root. For example, new id 42 gives root 42, and a unit under a unit whose store root is "7"
    // gets root 7.
    QTreeWidgetItem *parent = c.isUnit ? node : t->findNode(QStringLiteral("^"));
    const int rootId = c.storeRootId.isEmpty() ? id.value() : c.storeRootId.toInt();
    QTreeWidgetItem *added = store
        ? t->addUnit(parent, storeUnitKey(rootId, id.value()), name + QStringLiteral(" (0)"), id.value())
        : t->addUnit(parent, QString::number(id.value()), name, id.value());
    t->setNodeExpanded(parent);
    t->selectNode(added);
    // The session points at the new unit, as a click on it would.
    setCurrentNode(t, added);
}

void zxMain::editUnit()
{
    Session &s = Session::current();
    NavigationTree *t = currentTree();
    if (!t || !t->selectedNode())
        return;
    const NodeChoice c = decodeNode(t->mode(), zxTreeView::nodeKey(t->selectedNode()),
                                    zxTreeView::nodeText(t->selectedNode()), QString());
    if (!c.isUnit)
        return;
    // The registry builds the "zxTochuc" window from the tree, the unit id, the tree mode's name
    // and the session's node flag.
    QWidget *window = WindowRegistry::instance().create(QStringLiteral("zxTochuc"),
                                                        {{QStringLiteral("tree"), QVariant::fromValue<QObject *>(t)},
                                                         {QStringLiteral("unitId"), c.nodeId.toInt()},
                                                         {QStringLiteral("treeMode"), treeModeName(s.treeMode)},
                                                         {QStringLiteral("luu"), s.nodeFlag}});
    // Not modal: the clerk may look something up in the trees or a list while naming the unit.
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(false);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    } else {
        // A result that is not a dialog is deleted without being shown.
        delete window;
    }
}

void zxMain::removeUnit()
{
    NavigationTree *t = currentTree();
    if (!t || !t->selectedNode())
        return;
    QTreeWidgetItem *node = t->selectedNode();
    const NodeChoice c = decodeNode(t->mode(), zxTreeView::nodeKey(node), zxTreeView::nodeText(node), QString());
    if (!c.isUnit || !isOrganizationMode(t->mode()))
        return;
    const int id = c.nodeId.toInt();
    auto children = hasChildUnits(mainDb(), id);
    if (!children) {
        showError(children.error().line(QStringLiteral("xoabophan")));
        return;
    }
    // A unit with child units cannot be removed until they are removed.
    if (children.value()) {
        showError(QStringLiteral("Phải xoá các nhóm con"));
        return;
    }
    const int kind = t->unitKind();
    auto contents = unitContents(mainDb(), id, kind);
    if (!contents) {
        showError(contents.error().line(QStringLiteral("xoabophan")));
        return;
    }
    // Voucher lines that name the unit block removal. Its members are deleted with it only after
    // the question is confirmed.
    if (contents->namingLines > 0) {
        showError(unitInUseMessage(kind, contents->namingLines));
        return;
    }
    if (!askQuestion(unitRemovalQuestion(kind, contents->members)))
        return;
    auto removed = deleteUnit(mainDb(), id, kind);
    if (!removed) {
        showError(removed.error().line(QStringLiteral("xoabophan")));
        return;
    }
    // The deletion reports its own count of naming lines. A positive count shows the same message
    // and leaves the node in the tree.
    if (removed->namingLines > 0) {
        showError(unitInUseMessage(kind, removed->namingLines));
        return;
    }
    // The node's text is logged before the node is removed from the tree.
    writeLog(QStringLiteral("Xóa nút: ") + zxTreeView::nodeText(node));
    t->removeNode(node);
}

void zxMain::moveStoreGroup(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    NavigationTree *t = tree(TreeMode::Store);
    if (!dragged || !target)
        return;
    const NodeChoice from =
        decodeNode(t->mode(), zxTreeView::nodeKey(dragged), zxTreeView::nodeText(dragged), QString());
    const NodeChoice to = decodeNode(t->mode(), zxTreeView::nodeKey(target), zxTreeView::nodeText(target), QString());
    // Only store units move, into store units or back to the top level (a drop on the root).
    const bool toTop = zxTreeView::nodeKey(target) == QLatin1String("^");
    if (!from.isUnit || (!to.isUnit && !toTop))
        return;
    if (dragged == target) {
        showInfo(QStringLiteral("Không cần thiết chuyển một nhóm vào trong chính nó!"));
        return;
    }
    // This refuses a target that lies inside the dragged unit's own subtree.
    if (NavigationTree::isInSubtree(target, dragged)) {
        showInfo(QStringLiteral("Không thể chuyển một nhóm vào trong nhóm con của nó!"));
        return;
    }
    if (!askQuestion(QStringLiteral("Chắc chắn chuyển nhóm đã chọn vào đây ?")))
        return;
    const int id = from.nodeId.toInt();
    // This suppresses chooseNode while the reload below rebuilds and reselects nodes.
    m_moving = true;
    if (Status st = setUnitParent(mainDb(), id, toTop ? 0 : to.nodeId.toInt()); !st)
        showError(st.error().line(QStringLiteral("chuyennhom")));
    // The tree is reloaded even after a failure, so it shows what the database holds.
    loadTreeKho();
    if (QTreeWidgetItem *moved = t->findUnit(id)) {
        t->selectNode(moved);
        t->scrollToItem(moved);
        t->setNodeExpanded(moved);
    }
    m_moving = false;
}

} // namespace qlts
