#include "frmBaoCao.h"

#include "grid/zxControls.h"
#include "grid/zxSheet.h"
#include "platform/Access.h"
#include "platform/Session.h"

namespace qlts {

namespace {

constexpr int GroupBack = 13618944;
constexpr int CaptionSpan3 = 1003;
// Column 1 is narrow: a sub-branch's name runs over the four empty cells after it, an asset group's
// over the two before its code, on screen and on paper.
constexpr int SubBranchSpan = 1005;

// The name of a sub-branch or asset group, indented by four blanks per outline step.
QString indented(int steps, const QString &name)
{
    return QString(4 * steps, QLatin1Char(' ')) + name;
}

} // namespace

// Everything a load reads, one statement per kind, grouped for the outline.
struct frmBaoCao::Listing {
    BranchTree tree;
    QHash<QString, QList<ReportAsset>> assetsByBranch;
    QHash<QString, QList<ReportAsset>> components;
    // Positions in the kept lines, in their order: by the branch of their asset, by their asset.
    QHash<QString, QList<int>> linesByBranch;
    QList<QList<int>> linesByAsset; // by position in the kept lines' assets
    QHash<QString, QList<int>> groupsByBranch; // places in the kept lines' assets
    // With a code or a name given, the groups under every sub-branch, and their places in the
    // kept lines' assets (-1: no line of theirs was read).
    QList<ReportAsset> matchingGroups;
    QList<int> matchingAt;
    bool boxesGiven = false;
};

frmBaoCao::frmBaoCao(QWidget *parent)
    : ReportWindow(QStringLiteral("bc_th"), QStringLiteral("frmBaoCao"), QStringLiteral("Báo cáo tổng hợp kho tài sản"),
                   {"tt1", " ", SheetAlign::Left, 30}, QStringLiteral("udeBaoCao"), parent)
{
}

void frmBaoCao::load()
{
    startListing();
    const Session &s = Session::current();
    if (s.treeMode != TreeMode::Store) {
        askForStoreNode();
        return;
    }
    std::optional<qint64> chosen;
    if (!s.nodeId.isEmpty() && s.nodeId != QLatin1String("^")) {
        bool numeric = false;
        chosen = s.nodeId.toLongLong(&numeric);
        if (!numeric)
            return; // a category node: nothing to list
    }
    Database *main = readLookups();
    if (!main)
        return;
    Database &db = *main;

    Listing data;
    auto tree = readBranchTree(db, chosen);
    if (!succeeded(tree, QStringLiteral("dootoolbar")))
        return;
    data.tree = tree.value();
    const QString code = codeBox()->text().trimmed();
    const QString name = nameBox()->text().trimmed();
    data.boxesGiven = !code.isEmpty() || !name.isEmpty();
    int total = 0;
    if (isAssetListing()) {
        auto assets = readReportAssets(db, {code, name, {}, {}}, mode() == ReportMode::AllAssets);
        auto components = readComponents(db);
        if (!succeeded(assets, QStringLiteral("dootoolbar")) || !succeeded(components, QStringLiteral("dootoolbar")))
            return;
        for (const ReportAsset &a : assets.value())
            data.assetsByBranch[a.branch].append(a);
        data.components = components.value();
        total = int(assets->size());
    } else {
        const bool allocated = mode() == ReportMode::Allocated;
        auto lines = readReportLines(db, allocated, LineOrder::ByHolder);
        if (!succeeded(lines, QStringLiteral("dootoolbar")))
            return;
        keepLines(std::move(lines.value()));
        const ReportLines &read = keptLines();
        data.linesByAsset.resize(read.assets.size());
        // The branch of each asset found once, not once per line: the list of every branch is
        // made first, so that the places taken afterwards stay put.
        for (const ReportAsset &a : read.assets)
            data.linesByBranch[a.branch];
        std::vector<QList<int> *> branchLines;
        branchLines.reserve(read.assets.size());
        for (const ReportAsset &a : read.assets)
            branchLines.push_back(&data.linesByBranch[a.branch]);
        for (int i = 0; i < read.lines.size(); ++i) {
            const ReportLine &l = read.lines[i];
            branchLines[l.asset]->append(i);
            data.linesByAsset[l.asset].append(i);
        }
        if (data.boxesGiven) {
            auto groups = readLineAssets(db, allocated, code, name);
            if (!succeeded(groups, QStringLiteral("dootoolbar")))
                return;
            data.matchingGroups = groups.value();
            QHash<QString, int> assetAt;
            for (int a = 0; a < read.assets.size(); ++a)
                assetAt.insert(read.assets[a].code, a);
            for (const ReportAsset &a : data.matchingGroups)
                data.matchingAt.append(assetAt.value(a.code, -1));
        } else {
            // Every asset named on a line, under its own branch.
            for (int a = 0; a < read.assets.size(); ++a)
                data.groupsByBranch[read.assets[a].branch].append(a);
        }
        total = int(read.lines.size());
    }

    zxSheet &g = *grid();
    // A line listing's rows: its lines and a caption per asset, branch or category.
    if (!isAssetListing())
        g.reserveRows(total + int(keptLines().assets.size()) + 100);
    Progress progress(total, windowTitle());
    g.setRedraw(false);
    int number = 0;
    for (const BranchRow &branch : data.tree.top)
        addTopBranch(data, branch, ++number);
    g.setRedraw(true);
}

void frmBaoCao::addTopBranch(const Listing &data, const BranchRow &branch, int number)
{
    zxSheet &g = *grid();
    const QString id = QString::number(branch.id);
    const int r = addRowAt(0, id, 0, true, schemeBack(), -1, boldFont());
    g.setCell(r, ColName, QString::number(number) + QStringLiteral(". ") + branch.name, CaptionAlign, -1, schemeBack(),
              -1, std::nullopt, 0, CaptionSpan3);
    if (isAssetListing())
        addAssets(data, id, 0);
    else
        addLines(data.linesByBranch.value(id), 16);
    addSubBranches(data, branch.id, 0);
}

void frmBaoCao::addSubBranches(const Listing &data, qint64 parent, int level)
{
    zxSheet &g = *grid();
    const int own = level + 16;
    for (const BranchRow &child : data.tree.children.value(parent)) {
        const QString id = QString::number(child.id);
        const int r = addRowAt(own, id, 0, true, schemeBack(), -1, boldFont());
        g.setCell(r, ColFirst, indented(level / 16 + 1, child.name), CaptionAlign, -1, schemeBack(), -1, std::nullopt,
                  0, SubBranchSpan);
        if (isAssetListing())
            addAssets(data, id, own);
        else
            addAssetGroups(data, id, own);
        addSubBranches(data, child.id, own);
    }
}

void frmBaoCao::addAssets(const Listing &data, const QString &branch, int level)
{
    zxSheet &g = *grid();
    g.title = Session::current().nodeName;
    int number = 0;
    for (const ReportAsset &asset : data.assetsByBranch.value(branch)) {
        if (asset.quantity == 0)
            continue; // nothing of it in this listing; takes no number
        Progress::step();
        const int r = addRowAt(level + 16, asset.code, asset.id);
        fillAssetColumns(r, asset, asset.quantity);
        fillRemaining(r, asset);
        g.setCellText(r, ColNote, asset.note);
        g.setCellText(r, ColCode, QString::number(++number) + QStringLiteral(". ") + asset.code);
        for (const ReportAsset &part : data.components.value(asset.code)) {
            const int c = addRowAt(level + 32, part.code, part.id, false, -1, ComponentFore, italicFont());
            fillAssetColumns(c, part, part.owned);
            // A component shows its own columns up to the price.
            for (int col = ColAmount; col <= ColValueLeft; ++col)
                g.setCellText(c, col, {});
            g.setCellText(c, ColNote, part.note);
        }
    }
}

void frmBaoCao::addLines(const QList<int> &lines, int level)
{
    for (int i : lines) {
        Progress::step();
        addLineRow(level, i);
    }
}

void frmBaoCao::fillLineHolder(int row, const ReportLine &line, int)
{
    zxSheet &g = *grid();
    const ReportHead &head = keptLines().headOf(line);
    const QString &person = keptLines().personOf(line);
    g.setCellText(row, ColHolder, holderName(head));
    g.setCellTag(row, ColHolder, person);
    g.setCellText(row, ColPerson, personName(head.kind, person));
}

QString frmBaoCao::holderName(const ReportHead &head)
{
    return cachedName(head.kind, head.holder, false);
}

QString frmBaoCao::personName(int kind, const QString &person)
{
    // A room names no person.
    return kind == 2 ? QString() : cachedName(kind, person, true);
}

void frmBaoCao::addAssetGroups(const Listing &data, const QString &branch, int level)
{
    zxSheet &g = *grid();
    const int own = level + 16;
    const auto addGroup = [&](const ReportAsset &asset, int at) {
        const int r = addRowAt(own, asset.code, 0, true, GroupBack, -1, boldFont());
        g.setCell(r, ColFirst, indented(own / 16 + 1, asset.name), CaptionAlign, -1, GroupBack, -1, std::nullopt, 0,
                  CaptionSpan3);
        g.setCellText(r, ColCode, asset.code);
        g.setCellText(r, ColSerial, asset.serial);
        g.setCellText(r, ColMeasure, criteriaName(asset.unitOfMeasure));
        if (at >= 0)
            addLines(data.linesByAsset[at], own + 16);
    };
    if (data.boxesGiven) {
        for (int i = 0; i < data.matchingGroups.size(); ++i)
            addGroup(data.matchingGroups[i], data.matchingAt[i]);
        return;
    }
    const auto groups = data.groupsByBranch.constFind(branch);
    if (groups == data.groupsByBranch.cend())
        return;
    for (int at : *groups)
        addGroup(keptLines().assets[at], at);
}

} // namespace qlts
