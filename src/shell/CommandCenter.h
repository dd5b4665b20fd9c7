#pragma once

#include "MenuFile.h"
#include "grid/zxCmdBar.h"
#include "platform/TreeMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QWidget;

namespace qlts {

class GridMenu;
class zxRibbon;
class zxSheet;

// A child window that runs the commands of its toolbar band.
class ToolBarTarget {
public:
    virtual ~ToolBarTarget() = default;
    virtual void doToolBar(const QString &command, bool checked) = 0;
};

// The node the user works on in the navigation trees.
struct NodeState {
    TreeMode treeMode = TreeMode::None;
    QString nodeId;
    QString nodeName;
    QString classCode;
};

// What the main window lends the command side. Every hook may be left empty.
struct ShellHost {
    QWidget *frame = nullptr; // the main window: owner of dialogs, closed by "sys_exit"
    QMdiArea *mdi = nullptr; // the client area of the child windows
    std::function<void(QWidget *)> setCommandBar; // places the ribbon and menu band above the client area
    std::function<void(QWidget *)> setStatusBand; // places the "toolstat" bar in the status bar
    std::function<void(bool)> setLeftPanelVisible;
    std::function<void()> resizeChildren;
    std::function<NodeState()> currentNode;
    std::function<void(TreeMode)> reloadTree;
    std::function<void()> addUnit;
    std::function<void()> editUnit;
    std::function<void()> removeUnit;
    std::function<void()> loadDaotao; // reloads the student databases and their trees
};

// The command side of the main window: the command registry (tools and bands of the main command
// bar), the ribbon and menu band, the main dispatch, the opening of child windows through the
// window registry, the band convention of the child windows and the grid menu. One instance lives
// with the main window; child windows reach it through instance().
class CommandCenter : public QObject {
    Q_OBJECT
public:
    explicit CommandCenter(QObject *parent = nullptr);
    ~CommandCenter() override;

    // The instance of the running main window, or null.
    static CommandCenter *instance();

    // Reads the menu file of the program folder (the built-in menu, with a message, when it is
    // missing or damaged), builds the bars and the ribbon and hands them to the host.
    void attach(const ShellHost &host);
    const ShellHost &host() const { return m_host; }
    // The main window: the owner of dialogs and floating windows.
    QWidget *frame() const { return m_host.frame; }
    const MenuFile &menu() const { return m_menu; }
    zxCmdBar *commandBar() const { return m_bar.data(); }
    zxCmdBar *statusBar() const { return m_status; }
    zxRibbon *ribbon() const { return m_ribbon; }
    GridMenu &gridMenu() const { return *m_gridMenu; }
    // The node menu of the trees (band "tc"), owned by the caller.
    QMenu *nodeMenu(QWidget *parent) const;

    // A click on a tool of a main-window command bar.
    void toolClick(const QString &key, bool checked);
    // A click on a ribbon button.
    void ribbonClick(const QString &key);
    // The main dispatch: logs "Menu: " + the caption of the tool clicked last, then runs the key.
    void dispatch(const QString &key, bool checked = false);

    // Opens a registered window: a new one each time, or the open single instance brought to the
    // front, handed the new properties first when it takes them (PropertyTarget). Child windows go into the client area; owned windows float over the main window.
    enum class Placement { Child, Owned };
    QWidget *openWindow(const QString &windowName, const QString &caption, const QVariantMap &properties, bool newEach,
                        Placement placement);
    // The show-child routine: into the client area, filling it, in front, listed once.
    QWidget *showChild(QWidget *window, const QString &caption = {});
    QList<QWidget *> windowList() const;

    // ---- the band convention of the child windows ----
    static QString windowHandle(QWidget *window);
    static QString commandWord(const QString &key);
    static QString bandKey(QWidget *window, const QString &bandWord);
    // The rights of the current user on a menu key, kept as the current rights for the band
    // commands added next.
    int getRights(const QString &menuKey);
    void setCurrentRights(int rights) { m_currentRights = rights; }
    // Selects the band (created with the caption when new).
    void registerBand(QWidget *window, const QString &bandWord, const QString &caption, bool convert = false);
    // Adds "form:" + handle + band word + "_" + command word to the current band when the user is
    // the administrator, the mask is 0 or the current rights hold the mask; false when left out.
    bool addBandCommand(const QString &command, const QString &caption, int icon, const QString &tooltip = {},
                        int keyCode = 0, int modifier = 0, bool separatorAfter = false, bool check = false,
                        int mask = 0, const QString &tag = {});
    void activateBand(const QString &bandWord, QWidget *window);
    void removeBand(const QString &bandWord, QWidget *window);
    void hideChildTool();
    void popupBand(const QString &band, const QPoint &globalPos);
    // A right click on a list's rows: the window's own commands, then the grid menu's print and
    // exports for that grid.
    void popupRowMenu(const QString &band, zxSheet *grid, int rights, const QString &windowName,
                      const QPoint &globalPos);
    // Where a menu of these captions ("-" for a separator) opens when asked for at `mouse`, so that
    // it stays above `bottom` (global coordinates).
    static QPoint popupPosition(const QPoint &mouse, int bottom, const QStringList &captions);
    void popupTools(const QStringList &keys, const QPoint &globalPos);

    // ---- grid menu ----
    void checkGridMenu(zxSheet *grid, int col, int keyCol, int rights, const QString &windowName);
    void doGridMenu(const QString &key);

    // Whether the current user may run a menu function (the ribbon and bars show it enabled).
    bool userMayRun(const QString &key) const;

    static QString notAvailableMessage(const QString &what);
    static QString noActiveChildMessage();

private:
    struct WindowCommand;
    void buildBars();
    void applyMenuRights();
    bool allowed(const QString &key);
    bool runWindowCommand(const QString &key);
    void runNodeList(bool heldAssets);
    void routeToActiveChild(const QString &key, bool checked);
    void showAbout();
    void openHelp();
    void openSite();
    QString toolCaption(const QString &key) const;

    ShellHost m_host;
    MenuFile m_menu;
    QPointer<zxCmdBar> m_bar; // the registry; its "MENU" band is the main menu band
    zxCmdBar *m_status = nullptr; // the "toolstat" band
    zxRibbon *m_ribbon = nullptr;
    QWidget *m_top = nullptr;
    std::unique_ptr<GridMenu> m_gridMenu;
    QString m_lastCaption;
    QString m_dispatching; // the key the dispatch runs now
    QString m_currentBand;
    int m_currentRights = 0;
    QList<QPointer<QWidget>> m_windows;
    QHash<QString, QPointer<QWidget>> m_single;
    CommandCenter *m_previous = nullptr;
};

} // namespace qlts
