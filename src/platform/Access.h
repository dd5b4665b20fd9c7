#pragma once

#include "Connection.h"
#include "Result.h"

#include <QString>
#include <QVariantList>

namespace qlts {

class Database;

// The access layer every window uses: the main connection of the current session, the training
// databases, running a statement, and the message operations with the common caption.
// Statements carry `?` for each value; the values travel in `params`.

// The connection settings with the embedded database file resolved against the program folder.
ConnectionSettings resolvedSettings(const ConnectionSettings &settings);

// Opens a new main connection from the session's connection settings. On failure shows the
// driver's text in a plain box and returns false.
bool openConnection();

// The main connection of the current session, or an error when none is open: below the windows a
// missing database is a failure, never an empty or zero answer.
Result<Database *> mainDatabase();

// The main connection of the current session, opened first when there is none (as a window's
// first read always did); null when it cannot be opened, after the driver's text was shown.
Database *openedDatabase();
// Shows a failed read: "Không đọc được dữ liệu  (<text> - <number>)-<operation>".
void showReadError(const Error &error, const QString &operation = QStringLiteral("getrecord"));

// The optional training databases named by the configuration keys "tinchi" and "nienche".
// The configuration key naming the credit-based (or year-based) training database.
QString trainingDatabaseKey(bool creditBased);
// The training database, opened from its catalogue the first time it is asked for; null when the
// school has none or it did not open (told once, in a plain box with the driver's text). A failed
// read of the catalogue is an error: it must not pass for a school without that database.
Result<Database *> trainingDatabase(bool creditBased);
// The operation a failed read on a training database is shown with.
QString trainingReadOperation(bool creditBased);
// Opens (again) one training database; an empty catalogue closes it and returns false quietly.
// A failure is shown, or, when `failure` is given, handed back there for the caller to word.
bool openTrainingDatabase(bool creditBased, const QString &catalogue, Error *failure = nullptr);

// Runs a statement without rows. On failure shows "<text> (<number>)-dbquery" and returns false.
bool dbquery(const QString &sql, const QVariantList &params = {});

// Messages, all with the common caption.
void showInfo(const QString &text);
void showError(const QString &text);
bool askQuestion(const QString &text);
bool askToSave(bool dirty);
bool askToSaveAndClear(bool &dirty);
// Asks "Dữ liệu có thay đổi. Lưu lại không?" with Yes, No and Cancel when `dirty` is set; gives
// AnswerYes, AnswerNo or AnswerCancel (AnswerNo without a question when nothing changed).
int askToSaveOrCancel(bool dirty);
// A failed batch save: a duplicate key reads "Trùng mã khóa dữ liệu-<text>", any other error
// "<description> (<number>-<text>)". Ends the progress display first.
void reportFailedBatch(const QString &text, const Error &error);
// True when `result` succeeded; otherwise shows its error in the one-line form
// "<text> (<number>)-<operation>", so the caller only has to stop.
template <typename T> bool succeeded(const Result<T> &result, const QString &operation)
{
    if (!result)
        showError(result.error().line(operation));
    return result.ok();
}
// True when the error is the database refusing a duplicate key.
bool isDuplicateKey(const Error &error);

// The main window's year box as a value to bind, or 0 for all years.
int yearFilterValue();

} // namespace qlts
