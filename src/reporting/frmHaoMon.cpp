/*
 * Shows the yearly wear of fixed assets in a read-only grid and runs the year close and reopen.
 * The filter bar's year box and three option buttons decide what load reads. The choices are the
 * wear ledger or the assets past their life for the chosen year, or the items below the
 * fixed-asset test, which take no year. load reads the closed years first to write the year's
 * state, then reads the rows and hands them to showRows, which groups them by class. Toolbar words
 * reach runCommand, which closes or reopens the year or opens the class table, and closing and
 * reopening both end by reading the list again.
 */
#include "frmHaoMon.h"

#include "assets/Depreciation.h"
#include "grid/RowMapping.h"
#include "grid/zxModSheet.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/RightsBits.h"
#include "platform/Session.h"
#include "shell/Rights.h"

#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace qlts {

namespace {

// Built once on first call. Each word is the one runCommand compares. A mask names the right a
// command needs: close needs the edit right and reopen the delete right, while refresh and classes
// set no mask here.
const QList<ListWindow::Command> &commandTable()
{
    // clang-format off
    static const QList<ListWindow::Command> table = {
        {.word = QStringLiteral("refresh"), .caption = QStringLiteral("Đọc dữ liệu"), .icon = 3},
        {.word = QStringLiteral("close"), .caption = QStringLiteral("Khóa sổ năm"), .icon = 49,
         .tooltip = QStringLiteral("Tính hao mòn của năm cho mọi tài sản cố định và lưu vào sổ"), .mask = RightEdit},
        {.word = QStringLiteral("reopen"), .caption = QStringLiteral("Mở lại năm"), .icon = 47,
         .tooltip = QStringLiteral("Bỏ số liệu năm khóa sổ sau cùng để khóa sổ lại"), .mask = RightDelete},
        {.word = QStringLiteral("classes"), .caption = QStringLiteral("Loại TSCĐ"), .icon = 147,
         .tooltip = QStringLiteral("Danh mục loại tài sản cố định: số năm sử dụng và tỷ lệ hao mòn")},
    };
    // clang-format on
    return table;
}

const RowMapping<WearLedgerRow> &mapping()
{
    using Column = MappedColumn<WearLedgerRow>;
    // Built once. addColumns adds the columns in this order, and the Column enum counts them from
    // 1 in the same order, so a column moved or added here must move the enum too. The tt column
    // has no field, so showRows writes its number itself.
    static const RowMapping<WearLedgerRow> columns(std::vector<Column>{
        // Numbered per asset, not per row: the class rows have no number.
        {{"tt", "TT", SheetType::ReadOnlyText, SheetAlign::Center, 50}},
        {{"MaVT", "Mã tài sản", SheetType::ReadOnlyText, SheetAlign::Left, 90}, fieldText(&WearLedgerRow::asset)},
        {{"TenVT", "Tên tài sản", SheetType::ReadOnlyText, SheetAlign::Left, 260}, fieldText(&WearLedgerRow::name)},
        {{"MaLoaiTSCD", "Loại", SheetType::ReadOnlyText, SheetAlign::Center, 50}, fieldText(&WearLedgerRow::classCode)},
        {{"NguyenGia", "Nguyên giá", SheetType::ReadOnlyNumber, SheetAlign::Right, 125, ValueKind::Amount},
         fieldText(&WearLedgerRow::cost)},
        {{"TyLe", "Tỷ lệ (%/năm)", SheetType::ReadOnlyNumber, SheetAlign::Right, 70, ValueKind::Rate},
         fieldText(&WearLedgerRow::ratePercent)},
        {{"HaoMon", "Hao mòn năm", SheetType::ReadOnlyNumber, SheetAlign::Right, 125, ValueKind::Amount},
         fieldText(&WearLedgerRow::wear)},
        {{"LuyKe", "Hao mòn lũy kế", SheetType::ReadOnlyNumber, SheetAlign::Right, 125, ValueKind::Amount},
         fieldText(&WearLedgerRow::accumulated)},
        {{"ConLai", "Giá trị còn lại", SheetType::ReadOnlyNumber, SheetAlign::Right, 125, ValueKind::Amount},
         fieldText(&WearLedgerRow::remaining)},
        {{"LyDo", "Ghi chú", SheetType::ReadOnlyText, SheetAlign::Left, 230}, fieldText(&WearLedgerRow::reason)},
    });
    return columns;
}

// These are the columns summed into each class row and into the total. showRows keeps its totals
// array in this order, one slot per entry.
constexpr int SumColumns[] = {frmHaoMon::ColCost, frmHaoMon::ColWear, frmHaoMon::ColAccumulated,
                              frmHaoMon::ColRemaining};

} // namespace

frmHaoMon::frmHaoMon(QWidget *parent)
    : ListWindow(QStringLiteral("bc_hm"), QStringLiteral("haomon"), QStringLiteral("Hao mòn tài sản cố định"), parent)
{
    setObjectName(QStringLiteral("frmHaoMon"));
    setWindowTitle(QStringLiteral("Hao mòn tài sản cố định"));
    setupCommands(commandTable());
    buildFilterBar();
    ListGridSetup setup;
    setup.listWord = QStringLiteral("HaoMon");
    setup.layoutWord = QStringLiteral("HaoMon");
    setup.windowName = objectName();
    setup.rights = rights();
    setup.columns = [](zxSheet &g) { mapping().addColumns(g); };
    setupListGrid(*grid(), setup);
    // Every row removal is cancelled. The direct connection sets cancel while the grid still waits
    // on the signal.
    connect(
        grid(), &zxSheet::beforeRowRemove, this, [](int, bool &cancel) { cancel = true; }, Qt::DirectConnection);
}

void frmHaoMon::buildFilterBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filterBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *yearLabel = new QLabel(QStringLiteral("Năm:"), bar);
    m_year = new QSpinBox(bar);
    m_year->setObjectName(QStringLiteral("yearBox"));
    // The year being closed is the one that ends: in the first months of a year, the one before.
    const QDate today = QDate::currentDate();
    // Years run from 1990 up to the current one. The box opens on the current year only in
    // December; in any month from January to November it opens on the year before.
    m_year->setRange(1990, today.year());
    m_year->setValue(today.month() >= 12 ? today.year() : today.year() - 1);
    yearLabel->setBuddy(m_year);
    layout->addWidget(yearLabel);
    layout->addWidget(m_year);
    layout->addSpacing(16);
    // Option i stands for Listing(i), in the order Ledger, PastLife, Tools, which listing() and
    // optionButton rely on.
    const char *captions[] = {"Sổ hao mòn", "Hết thời gian sử dụng", "Dưới tiêu chuẩn TSCĐ"};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QString::fromUtf8(captions[i]), bar);
        layout->addWidget(m_options[i]);
        // clicked fires on user clicks only, and setChecked from code does not emit it, which is
        // why chooseListing calls load itself.
        connect(m_options[i], &QRadioButton::clicked, this, &frmHaoMon::load);
    }
    m_options[0]->setChecked(true);
    layout->addSpacing(16);
    m_state = new QLabel(bar);
    m_state->setObjectName(QStringLiteral("yearState"));
    layout->addWidget(m_state);
    layout->addStretch(1);
    body()->insertWidget(1, bar);
    // editingFinished fires on Return or when focus leaves the box, not on each arrow step, so one
    // year change gives one read.
    connect(m_year, &QSpinBox::editingFinished, this, &frmHaoMon::load);
}

int frmHaoMon::year() const
{
    return m_year->value();
}

// setValue does not emit editingFinished, so the read is called here.
void frmHaoMon::setYear(int year)
{
    m_year->setValue(year);
    load();
}

QRadioButton *frmHaoMon::optionButton(Listing listing) const
{
    return m_options[int(listing)];
}

void frmHaoMon::chooseListing(Listing listing)
{
    optionButton(listing)->setChecked(true);
    load();
}

// Returns the index of the checked button as a Listing, or Ledger when none is checked.
frmHaoMon::Listing frmHaoMon::listing() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_options[i]->isChecked())
            return Listing(i);
    }
    return Listing::Ledger;
}

QString frmHaoMon::yearState() const
{
    return m_state->text();
}

// Each failing read is reported under the dootoolbar word and stops the load, leaving the grid as
// it was. The state label is written only once the closed years are read. Tools reads
// belowFixedAssetTest with no year; the other two read wearLedger for year() as Ledger or
// PastLife, and only the Tools rows go to showRows without sums.
void frmHaoMon::load()
{
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    auto closed = closedWearYears(*db.value());
    if (!succeeded(closed, QStringLiteral("dootoolbar")))
        return;
    const bool isClosed = closed->contains(year());
    m_state->setText(QStringLiteral("Năm %1: %2")
                         .arg(year())
                         .arg(isClosed ? QStringLiteral("đã khóa sổ") : QStringLiteral("chưa khóa sổ")));
    setWindowTitle(listing() == Listing::Ledger
                       ? QStringLiteral("Sổ theo dõi hao mòn tài sản cố định năm %1").arg(year())
                       : listing() == Listing::PastLife
                       ? QStringLiteral("Tài sản cố định đã hết thời gian sử dụng năm %1").arg(year())
                       : QStringLiteral("Tài sản dưới tiêu chuẩn tài sản cố định"));
    Result<QList<WearLedgerRow>> rows = listing() == Listing::Tools
        ? belowFixedAssetTest(*db.value())
        : wearLedger(*db.value(), year(), listing() == Listing::Ledger ? WearListing::Ledger : WearListing::PastLife);
    if (!succeeded(rows, QStringLiteral("dootoolbar")))
        return;
    showRows(rows.value(), listing() != Listing::Tools);
}

// Rows by class: a bold row per class with its sums, the assets below it, the total at the end.
void frmHaoMon::showRows(const QList<WearLedgerRow> &rows, bool ledger)
{
    zxSheet &g = *grid();
    Progress progress(int(rows.size()), windowTitle());
    // Redraw stays off while the rows are built and comes back on at the end. The grid is cleared
    // first, so each load replaces every row.
    g.setRedraw(false);
    g.clear();
    QFont bold = g.font();
    bold.setBold(true);
    double totals[std::size(SumColumns)] = {};
    int group = 0;
    int ordinal = 0;
    QString classCode;
    for (const WearLedgerRow &r : rows) {
        progress.step();
        // A class row starts at the first row and whenever the class code changes, so the rows
        // must come sorted by class, or two runs of one class would give two class rows. The class
        // row's number cell stays empty.
        if (group == 0 || r.classCode != classCode) {
            classCode = r.classCode;
            group = g.addRow(-1, QString(), 0);
            g.setCellText(group, ColCode, r.classCode);
            g.setCellText(group, ColOrdinal, QString());
            g.setCellText(group, ColName, r.className);
            // The class row is bold across every column, from 1 up to the grid's column count.
            for (int c = 1; c <= g.columns(); ++c)
                g.setCellFont(group, c, bold);
        }
        const int row = g.addRow(-1, r.asset, 0);
        mapping().fill(g, row, r);
        // ordinal counts only asset rows and runs on across classes: three assets in one class and
        // two in the next are numbered 1 to 5.
        g.setCellText(row, ColOrdinal, QString::number(++ordinal));
        if (!ledger)
            continue; // a tool has no wear: its cost is that of one piece
        // Each asset's value is read back from its filled cell and added both to its class row's
        // cell and to that column's running total. For example, costs of 100 and 50 in one class
        // leave 150 on the class row.
        for (size_t i = 0; i < std::size(SumColumns); ++i) {
            const double value = g.cellValue(row, SumColumns[i]);
            g.setCellValue(group, SumColumns[i], SheetValue::number(g.cellValue(group, SumColumns[i]) + value));
            totals[i] += value;
        }
    }
    // The total row comes only for a ledger listing that has rows, so an empty read leaves the
    // grid empty.
    if (ledger && !rows.isEmpty()) {
        const int total = addTotalRow(g, ColName);
        for (size_t i = 0; i < std::size(SumColumns); ++i)
            g.setCellValue(total, SumColumns[i], SheetValue::number(totals[i]));
    }
    // Every row, class and total rows included, is marked unchanged, so the grid holds no edits of
    // its own.
    for (int r = 1; r <= g.rows(); ++r)
        g.setRowChanged(r, false);
    g.setRedraw(true);
}

// Unknown words are ignored, and the checked flag is not used.
void frmHaoMon::runCommand(const QString &command, bool)
{
    if (command == QLatin1String("refresh"))
        load();
    else if (command == QLatin1String("close"))
        closeYear();
    else if (command == QLatin1String("reopen"))
        reopenYear();
    else if (command == QLatin1String("classes"))
        openClassTable();
}

// The class table is a window of its own, with the rights of its menu command; the close reads the
// table each time, so nothing here needs reading again after it.
void frmHaoMon::openClassTable()
{
    CommandCenter *center = CommandCenter::instance();
    if (!center)
        return;
    // The class table opens only when the user may run its own command key sys_lts; otherwise the
    // no-rights message is shown.
    if (!center->userMayRun(QStringLiteral("sys_lts"))) {
        showError(noRightsMessage());
        return;
    }
    center->openWindow(QStringLiteral("frmLoaiTSCD"), {}, {}, false, CommandCenter::Placement::Owned);
}

void frmHaoMon::closeYear()
{
    // Nothing is written unless the user agrees to close the year shown in the box.
    if (!askQuestion(QStringLiteral("Khóa sổ hao mòn năm %1?\nSau khi khóa sổ, số liệu của năm không được tính lại "
                                    "khi sửa danh mục hay tài sản.")
                         .arg(year())))
        return;
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    // The close is recorded under the session's user.
    auto closed = closeWearYear(*db.value(), year(), Session::current().user);
    // A refused close shows the store's message and reloads, so the state label and the rows show
    // the year as it stands.
    if (!closed) {
        showError(closed.error().text);
        load();
        return;
    }
    // On success the ledger option is checked and the list is read again. The year therefore shows
    // as closed before the summary, which gives the asset count and the year's wear formatted as
    // an amount.
    chooseListing(Listing::Ledger);
    showInfo(QStringLiteral("Đã khóa sổ hao mòn năm %1: %2 tài sản cố định, hao mòn năm %3 đồng.")
                 .arg(year())
                 .arg(closed->rows)
                 .arg(formatAmount(closed->wear)));
}

void frmHaoMon::reopenYear()
{
    if (!askQuestion(QStringLiteral("Mở lại năm %1? Số liệu hao mòn của năm sẽ bị xóa để khóa sổ lại.").arg(year())))
        return;
    auto db = mainDatabase();
    if (!succeeded(db, QStringLiteral("dootoolbar")))
        return;
    // The list is read again whether or not the reopen succeeded, so the state label follows what
    // is stored.
    if (const Status s = reopenWearYear(*db.value(), year(), Session::current().user); !s)
        showError(s.error().text);
    load();
}

} // namespace qlts
