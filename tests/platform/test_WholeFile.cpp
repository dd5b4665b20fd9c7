#include "platform/WholeFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(không đọc được)");
}

// The settings, grid layouts, report options and the menu file are written this way: a disk that
// fills up half-way must leave the older file whole, not a shortened one reported as saved.
TEST(WholeFile, AWriteTheDiskRefusesKeepsTheOlderFile)
{
    QLTS_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("kybZEMO.ini"));
    ASSERT_TRUE(writeWholeFile(path, "cu\n"));
    EXPECT_EQ(contentsOf(path), QByteArray("cu\n"));

    const QByteArray longer(4096, 'x');
    QString error;
    bool written = true;
    {
        const qlts::test::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.set());
        written = writeWholeFile(path, longer, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentsOf(path), QByteArray("cu\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"kybZEMO.ini"});

    EXPECT_TRUE(writeWholeFile(path, longer));
    EXPECT_EQ(contentsOf(path), longer);
}

} // namespace
