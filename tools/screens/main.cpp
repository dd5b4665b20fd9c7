// kyb-screens: the pictures of the user guide and the README, taken from the real program.
//
// It starts the program as a user does (splash, login, main window) on the database of the program
// folder ($KYBZEMO_HOME), logs in as ADMIN with the password of --password-file, then opens one
// window after another through the program's own commands and saves a picture of each as
// OUT/<name>.png. tools/screenshots.sh makes the sample school and runs it under Xvfb.
//
//   kyb-screens --password-file PW --out DIR [--only NAME[,NAME…]]

#include "app/ProgramWindows.h"
#include "data/WearClassStore.h"
#include "data/WearStore.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "shell/CommandCenter.h"
#include "shell/GridMenu.h"
#include "shell/ListWindow.h"
#include "shell/NavigationTree.h"
#include "shell/Startup.h"
#include "shell/Vietnamese.h"
#include "shell/udeLogin.h"
#include "shell/zxMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidgetItem>
#include <cstdio>
#include <functional>

namespace {

using namespace qlts;

struct Shot {
    QString name;
    // Opens what the picture shows; returns the window to take, or nullptr for the main window.
    std::function<QWidget *()> open;
};

zxMain *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<zxMain *>(w); m && m->isVisible())
            return m;
    return nullptr;
}

// The newest visible top-level window other than the main window (a dialog or an owned window).
QWidget *newestWindow(const QSet<QWidget *> &before)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w) && !qobject_cast<zxMain *>(w))
            return w;
    return nullptr;
}

QSet<QWidget *> visibleWindows()
{
    QSet<QWidget *> set;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            set.insert(w);
    return set;
}

// The nodes of a tree below its roots, in the order a user reads them.
QList<QTreeWidgetItem *> nodesOf(NavigationTree *tree)
{
    QList<QTreeWidgetItem *> nodes;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        for (int i = 0; i < item->childCount(); ++i) {
            nodes.append(item->child(i));
            walk(item->child(i));
        }
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return nodes;
}

// Chooses a node of a tree as a click would, showing its tree in the left panel.
void chooseNode(NavigationTree *tree, QTreeWidgetItem *node)
{
    zxMain *m = mainWindow();
    if (QToolBox *groups = m->groupMenu())
        for (int i = 0; i < groups->count(); ++i)
            if (groups->widget(i) == tree || groups->widget(i)->isAncestorOf(tree))
                groups->setCurrentIndex(i);
    for (QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        tree->expandItem(up);
    tree->setCurrentItem(node);
    tree->scrollToItem(node);
    m->chooseNode(tree, node);
}

QWidget *activeChild();
void dispatch(const QString &key);

// Opens the node command `key` on the nodes of a tree one after another and keeps the first
// window that lists at least `minRows` rows: a picture of an empty list shows nothing.
void openFilledNode(TreeMode mode, const QString &key, int minRows = 5)
{
    zxMain *m = mainWindow();
    NavigationTree *tree = m ? m->tree(mode) : nullptr;
    if (!tree)
        return;
    const QList<QTreeWidgetItem *> nodes = nodesOf(tree);
    for (QTreeWidgetItem *node : nodes.mid(0, 60)) {
        chooseNode(tree, node);
        dispatch(key);
        QApplication::processEvents();
        auto *list = qobject_cast<ListWindow *>(activeChild());
        if (!list || list->grid()->rows() > minRows)
            return;
        m->closeChildren();
    }
}

QWidget *activeChild()
{
    zxMain *m = mainWindow();
    QMdiSubWindow *sub = m ? m->mdiArea()->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

void dispatch(const QString &key)
{
    CommandCenter::instance()->dispatch(key);
}

// Runs a command of the active list window's own command bar, as a click on it does.
void clickListTool(const QString &word)
{
    if (auto *list = qobject_cast<ListWindow *>(activeChild()))
        list->clickTool(word);
}

// The active list's first row made current, as a click on it would: the commands on "the current
// row" act on it.
void chooseFirstRow()
{
    if (auto *list = qobject_cast<ListWindow *>(activeChild()); list && list->grid()->rows() > 0)
        list->grid()->selectCell(1, 2);
}

// Opens a command that shows a window of its own and returns that window.
QWidget *openOwned(const std::function<void()> &open)
{
    const QSet<QWidget *> before = visibleWindows();
    open();
    QApplication::processEvents();
    return newestWindow(before);
}

// What each picture opens: a node command on the first node that lists something, a command of
// the main window, or a window a list opens for its current row.
std::function<QWidget *()> onNode(TreeMode mode, const QString &key)
{
    return [mode, key]() -> QWidget * {
        openFilledNode(mode, key);
        return nullptr;
    };
}

std::function<QWidget *()> command(const QString &key)
{
    return [key]() -> QWidget * {
        dispatch(key);
        return nullptr;
    };
}

std::function<QWidget *()> ownWindow(const QString &key)
{
    return [key] { return openOwned([key] { dispatch(key); }); };
}

std::function<QWidget *()> openedFromList(const QString &key, const QString &tool)
{
    return [key, tool] {
        dispatch(key);
        chooseFirstRow();
        return openOwned([tool] { clickListTool(tool); });
    };
}

// A command of the active list window after `open`, e.g. reading a report that opens empty.
std::function<QWidget *()> then(std::function<QWidget *()> open, const QString &tool)
{
    return [open, tool]() -> QWidget * {
        QWidget *w = open();
        clickListTool(tool);
        return w;
    };
}

// The store's top branch chosen, then a command: the reports of the whole store.
std::function<QWidget *()> onStoreRoot(const QString &key)
{
    return [key]() -> QWidget * {
        zxMain *m = mainWindow();
        NavigationTree *tree = m ? m->tree(TreeMode::Store) : nullptr;
        if (tree && tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0)
            chooseNode(tree, tree->topLevelItem(0)->child(0));
        dispatch(key);
        return nullptr;
    };
}

// The active list's grid printed through the grid menu: the preview opens as a child window.
QWidget *printPreview()
{
    auto *list = qobject_cast<ListWindow *>(activeChild());
    if (!list)
        return nullptr;
    GridMenu &menu = CommandCenter::instance()->gridMenu();
    menu.check(list->grid(), -1, 1, list->rights(), list->objectName());
    menu.run(QStringLiteral("g_print"));
    return nullptr;
}

// A few rows of a spreadsheet on the clipboard with their header, as a clerk copies them, and the
// register's import.
QWidget *clipboardImport()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Mã\tTên tài sản\tĐVT\tSố lượng\tĐơn Giá gốc\r\n"
                                                         "TS900001\tMáy chiếu Epson EB-X51\tCái\t2\t12500000\r\n"
                                                         "TS900002\tBàn học sinh 2 chỗ ngồi\tCái\t40\t950000\r\n"
                                                         "TS900003\tMáy tính để bàn Dell\tBộ\t10\t14200000\r\n"));
    openFilledNode(TreeMode::Store, "zxlist");
    return openOwned([] { clickListTool("excel"); });
}

// The wear window on a year closed just before it opens: the year its box starts on.
QWidget *wearLedger()
{
    const QDate today = QDate::currentDate();
    const int year = today.month() >= 12 ? today.year() : today.year() - 1;
    if (auto db = mainDatabase(); db)
        (void)closeWearYear(*db.value(), year, QStringLiteral("ADMIN"));
    dispatch(QStringLiteral("bc_hm"));
    return nullptr;
}

// The class table with the computers' 2023 row beside their 2026 one, as an accountant enters the
// 2023 table's figures for the 2026 close.
QWidget *wearClasses()
{
    if (auto db = mainDatabase(); db) {
        WearClassRow computers2023;
        computers2023.code = QStringLiteral("0503");
        computers2023.name = QStringLiteral("Máy vi tính, máy tính xách tay (bảng năm 2023)");
        computers2023.lifeYears = 5;
        computers2023.ratePercent = 20;
        computers2023.fromYear = 2023;
        computers2023.source = QStringLiteral("Thông tư 23/2023/TT-BTC");
        (void)saveWearClasses(*db.value(), {computers2023}, QStringLiteral("ADMIN"));
    }
    return openOwned([] { dispatch(QStringLiteral("sys_lts")); });
}

// The guide opened by the help command, scrolled to a section with a picture.
std::function<QWidget *()> guideAt(const QString &anchor)
{
    return [anchor]() -> QWidget * {
        QWidget *w = openOwned([] { dispatch(QStringLiteral("help_help")); });
        if (auto *guide = qobject_cast<QTextBrowser *>(w))
            guide->scrollToAnchor(anchor);
        return w;
    };
}

QList<Shot> shots()
{
    return {
        {"main-window", onNode(TreeMode::Store, "zxlist")},
        {"register", onNode(TreeMode::Store, "zxlist")},
        {"history",
         []() -> QWidget * {
             openFilledNode(TreeMode::Store, "zxlist");
             chooseFirstRow();
             return openOwned([] { clickListTool(QStringLiteral("ls")); });
         }},
        {"print-preview",
         [] {
             openFilledNode(TreeMode::Store, "zxlist");
             return printPreview();
         }},
        {"clip-import", clipboardImport},
        {"voucher", openedFromList("sys_cap", "xem")},
        {"holdings", onNode(TreeMode::Staff, "tc_tb")},
        {"repairs", command("sys_bh")},
        {"disposal", openedFromList("sys_tl", "xem")},
        {"labels", command("inmavach")},
        {"summary-report", then(onStoreRoot("bc_th"), "doc")},
        {"category-report", then(onStoreRoot("bc_tl"), "doc")},
        {"usage", command("bc_sd")},
        {"wear-ledger", wearLedger},
        {"wear-classes", wearClasses},
        {"staff-list", onNode(TreeMode::Staff, "zxlist")},
        {"localities", ownWindow("sys_dp")},
        {"users", command("sys_user")},
        // The rights dialog runs its own event loop: it is asked for on the next turn, and the
        // picture finds it when it shows.
        {"rights",
         []() -> QWidget * {
             dispatch(QStringLiteral("sys_user"));
             chooseFirstRow();
             QTimer::singleShot(0, [] { clickListTool(QStringLiteral("sysaccount")); });
             return nullptr;
         }},
        {"activity-log", command("sys_gs")},
        {"options", ownWindow("sys_option")},
        {"about", ownWindow("help_about")},
        {"help", guideAt("kho")},
    };
}

class Driver : public QObject {
public:
    Driver(QString out, QString password, QStringList only)
        : m_out(std::move(out)), m_password(std::move(password)), m_only(std::move(only))
    {
    }

    void start()
    {
        QTimer::singleShot(200, this, [this] { waitForLogin(); });
        // A message the program shows would wait for a user: it is printed and answered with Escape
        // (the safe answer), so that one window that complains does not stop the others.
        auto *watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "kyb-screens: message: %s\n", qPrintable(box->text()));
                m_messageSeen = true;
                box->reject();
            }
        });
        watch->start(500);
        QTimer::singleShot(300000, this, [this] {
            std::fprintf(stderr, "kyb-screens: gave up at picture %lld\n", static_cast<long long>(m_index));
            QCoreApplication::exit(1);
        });
    }

private:
    void waitForLogin()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *login = qobject_cast<udeLogin *>(w);
            if (!login || !login->isVisible())
                continue;
            login->userField()->setText(QStringLiteral("ADMIN"));
            QTimer::singleShot(300, this, [this, login] {
                save(QStringLiteral("login"), login);
                login->passwordField()->setText(m_password);
                login->login();
                QTimer::singleShot(500, this, [this] { waitForMain(); });
            });
            return;
        }
        QTimer::singleShot(200, this, [this] { waitForLogin(); });
    }

    void waitForMain()
    {
        zxMain *m = mainWindow();
        if (!m) {
            QTimer::singleShot(200, this, [this] { waitForMain(); });
            return;
        }
        m->showNormal();
        m->resize(1360, 820);
        m_shots = shots();
        QTimer::singleShot(1500, this, [this] { next(); });
    }

    void next()
    {
        if (m_index >= m_shots.size()) {
            std::printf("kyb-screens: %d pictures in %s\n", m_saved, qPrintable(m_out));
            QCoreApplication::exit(m_failed ? 1 : 0);
            return;
        }
        const Shot shot = m_shots.at(m_index++);
        if (!m_only.isEmpty() && !m_only.contains(shot.name)) {
            next();
            return;
        }
        std::printf("kyb-screens: %s\n", qPrintable(shot.name));
        std::fflush(stdout);
        const QSet<QWidget *> before = visibleWindows();
        m_messageSeen = false;
        QWidget *target = shot.open();
        QTimer::singleShot(900, this, [this, shot, target, before] {
            // A window that answered with a message instead of opening gives no picture.
            if (m_messageSeen) {
                std::fprintf(stderr, "kyb-screens: no picture of %s\n", qPrintable(shot.name));
                m_failed = true;
            } else {
                // A window that opens on a later turn of the event loop (a voucher from its
                // list) is found now.
                QWidget *shown = target ? target : newestWindow(before);
                save(shot.name, shown ? shown : mainWindow());
            }
            closeWhatOpened(before);
            QTimer::singleShot(300, this, [this] { next(); });
        });
    }

    void closeWhatOpened(const QSet<QWidget *> &before)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !qobject_cast<zxMain *>(w))
                w->close();
        if (zxMain *m = mainWindow())
            m->closeChildren();
    }

    void save(const QString &name, QWidget *w)
    {
        if (!w) {
            std::fprintf(stderr, "kyb-screens: nothing to take for %s\n", qPrintable(name));
            m_failed = true;
            return;
        }
        const QString path = QDir(m_out).filePath(name + QStringLiteral(".png"));
        if (!w->grab().save(path)) {
            std::fprintf(stderr, "kyb-screens: cannot write %s\n", qPrintable(path));
            m_failed = true;
            return;
        }
        ++m_saved;
    }

    QString m_out;
    QString m_password;
    QStringList m_only;
    QList<Shot> m_shots;
    qsizetype m_index = 0;
    int m_saved = 0;
    bool m_failed = false;
    bool m_messageSeen = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kybzemo"));
    QApplication::setOrganizationName(QStringLiteral("kybzemo"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"password-file", "ADMIN's password file", "PATH"});
    parser.addOption({"out", "folder of the pictures", "DIR"});
    parser.addOption({"only", "only these pictures (comma separated)", "NAMES"});
    parser.process(app);
    QFile pw(parser.value("password-file"));
    if (!pw.open(QIODevice::ReadOnly) || parser.value("out").isEmpty()) {
        std::fprintf(stderr, "usage: kyb-screens --password-file PW --out DIR [--only NAMES]\n");
        return 2;
    }
    const QString password = QString::fromUtf8(pw.readAll()).trimmed();
    QDir().mkpath(parser.value("out"));
    qlts::installVietnamese(app);
    qlts::registerProgramWindows();
    const QStringList only = parser.value("only").split(',', Qt::SkipEmptyParts);
    Driver driver(parser.value("out"), password, only);
    driver.start();
    return qlts::runProgram(app);
}
