/*
 * Builds the report by category from the store tree's current node, or from the category chosen in
 * the combo. load picks the categories to show, then reads either the assets with their components
 * or the report lines, which it keeps through keepLines. Assets are narrowed by the code and name
 * boxes, or by the node when both boxes are empty. load groups the assets or lines by category key
 * and writes a caption row for each category. addAssets and addLines write the rows under a
 * caption, and sumInto and sumLines fill the caption's sums. addTotal writes the last row from the
 * caption rows alone.
 */
#include "frmTenLoai1.h"

#include "data/Lookups.h"
#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Session.h"

#include <QLabel>

namespace qlts {

namespace {

constexpr int CategoryBack = 7584699;
constexpr int TotalBack = 12632256;
constexpr int CaptionSpan2 = 1002;
// A node or category code that starts with this text, case ignored, is a category; the text on its
// own is the group's own node.
const QString Group = QStringLiteral("LO");

// Categories compare as the database compares codes: case ignored.
QString categoryKey(const QString &code)
{
    // Codes are trimmed and lowered, so "Lo01 " and "LO01" fall under one key.
    return code.trimmed().toLower();
}

// The tree node's narrowing of the asset listing: none at a root, the uncategorised assets at the
// group's own node, a category at a category node, a branch at a branch node.
void applyNodeCondition(AssetFilter &filter, const QString &node)
{
    // An empty node, or one starting with ^, narrows nothing.
    if (node.isEmpty() || node.startsWith(QLatin1Char('^')))
        return;
    // Case is ignored in both tests. The exact group code sets the category to an empty string, a
    // code starting with it sets that category, and any other node is taken as a branch code.
    if (node.compare(Group, Qt::CaseInsensitive) == 0)
        filter.category = QString();
    else if (node.startsWith(Group, Qt::CaseInsensitive))
        filter.category = node;
    else
        filter.branch = node;
}

} // namespace

frmTenLoai1::frmTenLoai1(QWidget *parent)
    : ReportWindow(QStringLiteral("bc_tl"), QStringLiteral("frmTenLoai1"), QStringLiteral("Báo cáo theo tên loại"),
                   {"tt", "TT", SheetAlign::Center, 60}, QStringLiteral("udeTenLoai"), parent)
{
    // The label and the combo are made hidden. The combo lists the group's criteria items under
    // their item keys and opens on the default index that criteriaItems reports.
    m_categoryLabel = new QLabel(QStringLiteral("Tên loại:"), this);
    m_categoryLabel->hide();
    m_category = new zxTxCombo(this);
    m_category->setObjectName(QStringLiteral("cboTL"));
    m_category->hide();
    int defaultIndex = -1;
    for (const ListItem &item : criteriaItems(Group, &defaultIndex))
        m_category->addItem(item.text, -1, false, -1, item.key);
    m_category->setListIndex(defaultIndex);
}

bool frmTenLoai1::nodeCanBeReported() const
{
    // Only the store tree's nodes name categories or branches; another tree's unit would report
    // nothing without saying why.
    const Session &s = Session::current();
    return !m_category->text().isEmpty() || s.treeMode == TreeMode::Store || s.nodeId.isEmpty();
}

Result<QList<CategoryRow>> frmTenLoai1::categoriesToReport(Database &db) const
{
    // A category chosen in the combo wins over the node and is read by the key of the selected
    // item.
    if (!m_category->text().isEmpty())
        return readCategory(db, m_category->itemKey(m_category->listIndex()));
    const QString &node = Session::current().nodeId;
    // A category node reads that one category.
    if (node.startsWith(Group, Qt::CaseInsensitive))
        return readCategory(db, node);
    // A root, or a branch whose assets the node condition keeps: every category.
    return readCategories(db);
}

void frmTenLoai1::load()
{
    startListing();
    if (!nodeCanBeReported()) {
        askForStoreNode();
        return;
    }
    Database *main = readLookups();
    if (!main)
        return;
    Database &db = *main;
    auto categories = categoriesToReport(db);
    if (!succeeded(categories, QStringLiteral("dootoolbar")))
        return;

    const Session &s = Session::current();
    QHash<QString, QList<ReportAsset>> assetsOf;
    QList<ReportAsset> allAssets;
    QHash<QString, QList<ReportAsset>> components;
    QHash<QString, QList<int>> linesOf; // positions in the kept lines by category
    int total = 0;
    if (isAssetListing()) {
        // Code and name come from the boxes; the two later filter fields start empty.
        AssetFilter filter{codeBox()->text().trimmed(), nameBox()->text().trimmed(), {}, {}};
        // The node narrows the list only when both boxes are empty and the store tree is shown, so
        // typing a code or name searches past the node.
        if (filter.code.isEmpty() && filter.name.isEmpty() && s.treeMode == TreeMode::Store)
            applyNodeCondition(filter, s.nodeId);
        // The last argument asks for every asset when the mode is AllAssets.
        auto assets = readReportAssets(db, filter, mode() == ReportMode::AllAssets);
        auto parts = readComponents(db);
        // Both reads are made before either is checked, and a failure in either stops the load.
        if (!succeeded(assets, QStringLiteral("dootoolbar")) || !succeeded(parts, QStringLiteral("dootoolbar")))
            return;
        allAssets = assets.value();
        // Assets are grouped by the lowered category key, so case differences in codes do not
        // split a category.
        for (const ReportAsset &a : allAssets)
            assetsOf[categoryKey(a.category)].append(a);
        components = parts.value();
        total = int(allAssets.size());
    } else {
        auto lines = readReportLines(db, mode() == ReportMode::Allocated, LineOrder::ByAssetName);
        if (!succeeded(lines, QStringLiteral("dootoolbar")))
            return;
        // The lines move into the kept lines, which fillLineHolder and sumLines later read by
        // position.
        keepLines(std::move(lines.value()));
        const ReportLines &read = keptLines();
        QStringList categoryOfAsset;
        categoryOfAsset.reserve(read.assets.size());
        for (const ReportAsset &a : read.assets)
            categoryOfAsset.append(categoryKey(a.category));
        // Each line's asset field is an index into read.assets, so its category key is looked up
        // by position. linesOf keeps line positions, not grid rows.
        for (int i = 0; i < read.lines.size(); ++i)
            linesOf[categoryOfAsset[read.lines[i].asset]].append(i);
        total = int(read.lines.size());
    }

    zxSheet &g = *grid();
    // A line listing's rows: its lines and a caption per asset, branch or category.
    if (!isAssetListing())
        g.reserveRows(total + int(keptLines().assets.size()) + 100);
    // total sizes the progress: the asset count in an asset listing, the line count in a line
    // listing.
    Progress progress(total, windowTitle());
    g.setRedraw(false);
    g.title = s.nodeName;
    // At the group's own node every caption reads Chưa phân loại instead of the category's name.
    const bool uncategorisedNode = s.nodeId.compare(Group, Qt::CaseInsensitive) == 0;
    for (const CategoryRow &category : categories.value()) {
        const bool group = category.code.compare(Group, Qt::CaseInsensitive) == 0;
        // Caption rows go in at level 0, and addTotal later sums only such rows.
        const int r = addRowAt(0, category.code, 0, false, CategoryBack, -1, boldFont());
        g.setCell(r, ColCode, uncategorisedNode ? QStringLiteral("Chưa phân loại") : category.name, CaptionAlign, -1,
                  schemeBack(), -1, std::nullopt, 0, CaptionSpan2);
        // value() returns an empty list for a category with nothing under it, so such a caption
        // still gets zero sums.
        if (isAssetListing()) {
            // The group's own row takes every asset the node and the boxes let through.
            addAssets(group ? allAssets : assetsOf.value(categoryKey(category.code)), components);
            // The caption sums the rows just added beneath it, from r + 1 to the current last row.
            // With no assets, from exceeds to and the sums are 0.
            sumInto(r, r + 1, g.rows(), {ColValueLeft, ColQuantity, ColAmount});
        } else {
            // The group category takes the lines whose asset has a blank category key.
            const QList<int> lines = linesOf.value(group ? QString() : categoryKey(category.code));
            addLines(lines);
            sumLines(r, lines);
            // A category without lines keeps its caption row hidden.
            g.setRowVisible(r, !lines.isEmpty());
        }
    }
    addTotal();
    g.setRedraw(true);
}

void frmTenLoai1::addAssets(const QList<ReportAsset> &assets, const QHash<QString, QList<ReportAsset>> &components)
{
    zxSheet &g = *grid();
    int number = 0;
    for (const ReportAsset &asset : assets) {
        // Assets with quantity 0 get no row and no number.
        if (asset.quantity == 0)
            continue;
        Progress::step();
        const int r = addRowAt(16, asset.code, asset.id);
        // Numbering restarts at 1 under each category and counts only the assets shown.
        g.setCellText(r, ColFirst, QString::number(++number));
        fillAssetColumns(r, asset, asset.quantity);
        fillRemaining(r, asset);
        g.setCellText(r, ColNote, asset.note);
        // Components are found by the asset's code and shown beneath it at level 32 in italics.
        // Each is marked with a dash and filled with its owned quantity.
        for (const ReportAsset &part : components.value(asset.code)) {
            const int c = addRowAt(32, part.code, part.id, false, -1, ComponentFore, italicFont());
            g.setCellText(c, ColFirst, QStringLiteral("  -"));
            fillAssetColumns(c, part, part.owned);
            g.setCellText(c, ColNote, part.note);
        }
    }
}

void frmTenLoai1::addLines(const QList<int> &lines)
{
    int number = 0;
    for (int i : lines) {
        Progress::step();
        // Each line goes in at level 32, numbered from 1 within the list passed in.
        addLineRow(32, i, ++number);
    }
}

void frmTenLoai1::fillLineHolder(int row, const ReportLine &line, int number)
{
    zxSheet &g = *grid();
    g.setCellText(row, ColFirst, QString::number(number));
    const ReportHead &head = keptLines().headOf(line);
    const QString &person = keptLines().personOf(line);
    // The holder's and the person's ids go into the cells' data beside their names, parsed as
    // integers from their text.
    g.setCellText(row, ColHolder, holderName(head));
    g.setCellData(row, ColHolder, head.holder.toLongLong());
    g.setCellText(row, ColPerson, personName(head.kind, person));
    g.setCellData(row, ColPerson, person.toLongLong());
}

QString frmTenLoai1::holderName(const ReportHead &head)
{
    // A unit by its own name; a class by its training database's name for it.
    const int kind = head.kind;
    // Kinds 3 and 4 are looked up as they are; every other kind is looked up as kind 0.
    return cachedName(kind == 3 || kind == 4 ? kind : 0, head.holder, false);
}

QString frmTenLoai1::personName(int kind, const QString &person)
{
    // Kinds 0 to 2 have a person: kind 1 is looked up as 1, kinds 0 and 2 as 0. Any other kind
    // gives an empty name.
    return kind >= 0 && kind <= 2 ? cachedName(kind == 1 ? 1 : 0, person, true) : QString();
}

void frmTenLoai1::sumLines(int target, const QList<int> &lines)
{
    // From the lines rather than from their rows, which are made only when shown.
    const ReportLines &read = keptLines();
    double quantity = 0, amount = 0, valueLeft = 0;
    for (int i : lines) {
        const ReportLine &line = read.lines[i];
        quantity += line.quantity;
        // The amount is each line's quantity times its asset's price, so lines of 3 and 1 pieces
        // at 100 give 400. A line with no value left adds 0.
        amount += line.quantity * read.assetOf(line).price;
        valueLeft += line.valueLeft.value_or(0);
    }
    zxSheet &g = *grid();
    g.setCellText(target, ColQuantity, reportNumber(quantity));
    g.setCellText(target, ColAmount, reportNumber(amount));
    g.setCellText(target, ColValueLeft, reportNumber(valueLeft));
}

void frmTenLoai1::sumInto(int target, int from, int to, std::initializer_list<int> columns)
{
    zxSheet &g = *grid();
    for (int col : columns) {
        double sum = 0;
        // The range is inclusive, and when from is past to the column sums to 0.
        for (int r = from; r <= to; ++r)
            sum += g.cellValue(r, col);
        g.setCellText(target, col, reportNumber(sum));
    }
}

void frmTenLoai1::addTotal()
{
    zxSheet &g = *grid();
    // last is taken before the total row is added, so the total never sums itself.
    const int last = g.rows();
    const int r = addRowAt(0, {}, 0, true, TotalBack, -1, boldFont());
    const bool assets = isAssetListing();
    // The text too, not only the shown text: the printed report reads the cell's text.
    const int captionCol = assets ? ColCode : ColHolder;
    g.setCellText(r, captionCol, QStringLiteral("Tổng cộng:"));
    g.setCellDisplayText(r, captionCol, QStringLiteral("Tổng cộng:"));
    // Asset listings also sum ColPercentLeft; line listings sum amount, quantity and value left.
    const QList<int> columns = assets ? QList<int>{ColValueLeft, ColPercentLeft, ColQuantity, ColAmount}
                                      : QList<int>{ColAmount, ColQuantity, ColValueLeft};
    for (int col : columns) {
        double sum = 0;
        for (int row = 1; row <= last; ++row) {
            // Only rows whose first cell has no indent are counted, which are the category
            // captions added at level 0. Assets, components and lines under them are therefore not
            // counted a second time.
            if (g.cellIndent(row, ColFirst) == 0)
                sum += g.cellValue(row, col);
        }
        g.setCellText(r, col, reportNumber(sum));
    }
}

} // namespace qlts
