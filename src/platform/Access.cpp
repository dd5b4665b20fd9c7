/*
 * Session-bound helpers that open the main database and the two training databases, and show
 * messages and questions through the session's helper service. The main connection lives in
 * Session::db and is opened on demand from the session's settings. Each training database is
 * opened from a catalogue name stored in the main database's Config table, and an attempt is
 * remembered so it is made at most once per session. Every message first clears any override
 * cursor.
 */
#include "Access.h"

#include "Database.h"
#include "HelperService.h"
#include "Session.h"
#include "TrainingTries.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace qlts {

namespace {

// Records which training databases were tried: index 0 is year-based, 1 is credit-based. The
// record is tied to a session pointer, so a different current session starts with both unset.
struct TrainingTries {
    const Session *session = nullptr;
    bool tried[2] = {false, false};
};

TrainingTries g_tries;

TrainingTries &trainingTries()
{
    if (g_tries.session != &Session::current())
        g_tries = {&Session::current(), {false, false}};
    return g_tries;
}

} // namespace

bool trainingDbTried(bool creditBased)
{
    return trainingTries().tried[creditBased ? 1 : 0];
}

void markTrainingDbTried(bool creditBased)
{
    trainingTries().tried[creditBased ? 1 : 0] = true;
}

void forgetTrainingDbTries(const Session &ending)
{
    // Not through Session::current(): a session may end while another one is current.
    if (g_tries.session == &ending)
        g_tries = {};
}

QString trainingDatabaseKey(bool creditBased)
{
    return treeModeName(creditBased ? TreeMode::CreditClass : TreeMode::YearClass);
}

namespace {

HelperService &helper()
{
    return *Session::current().helper;
}

// Pops every stacked override cursor, not just the top one.
void restoreCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int message(const QString &text, int style)
{
    restoreCursor();
    return helper().showMessage(text, Session::current().messageCaption(), style, true);
}

// Asks, then repaints what the box covered, but lets no click or key start another command here.
int ask(const QString &text, int style)
{
    const int answer = message(text, style);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

void plainMessage(const QString &text)
{
    restoreCursor();
    helper().showMessage(text, QString(), StylePlain, true);
}

// Returns a reference so that callers can reset or assign the session's connection in place.
std::unique_ptr<Database> &trainingDb(bool creditBased)
{
    Session &s = Session::current();
    return creditBased ? s.tinChiDb : s.nienCheDb;
}

} // namespace

// Only a SQLite file given by a relative path is resolved, against the program folder; for
// example, "data/x.db" becomes that folder's data/x.db. Other backends and absolute paths pass
// through unchanged.
ConnectionSettings resolvedSettings(const ConnectionSettings &settings)
{
    ConnectionSettings out = settings;
    if (out.backend == Backend::Sqlite && !out.database.trimmed().isEmpty()
        && QFileInfo(out.database.trimmed()).isRelative()) {
        out.database = QDir(Session::current().programFolder).filePath(out.database.trimmed());
    }
    return out;
}

bool openConnection()
{
    Session &s = Session::current();
    // The old connection is dropped first, so a failed open leaves s.db empty and the next call
    // tries again.
    s.db.reset();
    auto db = Database::open(resolvedSettings(s.connection));
    if (!db) {
        plainMessage(db.error().text);
        return false;
    }
    s.db = std::move(db.value());
    return true;
}

Result<Database *> mainDatabase()
{
    if (Database *db = Session::current().db.get())
        return db;
    return Error{QStringLiteral("Chưa mở cơ sở dữ liệu"), QStringLiteral("-1")};
}

// The attempt is marked before anything can fail, so trainingDatabase will not retry after an
// empty catalogue or a failed open. An error goes to failure when one is given, otherwise to a
// message; an empty catalogue returns false silently.
bool openTrainingDatabase(bool creditBased, const QString &catalogue, Error *failure)
{
    auto &db = trainingDb(creditBased);
    db.reset();
    markTrainingDbTried(creditBased);
    if (catalogue.trimmed().isEmpty())
        return false;
    ConnectionSettings settings = Session::current().connection;
    settings.database = catalogue.trimmed();
    auto opened = Database::open(resolvedSettings(settings));
    if (!opened) {
        if (failure)
            *failure = opened.error();
        else
            plainMessage(opened.error().text);
        return false;
    }
    db = std::move(opened.value());
    return true;
}

Database *openedDatabase()
{
    Session &s = Session::current();
    if (!s.db && !openConnection())
        return nullptr;
    return s.db.get();
}

// Returns the open training connection, or null once an attempt has failed. The Config lookup runs
// only on the first request in a session.
Result<Database *> trainingDatabase(bool creditBased)
{
    auto &db = trainingDb(creditBased);
    if (!db && !trainingDbTried(creditBased)) {
        // The catalogue lives in the configuration store of the main database.
        Database *main = openedDatabase();
        if (!main)
            return nullptr; // openConnection has told why
        auto catalogue = main->scalar(QStringLiteral("select VarValue from Config where VarName = ?"),
                                      {trainingDatabaseKey(creditBased)});
        if (!catalogue)
            return catalogue.error();
        // A failed open leaves the connection empty, so null is returned below.
        openTrainingDatabase(creditBased, catalogue->toString());
    }
    return db.get();
}

QString trainingReadOperation(bool creditBased)
{
    return creditBased ? QStringLiteral("getrecord_tin chi") : QStringLiteral("getrecord_Nien che");
}

void showReadError(const Error &error, const QString &operation)
{
    showError(QStringLiteral("Không đọc được dữ liệu  (") + error.text + QStringLiteral(" - ") + error.number
              + QStringLiteral(")-") + operation);
}

bool dbquery(const QString &sql, const QVariantList &params)
{
    Database *db = openedDatabase();
    if (!db)
        return false;
    auto r = db->exec(sql, params);
    if (!r) {
        showError(r.error().line(QStringLiteral("dbquery")));
        return false;
    }
    return true;
}

void showInfo(const QString &text)
{
    message(text, StyleInformation);
}

void showError(const QString &text)
{
    message(text, StyleError);
}

bool askQuestion(const QString &text)
{
    return ask(text, StyleQuestion) == AnswerYes;
}

const QString kChangedQuestion = QStringLiteral("Dữ liệu có thay đổi. Lưu lại không?");

bool askToSave(bool dirty)
{
    return dirty && askQuestion(kChangedQuestion);
}

// With no changes it answers No without asking. Any answer other than Yes or No, such as closing
// the box, counts as Cancel.
int askToSaveOrCancel(bool dirty)
{
    if (!dirty)
        return AnswerNo;
    const int answer = ask(kChangedQuestion, StyleQuestionCancel);
    return answer == AnswerYes || answer == AnswerNo ? answer : AnswerCancel;
}

// Clears the flag before asking, so a declined save is not asked about again.
bool askToSaveAndClear(bool &dirty)
{
    const bool wasDirty = dirty;
    dirty = false;
    return wasDirty && askQuestion(QStringLiteral("Dữ liệu có thay đổi. Có lưu lại hay không ?"));
}

// The generic code 19 counts only when its message names a UNIQUE constraint.
bool isDuplicateKey(const Error &error)
{
    static const QStringList codes = {
        QStringLiteral("2067"),  QStringLiteral("1555"), // SQLite: unique, primary key
        QStringLiteral("23505"), // PostgreSQL: unique_violation
        QStringLiteral("2627"),  QStringLiteral("2601"), // SQL Server
    };
    if (codes.contains(error.number))
        return true;
    return error.number == QLatin1String("19") && error.text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

void reportFailedBatch(const QString &text, const Error &error)
{
    // Closes the progress display before the error box is shown.
    helper().endProgress();
    if (isDuplicateKey(error))
        showError(QStringLiteral("Trùng mã khóa dữ liệu-") + text);
    else
        showError(error.text + QStringLiteral(" (") + error.number + QStringLiteral("-") + text + QStringLiteral(")"));
}

int yearFilterValue()
{
    const int year = Session::current().yearBox;
    return year == 2000 ? 0 : year;
}

} // namespace qlts
