/*
 * Tests SettingsFile, which reads and writes a file of [section] headers and key=value lines. The
 * file is read once into memory, and reads answer from that copy. Each write reloads the file from
 * disk, changes or adds one line, saves it and updates the copy. Comments, blank lines, a leading
 * byte-order mark, other lines and the file's line endings are kept. Section and key names match
 * whatever their case, and a write that would not stay one key=value line is refused without
 * touching the file.
 */
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qlts::SettingsFile;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("kybZEMO.ini")); }

    // ASSERT in a void helper returns early on failure; the file is closed when it goes out of
    // scope.
    void writeRaw(const QByteArray &content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        // A missing file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    SettingsFile settings(path());
    // With no file, a read without a default gives empty text, a read with a default gives that
    // default, and reading creates nothing.
    EXPECT_EQ(settings.read(QStringLiteral("kybServer"), QStringLiteral("Sql_Server")), QString());
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("ADMINskinColorX"), QStringLiteral("12")),
              QStringLiteral("12"));
    EXPECT_FALSE(QFile::exists(path()));

    ASSERT_TRUE(settings.write(QStringLiteral("Option"), QStringLiteral("pathbackupAuto"), QStringLiteral("1")));
    // The first write creates the file holding only the section header and the key, each line
    // ending in \n.
    EXPECT_EQ(readRaw(), QByteArray("[Option]\npathbackupAuto=1\n"));
}

TEST_F(SettingsFileTest, ValuesSurviveARoundTrip)
{
    // Values a line parser could misread: empty text, backslashes, leading and trailing spaces,
    // equals signs, quotes, a leading semicolon, brackets, non-ASCII text, and the + / =
    // characters of enciphered text.
    const QStringList values = {
        QString(),
        QStringLiteral("SERVER\\SQLEXPRESS"),
        QStringLiteral("  leading spaces"),
        QStringLiteral("trailing spaces  "),
        QStringLiteral(" "),
        QStringLiteral("a=b==c"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\"half"),
        QStringLiteral("; not a comment"),
        QStringLiteral("[not a section]"),
        QStringLiteral("Trường THPT Nguyễn Trãi – Đà Nẵng"),
        QStringLiteral("v1:AbC+/=="),
    };
    {
        // The writes happen in an inner scope, so reopened can only see what reached the disk.
        SettingsFile settings(path());
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(settings.write(QStringLiteral("Kiểm tra"), QStringLiteral("key%1").arg(i), values[i]));
    }
    const SettingsFile reopened(path());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reopened.read(QStringLiteral("Kiểm tra"), QStringLiteral("key%1").arg(i), QStringLiteral("?")),
                  values[i])
            << "key" << i;
}

TEST_F(SettingsFileTest, WritePreservesEverythingElse)
{
    // Starts with a byte-order mark and includes comments, a blank line and spaces around one "=".
    writeRaw("\xEF\xBB\xBF; settings of the school\n"
             "[kybServer]\n"
             "Sql_Server = HOST\\INST\n"
             "Sql_Database=QLTS\n"
             "\n"
             "; colour schemes\n"
             "[Options]\n"
             "user=admin\n"
             "[Option]\n"
             "pathbackup=/srv/backup\n");
    SettingsFile settings(path());

    // Section and key given in another case update the existing Sql_Database line, which keeps the
    // file's own spelling of the key; the value is stored as UTF-8.
    ASSERT_TRUE(settings.write(QStringLiteral("KYBSERVER"), QStringLiteral("sql_database"), QStringLiteral("Mới")));
    // A new key in an existing section goes after that section's last key, before the blank line
    // and comment that follow.
    ASSERT_TRUE(settings.write(QStringLiteral("kybServer"), QStringLiteral("Sql_User"), QStringLiteral("sa")));
    ASSERT_TRUE(settings.write(QStringLiteral("Option"), QStringLiteral("LogoTruong"), QStringLiteral("logo.png")));
    // A new section goes at the end, after an added blank line.
    ASSERT_TRUE(settings.write(QStringLiteral("Backup"), QStringLiteral("last"), QStringLiteral("x")));

    EXPECT_EQ(readRaw(),
              QByteArray("\xEF\xBB\xBF; settings of the school\n"
                         "[kybServer]\n"
                         "Sql_Server = HOST\\INST\n"
                         "Sql_Database=M\xE1\xBB\x9Bi\n"
                         "Sql_User=sa\n"
                         "\n"
                         "; colour schemes\n"
                         "[Options]\n"
                         "user=admin\n"
                         "[Option]\n"
                         "pathbackup=/srv/backup\n"
                         "LogoTruong=logo.png\n"
                         "\n"
                         "[Backup]\n"
                         "last=x\n"));
    // "Options" and "Option" are two sections; names are found whatever their case.
    EXPECT_EQ(settings.read(QStringLiteral("options"), QStringLiteral("USER")), QStringLiteral("admin"));
    EXPECT_EQ(settings.read(QStringLiteral("Option"), QStringLiteral("user"), QStringLiteral("-")),
              QStringLiteral("-"));
    // Spaces around "=" are not part of the value.
    EXPECT_EQ(settings.read(QStringLiteral("kybServer"), QStringLiteral("Sql_Server")), QStringLiteral("HOST\\INST"));
}

TEST_F(SettingsFileTest, CrLfFileKeepsItsLineEndings)
{
    // A file with CRLF line endings; the added blank line and the new section also get CRLF.
    writeRaw("[Options]\r\nuser=A\r\n");
    SettingsFile settings(path());
    ASSERT_TRUE(settings.write(QStringLiteral("Options"), QStringLiteral("user"), QStringLiteral("B")));
    ASSERT_TRUE(settings.write(QStringLiteral("Option"), QStringLiteral("pathbackup"), QStringLiteral("C:\\bk")));
    EXPECT_EQ(readRaw(), QByteArray("[Options]\r\nuser=B\r\n\r\n[Option]\r\npathbackup=C:\\bk\r\n"));
    EXPECT_EQ(settings.read(QStringLiteral("Option"), QStringLiteral("pathbackup")), QStringLiteral("C:\\bk"));
}

TEST_F(SettingsFileTest, RefusesWhatCannotBeOneLineAndLeavesTheFileAlone)
{
    writeRaw("[Options]\nuser=A\n");
    SettingsFile settings(path());
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } refused[] = {
        {"Options", "user", "B\nevil=1"}, {"Options", "user", "B\r"}, {"Options", "a=b", "1"}, {"Options", "", "1"},
        {"Options", "[x]", "1"},          {"Opt]ions", "user", "1"},  {"", "user", "1"},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(settings.write(QString::fromUtf8(r.section), QString::fromUtf8(r.key), QString::fromUtf8(r.value)))
            << r.section << "/" << r.key;
    // The file is byte for byte what it was before the refused writes.
    EXPECT_EQ(readRaw(), QByteArray("[Options]\nuser=A\n"));
}

TEST_F(SettingsFileTest, FileIsReadOnceAndAWriteTakesInWhatChangedOnDisk)
{
    writeRaw("[Options]\nuser=A\ncolour=1\n");
    SettingsFile settings(path());
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("user")), QStringLiteral("A"));
    // Another program changes the file: reads keep answering from the copy read at first.
    writeRaw("[Options]\nuser=B\ncolour=1\n");
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("user")), QStringLiteral("A"));
    EXPECT_EQ(settings.read(QStringLiteral("options"), QStringLiteral("COLOUR")), QStringLiteral("1"));
    // A write starts from the file as it is now, keeps the other program's change, and is kept.
    ASSERT_TRUE(settings.write(QStringLiteral("Options"), QStringLiteral("colour"), QStringLiteral("2")));
    EXPECT_EQ(readRaw(), QByteArray("[Options]\nuser=B\ncolour=2\n"));
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("user")), QStringLiteral("B"));
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("colour")), QStringLiteral("2"));
    // After the file is deleted, reads still answer from the copy in memory.
    QFile::remove(path());
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("colour")), QStringLiteral("2"));
}

TEST_F(SettingsFileTest, ReadsFindTheLineAWriteChanges)
{
    // Has a byte-order mark, a commented-out key, k repeated in one section, a section named with
    // "=", a second [A] block and a line starting with #.
    writeRaw("\xEF\xBB\xBF[A]\nk=1\n; c=2\nk=3\n[B=C]\nx=4\n[A]\nm=5\nk=6\n#n=7\n");
    SettingsFile settings(path());
    // The first k under [A] wins (1, not 3 or 6); lines starting with ; or # are not keys; m in
    // the second [A] block is found; and [B=C] is a section named B=C, not B.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"A", "k", "1"}, {"a", "K", "1"}, {"A", "c", "?"},  {"A", "; c", "?"}, {"B=C", "x", "4"},
        {"A", "m", "5"}, {"A", "n", "?"}, {"A", "#n", "?"}, {"B", "x", "?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(settings.read(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("?")),
                  QString::fromUtf8(c.value))
            << c.section << "/" << c.key;
    // Only the first k line, the one that reads return, changes; k=3 and k=6 stay as they are.
    ASSERT_TRUE(settings.write(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("9")));
    EXPECT_EQ(readRaw(), QByteArray("\xEF\xBB\xBF[A]\nk=9\n; c=2\nk=3\n[B=C]\nx=4\n[A]\nm=5\nk=6\n#n=7\n"));
    EXPECT_EQ(settings.read(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("9"));
}

TEST_F(SettingsFileTest, UnstorableFileReportsFailure)
{
    // A settings path whose folder is a file cannot be written.
    writeRaw("not a folder");
    // The path lies below an existing file, so the write fails, and the read afterwards gives the
    // default, so a failed write leaves no value behind in memory.
    SettingsFile settings(path() + QStringLiteral("/kybZEMO.ini"));
    EXPECT_FALSE(settings.write(QStringLiteral("Options"), QStringLiteral("user"), QStringLiteral("A")));
    EXPECT_EQ(settings.read(QStringLiteral("Options"), QStringLiteral("user"), QStringLiteral("d")),
              QStringLiteral("d"));
}

} // namespace
