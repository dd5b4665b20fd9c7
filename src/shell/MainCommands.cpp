/*
 * Creates the main window's CommandCenter and connects it to the window through a ShellHost of
 * callbacks. Each callback captures the main window by reference. The center is a child of that
 * window, so the callbacks are never used after the window is gone. Node-menu requests from the
 * main window are routed to the center as tool clicks.
 */
#include "MainCommands.h"

#include "CommandCenter.h"
#include "platform/Session.h"
#include "zxMain.h"

#include <QStatusBar>

namespace qlts {

CommandCenter *attachCommandCenter(zxMain &main)
{
    auto *center = new CommandCenter(&main);
    ShellHost host;
    host.frame = &main;
    host.mdi = main.mdiArea();
    host.setCommandBar = [&main](QWidget *bar) { main.setCommandBar(bar); };
    host.setStatusBand = [&main](QWidget *bar) { main.statusBar()->insertWidget(0, bar); };
    host.setLeftPanelVisible = [&main](bool on) { main.leftPanel()->setVisible(on); };
    host.resizeChildren = [&main] { main.reSizeChild(); };
    // The node state is read from the current Session at each call, not captured once, so the
    // center always sees the tree's present selection.
    host.currentNode = [] {
        const Session &s = Session::current();
        return NodeState{s.treeMode, s.nodeId, s.nodeName, s.classCode};
    };
    host.reloadTree = [&main](TreeMode mode) { main.reloadTree(mode); };
    host.addUnit = [&main] { main.addUnit(); };
    host.editUnit = [&main] { main.editUnit(); };
    host.removeUnit = [&main] { main.removeUnit(); };
    host.loadDaotao = [&main] { main.loadDaotao(); };
    center->attach(host);
    // A node-menu choice runs as a click on the registry's tool of the same key.
    QObject::connect(&main, &zxMain::commandRequested, center,
                     [center](const QString &key) { center->toolClick(key, false); });
    return center;
}

} // namespace qlts
