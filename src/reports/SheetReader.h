#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qlts {

// A spreadsheet file read into a table of strings, as the import into a list grid takes its rows
// (the same table the clipboard's text becomes). Every row is as wide as the widest, so that no
// field is lost where the import sizes its columns by the first row; gaps stay empty.
//
// .xlsx: the first sheet or a chosen one. Texts (shared or inline, rich text runs joined), numbers
// as the grid types them (no exponent, no ".0"), cells styled as dates (built-in formats 14–22,
// custom formats with day, month or year) as dd/mm/yyyy, booleans as "1"/"0", formulas by their
// cached value. A merged range gives its value to its top-left cell only, the rest stay empty, as
// a spreadsheet program copies such a range to the clipboard (a code copied down the range would
// be refused by the window's save as a duplicate anyway).
// .csv: separator , ; or tab, found in the first lines; UTF-16 or UTF-32 with its byte-order mark,
// UTF-8 with or without it, else Windows-1258, or TCVN3 kept one character per code for the
// import's own TCVN3 → Unicode step; RFC 4180 quoting. A date typed as text stays text (the
// window's save checks it).
//
// Errors carry the Vietnamese message for the user. The reading is bounded, so that no file makes
// it hold gigabytes or run for long, damaged or made to harm: a file within the limits reads in a
// few seconds and well under a gigabyte (tests/reports/make-sheet-corpus.py makes the files the
// test suite holds it to), one past a limit is refused with a message naming the limit.
struct SheetLimits {
    int rows = 200000;
    int columns = 1024;
    // The rectangle the import holds: rows × the widest row, empty cells counted. A stray value
    // far to the right and far down would otherwise make millions of empty cells.
    qint64 cells = 3000000;
    // Unpacked from all the parts of a workbook read together (shared strings, styles, the
    // sheet…), or a CSV file's size: what the reading takes time and memory for, whatever the
    // packed file's size.
    qint64 unpackedBytes = 64ll * 1024 * 1024;
};

// The names of a file's sheets, in the workbook's order; one name (the file's base name) for a CSV.
Result<QStringList> sheetNames(const QString &path);

// The rows of sheet `sheet` (from 0) of the file, by its extension (.csv, else a workbook).
Result<QList<QStringList>> readSheet(const QString &path, int sheet = 0, const SheetLimits &limits = {});

// The rows of a CSV file's bytes; `name` names the file in messages.
Result<QList<QStringList>> readCsv(const QByteArray &bytes, const QString &name, const SheetLimits &limits = {});

// Whether a text is a number written as the grid writes one (and as a sheet's numbers are read):
// digits without a leading zero, a fraction without a trailing zero, at most 15 digits, no
// exponent, no grouping: "-1234.5", not "0012", "1.10" or "1 000".
bool isPlainNumber(QStringView text);

// Bytes that are not UTF-8, read as Windows-1258 (the Vietnamese code page), composed to NFC.
QString decodeWindows1258(const QByteArray &bytes);

} // namespace qlts
