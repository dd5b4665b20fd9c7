#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace qlts::test {

// What an XLSX file holds, read back through the `unzip` tool and an XML reader: the first sheet's
// cells, merged ranges and frozen pane, and the styles its cells point at.
struct XlsxContents {
    struct Cell {
        QString type; // the "t" attribute: "inlineStr", "s", "n" or empty (a number)
        int style = 0;
        QString value; // the number as written, or the string
    };
    struct Style {
        QString numberFormat; // the format code ("General" for the built-in general format)
        bool bold = false;
        int indent = 0;
    };

    bool ok = false; // the file could be unpacked and read
    QHash<QString, Cell> cells; // by reference, "A1"
    QStringList merged; // "C1:D1"
    QString frozenTopLeft; // topLeftCell of a frozen pane, empty when none
    std::vector<double> columnWidths; // in the spreadsheet's character units, left to right
    std::vector<Style> styles; // cellXfs, by the index a cell's style names

    static XlsxContents read(const QString &path);

    QString text(const QString &ref) const { return cells.value(ref).value; }
    Style styleOf(const QString &ref) const;
    // The texts of row `row` (from 1) from column A to the last written, empty for gaps.
    QStringList rowTexts(int row) const;
};

} // namespace qlts::test
