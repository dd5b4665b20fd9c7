/*
 * Tests the command layer of the main window: the menu file and its damaged forms, dispatch of
 * command keys to windows, the rights that enable and refuse tools, the grid's context menu and
 * exports, the about box and the help window. Most tests use the ShellTest fixture's center and
 * host. A test that needs another user or another menu file writes that file into the session's
 * program folder and changes the session. It then attaches a fresh CommandCenter to a fresh
 * TestHost, because the menu is read when a center is attached. GridMenuTest adds a three-row
 * sheet that checkGridMenu remembers, with a column and a rights mask, before doGridMenu runs a g_
 * command on it.
 */
#include "ShellFixture.h"

#include "grid/zxCmdBar.h"
#include "grid/zxSheet.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramFolder.h"
#include "shell/AboutBox.h"
#include "shell/GridMenu.h"
#include "shell/HelpWindow.h"
#include "shell/MenuFile.h"
#include "shell/WindowRegistry.h"
#include "shell/zxRibbon.h"
#include "support/XlsxContents.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

namespace qlts::test {

namespace {

// Every key the dispatch table, the node menu and the grid menu run.
const QStringList commandKeys{
    "inmavach", "tc_cap",      "tc_thu",     "sys_tl",    "sys_gs",     "bc_tl",    "bc_sd",       "bc_th",
    "sys_bh",   "sys_th",      "sys_cap",    "sys_user",  "sys_option", "sys_pass", "sys_dp",      "sys_data",
    "sys_lts",  "bc_hm",       "sys_format", "tc_doc",    "tc_tb",      "zxlist",   "tcnew",       "tcedit",
    "tcremove", "help_about",  "help_site",  "help_help", "dbzip",      "sys_exit", "sys_restore", "g_vua",
    "g_vert",   "g_clipboard", "g_hide",     "g_show",    "g_find",     "g_save",   "g_aup",       "g_adown",
    "g_az",     "g_za",        "g_rpt",      "g_print",   "g_xlsx",     "g_csv"};

// The menu file the program ships, as text to damage.
QString shippedMenuText()
{
    (void)MenuFile::builtIn(); // makes the built-in resource available
    QFile f(":/qlts/kybZEMO.zxm");
    // Empty when the resource cannot be opened, which makes the contains checks in the callers
    // fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString withoutTailFrom(const QString &text, const QString &from)
{
    // Keeps the text before the first occurrence of from; when from is absent, indexOf gives -1
    // and left(-1) keeps the whole text.
    return text.left(text.indexOf(from));
}

// Shipped menu files edited or cut short so that they no longer hold what they announce.
struct DamagedMenu {
    // The damaged menu text itself.
    QString text;
    // The reason the parser must give for this text, word for word.
    const char *why;
};

QList<DamagedMenu> damagedMenus()
{
    const QString shipped = shippedMenuText();
    // EXPECT rather than ASSERT, because this function returns a value and gtest's ASSERT macros
    // can only return from void functions.
    EXPECT_TRUE(shipped.contains("mnucount = 35\n"));
    // Cutting before 35hidden leaves fewer than the 35 entries announced, cutting before
    // [properties] drops the count itself, and cutting before [band toolstat drops that band.
    return {
        {QString(shipped).replace("mnucount = 35\n", "mnucount = 100000000\n"),
         "mnucount = 100000000 nhưng tệp không có đủ 100000000 mục"},
        {QString(shipped).replace("mnucount = 35\n", "mnucount = -1\n"), "số mục mnucount không hợp lệ: -1"},
        {withoutTailFrom(shipped, "35hidden"), "mnucount = 35 nhưng tệp không có đủ 35 mục"},
        {withoutTailFrom(shipped, "\n[properties]"), "tệp không có số mục mnucount"},
        {withoutTailFrom(shipped, "[band toolstat"), "tệp không có dải lệnh toolstat"},
    };
}

void writeMenuFile(const QString &folder, const QString &text)
{
    QFile f(QDir(folder).filePath("kybZEMO.zxm"));
    // Truncate so that a shorter text does not keep the tail of an earlier, longer one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QWidget *activeChild(QMdiArea *mdi)
{
    // Null when no sub-window is active, so a test can compare the result with the window it
    // expects.
    return mdi->activeSubWindow() ? mdi->activeSubWindow()->widget() : nullptr;
}

} // namespace

TEST(MenuFileTest, ShippedFileDefinesEveryCommandBandAndEntry)
{
    const MenuFile m = MenuFile::builtIn();
    for (const QString &key : commandKeys)
        EXPECT_NE(m.tool(key), nullptr) << key.toStdString();
    for (const char *band : {"MENU", "toolstat", "tc", "grdmenu"})
        EXPECT_NE(m.band(QLatin1String(band)), nullptr) << band;
    EXPECT_EQ(m.tool("g_vert")->style, 4);
    EXPECT_FALSE(m.ribbonTabs().isEmpty());
    const QList<MenuFile::Entry> entries = m.entries();
    // The entries parsed must number exactly what the mnucount property announces.
    ASSERT_EQ(entries.size(), m.property("mnucount").toInt());
    for (const MenuFile::Entry &e : entries) {
        // A key of - marks a separator, which has no tool.
        if (e.key != QLatin1String("-")) {
            EXPECT_NE(m.tool(e.key), nullptr) << e.key.toStdString();
        }
    }
    EXPECT_EQ(m.entryRights("tcremove"), 4);
}

TEST(MenuFileTest, DamagedTextNamesTheLine)
{
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"[tools]\nabc | Caption | x\n", "dòng 2: lệnh không hợp lệ abc | Caption | x"},
        {"[tools]\na | A\n[band MENU]\nb\n", "dòng 4: không có lệnh b"},
        {"a | A\n", "dòng 1: dòng nằm ngoài mọi mục"},
        {"[tools]\na | A\na | B\n", "dòng 3: lệnh trùng khóa a"},
        {"[what]\n", "dòng 1: mục không hợp lệ [what]"},
        {"", "dòng 1: tệp không có lệnh nào"},
    };
    for (const auto &c : cases) {
        MenuFile m;
        QString error;
        EXPECT_FALSE(m.parse(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        // A failed parse keeps no tool, so a caller never works with half a menu.
        EXPECT_TRUE(m.tools().isEmpty());
    }
}

TEST(MenuFileTest, FileThatDoesNotHoldWhatItAnnouncesIsDamaged)
{
    for (const DamagedMenu &c : damagedMenus()) {
        MenuFile m;
        QString error;
        EXPECT_FALSE(m.parse(c.text, &error)) << c.why;
        EXPECT_EQ(error, QString::fromUtf8(c.why));
        EXPECT_TRUE(m.entries().isEmpty());
    }
}

TEST_F(ShellTest, DamagedMenuFileGivesAUserTheBuiltInMenuAndSaysSo)
{
    const QString path = QDir::toNativeSeparators(QDir(t->session.programFolder).filePath("kybZEMO.zxm"));
    // The user holds rights 14 on sys_cap only, so in the built-in menu that replaces each damaged
    // file sys_cap is enabled and sys_dp is not.
    becomeUser({{"sys_cap", 14}});
    for (const DamagedMenu &c : damagedMenus()) {
        writeMenuFile(t->session.programFolder, c.text);
        t->messages->clear();
        // A fresh center for each damaged file, because the file is read when the center is
        // attached to its host.
        CommandCenter userCenter;
        TestHost userHost;
        userCenter.attach(userHost.host());
        // Exactly one message, naming the file's native path and the parser's reason.
        EXPECT_EQ(t->messages->texts(),
                  QStringList{"Tệp định nghĩa menu " + path + " bị hỏng (" + QString::fromUtf8(c.why)
                              + "). Chương trình dùng menu mặc định."});
        EXPECT_TRUE(userCenter.commandBar()->bandTools("MENU").contains("sys_exit"));
        EXPECT_TRUE(userCenter.commandBar()->tool("sys_cap")->isEnabled());
        EXPECT_FALSE(userCenter.commandBar()->tool("sys_dp")->isEnabled());
        EXPECT_NE(userCenter.ribbon()->button("dbzip"), nullptr);
        // A damaged copy is the administrator's to mend: no upgrade touches it.
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.text.toUtf8());
        EXPECT_FALSE(QFile::exists(path + ".bak"));
    }
}

TEST_F(ShellTest, ToolWhoseRightsMaskIsMissingIsForTheAdministratorOnly)
{
    int created = 0;
    ScopedWindowFactory localities("udeDiaphuong", [&](const QVariantMap &) {
        ++created;
        return new QLabel;
    });
    const QString shipped = shippedMenuText();
    // Both lines must exist in the shipped text, or the replacements below would change nothing
    // and the test would pass anyway.
    ASSERT_TRUE(shipped.contains("22key = sys_dp\n") && shipped.contains("22rights = 14\n"));
    const QString edited[] = {
        QString(shipped).replace("22key = sys_dp\n", "22key = sys_dq\n"), // no entry for the tool
        QString(shipped).replace("22rights = 14\n", "22rights = mười bốn\n"), // a mask that is no number
    };
    becomeUser({{"sys_dp", 14}});
    for (const QString &text : edited) {
        writeMenuFile(t->session.programFolder, text);
        t->messages->clear();
        // Reset on each pass, because the second half of the previous pass made the session
        // administrator.
        t->session.isAdmin = false;
        CommandCenter userCenter;
        TestHost userHost;
        userCenter.attach(userHost.host());
        // Unlike a damaged file, these edits raise no message.
        EXPECT_TRUE(t->messages->texts().isEmpty());
        // The user holds rights 14 on sys_dp, yet the tool stays disabled because the menu has no
        // usable mask for it. sys_pass and g_vua stay enabled.
        EXPECT_FALSE(userCenter.commandBar()->tool("sys_dp")->isEnabled());
        EXPECT_TRUE(userCenter.commandBar()->tool("sys_pass")->isEnabled());
        EXPECT_TRUE(userCenter.commandBar()->tool("g_vua")->isEnabled());
        // Dispatching the key directly is refused too, and no window is created.
        userCenter.dispatch("sys_dp");
        EXPECT_EQ(t->messages->last(), "Bạn không có quyền sử dụng chức năng này");
        EXPECT_EQ(created, 0);

        t->session.isAdmin = true;
        CommandCenter adminCenter;
        TestHost adminHost;
        adminCenter.attach(adminHost.host());
        // The administrator gets the same tool enabled from the same file.
        EXPECT_TRUE(adminCenter.commandBar()->tool("sys_dp")->isEnabled());
    }
}

TEST_F(ShellTest, MissingMenuFileIsReportedAndReplacedByTheBuiltInOne)
{
    const QString path = QDir(t->session.programFolder).filePath("kybZEMO.zxm");
    // The fixture attached its center with no menu file in the program folder. The message was
    // recorded then, and the built-in file was written there.
    EXPECT_EQ(attachMessages,
              QStringList{"Không đọc được tệp định nghĩa menu " + QDir::toNativeSeparators(path)
                          + ". Chương trình dùng menu mặc định."});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(center->commandBar()->hasTool("sys_option"));
    EXPECT_NE(center->ribbon()->button("dbzip"), nullptr);
}

TEST_F(ShellTest, DamagedMenuFileKeepsAUsableMainWindow)
{
    const QString path = QDir(t->session.programFolder).filePath("kybZEMO.zxm");
    // Removed first so that the damaged text goes into a new file.
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[tools]\nbroken line without bars\n");
    f.close();
    t->messages->clear();
    CommandCenter second;
    TestHost other;
    second.attach(other.host());
    // The reason names the second line of the written file, the command line without separators.
    EXPECT_EQ(t->messages->last(),
              QString("Tệp định nghĩa menu ") + QDir::toNativeSeparators(path)
                  + " bị hỏng (dòng 2: lệnh không hợp lệ broken line without bars). "
                    "Chương trình dùng menu mặc định.");
    EXPECT_TRUE(second.commandBar()->hasTool("help_about"));
    // The damaged file is the administrator's to mend: it stays as it was.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[tools]\nbroken line without bars\n"));
}

TEST_F(ShellTest, FormKeyRunsDoToolBarOnTheActiveChild)
{
    auto *list = new RecordingList;
    center->showChild(list, "Danh sách");
    ASSERT_EQ(activeChild(host->mdi), list);
    // A form key is form:, the window's handle, the band name hslist, an underscore and the
    // command word doc.
    const QString key = "form:" + CommandCenter::windowHandle(list) + "hslist" + "_doc";
    EXPECT_TRUE(center->commandBar()->hasTool(key));
    center->toolClick(key, true);
    // toolClick hands the command to the active child's doToolBar, and RecordingList records what
    // it received.
    EXPECT_EQ(list->ran, QStringList{"doc+"});
    EXPECT_TRUE(t->messages->shown.isEmpty());
}

TEST_F(ShellTest, FormKeyWithoutAListWindowInFrontIsRefused)
{
    // No child is open, so the key is refused with the no-active-child message.
    center->toolClick("form:99hslist_doc", false);
    EXPECT_EQ(t->messages->last(), CommandCenter::noActiveChildMessage());
    center->showChild(new QLabel("không có DoToolBar"), "Nhãn");
    // A QLabel child has no doToolBar, so the second refusal uses a different message.
    center->toolClick("form:99hslist_doc", false);
    EXPECT_EQ(t->messages->texts().size(), 2);
    EXPECT_EQ(t->messages->last(), "Cửa sổ làm việc hiện thời trong chương trình không dùng được với chức năng này");
}

TEST_F(ShellTest, PanelToolHidesThenShowsTheLeftPanel)
{
    ASSERT_TRUE(host->leftPanel->isVisible());
    // Each click toggles the left panel and the tool's check mark, and each is logged with the
    // tool's caption.
    ASSERT_TRUE(center->commandBar()->click("panel"));
    EXPECT_FALSE(host->leftPanel->isVisible());
    EXPECT_TRUE(center->commandBar()->tool("panel")->isChecked());
    ASSERT_TRUE(center->commandBar()->click("panel"));
    EXPECT_TRUE(host->leftPanel->isVisible());
    EXPECT_EQ(logLines(), (QStringList{"Menu: Tổ chức", "Menu: Tổ chức"}));
}

TEST_F(ShellTest, PanelToolSitsInTheStatusBand)
{
    const QStringList band = center->commandBar()->bandTools("toolstat");
    ASSERT_GE(band.size(), 2);
    // The panel tool is the last of the status band, right after a separator.
    EXPECT_EQ(band.mid(band.size() - 2), (QStringList{"toolstat:s1:separator", "panel"}));
    QAction *panel = center->commandBar()->tool("panel");
    EXPECT_EQ(panel->toolTip(), "Bật / Tắt hệ thống tổ chức");
    EXPECT_EQ(panel->shortcut(), QKeySequence("Ctrl+L"));
    EXPECT_FALSE(panel->isChecked());
}

TEST_F(ShellTest, NewWindowPerCallVersusSingleInstance)
{
    int created = 0;
    ScopedWindowFactory lists("frmListCapPhat", [&](const QVariantMap &props) {
        ++created;
        auto *w = new QLabel;
        w->setProperty("LoaiCapPhat", props.value("LoaiCapPhat"));
        return w;
    });
    ScopedWindowFactory single("udeThanhLy", [&](const QVariantMap &) {
        ++created;
        return new QLabel;
    });
    // frmListCapPhat opens a new window on every call and sets LoaiCapPhat false for sys_th, true
    // for sys_cap. udeThanhLy is one window that a second sys_tl brings back. That makes two
    // windows for sys_th, one for sys_tl and one for sys_cap: 4 in all.
    center->dispatch("sys_th");
    QWidget *first = activeChild(host->mdi);
    center->dispatch("sys_th");
    QWidget *second = activeChild(host->mdi);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->windowTitle(), "Danh sách phiếu thu hồi tài sản");
    EXPECT_EQ(second->property("LoaiCapPhat"), QVariant(false));

    center->dispatch("sys_tl");
    QWidget *disposal = activeChild(host->mdi);
    EXPECT_EQ(disposal->windowTitle(), "Thanh lý tài sản");
    center->dispatch("sys_cap");
    EXPECT_EQ(activeChild(host->mdi)->property("LoaiCapPhat"), QVariant(true));
    center->dispatch("sys_tl");
    // The second sys_tl activates the existing window instead of creating one.
    EXPECT_EQ(activeChild(host->mdi), disposal);
    EXPECT_EQ(created, 4);
    EXPECT_EQ(center->windowList().size(), 4);
    EXPECT_EQ(host->mdi->subWindowList().size(), 4);
}

TEST_F(ShellTest, NodeCommandsOpenTheNodesWindowWithItsCaption)
{
    QVariantMap seen;
    QString opened;
    auto factory = [&](const QString &name) {
        // name is copied into the returned factory, which outlives the call whose parameter it is;
        // seen and opened are captured by reference.
        return [&, name](const QVariantMap &props) {
            seen = props;
            opened = name;
            return new QLabel;
        };
    };
    ScopedWindowFactory kho("frmKho", factory("frmKho"));
    ScopedWindowFactory gv("udeListHosoGV", factory("udeListHosoGV"));
    ScopedWindowFactory sv("udeListHosoSV", factory("udeListHosoSV"));
    ScopedWindowFactory tb("frmThietBi", factory("frmThietBi"));
    const struct {
        TreeMode mode;
        const char *key;
        const char *window;
        const char *property;
        const char *value;
        const char *caption;
    } cases[] = {
        {TreeMode::Store, "zxlist", "frmKho", "vmaDV", "12", "Kho: Kho A"},
        {TreeMode::Staff, "zxlist", "udeListHosoGV", "BoPhanMa", "12", "Danh sách: Kho A"},
        {TreeMode::Training, "zxlist", "udeListHosoSV", "BoPhan", "12", "Danh sách: Kho A"},
        {TreeMode::YearClass, "zxlist", "udeListHosoSV", "BoPhan", "K10A000001", "Danh sách lớp Niên chế: Kho A"},
        {TreeMode::CreditClass, "zxlist", "udeListHosoSV", "BoPhan", "K10A000001", "Danh sách lớp Tín chỉ: Kho A"},
        {TreeMode::Staff, "tc_tb", "frmThietBi", "vmaLop", "12", "Tài sản: Kho A"},
        {TreeMode::CreditClass, "tc_tb", "frmThietBi", "vmaLop", "K10A000001", "Tài sản Lớp: Kho A"},
        {TreeMode::Room, "tc_tb", "frmThietBi", "vmaLop", "12", "Tài sản Phòng: Kho A"},
    };
    // The two class modes pass the class code K10A000001 and the other modes pass the code 12. The
    // caption adds the node name Kho A to a title that depends on the tree mode and the command.
    host->node = NodeState{TreeMode::None, "12", "Kho A", "K10A000001"};
    for (const auto &c : cases) {
        host->node.treeMode = c.mode;
        opened.clear();
        center->dispatch(c.key);
        EXPECT_EQ(opened, c.window) << treeModeName(c.mode).toStdString() << " " << c.key;
        EXPECT_EQ(seen.value(c.property).toString(), c.value) << treeModeName(c.mode).toStdString() << " " << c.key;
        EXPECT_EQ(activeChild(host->mdi)->windowTitle(), QString::fromUtf8(c.caption));
    }
    // Nothing for a room's list or the store's held assets.
    const int before = host->mdi->subWindowList().size();
    host->node.treeMode = TreeMode::Room;
    center->dispatch("zxlist");
    host->node.treeMode = TreeMode::Store;
    center->dispatch("tc_tb");
    // Neither of these two combinations opens a window.
    EXPECT_EQ(host->mdi->subWindowList().size(), before);
}

TEST_F(ShellTest, TreeCommandsReachTheMainWindow)
{
    host->node.treeMode = TreeMode::Staff;
    for (const char *key : {"tc_doc", "tcnew", "tcedit", "tcremove"})
        center->dispatch(key);
    host->node.treeMode = TreeMode::CreditClass;
    center->dispatch("tc_doc");
    // Under Staff the four tree commands reach the host, tc_doc as a reload of the canbo tree;
    // tc_doc on the credit-class tree adds nothing to the host's calls.
    EXPECT_EQ(host->calls, (QStringList{"reload:canbo", "add", "edit", "remove"}));
}

TEST_F(ShellTest, UnbuiltWindowSaysSoAndOpensNothing)
{
    center->commandBar()->click("help_about");
    center->ribbon()->click("bc_th");
    // A tool with no window behind it reports its caption, and no sub-window opens.
    EXPECT_EQ(t->messages->last(), "Chức năng chưa có trong phiên bản này: Báo cáo tổng hợp");
    center->commandBar()->click("sys_gs");
    EXPECT_EQ(t->messages->last(), "Chức năng chưa có trong phiên bản này: Giám sát");
    EXPECT_TRUE(host->mdi->subWindowList().isEmpty());
    center->openWindow("udeKhongCo", {}, {}, true, CommandCenter::Placement::Child);
    // An unknown window name is reported by the name itself.
    EXPECT_EQ(t->messages->last(), "Chức năng chưa có trong phiên bản này: udeKhongCo");
}

TEST_F(ShellTest, PasswordAndDisplayFormatCommandsOpenTheirWindows)
{
    center->ribbon()->click("sys_format");
    ASSERT_EQ(host->mdi->subWindowList().size(), 1);
    // sys_format opens udeFormat as the only sub-window.
    EXPECT_EQ(host->mdi->subWindowList().first()->widget()->metaObject()->className(), std::string("qlts::udeFormat"));
    center->ribbon()->click("sys_pass");
    // The password window is looked for under the frame rather than among the sub-windows.
    EXPECT_NE(host->frame.findChild<QWidget *>("sysPass"), nullptr);
    for (const QString &text : t->messages->texts())
        EXPECT_FALSE(text.startsWith("Chức năng chưa có")) << text.toStdString();
}

TEST_F(ShellTest, DispatchLogsTheCaptionOfTheToolClickedLast)
{
    center->ribbon()->click("sys_pass");
    center->commandBar()->click("help_about");
    center->ribbon()->click("help_about");
    // Each click logs Menu: and the tool's caption in click order, whether it came from the ribbon
    // or the command bar.
    EXPECT_EQ(logLines(), (QStringList{"Menu: Đổi mật khẩu", "Menu: Giới thiệu", "Menu: Giới thiệu"}));
    auto *about = host->frame.findChild<QLabel *>("aboutText");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->text().contains("Phiên bản: 3.3")) << about->text().toStdString();
}

TEST_F(ShellTest, AboutBoxNamesWhatSupportNeedsAndCopiesIt)
{
    center->dispatch("help_about");
    auto *box = host->frame.findChild<QDialog *>("aboutBox");
    ASSERT_NE(box, nullptr);
    const QString text = box->findChild<QLabel *>("aboutText")->text();
    // The support text names the version, build date, database file, program folder and Qt
    // version, with paths in native separators.
    for (const QString &part : {QStringLiteral("Phiên bản: 3.3"), QStringLiteral("Ngày biên dịch: "),
                                "Cơ sở dữ liệu: tệp " + QDir::toNativeSeparators(t->session.connection.database),
                                "Thư mục chương trình: " + QDir::toNativeSeparators(t->session.programFolder),
                                "Qt: " + QString::fromLatin1(qVersion())})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    auto *close = box->findChild<QPushButton *>("aboutClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Đóng");
    QTest::mouseClick(box->findChild<QPushButton *>("aboutCopy"), Qt::LeftButton);
    // Copy puts the label's exact text on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST_F(ShellTest, ServerDatabaseIsNamedByServerAndName)
{
    Session s;
    s.connection.backend = Backend::Postgres;
    s.connection.server = "db.truong.local";
    s.connection.database = "qlts";
    // A server database is described by backend, server and database name instead of a file.
    EXPECT_TRUE(supportText(s).contains("Cơ sở dữ liệu: PostgreSQL, máy chủ db.truong.local, CSDL qlts"));
}

TEST_F(ShellTest, ExitClosesTheMainWindow)
{
    center->dispatch("sys_exit");
    EXPECT_FALSE(host->frame.isVisible());
}

TEST_F(ShellTest, HelpWithoutTheGuideSaysWhereItShouldBe)
{
    // Skipped when a guide is shipped, because then no message is shown.
    if (!shippedFile("help/index.html").isEmpty())
        GTEST_SKIP() << "the guide ships beside the test program";
    center->dispatch("help_help");
    EXPECT_EQ(t->messages->last(),
              "Chưa có tài liệu hướng dẫn. Tài liệu phải nằm ở "
                  + QDir::toNativeSeparators(shippedFolder() + "/help/index.html"));
}

TEST_F(ShellTest, TheGuideOpensInAWindowWithItsPictures)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("img");
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("img/kho.png")));
    QFile page(dir.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>H\xc6\xb0\xe1\xbb\x9bng d\xe1\xba\xabn</h1><img src=\"img/kho.png\"></body></html>");
    page.close();
    HelpWindow help(dir.filePath("index.html"));
    EXPECT_EQ(help.windowTitle(), "Hướng dẫn sử dụng");
    EXPECT_TRUE(help.toPlainText().startsWith("Hướng dẫn")) << help.toPlainText().toStdString();
    // The picture is found beside the page.
    const QVariant image = help.document()->resource(QTextDocument::ImageResource, QUrl("img/kho.png"));
    EXPECT_EQ(image.value<QImage>().size(), QSize(4, 3));
}

// The shipped guide as the help window shows it: a section's picture is drawn, not left blank (a
// picture at its natural width, wider than the page, was laid out but never painted).
TEST_F(ShellTest, TheShippedGuideShowsItsPictures)
{
    HelpWindow help(QStringLiteral(QLTS_TEST_DATA "/../../../resources/help/index.html"));
    ASSERT_FALSE(help.toPlainText().isEmpty());
    help.show();
    QApplication::processEvents();
    help.scrollToAnchor(QStringLiteral("kho"));
    QApplication::processEvents();
    const QImage shown = help.viewport()->grab().toImage();
    // Every fourth pixel in each direction is sampled, about width times height over 16 samples. A
    // sample darker than gray 200 counts, and more than a fortieth of the samples must count: for
    // an 800 by 600 viewport, more than 750 of 30000.
    int coloured = 0;
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
            if (qGray(shown.pixel(x, y)) < 200)
                ++coloured;
    // The register's picture fills much of the page; its heading alone is a few hundred points.
    EXPECT_GT(coloured, shown.width() * shown.height() / 16 / 40);
    // No horizontal scrolling: the picture fits the page's width.
    EXPECT_EQ(help.horizontalScrollBar()->maximum(), 0);
}

// Opening the guide decodes only the pictures on screen, and lays the page out as reading every
// picture would.
TEST_F(ShellTest, TheGuideDecodesOnlyThePicturesOnScreen)
{
    struct CountingHelp : HelpWindow {
        using HelpWindow::HelpWindow;
        // Counts image requests before passing them on.
        QVariant loadResource(int type, const QUrl &name) override
        {
            if (type == QTextDocument::ImageResource)
                ++pictures;
            return HelpWindow::loadResource(type, name);
        }
        int pictures = 0;
    };
    const QString guide = QStringLiteral(QLTS_TEST_DATA "/../../../resources/help/index.html");
    CountingHelp help(guide);
    help.show();
    QApplication::processEvents();
    // Reset after the first show, so only pictures loaded for the reload and the scroll are
    // counted.
    help.pictures = 0;
    help.reload();
    // The top of the guide is its table of contents; the register's section holds a picture.
    help.scrollToAnchor(QStringLiteral("kho"));
    // Painting is what asks for the pictures on screen: paint now rather than wait for the event.
    help.viewport()->repaint();
    QApplication::processEvents();
    EXPECT_GT(help.pictures, 0);
    // A count from 1 to 3 means only the pictures near the register's section were decoded, not
    // all of the guide's.
    EXPECT_LE(help.pictures, 3);

    QTextBrowser plain;
    plain.setSearchPaths({QFileInfo(guide).absolutePath()});
    plain.setSource(QUrl::fromLocalFile(QFileInfo(guide).absoluteFilePath()));
    plain.resize(help.size());
    plain.show();
    QApplication::processEvents();
    // A plain QTextBrowser of the same size loads the guide the ordinary way; equal document sizes
    // show the layout is the same either way.
    EXPECT_EQ(help.document()->size(), plain.document()->size());
}

TEST_F(ShellTest, SiteCommandShowsOnlyWhenTheMenuNamesAPage)
{
    // The shipped menu file names no web page.
    EXPECT_FALSE(center->commandBar()->tool("help_site")->isVisible());
}

TEST_F(ShellTest, BandCommandFollowsTheRightsMask)
{
    QWidget window;
    t->session.isAdmin = false;
    // Rights 3 hold the bits 1 and 2 but not 4, so doc and save are added while del, which asks
    // for 4, is refused until the session is administrator.
    center->setCurrentRights(3);
    center->registerBand(&window, "hslist", "Danh sách");
    EXPECT_TRUE(center->addBandCommand("doc", "Nạp", 34));
    EXPECT_TRUE(center->addBandCommand("save", "Lưu", 56, {}, 83, 2, true, false, 2));
    EXPECT_FALSE(center->addBandCommand("del", "Xóa", 37, {}, 0, 0, false, false, 4));
    const QString band = CommandCenter::bandKey(&window, "hslist");
    // save brings a separator after it, kept as a tool key of its own.
    EXPECT_EQ(center->commandBar()->bandTools(band),
              (QStringList{band + "_doc", band + "_save", band + "_save:separator"}));
    EXPECT_EQ(center->commandBar()->tool(band + "_save")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(center->commandBar()->tool(band + "_doc")->toolTip(), "Nạp");

    t->session.isAdmin = true;
    EXPECT_TRUE(center->addBandCommand("del", "Xóa", 37, {}, 0, 0, false, false, 4));
    EXPECT_TRUE(center->commandBar()->hasTool(band + "_del"));

    // Removing the band removes its tools and its separator too.
    center->removeBand("hslist", &window);
    EXPECT_FALSE(center->commandBar()->hasBand(band));
    EXPECT_FALSE(center->commandBar()->hasTool(band + "_doc"));
    EXPECT_FALSE(center->commandBar()->hasTool(band + "_save:separator"));
}

TEST_F(ShellTest, CommandWordIsTheTextAfterTheFirstUnderscore)
{
    EXPECT_EQ(CommandCenter::commandWord("form:12hslist_doc"), "doc");
    EXPECT_EQ(CommandCenter::commandWord("form:12hslist_doc_all"), "doc_all");
    EXPECT_EQ(CommandCenter::commandWord("panel"), "panel");
}

TEST(PopupPlacement, MenuThatWouldPassTheBottomOpensHigher)
{
    const QStringList captions{"Vừa cột", "-", "In bảng"}; // 2 * 26 + (60 + 60) / 15 = 60 pixels
    EXPECT_EQ(CommandCenter::popupPosition({100, 500}, 600, captions), QPoint(100, 500));
    EXPECT_EQ(CommandCenter::popupPosition({100, 540}, 600, captions), QPoint(100, 540));
    // The menu is 60 pixels high and the bottom is at 600, so any y above 540 moves up to 540: at
    // 541 the menu would end at 601.
    EXPECT_EQ(CommandCenter::popupPosition({100, 541}, 600, captions), QPoint(100, 540));
    EXPECT_EQ(CommandCenter::popupPosition({100, 590}, 600, captions), QPoint(100, 540));
}

// ---- rights where a command runs ----------------------------------------------------------------

TEST_F(ShellTest, FunctionsWithoutRightsAreDisabledAndRefused)
{
    int created = 0;
    ScopedWindowFactory lists("frmListCapPhat", [&](const QVariantMap &) {
        ++created;
        return new QLabel;
    });
    // This user holds only sys_th, with rights 2.
    becomeUser({{"sys_th", 2}});
    CommandCenter userCenter;
    TestHost userHost;
    userCenter.attach(userHost.host());
    EXPECT_TRUE(userCenter.commandBar()->tool("sys_th")->isEnabled());
    EXPECT_FALSE(userCenter.commandBar()->tool("sys_cap")->isEnabled());
    EXPECT_FALSE(userCenter.ribbon()->button("sys_cap")->isEnabled());
    EXPECT_FALSE(userCenter.ribbon()->button("sys_user")->isEnabled());
    // sys_pass stays enabled even though the user has no rights entry for it.
    EXPECT_TRUE(userCenter.ribbon()->button("sys_pass")->isEnabled());

    t->messages->clear();
    userCenter.dispatch("sys_cap");
    EXPECT_EQ(t->messages->last(), "Bạn không có quyền sử dụng chức năng này");
    // sys_restore is refused as well, giving a second message, and no list window has been
    // created.
    userCenter.dispatch("sys_restore");
    EXPECT_EQ(t->messages->texts().size(), 2);
    EXPECT_EQ(created, 0);
    userCenter.dispatch("sys_th");
    EXPECT_EQ(created, 1);
}

// ---- grid menu ----------------------------------------------------------------------------------

class GridMenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        grid.addColumn("TT", "TT", 5, 400);
        grid.addColumn("TEN", "Tên", 5, 1500);
        // Rows are added in the order Bút, An, Cam, with the name in column 2; the sorting tests
        // compare against that order.
        for (const char *name : {"Bút", "An", "Cam"})
            grid.setCellText(grid.addRow(), 2, QString::fromUtf8(name));
        // The layout name gives the layout file thu.zxl, and the title gives the suggested export
        // names.
        grid.layoutName = "thu";
        grid.title = "Danh sách thử";
    }
    QAction *tool(const char *key) { return center->commandBar()->tool(QLatin1String(key)); }
    QStringList names()
    {
        QStringList out;
        // Rows are numbered from 1.
        for (int r = 1; r <= grid.rows(); ++r)
            out << grid.cellText(r, 2);
        return out;
    }
    zxSheet grid;
};

TEST_F(GridMenuTest, PrintCopyAndExportNeedBitEight)
{
    // None of 0, 2, 6 and 7 has the bit 8, so printing, copying and both exports stay disabled
    // while hiding a column stays enabled.
    for (int rights : {0, 2, 6, 7}) {
        center->checkGridMenu(&grid, 2, 0, rights, "frmThu");
        for (const char *key : {"g_print", "g_clipboard", "g_xlsx", "g_csv"})
            EXPECT_FALSE(tool(key)->isEnabled()) << rights << key;
        EXPECT_TRUE(tool("g_hide")->isEnabled());
    }
    center->checkGridMenu(&grid, 2, 0, 8, "frmThu");
    for (const char *key : {"g_print", "g_clipboard", "g_xlsx", "g_csv"})
        EXPECT_TRUE(tool(key)->isEnabled()) << key;
    EXPECT_EQ(tool("g_xlsx")->text().remove('&'), QStringLiteral("Xuất Excel (.xlsx)…"));
    EXPECT_EQ(tool("g_csv")->text().remove('&'), QStringLiteral("Xuất CSV…"));
}

TEST_F(GridMenuTest, ExportWritesTheGridToTheChosenFileAndRemembersTheFolder)
{
    QTemporaryDir out;
    QStringList asked;
    center->gridMenu().chooseSaveFile = [&](const QString &caption, const QString &suggested, const QString &) {
        asked << caption << suggested;
        // Returned without an extension; the export adds .xlsx or .csv itself.
        return QDir(out.path()).filePath("danh sach"); // typed without its extension
    };
    // Column 1 is hidden, so only the Tên column is written.
    grid.setColumnVisible(1, false);
    const QString documents = rememberedFolder(FileFolder::Export); // nothing remembered yet
    center->checkGridMenu(&grid, 2, 0, 8, "frmThu");
    center->commandBar()->click("g_xlsx");
    // The first export starts in the user's documents folder.
    EXPECT_EQ(asked, (QStringList{"Xuất Excel (.xlsx)", QDir(documents).filePath("Danh sách thử.xlsx")}));
    const test::XlsxContents x = test::XlsxContents::read(QDir(out.path()).filePath("danh sach.xlsx"));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.rowTexts(1), QStringList{"Tên"});
    // Row 1 is the header and rows 2 to 4 hold the three names, so row 4 is Cam.
    EXPECT_EQ(x.rowTexts(4), QStringList{"Cam"});
    EXPECT_EQ(
        t->messages->texts(),
        QStringList{"Đã xuất bảng ra tệp " + QDir::toNativeSeparators(QDir(out.path()).filePath("danh sach.xlsx"))});

    // The next export starts in the folder of the last one.
    asked.clear();
    center->doGridMenu("g_csv");
    // The second suggestion uses the folder of the first export.
    EXPECT_EQ(asked, (QStringList{"Xuất CSV", QDir(out.path()).filePath("Danh sách thử.csv")}));
    QFile csv(QDir(out.path()).filePath("danh sach.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV starts with the UTF-8 byte order mark and ends each line with CR LF: the header
    // first, then the rows unsorted.
    EXPECT_EQ(csv.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Tên\r\nBút\r\nAn\r\nCam\r\n").toUtf8());
}

TEST_F(GridMenuTest, AnExportThatFailsSaysWhyAndLeavesNoFile)
{
    QTemporaryDir out;
    const QString folder = QDir(out.path()).filePath("khong-co");
    center->gridMenu().chooseSaveFile = [&](const QString &, const QString &, const QString &) {
        // A file in a folder that does not exist.
        return QDir(folder).filePath("bang.xlsx");
    };
    center->checkGridMenu(&grid, 2, 0, 8, "frmThu");
    t->messages->clear();
    center->doGridMenu("g_xlsx");
    EXPECT_EQ(t->messages->texts(),
              QStringList{"Không ghi được vào thư mục " + QDir::toNativeSeparators(folder)
                          + ": thư mục không có hoặc không cho phép ghi."});
    // The failed export leaves nothing behind, not even the missing folder.
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    // Cancelling the dialog writes nothing and says nothing.
    center->gridMenu().chooseSaveFile = [](const QString &, const QString &, const QString &) { return QString(); };
    t->messages->clear();
    center->doGridMenu("g_csv");
    EXPECT_TRUE(t->messages->texts().isEmpty());
}

TEST_F(GridMenuTest, PrintWithoutTheRightIsRefusedEvenWhenAsked)
{
    // Rights 6 lack bit 8, so the three direct calls are refused and no preview opens.
    center->checkGridMenu(&grid, 2, 0, 6, "frmThu");
    t->messages->clear();
    center->doGridMenu("g_print");
    center->doGridMenu("g_clipboard");
    center->doGridMenu("g_xlsx");
    EXPECT_EQ(t->messages->texts(), QStringList(3, "Bạn không có quyền sử dụng chức năng này"));
    EXPECT_TRUE(host->mdi->subWindowList().isEmpty());
}

TEST_F(GridMenuTest, PrintShowsThePreviewAsAChild)
{
    // Rights 15 include bit 8.
    center->checkGridMenu(&grid, 2, 0, 15, "frmThu");
    center->doGridMenu("g_print");
    ASSERT_EQ(host->mdi->subWindowList().size(), 1);
    EXPECT_EQ(activeChild(host->mdi)->windowTitle(), "In báo cáo");
}

TEST_F(GridMenuTest, ColumnCommandsWorkOnTheRememberedColumn)
{
    grid.setHeaderVertical(1);
    center->checkGridMenu(&grid, 2, 0, 15, "frmThu");
    // checkGridMenu copies the grid's vertical header state into the g_vert tool's check mark.
    EXPECT_TRUE(tool("g_vert")->isChecked());
    // The sort works on the remembered column 2.
    center->doGridMenu("g_za");
    EXPECT_EQ(names(), (QStringList{"Cam", "Bút", "An"}));
    center->doGridMenu("g_az");
    EXPECT_EQ(names(), (QStringList{"An", "Bút", "Cam"}));
    center->doGridMenu("g_find");
    EXPECT_EQ(grid.findColumn(), 2);
    tool("g_vert")->setChecked(false);
    // g_vert takes its new state from the check mark, so unchecking it first turns the vertical
    // header off.
    center->doGridMenu("g_vert");
    EXPECT_EQ(grid.headerVertical(), 0);
    center->doGridMenu("g_hide");
    EXPECT_FALSE(grid.columnVisible(2));
    EXPECT_TRUE(grid.columnVisible(1));
}

TEST_F(GridMenuTest, ColumnOutsideTheGridChangesNothing)
{
    // Column 7 lies past the grid's two columns, so hiding and sorting leave the grid as it was.
    center->checkGridMenu(&grid, 7, 0, 15, "frmThu");
    center->doGridMenu("g_hide");
    center->doGridMenu("g_za");
    EXPECT_TRUE(grid.columnVisible(1) && grid.columnVisible(2));
    EXPECT_EQ(names(), (QStringList{"Bút", "An", "Cam"}));
}

TEST_F(GridMenuTest, FontBiggerAndSmallerChangeRowHeights)
{
    const qreal size = grid.font().pointSizeF();
    const int height = grid.defaultRowHeight();
    center->checkGridMenu(&grid, 2, 0, 15, "frmThu");
    center->doGridMenu("g_aup");
    // Each step changes the font by one point and every row height by two pixels. One step up and
    // two down leave one point less and two pixels less.
    EXPECT_EQ(grid.font().pointSizeF(), size + 1);
    for (int r = 1; r <= grid.rows(); ++r)
        EXPECT_EQ(grid.rowHeight(r), height + 2);
    center->doGridMenu("g_adown");
    center->doGridMenu("g_adown");
    EXPECT_EQ(grid.font().pointSizeF(), size - 1);
    EXPECT_EQ(grid.rowHeight(3), height - 2);
}

TEST_F(GridMenuTest, SaveWritesTheLayoutFileAndCopyFillsTheClipboard)
{
    center->checkGridMenu(&grid, 2, 0, 15, "frmThu");
    center->doGridMenu("g_save");
    // The layout file is named after layoutName and written in the program folder.
    EXPECT_TRUE(QFile::exists(QDir(t->session.programFolder).filePath("thu.zxl")));
    center->doGridMenu("g_clipboard");
    EXPECT_EQ(QApplication::clipboard()->text(), grid.copyText());
}

TEST_F(GridMenuTest, ClickOnAGridToolRunsTheGridCommand)
{
    // With column -1, the column comes from the grid's current cell: nothing is selected at first,
    // and after selecting row 1, column 2 the remembered column is 2.
    center->checkGridMenu(&grid, -1, 0, 15, "frmThu");
    grid.selectCell(1, 2);
    center->checkGridMenu(&grid, -1, 0, 15, "frmThu");
    EXPECT_EQ(center->gridMenu().column(), 2);
    center->commandBar()->click("g_hide");
    EXPECT_FALSE(grid.columnVisible(2));
}

TEST_F(GridMenuTest, NothingHappensWithoutARememberedGrid)
{
    {
        // This grid is destroyed at the end of the block, after being remembered.
        zxSheet gone;
        gone.addColumn("A");
        center->checkGridMenu(&gone, 1, 0, 15, "x");
    }
    center->doGridMenu("g_hide");
    center->doGridMenu("g_print");
    // The menu has forgotten the destroyed grid, so the commands do nothing and open no window.
    EXPECT_EQ(center->gridMenu().grid(), nullptr);
    EXPECT_TRUE(host->mdi->subWindowList().isEmpty());
}

// ---- the common list window ---------------------------------------------------------------------

TEST_F(ShellTest, ListWindowLogsClicksAndChecksRightsWhereTheCommandRuns)
{
    // This user holds rights 2 on zxlist.
    becomeUser({{"zxlist", 2}});
    auto *list = new RecordingList;
    center->showChild(list, "Kho: Kho A");
    const QString band = CommandCenter::bandKey(list, "hslist");
    EXPECT_EQ(list->commandBar()->bandTools(band),
              (QStringList{band + "_doc", band + "_save", band + "_save:separator"}));
    EXPECT_FALSE(list->grid()->enableCopy());
    EXPECT_TRUE(list->grid()->editable());

    list->commandBar()->click(band + "_save");
    EXPECT_EQ(list->ran, QStringList{"save"});
    // A command from the list's band is logged as the window caption, an arrow and the command's
    // caption.
    EXPECT_EQ(logLines().last(), "Kho: Kho A -> Lưu");

    t->messages->clear();
    // doToolBar checks rights itself, so del called directly is refused and not recorded.
    list->doToolBar("del", false);
    EXPECT_EQ(list->ran, QStringList{"save"});
    EXPECT_EQ(t->messages->last(), "Bạn không có quyền sử dụng chức năng này");
}

// The rows offer the window's own commands and the grid's print and exports; the whole grid menu
// (widths, captions, sorting, options) opens on the column headers only.
TEST_F(ShellTest, ARightClickOnTheRowsOffersTheWindowsOwnCommandsWithPrintAndExport)
{
    auto *list = new RecordingList;
    center->showChild(list, "Danh sách");
    list->grid()->addColumn("A", "Tên");
    list->grid()->addRow();
    const auto shownTexts = [](QMenu *menu) {
        QStringList shown;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                shown << a->text();
        return shown;
    };
    // A click on the rows, away from the header.
    QTest::mouseClick(list->grid()->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QPointer<QMenu> menu = center->commandBar()->popupMenu();
    ASSERT_TRUE(menu);
    const QStringList rowMenu = shownTexts(menu);
    ASSERT_GE(rowMenu.size(), 5);
    // The window's own commands come first and the grid's print and exports last.
    EXPECT_EQ(rowMenu.mid(0, 2), (QStringList{"&Nạp", "&Lưu"}));
    EXPECT_EQ(rowMenu.mid(rowMenu.size() - 3), (QStringList{"&In bảng", "Xuất &Excel (.xlsx)…", "Xuất CS&V…"}));
    EXPECT_EQ(center->gridMenu().grid(), list->grid());
    menu->close();

    QHeaderView *header = list->grid()->horizontalHeader();
    // The first section's position plus 5 falls inside the first column, which the grid menu
    // remembers as column 1.
    emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(0) + 5, 5));
    menu = center->commandBar()->popupMenu();
    ASSERT_TRUE(menu);
    const QStringList gridMenu = shownTexts(menu);
    EXPECT_FALSE(gridMenu.contains("&Lưu"));
    for (const QString &text : QStringList{"&In bảng", "Xuất &Excel (.xlsx)…", "Xuất CS&V…"})
        EXPECT_TRUE(gridMenu.contains(text)) << text.toStdString();
    EXPECT_EQ(center->gridMenu().column(), 1);
    menu->close();
}

TEST_F(ShellTest, ListWindowBandLivesWhileTheWindowIsOpen)
{
    auto *list = new RecordingList;
    center->showChild(list, "Danh sách");
    const QString band = CommandCenter::bandKey(list, "hslist");
    QAction *mychild = center->commandBar()->tool("mychild");
    EXPECT_TRUE(mychild->isVisible());
    // The mychild menu holds one action per tool of the window's band.
    EXPECT_EQ(mychild->menu()->actions().size(), center->commandBar()->bandTools(band).size());
    EXPECT_EQ(center->windowList(), QList<QWidget *>{list});

    host->mdi->activeSubWindow()->close();
    // The closed sub-window is deleted later, so posted deferred deletes are processed before the
    // band's removal is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(center->commandBar()->hasBand(band));
    EXPECT_FALSE(center->commandBar()->hasTool(band + "_doc"));
    EXPECT_FALSE(mychild->isVisible());
    EXPECT_TRUE(center->windowList().isEmpty());
    EXPECT_EQ(logLines().last(), "Danh sách -> Đóng cửa sổ");
}

TEST_F(ShellTest, ListWindowShortcutRunsItsCommandFromTheGrid)
{
    auto *list = new RecordingList;
    center->showChild(list, "Danh sách");
    // The frame must be the active window for the shortcut to reach the grid.
    QApplication::setActiveWindow(&host->frame);
    list->grid()->setFocus();
    QTest::keyClick(list->grid(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(list->ran, QStringList{"save"});
    EXPECT_EQ(logLines().last(), "Danh sách -> Lưu");
}

TEST_F(ShellTest, GridContextMenuOfAListWindowRemembersItsGrid)
{
    auto *list = new RecordingList;
    center->showChild(list, "Danh sách");
    list->grid()->addColumn("A");
    // The grid's gridMenu signal for column 1 makes the center remember the grid, rights 15 and
    // the window's class name.
    emit list->grid()->gridMenu(1);
    EXPECT_EQ(center->gridMenu().grid(), list->grid());
    EXPECT_EQ(center->gridMenu().rights(), 15);
    EXPECT_EQ(center->gridMenu().windowName(), "RecordingList");
}

} // namespace qlts::test
