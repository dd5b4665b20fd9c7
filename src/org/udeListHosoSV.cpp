/*
 * Student list window that works one of two ways, fixed by the session's tree mode when it is
 * built. Under a class tree (year or credit), it lists one class read-only from the training
 * database. Otherwise it is the editable list of the training tree and reads the students of a
 * unit. The commands follow the same choice. It refuses birth-date text that is neither a date nor
 * a year, and gives new rows their dictionary defaults.
 */
#include "udeListHosoSV.h"

#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HelperService.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"

#include <QTimer>

namespace qlts {

namespace {

// The commands of every mode, then those of the training tree's editable list.
QList<ListWindow::Command> commandsFor(bool editableList)
{
    // One command a line.
    // clang-format off
    QList<ListWindow::Command> table = {
        {.word = QStringLiteral("refresh"), .caption = QStringLiteral("Đọc lại dữ liệu"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("capphat"), .caption = QStringLiteral("Cấp phát Vật tư - thiết bị"), .icon = 17, .mask = RightEdit},
        {.word = QStringLiteral("thu"), .caption = QStringLiteral("Thu hồi Vật tư - thiết bị"), .icon = 15, .mask = RightEdit, .separatorAfter = true},
    };
    // The edit commands exist only in the training tree's list, never under a class tree.
    if (editableList)
        table += {
            {.word = QStringLiteral("new"), .caption = QStringLiteral("Thêm hồ sơ mới"), .icon = 19, .mask = RightEdit, .keyCode = 'N', .modifier = ListWindow::CtrlKey},
            {.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa hồ sơ"), .icon = 47, .mask = RightDelete},
            {.word = QStringLiteral("save"), .caption = QStringLiteral("Lưu danh sách hồ sơ"), .icon = 49, .mask = RightEdit, .separatorAfter = true, .keyCode = 'S', .modifier = ListWindow::CtrlKey},
            {.word = QStringLiteral("sort"), .caption = QStringLiteral("Sắp xếp thứ tự họ tên theo bảng chữ cái"), .icon = 105, .mask = RightEdit},
            {.word = QStringLiteral("excel"), .caption = QStringLiteral("Cập nhật dữ liệu từ Windows Clipboard"), .icon = 87, .mask = RightEdit},
            {.word = QStringLiteral("xlsin"), .caption = QStringLiteral("Nhập từ Excel…"), .icon = 87, .mask = RightEdit},
        };
    // clang-format on
    return table;
}

QString chooseTreeMessage(TreeMode mode)
{
    // Any mode other than the two class trees asks for the training tree.
    switch (mode) {
    case TreeMode::YearClass:
        return QStringLiteral("Chọn cây tổ chức <<Đào tạo Niên chế>>");
    case TreeMode::CreditClass:
        return QStringLiteral("Chọn cây tổ chức <<Đào tạo Tín chỉ>>");
    default:
        return QStringLiteral("Chọn cây tổ chức <<Hệ thống tổ chức đào tạo>>");
    }
}

} // namespace

udeListHosoSV::udeListHosoSV(QWidget *parent)
    : PeopleList(PeopleKind::Students, QStringLiteral("zxlist"), QStringLiteral("hososv"),
                 QStringLiteral("&Sinh viên - Học sinh"), parent)
{
    setObjectName(QStringLiteral("udeListHosoSV"));
    setWindowTitle(QStringLiteral("Danh sách sinh viên"));
    // The localities window finds the student list by this tag to refill its locality list.
    setProperty("tag", QStringLiteral("LISTSV"));
    // The dispatch makes the node's tree current before it opens the list.
    if (isClassTree(Session::current().treeMode))
        m_mode = Session::current().treeMode;
    // The command set is fixed here and does not change when the mode changes later.
    setupCommands(commandsFor(!isClassTree(m_mode)));
    buildGrid(
        [](zxSheet &g) {
            g.addColumn(QStringLiteral("~tt"), QStringLiteral("TT"), 5, SheetAlign::Right, -1, 30, true, 0, {}, 102,
                        SheetType::ReadOnlyText);
            g.addColumn(QStringLiteral("MaHS"), QStringLiteral("Mã"), 5, SheetAlign::Left, -1, 80, true, 0, {}, 102,
                        SheetType::Text, 0, true, QStringLiteral("202"));
        },
        {QStringLiteral("MAHS")});
    zxSheet *g = grid();
    // A direct connection, so newText is set before the grid takes the text.
    connect(g, &zxSheet::validateText, this, &udeListHosoSV::checkBirthDate, Qt::DirectConnection);
    // The code column stays where it is: the list and its imports find the code there.
    connect(
        g, &zxSheet::beforeColumnMove, this, [](int col, bool &cancel) { cancel = col == FirstDataColumn; },
        Qt::DirectConnection);
}

void udeListHosoSV::setBoPhan(const QString &value)
{
    m_boPhan = value;
    const Session &s = Session::current();
    // A session with no tree leaves the mode as it was.
    if (s.treeMode != TreeMode::None)
        m_mode = s.treeMode;
    grid()->title = QStringLiteral("Lớp: ") + HelperService::fromDisplayText(s.nodeName);
    reload();
}

void udeListHosoSV::load()
{
    zxSheet *g = grid();
    // The list reads only while its own tree is the current one, and the training tree's list only
    // from that tree.
    const TreeMode current = Session::current().treeMode;
    // A list built under the credit tree, read while the session shows another tree, is cleared
    // with a message. So is a list whose mode is neither a class tree nor the training tree.
    if (current != m_mode || (!isClassTree(m_mode) && m_mode != TreeMode::Training)) {
        g->clear();
        showError(chooseTreeMessage(m_mode));
        return;
    }
    if (isClassTree(m_mode)) {
        g->setEditable(false);
        loadClass(m_mode == TreeMode::CreditClass);
        return;
    }
    // Editing and copying follow the user's rights.
    g->setEditable(rights() & RightEdit);
    g->setEnableCopy(rights() & RightPrint);
    auto read = readStudents(*Session::current().db, m_boPhan);
    if (!read) {
        showReadError(read.error());
        return;
    }
    fillRows(read.value(), 1);
}

void udeListHosoSV::loadClass(bool creditBased)
{
    PeopleRows students; // without the training database the list is empty
    auto db = trainingDatabase(creditBased);
    // On an error, the message shows and the list is emptied. When there is no training database,
    // the list is empty and no message is shown.
    if (!db) {
        showReadError(db.error());
    } else if (db.value()) {
        auto read = readClassStudents(*db.value(), m_boPhan);
        if (read)
            students = std::move(read.value());
        else
            showReadError(read.error(), trainingReadOperation(creditBased));
    }
    // Filled even when empty, so the rows of an earlier class go.
    fillRows(students, 1);
}

QVariantMap udeListHosoSV::insertDefaults()
{
    auto defaults = studentDefaults(*Session::current().db);
    if (!defaults) {
        showReadError(defaults.error());
        // On an error, a new row starts without defaults.
        return {};
    }
    return defaults.value();
}

void udeListHosoSV::checkBirthDate(int row, int col, const QString &text, QString &newText)
{
    // Only the birth-date column is checked.
    if (grid()->columnKey(col).compare(QLatin1String("NGAYSINH"), Qt::CaseInsensitive) != 0)
        return;
    const QString typed = text.trimmed();
    bool isYear = false;
    // A whole number is taken as a year. For example, "1990" passes, a text parseDate accepts
    // passes, and "abc" is refused.
    typed.toInt(&isYear);
    if (typed.isEmpty() || isYear || parseDate(typed).isValid())
        return;
    // The cell keeps what it held; the message waits until the editor has closed.
    newText = grid()->cellText(row, col);
    QTimer::singleShot(0, this, [] { showError(QStringLiteral("Dữ liẹu phải là Ngày hoặc Năm")); });
}

QString udeListHosoSV::closeLogText(bool saved) const
{
    return saved ? QStringLiteral("Đóng cửa sổ -> Lưu thông tin") : QStringLiteral("Đóng cửa sổ - Không lưu thông tin");
}

QString udeListHosoSV::duplicateMessage(int row) const
{
    // The message names the row number rather than the code.
    return QStringLiteral("Trùng mã sinh viên tại dòng số:  ") + QString::number(row);
}

} // namespace qlts
