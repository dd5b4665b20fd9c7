/*
 * Turns a database driver's error into a user-facing problem kind and a Vietnamese explanation.
 * driverProblem scans a fixed table of signs in order: an SQLSTATE sign is compared with the
 * error's number, and a text sign is looked for in the lower-cased error text.
 * driverProblemSentence maps the kind to a sentence. explainedDriverError puts that sentence in
 * front of the driver's text.
 */
#include "DriverMessages.h"

#include <QList>

namespace qlts {

namespace {

// One row of the table: a problem and the mark that reveals it.
struct Sign {
    DriverProblem problem;
    const char *text; // part of the driver's text (lower case), or an SQLSTATE when `isState`
    bool isState = false;
};

// The password checks come before the connection failures: PostgreSQL reports a refused password
// as "connection to server … failed: … password authentication failed".
const QList<Sign> &signs()
{
    // Built once, on the first call, and shared by every later call. The first matching row wins,
    // so rows of one problem placed earlier take precedence over later problems.
    static const QList<Sign> table = {
        {DriverProblem::WrongPassword, "28P01", true},
        {DriverProblem::WrongPassword, "28000", true},
        {DriverProblem::WrongPassword, "password authentication failed"},
        {DriverProblem::WrongPassword, "no password supplied"},
        {DriverProblem::WrongPassword, "login failed for user"},
        {DriverProblem::NotADatabase, "file is not a database"},
        {DriverProblem::NotADatabase, "file is encrypted or is not a database"},
        {DriverProblem::Damaged, "XX001", true},
        {DriverProblem::Damaged, "XX002", true},
        {DriverProblem::Damaged, "database disk image is malformed"},
        {DriverProblem::Damaged, "invalid page in block"},
        {DriverProblem::DiskFull, "53100", true},
        {DriverProblem::DiskFull, "database or disk is full"},
        {DriverProblem::DiskFull, "no space left on device"},
        {DriverProblem::ReadOnly, "25006", true},
        {DriverProblem::ReadOnly, "readonly database"},
        {DriverProblem::ReadOnly, "read-only transaction"},
        {DriverProblem::ReadOnly, "permission denied for"},
        {DriverProblem::Locked, "55P03", true},
        {DriverProblem::Locked, "database is locked"},
        {DriverProblem::Locked, "database table is locked"},
        {DriverProblem::Locked, "lock timeout"},
        {DriverProblem::Unreachable, "08001", true},
        {DriverProblem::Unreachable, "08006", true},
        {DriverProblem::Unreachable, "could not connect to server"},
        {DriverProblem::Unreachable, "connection refused"},
        {DriverProblem::Unreachable, "could not translate host name"},
        {DriverProblem::Unreachable, "no route to host"},
        {DriverProblem::Unreachable, "timeout expired"},
        {DriverProblem::Unreachable, "server closed the connection unexpectedly"},
        {DriverProblem::Unreachable, "no connection to the server"},
    };
    return table;
}

// Joins the explanation to the driver's text: "sentence. driver text".
const QString kSeparator = QStringLiteral(". ");

} // namespace

DriverProblem driverProblem(const Error &error)
{
    // Lower-casing here makes the lower-case text marks match whatever case the driver used.
    // SQLSTATE marks skip this and are compared as written.
    const QString text = error.text.toLower();
    for (const Sign &sign : signs()) {
        const QString mark = QString::fromLatin1(sign.text);
        // A state sign needs the whole number to equal it, so "28P01" does not match "28P0". A
        // text sign matches anywhere in the message.
        if (sign.isState ? error.number == mark : text.contains(mark))
            return sign.problem;
    }
    // No row matched, including an empty text with an empty number.
    return DriverProblem::Other;
}

QString driverProblemSentence(DriverProblem problem)
{
    switch (problem) {
    case DriverProblem::NotADatabase:
        return QStringLiteral("Tệp này không phải là cơ sở dữ liệu");
    case DriverProblem::Damaged:
        return QStringLiteral("Cơ sở dữ liệu bị hỏng, hãy phục hồi từ bản sao lưu");
    case DriverProblem::DiskFull:
        return QStringLiteral("Đĩa đã đầy: không ghi được dữ liệu");
    case DriverProblem::ReadOnly:
        return QStringLiteral("Cơ sở dữ liệu chỉ đọc: không lưu được thay đổi");
    case DriverProblem::Locked:
        return QStringLiteral("Dữ liệu đang được người khác cập nhật, hãy thử lại");
    case DriverProblem::Unreachable:
        return QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu");
    case DriverProblem::WrongPassword:
        return QStringLiteral("Máy chủ cơ sở dữ liệu không nhận tên đăng nhập hoặc mật khẩu");
    case DriverProblem::Other:
        break;
    }
    // Other, and any value the switch does not name, gives empty text, which explainedDriverError
    // reads as "nothing to add".
    return {};
}

Error explainedDriverError(const Error &error)
{
    const QString sentence = driverProblemSentence(driverProblem(error));
    // The startsWith test keeps a second call from adding the sentence twice. For example,
    // "database is locked" becomes "Dữ liệu đang được người khác cập nhật, hãy thử lại. database
    // is locked", and passing that result in again returns it unchanged.
    if (sentence.isEmpty() || error.text.startsWith(sentence))
        return error;
    // The number is kept, so an SQLSTATE-based classification of the result still finds the same
    // problem.
    return {sentence + kSeparator + error.text, error.number};
}

} // namespace qlts
