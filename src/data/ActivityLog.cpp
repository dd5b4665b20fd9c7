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
    // in the middle of the work it records.
    (void)s.db->exec(QStringLiteral("INSERT INTO udeGiamSat (Ngay, NoiDung, NguoiDung) VALUES (?, ?, ?)"),
                     {logTimestamp(when), HelperService::toDisplayText(text), s.user});
}

} // namespace qlts
