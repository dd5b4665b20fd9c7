#include "CommandLine.h"

#include "data/SampleData.h"
#include "data/Schema.h"
#include "grid/zxModSheet.h"
#include "platform/Database.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace qlts {

namespace {

void say(FILE *to, const QString &text)
{
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

// The first line of the file (or of standard input), without its line break.
bool readPassword(const QString &path, QString *password)
{
    QFile file;
    const bool ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok)
        return false;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    *password = line;
    return true;
}

// The tables, the seed rows and, when asked, a sample school, on an empty PostgreSQL database.
Status createServerDatabase(const ConnectionSettings &settings, const QString &adminPassword,
                            const std::optional<SampleOptions> &sample)
{
    auto db = Database::open(settings);
    if (!db)
        return db.error();
    if (db.value()->hasTable(QStringLiteral("udeVatTu")))
        return Error{QStringLiteral("Cơ sở dữ liệu đã có bảng: chỉ tạo trên cơ sở dữ liệu trống."),
                     QStringLiteral("-1")};
    Status s = createSchema(*db.value());
    if (s)
        s = seedDatabase(*db.value(), adminPassword);
    if (s && sample) {
        auto filled = fillSampleData(*db.value(), *sample);
        if (!filled)
            return filled.error();
        say(stdout, filled.value().summary());
    }
    return s;
}

// A new database file and, when asked, a sample school in it; nothing is left behind on failure.
Status createFileDatabase(const QString &path, const QString &adminPassword, const std::optional<SampleOptions> &sample)
{
    Status s = createEmbeddedDatabase(path, adminPassword);
    if (!s || !sample)
        return s;
    {
        ConnectionSettings settings;
        settings.database = path;
        auto db = Database::open(settings);
        if (!db) {
            s = db.error();
        } else {
            auto filled = fillSampleData(*db.value(), *sample);
            if (filled)
                say(stdout, filled.value().summary());
            else
                s = filled.error();
        }
    }
    if (!s)
        QFile::remove(path);
    return s;
}

} // namespace

bool isCommandLineTask(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--create-db") == 0 || qstrcmp(argv[i], "--help") == 0)
            return true;
    }
    return false;
}

int runCommandLineTask(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("kyb@ZEMO — quản lý tài sản, thiết bị"));
    parser.addHelpOption();
    const QCommandLineOption createDb(QStringLiteral("create-db"), QStringLiteral("Tạo cơ sở dữ liệu mới (tệp)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption passwordFile(QStringLiteral("admin-password-file"),
                                          QStringLiteral("Tệp chứa mật khẩu của ADMIN (- : đọc từ đầu vào)."),
                                          QStringLiteral("PATH"));
    const QCommandLineOption sample(QStringLiteral("sample"),
                                    QStringLiteral("Nạp dữ liệu mẫu của một trường học: small, school hoặc large."),
                                    QStringLiteral("SIZE"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Hạt giống của dữ liệu mẫu (mặc định 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption backend(
        QStringLiteral("backend"),
        QStringLiteral("sqlite (mặc định) hoặc postgres; với postgres, FILE là tên cơ sở dữ "
                       "liệu đã có và còn trống."),
        QStringLiteral("NAME"), QStringLiteral("sqlite"));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Máy chủ PostgreSQL (host hoặc host:port)."), QStringLiteral("HOST"),
                                    QStringLiteral("localhost"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Người dùng PostgreSQL."),
                                  QStringLiteral("USER"));
    const QCommandLineOption serverPasswordFile(QStringLiteral("password-file"),
                                                QStringLiteral("Tệp chứa mật khẩu PostgreSQL (- : đọc từ đầu vào)."),
                                                QStringLiteral("PATH"));
    parser.addOptions({createDb, passwordFile, sample, seed, backend, server, user, serverPasswordFile});
    parser.process(arguments);

    const QString file = parser.value(createDb);
    if (file.isEmpty()) {
        say(stderr, QStringLiteral("Thiếu tên tệp cơ sở dữ liệu (--create-db FILE)."));
        return 2;
    }
    if (!parser.isSet(passwordFile)) {
        say(stderr, QStringLiteral("Thiếu mật khẩu của ADMIN (--admin-password-file PATH)."));
        return 2;
    }
    QString password;
    if (!readPassword(parser.value(passwordFile), &password)) {
        say(stderr, QStringLiteral("Không đọc được tệp mật khẩu: ") + parser.value(passwordFile));
        return 2;
    }
    std::optional<SampleOptions> sampleOptions;
    if (parser.isSet(sample)) {
        const auto size = sampleSizeFromName(parser.value(sample));
        bool seedOk = false;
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
        sampleOptions = SampleOptions{sampleShape(*size), seedValue, nameSortKey,
                                      [](const QString &phase) { say(stderr, phase + QStringLiteral("…")); }};
    }

    const QString backendName = parser.value(backend).trimmed().toLower();
    QString created;
    Status s;
    if (backendName == QLatin1String("postgres")) {
        ConnectionSettings settings;
        settings.backend = Backend::Postgres;
        settings.server = parser.value(server);
        settings.database = file;
        settings.user = parser.value(user);
        if (parser.isSet(serverPasswordFile) && !readPassword(parser.value(serverPasswordFile), &settings.password)) {
            say(stderr, QStringLiteral("Không đọc được tệp mật khẩu: ") + parser.value(serverPasswordFile));
            return 2;
        }
        created = file;
        s = createServerDatabase(settings, password, sampleOptions);
    } else if (backendName == QLatin1String("sqlite")) {
        created = QFileInfo(file).absoluteFilePath();
        s = createFileDatabase(created, password, sampleOptions);
    } else {
        say(stderr,
            QStringLiteral("Hệ quản trị CSDL không hỗ trợ: %1 (chọn sqlite hoặc postgres).")
                .arg(parser.value(backend)));
        return 2;
    }
    if (!s) {
        say(stderr, s.error().text);
        return 1;
    }
    say(stdout, created);
    return 0;
}

} // namespace qlts
