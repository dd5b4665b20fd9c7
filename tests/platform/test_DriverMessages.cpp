/*
 * Checks that explainedDriverError puts a Vietnamese sentence before the driver's text for known
 * failures. These are: a file that is no database, corruption, a full disk, read-only storage,
 * locks, an unreachable server and a refused login. Any other text is left as it is and the number
 * is kept. Running it on its own result adds nothing more. The second test opens a file of junk
 * bytes through Database::open to see the same sentence reach the caller.
 */
#include "platform/Database.h"
#include "platform/DriverMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlts;

namespace {

TEST(DriverMessages, CommonFailuresGetTheirSentenceBeforeTheDriversText)
{
    // Most failure kinds come from two drivers' messages with different numbers, and both get the
    // same sentence. Both connection rows and "fe_sendauth" carry number 1 yet get different
    // sentences, so the message text takes part in the choice.
    const struct {
        const char *text;
        const char *number;
        QString shown;
    } cases[] = {
        {"file is not a database", "26", QStringLiteral("Tệp này không phải là cơ sở dữ liệu. file is not a database")},
        {"database disk image is malformed", "11",
         QStringLiteral("Cơ sở dữ liệu bị hỏng, hãy phục hồi từ bản sao lưu. database disk image is malformed")},
        {"database or disk is full", "13",
         QStringLiteral("Đĩa đã đầy: không ghi được dữ liệu. database or disk is full")},
        {"could not extend file: No space left on device", "53100",
         QStringLiteral("Đĩa đã đầy: không ghi được dữ liệu. could not extend file: No space left on device")},
        {"attempt to write a readonly database", "8",
         QStringLiteral("Cơ sở dữ liệu chỉ đọc: không lưu được thay đổi. attempt to write a readonly database")},
        {"cannot execute UPDATE in a read-only transaction", "25006",
         QStringLiteral("Cơ sở dữ liệu chỉ đọc: không lưu được thay đổi. cannot execute UPDATE in a read-only "
                        "transaction")},
        {"database is locked", "5",
         QStringLiteral("Dữ liệu đang được người khác cập nhật, hãy thử lại. database is locked")},
        {"canceling statement due to lock timeout", "55P03",
         QStringLiteral("Dữ liệu đang được người khác cập nhật, hãy thử lại. canceling statement due to lock "
                        "timeout")},
        {"connection to server at \"10.0.0.9\", port 5432 failed: Connection refused", "1",
         QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu. connection to server at \"10.0.0.9\", port 5432 "
                        "failed: Connection refused")},
        {"could not translate host name \"csdl\" to address", "1",
         QStringLiteral("Không kết nối được máy chủ cơ sở dữ liệu. could not translate host name \"csdl\" to "
                        "address")},
        // A refused password is reported through a failed connection: the password is the news.
        {"connection to server at \"csdl\" failed: FATAL:  password authentication failed for user \"qlts\"", "28P01",
         QStringLiteral("Máy chủ cơ sở dữ liệu không nhận tên đăng nhập hoặc mật khẩu. connection to server at "
                        "\"csdl\" failed: FATAL:  password authentication failed for user \"qlts\"")},
        {"fe_sendauth: no password supplied", "1",
         QStringLiteral("Máy chủ cơ sở dữ liệu không nhận tên đăng nhập hoặc mật khẩu. fe_sendauth: no password "
                        "supplied")},
        // Anything else is the driver's own text, unchanged.
        {"UNIQUE constraint failed: udeVatTu.MaVt", "2067", QStringLiteral("UNIQUE constraint failed: udeVatTu.MaVt")},
        {"no such table: udeKho", "1", QStringLiteral("no such table: udeKho")},
    };
    for (const auto &c : cases) {
        // Error is built from the message text and the driver's number as a string.
        const Error error{QString::fromUtf8(c.text), QString::fromLatin1(c.number)};
        const Error shown = explainedDriverError(error);
        EXPECT_EQ(shown.text, c.shown) << c.text;
        EXPECT_EQ(shown.number, error.number);
        // Explaining twice adds nothing.
        EXPECT_EQ(explainedDriverError(shown).text, c.shown) << c.text;
    }
}

// 8192 bytes of 'x' fill a file that SQLite refuses to read as a database. The open fails, and its
// text is the sentence, then the driver's text, then the trailing "Unable to execute statement".
TEST(DriverMessages, AFileThatIsNoDatabaseSaysSoWhenOpened)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kybZEMO.db"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(8192, 'x'));
    out.close();
    // Only the backend and the file path are given; the other settings stay empty.
    auto db = Database::open({Backend::Sqlite, {}, file, {}, {}});
    ASSERT_FALSE(db.ok());
    EXPECT_EQ(db.error().text.toStdString(),
              "Tệp này không phải là cơ sở dữ liệu. file is not a database Unable to execute statement");
}

} // namespace
