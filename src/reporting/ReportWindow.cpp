/*
 * Builds the frame shared by the asset reports: a bar of listing options with code and name boxes
 * over an outline grid, and the helpers that fill asset rows and voucher-line rows. A derived
 * window's load calls startListing, then readLookups, then adds rows. For a line listing it hands
 * the read lines to keepLines before any addLineRow, and the grid later calls the installed row
 * filler to make each pending row's cells. The criteria names, holder and person names, the
 * depreciation setting and today's date are read once per load and shared by every row of that
 * listing.
 */
#include "ReportWindow.h"

#include "assets/frmLichSu.h"
#include "data/ConfigStore.h"
#include "data/Lookups.h"
#include "grid/zxControls.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Dates.h"
#include "platform/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

namespace qlts {

namespace {

// Built on the first call and shared by every report window afterwards; runCommand acts on the two
// words, "doc" reading the listing again and "ls" opening an asset's history.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("doc"), .caption = QStringLiteral("Đọc danh sách"), .icon = 3, .separatorAfter = true},
        {.word = QStringLiteral("ls"), .caption = QStringLiteral("Lịch sử tài sản"), .icon = 14},
    };
    // clang-format on
    return table;
}

constexpr int NumberType = SheetType::Number;

// clang-format off
// Columns 2 to 16; the first is the window's own.
const ColumnSpec SharedColumns[] = {
    {"MaDV", "Đơn vị sử dụng", SheetType::Text, SheetAlign::Left, 160},
    {"MaCN", "Cá nhân sử dụng", SheetType::Text, SheetAlign::Left, 130},
    {"MaVT", "Mã tài sản", SheetType::Text, SheetAlign::Left, 90},
    {"SoHieu", "Số hiệu", SheetType::Text, SheetAlign::Left, 70},
    {"TenVT", "Tên tài sản", SheetType::Text, SheetAlign::Left, 200},
    {"DVT", "ĐVT", SheetType::List, SheetAlign::Center, 50},
    {"SoLuong", "Số lượng", NumberType, SheetAlign::Right, 60, ValueKind::Integer, ComputedBack},
    {"GiaGoc", "Đơn Giá gốc", NumberType, SheetAlign::Right, 90, ValueKind::Amount, ComputedBack},
    {"TT", "Thành tiền", NumberType, SheetAlign::Right, 100, ValueKind::Amount, ComputedBack},
    {"KhauHao", "% Khấu hao/1tháng", NumberType, SheetAlign::Right, 70, ValueKind::Rate, ComputedBack},
    {"NgayMua", "Ngày mua", SheetType::Text, SheetAlign::Left, 80},
    {"NgaySD", "Ngày sử dụng", SheetType::Text, SheetAlign::Left, 80},
    {"ConLai", "% còn lại", NumberType, SheetAlign::Right, 60, ValueKind::Percent, ComputedBack},
    {"GiatriConLai", "Giá trị còn lại", NumberType, SheetAlign::Right, 100, ValueKind::Amount, ComputedBack},
    {"Ghichu", "Ghi chú", SheetType::Text, SheetAlign::Left, 150},
};
// clang-format on

// A monthly rate is a small percentage: the number mask's whole numbers would show 0.83 as 1. Two
// decimals at most, as the depreciation calculator writes the rates into the register.
const QString RateMask = QStringLiteral("### ##0.##");

// The options in the order they stand over the grid.
constexpr ReportMode OptionOrder[] = {ReportMode::AllAssets, ReportMode::InStore, ReportMode::Allocated,
                                      ReportMode::Recalled};

// The final empty return is reached only by a value outside the four enumerators.
QString optionCaption(ReportMode mode)
{
    switch (mode) {
    case ReportMode::AllAssets:
        return QStringLiteral("Tất cả tài sản");
    case ReportMode::InStore:
        return QStringLiteral("Tồn kho");
    case ReportMode::Allocated:
        return QStringLiteral("Đã cấp phát");
    case ReportMode::Recalled:
        return QStringLiteral("Đã thu hồi");
    }
    return {};
}

// An absent remainder shows as an empty cell rather than as a zero.
QString optionalNumber(const std::optional<double> &value)
{
    return value ? reportNumber(*value) : QString();
}

} // namespace

// The grid is set up at once with the layout word of the starting listing (all assets), so it
// exists before the first load. The removal hook is a direct connection, so the lambda runs inside
// the emitting call and the cancel flag is set before the grid acts on it.
ReportWindow::ReportWindow(const QString &menuKey, const QString &name, const QString &caption, FirstColumn first,
                           QString layoutPrefix, QWidget *parent)
    : ListWindow(menuKey, QStringLiteral("BaoCao"), QStringLiteral("Danh sách kho vat tu"), parent),
      m_first(first),
      m_layoutPrefix(std::move(layoutPrefix))
{
    setObjectName(name);
    setWindowTitle(caption);
    setupCommands(commandTable());
    buildFilterBar();
    setupGrid(layoutWordOf(m_mode));
    // A report's rows are read, never removed by hand.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

ReportWindow::~ReportWindow()
{
    // The grid is deleted after the window's own members: nothing may fill a row from them then.
    grid()->setRowFiller(nullptr);
}

// Each option is stored at the index of its enum value rather than at its place on the bar, so
// optionButton and chooseMode find it by mode. A click reloads through chooseMode, and Enter in
// either box acts as the "doc" command. The bar goes in at index 1 of the body.
void ReportWindow::buildFilterBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("optionBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 2, 2);
    for (ReportMode mode : OptionOrder) {
        auto *option = new QRadioButton(optionCaption(mode), bar);
        option->setObjectName(QStringLiteral("option%1").arg(int(mode)));
        option->setChecked(mode == m_mode);
        m_options[int(mode)] = option;
        layout->addWidget(option);
        connect(option, &QRadioButton::clicked, this, [this, mode] { chooseMode(mode); });
    }
    layout->addStretch(1);
    // The boxes keep the right edge, where the options cannot push them out of sight.
    const auto addBox = [&](const QString &label, const QString &objectName) {
        auto *caption = new QLabel(label, bar);
        auto *box = new zxSText(bar);
        box->setObjectName(objectName);
        box->setMaximumWidth(140);
        caption->setBuddy(box);
        layout->addWidget(caption);
        layout->addWidget(box);
        connect(box, &QLineEdit::returnPressed, this, [this] { clickTool(QStringLiteral("doc")); });
        return box;
    };
    m_code = addBox(QStringLiteral("Mã VT:"), QStringLiteral("txtMa"));
    m_name = addBox(QStringLiteral("Tên VT:"), QStringLiteral("txtTen"));
    body()->insertWidget(1, bar);
}

QRadioButton *ReportWindow::optionButton(ReportMode mode) const
{
    return m_options[int(mode)];
}

// Checking the button here keeps the options in step when a listing is chosen from code rather
// than by a click; load then reads the list anew.
void ReportWindow::chooseMode(ReportMode mode)
{
    m_mode = mode;
    m_options[int(mode)]->setChecked(true);
    load();
}

QString ReportWindow::layoutWordOf(ReportMode mode) const
{
    // 1 all assets, 2 allocated, 3 recalled, 4 in store.
    const int number = mode == ReportMode::InStore ? 4 : int(mode) + 1;
    // With the prefix "udeBaoCao", InStore (value 3) gives "udeBaoCao4" and Recalled (value 2)
    // gives "udeBaoCao3".
    return m_layoutPrefix + QString::number(number);
}

// The column builder runs inside setupListGrid: the window's own first column, then the fifteen
// shared ones, so that the Column numbers from ColFirst = 1 match the grid's columns; the rate
// column then gets its decimal mask.
void ReportWindow::setupGrid(const QString &layoutWord)
{
    ListGridSetup setup;
    setup.listWord = m_layoutPrefix;
    setup.layoutWord = layoutWord;
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [this](zxSheet &g) {
        g.setHeaderHeight(34);
        g.setOutlineMode(true);
        const ColumnSpec first{m_first.key, m_first.caption, SheetType::Text, m_first.align, m_first.width};
        addColumns(g, &first, 1);
        addColumns(g, SharedColumns);
        g.setColumnMask(ColRate, RateMask);
    };
    setupListGrid(*grid(), setup);
}

// The layout is rebuilt only when the chosen listing's word differs from the grid's current one.
// The kept lines and the line-row map are emptied together with the rows, so no index from the
// previous listing points into them.
void ReportWindow::startListing()
{
    zxSheet &g = *grid();
    const QString word = layoutWordOf(m_mode);
    if (g.layoutName != word)
        setupGrid(word);
    g.clear();
    g.setOutlineMode(true);
    m_lines = {};
    m_lineRows = {};
}

void ReportWindow::askForStoreNode()
{
    showError(QStringLiteral("Chọn một nhánh trong <<Kho tài sản>>"));
}

// Each read reports through succeeded under "dootoolbar" and stops at the first failure, leaving
// the earlier criteria names in place. On success the name caches and line-asset texts are
// emptied, the "khauhao" setting (default "0") is read, and today's date is fixed, so every row of
// one listing computes its remainder against the same day.
Database *ReportWindow::readLookups()
{
    auto main = mainDatabase();
    if (!succeeded(main, QStringLiteral("dootoolbar")))
        return nullptr;
    auto names = readCriteriaNames(*main.value());
    if (!succeeded(names, QStringLiteral("dootoolbar")))
        return nullptr;
    m_criteria = names.value();
    m_names.clear();
    m_lineAssetTexts.clear();
    m_khauhao = configGet(QStringLiteral("khauhao"), QStringLiteral("0"));
    m_today = QDate::currentDate();
    return main.value();
}

int ReportWindow::addRowAt(int level, const QString &key, qint64 data, bool flag, int back, int fore,
                           const std::optional<QFont> &font)
{
    zxSheet &g = *grid();
    const int r = g.addRow(-1, key, data, flag, -1, back, fore, font);
    // The indent of the first column carries the outline level the caller passes.
    g.setCellIndent(r, ColFirst, level);
    return r;
}

// The unit-of-measure cell shows the criteria name while its tag keeps the code. For quantity 3
// and price 1500000 the amount cell reads 4500000. The holder, person, remainder and note columns
// are left to the caller.
void ReportWindow::fillAssetColumns(int row, const ReportAsset &asset, double quantity)
{
    zxSheet &g = *grid();
    g.setCellText(row, ColCode, asset.code);
    g.setCellText(row, ColSerial, asset.serial);
    g.setCellText(row, ColName, asset.name);
    g.setCellText(row, ColMeasure, criteriaName(asset.unitOfMeasure));
    g.setCellTag(row, ColMeasure, asset.unitOfMeasure);
    g.setCellText(row, ColQuantity, reportNumber(quantity));
    g.setCellText(row, ColPrice, reportNumber(asset.price));
    // Quantity × unit price, from the numbers rather than from the texts just written.
    g.setCellText(row, ColAmount, reportNumber(quantity * asset.price));
    g.setCellText(row, ColRate, reportNumber(asset.rate));
    g.setCellText(row, ColBought, formatDate(asset.bought));
    g.setCellText(row, ColInUse, formatDate(asset.inUse));
}

// Depends on the setting and date fixed by readLookups, so that call must come first in the
// listing.
void ReportWindow::fillRemaining(int row, const ReportAsset &asset)
{
    const Remaining left = remainingOf(asset, m_khauhao, m_today);
    grid()->setCellText(row, ColPercentLeft, optionalNumber(left.percent));
    grid()->setCellText(row, ColValueLeft, optionalNumber(left.value));
}

// The lines are taken by value and moved in, and one row-map slot is reserved per line. The loop
// calls holderName once per distinct head and personName once per distinct pair of holder kind and
// person, discarding the texts: the calls are there only to fill the name caches. The filler
// captures this, which is why the destructor removes it.
void ReportWindow::keepLines(ReportLines lines)
{
    m_lines = std::move(lines);
    m_lineRows.clear();
    m_lineRows.reserve(m_lines.lines.size());
    // The names each once now, rather than from the database while the rows are painted.
    std::vector<char> headNamed(m_lines.heads.size(), 0);
    QSet<QPair<int, int>> personNamed; // holder kind, person
    for (const ReportLine &line : std::as_const(m_lines.lines)) {
        const ReportHead &head = m_lines.headOf(line);
        if (!headNamed[line.head]) {
            headNamed[line.head] = 1;
            holderName(head);
        }
        // Keyed by kind as well as person, because cachedName keeps a separate table for each
        // kind.
        if (!personNamed.contains({head.kind, line.person})) {
            personNamed.insert({head.kind, line.person});
            personName(head.kind, m_lines.personOf(line));
        }
    }
    // The filler goes with the rows at the next startListing, and with the window.
    grid()->setRowFiller([this](int row, int source) {
        const LineRow &at = m_lineRows[source];
        const ReportLine &line = m_lines.lines[at.line];
        grid()->setRowKey(row, m_lines.assetOf(line).code);
        fillLineColumns(row, line, m_lines.assetOf(line));
        fillLineHolder(row, line, at.number);
    });
}

// The new slot's index is the source number the filler later receives, and the voucher id becomes
// the row's data; the first line row after keepLines gets source 0.
int ReportWindow::addLineRow(int level, int line, int number)
{
    m_lineRows.push_back({line, number});
    return grid()->addPendingRow(int(m_lineRows.size()) - 1, m_lines.lines[line].voucher, level);
}

// The text cache grows to cover the asset's index when needed and is filled once per asset. The
// amount is the line's quantity times the asset's price, e.g. 2 × 750000 gives 1500000. The
// unit-of-measure cell is not touched.
void ReportWindow::fillLineColumns(int row, const ReportLine &line, const ReportAsset &asset)
{
    // The line's own quantity, remainder and note; the asset's other fields.
    if (line.asset >= int(m_lineAssetTexts.size()))
        m_lineAssetTexts.resize(line.asset + 1);
    LineAssetTexts &texts = m_lineAssetTexts[line.asset];
    if (!texts.made)
        texts = {reportNumber(asset.price), reportNumber(asset.rate), formatDate(asset.bought), formatDate(asset.inUse),
                 true};
    zxSheet &g = *grid();
    g.setCellText(row, ColCode, asset.code);
    g.setCellText(row, ColSerial, asset.serial);
    g.setCellText(row, ColName, asset.name);
    g.setCellText(row, ColQuantity, reportNumber(line.quantity));
    g.setCellText(row, ColPrice, texts.price);
    g.setCellText(row, ColAmount, reportNumber(line.quantity * asset.price));
    g.setCellText(row, ColRate, texts.rate);
    g.setCellText(row, ColBought, texts.bought);
    g.setCellText(row, ColInUse, texts.inUse);
    g.setCellText(row, ColPercentLeft, optionalNumber(line.percentLeft));
    g.setCellText(row, ColValueLeft, optionalNumber(line.valueLeft));
    g.setCellText(row, ColNote, line.note);
}

// There are two tables per holder kind: kind*2 for holders and kind*2+1 for persons, so kind 1
// uses tables 2 and 3. A missing code is looked up once and stored even when the text is empty, so
// later rows never ask again.
QString ReportWindow::cachedName(int kind, const QString &code, bool person)
{
    QHash<QString, QString> &names = m_names[kind * 2 + (person ? 1 : 0)];
    auto it = names.constFind(code);
    if (it == names.cend())
        it = names.insert(code, person ? holderPersonName(kind, code) : holderText(kind, code));
    return it.value();
}

// Both faces are 9-point Arial; the bold one is upright, and the other is italic but not bold.
QFont ReportWindow::reportFont(bool bold)
{
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(bold);
    f.setItalic(!bold);
    return f;
}

// The background of caption rows, read from the session's colour scheme at each call.
int ReportWindow::schemeBack()
{
    return Session::current().scheme.endColour;
}

// "ls" opens the history for the current row's key. For a line row, the filler sets that key to
// the asset's code; a current row outside 1 to rows() opens nothing.
void ReportWindow::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("doc")) {
        load();
    } else if (command == QLatin1String("ls")) {
        const int r = grid()->row();
        if (r >= 1 && r <= grid()->rows())
            frmLichSu::showFor(grid()->rowKey(r));
    }
}

} // namespace qlts
