#pragma once

#include "GridSnapshot.h"
#include "platform/Result.h"

#include <QString>
#include <functional>
#include <optional>

namespace qlts {

// A grid written to a spreadsheet file as the user sees it: the shown columns in screen order
// under their captions (a header group as one merged cell), the shown rows with their outline
// indent and bold text, the total row. Numbers and dates become real spreadsheet numbers and
// dates carrying the grid's display format, so that sums work in the spreadsheet.
enum class SheetFormat { Xlsx, Csv };

// The format a file name asks for by its extension (.xlsx, .csv; case ignored), none for others.
std::optional<SheetFormat> sheetFormatOf(const QString &path);

// How a long export reports its progress: `begin` with the number of steps that follow, one
// `advance` per step, `end` once at the close (also after a failure). Any may be empty.
struct ExportProgress {
    std::function<void(int steps)> begin;
    std::function<void()> advance;
    std::function<void()> end;
};
// Rows written between two progress steps; a grid of fewer rows reports no progress at all.
constexpr int ExportProgressRows = 1000;

// Writes the grid to `path`: XLSX, or CSV as UTF-8 with a byte-order mark, RFC 4180 quoting and
// dates as dd/mm/yyyy. The file is written under a temporary name and takes the place of `path`
// only once complete, so a failure leaves no half-written file (and an older file as it was). The
// error's text is the Vietnamese message for the user (folder not writable, disk full, file open
// in another program…).
Status exportSheet(const GridSnapshot &grid, const QString &path, SheetFormat format,
                   const ExportProgress &progress = {});

// The message for a file that could not be written, from the system's error number `err`:
// disk full, a folder that cannot be written, a file that could not be replaced (`atCommit`: the
// contents were written but could not take its place — on Windows, a file open in a spreadsheet
// program), or any other failure. `driverText` is kept as the error's number (its detail).
Error sheetFileError(const QString &target, const QString &driverText, int err, bool atCommit);

} // namespace qlts
