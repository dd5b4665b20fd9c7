/*
 * Tests the backup helpers on their own, then backup and restore on each database backend. The
 * cases are a round trip into a new database, a file that is not a backup, the backup command's
 * messages, and a restore that asks first. That restore also keeps the data it replaces, closes
 * open windows before it runs and reads the trees again after. contents turns a database's user
 * rows into text, one line per row, so the states before and after an operation can be compared.
 */
#include "EditedList.h"
#include "shell/Backup.h"
#include "shell/NavigationTree.h"
#include "shell/Restore.h"
#include "shell/zxMain.h"
#include "support/TestSession.h"

#include "platform/HelperService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace qlts::test {

TEST(BackupNames, FileNameServerShareAndFolder)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The name is the database name, an underscore, the day as dd.MM.yyyy, another underscore and
    // the time as hh.mm.ss: 14:07:09 on 5 March 2024 gives DATA1_05.03.2024_14.07.09.
    EXPECT_EQ(backupName("DATA1", when) + ".bak", "DATA1_05.03.2024_14.07.09.bak");
    // Fields stay zero-padded at midnight: 00:00:01 gives 00.00.01.
    EXPECT_EQ(backupName("DATA1", QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1))), "DATA1_31.12.2024_00.00.01");
    EXPECT_EQ(backupShareFolder("HOST\\SQLEXPRESS") + backupName("DATA1", when) + ".BAK",
              "\\\\HOST\\SharedDocs\\DATA1_05.03.2024_14.07.09.BAK");
    // A host name comes back as given, a leading backslash included.
    EXPECT_EQ(backupServerHost("HOST"), "HOST");
    EXPECT_EQ(backupServerHost("\\HOST"), "\\HOST");
    const QString sep = QDir::separator();
    // A separator is appended only when the folder lacks a trailing one, and a folder already
    // ending in a backslash is kept as it is.
    EXPECT_EQ(backupFolder("/srv/saoluu"), "/srv/saoluu" + sep);
    EXPECT_EQ(backupFolder("/srv/saoluu/"), "/srv/saoluu/");
    EXPECT_EQ(backupFolder("D:\\saoluu\\"), "D:\\saoluu\\");
    ConnectionSettings embedded;
    embedded.database = "/data/truong/qlts.db";
    // For a file database the name is the file's base name, without folder or suffix.
    EXPECT_EQ(backupDatabaseName(embedded), "qlts");
}

namespace {

// The rows of the tables the users fill, as text, for comparing two databases.
QStringList contents(TestSession &t)
{
    QStringList out;
    for (const char *sql :
         {"SELECT MaHS, HoTen, account FROM udeHoSoGV ORDER BY MaHS",
          "SELECT mahs, menukey, quyen FROM udeRights ORDER BY mahs, menukey",
          "SELECT MaVt, TenVT FROM udeVatTu ORDER BY MaVt", "SELECT VarName, VarValue FROM Config ORDER BY VarName"}) {
        auto q = t.db().query(QString::fromLatin1(sql));
        // A query that fails adds its error text as a line, so a missing table shows in the
        // comparison instead of being skipped.
        if (!q) {
            out << q.error().text;
            continue;
        }
        while (q->next()) {
            QStringList row;
            for (int c = 0; c < q->record().count(); ++c)
                row << q->value(c).toString();
            // A row's columns are joined with |, and rows keep the order of the ORDER BY clauses,
            // so two databases holding the same rows give equal lists.
            out << row.join('|');
        }
    }
    return out;
}

} // namespace

class BackupTest : public DbTest { };

TEST_P(BackupTest, RestoredIntoANewDatabaseHoldsTheSameRows)
{
    t->exec("INSERT INTO udeHoSoGV (MaHS, HoTen, account) VALUES (?, ?, ?)", {"GV01", "Nguyễn Văn Ánh", "ANH"});
    t->exec("INSERT INTO udeRights (mahs, menukey, quyen) VALUES ('GV01', 'sys_cap', 14)");
    t->exec("INSERT INTO udeVatTu (MaVt, TenVT) VALUES (?, ?)", {"MT01", "Máy tính để bàn"});
    const QStringList original = contents(*t);
    // At least the three rows inserted above must be read back, or the comparison below would
    // prove little.
    ASSERT_GE(original.size(), 3);

    QTemporaryDir folder;
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The folder is typed without its trailing separator.
    auto made = backupTo(t->session.connection, folder.path(), when);
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    const QString expected =
        QDir(folder.path()).filePath(backupDatabaseName(t->session.connection) + "_05.03.2024_14.07.09.bak");
    // backupTo returns the full path of the file it wrote, placed correctly even though the folder
    // was typed without its separator.
    EXPECT_EQ(made.value(), expected);
    EXPECT_TRUE(QFileInfo(expected).size() > 0);

    // A second backup in the same second replaces the first.
    ASSERT_TRUE(backupTo(t->session.connection, folder.path(), when).ok());
    // The same database in the same second gives the same file name, so the folder still holds one
    // file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // Restored into a fresh database of the same kind, which starts with only the seed rows.
    TestSession fresh(GetParam());
    // A row that is not in the backup: if the restore merged rather than replaced, it would remain
    // and the lists would differ.
    fresh.exec("INSERT INTO udeVatTu (MaVt, TenVT) VALUES ('XX', 'Không có trong bản sao lưu')");
    Status restored = restoreFrom(fresh.session.connection, made.value());
    ASSERT_TRUE(restored.ok()) << restored.error().text.toStdString();
    fresh.db().forgetTableInfo();
    EXPECT_EQ(contents(fresh), original);
}

TEST_P(BackupTest, AFileThatIsNoBackupChangesNothing)
{
    QTemporaryDir folder;
    const QString bogus = QDir(folder.path()).filePath("khong_phai.bak");
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("đây không phải bản sao lưu");
    f.close();
    t->exec("INSERT INTO udeVatTu (MaVt, TenVT) VALUES ('MT01', 'Máy tính')");
    const QStringList before = contents(*t);
    // The restore is refused with the file's native path in the message, and the rows read before
    // are unchanged after it.
    Status r = restoreFrom(t->session.connection, bogus);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text,
              "Tệp " + QDir::toNativeSeparators(bogus) + " không phải là bản sao lưu dữ liệu của chương trình");
    EXPECT_EQ(contents(*t), before);
}

TEST_P(BackupTest, BackupCommandNeedsAFolderAndReportsTheOutcome)
{
    HelperService &helper = *t->session.helper;
    // With no pathbackup setting the command stops at the first message. An empty folder passed
    // directly gives false and a second message.
    runBackupCommand();
    EXPECT_EQ(t->messages->last(), "Phải chọn đường dẫn lưu trữ CSDL trong Tuỳ chọn hệ thống");
    EXPECT_FALSE(backupDatabase(""));
    EXPECT_EQ(t->messages->last(), "Không xác định được đường dẫn lưu trữ");

    QTemporaryDir folder;
    const QString target = folder.path() + "/saoluu";
    // The subfolder does not exist yet, and the command leaves exactly one .bak file in it.
    helper.writeSetting("Option", "pathbackup", target);
    runBackupCommand();
    EXPECT_EQ(t->messages->last(), "Đã sao lưu thành công CSDL tại đường dẫn " + target);
    EXPECT_EQ(QDir(target).entryList({"*.bak"}, QDir::Files).size(), 1);
}

TEST_P(BackupTest, RestoreAsksFirstAndKeepsTheDataItReplaces)
{
    QTemporaryDir folder;
    t->exec("INSERT INTO udeVatTu (MaVt, TenVT) VALUES ('MT01', 'Máy tính')");
    auto made = backupTo(t->session.connection, folder.path(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    t->exec("INSERT INTO udeVatTu (MaVt, TenVT) VALUES ('MT02', 'Máy in')");

    // Answering no refuses the restore, and both rows stay.
    t->messages->answerNo();
    EXPECT_FALSE(restoreDatabase(made.value()));
    EXPECT_EQ(t->count("udeVatTu"), 2);

    t->messages->answerYes();
    // After yes, only MT01, the one row in the backup, remains.
    EXPECT_TRUE(restoreDatabase(made.value()));
    EXPECT_EQ(t->count("udeVatTu"), 1);
    EXPECT_TRUE(t->messages->last().startsWith("Đã phục hồi dữ liệu từ tệp " + QDir::toNativeSeparators(made.value())));
    // The data before the restore went into a backup of its own.
    const QStringList kept = QDir(folder.path() + "/truoc_phuc_hoi").entryList({"*.bak"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // Restoring that saved copy brings the second row back.
    Status back = restoreFrom(t->session.connection, folder.path() + "/truoc_phuc_hoi/" + kept.first());
    ASSERT_TRUE(back.ok()) << back.error().text.toStdString();
    EXPECT_EQ(t->count("udeVatTu"), 2);
}

// The open windows show data the restore replaces: they settle their rows and close before it,
// and the trees show the restored units after it.
TEST_P(BackupTest, RestoreClosesTheWindowsFirstAndReadsTheTreesAgain)
{
    QTemporaryDir folder;
    auto made = backupTo(t->session.connection, folder.path(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    ASSERT_TRUE(made.ok()) << made.error().text.toStdString();
    t->exec("INSERT INTO udeTochuc (macha, tendv, stt, luu, loai) VALUES (0, 'Kho mới', 1, 0, 1)");
    const int added = t->scalar("SELECT MAX(id) FROM udeTochuc").toInt();
    zxMain main;
    ASSERT_NE(main.tree(TreeMode::Store)->findUnit(added), nullptr);
    int saves = 0;
    main.showChild(new EditedList(saves));
    const QString ask = "Dữ liệu có thay đổi. Lưu lại không?";

    // The answers are queued and used in order: yes to the restore, then cancel to the open
    // window's question about saving. Cancelling stops the restore, so the added unit and the
    // window remain.
    t->messages->answerYes();
    t->messages->answer(AnswerCancel);
    EXPECT_FALSE(restoreDatabase(made.value(), &main));
    EXPECT_EQ(t->messages->texts().last(), ask);
    EXPECT_EQ(t->count("udeTochuc", "id = ?", {added}), 1);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    // With two yeses the window saves once and closes, the restore runs, and the store tree no
    // longer finds the unit added after the backup.
    t->messages->answerYes();
    t->messages->answerYes();
    EXPECT_TRUE(restoreDatabase(made.value(), &main));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(t->count("udeTochuc", "id = ?", {added}), 0);
    EXPECT_EQ(main.tree(TreeMode::Store)->findUnit(added), nullptr);
}

QLTS_ON_ALL_BACKENDS(BackupTest);

} // namespace qlts::test
