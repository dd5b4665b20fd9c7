/*
 * Checks two functions that hide system differences. errnoForWindowsError turns Windows error
 * codes into errno values, and sqlServerConnectionText builds the ODBC connection text, whose form
 * depends on the platform the test is built for.
 */
#include "platform/FileErrors.h"
#include "platform/SqlServerDriver.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace qlts;

// Windows names a full disk or a file another program holds with its own codes: they must reach
// the messages that errno values pick on every other system.
TEST(FileErrors, WindowsCodesBecomeTheErrnoValuesTheMessagesKnow)
{
    const struct {
        unsigned long code;
        int err;
    } cases[] = {{112, ENOSPC}, {39, ENOSPC}, {1295, ENOSPC}, {5, EACCES}, {32, EACCES}, {33, EACCES},
                 {19, EACCES},  {2, ENOENT},  {3, ENOENT},    {0, EIO},    {1117, EIO}};
    // Each code is streamed into the failure output, so a wrong mapping names the code that
    // failed; 0 and 1117 both must give EIO.
    for (const auto &c : cases)
        EXPECT_EQ(errnoForWindowsError(c.code), c.err) << c.code;
}

TEST(SqlServerDriver, TheConnectionTextNamesThisSystemsDriverAndNoPassword)
{
    // The expected texts are chosen at compile time. On Windows a port follows the host after a
    // comma; elsewhere it becomes a separate PORT= entry after ClientCharset=UTF-8. A port of -1
    // leaves the port out, and no expected text carries a password.
    const struct {
        QString host;
        int port;
        QString expected;
    } cases[] = {
#ifdef _WIN32
        {QStringLiteral("MAYCHU\\SQLEXPRESS"), -1, QStringLiteral("DRIVER={SQL Server};SERVER=MAYCHU\\SQLEXPRESS;DATABASE=Trường A;")},
        {QStringLiteral("10.0.0.5"), 1433, QStringLiteral("DRIVER={SQL Server};SERVER=10.0.0.5,1433;DATABASE=Trường A;")},
#else
        {QStringLiteral("MAYCHU\\SQLEXPRESS"), -1,
         QStringLiteral("DRIVER={FreeTDS};SERVER=MAYCHU\\SQLEXPRESS;DATABASE=Trường A;ClientCharset=UTF-8;")},
        {QStringLiteral("10.0.0.5"), 1433,
         QStringLiteral("DRIVER={FreeTDS};SERVER=10.0.0.5;DATABASE=Trường A;ClientCharset=UTF-8;PORT=1433;")},
#endif
    };
    for (const auto &c : cases)
        EXPECT_EQ(sqlServerConnectionText(c.host, c.port, QStringLiteral("Trường A")), c.expected);
}
