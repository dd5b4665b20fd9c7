/*
 * Runs the program's tasks that need no window: creating a database, setting an account's password
 * and exporting a list. isCommandLineTask and commandLineTaskNeedsWidgets scan the raw arguments
 * beforehand; runCommandLineTask parses them and dispatches, --set-password first, then --export,
 * and otherwise requires --create-db. All three tasks share ConnectionOptions, resolved by
 * connectionFrom into an SQLite file or a PostgreSQL database, and read passwords from the first
 * line of a file or standard input. Exit codes are 2 for unusable arguments or password files and
 * 1 when opening or writing the database fails; export returns what runExport returns.
 */
#include "CommandLine.h"

#include "Console.h"
#include "ExportTask.h"
#include "data/ConfigStore.h"
#include "data/SampleData.h"
#include "data/Schema.h"
#include "data/TrainingSample.h"
#include "grid/zxModSheet.h"
#include "platform/Access.h"
#include "platform/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Session.h"
#include "shell/AccountStore.h"
#include "shell/ConnectionSettingsStore.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace qlts {

namespace {

// The first line of the file (or of standard input), without its line break.
bool readPassword(const QString &path, QString *password)
{
    QFile file;
    // "-" reads standard input; otherwise the comma expression sets the file name and then opens
    // it.
    const bool ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok)
        return false;
    QString line = QString::fromUtf8(file.readLine());
    // Strips every trailing line break: "abc\r\n" becomes "abc". Only the first line is read; an
    // empty file gives an empty password.
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    *password = line;
    return true;
}

// The creation's options: the administrator's password and, when asked, a sample school, whose
// training databases (year-based, then credit-based; none on a server) are named in the
// configuration store by their file names: the program looks for them in its folder, beside the
// main database.
CreationOptions creationOptions(const QString &adminPassword, const std::optional<SampleOptions> &sample,
                                const QStringList &trainingFiles = {})
{
    // The fill step stays empty unless a sample is asked for.
    CreationOptions options{adminPassword, {}, {}};
    if (sample) {
        // The lambda holds copies of the sample options and file names and runs during creation.
        options.fill = [sample, trainingFiles](Database &db) -> Status {
            auto filled = fillSampleData(db, *sample);
            if (!filled)
                return filled.error();
            for (int i = 0; i < trainingFiles.size(); ++i) {
                // Index 0 gets the year-based key and index 1 the credit-based one; only the file
                // name is stored, without its folder.
                if (Status s = configSet(db, trainingDatabaseKey(i == 1), QFileInfo(trainingFiles[i]).fileName()); !s)
                    return s;
            }
            say(stdout, filled.value().summary());
            return {};
        };
    }
    return options;
}

// The sample training databases beside an embedded main database, made with it.
QList<CompanionFile> trainingSamples(const QStringList &files)
{
    // Index 1 is the credit-based database, matching the keys written in creationOptions.
    QList<CompanionFile> companions;
    for (int i = 0; i < files.size(); ++i) {
        const bool creditBased = i == 1;
        companions.append(
            {files[i], [creditBased](Database &db) { return buildSampleTrainingDatabase(db, creditBased); }});
    }
    return companions;
}

// The tables, the seed rows and, when asked, a sample school, on an empty PostgreSQL database.
Status createOnServer(const ConnectionSettings &settings, const CreationOptions &options)
{
    auto db = Database::open(settings);
    if (!db)
        return db.error();
    return createServerDatabase(*db.value(), options);
}

} // namespace

bool isCommandLineTask(int argc, char **argv)
{
    // Matches whole arguments anywhere after the program name.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--create-db") == 0 || qstrcmp(argv[i], "--set-password") == 0
            || qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "--export") == 0)
            return true;
    }
    return false;
}

bool commandLineTaskNeedsWidgets(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Only an export needs widgets.
        if (qstrcmp(argv[i], "--export") == 0)
            return true;
    }
    return false;
}

namespace {

// The options that say where the database is, shared by the tasks.
struct ConnectionOptions {
    QCommandLineOption backend{QStringLiteral("backend"),
                               QStringLiteral("sqlite (mặc định) hoặc postgres; với postgres, FILE là tên cơ sở dữ "
                                              "liệu (khi tạo: đã có và còn trống)."),
                               QStringLiteral("NAME"), QStringLiteral("sqlite")};
    QCommandLineOption server{QStringLiteral("server"), QStringLiteral("Máy chủ PostgreSQL (host hoặc host:port)."),
                              QStringLiteral("HOST"), QStringLiteral("localhost")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Người dùng PostgreSQL."), QStringLiteral("USER")};
    // Plays two parts: the PostgreSQL password for --create-db and --export, and the account's new
    // password for --set-password, which then takes the server password from
    // --server-password-file.
    QCommandLineOption serverPasswordFile{QStringLiteral("password-file"),
                                          QStringLiteral("Tệp chứa mật khẩu PostgreSQL (- : đọc từ đầu vào); với "
                                                         "--set-password: mật khẩu mới của tài khoản."),
                                          QStringLiteral("PATH")};
    QCommandLineOption serverPasswordOnly{
        QStringLiteral("server-password-file"),
        QStringLiteral("Với --set-password: tệp chứa mật khẩu PostgreSQL (- : đọc từ đầu vào)."),
        QStringLiteral("PATH")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("Với --set-password và --export: tệp cơ sở dữ liệu (mặc định kybZEMO.db "
                                               "trong thư mục chương trình) hoặc tên cơ sở dữ liệu PostgreSQL."),
                                QStringLiteral("FILE")};
};

// The connection the options name, the database being `database`. Writes what is wrong on failure.
std::optional<ConnectionSettings> connectionFrom(const QCommandLineParser &parser, const ConnectionOptions &o,
                                                 const QString &database, const QCommandLineOption &serverPassword)
{
    // Trimmed and lower-cased: " Postgres " selects PostgreSQL.
    const QString backendName = parser.value(o.backend).trimmed().toLower();
    ConnectionSettings settings;
    if (backendName == QLatin1String("sqlite")) {
        // SQLite needs only the absolute file path; the server options are ignored.
        settings.database = QFileInfo(database).absoluteFilePath();
        return settings;
    }
    if (backendName != QLatin1String("postgres")) {
        say(stderr,
            QStringLiteral("Hệ quản trị CSDL không hỗ trợ: %1 (chọn sqlite hoặc postgres).")
                .arg(parser.value(o.backend)));
        return std::nullopt;
    }
    settings.backend = Backend::Postgres;
    settings.server = parser.value(o.server);
    settings.database = database;
    settings.user = parser.value(o.user);
    // Without the option the password stays empty; with it, an unreadable file ends the task.
    if (parser.isSet(serverPassword) && !readPassword(parser.value(serverPassword), &settings.password)) {
        say(stderr, QStringLiteral("Không đọc được tệp mật khẩu: ") + parser.value(serverPassword));
        return std::nullopt;
    }
    return settings;
}

// The password in the file an option names, or nothing (with what is wrong written) when it is
// missing, cannot be read or is empty.
std::optional<QString> passwordFrom(const QCommandLineParser &parser, const QCommandLineOption &option,
                                    const QString &missing)
{
    if (!parser.isSet(option)) {
        say(stderr, missing);
        return std::nullopt;
    }
    QString password;
    if (!readPassword(parser.value(option), &password)) {
        say(stderr, QStringLiteral("Không đọc được tệp mật khẩu: ") + parser.value(option));
        return std::nullopt;
    }
    // An empty line would leave the account open to anyone: a file written by mistake, an input
    // that was never typed.
    if (password.isEmpty()) {
        const QString source =
            parser.value(option) == QLatin1String("-") ? QStringLiteral("đầu vào chuẩn") : parser.value(option);
        say(stderr, QStringLiteral("Mật khẩu không được để trống: ") + source);
        return std::nullopt;
    }
    return password;
}

// The database a task on an existing database names (--database), the program folder's own by
// default.
QString existingDatabase(const QCommandLineParser &parser, const ConnectionOptions &o)
{
    // Defaults to the program folder's own embedded database.
    return parser.isSet(o.database) ? parser.value(o.database)
                                    : QDir(programFolder()).filePath(defaultEmbeddedDatabase());
}

// --set-password ACCOUNT: a new password for an account of an existing database, for an
// administrator locked out of it.
int runSetPassword(const QCommandLineParser &parser, const QString &account, const ConnectionOptions &o)
{
    const std::optional<QString> password =
        passwordFrom(parser, o.serverPasswordFile, QStringLiteral("Thiếu mật khẩu mới (--password-file PATH)."));
    if (!password)
        return 2;
    const auto settings = connectionFrom(parser, o, existingDatabase(parser, o), o.serverPasswordOnly);
    if (!settings)
        return 2;
    auto db = Database::open(*settings);
    if (!db) {
        say(stderr, db.error().text);
        return 1;
    }
    // A session made only to carry the open database into resetAccountPassword.
    Session session;
    session.db = std::move(db.value());
    if (Status s = resetAccountPassword(session, account, *password); !s) {
        say(stderr, s.error().text);
        return 1;
    }
    // Echoes the account the way it is looked up, trimmed and upper-cased.
    say(stdout, QStringLiteral("Đã đặt mật khẩu mới cho tài khoản ") + account.trimmed().toUpper());
    return 0;
}

// --export NAME --out FILE: one list written to a spreadsheet file.
int runExportTask(const QCommandLineParser &parser, const QString &name, const QCommandLineOption &out,
                  const ConnectionOptions &o)
{
    // An unset --out reads as empty and is refused here.
    if (parser.value(out).isEmpty()) {
        say(stderr, QStringLiteral("Thiếu tên tệp cần ghi (--out FILE.xlsx hoặc FILE.csv)."));
        return 2;
    }
    const auto settings = connectionFrom(parser, o, existingDatabase(parser, o), o.serverPasswordFile);
    if (!settings)
        return 2;
    return runExport(*settings, name, parser.value(out));
}

// --create-db FILE: a new database with its administrator and, when asked, a sample school.
int runCreateDatabase(const QCommandLineParser &parser, const QString &file,
                      const QCommandLineOption &adminPasswordFile, const std::optional<SampleOptions> &sample,
                      const ConnectionOptions &o)
{
    const std::optional<QString> password = passwordFrom(
        parser, adminPasswordFile, QStringLiteral("Thiếu mật khẩu của ADMIN (--admin-password-file PATH)."));
    if (!password)
        return 2;
    const auto settings = connectionFrom(parser, o, file, o.serverPasswordFile);
    if (!settings)
        return 2;
    const bool server = settings->backend == Backend::Postgres;
    QStringList trainingFiles;
    // Training files are made only for a sample on SQLite, year-based first and credit-based
    // second, the order both helpers above rely on.
    if (sample && !server) {
        for (bool creditBased : {false, true})
            trainingFiles << sampleTrainingFile(settings->database, creditBased);
    }
    const CreationOptions options = creationOptions(*password, sample, trainingFiles);
    const Status s = server ? createOnServer(*settings, options)
                            : createEmbeddedDatabase(settings->database, options, trainingSamples(trainingFiles));
    if (!s) {
        say(stderr, s.error().text);
        return 1;
    }
    // On success prints the database file path or PostgreSQL database name.
    say(stdout, settings->database);
    return 0;
}

} // namespace

int runCommandLineTask(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("kyb@ZEMO — quản lý tài sản, thiết bị"));
    parser.addHelpOption();
    const QCommandLineOption createDb(QStringLiteral("create-db"), QStringLiteral("Tạo cơ sở dữ liệu mới (tệp)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption setPassword(QStringLiteral("set-password"),
                                         QStringLiteral("Đặt mật khẩu mới cho một tài khoản của cơ sở dữ liệu đã có."),
                                         QStringLiteral("ACCOUNT"));
    const QCommandLineOption passwordFile(QStringLiteral("admin-password-file"),
                                          QStringLiteral("Tệp chứa mật khẩu của ADMIN (- : đọc từ đầu vào)."),
                                          QStringLiteral("PATH"));
    const QCommandLineOption sample(QStringLiteral("sample"),
                                    QStringLiteral("Nạp dữ liệu mẫu của một trường học: small, school hoặc large."),
                                    QStringLiteral("SIZE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Hạt giống của dữ liệu mẫu (mặc định 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption exportList(
        QStringLiteral("export"),
        QStringLiteral("Xuất một danh sách ra tệp bảng tính: register:KHO (mã số kho) hoặc register:LOxx (loại tài "
                       "sản), holdings:ĐƠN_VỊ (tài sản đơn vị đang giữ), allocations:NĂM hoặc recalls:NĂM (phiếu cấp "
                       "phát, thu hồi của năm)."),
        QStringLiteral("NAME"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Với --export: tệp cần ghi, .xlsx (Excel) hoặc .csv."),
                                 QStringLiteral("FILE"));
    const ConnectionOptions connection;
    parser.addOptions({createDb, setPassword, passwordFile, sample, seed, exportList, out, connection.backend,
                       connection.server, connection.user, connection.serverPasswordFile, connection.serverPasswordOnly,
                       connection.database});
    // process prints help and exits for --help, and exits with a message on an unknown option.
    parser.process(arguments);

    // --set-password takes precedence over --export, and both over --create-db.
    if (parser.isSet(setPassword))
        return runSetPassword(parser, parser.value(setPassword), connection);
    if (parser.isSet(exportList))
        return runExportTask(parser, parser.value(exportList), out, connection);

    const QString file = parser.value(createDb);
    if (file.isEmpty()) {
        say(stderr, QStringLiteral("Thiếu tên tệp cơ sở dữ liệu (--create-db FILE)."));
        return 2;
    }
    std::optional<SampleOptions> sampleOptions;
    if (parser.isSet(sample)) {
        const auto size = sampleSizeFromName(parser.value(sample));
        bool seedOk = false;
        // The seed is parsed before the size check, but a bad size is reported first.
        const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
        if (!size) {
            say(stderr,
                QStringLiteral("Cỡ dữ liệu mẫu không hợp lệ: %1 (chọn %2).")
                    .arg(parser.value(sample), sampleSizeNames().join(QStringLiteral(", "))));
            return 2;
        }
        if (!seedOk) {
            say(stderr, QStringLiteral("Hạt giống không hợp lệ: ") + parser.value(seed));
            return 2;
        }
        // The progress callback writes each phase name to standard error, leaving standard output
        // for the summary and the database name.
        sampleOptions = SampleOptions{sampleShape(*size), seedValue, nameSortKey,
                                      [](const QString &phase) { say(stderr, phase + QStringLiteral("…")); }};
    }
    return runCreateDatabase(parser, file, passwordFile, sampleOptions, connection);
}

} // namespace qlts
