#include "ClipImport.h"

#include "SheetData.h"

#include <QRegularExpression>

namespace qlts {

QList<QStringList> splitClipboardText(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(0));
    if (clean.isEmpty())
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QList<QStringList> rows;
    for (const QString &line : clean.split(lineEnd))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

QList<int> importRows(SheetData &destination, const QList<QStringList> &rows, const QList<ImportPair> &pairs,
                      int startRow)
{
    QList<int> written;
    int d = startRow < 1 ? 1 : startRow;
    for (const QStringList &fields : rows) {
        if (destination.keepLastRow() && destination.rows() > 0 && d == destination.rows())
            destination.addRow(d);
        else if (destination.rows() < d)
            d = destination.addRow();
        for (const ImportPair &p : pairs) {
            if (p.destination < 1 || p.destination > destination.columns())
                continue; // the destination rebuilt its columns after the mapping was chosen
            const QString value = fields.value(p.source - 1);
            if (destination.columnType(p.destination) == SheetType::List)
                destination.setCellTag(d, p.destination, value);
            else
                destination.setCellText(d, p.destination, value);
        }
        destination.setRowChanged(d, true);
        written.append(d);
        ++d;
    }
    return written;
}

} // namespace qlts
