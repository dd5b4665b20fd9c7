/*
 * Shows the columns of another grid as rows of its own grid, so the user can choose which columns
 * are visible and rename their captions. setCustomgrid fills one row per column: its position, its
 * caption (tagged with the column key) and a check cell for visibility. Editing any cell sets
 * m_edited. Each button press first writes every caption to the config store under m_prefix plus
 * the column key, then runs that button's action and closes. m_prefix is built from vFName inside
 * setCustomgrid, so vFName must be set before that call.
 */
#include "SheetOption.h"

#include "zxModSheet.h"
#include "zxSheet.h"

#include "data/ConfigStore.h"
#include "platform/Access.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qlts {

namespace {

const QString ReadAgain = QStringLiteral("Cần đọc lại dữ liệu trên lưới để xem kết quả");

} // namespace

SheetOption::SheetOption(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tùy chọn hiển thị danh sách"));
    setObjectName(QStringLiteral("SheetOption"));
    resize(420, 460);
    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("grdOption"));
    // Any edit marks the captions to be stored on the next button press; setCustomgrid clears the
    // mark after it fills the rows.
    connect(m_grid, &zxSheet::afterEdit, this, [this] { m_edited = true; });

    struct Spec {
        Button which;
        QString caption;
        QString tip;
    };
    // Buttons are laid out in this array's order. Close has no caption or tooltip and shows only
    // the standard close icon.
    const Spec specs[] = {
        {Apply, QStringLiteral("Xác lập"), QStringLiteral("Xác lập chế độ hiển thị")},
        {ShowAll, QStringLiteral("Tất cả"), QStringLiteral("Hiển thị tất cả các cột")},
        {Fit, QStringLiteral("Vừa rộng"), QStringLiteral("Xác lập độ rộng các cột cho vừa với dữ liệu")},
        {Close, QString(), QString()},
        {Reset, QStringLiteral("Reset"), QStringLiteral("Lưu lại tên tiêu đề cột")},
    };
    auto *buttons = new QHBoxLayout;
    for (const Spec &s : specs) {
        auto *b = new QPushButton(s.caption, this);
        b->setToolTip(s.tip);
        if (s.which == Close)
            b->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        // Each lambda captures its own Button value, so one press() handles all five buttons.
        connect(b, &QPushButton::clicked, this, [this, which = s.which] { press(which); });
        buttons->addWidget(b);
        // m_buttons is indexed by the enum value; its five slots match the five entries here.
        m_buttons[s.which] = b;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void SheetOption::setCustomgrid(zxSheet *grid)
{
    m_custom = grid;
    // Redraw stays off while columns and rows are rebuilt and is turned back on once all rows are
    // in.
    m_grid->setRedraw(false);
    m_grid->setEditable(true);
    m_grid->clear(true);
    m_grid->addColumn(QStringLiteral("tt"), QStringLiteral("TT"), 2, SheetAlign::Left, -1, 40, true, 0, {}, 102,
                      SheetType::ReadOnlyText);
    m_grid->addColumn(QStringLiteral("cot"), QStringLiteral("Tên cột dữ liệu"), 2, SheetAlign::Left, -1, 250);
    m_grid->addColumn(QStringLiteral("vis"), QStringLiteral("Hiển thị"), 2, SheetAlign::Left, -1, 70, true, 0, {}, 102,
                      SheetType::Check);
    m_grid->setHeaderHeight(32);
    // Caption overrides stored under this dialog's own object name are applied to the chooser's
    // headers before the refresh.
    applyCaptionOverrides(objectName(), *m_grid);
    m_grid->refresh();
    // With a null grid the list stays empty and m_prefix keeps its previous value.
    if (grid) {
        for (int c = 1; c <= grid->columns(); ++c) {
            const QString key = grid->columnKey(c);
            // The row key is the column key; applyVisibility reads it back through rowKey, and the
            // tag on column 2 holds the same key for storeCaptions and removeOverrides.
            const int row = m_grid->addRow(-1, key);
            m_grid->setCellText(row, 1, QString::number(c));
            m_grid->setCellText(row, 2, grid->columnHeader(key));
            m_grid->setCellTag(row, 2, key);
            // A visible column gets "1" and a hidden one gets empty text; applyVisibility then
            // compares the cell value with 1.
            m_grid->setCellText(row, 3, grid->columnVisible(key) ? QStringLiteral("1") : QString());
        }
        // Example: vFName "frmA" and grid name "grdList" give the prefix "ingridfrmAgrdList", so
        // the caption of column key "ma" is stored as "ingridfrmAgrdListma".
        m_prefix = QStringLiteral("ingrid") + vFName + grid->objectName();
    }
    m_grid->setRedraw(true);
    // Reset so that the rows just filled are not taken for edits by the user.
    m_edited = false;
}

void SheetOption::press(Button which)
{
    // A failed write keeps the dialog open with the user's edits, so nothing typed is lost.
    if (m_edited && !storeCaptions())
        return;
    switch (which) {
    case Apply:
        applyVisibility();
        break;
    case ShowAll:
        showAll();
        break;
    case Fit:
        if (m_custom)
            fitColumns(*m_custom);
        break;
    case Reset:
        if (!removeOverrides())
            return;
        break;
    case Close:
        break;
    }
    // Close rejects the dialog and every other button accepts it. Captions are still stored first
    // when something was edited.
    done(which == Close ? QDialog::Rejected : QDialog::Accepted);
}

bool SheetOption::storeCaptions()
{
    // Stops at the first failed write. Rows written before it stay written.
    for (int r = 1; r <= m_grid->rows(); ++r) {
        if (!succeeded(configSet(m_prefix + m_grid->cellTag(r, 2), m_grid->cellText(r, 2)),
                       QStringLiteral("configSet")))
            return false;
    }
    showInfo(ReadAgain);
    m_edited = false;
    return true;
}

void SheetOption::applyVisibility()
{
    if (!m_custom)
        return;
    m_custom->setRedraw(false);
    for (int r = 1; r <= m_grid->rows(); ++r)
        m_custom->setColumnVisible(m_grid->rowKey(r), m_grid->cellValue(r, 3) == 1);
    m_custom->setRedraw(true);
}

void SheetOption::showAll()
{
    if (!m_custom)
        return;
    m_custom->setRedraw(false);
    // Every column of the list's grid is made visible, but the chooser's own check cells are left
    // as they are.
    for (int c = 1; c <= m_custom->columns(); ++c)
        m_custom->setColumnVisible(c, true);
    m_custom->setRedraw(true);
}

bool SheetOption::removeOverrides()
{
    for (int r = 1; r <= m_grid->rows(); ++r) {
        // Deletes the stored caption of each listed column and stops at the first failure, which
        // keeps the dialog open through press().
        if (!succeeded(configRemove(m_prefix + m_grid->cellTag(r, 2)), QStringLiteral("configRemove")))
            return false;
    }
    showInfo(ReadAgain);
    return true;
}

SheetOption::~SheetOption()
{
    m_grid->detachFromWindow();
}

} // namespace qlts
