/*
 * Turns clipboard text into a table of fields and writes such a table into a SheetData grid
 * through source-to-destination column pairs. It also finds an ImportTarget among a widget's
 * parents and decides whether a first row is a header by matching its fields to column captions.
 * Captions and fields are compared through importKey on both sides.
 */
#include "ClipImport.h"

#include "SheetData.h"
#include "platform/TextFold.h"

#include <QRegularExpression>
#include <QWidget>

namespace qlts {

QList<QStringList> splitClipboardText(const QString &text)
{
    QString clean = text;
    // NULs go before the empty check, so text made only of NULs also gives no rows.
    clean.remove(QChar(0));
    if (clean.isEmpty())
        return {};
    // The CR before the LF is optional, so "a\tb\r\nc" and "a\tb\nc" both give the rows [a, b] and
    // [c].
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
        // Inserting at the last row pushes it down by one. With 5 rows and d = 5, addRow(5) puts
        // the new row at 5 and the kept row at 6, and the next pass finds d = 6 = rows() and
        // inserts again.
        if (destination.keepLastRow() && destination.rows() > 0 && d == destination.rows())
            destination.addRow(d);
        else if (destination.rows() < d)
            d = destination.addRow();
        for (const ImportPair &p : pairs) {
            if (p.destination < 1 || p.destination > destination.columns())
                continue; // the destination rebuilt its columns after the mapping was chosen
            // QStringList::value gives an empty string for a row shorter than the pair's source,
            // or for a source below 1.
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

ImportTarget *importTargetOf(QWidget *grid)
{
    for (QWidget *w = grid; w; w = w->parentWidget()) {
        if (auto *target = dynamic_cast<ImportTarget *>(w))
            return target;
    }
    return nullptr;
}

QString importKey(const QString &text)
{
    return foldText(text.simplified());
}

QStringList headerKeys(const QStringList &header, const QStringList &captions, const QStringList &keys)
{
    QHash<QString, QString> keyOfCaption;
    // Only the shorter of the two lists is used. A caption repeated after folding keeps the key of
    // its last occurrence.
    for (qsizetype i = 0; i < captions.size() && i < keys.size(); ++i)
        keyOfCaption.insert(importKey(captions[i]), keys[i]);
    QStringList found;
    int named = 0;
    int filled = 0;
    for (const QString &field : header) {
        const QString key = keyOfCaption.value(importKey(field));
        found << key;
        filled += field.trimmed().isEmpty() ? 0 : 1;
        named += key.isEmpty() ? 0 : 1;
    }
    // With 4 non-empty fields, 3 named gives 6 > 4, so the keys come back. 2 named gives 4 > 4,
    // which is false, so the result is empty.
    return named > 0 && named * 2 > filled ? found : QStringList();
}

} // namespace qlts
