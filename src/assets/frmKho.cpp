/*
 * Shows the asset register of one store branch, one category, or the components of one parent
 * asset as an editable grid, and writes its changes back. load reads the rows straight into the
 * grid and keeps each asset's row version and read quantity in m_versions and m_readQuantities,
 * keyed by id; the grid's row data is that id, positive for stored rows and not positive for new
 * ones. Typed cells are checked by valueMessage, and save collects the changed rows through
 * changedRecords into one all-or-nothing saveAssets call, after which showSaved takes the new ids
 * and versions or offers to reload rows another seat changed. The grid keeps a total row last, so
 * data rows run from 1 to lastDataRow and every write ends with updateTotals. Fill-down and series
 * share writeCells, and sheet imports go through readImport, takeImport and writeImported.
 */
#include "frmKho.h"

#include "AssetStore.h"
#include "AssetWindows.h"
#include "Depreciation.h"
#include "StoreBranchPrompt.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "data/Quantities.h"
#include "data/RowVersion.h"
#include "data/WearStore.h"
#include "frmLichSu.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "kybTinhKhauHao.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/HelperService.h"
#include "platform/Session.h"
#include "shell/CommandCenter.h"
#include "shell/NavigationTree.h"
#include "shell/Rights.h"
#include "shell/SheetImport.h"
#include "shell/WindowRegistry.h"
#include "shell/zxMain.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qlts {

namespace {

const QString BandCaption = QStringLiteral("Danh sách kho vật tư");
const QString ClipboardCommand = QStringLiteral("Cập nhật dữ liệu từ bộ nhớ tạm");
// Background passed to the grid for the total row in addTotalRow.
constexpr int TotalBack = 12632256;
// How long the typing in the search text rests before the list is read again.
constexpr int SearchPauseMs = 350;

// Each entry's word is what runCommand dispatches on; mask names the right the command needs, and
// new and save also get Ctrl+N and Ctrl+S. The clipboard entry shares ClipboardCommand so the
// not-available message names it the same way.
const QList<ListWindow::Command> &commandTable()
{
    // One command a line.
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách kho"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("new"), .caption = QStringLiteral("Thêm mới tài sản "), .icon = 19, .mask = RightEdit, .keyCode = 'N', .modifier = ListWindow::CtrlKey},
        {.word = QStringLiteral("del"), .caption = QStringLiteral("Xóa một tài sản"), .icon = 47, .mask = RightDelete},
        {.word = QStringLiteral("save"), .caption = QStringLiteral("Lưu danh sách kho"), .icon = 49, .mask = RightEdit, .separatorAfter = true, .keyCode = 'S', .modifier = ListWindow::CtrlKey},
        {.word = QStringLiteral("chuyen"), .caption = QStringLiteral("Chuyển nhóm tài sản"), .icon = 73, .mask = RightEdit},
        {.word = QStringLiteral("hchuyen"), .caption = QStringLiteral("Hủy chuyển nhóm tài sản"), .icon = 88, .mask = RightEdit, .separatorAfter = true},
        {.word = QStringLiteral("copy"), .caption = QStringLiteral("Copy cột từ dòng hiện tại"), .icon = 46, .mask = RightEdit, .separatorAfter = true},
        {.word = QStringLiteral("tang"), .caption = QStringLiteral("Phát sinh tăng dần theo cột"), .icon = 105, .mask = RightEdit, .separatorAfter = true},
        {.word = QStringLiteral("bh"), .caption = QStringLiteral("Bảo hành - sửa chữa"), .icon = 17, .separatorAfter = true},
        {.word = QStringLiteral("ct"), .caption = QStringLiteral("Các thành phần cấu tạo"), .icon = 146, .separatorAfter = true},
        {.word = QStringLiteral("tinh"), .caption = QStringLiteral("Tính khấu hao"), .icon = 148, .mask = RightEdit},
        {.word = QStringLiteral("xem"), .caption = QStringLiteral("Xem khấu hao"), .icon = 147, .separatorAfter = true},
        {.word = QStringLiteral("ls"), .caption = QStringLiteral("Lịch sử tài sản"), .icon = 15, .separatorAfter = true},
        {.word = QStringLiteral("chonin"), .caption = QStringLiteral("Chọn in tem mã vạch"), .icon = 54, .separatorAfter = true},
        {.word = QStringLiteral("excel"), .caption = ClipboardCommand, .icon = 87, .mask = RightEdit},
        {.word = QStringLiteral("xlsin"), .caption = QStringLiteral("Nhập từ Excel…"), .icon = 87, .mask = RightEdit},
    };
    // clang-format on
    return table;
}

// How a column's cell reaches its register field.
enum class Store { None, Text, Number, Date, List, Check };

// Columns with an empty field name (the ordinal and the computed amount) give None, so reading,
// saving and import skip them; every other kind not listed falls back to Text.
Store storeOf(const ColumnSpec &c)
{
    if (!*c.field)
        return Store::None;
    switch (c.kind) {
    case ValueKind::Integer:
    case ValueKind::Amount:
    case ValueKind::Percent:
    case ValueKind::Rate:
        return Store::Number;
    case ValueKind::Date:
        return Store::Date;
    case ValueKind::CodeList:
        return Store::List;
    case ValueKind::Check:
        return Store::Check;
    case ValueKind::Text:
        break;
    }
    return Store::Text;
}

// One column a line.
// clang-format off
const ColumnSpec Columns[] = {
    {.key = "tt1", .caption = "TT", .type = SheetType::Ordinal, .align = SheetAlign::Center, .width = 40},
    {.key = "MaVt", .caption = "Mã ", .type = SheetType::Text, .align = SheetAlign::Center, .width = 80, .field = "MaVt"},
    {.key = "TenVT", .caption = "Tên tài sản", .type = SheetType::Text, .align = SheetAlign::Left, .width = 220, .field = "TenVT"},
    {.key = "DVT", .caption = "ĐVT", .type = SheetType::List, .align = SheetAlign::Center, .width = 60, .kind = ValueKind::CodeList, .field = "DVT"},
    {.key = "SoHieu", .caption = "Số hiệu", .type = SheetType::Text, .align = SheetAlign::Left, .width = 90, .field = "SoHieu"},
    {.key = "MaLoai", .caption = "Tên loại", .type = SheetType::List, .align = SheetAlign::Left, .width = 130, .kind = ValueKind::CodeList, .field = "MaLoai"},
    {.key = "SoLuong", .caption = "Số lượng", .type = SheetType::Number, .align = SheetAlign::Right, .width = 70, .kind = ValueKind::Integer, .field = "SoLuong"},
    {.key = "GiaGoc", .caption = "Đơn Giá gốc", .type = SheetType::Number, .align = SheetAlign::Right, .width = 100, .kind = ValueKind::Amount, .back = ComputedBack, .field = "GiaGoc"},
    {.key = "TT", .caption = "Thành tiền", .type = SheetType::ReadOnlyNumber, .align = SheetAlign::Right, .width = 110, .kind = ValueKind::Amount, .back = ComputedBack},
    {.key = "Namsx", .caption = "Năm sản xuất", .type = SheetType::Text, .align = SheetAlign::Left, .width = 70, .field = "Namsx"},
    {.key = "DacTinh", .caption = "Đặc tính kỹ thuật", .type = SheetType::Text, .align = SheetAlign::Left, .width = 150, .field = "DacTinh"},
    {.key = "XuatXu", .caption = "Xuất xứ", .type = SheetType::Text, .align = SheetAlign::Left, .width = 90, .field = "XuatXu"},
    {.key = "NgayMua", .caption = "Ngày mua", .type = SheetType::Date, .align = SheetAlign::Center, .width = 85, .kind = ValueKind::Date, .field = "NgayMua"},
    {.key = "NgaySD", .caption = "Ngày sử dụng", .type = SheetType::Date, .align = SheetAlign::Center, .width = 85, .kind = ValueKind::Date, .field = "NgaySD"},
    {.key = "KhauHao", .caption = "% Khấu hao/Tháng", .type = SheetType::Number, .align = SheetAlign::Center, .width = 80, .kind = ValueKind::Rate, .field = "KhauHao"},
    {.key = "NgayHH", .caption = "Ngày hết hạng", .type = SheetType::Date, .align = SheetAlign::Center, .width = 85, .kind = ValueKind::Date, .field = "NgayHH"},
    {.key = "DonViCC", .caption = "Đơn vị cung cấp", .type = SheetType::Text, .align = SheetAlign::Left, .width = 140, .field = "DonViCC"},
    {.key = "NgayBH", .caption = "Ngày bảo hành", .type = SheetType::Date, .align = SheetAlign::Center, .width = 85, .kind = ValueKind::Date, .field = "NgayBH"},
    {.key = "Ghichu", .caption = "Ghi chú", .type = SheetType::Text, .align = SheetAlign::Left, .width = 150, .field = "Ghichu"},
    // The yearly wear: the asset's class when not its category's, the years a second-hand asset was
    // used before it came, a special asset and one broken beyond use (no wear).
    {.key = "MaLoaiTSCD", .caption = "Loại TSCĐ", .type = SheetType::List, .align = SheetAlign::Left, .width = 160, .kind = ValueKind::CodeList, .field = "MaLoaiTSCD"},
    {.key = "SoNamDaDung", .caption = "Số năm đã dùng", .type = SheetType::Number, .align = SheetAlign::Right, .width = 70, .kind = ValueKind::Integer, .field = "SoNamDaDung"},
    {.key = "DacThu", .caption = "Đặc thù", .type = SheetType::Check, .align = SheetAlign::Center, .width = 60, .kind = ValueKind::Check, .field = "DacThu"},
    {.key = "HuHong", .caption = "Hỏng, không dùng được", .type = SheetType::Check, .align = SheetAlign::Center, .width = 80, .kind = ValueKind::Check, .field = "HuHong"},
};
// clang-format on
constexpr int ColumnCount = int(std::size(Columns));

// Columns the search bar does not offer.
bool searchable(const QString &key)
{
    // Lists, numbers, dates and marks are left out; the comparison ignores case, so "soluong" is
    // excluded as well.
    static const QStringList excluded = {"DVT",    "MaLoai", "SoLuong", "GiaGoc",     "TT",          "NgayMua",
                                         "NgaySD", "NgayHH", "NgayBH",  "KhauHao", "MaLoaiTSCD", "SoNamDaDung",
                                         "DacThu", "HuHong"};
    return !excluded.contains(key, Qt::CaseInsensitive);
}

QString numberText(const QVariant &value)
{
    // Fifteen significant digits in the shortest form, so 1500 prints as "1500" and a null value
    // as empty text rather than "0".
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
}

// The column of a register field, 0 when the grid shows none.
int columnOfField(const QString &field)
{
    // Compares against column keys without case, so "soluong" matches Columns[6] and gives grid
    // column 7.
    for (int i = 0; i < ColumnCount; ++i) {
        if (field.compare(QLatin1String(Columns[i].key), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// A typed or imported cell's value as the register stores it; invalid when the text is none.
QVariant storedValue(Store store, const QString &text)
{
    // Empty date text stands for today, the same date recordOf stores for an empty date;
    // unparsable text comes back as an invalid QDate inside a valid variant, which valueMessage
    // tests separately.
    if (store == Store::Date)
        return text.trimmed().isEmpty() ? QVariant(QDate::currentDate()) : QVariant(parseDate(text));
    bool ok = false;
    const double value = parseNumber(text, &ok);
    // Empty text counts as a number, carrying whatever value parseNumber returned for it; any
    // other text that does not parse gives an invalid variant.
    return ok || text.trimmed().isEmpty() ? QVariant(value) : QVariant();
}

QString duplicateMessage(const QString &code)
{
    return QStringLiteral("Mã <<") + code + QStringLiteral(">> đã tồn tại, không lưu được.");
}

} // namespace

frmKho::frmKho(QWidget *parent) : ListWindow(QStringLiteral("zxlist"), QStringLiteral("hslist"), BandCaption, parent)
{
    setObjectName(QStringLiteral("frmKho"));
    setWindowTitle(QStringLiteral("Danh sách kho"));
    // The store root id enters the window name and the grid layout word, so each store root gets
    // its own window and column layout.
    m_storeRootId = Session::current().storeRootId;
    // Remembered at opening, so a window opened on the store tree keeps loading after the
    // session's tree mode changes.
    m_openedOnStore = Session::current().treeMode == TreeMode::Store;
    // branchForNewRows asks through this function when a category view has new rows to save.
    m_chooseBranch = [this] { return StoreBranchPrompt::ask(this); };
    setupCommands(commandTable());
    buildSearchBar();
    buildSeriesPanel();

    // Both editors live on the grid hidden and are shown over a cell by onDropDown.
    m_listEditor = new zxTxCombo(grid());
    m_listEditor->hide();
    m_dateEditor = new zxLich(grid());
    m_dateEditor->hide();
    connectOutsideEditors(*grid(), m_listEditor, m_dateEditor);

    zxSheet *g = grid();
    // A stored asset keeps its code (vouchers, repairs and disposals name it): its cell is no stop
    // for Tab and takes no typing.
    g->setCellLock([this](int row, int col) { return col == ColCode && grid()->rowData(row) > 0; });
    // Direct connection so the handler sets cancel before the grid reads it; the same holds for
    // the other signals with out-parameters below.
    connect(g, &zxSheet::beforeEdit, this, &frmKho::onBeforeEdit, Qt::DirectConnection);
    connect(g, &zxSheet::afterEdit, this, &frmKho::onAfterEdit);
    connect(g, &zxSheet::validateText, this, &frmKho::onValidateText, Qt::DirectConnection);
    connect(
        g, &zxSheet::typedTextProblem, this,
        [this](int row, int col, const QString &text, QString &problem) {
            // Only data rows and real columns are checked; the total row and anything outside get
            // no problem text.
            if (row >= 1 && row <= lastDataRow() && col >= 1 && col <= ColumnCount)
                problem = valueMessage(row, col, text);
        },
        Qt::DirectConnection);
    connect(g, &zxSheet::dropDown, this, &frmKho::onDropDown);
    connect(
        g, &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
    setupGrid();
}

frmKho::~frmKho() = default;

QString frmKho::windowName() const
{
    // For example an object name followed by the store root id, so windows of different roots do
    // not share a name.
    return objectName() + m_storeRootId;
}

void frmKho::setMavtChiTiet(const QString &code)
{
    // The title is built from m_tenVT, so setTenVT has to come first; setupGrid and load then read
    // only the components of this parent through view().parentCode.
    m_parentCode = code;
    setWindowTitle(QStringLiteral("Chi tiết tài sản: ") + HelperService::fromDisplayText(m_tenVT));
    setupGrid();
    load();
}

// ---- set-up -------------------------------------------------------------------------------------

void frmKho::buildSearchBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("searchBar"));
    auto *layout = new QGridLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(
        QStringLiteral("  Tìm trong:") + QString(30, QLatin1Char(' ')) + QStringLiteral("Thông tin tìm:"), bar);
    label->setObjectName(QStringLiteral("searchLabel"));
    m_searchColumn = new zxTxCombo(bar);
    m_searchColumn->setObjectName(QStringLiteral("searchColumn"));
    // Starts at 1 to leave out the ordinal column; each item keeps its column key, which view
    // reads back.
    for (int i = 1; i < ColumnCount; ++i) {
        const QString key = QString::fromLatin1(Columns[i].key);
        if (searchable(key))
            m_searchColumn->addItem(QString::fromUtf8(Columns[i].caption), -1, false, -1, key);
    }
    // No column is chosen at start.
    m_searchColumn->setListIndex(-1);
    m_searchText = new zxSText(bar);
    m_searchText->setObjectName(QStringLiteral("searchText"));
    // The list follows the typing after a short pause; Enter reads it at once.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(SearchPauseMs);
    // Each edit restarts the single-shot timer, so quick typing of five characters reads the list
    // once, SearchPauseMs after the last one.
    connect(m_searchText, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    connect(m_searchTimer, &QTimer::timeout, this, &frmKho::reload);
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] {
        // Stopping the timer first keeps a pending pause from reading the list a second time.
        m_searchTimer->stop();
        reload();
    });
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_searchColumn, 1, 0);
    layout->addWidget(m_searchText, 1, 1);
    layout->setColumnStretch(1, 1);
    body()->insertWidget(1, bar);
}

void frmKho::buildSeriesPanel()
{
    m_series = new QFrame(this);
    m_series->setObjectName(QStringLiteral("seriesPanel"));
    m_series->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(m_series);
    layout->setContentsMargins(6, 3, 6, 3);
    auto *caption = new QLabel(QStringLiteral("<b>Phát sinh chuỗi</b>"), m_series);
    layout->addWidget(caption);
    // Each box gets its caption label before it and is capped at 120 pixels wide.
    auto addBox = [&](const QString &labelText, const QString &name) {
        layout->addWidget(new QLabel(labelText, m_series));
        auto *box = new zxSText(m_series);
        box->setObjectName(name);
        box->setMaximumWidth(120);
        layout->addWidget(box);
        return box;
    };
    m_prefix = addBox(QStringLiteral("Chuỗi trước:"), QStringLiteral("seriesPrefix"));
    m_start = addBox(QStringLiteral("Số bắt đầu:"), QStringLiteral("seriesStart"));
    m_suffix = addBox(QStringLiteral("Chuỗi sau:"), QStringLiteral("seriesSuffix"));
    auto *run = new QPushButton(QStringLiteral("Phát sinh"), m_series);
    run->setObjectName(QStringLiteral("seriesRun"));
    run->setToolTip(QStringLiteral("Phát sinh tăng dần theo số bắt đầu tính từ ô hiện tại"));
    auto *close = new QPushButton(QStringLiteral("Đóng"), m_series);
    close->setObjectName(QStringLiteral("seriesClose"));
    connect(run, &QPushButton::clicked, this, &frmKho::runSeries);
    connect(close, &QPushButton::clicked, this, &frmKho::closeSeries);
    layout->addWidget(run);
    layout->addWidget(close);
    layout->addStretch(1);
    // Hidden until the tang command shows it; runSeries and closeSeries hide it again.
    m_series->hide();
    body()->insertWidget(2, m_series);
}

void frmKho::setupGrid()
{
    ListGridSetup setup;
    setup.listWord = QStringLiteral("udeKho");
    // The layout word carries the store root id, so column widths and order are kept per root.
    setup.layoutWord = QStringLiteral("udeKho") + m_storeRootId;
    setup.windowName = windowName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) {
        g.setHeaderHeight(34);
        for (const ColumnSpec &c : Columns) {
            const QString key = QString::fromLatin1(c.key);
            g.addColumn(key, QString::fromUtf8(c.caption), 5, c.align, -1, c.width, true, 0,
                        kindMask(c.kind), 102, c.type, 0,
                        key == QLatin1String("MaVt"), {}, {}, 1, true, true, c.back);
        }
    };
    setupListGrid(*grid(), setup);
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid()->setKeepLastRow(true);
}

int frmKho::lastDataRow() const
{
    // The total row is last, so data rows end one before it; a grid that was never read gives -1
    // and loops over data rows do nothing.
    return grid()->rows() - 1;
}

bool frmKho::hasCurrentRow() const
{
    const int r = grid()->row();
    return r >= 1 && r <= lastDataRow();
}

// ---- commands -----------------------------------------------------------------------------------

void frmKho::runCommand(const QString &command, bool)
{
    // runCommand gets each command word of the table; an unknown word does nothing, and tang only
    // shows the series panel, whose button does the work.
    if (command == QLatin1String("doc"))
        reload();
    else if (command == QLatin1String("new"))
        addRow();
    else if (command == QLatin1String("del"))
        deleteRow();
    else if (command == QLatin1String("save"))
        save();
    else if (command == QLatin1String("chuyen"))
        startMove();
    else if (command == QLatin1String("hchuyen"))
        cancelMove();
    else if (command == QLatin1String("copy"))
        fillDown();
    else if (command == QLatin1String("tang"))
        m_series->show();
    else if (command == QLatin1String("bh"))
        openRepair();
    else if (command == QLatin1String("ct"))
        openComponents();
    else if (command == QLatin1String("tinh"))
        computeRates();
    else if (command == QLatin1String("xem"))
        openCalculator();
    else if (command == QLatin1String("ls"))
        openHistory();
    else if (command == QLatin1String("chonin"))
        queueLabels();
    else if (command == QLatin1String("excel"))
        importClipboard();
    else if (command == QLatin1String("xlsin"))
        importSheet();
}

void frmKho::keyPressEvent(QKeyEvent *event)
{
    // Enter drops a pending asset move begun by startMove before the base class handles the key; a
    // pending move of another kind stays.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Session &s = Session::current();
        if (s.pendingMoveKind == Session::MoveKind::Assets) {
            s.pendingMoves.clear();
            s.pendingMoveKind = Session::MoveKind::None;
        }
    }
    ListWindow::keyPressEvent(event);
}

// ---- load ---------------------------------------------------------------------------------------

AssetView frmKho::view() const
{
    AssetView v;
    v.branchOrCategory = m_vmaDV;
    v.parentCode = m_parentCode;
    // listIndex is -1 when no column is chosen, and the key is then empty.
    const int chosen = m_searchColumn->listIndex();
    const QString searchKey = chosen >= 0 ? m_searchColumn->itemKey(chosen) : QString();
    // The search field and text are only set for keys searchable accepts.
    if (searchable(searchKey)) {
        v.searchField = searchKey;
        v.searchText = m_searchText->text();
    }
    v.year = yearFilterValue();
    return v;
}

void frmKho::reload()
{
    // The list is read again only when settleChanges returns true.
    if (settleChanges())
        load();
}

void frmKho::load()
{
    // A window not opened on the store tree loads only while the session is in store mode.
    if (!m_openedOnStore && Session::current().treeMode != TreeMode::Store) {
        showError(QStringLiteral("Chọn cây tổ chức <<Kho tài sản>>"));
        return;
    }
    Database &db = *Session::current().db;
    const AssetView v = view();
    // The count is read first; it sizes the progress shown while rows arrive.
    auto count = countAssets(db, v);
    if (!count) {
        showReadError(count.error());
        return; // the list keeps what it showed
    }
    // Read before the rows: some drivers keep one open statement per connection.
    auto criteria = criteriaNames(db);
    if (!criteria) {
        showReadError(criteria.error());
        return;
    }
    // Wear class names are read before the rows so fillRow can show them.
    if (!readClassTexts(db))
        return;
    // The rows are read once, straight into the grid: a branch may hold tens of thousands.
    auto q = readAssets(db, v, readFields());
    if (!q) {
        showReadError(q.error());
        return;
    }

    zxSheet *g = grid();
    // The grid, the versions and the read quantities are cleared only once every read above has
    // succeeded, so a failed read leaves the old list and its versions in step.
    g->setRedraw(false);
    g->clear();
    m_versions.clear();
    m_readQuantities.clear();
    if (componentMode())
        g->title = QStringLiteral("Chi tiết vật tư: ") + m_tenVT;

    Progress progress(count.value(), windowTitle());
    while (q->next()) {
        progress.step();
        // The row data is the asset id from query column 0; the row key is the code's text.
        const int r = g->addRow(-1, q->text(ColCode - 1), q->integer(0));
        fillRow(r, q.value(), criteria.value());
    }
    if (Status read = q->status(); !read)
        showReadError(read.error()); // the rows read so far stay, the message says the list is short
    // The total row goes after all data rows, even when the read stopped early.
    addTotalRow();
    g->setRedraw(true);
}

bool frmKho::readClassTexts(Database &db)
{
    // Read at each load and reload, so the list cells and the drop-down use the current names.
    auto classes = wearClassTexts(db);
    if (!classes) {
        showReadError(classes.error());
        return false;
    }
    m_classTexts = classes.value();
    return true;
}

QStringList frmKho::readFields()
{
    // One field for each column from index 1, with NULL for columns without a field, so query
    // column i holds Columns[i]'s value; the row version is added last and lands at column
    // ColumnCount, where fillRow reads it.
    QStringList fields;
    for (int i = 1; i < ColumnCount; ++i)
        fields << (storeOf(Columns[i]) == Store::None ? QStringLiteral("NULL") : QString::fromLatin1(Columns[i].key));
    return fields << rowVersionColumn();
}

void frmKho::fillRow(int r, const RowCursor &q, const QHash<QString, QString> &criteria)
{
    zxSheet *g = grid();
    // i indexes both the column spec and the query column, and the grid column is i + 1.
    for (int i = 1; i < ColumnCount; ++i) {
        const ColumnSpec &c = Columns[i];
        const int col = i + 1;
        switch (storeOf(c)) {
        case Store::None:
            break;
        case Store::List: {
            const QString code = q.text(i);
            // A wear class code with no name shows the code itself, while an unknown criteria code
            // shows empty text; the tag keeps the code, which recordOf saves.
            g->setCellText(r, col, col == ColWearClass ? m_classTexts.value(code.toUpper(), code)
                                                       : criteria.value(code.toUpper()));
            g->setCellTag(r, col, code);
            break;
        }
        case Store::Check:
            // Any nonzero mark shows as "1".
            g->setCellText(r, col, q.integer(i) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Store::Date:
            g->setCellText(r, col, formatDate(q.date(i)));
            break;
        case Store::Number:
            // A null number shows as an empty cell, not "0".
            g->setCellText(r, col, q.isNull(i) ? QString() : QString::number(q.number(i), 'g', 15));
            break;
        case Store::Text:
            g->setCellText(r, col, q.text(i));
        }
    }
    // Version and read quantity are kept by id for save and for the quantity checks.
    m_versions.insert(q.integer(0), q.integer(ColumnCount));
    m_readQuantities.insert(q.integer(0), q.number(ColQuantity - 1));
    // The amount is derived from quantity and cost, not read.
    updateAmount(r);
}

void frmKho::addTotalRow()
{
    zxSheet *g = grid();
    QFont bold = g->font();
    bold.setBold(true);
    // The total row has row data 0, the TotalBack background and a bold font.
    const int r = g->addRow(-1, {}, 0, true, -1, TotalBack, -1, bold);
    // A blank ordinal, so the total row gets no number.
    g->setCellText(r, ColOrdinal, QStringLiteral(" "));
    g->setCellText(r, ColName, QStringLiteral("Tổng cộng:"));
    updateTotals();
}

void frmKho::updateTotals()
{
    zxSheet *g = grid();
    const int total = g->rows();
    // A grid that was never read has no total row to write into.
    if (total < 1)
        return;
    double quantity = 0;
    double amount = 0;
    // Sums rows 1 to total - 1, leaving out the total row; quantities 2 and 3 give 5 in the last
    // row.
    for (int r = 1; r < total; ++r) {
        quantity += g->cellValue(r, ColQuantity);
        amount += g->cellValue(r, ColAmount);
    }
    g->setCellText(total, ColQuantity, QString::number(quantity, 'g', 15));
    g->setCellText(total, ColAmount, QString::number(amount, 'g', 15));
}

void frmKho::updateAmount(int row)
{
    zxSheet *g = grid();
    // Quantity times cost, so 3 at 1500 gives 4500.
    g->setCellText(row, ColAmount,
                   QString::number(g->cellValue(row, ColQuantity) * g->cellValue(row, ColCost), 'g', 15));
}

// ---- save ---------------------------------------------------------------------------------------

std::optional<QString> frmKho::branchForNewRows(bool categoryView)
{
    // The window's branch, the parent asset's branch for a component, or the branch the user
    // picks for a category view that has new rows (nothing when the user picks none).
    if (componentMode()) {
        // The parent asset's branch is read from the database; an empty answer falls back to the
        // window's own branch.
        auto branch = assetBranch(*Session::current().db, m_parentCode);
        if (!branch) {
            showReadError(branch.error());
            return std::nullopt;
        }
        return branch->isEmpty() ? m_vmaDV : branch.value();
    }
    if (!categoryView)
        return m_vmaDV;
    const zxSheet *g = grid();
    bool anyNew = false;
    // A new row is a changed row with no stored id; the loop stops at the first one.
    for (int r = 1, last = lastDataRow(); r <= last && !anyNew; ++r)
        anyNew = g->rowChanged(r) && g->rowData(r) <= 0;
    if (!anyNew)
        return m_vmaDV;
    // The prompt is asked only when some new row exists; 0, a cancel, or no prompt function stops
    // the save.
    const int branch = m_chooseBranch ? m_chooseBranch() : 0;
    if (branch <= 0)
        return std::nullopt;
    return QString::number(branch);
}

bool frmKho::blankNewRow(int r) const
{
    const zxSheet *g = grid();
    // A stored row is never blank, whatever its cells hold.
    if (g->rowData(r) > 0)
        return false;
    for (int col = ColCode; col <= ColumnCount; ++col) {
        const QString text = g->cellText(r, col).trimmed();
        // Values addRow or an empty mark leave count as unset, so a new row holding only quantity
        // 1 and marks at 0 is skipped at save.
        const bool unset = text.isEmpty() || (col == ColQuantity && text == QLatin1String("1"))
            || ((col == ColSpecial || col == ColBroken) && text == QLatin1String("0"));
        // Columns without a field, like the computed amount, do not count.
        if (!unset && storeOf(Columns[col - 1]) != Store::None)
            return false;
    }
    return true;
}

bool frmKho::changedRecords(bool categoryView, const QString &newBranch, QList<int> &rows,
                            QList<AssetRecord> &records)
{
    // Every row is checked before anything is written: the save is all or nothing.
    const zxSheet *g = grid();
    const int last = lastDataRow();
    Progress progress(last, windowTitle());
    for (int r = 1; r <= last; ++r) {
        progress.step();
        if (blankNewRow(r))
            continue; // the row Tab opened past the last cell, nothing typed into it
        // Every row that is not blank needs a code and a name, changed or not.
        if (g->cellText(r, ColCode).trimmed().isEmpty() || g->cellText(r, ColName).trimmed().isEmpty()) {
            showError(QStringLiteral("Dòng ") + QString::number(r) + QStringLiteral(" không có mã hoặc tên tài sản"));
            return false;
        }
        if (!g->rowChanged(r))
            continue;
        QString problem;
        AssetRecord record = recordOf(r, problem);
        // Versions and read quantities from load travel with the record; a new row's id is not in
        // the hashes, so both come out as 0.
        record.version = m_versions.value(record.id);
        record.readQuantity = m_readQuantities.value(record.id);
        // recordOf returns early on a bad date, so the record is dropped as soon as a problem is
        // set.
        if (!problem.isEmpty()) {
            showError(problem);
            return false;
        }
        const bool isNew = record.id <= 0;
        if (componentMode()) {
            record.fields.insert(QStringLiteral("MaCT"), m_parentCode);
            // A component always points at its parent, but only a new one gets a branch.
            if (isNew)
                record.fields.insert(QStringLiteral("MaDV"), newBranch);
        } else if (!categoryView || isNew) {
            // A changed row of a category view keeps the branch it is registered in.
            record.fields.insert(QStringLiteral("MaDV"), newBranch);
        }
        rows.append(r);
        records.append(record);
    }
    return true;
}

void frmKho::showSaved(const AssetSave &saved, const QList<int> &rows, const QList<AssetRecord> &records)
{
    zxSheet *g = grid();
    g->setRedraw(false);
    QList<int> changedElsewhere;
    // Positions in saved.changedElsewhere, saved.ids and saved.versions refer to the order of rows
    // and records.
    for (int i = 0; i < rows.size(); ++i) {
        // A row another seat changed keeps what the user typed, still marked as changed.
        if (saved.changedElsewhere.contains(i)) {
            changedElsewhere << rows[i];
            continue;
        }
        // A new row takes its new id here, and a positive id then locks its code cell.
        g->setRowData(rows[i], saved.ids.value(i));
        g->setRowChanged(rows[i], false);
        m_versions.insert(saved.ids.value(i), saved.versions.value(i));
        // Shows the dates as stored and keeps the saved quantity as the new read quantity.
        showStored(rows[i], records[i]);
    }
    updateTotals();
    g->setRedraw(true);
    refreshTreeCounts();
    // The count leaves out rows another seat changed.
    Session::current().helper->showStatus(QStringLiteral("Đã lưu ") + QString::number(rows.size() - changedElsewhere.size())
                                          + QStringLiteral(" dòng"));
    if (!changedElsewhere.isEmpty())
        offerToReload(changedElsewhere);
}

void frmKho::save()
{
    // A category view still has a code in m_vmaDV; only an empty one is refused, unless this is a
    // component view.
    if (m_vmaDV.isEmpty() && !componentMode()) {
        showError(QStringLiteral("Không thể lưu, phải chọn nhánh cụ thể"));
        return;
    }
    // Ends any open editor first, so the text still being typed is in its cell before rows are
    // read.
    grid()->endEdit();
    const bool categoryView = !componentMode() && isCategoryCode(m_vmaDV);
    // The branch prompt comes before the row checks, so a row error can still stop the save after
    // a branch was picked.
    const std::optional<QString> newBranch = branchForNewRows(categoryView);
    if (!newBranch)
        return;
    QList<int> rows;
    QList<AssetRecord> records;
    // A save with no changed rows does nothing.
    if (!changedRecords(categoryView, *newBranch, rows, records) || records.isEmpty())
        return;
    auto saved = saveAssets(*Session::current().db, records);
    if (!saved) {
        // Nothing of this save stays in the database; every row keeps its changes on screen.
        reportFailedBatch(QStringLiteral("save"), saved.error());
        return;
    }
    if (!saved->duplicateCode.isEmpty()) {
        showError(duplicateMessage(saved->duplicateCode));
        return;
    }
    // The refusal's index is a position in records; rows maps it back to the grid row.
    if (saved->refusal) {
        showError(refusalMessage(*saved->refusal, rows.value(saved->refusal->index)));
        return;
    }
    showSaved(saved.value(), rows, records);
}

void frmKho::refreshTreeCounts()
{
    // Counts are refreshed only when a main frame with a store tree exists.
    zxMain *main = mainFrame();
    if (NavigationTree *tree = main ? main->tree(TreeMode::Store) : nullptr)
        tree->refreshAssetCounts();
}

void frmKho::offerToReload(const QList<int> &rows)
{
    const zxSheet *g = grid();
    QStringList names;
    for (int r : rows)
        names << g->cellText(r, ColCode) + QStringLiteral(" - ") + g->cellText(r, ColName);
    const QString text = QStringLiteral("Tài sản sau đã được người khác thay đổi sau khi bạn đọc danh sách nên "
                                        "chưa được lưu:\n")
        + names.join(QLatin1Char('\n'))
        + QStringLiteral("\nĐọc lại từ cơ sở dữ liệu (bỏ những gì bạn đã sửa trên dòng này)?");
    // A no leaves the rows as typed and still marked as changed.
    if (askQuestion(text))
        reloadRows(rows);
}

void frmKho::reloadRows(const QList<int> &rows)
{
    Database &db = *Session::current().db;
    auto criteria = criteriaNames(db);
    if (!criteria) {
        showReadError(criteria.error());
        return;
    }
    if (!readClassTexts(db))
        return;
    zxSheet *g = grid();
    QHash<qint64, int> rowOfId;
    // Maps each row's id to its grid row so rows of the answer find their place.
    for (int r : rows)
        rowOfId.insert(g->rowData(r), r);
    auto q = readAssetRows(db, rowOfId.keys(), readFields());
    if (!q) {
        showReadError(q.error());
        return;
    }
    g->setRedraw(false);
    while (q->next()) {
        // take removes each id that comes back, so what is left afterwards are ids the database no
        // longer has.
        const int r = rowOfId.take(q->integer(0));
        fillRow(r, q.value(), criteria.value());
        // The typed changes are dropped, so the row is no longer marked as changed.
        g->setRowChanged(r, false);
    }
    if (Status read = q->status(); !read) {
        // Rows refilled before the failure keep their new values.
        g->setRedraw(true);
        showReadError(read.error());
        return;
    }
    // What is left was deleted by the other seat: it leaves the list, from the bottom up.
    QList<int> gone = rowOfId.values();
    // Removing from the highest row down keeps the numbers still to remove valid; rows 7 and 3 go
    // as 7, then 3.
    std::sort(gone.begin(), gone.end(), std::greater<int>());
    for (int r : gone) {
        m_versions.remove(g->rowData(r));
        g->removeRow(r);
    }
    updateTotals();
    g->setRedraw(true);
}

AssetRecord frmKho::recordOf(int r, QString &problem) const
{
    const zxSheet *g = grid();
    AssetRecord record;
    // The row data is the id, 0 or less for a new row.
    record.id = g->rowData(r);
    record.code = g->cellText(r, ColCode);
    for (int i = 1; i < ColumnCount; ++i) {
        const ColumnSpec &c = Columns[i];
        const int col = i + 1;
        const QString field = QString::fromLatin1(c.key);
        const QString text = g->cellText(r, col);
        switch (storeOf(c)) {
        case Store::None:
            break;
        case Store::List:
            // A list column saves its tag, the code, not the shown name.
            record.fields.insert(field, g->cellTag(r, col));
            break;
        case Store::Check:
            record.fields.insert(field, text == QLatin1String("1") ? 1 : 0);
            break;
        case Store::Date: {
            // An empty date is saved as today, the same date storedValue uses.
            if (text.trimmed().isEmpty()) {
                record.fields.insert(field, QDate::currentDate());
                break;
            }
            const QDate d = parseDate(text);
            if (!d.isValid()) {
                // The first bad date stops the record; the caller shows this problem.
                problem = QStringLiteral("Dòng ") + QString::number(r) + QStringLiteral(": <<") + text
                    + QStringLiteral(">> ở cột ") + QString::fromUtf8(c.caption)
                    + QStringLiteral(" không phải là ngày (ngày/tháng/năm)");
                return record;
            }
            record.fields.insert(field, d);
            break;
        }
        case Store::Number:
            // Numbers are taken as the grid's value of the cell.
            record.fields.insert(field, g->cellValue(r, col));
            break;
        case Store::Text:
            record.fields.insert(field, text);
            break;
        }
    }
    return record;
}

// ---- rows ---------------------------------------------------------------------------------------

void frmKho::addRow()
{
    zxSheet *g = grid();
    // Without edit rights the grid is not editable and no row is added.
    if (!g->editable())
        return;
    g->setRedraw(false);
    if (g->rows() == 0)
        addTotalRow(); // the list was never read: the new row still comes before the total
    const int r = g->appendUserRow();
    g->setCellText(r, ColQuantity, QStringLiteral("1"));
    if (componentMode())
        g->setCellText(r, ColCode, m_parentCode + QLatin1Char('.') + QString::number(r));
    // Only a category view other than "LO" itself fills the category, and never in component mode.
    if (isCategoryCode(m_vmaDV) && m_vmaDV.compare(QLatin1String("LO"), Qt::CaseInsensitive) != 0 && !componentMode()) {
        // A row added in a category view belongs to that category.
        g->setCellText(r, ColCategory, criteriaName(m_vmaDV));
        g->setCellTag(r, ColCategory, m_vmaDV);
    }
    // Marked as changed; blankNewRow decides at save whether it was really filled.
    g->setRowChanged(r, true);
    updateTotals();
    g->setRedraw(true);
    // In component mode the code is already filled, so the cursor goes to the name.
    const int col = componentMode() ? ColName : ColCode;
    g->selectCell(r, col);
    g->setCellEditing(r, col);
}

void frmKho::deleteRow()
{
    if (!hasCurrentRow())
        return;
    zxSheet *g = grid();
    const int r = g->row();
    if (!askQuestion(QStringLiteral("Chắc chắn xóa hồ sơ này?")))
        return;
    const qint64 id = g->rowData(r);
    // deleteAsset reports how the asset is used; each use below stops the delete with its own
    // message.
    auto use = deleteAsset(*Session::current().db, id, g->cellText(r, ColCode));
    if (!use) {
        showError(use.error().line(QStringLiteral("dbquery")));
        return;
    }
    if (use->voucherLines > 0) {
        showError(QStringLiteral("Tài sản đã được cấp phát, không thể xóa"));
        return;
    }
    if (use->disposalLines > 0) {
        showError(QStringLiteral("Tài sản đã được thanh lý, không thể xóa"));
        return;
    }
    if (use->components > 0) {
        // Every view of the components goes through their parent: they would be lost with it.
        showError(QStringLiteral("Tài sản có ") + QString::number(use->components)
                  + QStringLiteral(" thành phần cấu tạo, không thể xóa. Hãy xóa các thành phần trước."));
        return;
    }
    // Only a row with a stored id leaves the grid, and then totals and the tree's counts follow.
    if (id > 0) {
        g->removeRow(r);
        updateTotals();
        refreshTreeCounts();
    }
}

void frmKho::startMove()
{
    if (!hasCurrentRow())
        return;
    zxSheet *g = grid();
    QStringList codes;
    // Every selected row's code goes into the move, not only the current row's.
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (g->rowSelected(r))
            codes << g->cellText(r, ColCode);
    }
    beginPendingMove(Session::MoveKind::Assets, codes);
    showInfo(QStringLiteral("Chọn một nhánh trên Kho tài sản để chuyển vào."));
}

void frmKho::cancelMove()
{
    cancelPendingMove();
}

QList<int> frmKho::fillRows(int from, int col) const
{
    const zxSheet *g = grid();
    QList<int> selected;
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (g->rowSelected(r))
            selected.append(r);
    }
    QList<int> rows;
    // With more than one row selected exactly those rows are filled; otherwise every row from
    // `from` to the last, so from row 4 of 10 that is rows 4 to 10.
    if (selected.size() > 1) {
        rows = selected;
    } else {
        for (int r = from; r <= lastDataRow(); ++r)
            rows.append(r);
    }
    // A stored asset keeps its code: its vouchers, repairs and disposals name it by that code.
    if (col == ColCode)
        rows.removeIf([g](int r) { return g->rowData(r) > 0; });
    return rows;
}

bool frmKho::writeCells(int col, const QList<CellWrite> &writes)
{
    zxSheet *g = grid();
    int stored = 0;
    for (const CellWrite &w : writes) {
        // Counts stored rows whose text or tag would really change; new rows and stored rows
        // already holding the value are not counted.
        if (g->rowData(w.row) > 0 && (g->cellText(w.row, col) != w.text || g->cellTag(w.row, col) != w.tag))
            ++stored;
    }
    // Only more than one changed stored row asks; a single one changes without a question.
    if (stored > 1
        && !askQuestion(QStringLiteral("Thao tác này sẽ thay đổi ") + QString::number(stored)
                        + QStringLiteral(" tài sản đã lưu. Chắc chắn tiếp tục?")))
        return false;
    g->setRedraw(false);
    for (const CellWrite &w : writes) {
        g->setCellText(w.row, col, w.text);
        g->setCellData(w.row, col, w.data);
        g->setCellTag(w.row, col, w.tag);
        g->setRowChanged(w.row, true);
        // Quantity and cost feed the amount, so it is recomputed per row.
        if (col == ColQuantity || col == ColCost)
            updateAmount(w.row);
    }
    updateTotals();
    g->setRedraw(true);
    return true;
}

void frmKho::fillDown()
{
    zxSheet *g = grid();
    const int row = g->row();
    const int col = g->col();
    // A negative row or column means there is no current cell to copy from.
    if (row < 1 || col < 1) {
        showError(QStringLiteral("Xác định ô (cell) Copy"));
        return;
    }
    // Copying from the total row does nothing.
    if (row > lastDataRow())
        return;
    QList<CellWrite> writes;
    // Starts after the source row; when several rows are selected the source may be among them,
    // and it is skipped.
    for (int r : fillRows(row + 1, col)) {
        if (r != row)
            writes.append({r, g->cellText(row, col), g->cellData(row, col), g->cellTag(row, col)});
    }
    writeCells(col, writes);
}

void frmKho::runSeries()
{
    zxSheet *g = grid();
    const int row = g->row();
    const int col = g->col();
    // With no current data cell the panel just closes.
    if (row >= 1 && col >= 1 && row <= lastDataRow()) {
        bool ok = false;
        // Text that is not a number starts the series at 0.
        double start = m_start->text().trimmed().toDouble(&ok);
        if (!ok)
            start = 0;
        QList<CellWrite> writes;
        for (int r : fillRows(row, col)) {
            // Each write takes the next number, so prefix "A", start 5 and no suffix give A5, A6,
            // A7; code cells of stored rows are not in the list and take no number.
            const QString number = QString::number(start + writes.size(), 'g', 15);
            writes.append({r, m_prefix->text() + number + m_suffix->text(), g->cellData(r, col), g->cellTag(r, col)});
        }
        if (!writeCells(col, writes))
            return; // the panel stays open for another try
    }
    closeSeries();
}

void frmKho::closeSeries()
{
    m_series->hide();
}

void frmKho::computeRates()
{
    zxSheet *g = grid();
    // The setting, "0" when unset, is passed on to depreciationStart.
    const QString setting = configGet(QStringLiteral("khauhao"), QStringLiteral("0"));
    g->setRedraw(false);
    for (int r = 1; r <= lastDataRow(); ++r) {
        // Rows without a positive cost, empty cost included, are left alone.
        if (!(g->cellValue(r, ColCost) > 0))
            continue;
        const QDate end = parseDate(g->cellText(r, ColEndOfLife));
        if (!end.isValid())
            continue;
        const QDate start =
            depreciationStart(parseDate(g->cellText(r, ColPurchased)), parseDate(g->cellText(r, ColInUse)), setting);
        const QString rate = monthlyRateText(start, end);
        // A row is marked as changed only when its rate text differs.
        if (g->cellText(r, ColRate) != rate) {
            g->setCellText(r, ColRate, rate);
            g->setRowChanged(r, true);
        }
    }
    g->setRedraw(true);
}

// ---- other windows ------------------------------------------------------------------------------

void frmKho::openComponents()
{
    if (!hasCurrentRow())
        return;
    const int r = grid()->row();
    auto *w = new frmKho;
    // Name and branch are set before setMavtChiTiet, which builds the title from the name and
    // loads at once.
    w->setTenVT(grid()->cellText(r, ColName));
    w->setVmaDV(m_vmaDV);
    w->setMavtChiTiet(grid()->cellText(r, ColCode));
    m_components = w;
    // The command center takes the window when it exists; otherwise the window deletes itself on
    // close.
    if (CommandCenter *center = CommandCenter::instance()) {
        center->showChild(w);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

void frmKho::openCalculator()
{
    if (!hasCurrentRow())
        return;
    QWidget *owner = mainFrame();
    // Parented to the main frame when there is one, otherwise to this window's top-level window.
    auto *calc = new kybTinhKhauHao(owner ? owner : window());
    calc->setAttribute(Qt::WA_DeleteOnClose);
    calc->vatTu(grid()->cellText(grid()->row(), ColCode));
    m_calculator = calc;
    calc->show();
}

void frmKho::openHistory()
{
    if (!hasCurrentRow())
        return;
    frmLichSu::showFor(grid()->cellText(grid()->row(), ColCode));
}

void frmKho::queueLabels()
{
    if (!hasCurrentRow())
        return;
    zxSheet *g = grid();
    for (int r = 1; r <= lastDataRow(); ++r) {
        if (!g->rowSelected(r) || g->cellText(r, ColCode).isEmpty())
            continue;
        // Bounded to the qint16 range queueLabel takes, so -2 gives 0 and 40000 gives 32767.
        const double quantity = qBound(0.0, g->cellValue(r, ColQuantity), 32767.0);
        // The first failure stops the loop; labels already queued stay queued.
        if (!succeeded(queueLabel(g->cellText(r, ColCode), qint16(quantity), {}, {}), QStringLiteral("queueLabel")))
            return;
    }
}

namespace {
// Opens a window another part of the program registers, owned by the main window; tells the
// user when that part is not in this build yet.
void openOwnedWindow(const QString &name, const QString &what, const QVariantMap &properties)
{
    CommandCenter *center = CommandCenter::instance();
    // Without a command center or a registered window of that name the user gets a message
    // instead.
    if (!center || !WindowRegistry::instance().has(name)) {
        showError(CommandCenter::notAvailableMessage(what));
        return;
    }
    center->openWindow(name, {}, properties, true, CommandCenter::Placement::Owned);
}
} // namespace

void frmKho::importClipboard()
{
    // Without edit rights the grid is not editable and nothing is imported.
    if (!grid()->editable()) {
        showError(QStringLiteral("Không có quyền thêm hồ sơ"));
        return;
    }
    openOwnedWindow(QStringLiteral("tmClipImport"), ClipboardCommand,
                    {{QStringLiteral("DestinSheet"), QVariant::fromValue<QObject *>(grid())}});
}

void frmKho::importSheet()
{
    if (!grid()->editable()) {
        showError(QStringLiteral("Không có quyền thêm hồ sơ"));
        return;
    }
    importSheetFile(grid());
}

void frmKho::openRepair()
{
    if (!hasCurrentRow())
        return;
    // LoaiCN is 0 under the staff tree and 1 otherwise.
    const bool staffTree = Session::current().treeMode == TreeMode::Staff;
    openOwnedWindow(QStringLiteral("frmbaoHanh"), QStringLiteral("Bảo hành - sửa chữa"),
                    {{QStringLiteral("MaVT"), grid()->cellText(grid()->row(), ColCode)},
                     {QStringLiteral("MaDV"), 0},
                     {QStringLiteral("MaCN"), QStringLiteral("0")},
                     {QStringLiteral("TinhTrang"), QString()},
                     {QStringLiteral("LoaiCN"), staffTree ? 0 : 1},
                     {QStringLiteral("IDCP"), 0},
                     {QStringLiteral("IDSua"), 0}});
}

// ---- editing ------------------------------------------------------------------------------------

void frmKho::onBeforeEdit(int row, int col, bool &cancel)
{
    // The same rule as the cell lock: the total row and a stored asset's code never open an
    // editor.
    if (row > lastDataRow() || (col == ColCode && grid()->rowData(row) > 0))
        cancel = true;
}

void frmKho::onAfterEdit(int row, int col)
{
    // "(theo loại tài sản)": no class of its own, the category's applies.
    if (col == ColWearClass && grid()->cellTag(row, col).isEmpty())
        grid()->setCellText(row, col, QString());
    // Only quantity and cost change the amount and totals.
    if (col == ColQuantity || col == ColCost) {
        updateAmount(row);
        updateTotals();
    }
}

void frmKho::onDropDown(int row, int col)
{
    zxSheet &g = *grid();
    // Units and categories come from the criteria groups "DV" and "LO"; each item's key is the
    // code that becomes the cell's tag.
    if (col == ColUnit || col == ColCategory) {
        m_listEditor->clear();
        for (const ListItem &item : criteriaItems(col == ColUnit ? QStringLiteral("DV") : QStringLiteral("LO")))
            m_listEditor->addItem(item.text, -1, false, -1, item.key);
        showListEditor(g, row, col, *m_listEditor, 1);
    } else if (col == ColWearClass) {
        m_listEditor->clear();
        // The first entry has an empty key, which onAfterEdit turns into an empty cell.
        m_listEditor->addItem(QStringLiteral("(theo loại tài sản)"), -1, false, -1, QString());
        // Classes follow the map's key order.
        for (auto it = m_classTexts.cbegin(); it != m_classTexts.cend(); ++it)
            m_listEditor->addItem(it.value(), -1, false, -1, it.key());
        showListEditor(g, row, col, *m_listEditor, 1);
    } else if (col == ColPurchased || col == ColInUse || col == ColEndOfLife || col == ColWarranty) {
        showCalendar(g, row, col, *m_dateEditor);
    }
}

// ---- limits -------------------------------------------------------------------------------------

QString frmKho::cellMessage(int row, int col, const QString &text, const QString &problem)
{
    // The caption is trimmed, so "Mã " shows without its trailing space.
    return rowMessage(row, QStringLiteral("<<") + text + QStringLiteral(">> ở cột ")
                               + QString::fromUtf8(Columns[col - 1].caption).trimmed() + QLatin1Char(' ') + problem);
}

QString frmKho::valueMessage(int row, int col, const QString &text) const
{
    // Only number and date columns are checked while typing; list cells come from the drop-down
    // and text is free.
    const Store store = storeOf(Columns[col - 1]);
    if (store != Store::Number && store != Store::Date)
        return {};
    const QVariant value = storedValue(store, text);
    // Text that is not a number gives an invalid variant, and text that is not a date gives an
    // invalid date.
    if (!value.isValid() || (store == Store::Date && !value.toDate().isValid()))
        return cellMessage(row, col, text,
                           store == Store::Date ? QStringLiteral("không phải là ngày (ngày/tháng/năm)")
                                                : QStringLiteral("không phải là số"));
    // The register's own limits for the field come next.
    const QString problem = registerValueProblem(QString::fromLatin1(Columns[col - 1].key), value);
    if (!problem.isEmpty())
        return cellMessage(row, col, text, problem);
    // Lowering a stored asset's quantity is also checked against what is out.
    if (col == ColQuantity && grid()->rowData(row) > 0)
        return rowMessage(row, quantityOutProblem(row, value.toDouble()));
    return {};
}

QString frmKho::quantityOutProblem(int row, double quantity) const
{
    const qint64 id = grid()->rowData(row);
    if (quantity >= m_readQuantities.value(id))
        return {}; // more than was read: what is out cannot exceed it
    // One query for this id only.
    auto out = assetsOut(*Session::current().db, {id});
    if (!out)
        return out.error().line(QStringLiteral("dbquery"));
    const AssetOut o = out->value(id);
    // Read 5, total out 3: a new quantity of 2 is refused, while 3 passes.
    if (quantity >= o.total())
        return {};
    return QStringLiteral("tài sản <<") + grid()->cellText(row, ColCode) + QStringLiteral(">> ") + o.refusal();
}

QString frmKho::rowMessage(int row, const QString &problem)
{
    // An empty problem stays empty, so callers can still test isEmpty.
    return problem.isEmpty() ? problem : QStringLiteral("Dòng ") + QString::number(row) + QStringLiteral(": ") + problem;
}

QString frmKho::refusalMessage(const AssetRefusal &refusal, int row) const
{
    const int col = columnOfField(refusal.field);
    // A refusal without a problem is about the quantity out, worded by the refusal's out part.
    if (refusal.problem.isEmpty())
        return rowMessage(row, QStringLiteral("tài sản <<") + grid()->cellText(row, ColCode) + QStringLiteral(">> ")
                                   + refusal.out.refusal());
    // A refused date shows as formatted from the refused value; other values show the grid's text.
    const QString text = refusal.value.metaType().id() == QMetaType::QDate ? formatDate(refusal.value.toDate())
                                                                          : grid()->cellText(row, col);
    return cellMessage(row, col, text, refusal.problem);
}

void frmKho::showStored(int row, const AssetRecord &record)
{
    zxSheet *g = grid();
    // Dates are rewritten from the saved record, so a date cell left empty now shows the today's
    // date that was stored.
    for (int i = 0; i < ColumnCount; ++i) {
        if (storeOf(Columns[i]) == Store::Date)
            g->setCellText(row, i + 1, formatDate(record.fields.value(QString::fromLatin1(Columns[i].key)).toDate()));
    }
    // Later lowering of the quantity is checked against what was just saved.
    m_readQuantities.insert(g->rowData(row), record.fields.value(QStringLiteral("SoLuong")).toDouble());
}

void frmKho::onValidateText(int row, int col, const QString &text, QString &newText)
{
    // Cells outside the data rows and columns are not checked.
    if (row < 1 || row > lastDataRow() || col < 1 || col > ColumnCount)
        return;
    const QString problem = valueMessage(row, col, text);
    if (problem.isEmpty())
        return;
    newText = grid()->cellText(row, col); // the cell keeps what it held
    showError(problem);
}

// ---- import -------------------------------------------------------------------------------------

namespace {

// Criteria code by name and by code, as the import compares them, for a list column's group.
QHash<QString, QString> criteriaCodes(const QString &group)
{
    // Both the name and the code point at the code, so a sheet may hold either.
    QHash<QString, QString> codes;
    for (const ListItem &item : criteriaItems(group)) {
        codes.insert(importKey(item.text), item.key);
        codes.insert(importKey(item.key), item.key);
    }
    return codes;
}

// Wear class codes by code, by name and by their cell's text ("0503 - Máy vi tính, …").
QHash<QString, QString> classCodes(const QMap<QString, QString> &classTexts)
{
    QHash<QString, QString> codes;
    for (auto it = classTexts.cbegin(); it != classTexts.cend(); ++it) {
        codes.insert(importKey(it.key()), it.key());
        codes.insert(importKey(it.value()), it.key());
        // Also matches the name alone: key "0503" skips 4 + 3 characters of "0503 - Máy vi tính,
        // …" and keeps "Máy vi tính, …".
        codes.insert(importKey(it.value().mid(it.key().size() + 3)), it.key());
    }
    return codes;
}

// A mark as an imported sheet may write it: "1", "x", "có" set it; "0", "không" or nothing clear it.
std::optional<bool> importedMark(const QString &text)
{
    // Compared trimmed and lower-cased, so " X " sets the mark.
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QStringLiteral("không"))
        return false;
    if (t == QLatin1String("1") || t == QLatin1String("x") || t == QStringLiteral("có"))
        return true;
    // Any other text, for example "yes", is no mark.
    return std::nullopt;
}

// What an imported text writes into column `col` of the register: `cell` gets the shown text and,
// in a list column, the code; the words after "<<text>> ở cột <caption>" when it cannot.
QString importedCell(int col, const QString &text, const QHash<QString, QString> &listCodes,
                     const QMap<QString, QString> &classTexts, frmKho::ImportedCell &cell)
{
    const ColumnSpec &c = Columns[col - 1];
    // The cell starts as the trimmed text with an empty tag.
    cell = {col, text.trimmed(), {}};
    const bool quantity = col == frmKho::ColQuantity;
    if (cell.text.isEmpty())
        return quantity ? QStringLiteral("phải lớn hơn 0") : QString();
    switch (storeOf(c)) {
    case Store::List:
        // The tag comes from the lookup, and the text is replaced by the name the grid shows for
        // that code.
        cell.tag = listCodes.value(importKey(text));
        cell.text = col == frmKho::ColWearClass ? classTexts.value(cell.tag) : criteriaName(cell.tag);
        return cell.tag.isEmpty() ? QStringLiteral("không có trong danh mục") : QString();
    case Store::Check: {
        const std::optional<bool> mark = importedMark(text);
        // Text that is no mark still writes "0", but its problem stops the import.
        cell.text = mark.value_or(false) ? QStringLiteral("1") : QStringLiteral("0");
        return mark ? QString() : QStringLiteral("phải là 1 (có) hoặc 0 (không)");
    }
    case Store::Number: {
        bool ok = false;
        const double value = parseNumber(text, &ok);
        if (!ok)
            return QStringLiteral("không phải là số");
        if (quantity && value <= 0)
            return QStringLiteral("phải lớn hơn 0");
        // The text is rewritten with numberText so the grid shows the parsed value.
        cell.text = numberText(value);
        return registerValueProblem(QString::fromLatin1(c.key), value);
    }
    case Store::Date: {
        const QDate date = parseDate(text);
        if (!date.isValid())
            return QStringLiteral("không phải là ngày (ngày/tháng/năm)");
        // The date is rewritten in the grid's own format.
        cell.text = formatDate(date);
        return registerValueProblem(QString::fromLatin1(c.key), date);
    }
    case Store::Text:
    case Store::None:
        break;
    }
    return {};
}

bool emptyRow(const QStringList &fields)
{
    // Fields holding only spaces count as empty.
    return std::all_of(fields.cbegin(), fields.cend(), [](const QString &f) { return f.trimmed().isEmpty(); });
}

} // namespace

bool frmKho::readImport(const QList<QStringList> &rows, const QList<ImportPair> &pairs, int firstRow,
                        QList<ImportedRow> &imported) const
{
    // One lookup per list column; value() gives other columns an empty hash.
    const QHash<int, QHash<QString, QString>> listCodes = {{ColUnit, criteriaCodes(QStringLiteral("DV"))},
                                                          {ColCategory, criteriaCodes(QStringLiteral("LO"))},
                                                          {ColWearClass, classCodes(m_classTexts)}};
    QHash<QString, int> seen; // folded code -> its row
    for (int i = 0; i < rows.size(); ++i) {
        // number is the sheet's row number; skipped empty rows still count.
        const int number = firstRow + i;
        if (emptyRow(rows[i]))
            continue;
        ImportedRow row{number, {}, {}};
        for (const ImportPair &p : pairs) {
            // Sources are 1-based; a short row gives empty text.
            const QString text = rows[i].value(p.source - 1);
            if (p.destination == ColCode) {
                // The code is kept apart from the cells: it matches rows, it is not written over.
                row.code = text.trimmed();
                continue;
            }
            // The ordinal and the amount are the list's own: the amount follows quantity and price.
            if (p.destination < 1 || p.destination > ColumnCount || storeOf(Columns[p.destination - 1]) == Store::None)
                continue;
            ImportedCell cell;
            const QString problem =
                importedCell(p.destination, text, listCodes.value(p.destination), m_classTexts, cell);
            if (!problem.isEmpty()) {
                // The first problem stops the whole import, nothing is written.
                showError(cellMessage(number, p.destination, text, problem));
                return false;
            }
            row.cells << cell;
        }
        if (row.code.isEmpty()) {
            showError(rowMessage(number, QStringLiteral("không có mã tài sản")));
            return false;
        }
        // Codes are compared without case, so "A1" and "a1" are the same code.
        const QString folded = row.code.toLower();
        if (seen.contains(folded)) {
            showError(rowMessage(number, QStringLiteral("mã <<") + row.code + QStringLiteral(">> trùng với dòng ")
                                             + QString::number(seen.value(folded))));
            return false;
        }
        seen.insert(folded, number);
        imported << row;
    }
    return true;
}

QString frmKho::importProblem(const ImportedRow &row, int target) const
{
    // Only rows matched to a stored asset need checking.
    if (target <= 0 || grid()->rowData(target) <= 0)
        return {};
    for (const ImportedCell &cell : row.cells) {
        // Only a quantity cell can be refused here, tested against what is out of the matched
        // asset.
        if (cell.col == ColQuantity)
            return rowMessage(row.number, quantityOutProblem(target, parseNumber(cell.text)));
    }
    return {};
}

bool frmKho::takeImport(const QList<QStringList> &rows, const QList<ImportPair> &pairs, int firstRow)
{
    // Without a column mapped to the code, no row could be matched.
    if (std::none_of(pairs.cbegin(), pairs.cend(), [](const ImportPair &p) { return p.destination == ColCode; })) {
        showError(QStringLiteral("Chọn cột <<Mã>>: mỗi dòng nhập được ghép với tài sản có cùng mã"));
        return false;
    }
    QList<ImportedRow> imported;
    if (!readImport(rows, pairs, firstRow, imported) || imported.isEmpty())
        return false;

    zxSheet *g = grid();
    QHash<QString, int> rowOfCode;
    // Codes are matched trimmed and lower-cased against the grid.
    for (int r = 1; r <= lastDataRow(); ++r)
        rowOfCode.insert(g->cellText(r, ColCode).trimmed().toLower(), r);
    QList<int> targets;
    QStringList newCodes;
    for (const ImportedRow &row : imported) {
        // 0 marks a code with no row in this list, which becomes a new row.
        targets << rowOfCode.value(row.code.toLower());
        if (targets.last() == 0)
            newCodes << row.code;
    }
    // A code of another branch's asset would become a second asset of that code.
    auto elsewhere = registeredCodes(*Session::current().db, newCodes);
    if (!elsewhere) {
        showReadError(elsewhere.error());
        return false;
    }
    // Every row is checked before anything is written.
    for (int i = 0; i < imported.size(); ++i) {
        QString problem = importProblem(imported[i], targets[i]);
        // The answer is looked up by lower-cased code.
        if (targets[i] == 0 && elsewhere->contains(imported[i].code.toLower()))
            problem = rowMessage(imported[i].number, QStringLiteral("mã <<") + imported[i].code
                                                         + QStringLiteral(">> đã có trong kho ở nhánh khác"));
        if (!problem.isEmpty()) {
            showError(problem);
            return false;
        }
    }
    // Rows matched to the list are updated, the others are new.
    const int updated = int(imported.size() - newCodes.size());
    if (!askQuestion(QStringLiteral("Nhập ") + QString::number(imported.size()) + QStringLiteral(" dòng: cập nhật ")
                     + QString::number(updated) + QStringLiteral(" tài sản đã có trong danh sách (theo mã) và thêm ")
                     + QString::number(newCodes.size()) + QStringLiteral(" tài sản mới. Chắc chắn tiếp tục?")))
        return false;
    g->setRedraw(false);
    // A list never read gets its total row first, so new rows come before it.
    if (g->rows() == 0)
        addTotalRow();
    for (int i = 0; i < imported.size(); ++i)
        writeImported(imported[i], targets[i]);
    updateTotals();
    g->setRedraw(true);
    return true;
}

void frmKho::writeImported(const ImportedRow &row, int target)
{
    zxSheet *g = grid();
    // A new row starts like one addRow makes: its code and quantity 1.
    if (target == 0) {
        target = g->appendUserRow();
        g->setCellText(target, ColCode, row.code);
        g->setCellText(target, ColQuantity, QStringLiteral("1"));
        // In a category view other than "LO" the new row belongs to that category.
        if (isCategoryCode(m_vmaDV) && m_vmaDV.compare(QLatin1String("LO"), Qt::CaseInsensitive) != 0) {
            g->setCellText(target, ColCategory, criteriaName(m_vmaDV));
            g->setCellTag(target, ColCategory, m_vmaDV);
        }
    }
    for (const ImportedCell &cell : row.cells) {
        g->setCellText(target, cell.col, cell.text);
        // A list column also takes the code as its tag, which save writes.
        if (storeOf(Columns[cell.col - 1]) == Store::List)
            g->setCellTag(target, cell.col, cell.tag);
    }
    // Quantity or cost may have changed, so the amount is recomputed.
    updateAmount(target);
    // Marked as changed so the next save writes it.
    g->setRowChanged(target, true);
}

} // namespace qlts
