/*
 * Takes rows of text from the clipboard or from a given table and shows them in its own grid,
 * beneath a first mapping row. Each mapping cell's tag holds the destination column key picked
 * from a list of the destination grid's columns. The header tick decides whether the first source
 * row is read as column names, matched by headerKeys, and left out. Import pairs each mapped
 * source column with a destination column index. It hands rows 2 and on to the destination's
 * ImportTarget when there is one, and otherwise writes them from the destination's current row.
 * setDestinSheet should come before loading, because showTable and mapColumn read the
 * destination's captions and the list's items.
 */
#include "tmClipImport.h"

#include "data/ActivityLog.h"
#include "platform/Access.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "zxControls.h"
#include "zxModSheet.h"
#include "zxSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlts {

namespace {

const QString ClipboardCaption = QStringLiteral("Dữ liệu từ bộ nhớ tạm");
// Text of a mapping cell with no destination column; such a cell also has an empty tag.
const QString Unmapped = QStringLiteral("<<Chọn cột>>");

// The progress display for the life of the object.
class Progress {
public:
    // Progress starts when the object is built and ends when it is destroyed, so every return path
    // ends it. Copying is deleted so that it ends exactly once.
    Progress(int total, const QString &caption) { Session::current().helper->beginProgress(total, caption); }
    ~Progress() { Session::current().helper->endProgress(); }
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;
    void step() { Session::current().helper->advanceProgress({}); }
};

} // namespace

tmClipImport::tmClipImport(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tmClipImport"));
    setWindowTitle(ClipboardCaption);
    resize(760, 420);
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    addButton(QStringLiteral("import"), QStringLiteral("Cập nhật"),
              QStringLiteral("Cập nhật dữ liệu~Vào bảng dữ liệu đã chọn"));
    addButton(QStringLiteral("remove"), QStringLiteral("Loại bỏ"), QStringLiteral("Loại bỏ dòng dữ liệu hiện thời"));
    addButton(QStringLiteral("clear"), QStringLiteral("Xóa"), QStringLiteral("Xóa toàn bộ dữ liệu"));
    addButton(QStringLiteral("convert"), QStringLiteral("TCVN3 -> UNICODE"),
              QStringLiteral("Chuyển mã cột hiện thời từ TCVN3 sang UNICODE"));
    addButton(QStringLiteral("close"), QStringLiteral("Xong"), {});
    // Buttons are laid out in this fixed order, whatever order the container holds them in; the
    // replace button goes to the replace bar instead.
    for (const QString &word : {QStringLiteral("import"), QStringLiteral("remove"), QStringLiteral("clear"),
                                QStringLiteral("convert"), QStringLiteral("close")})
        buttons->addWidget(m_buttons.value(word));
    buttons->addStretch(1);

    auto *replaceBar = new QHBoxLayout;
    layout->addLayout(replaceBar);
    m_find = new zxSText(this);
    m_find->setObjectName(QStringLiteral("findBox"));
    m_replace = new zxSText(this);
    m_replace->setObjectName(QStringLiteral("replaceBox"));
    auto *findLabel = new QLabel(QStringLiteral("Thay thế trong cột, giá trị:"), this);
    findLabel->setBuddy(m_find);
    auto *replaceLabel = new QLabel(QStringLiteral("bằng:"), this);
    replaceLabel->setBuddy(m_replace);
    addButton(QStringLiteral("replace"), QStringLiteral("Thay thế"), {});
    replaceBar->addWidget(findLabel);
    replaceBar->addWidget(m_find, 1);
    replaceBar->addWidget(replaceLabel);
    replaceBar->addWidget(m_replace, 1);
    replaceBar->addWidget(m_buttons.value(QStringLiteral("replace")));
    m_headerTick = new QCheckBox(QStringLiteral("Dòng đầu là tên cột"), this);
    m_headerTick->setObjectName(QStringLiteral("headerTick"));
    m_headerTick->setToolTip(QStringLiteral("Dòng đầu có tên các cột: ghép cột theo tên, không nhập dòng này"));
    m_headerTick->setChecked(true);
    // Ticked by hand, the first row is left out even when its texts name no column.
    connect(m_headerTick, &QCheckBox::toggled, this, [this] {
        // Programmatic changes to the tick are made under a QSignalBlocker, so only the clerk's
        // toggles reach this lambda. Each toggle rebuilds the grid from m_table.
        m_headerChosen = true;
        showTable();
    });
    // Inserted before the trailing stretch, so the tick sits just after the buttons.
    buttons->insertWidget(buttons->count() - 1, m_headerTick);

    m_grid = new zxSheet(this);
    m_grid->setObjectName(QStringLiteral("clipGrid"));
    layout->addWidget(m_grid, 1);
    // The list is a child of the grid and stays hidden until a mapping cell is edited.
    m_list = new zxTxCombo(m_grid);
    m_list->setObjectName(QStringLiteral("destinationList"));
    m_list->hide();

    connect(m_grid, &zxSheet::cellEnter, this,
            [this](int row, int col) { m_find->setText(m_grid->cellText(row, col)); });
    // The mapping row takes no typing: editing one of its cells offers the destination's columns.
    connect(
        m_grid, &zxSheet::beforeEdit, this,
        [this](int row, int col, bool &cancel) {
            if (row != 1)
                return;
            // The edit is cancelled, and the list opens from the event queue after the edit
            // attempt has returned. The direct connection makes the cancel flag set before the
            // sheet reads it.
            cancel = true;
            QMetaObject::invokeMethod(
                this, [this, row, col] { showDestinationList(row, col); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(m_list, &zxTxCombo::itemChosen, this, [this] {
        const int i = m_list->listIndex();
        // A choice with no valid item maps nothing, but the list is still hidden and the edit
        // ended.
        if (i >= 0 && m_grid->col() >= 1)
            mapColumn(m_grid->col(), m_list->itemKey(i));
        m_list->hide();
        m_grid->endEdit();
        m_grid->setFocus();
    });
    connect(m_list, &zxTxCombo::keyDown, this, [this](int code) {
        if (code == 27) {
            m_list->hide();
            m_grid->setFocus();
        }
    });
    connect(m_grid, &zxSheet::scrolled, this, [this] {
        // Scrolling hides the list, which would no longer sit over its cell.
        m_list->hide();
        m_grid->setFocus();
    });
}

void tmClipImport::addButton(const QString &word, const QString &caption, const QString &tooltip)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(word);
    if (!tooltip.isEmpty())
        b->setToolTip(QString(tooltip).replace(QLatin1Char('~'), QLatin1Char('\n')));
    m_buttons.insert(word, b);
    m_captions.insert(word, caption);
    // doButton dispatches on this word and logs the caption stored under it.
    connect(b, &QPushButton::clicked, this, [this, word] { doButton(word); });
}

void tmClipImport::setDestinSheet(zxSheet *grid)
{
    m_destination = grid;
    m_list->clear();
    // A null destination leaves the list empty, and importIntoDestination then refuses to run.
    if (!grid)
        return;
    for (int c = 1; c <= grid->columns(); ++c)
        m_list->addItem(grid->columnHeader(c), -1, false, -1, grid->columnKey(c));
    m_list->view()->setMinimumWidth(150);
}

// ---- reading ------------------------------------------------------------------------------------

void tmClipImport::readClipboard()
{
    loadText(QApplication::clipboard()->text());
}

void tmClipImport::loadText(const QString &text)
{
    const QList<QStringList> rows = splitClipboardText(text);
    // When no rows come out of the text, the grid is cleared and an error is shown; m_table keeps
    // its previous rows.
    if (rows.isEmpty()) {
        m_grid->clear(true);
        showError(QStringLiteral("Không có dữ liệu trong Clipboard "));
        return;
    }
    loadTable(rows);
}

void tmClipImport::setSourceFile(const QString &fileName)
{
    // Only the title changes; it also serves as the caption of the progress display and as the
    // prefix of log lines.
    setWindowTitle(fileName.isEmpty() ? ClipboardCaption : QStringLiteral("Dữ liệu từ tệp ") + fileName);
}

void tmClipImport::loadTable(const QList<QStringList> &rows)
{
    m_table = rows;
    // A new table goes back to the automatic header choice: the tick is set on without a signal,
    // so showTable tries the first row as names.
    m_headerChosen = false;
    {
        const QSignalBlocker quiet(m_headerTick);
        m_headerTick->setChecked(true);
    }
    showTable();
}

void tmClipImport::showTable()
{
    const QList<QStringList> &rows = m_table;
    // The column count comes from the first row only. If that row has 3 fields, a row of 5 fields
    // keeps its first 3, and a shorter row leaves its last cells empty.
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    QStringList captions;
    QStringList keys;
    for (int c = 1; m_destination && c <= m_destination->columns(); ++c) {
        captions << m_destination->columnHeader(c);
        keys << m_destination->columnKey(c);
    }
    const QStringList header =
        m_headerTick->isChecked() && !rows.isEmpty() ? headerKeys(rows.first(), captions, keys) : QStringList();
    // Unless the clerk ticked it, the tick shows what was done: a first row whose texts name no
    // column comes in as data, and the tick goes off.
    const bool skipFirst = m_headerTick->isChecked() && (!header.isEmpty() || m_headerChosen);
    if (m_headerTick->isChecked() && !skipFirst) {
        const QSignalBlocker quiet(m_headerTick);
        m_headerTick->setChecked(false);
    }
    // The total counts every source row, a skipped first row included.
    Progress progress(int(rows.size()), windowTitle());
    m_grid->setRedraw(false);
    m_grid->clear(true);
    for (int k = 1; k <= columns; ++k)
        m_grid->addColumn(QStringLiteral("c") + QString::number(k), QStringLiteral("Cột ") + QString::number(k), 2,
                          SheetAlign::Left, -1, 120);
    applyCaptionOverrides(objectName(), *m_grid);
    m_grid->setEditable(true);
    if (columns > 0) {
        // Row 1 is the mapping row and starts with every column unmapped. Data rows start at row
        // 2, which removeRow, convertColumn and importIntoDestination all rely on.
        m_grid->addRow();
        for (int k = 1; k <= columns; ++k)
            m_grid->setCell(1, k, Unmapped, SheetAlign::Center);
    }
    for (qsizetype i = skipFirst ? 1 : 0; i < rows.size(); ++i) {
        const QStringList &fields = rows[i];
        const int r = m_grid->addRow();
        for (int k = 1; k <= columns && k <= fields.size(); ++k)
            m_grid->setCellText(r, k, fields.at(k - 1));
        progress.step();
    }
    for (int k = 1; k <= columns && k <= header.size(); ++k) {
        // Header entries that matched map their columns; empty entries leave a column unmapped.
        if (!header[k - 1].isEmpty())
            mapColumn(k, header[k - 1]);
    }
    m_grid->setRedraw(true);
    fitToColumns();
}

void tmClipImport::fitToColumns()
{
    // Example: a 30-pixel row header, three 120-pixel columns, a 1-pixel frame and a 16-pixel
    // scroll bar give 30 + 360 + 2 + 16 + 24 = 432, so the 760-pixel minimum wins.
    int width = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
    for (int c = 1; c <= m_grid->columns(); ++c)
        width += m_grid->columnWidth(c);
    // The frame, the scroll bar and the window's margins around the grid.
    width += 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width() + 24;
    // The height never drops below the current height or 520, and both sides are capped at the
    // screen's available size.
    QSize wanted(qMax(width, 760), qMax(height(), 520));
    if (const QScreen *s = screen())
        wanted = wanted.boundedTo(s->availableGeometry().size());
    resize(wanted);
}

// ---- buttons ------------------------------------------------------------------------------------

void tmClipImport::doButton(const QString &word)
{
    // The conversion asks its own question first; every other click is logged before it runs.
    if (word != QLatin1String("convert"))
        writeLog(windowTitle() + QStringLiteral(" -> ") + m_captions.value(word));
    if (word == QLatin1String("import"))
        importIntoDestination();
    else if (word == QLatin1String("remove"))
        removeRow();
    else if (word == QLatin1String("clear"))
        clearAll();
    else if (word == QLatin1String("replace"))
        replaceInColumn();
    else if (word == QLatin1String("convert"))
        convertColumn();
    else if (word == QLatin1String("close"))
        close();
}

void tmClipImport::mapColumn(int col, const QString &key)
{
    // Does nothing until the mapping row exists, or when col is outside the grid's columns.
    if (m_grid->rows() < 1 || col < 1 || col > m_grid->columns())
        return;
    const int i = m_list->findItem(key, 1, false);
    // A key with no matching item shows the unmapped text and clears the tag, so the import skips
    // that column.
    m_grid->setCell(1, col, i >= 0 ? m_list->itemText(i) : Unmapped, SheetAlign::Center);
    m_grid->setCellTag(1, col, i >= 0 ? key : QString());
}

void tmClipImport::showDestinationList(int row, int col)
{
    showListEditor(*m_grid, row, col, *m_list, 1);
}

void tmClipImport::importIntoDestination()
{
    if (m_grid->rows() < 1) {
        showError(QStringLiteral("Không có dữ liệu để cập nhật"));
        return;
    }
    QList<ImportPair> pairs;
    // Only columns with a tag are paired. Without a destination, the index is 0 and the import is
    // refused just below.
    for (int i = 1; i <= m_grid->columns(); ++i) {
        const QString key = m_grid->cellTag(1, i);
        if (!key.isEmpty())
            pairs.append({i, m_destination ? m_destination->columnIndex(key) : 0});
    }
    // Refused when nothing is mapped, when there is only the mapping row, or when no destination
    // is set.
    if (pairs.isEmpty() || m_grid->rows() < 2 || !m_destination) {
        showError(QStringLiteral("Chưa xác định các cột để cập nhật dữ liệu - (Dòng 1)"));
        return;
    }
    QList<QStringList> rows;
    // Each row carries every source column in order, and the pairs say which of them go where. The
    // mapping row is not included.
    for (int r = 2; r <= m_grid->rows(); ++r) {
        QStringList fields;
        for (int c = 1; c <= m_grid->columns(); ++c)
            fields << m_grid->cellText(r, c);
        rows.append(fields);
    }
    if (ImportTarget *target = importTargetOf(m_destination)) {
        // A destination with an import target takes the rows as they are, with no question asked
        // here.
        target->takeImport(rows, pairs, 2);
        return;
    }
    if (!askQuestion(QStringLiteral("Chắc chắn cập nhật dữ liệu ở đây vào bảng dữ liệu đã chọn từ vị trí dòng "
                                    "hiện thời trong bảng đó?")))
        return;
    Progress progress(int(rows.size()), windowTitle());
    const int current = m_destination->row();
    m_destination->setRedraw(false);
    // Rows are written from the destination's current row, or from row 1 when it has none.
    importRows(*m_destination, rows, pairs, current >= 1 ? current : 1);
    m_destination->setRedraw(true);
}

void tmClipImport::removeRow()
{
    const int r = m_grid->row();
    // The mapping row, row 1, is never removed.
    if (r > 1)
        m_grid->removeRow(r);
}

void tmClipImport::clearAll()
{
    // The question is asked only when the grid has rows; an empty grid is cleared without asking.
    if (m_grid->rows() > 0 && !askQuestion(QStringLiteral("Chắc chắn xóa toàn bộ dữ liệu đang nhập?")))
        return;
    m_grid->clear();
}

void tmClipImport::replaceInColumn()
{
    const int col = m_grid->col();
    if (col < 1) {
        showError(QStringLiteral("Phải xác định cộ dữ liệu cần Tìm và Thay thế dữ liệu"));
        return;
    }
    const QString find = m_find->text();
    const QString by = m_replace->text();
    m_grid->setRedraw(false);
    for (int r = 1; r <= m_grid->rows(); ++r) {
        // Only cells whose whole text equals the find text are replaced. Finding "Ha" leaves "Ha
        // Noi" unchanged.
        if (m_grid->cellText(r, col) == find)
            m_grid->setCellText(r, col, by);
    }
    m_grid->setRedraw(true);
}

void tmClipImport::convertColumn()
{
    const int col = m_grid->col();
    if (col < 1)
        return;
    if (!askQuestion(QStringLiteral("Chắc chắn chuyển mã dữ liệu cột ") + QString::number(col)
                     + QStringLiteral(" sang unicode?")))
        return;
    m_grid->setRedraw(false);
    // Conversion starts at row 2, so the captions in the mapping row are left untouched.
    for (int r = 2; r <= m_grid->rows(); ++r)
        m_grid->setCellText(r, col, HelperService::tcvn3ToUnicode(m_grid->cellText(r, col)));
    m_grid->setRedraw(true);
}

} // namespace qlts
