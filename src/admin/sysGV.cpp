/*
 * Lists staff with their login name, password and level in a grid, and writes changed rows back
 * one at a time. load reads the users of one unit (session tree mode Staff) or of everyone, fills
 * the rows and records each record's version in m_versions. save sends each changed row with the
 * version it was read at, and on success advances that version so a later save of the same row
 * matches. The rights dialog is created on first use, shown through m_runRights, and reports back
 * through Phamvi, which writes into the grid's current row.
 */
#include "sysGV.h"

#include "UserStore.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "platform/TreeMode.h"
#include "sysRights.h"

namespace qlts {

namespace {

// Display mask for a stored password; save also compares typed text against it, so the mask itself
// is never sent as a new password.
const QString kHiddenPassword = QStringLiteral("*****");
// Levels up to 9 carry no meaning of their own: they are stored as 0.
constexpr int kLowestLevel = 10;

// The two lists are built once; each call only picks one by the session's login name.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const ListWindow::Command read{.word = QStringLiteral("refresh"), .caption = QStringLiteral("Đọc dữ liệu"), .icon = 3};
    static const ListWindow::Command save{.word = QStringLiteral("save"), .caption = QStringLiteral("Lưu danh sách hồ sơ"), .icon = 2, .mask = RightEdit};
    static const ListWindow::Command rights{.word = QStringLiteral("sysaccount"), .caption = QStringLiteral("Quyền cập nhật"), .icon = 62};
    // clang-format on
    // "init" has no tool: DoToolBar answers it. The rights tool is the administrator's login alone.
    static const QList<ListWindow::Command> forAdmin{read, save, rights};
    static const QList<ListWindow::Command> forOthers{read, save};
    // compare returns 0 on a case-insensitive match, so "admin" or "Admin" also gets the rights
    // tool.
    return Session::current().user.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0 ? forAdmin : forOthers;
}

// clang-format off
const ColumnSpec Columns[] = {
    {.key = "~tt", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Right, .width = 30, .back = 15329760},
    {.key = "MaHS", .caption = "Mã", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 70},
    {.key = "Hoten", .caption = "Họ và Tên", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 150},
    {.key = "cv", .caption = "Chức vụ", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 90},
    {.key = "taikhoan", .caption = "Tài khoản", .type = SheetType::Text, .align = SheetAlign::Left, .width = 90, .maxLength = 12},
    {.key = "matkhau", .caption = "Mật khẩu", .type = SheetType::Text, .align = SheetAlign::Center, .width = 90, .maxLength = 12},
    {.key = "tc", .caption = "Phân quyền", .type = SheetType::Check, .align = SheetAlign::Center, .width = 40},
    {.key = "Loai", .caption = "Phạm vi quản lý", .type = SheetType::ReadOnlyText, .align = SheetAlign::Left, .width = 100},
};
// clang-format on

} // namespace

// m_runRights defaults to a modal exec of the rights dialog; setRightsRunner can replace it.
sysGV::sysGV(QWidget *parent)
    : ListWindow(QStringLiteral("sys_user"), QStringLiteral("sysgv"), QStringLiteral("Quản trị hệ thống"), parent),
      m_runRights([](sysRights &w) { w.exec(); })
{
    setObjectName(QStringLiteral("sysGV"));
    setWindowTitle(QStringLiteral("Quản trị người dùng"));
    setupCommands(commandTable());
    ListGridSetup setup;
    setup.listWord = QStringLiteral("sysgv");
    setup.layoutWord = QStringLiteral("sysgv");
    setup.windowName = objectName();
    setup.rights = rights();
    // The specs are added in the same order as the Column enum (ColOrdinal = 1 through ColScope =
    // 8), so the enum values address these eight columns.
    setup.columns = [](zxSheet &g) { addColumns(g, Columns); };
    setupListGrid(*grid(), setup);
    // A direct connection lets the handler change newText before the grid stores the text.
    connect(
        grid(), &zxSheet::validateText, this,
        [](int, int col, const QString &text, QString &newText) {
            // Only the account column is rewritten: typing "nva" stores "NVA".
            if (col == ColAccount)
                newText = text.toUpper();
        },
        Qt::DirectConnection);
    // Every row removal is cancelled: the user list never loses a person through the grid.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

void sysGV::load()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    const Session &s = Session::current();
    const bool oneUnit = s.treeMode == TreeMode::Staff;
    // An empty node ID is passed when not in Staff mode, asking for all users.
    auto users = listUsers(*db.value(), oneUnit ? s.nodeId : QString());
    if (!succeeded(users, QStringLiteral("dootoolbar")))
        return;
    zxSheet &g = *grid();
    g.title = oneUnit ? s.nodeName : QStringLiteral("Tất cả");
    Progress progress(int(users->size()), QStringLiteral("Danh sách"));
    // Redraw stays off while rows are added and is turned back on after the loop.
    g.setRedraw(false);
    g.clear();
    // Versions are cleared with the grid so that m_versions holds only the records now shown.
    m_versions.clear();
    for (const UserRow &u : users.value()) {
        // Row key is the staff code and row data the record ID; save, createDefaultAccounts and
        // openRights read them back.
        const int r = g.addRow(-1, u.code, u.id);
        m_versions.insert(u.id, u.version);
        g.setCellText(r, ColCode, u.code);
        g.setCellText(r, ColName, u.name);
        g.setCellText(r, ColPosition, u.position);
        g.setCellText(r, ColAccount, u.account);
        showStored(r, u.hasPassword);
        // The level goes into cell data only when positive; otherwise the cell keeps the value
        // left by clear.
        if (u.accountRight > 0)
            g.setCellData(r, ColRights, u.accountRight);
        // The tick text is kept apart from the level: a person may have rights rows with no level,
        // or the reverse.
        if (u.hasRights)
            g.setCellText(r, ColRights, QStringLiteral("1"));
        // Filling cells marks the row changed; clearing the mark makes a freshly read list report
        // no unsaved changes.
        g.setRowChanged(r, false);
    }
    g.setRedraw(true);
}

// The password cell holds only what the user types; a stored password shows as "*****".
void sysGV::showStored(int row, bool hasPassword)
{
    zxSheet &g = *grid();
    g.setCellText(row, ColPassword, QString());
    g.setCellDisplayText(row, ColPassword, hasPassword ? kHiddenPassword : QString());
}

bool sysGV::hasUnsavedChanges() const
{
    // Grid rows run from 1 to rows().
    for (int r = 1; r <= grid()->rows(); ++r) {
        if (grid()->rowChanged(r))
            return true;
    }
    return false;
}

void sysGV::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("refresh")) {
        // The list is read again only when settleChanges returns true.
        if (settleChanges())
            load();
    } else if (command == QLatin1String("save")) {
        save();
    } else if (command == QLatin1String("init")) {
        // Only fills grid cells; nothing reaches the database until "save".
        createDefaultAccounts();
    } else if (command == QLatin1String("sysaccount")) {
        openRights();
    }
}

// Row by row, as the user reads the list: a login name another person has stops the save at its
// row (the rows above it are written) with the cursor in that cell.
void sysGV::save()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    zxSheet &g = *grid();
    // Ends any open edit first so text still in an editor is in the cell before it is read.
    g.endEdit();
    Progress progress(g.rows(), QStringLiteral("Lưu danh sách"));
    QStringList changedElsewhere;
    for (int r = 1; r <= g.rows(); ++r) {
        progress.step(QStringLiteral("Lưu danh sách"));
        if (!g.rowChanged(r))
            continue;
        AccountChange change;
        change.id = g.rowData(r);
        change.version = m_versions.value(change.id);
        // Trimmed and upper-cased: " gv01 " is stored as "GV01".
        change.account = g.cellText(r, ColAccount).trimmed().toUpper();
        const QString typed = g.cellText(r, ColPassword);
        // An empty cell or the mask leaves newPassword unset, so the stored password is kept.
        if (!typed.isEmpty() && typed != kHiddenPassword)
            change.newPassword = typed;
        const qint64 level = g.cellData(r, ColRights);
        // Levels below kLowestLevel go out as 0: a cell level of 5 saves 0, a level of 12 saves
        // 12.
        change.accountRight = level >= kLowestLevel ? int(level) : 0;
        auto written = saveAccount(*db.value(), change);
        // A failed write stops the loop: rows above are already written, this row and those below
        // stay marked changed.
        if (!written) {
            showError(written.error().line(QStringLiteral("dootoolbar")));
            return;
        }
        // A duplicate login stops the save here and opens the account cell's editor so the name
        // can be changed at once.
        if (written.value() == AccountWrite::Duplicate) {
            showError(QStringLiteral("Tài khoản '") + change.account + QStringLiteral("' đã có người sử dụng"));
            g.selectCell(r, ColAccount);
            g.setCellEditing(r, ColAccount);
            return;
        }
        // A row changed by someone else since it was read is skipped, stays marked changed and is
        // listed for the question below.
        if (written.value() == AccountWrite::ChangedElsewhere) {
            changedElsewhere << g.cellText(r, ColCode) + QStringLiteral(" - ") + g.cellText(r, ColName);
            continue;
        }
        // Advances the remembered version by one so that a second save of this row sends the
        // version that follows this write.
        ++m_versions[change.id];
        g.setCellText(r, ColAccount, change.account);
        // An emptied account also clears the password display and the level in the grid.
        if (change.account.isEmpty()) {
            showStored(r, false);
            g.setCellData(r, ColRights, 0);
        } else if (change.newPassword) {
            showStored(r, !change.newPassword->isEmpty());
        }
        g.setRowChanged(r, false);
    }
    // The list is read again only if the user accepts; with no rows changed elsewhere the list
    // passed is empty.
    if (askToReadChangedRowsAgain(changedElsewhere))
        load();
}

// Rows that already have an account are skipped. For a row keyed "gv01" the account and password
// both become "GV01" and the rights tick is set; the row is marked changed for the next save.
void sysGV::createDefaultAccounts()
{
    zxSheet &g = *grid();
    for (int r = 1; r <= g.rows(); ++r) {
        if (!g.cellText(r, ColAccount).trimmed().isEmpty())
            continue;
        const QString code = g.rowKey(r).toUpper();
        g.setCellText(r, ColAccount, code);
        g.setCellText(r, ColPassword, code);
        g.setCellText(r, ColRights, QStringLiteral("1"));
        g.setRowChanged(r, true);
    }
}

void sysGV::openRights()
{
    // Does nothing when no grid row is current.
    const int r = grid()->row();
    if (r < 1 || r > grid()->rows())
        return;
    // m_myRights is a QPointer: the dialog is made once with this window as parent and reused, and
    // made again if it has been destroyed.
    if (!m_myRights) {
        m_myRights = new sysRights(this);
        connect(m_myRights, &sysRights::Phamvi, this, &sysGV::Phamvi);
    }
    // The staff code from the row key tells the dialog whose rights to read before it is shown.
    m_myRights->CheckUser(grid()->rowKey(r));
    m_runRights(*m_myRights);
}

// The rights window saved: its level and whether the person has any rights row.
void sysGV::Phamvi(int value, bool any)
{
    // Writes into the row current when the signal arrives, which is the row openRights used as
    // long as the current row has not moved.
    const int r = grid()->row();
    if (r < 1 || r > grid()->rows())
        return;
    grid()->setCellData(r, ColRights, value);
    // The level goes into cell data and the tick text is "1" when any rights row was stored, empty
    // otherwise.
    grid()->setCellText(r, ColRights, any ? QStringLiteral("1") : QString());
}

} // namespace qlts
