#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

class QVariant;

namespace qlts {

// Every date the program reads, shows or is given passes through here, so that each window, grid,
// recordset and report accepts the same forms.
//
// Stored dates: text "yyyy-MM-dd", optionally followed by " hh:mm:ss" or "Thh:mm:ss" (fractions and
// a zone after the seconds are ignored), as SQLite keeps them; or the date and date-time values the
// server drivers hand back. Read by hand: long lists read thousands of dates, and the library's
// general parsers consult the time zone on every call.
QDateTime parseStoredDateTime(QStringView text); // invalid when it is not that form or no real date
QDate parseStoredDate(QStringView text); // the same, without the time zone look-up a QDateTime costs
QDateTime storedDateTime(const QVariant &value); // invalid when null or no date
QDate storedDate(const QVariant &value);

// What a user types: day, month, year in that order, separated by '/', '-' or '.', the day and
// month with one or two digits, the year with four digits or two. A two-digit year 00–49 is
// 2000–2049 and 50–99 is 1950–1999. Years before 1753 are refused (SQL Server keeps no earlier
// date), as is every day that does not exist (31/04, 29/02 of a common year) and anything else.
QDate parseTypedDate(QStringView text);

// A date as a cell or a date box may hold it: typed (above) or stored text. Invalid when neither.
QDate parseDate(QStringView text);

// dd/MM/yyyy; empty for an invalid date.
QString formatDate(const QDate &date);

// The message that refuses a typed date, `where` naming the cell or box (caption, row).
QString notADateMessage(const QString &where, const QString &text);

} // namespace qlts
