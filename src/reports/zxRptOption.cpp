/*
 * Turns a grid snapshot into an rptTemplate. BuildReport loads the layout's options from the path,
 * picks the heading lines from the unit names in the context, adds the caller's title and
 * sub-title text, counts the grid's shown and hidden data rows for the statistic line and adds the
 * footer. ShowReport is the entry point for a live sheet: it takes the session context, derives
 * the options path from the program folder and layout name, and hands the built report to a new
 * preview window, which owns it from then on.
 */
#include "zxRptOption.h"

#include "grid/SheetData.h"

namespace qlts {

QString fillRowStatistic(const QString &pattern, int shown, int hidden)
{
    QString text = pattern;
    const QString total = QString::number(shown + hidden);
    // The combined tokens are replaced first; otherwise "[H]+[A]" would become "5+2". With shown 5
    // and hidden 2, "[H]/[H]+[A]" becomes "5/7".
    text.replace(QStringLiteral("[H]+[A]"), total);
    text.replace(QStringLiteral("[A]+[H]"), total);
    text.replace(QStringLiteral("[A]"), QString::number(hidden));
    text.replace(QStringLiteral("[H]"), QString::number(shown));
    return text;
}

std::unique_ptr<rptTemplate> BuildReport(const QString &path, const GridSnapshot &grid, const QString &rptHeaderCenter,
                                         const QString &rptFieldHead, const QString &rptFieldFoot, int mNhap,
                                         const ReportContext &context)
{
    auto t = std::make_unique<rptTemplate>(context);
    t->setMaBaocao(path);
    t->setGridLayout(grid.layoutName);
    const ReportOptions &o = t->options();

    const qsizetype longest = std::max(context.superiorName.size(), context.unitName.size());
    // 150 per character of the longer of the two names; 20 characters give 3000.
    const double unitWidth = 150.0 * double(longest);
    if (grid.tag == QLatin1String("INSUB"))
        t->setInSub(true);
    t->setMyGrid(grid);

    const bool facultyMode = o.flag(QStringLiteral("layRep_InTenKhoa"));
    const bool hasExpression = !grid.firstColumnExpression.isEmpty();
    // Heading lines: only the unit name in faculty mode when the first column has an expression;
    // otherwise the unit name and address when there is no superior; otherwise the superior name
    // over the unit name. All are upper-cased.
    if (grid.tag != QLatin1String("NOHEADER")) {
        QString line1, line2;
        if (hasExpression && facultyMode) {
            line1 = context.unitName;
        } else if (context.superiorName.isEmpty()) {
            line1 = context.unitName;
            line2 = context.unitAddress;
        } else {
            line1 = context.superiorName;
            line2 = context.unitName;
        }
        t->addTieude(line1.toUpper(), 6, rptTemplate::Center, unitWidth, -1, -1);
        t->addTieude(line2.toUpper(), 5, rptTemplate::Center, unitWidth, 120, -1);
    }
    if (!facultyMode)
        t->addTieude(QString(), 1, rptTemplate::Left, -1, 100, -1);
    t->printTenBaocao(QString(), 0);
    // The caller's centred title is left out when the context puts the title in the left info and
    // the grid has a first-column expression.
    if (!(context.titleOnLeftInfo && hasExpression) && !rptHeaderCenter.isEmpty())
        t->addTieudeMulti(rptHeaderCenter, 1, rptTemplate::Center);
    if (!rptFieldHead.isEmpty())
        t->addTieudeMulti(rptFieldHead, 3, rptTemplate::Center);

    // Counts data rows only. Rows whose first-column cell is missing or empty, and total rows, are
    // skipped; the rest count as shown or hidden by their visibility.
    int shown = 0, hidden = 0;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const GridSnapshot::Cell *first = grid.cell(int(r), 1);
        if (!first || first->text.isEmpty() || grid.rows[r].total)
            continue;
        (grid.rows[r].visible ? shown : hidden)++;
    }
    QString footer = rptFieldFoot;
    const QString statistic = o.text(QStringLiteral("layRep_ThongKe"));
    if (!statistic.isEmpty())
        footer = fillRowStatistic(statistic, shown, hidden) + QLatin1Char('|') + footer;
    if (!footer.isEmpty())
        t->addFooterMulti(footer, rptTemplate::Left);
    t->printFooter(mNhap);
    return t;
}

zxPrev *ShowReport(const SheetData &grid, const QString &rptHeaderCenter, const QString &rptHeaderLeft,
                   const QString &rptFieldHead, const QString &rptFieldFoot, const QString &rptFooter, int mNhap,
                   QWidget *parent)
{
    // These two parameters are accepted and ignored.
    Q_UNUSED(rptHeaderLeft)
    Q_UNUSED(rptFooter)
    const ReportContext context = ReportContext::fromSession();
    const QString path = ReportOptions::pathFor(context.programFolder, grid.layoutName);
    auto *preview = new zxPrev(parent);
    preview->setReportSource(
        BuildReport(path, GridSnapshot::fromSheet(grid), rptHeaderCenter, rptFieldHead, rptFieldFoot, mNhap, context));
    preview->setWindowTitle(QStringLiteral("In báo cáo"));
    return preview;
}

} // namespace qlts
