/*
 * A dialog that edits one person's rights for each menu function. CheckUser remembers the staff
 * code, shows the person's name and account and calls load, which lays out an outline grid: one
 * row per menu function that carries rights, followed by one indented row for each right bit that
 * function allows, keyed by the right's prefix plus the function key. The indent RightIndent is
 * the only thing that tells right rows from function rows, and m_filling stops cellChanged from
 * reacting to marks the code writes itself. save adds up the marked bits of each function, stores
 * them and emits Phamvi with the person's stored AccountRight.
 */
#include "sysRights.h"

#include <QScrollBar>

#include "RightsStore.h"

#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Session.h"
#include "shell/ButtonLog.h"
#include "shell/MenuFile.h"
#include "shell/Rights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace qlts {

// Prefixes are distinct, so save can tell from a row key alone which right a row stands for.
const sysRights::Right sysRights::rightsTable[3] = {
    {RightEdit, "|n", "Cập nhật thông tin"},
    {RightDelete, "|d", "Xóa thông tin"},
    {RightPrint, "|p", "In thông tin"},
};

namespace {

// The indent both load and isRightRow use to mark a right row; the two stay consistent because
// both read this constant.
constexpr int RightIndent = 16;

Database &db()
{
    // Dereferences the session's database; the dialog assumes a session with an open database.
    return *Session::current().db;
}

// Removes only the first '&': "&Danh mục" becomes "Danh mục", and "A&&B" becomes "A&B".
QString withoutFirstAmpersand(QString caption)
{
    const int amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        caption.remove(amp, 1);
    return caption;
}

} // namespace

sysRights::sysRights(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Phân quyền truy cập"));
    // Widgets exist from construction, so CheckUser can be called before the dialog is shown.
    build();
}

void sysRights::build()
{
    auto *layout = new QGridLayout(this);
    m_name = new QLabel;
    m_account = new QLineEdit;
    // The account is shown for reference only; it is changed in the user list.
    m_account->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Họ và tên:")), 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Tài khoản:")), 1, 0);
    layout->addWidget(m_account, 1, 1);

    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("grdRights"));
    m_grid->setOutlineMode(true);
    m_grid->setEditable(true);
    m_grid->setAllowUserAddRows(false);
    layout->addWidget(m_grid, 2, 0, 1, 2);
    connect(m_grid, &zxSheet::cellChanged, this, &sysRights::cellChanged);

    auto *all = new QPushButton(QStringLiteral("Chọn tất"));
    auto *none = new QPushButton(QStringLiteral("Xóa tất"));
    m_save = new QPushButton(QStringLiteral("&Lưu"));
    auto *close = new QPushButton(QStringLiteral("X&ong"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    layout->addLayout(buttons, 3, 0, 1, 2);
    logButtonClicks(this, {all, none, m_save, close});
    connect(all, &QPushButton::clicked, this, &sysRights::selectAll);
    connect(none, &QPushButton::clicked, this, &sysRights::clearAll);
    connect(m_save, &QPushButton::clicked, this, &sysRights::save);
    // Closing does not save: marks not saved with "&Lưu" are dropped on the next CheckUser.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(460, 560);
}

void sysRights::CheckUser(const QString &staffCode)
{
    m_code = staffCode;
    auto holder = rightsHolder(db(), staffCode);
    // A failed read is reported, then the labels are cleared and the grid is still filled, with no
    // marks.
    if (!holder)
        showReadError(holder.error());
    m_name->setText(holder ? holder->name : QString());
    m_account->setText(holder ? holder->account : QString());
    load();
}

void sysRights::load()
{
    // Set for the whole fill so that cellChanged ignores the marks written here.
    m_filling = true;
    zxSheet &g = *m_grid;
    g.setRedraw(false);
    g.clear(true);
    // The functions take what the dialog leaves beside the ticks (the grid itself may not be laid
    // out yet when the dialog has not been shown).
    const int functionWidth = qMax(240, width() - 55 - 2 * g.verticalScrollBar()->sizeHint().width() - 40);
    g.addColumn(QStringLiteral("menu"), QStringLiteral("Chức năng"), 5, SheetAlign::Left, -1, functionWidth, true, 0, {}, 102,
                SheetType::ReadOnlyText);
    g.addColumn(QStringLiteral("value"), QStringLiteral("Quyền"), 5, SheetAlign::Center, -1, 55, true, 0, {}, 102,
                SheetType::Check);

    // The person's stored rights, by function key.
    auto read = storedRights(db(), m_code);
    if (!read)
        showReadError(read.error());
    // A failed read leaves the map empty, so every right shows unmarked.
    const QHash<QString, int> stored = read ? read.value() : QHash<QString, int>();

    const QFont functionFont(QStringLiteral("Arial"), 9);
    QFont rightFont(QStringLiteral("Times New Roman"), 10);
    rightFont.setItalic(true);
    const MenuFile menu = MenuFile::forProgram(Session::current().programFolder);
    for (const MenuFile::Entry &e : menu.entries()) {
        // Skips separators, hidden entries and entries whose rights are absent or below RightEdit.
        if (e.caption == QLatin1String("-") || e.hidden || e.rights.value_or(0) < RightEdit)
            continue;
        // The stored bit sum for this function, 0 when the person has no row for it.
        const int quyen = stored.value(e.key, 0);
        const int functionRow = g.addRow(-1, e.key);
        g.setCellText(functionRow, 1, withoutFirstAmpersand(e.caption));
        g.setCellFont(functionRow, 1, functionFont);
        bool allGranted = true;
        for (const Right &r : rightsTable) {
            // e.rights is present here: entries without it were skipped above. Rights the function
            // does not allow get no row.
            if (!(*e.rights & r.bit))
                continue;
            const bool granted = quyen & r.bit;
            // The function row is ticked only when all its applicable rights are granted; a
            // function with none of the table's bits has no right rows and is ticked.
            allGranted = allGranted && granted;
            // Row key is the right's prefix followed by the function key, which save reads back.
            const int row = g.addRow(-1, QLatin1String(r.prefix) + e.key);
            g.setCellText(row, 1, QString::fromUtf8(r.text));
            g.setCellFont(row, 1, rightFont);
            g.setCellIndent(row, 1, RightIndent);
            g.setCellText(row, 2, granted ? QStringLiteral("1") : QStringLiteral("0"));
        }
        g.setCellText(functionRow, 2, allGranted ? QStringLiteral("1") : QStringLiteral("0"));
    }
    g.setRedraw(true);
    m_filling = false;
}

bool sysRights::isRightRow(int row) const
{
    // Function rows have no indent, so this separates the two kinds of row.
    return m_grid->cellIndent(row, 1) == RightIndent;
}

// Marking a function marks all its rights; unmarking clears them.
void sysRights::cellChanged(int row, int col)
{
    // Reacts only to user changes in the mark column of a function row.
    if (m_filling || col != 2 || isRightRow(row))
        return;
    // Anything other than "1" counts as unmarked.
    const QString mark = m_grid->cellText(row, 2) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    m_filling = true;
    // Walks the right rows directly below and stops at the next function row or the grid's end.
    for (int r = row + 1; r <= m_grid->rows() && isRightRow(r); ++r)
        m_grid->setCellText(r, 2, mark);
    m_filling = false;
}

// Marks right rows only; function rows keep their tick.
void sysRights::selectAll()
{
    m_filling = true;
    for (int r = 1; r <= m_grid->rows(); ++r) {
        if (isRightRow(r))
            m_grid->setCellText(r, 2, QStringLiteral("1"));
    }
    m_filling = false;
}

// Clears the mark of every row, function rows included.
void sysRights::clearAll()
{
    m_filling = true;
    for (int r = 1; r <= m_grid->rows(); ++r)
        m_grid->setCellText(r, 2, QStringLiteral("0"));
    m_filling = false;
}

bool sysRights::save()
{
    // Only an administrator session may save; others get an error and nothing is written.
    if (!Session::current().isAdmin) {
        showError(noRightsMessage());
        return false;
    }
    m_grid->endEdit();
    // The rows to store: the sum of the marked rights of each function.
    QList<QPair<QString, int>> rows;
    for (int r = 1; r <= m_grid->rows(); ++r) {
        if (isRightRow(r))
            continue;
        int sum = 0;
        // Sums the bits of the marked right rows under function r: with edit and print marked the
        // sum is RightEdit + RightPrint.
        for (int c = r + 1; c <= m_grid->rows() && isRightRow(c); ++c) {
            if (m_grid->cellText(c, 2) != QLatin1String("1"))
                continue;
            for (const Right &right : rightsTable) {
                if (m_grid->rowKey(c).startsWith(QLatin1String(right.prefix)))
                    sum += right.bit;
            }
        }
        // Functions with nothing marked are left out of the rows to store.
        if (sum > 0)
            rows.append({m_grid->rowKey(r), sum});
    }
    // The person's AccountRight is the user list's to set: saving the rights hands on the stored
    // value unchanged.
    auto holder = rightsHolder(db(), m_code);
    if (!holder) {
        showReadError(holder.error());
        return false;
    }
    // The value comes from the stored record, not the grid, so a save here never changes the
    // level.
    const int value = holder->accountRight;
    const Status s = saveRights(db(), m_code, rows);
    if (!s) {
        showError(s.error().line(QStringLiteral("dbquery")));
        return false;
    }
    // any is true when at least one function had a marked right.
    emit Phamvi(value, !rows.isEmpty());
    return true;
}

sysRights::~sysRights()
{
    // Detaches the grid from the window before the dialog and its children are destroyed.
    m_grid->detachFromWindow();
}

} // namespace qlts
