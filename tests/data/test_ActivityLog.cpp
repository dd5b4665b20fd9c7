/*
 * Checks that log lines the database refuses are held on the session and written, in their order,
 * ahead of the next line that does get written. The fixture makes writes fail by renaming the log
 * table away and back, and reads the log as "date|text|user" strings in ID order. Each refused
 * line keeps the user and time it was logged with, not those of the later write that puts it in
 * the table.
 */
#include "data/ActivityLog.h"
#include "support/TestSession.h"

namespace qlts::test {

class ActivityLogTest : public DbTest {
protected:
    // Renaming the log's table makes every write to it fail, as a locked database does.
    void renameLogTable(const QString &from, const QString &to)
    {
        // SQL Server renames through sp_rename with the names passed as parameters; the other
        // backends need the names put into the statement text.
        if (GetParam() == Backend::SqlServer)
            t->exec(QStringLiteral("EXEC sp_rename ?, ?"), {from, to});
        else
            t->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to));
    }
    QStringList rows()
    {
        QStringList out;
        auto q = t->db().query(QStringLiteral("SELECT Ngay, NoiDung, NguoiDung FROM udeGiamSat ORDER BY ID"));
        while (q && q->next())
            out << q->value(0).toString() + QLatin1Char('|') + q->value(1).toString() + QLatin1Char('|')
                    + q->value(2).toString();
        return out;
    }
};

TEST_P(ActivityLogTest, LinesTheDatabaseRefusedAreWrittenBeforeTheNextOne)
{
    t->session.user = QStringLiteral("NV1");
    const QDateTime nine(QDate(2024, 3, 5), QTime(9, 0, 0));
    writeLog(QStringLiteral("Menu: Phiếu cấp phát"), nine);
    // From here on each write fails, so the next two lines stay on the session unwritten.
    renameLogTable(QStringLiteral("udeGiamSat"), QStringLiteral("udeGiamSatBan"));
    writeLog(QStringLiteral("Kho -> Lưu"), nine.addSecs(1));
    t->session.user = QStringLiteral("NV2");
    writeLog(QStringLiteral("Kho -> Xóa"), nine.addSecs(2));
    renameLogTable(QStringLiteral("udeGiamSatBan"), QStringLiteral("udeGiamSat"));
    // Only the line written before the rename is there; the two refused lines are still held.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("05/03/2024 09:00:00|Menu: Phiếu cấp phát|NV1")});

    // This write first puts in the two held lines, then its own, which empties unwrittenLogLines;
    // "Kho -> Lưu" keeps NV1, the user when it was logged.
    writeLog(QStringLiteral("Menu: Thanh lý"), nine.addSecs(3));
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("05/03/2024 09:00:00|Menu: Phiếu cấp phát|NV1"),
                           QStringLiteral("05/03/2024 09:00:01|Kho -> Lưu|NV1"),
                           QStringLiteral("05/03/2024 09:00:02|Kho -> Xóa|NV2"),
                           QStringLiteral("05/03/2024 09:00:03|Menu: Thanh lý|NV2")}));
    EXPECT_TRUE(t->session.unwrittenLogLines.isEmpty());
}

QLTS_ON_ALL_BACKENDS(ActivityLogTest);

} // namespace qlts::test
