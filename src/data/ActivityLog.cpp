#include "ActivityLog.h"

#include "platform/Database.h"
#include "platform/HelperService.h"
#include "platform/Session.h"

namespace qlts {

QString logTimestamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void writeLog(const QString &text)
{
    writeLog(text, QDateTime::currentDateTime());
}

void writeLog(const QString &text, const QDateTime &when)
{
    Session &s = Session::current();
    if (!s.db)
        return;
    // The log is a record for the administrator: a write that fails must not stop or bother the user
    // in the middle of the work it records. A line the database refuses (locked by another seat) is
    // kept, and written in order before the next one, so a busy moment loses no line; a log that can
    // never be written keeps only its latest lines.
    constexpr qsizetype kMostKept = 10000;
    QList<QVariantList> &lines = s.unwrittenLogLines;
    lines.append({logTimestamp(when), HelperService::toDisplayText(text), s.user});
    if (lines.size() > kMostKept)
        lines.remove(0, lines.size() - kMostKept);
    while (!lines.isEmpty()) {
        if (!s.db->exec(QStringLiteral("INSERT INTO udeGiamSat (Ngay, NoiDung, NguoiDung) VALUES (?, ?, ?)"),
                        lines.first()))
            return;
        lines.removeFirst();
    }
}

Status writeLogLine(Database &db, const QString &text, const QString &user)
{
    return statusOf(db.exec(QStringLiteral("INSERT INTO udeGiamSat (Ngay, NoiDung, NguoiDung) VALUES (?, ?, ?)"),
                            {logTimestamp(QDateTime::currentDateTime()), HelperService::toDisplayText(text), user}));
}

} // namespace qlts
