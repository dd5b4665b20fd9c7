/*
 * The shared base of the catalogue dialogs. The constructor stacks a zxSheet over a stretching row
 * of buttons, and the grid's duplicateValue signal goes to the virtual duplicateCode. addButton
 * wraps each action so that a click writes its activity-log line before the action runs. The "ten"
 * column is kept at the grid's width less the name offset, both when the window resizes and when
 * the offset changes. m_rights holds what applyUserRights last read, and rights() gives it back.
 */
#include "CatalogueWindow.h"

#include "data/ActivityLog.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Result.h"
#include "shell/Rights.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlts {

// The dialog base hides the window after this, and the hiding would write an open editor into
// cells whose checks belong to the window already gone.
CatalogueWindow::~CatalogueWindow()
{
    m_grid->detachFromWindow();
}

void CatalogueWindow::closeEvent(QCloseEvent *event)
{
    if (m_grid->isEditing())
        m_grid->endEdit();
    QDialog::closeEvent(event);
}

CatalogueWindow::CatalogueWindow(QString menuKey, const QString &title, int nameOffset, QWidget *owner)
    : QDialog(owner), m_menuKey(std::move(menuKey)), m_nameOffset(nameOffset)
{
    setWindowTitle(title);
    setModal(false);
    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_body = new QVBoxLayout(this);
    m_body->addWidget(m_grid, 1);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    m_body->addLayout(m_buttonRow);
    connect(m_grid, &zxSheet::duplicateValue, this, &CatalogueWindow::duplicateCode);
    resize(560, 520);
}

void CatalogueWindow::addButton(const QString &word, const QString &caption, const QString &tooltip, int mask,
                                std::function<void()> action)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(word);
    b->setToolTip(tooltip);
    // Without this, the focused button could become the dialog's default, and Enter pressed in a
    // grid cell would click it.
    b->setAutoDefault(false);
    // A mask of 0 leaves the button without the rights property.
    if (mask)
        b->setProperty(ItemRightProperty, mask);
    m_buttons.insert(word, b);
    m_buttonRow->addWidget(b);
    // The log names the caption without its accelerator mark: "&Lưu" is logged as "Lưu".
    const QString plain = QString(caption).remove(QLatin1Char('&'));
    // The log line is written before the action, so it is there even when the action closes the
    // window or fails.
    connect(b, &QPushButton::clicked, this, [this, plain, action = std::move(action)] {
        writeLog(logPrefix() + QStringLiteral(" -> ") + plain);
        action();
    });
}

void CatalogueWindow::setNameOffset(int offset)
{
    m_nameOffset = offset;
    // The width is set only when a "ten" column exists (index above 0). With a grid 560 wide and
    // an offset of 200 the column gets 360; with a grid 250 wide it would get 50, which is raised
    // to 100.
    if (m_grid->columnIndex(QStringLiteral("ten")) > 0)
        m_grid->setColumnWidth(QStringLiteral("ten"), qMax(100, m_grid->width() - m_nameOffset));
}

void CatalogueWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_grid->columnIndex(QStringLiteral("ten")) > 0)
        m_grid->setColumnWidth(QStringLiteral("ten"), qMax(100, m_grid->width() - m_nameOffset));
}

void CatalogueWindow::applyUserRights()
{
    m_rights = applyRights(this, m_menuKey);
}

void CatalogueWindow::duplicateCode(int row, int col, int otherRow)
{
    Q_UNUSED(row);
    Q_UNUSED(col);
    // Only the other row's number reaches the user; the row and column of the repeated cell are
    // not used.
    showError(QStringLiteral("Trùng dữ liệu với dòng thứ ") + QString::number(otherRow));
}

void CatalogueWindow::showDatabaseError(const Error &error, const QString &operation) const
{
    showError(error.text + QStringLiteral(" (") + error.number + QStringLiteral("-") + objectName()
              + QStringLiteral(")-") + operation);
}

bool CatalogueWindow::currentRow(int &row, qint64 &id) const
{
    row = m_grid->row();
    // Grid rows count from 1. When there is no current row, `id` is left as the caller passed it.
    if (row < 1)
        return false;
    id = m_grid->rowData(row);
    return true;
}

} // namespace qlts
