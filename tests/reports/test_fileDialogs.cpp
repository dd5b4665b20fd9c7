#include "platform/FileDialogs.h"
#include "support/TestSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

// The text the dialog's detail list shows for `name` in `column` (0 name, 1 size, 3 date).
QString listedText(QFileDialog &dialog, const QString &name, int column)
{
    auto *view = dialog.findChild<QTreeView *>();
    if (!view || !view->model())
        return {};
    const QAbstractItemModel &model = *view->model();
    for (int r = 0; r < model.rowCount(view->rootIndex()); ++r) {
        if (model.index(r, 0, view->rootIndex()).data().toString() == name)
            return model.index(r, column, view->rootIndex()).data().toString();
    }
    return {};
}

// The list shows a file's date and size as the rest of the program writes them, whatever
// language the system is set to.
TEST(FileDialogs, TheFileListShowsDatesAndSizesTheVietnameseWay)
{
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("kho.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(5, 50)), QFileDevice::FileModificationTime));
    file.close();

    for (bool save : {true, false}) {
        std::unique_ptr<QFileDialog> dialog(newFileDialog(
            nullptr, QStringLiteral("Xuất Excel (.xlsx)"),
            save ? QDir(folder.path()).filePath(QStringLiteral("Danh sách.xlsx")) : folder.path(),
            QStringLiteral("Bảng tính Excel (*.xlsx)"), save));
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(folder.path()).absolutePath());
        // The list is filled by a thread of its own.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !listedText(*dialog, QStringLiteral("kho.xlsx"), 3).isEmpty(); }, 10000));
        EXPECT_EQ(listedText(*dialog, QStringLiteral("kho.xlsx"), 3), QStringLiteral("14/12/2026 05:50"));
        EXPECT_EQ(listedText(*dialog, QStringLiteral("kho.xlsx"), 1), QStringLiteral("1,5 kB"));
        if (save) {
            EXPECT_EQ(dialog->selectedFiles().value(0),
                      QDir(folder.path()).filePath(QStringLiteral("Danh sách.xlsx")));
        }
    }
}

// Exports and the import start in the user's documents folder, then where the last one went.
TEST(FileDialogs, FoldersStartInTheDocumentsFolderThenAreRemembered)
{
    test::TestSession t;
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(home.path()).filePath(QStringLiteral(".config"))));
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    EXPECT_EQ(rememberedFolder(FileFolder::Export), home.path()); // no documents folder yet
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(rememberedFolder(FileFolder::Export), documents);
    EXPECT_EQ(rememberedFolder(FileFolder::Import), documents);

    QTemporaryDir out;
    rememberFolder(FileFolder::Export, QDir(out.path()).filePath(QStringLiteral("bang.xlsx")));
    EXPECT_EQ(rememberedFolder(FileFolder::Export), out.path());
    EXPECT_EQ(rememberedFolder(FileFolder::Import), documents);
    // A remembered folder since removed gives the documents folder again.
    const QString gone = out.path();
    out.remove();
    EXPECT_EQ(rememberedFolder(FileFolder::Export), documents);
    EXPECT_NE(gone, documents);

    qputenv("HOME", savedHome);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
