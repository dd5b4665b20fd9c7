#pragma once

#include "shell/CommandCenter.h"
#include "shell/ListWindow.h"
#include "shell/ShellWindows.h"
#include "shell/WindowRegistry.h"
#include "support/TestSession.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <QVBoxLayout>
#include <memory>

namespace qlts::test {

// A main window as the shell lends it to the command side: a client area, a left panel and a
// node the trees have chosen.
struct TestHost {
    QMainWindow frame;
    QMdiArea *mdi = new QMdiArea;
    QWidget *leftPanel = new QWidget;
    NodeState node;
    QStringList calls; // tree operations asked for

    TestHost()
    {
        auto *central = new QWidget;
        auto *column = new QVBoxLayout(central);
        column->addWidget(leftPanel);
        column->addWidget(mdi);
        frame.setCentralWidget(central);
        frame.resize(900, 600);
        frame.show();
    }

    ShellHost host()
    {
        ShellHost h;
        h.frame = &frame;
        h.mdi = mdi;
        h.setCommandBar = [this](QWidget *bar) { frame.setMenuWidget(bar); };
        h.setLeftPanelVisible = [this](bool on) { leftPanel->setVisible(on); };
        h.currentNode = [this] { return node; };
        h.reloadTree = [this](TreeMode mode) { calls << QStringLiteral("reload:") + treeModeName(mode); };
        h.addUnit = [this] { calls << QStringLiteral("add"); };
        h.editUnit = [this] { calls << QStringLiteral("edit"); };
        h.removeUnit = [this] { calls << QStringLiteral("remove"); };
        h.loadDaotao = [this] { calls << QStringLiteral("loadDaotao"); };
        return h;
    }
};

// A list window with the band "hslist" that records the commands it runs.
class RecordingList : public ListWindow {
public:
    explicit RecordingList(const QString &menuKey = QStringLiteral("zxlist"))
        : ListWindow(menuKey, QStringLiteral("hslist"), QStringLiteral("Danh sách thử"))
    {
        setObjectName(QStringLiteral("RecordingList"));
        setupCommands({{QStringLiteral("doc"), QStringLiteral("&Nạp"), 34, {}, 0},
                       {QStringLiteral("save"), QStringLiteral("&Lưu"), 56, {}, 2, true, false, 83, 2},
                       {QStringLiteral("del"), QStringLiteral("&Xóa"), 37, {}, 4},
                       {QStringLiteral("print"), QStringLiteral("&In"), 62, {}, 8}});
    }
    QStringList ran;

protected:
    void runCommand(const QString &command, bool checked) override
    {
        ran << command + (checked ? QStringLiteral("+") : QString());
    }
};

// A test session with a command center attached to a test main window.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = std::make_unique<TestSession>();
        host = std::make_unique<TestHost>();
        registerShellWindows(WindowRegistry::instance());
        center = std::make_unique<CommandCenter>();
        center->attach(host->host());
        attachMessages = t->messages->texts();
        t->messages->clear();
    }
    void TearDown() override
    {
        host.reset();
        center.reset();
        t.reset();
    }
    // A user who is not the administrator, with rights `quyen` on each of `keys`.
    void becomeUser(const QList<QPair<QString, int>> &rights)
    {
        Session &s = t->session;
        s.user = QStringLiteral("NV1");
        s.staffCode = QStringLiteral("NV01");
        s.isAdmin = false;
        for (const auto &r : rights)
            t->exec(QStringLiteral("INSERT INTO udeRights (mahs, menukey, quyen) VALUES (?, ?, ?)"),
                    {s.staffCode, r.first, r.second});
    }
    QStringList logLines()
    {
        QStringList out;
        auto q = t->db().query(QStringLiteral("SELECT NoiDung FROM udeGiamSat ORDER BY ID"));
        while (q && q->next())
            out << q->value(0).toString();
        return out;
    }

    std::unique_ptr<TestSession> t;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<CommandCenter> center;
    QStringList attachMessages; // what attaching the command center told the user
};

} // namespace qlts::test
