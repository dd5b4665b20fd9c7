#pragma once

#include "platform/Session.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QSplitter;
class QToolBox;
class QTreeWidgetItem;
class QVBoxLayout;

namespace qlts {

class ListWindow;

class NavigationTree;

// The main window: the MDI frame with its tabs, the left panel whose groups each show one
// navigation tree, the status bar with the year box and the progress area, and the operations the
// trees' node menu runs on the current node (add, edit, remove and move units, move assets or staff
// into a unit).
class zxMain : public QMainWindow {
    Q_OBJECT
public:
    explicit zxMain(QWidget *parent = nullptr);
    ~zxMain() override;

    // Frame
    QMdiArea *mdiArea() const { return m_mdi; }
    // Places a command bar (the ribbon) above the client area; the frame owns it from then on.
    void setCommandBar(QWidget *bar);
    QWidget *commandBar() const { return m_commandBar; }
    QProgressBar *progressArea() const { return m_progress; }
    QComboBox *yearBox() const { return m_yearBox; }
    QToolBox *groupMenu() const { return m_groups; }
    QWidget *leftPanel() const { return m_leftPanel; }
    QSplitter *splitter() const { return m_splitter; }
    // Shows a child window as a tab of the client area, filling it.
    QMdiSubWindow *showChild(QWidget *child);
    // Moves every child window to the client area's full size.
    void reSizeChild();

    // Trees
    NavigationTree *tree(TreeMode mode) const { return m_trees.value(mode, nullptr); }
    void loadTreeKho();
    void loadTreeCanBo();
    void loadTreeDaoTao();
    void loadTreePhongHoc();
    void reloadTree(TreeMode mode);
    // The four organization trees read again (after the data under them was replaced).
    void reloadTrees();
    // (Re)opens the two training databases named in the configuration store and builds their
    // trees; a group shows only while its database is named.
    void loadDaotao();
    // Closes every child window, each asking first when it holds unsaved rows; stops at the first
    // that stays open. True when none is left.
    bool closeChildren();

    // Node choice: sets the current node and offers the pending moves to it.
    void chooseNode(NavigationTree *tree, QTreeWidgetItem *node);
    // Codes waiting for a destination unit; the trees show the help pointer meanwhile.
    void beginMove(Session::MoveKind kind, const QStringList &codes);
    void cancelMove();

    // Node menu: which tools the node offers.
    enum class ToolState { Off, On, Hidden };
    static QHash<QString, ToolState> nodeMenuStates(TreeMode mode, const QString &key);
    void openNodeMenu(NavigationTree *tree, QTreeWidgetItem *node, const QPoint &globalPos);

    // Operations of the node menu, on the selected node of the tree of the current tree mode.
    void addUnit();
    // Opens the organization window "zxTochuc" of the window registry modally, with the properties
    // "tree" (the NavigationTree) and "unitId".
    void editUnit();
    void removeUnit();
    // Store tree: makes the dragged unit a child of the target unit.
    void moveStoreGroup(QTreeWidgetItem *dragged, QTreeWidgetItem *target);

    // Background texts, bottom up: version, title, user.
    QStringList backgroundTexts() const;

signals:
    // A command chosen in a node menu (or anywhere else in the frame); the command dispatch runs it.
    void commandRequested(const QString &key);
    // The frame became the active window for the first time.
    void firstActivated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildGroups();
    void showStudentGroup(bool creditBased, bool shown);
    void loadStudentTree(bool creditBased);
    void fillYearBox();
    void setCaption();
    void setCurrentNode(NavigationTree *tree, QTreeWidgetItem *node);
    void offerPendingMoves(NavigationTree *tree, QTreeWidgetItem *node);
    void showWaiting(bool waiting);
    NavigationTree *currentTree() const;
    // The open list windows whose lists a move of `kind` changes.
    QList<ListWindow *> windowsListingMoved(Session::MoveKind kind) const;

    QVBoxLayout *m_top = nullptr;
    QWidget *m_commandBar = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_leftPanel = nullptr;
    QToolBox *m_groups = nullptr;
    QMdiArea *m_mdi = nullptr;
    QProgressBar *m_progress = nullptr;
    QComboBox *m_yearBox = nullptr;
    QHash<TreeMode, NavigationTree *> m_trees;
    bool m_moving = false;
    bool m_activated = false;
    bool m_closing = false;
};

} // namespace qlts
