#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace qlts {

class SheetData;

// Rows brought into a list grid from outside. The import works on a table of strings, whatever
// its source: the clipboard's text today (splitClipboardText), a spreadsheet file read into the
// same table tomorrow. The mapping window (tmClipImport) shows such a table and hands it here.

// The clipboard's text as a table: NUL characters removed, one row per line (lines end in CR LF;
// a lone LF, as spreadsheets on this platform copy, ends a line too), fields split at tabs. The
// last line counts even when it is empty, so text that ends in a line break gives an empty last
// row. Empty text gives no rows.
QList<QStringList> splitClipboardText(const QString &text);

// One import column written into one destination column (both numbered from 1).
struct ImportPair {
    int source = 0;
    int destination = 0;
};

// Writes `rows` into `destination` from row `startRow` (1 when below 1) on: rows already there are
// overwritten, missing ones appended; when the destination keeps its last row last (KeepLastRow)
// and the row to write is that last row, a row is inserted before it instead. A list column
// (type 5) takes the value as the cell's hidden code (CellTag) and keeps its shown text; any other
// column takes it as its text. A pair naming no column of the destination is skipped. Every row
// written is marked as changed, so the list saves it. Returns the destination rows written.
QList<int> importRows(SheetData &destination, const QList<QStringList> &rows, const QList<ImportPair> &pairs,
                      int startRow);

// A list that takes imported rows by its own rules instead of having them written over its rows
// (the register matches them to its assets by code). The mapping window looks for one among the
// destination grid's parents.
class ImportTarget {
public:
    virtual ~ImportTarget() = default;
    // Takes `rows`, each a row of the mapping window numbered from `firstRow` on, through `pairs`.
    // Asks its own question and shows its own refusals; false when nothing was taken.
    virtual bool takeImport(const QList<QStringList> &rows, const QList<ImportPair> &pairs, int firstRow) = 0;
};
ImportTarget *importTargetOf(QWidget *grid);

// Text as the import compares a cell with a caption or a list's names: trimmed, without case
// and marks ("DVT" finds "ĐVT", "cai" finds "Cái").
QString importKey(const QString &text);

// The destination column (its key) that each field of `header` names by its caption; empty where
// none does. Empty as a whole unless more than half of the non-empty fields name a column: a first
// row that does is the file's header, not data.
QStringList headerKeys(const QStringList &header, const QStringList &captions, const QStringList &keys);

} // namespace qlts
