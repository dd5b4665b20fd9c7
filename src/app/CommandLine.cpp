#include "CommandLine.h"

#include "data/Schema.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace qlts {

namespace {

void say(FILE *to, const QString &text) { std::fprintf(to, "%s\n", text.toLocal8Bit().constData()); }

// The first line of the file (or of standard input), without its line break.
bool readPassword(const QString &path, QString *password)
{
    QFile file;
    const bool ok = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!ok)
        return false;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    *password = line;
    return true;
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
    parser.addOption(createDb);
    parser.addOption(passwordFile);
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
    const QString path = QFileInfo(file).absoluteFilePath();
    Status s = createEmbeddedDatabase(path, password);
    if (!s) {
        say(stderr, s.error().text);
        return 1;
    }
    say(stdout, path);
    return 0;
}

} // namespace qlts
